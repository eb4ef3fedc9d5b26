# The Windows build's tests run under Wine (CMake's emulator for a cross-build). The caller's
# environment chooses Wine's prefix (WINEPREFIX): scripts/test-windows gives each run its own.
find_program(WINE_PROGRAM wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})

set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Wine finds DLLs through WINEPATH, Windows-style: Z: is the Unix root, ';' between folders.
# The mingw runtime's, Connector/C's and Qt's DLLs, where this build links them from.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE mingw_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(mingw_runtime_dir ${mingw_libstdcxx} DIRECTORY)
get_filename_component(mariadb_lib_dir ${MARIADB_LIBRARY} DIRECTORY)
set(wine_dll_dirs ${mingw_runtime_dir} /usr/x86_64-w64-mingw32/lib ${mariadb_lib_dir})
if(TARGET Qt6::Core)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(qt_bin_dir ${qt_core_dll} DIRECTORY)
    list(APPEND wine_dll_dirs ${qt_bin_dir})
endif()
list(TRANSFORM wine_dll_dirs PREPEND "Z:")
list(JOIN wine_dll_dirs "\\;" WINE_DLL_PATH)

# windows_test_under_wine(NAME DRIVES_WINDOWS): the server script sets up its servers for
# Windows clients. Wine gives a Windows program none of Linux's QT_ variables, but WINEQT_X as
# QT_X: a window test's platform goes that way, and the wish that Qt Test write its results to
# the output rather than to the Windows debugger, as it does where no console is attached.
function(windows_test_under_wine name drives_windows)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/RunsUnderWine.cpp)
    set_property(TEST ${name} APPEND PROPERTY LABELS windows)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
        "WINEPATH=${WINE_DLL_PATH}" "WINEDEBUG=-all" "TAVRIK_TEST_CLIENTS=windows"
        "WINEQT_FORCE_STDERR_LOGGING=1")
    if(drives_windows)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "WINEQT_QPA_PLATFORM=${TEST_QT_PLATFORM}")
    endif()
endfunction()
