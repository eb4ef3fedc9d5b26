# windows_icon(ICO SVG): the icon file ICO, drawn from SVG at the sizes Windows shows (16 to 256
# pixels), by librsvg and ImageMagick.
function(windows_icon ico svg)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
    set(pngs)
    set(commands)
    foreach(size 16 32 48 64 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
        list(APPEND pngs ${png})
        list(APPEND commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${svg} -o ${png})
    endforeach()
    add_custom_command(OUTPUT ${ico} ${commands}
        COMMAND ${IMAGEMAGICK_CONVERT} ${pngs} ${ico}
        DEPENDS ${svg} VERBATIM)
endfunction()
