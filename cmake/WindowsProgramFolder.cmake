# Run by `cmake --install` (install(CODE) sets the inputs): copies into the program's folder every
# DLL that the program and its plugins import, and those import in turn, that lies in one of the
# build's DLL folders; what lies in none of them is Windows' own.
#   TAVRIK_BINARIES   the program and its plugins, as installed
#   TAVRIK_DLL_DIRS   the folders to take DLLs from
#   TAVRIK_OBJDUMP    the objdump that reads PE imports
# file(GET_RUNTIME_DEPENDENCIES) lists the imports, but gives their names in lower case, as
# Windows compares them: each is found here in the folders whatever its case ("Qt6Core.dll").
cmake_policy(VERSION 3.22)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${TAVRIK_OBJDUMP})

set(available)
foreach(dir IN LISTS TAVRIK_DLL_DIRS)
    file(GLOB dlls "${dir}/*.dll")
    list(APPEND available ${dlls})
endforeach()

set(scanned)
set(pending ${TAVRIK_BINARIES})
set(taken)
while(pending)
    list(APPEND scanned ${pending})
    file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${pending}
         RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR imports)
    set(pending)
    foreach(import IN LISTS imports)
        foreach(candidate IN LISTS available)
            get_filename_component(name "${candidate}" NAME)
            string(TOLOWER "${name}" name)
            if(name STREQUAL import AND NOT candidate IN_LIST taken)
                list(APPEND taken "${candidate}")
                list(APPEND pending "${candidate}")
                break()
            endif()
        endforeach()
    endforeach()
endwhile()
file(INSTALL ${taken} DESTINATION "${CMAKE_INSTALL_PREFIX}")
