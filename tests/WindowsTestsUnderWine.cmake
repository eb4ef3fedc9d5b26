# The Windows build's tests run under Wine (CMake's emulator for a cross-build). The caller's
# environment chooses Wine's prefix (WINEPREFIX): scripts/test-windows gives each run its own.
find_program(WINE_PROGRAM wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})

set(INSTALL_GTEST OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Wine finds DLLs through WINEPATH, Windows-style: Z: is the Unix root, ';' between folders.
set(wine_dll_dirs ${TAVRIK_WINDOWS_DLL_DIRS})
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
