# The Windows build's runtime, worked out once for the Wine tests and the Windows products.
#
# TAVRIK_WINDOWS_DLL_DIRS: the folders the DLLs the build links come from, that are not Windows'
# own: the mingw runtime's (libstdc++, libgcc, winpthreads), Connector/C's and Qt's.
set(TAVRIK_WINDOWS_DLL_DIRS)
foreach(runtime_dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
                    OUTPUT_VARIABLE runtime_dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(runtime_dir ${runtime_dll_path} DIRECTORY)
    list(APPEND TAVRIK_WINDOWS_DLL_DIRS ${runtime_dir})
endforeach()
get_filename_component(mariadb_lib_dir ${MARIADB_LIBRARY} DIRECTORY)
list(APPEND TAVRIK_WINDOWS_DLL_DIRS ${mariadb_lib_dir})
if(TARGET Qt6::Core)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(qt_bin_dir ${qt_core_dll} DIRECTORY)
    list(APPEND TAVRIK_WINDOWS_DLL_DIRS ${qt_bin_dir})
endif()

# windows_program_folder(TARGET PLUGIN...): `cmake --install` makes the program's folder: the
# program, the Qt plugins it loads (each in its Qt folder: platforms/, styles/), and every DLL
# these import, and those import in turn, that is found in TAVRIK_WINDOWS_DLL_DIRS
# (cmake/WindowsProgramFolder.cmake).
function(windows_program_folder target)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    set(binaries "\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:${target}>")
    foreach(plugin IN LISTS ARGN)
        get_target_property(plugin_file ${plugin} IMPORTED_LOCATION_RELEASE)
        get_filename_component(plugin_name ${plugin_file} NAME)
        get_filename_component(plugin_folder ${plugin_file} DIRECTORY)
        get_filename_component(plugin_folder ${plugin_folder} NAME)
        install(FILES ${plugin_file} DESTINATION ${plugin_folder})
        list(APPEND binaries "\${CMAKE_INSTALL_PREFIX}/${plugin_folder}/${plugin_name}")
    endforeach()
    install(CODE "
        set(TAVRIK_BINARIES \"${binaries}\")
        set(TAVRIK_DLL_DIRS \"${TAVRIK_WINDOWS_DLL_DIRS}\")
        set(TAVRIK_OBJDUMP \"${CMAKE_OBJDUMP}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsProgramFolder.cmake\")
    ")
endfunction()
