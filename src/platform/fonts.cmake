# Text glyphs: the console fonts of the build machine converted to code page
# 437 tables at build time (Debian package console-setup-linux).
set(TAVRO_FONT_DIR "/usr/share/consolefonts" CACHE PATH "Folder of the PSF console fonts")
set(TAVRO_FONT_8 "${TAVRO_FONT_DIR}/Uni2-VGA8.psf.gz")
set(TAVRO_FONT_14 "${TAVRO_FONT_DIR}/Uni2-Terminus14.psf.gz")
foreach(font IN ITEMS "${TAVRO_FONT_8}" "${TAVRO_FONT_14}")
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "Console font ${font} not found: install the Debian package "
                        "console-setup-linux (or set TAVRO_FONT_DIR).")
  endif()
endforeach()

add_executable(tavro_psf_to_cpp "${CMAKE_CURRENT_LIST_DIR}/../../tools/fonts/psf_to_cpp.cpp")
target_link_libraries(tavro_psf_to_cpp PRIVATE ZLIB::ZLIB)

set(font_out "${CMAKE_CURRENT_BINARY_DIR}/fonts")
add_custom_command(
  OUTPUT "${font_out}/glyphs_8x8.cpp"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${font_out}"
  COMMAND tavro_psf_to_cpp "${TAVRO_FONT_8}" 8 kGlyphs8x8 "${font_out}/glyphs_8x8.cpp"
  DEPENDS tavro_psf_to_cpp "${TAVRO_FONT_8}"
  COMMENT "Converting the 8 x 8 console font")
add_custom_command(
  OUTPUT "${font_out}/glyphs_8x14.cpp"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${font_out}"
  COMMAND tavro_psf_to_cpp "${TAVRO_FONT_14}" 14 kGlyphs8x14 "${font_out}/glyphs_8x14.cpp" "${TAVRO_FONT_8}"
  DEPENDS tavro_psf_to_cpp "${TAVRO_FONT_14}" "${TAVRO_FONT_8}"
  COMMENT "Converting the 8 x 14 console font")
add_library(tavro_fonts STATIC "${font_out}/glyphs_8x8.cpp" "${font_out}/glyphs_8x14.cpp")
