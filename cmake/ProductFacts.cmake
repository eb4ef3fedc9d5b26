# The product's facts for the Windows version information and installer, read from where the
# Debian package keeps them: its name, maker and copyright from debian/copyright, its Hungarian
# description from the menu entry, its version from scripts/package-version (passed in as
# TAVRIK_PACKAGE_VERSION; the project's own version where it is not).
set(TAVRIK_PACKAGE_VERSION ${PROJECT_VERSION} CACHE STRING "The package's version (scripts/package-version)")

file(STRINGS ${PROJECT_SOURCE_DIR}/debian/copyright copyright_lines ENCODING UTF-8)
foreach(line IN LISTS copyright_lines)
    if(line MATCHES "^Upstream-Name: (.+)$")
        set(TAVRIK_PRODUCT_NAME ${CMAKE_MATCH_1})
    elseif(line MATCHES "^Upstream-Contact: ([^<]+) <")
        string(STRIP ${CMAKE_MATCH_1} TAVRIK_PRODUCT_MAKER)
    elseif(line MATCHES "^Copyright: (.+)$" AND NOT DEFINED TAVRIK_PRODUCT_COPYRIGHT)
        set(TAVRIK_PRODUCT_COPYRIGHT "© ${CMAKE_MATCH_1}")
    endif()
endforeach()
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/com.example.tavrik2010_create.desktop description
     REGEX "^Comment\\[hu\\]=" ENCODING UTF-8)
string(REGEX REPLACE "^Comment\\[hu\\]=" "" TAVRIK_PRODUCT_DESCRIPTION "${description}")
# The menu entry's Hungarian name: the Start menu's too.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/com.example.tavrik2010_create.desktop menu_name
     REGEX "^Name\\[hu\\]=" ENCODING UTF-8)
string(REGEX REPLACE "^Name\\[hu\\]=" "" TAVRIK_PRODUCT_MENU_NAME "${menu_name}")
foreach(fact NAME MAKER COPYRIGHT DESCRIPTION MENU_NAME)
    if(NOT TAVRIK_PRODUCT_${fact})
        message(FATAL_ERROR "The product's ${fact} was not found where the Debian package keeps it")
    endif()
endforeach()

# Windows wants four numbers: the release's two, the commits past it, 0.
#   1.0 -> 1,0,0,0    1.0+101.git20261217.5d8ce8e90b -> 1,0,101,0
if(NOT TAVRIK_PACKAGE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)(\\+([0-9]+)\\..*)?$")
    message(FATAL_ERROR "Unexpected package version ${TAVRIK_PACKAGE_VERSION}")
endif()
set(past ${CMAKE_MATCH_4})
if(NOT past)
    set(past 0)
endif()
set(TAVRIK_VERSION_MAJOR ${CMAKE_MATCH_1})
set(TAVRIK_VERSION_MINOR ${CMAKE_MATCH_2})
set(TAVRIK_VERSION_NUMBERS ${CMAKE_MATCH_1},${CMAKE_MATCH_2},${past},0)
string(REPLACE "," "." TAVRIK_VERSION_DOTTED ${TAVRIK_VERSION_NUMBERS})
