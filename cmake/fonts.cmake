# The fonts of the graphics library, turned into C++ tables at build time so
# that nothing is looked up on disk when the program runs:
#   - the 8 x 8 bitmap font from console-setup-linux (a PSF console font),
#   - the Small and Triplex stroked fonts from hershey-fonts-data.
# Sets PLINKART_FONT_SOURCES to the generated sources.

set(PLINKART_BITMAP_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz
    CACHE FILEPATH "8 x 8 PSF console font (gzip) with a Unicode table")
set(PLINKART_SMALL_FONT /usr/share/hershey-fonts/rowmans.jhf
    CACHE FILEPATH "Hershey simplex font for the Small stroked font")
set(PLINKART_TRIPLEX_FONT /usr/share/hershey-fonts/rowmant.jhf
    CACHE FILEPATH "Hershey triplex font for the Triplex stroked font")

foreach(font IN ITEMS ${PLINKART_BITMAP_FONT} ${PLINKART_SMALL_FONT} ${PLINKART_TRIPLEX_FONT})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} is missing: install console-setup-linux and "
                        "hershey-fonts-data (scripts/setup.sh does).")
  endif()
endforeach()

add_executable(plinkart_fontgen tools/fontgen/fontgen.cpp src/platform/pc/cp437.cpp)
target_include_directories(plinkart_fontgen PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(font_dir ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${font_dir})

add_custom_command(
  OUTPUT ${font_dir}/bitmap_font.cpp
  COMMAND gzip -dc ${PLINKART_BITMAP_FONT} > ${font_dir}/bitmap_font.psf
  COMMAND plinkart_fontgen psf ${font_dir}/bitmap_font.psf ${font_dir}/bitmap_font.cpp
  DEPENDS plinkart_fontgen ${PLINKART_BITMAP_FONT}
  COMMENT "Building the 8 x 8 bitmap font"
  VERBATIM)

add_custom_command(
  OUTPUT ${font_dir}/small_font.cpp
  COMMAND plinkart_fontgen hershey kSmallStrokes ${PLINKART_SMALL_FONT} ${font_dir}/small_font.cpp
  DEPENDS plinkart_fontgen ${PLINKART_SMALL_FONT}
  COMMENT "Building the Small stroked font"
  VERBATIM)

add_custom_command(
  OUTPUT ${font_dir}/triplex_font.cpp
  COMMAND plinkart_fontgen hershey kTriplexStrokes ${PLINKART_TRIPLEX_FONT} ${font_dir}/triplex_font.cpp
  DEPENDS plinkart_fontgen ${PLINKART_TRIPLEX_FONT}
  COMMENT "Building the Triplex stroked font"
  VERBATIM)

set(PLINKART_FONT_SOURCES
    ${font_dir}/bitmap_font.cpp ${font_dir}/small_font.cpp ${font_dir}/triplex_font.cpp)
