# The program built to WebAssembly for a web page (scripts/web.sh runs this
# through emcmake): the same core, the browser's platform (src/platform/web),
# and a static site in ${CMAKE_BINARY_DIR}/site. No SDL, libpng or libsndfile:
# the page's canvas makes the screenshots, the WAV header is our own, and
# printed pages become downloads.

# The font generator runs as wasm under node while building; it reads the
# font files straight from the build machine's disk.
include(cmake/fonts.cmake)
target_link_options(plinkart_fontgen PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)

file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/platform/sdl/|/src/platform/web/|/src/main\\.cpp$|/src/web_main\\.cpp$")
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
# The desktop's files that the page's stand-ins replace (the headers say so):
# web/png_stand_in.cpp for png_file.cpp (no PNG library: the canvas makes the
# page's pictures), web/wav_file.cpp for audio/wav_writer.cpp (no libsndfile:
# a mono WAV file needs only its header).
set(PAGE_STANDS_IN_FOR src/platform/png_file.cpp src/platform/audio/wav_writer.cpp)
list(TRANSFORM PAGE_STANDS_IN_FOR PREPEND ${CMAKE_SOURCE_DIR}/)
list(REMOVE_ITEM CORE_SOURCES ${PAGE_STANDS_IN_FOR})

# Exceptions carry errors and the close of the program through the core.
add_compile_options(-fexceptions)
# Built for size: the page's bytes are what a visitor on a phone waits for.
# The sound is made thousands of times a second and stays built for speed
# (emcc's -Os also stops inlining: the demo took twice the time).
set(SIZE_SOURCES ${CORE_SOURCES} ${WEB_SOURCES})
list(FILTER SIZE_SOURCES EXCLUDE REGEX "/src/platform/audio/|/src/music/|/src/platform/headless/|/web_speaker\\.cpp$|/web_platform\\.cpp$")
set_source_files_properties(${SIZE_SOURCES} PROPERTIES COMPILE_OPTIONS -Os)
add_library(plinkart_core STATIC ${CORE_SOURCES} ${WEB_SOURCES} ${PLINKART_FONT_SOURCES})
target_include_directories(plinkart_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(plinkart_core PUBLIC PLINKART_VERSION="${PROJECT_VERSION}")
# The shipped drawings and help are packed into the page's file system here.
target_compile_definitions(plinkart_core PRIVATE
  PLINKART_DATA_FROM_BIN="../share/plinkart"
  PLINKART_INSTALLED_DATA="/plinkart"
  PLINKART_SOURCE_DATA="/plinkart")

set(site ${CMAKE_BINARY_DIR}/site)
# The page's entry hands each printed page to the page (OnPrintedPage);
# node's build keeps the printer port's file.
add_executable(plinkart src/web_main.cpp)
target_link_libraries(plinkart PRIVATE plinkart_core)
set_target_properties(plinkart PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site}
                      LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.txt)
# ASYNCIFY lets the program wait in the browser's event loop. It must assume
# that any indirect call may reach a wait, which doubles the code it touches;
# the remove list names what never waits: the library's strings and
# containers, printf and malloc, and the lowest layers that draw into memory
# and shape sound.
target_link_options(plinkart PRIVATE
  -Oz
  -fexceptions
  -sENVIRONMENT=web
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.txt
  # What web.js and the data package's loader set on Module: the runtime reads no other.
  -sINCOMING_MODULE_JS_API=noInitialRun,print,printErr,setStatus,onRuntimeInitialized,preRun,instantiateWasm,locateFile
  -sALLOW_MEMORY_GROWTH=1
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_plinkart_run
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  # The drawing folder and plinka.cfg are kept in the browser's IndexedDB.
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/drawing@/plinkart/drawing"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/page/help@/plinkart/help")

# The page around the program: copied as they stand. The icons are the
# desktop's, drawn by plinkart_icongen in the desktop build (which has the PNG
# library) and kept here; the page's tests check them against it.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/platform/web/*.html ${CMAKE_SOURCE_DIR}/src/platform/web/*.js
     ${CMAKE_SOURCE_DIR}/src/platform/web/*.css
     ${CMAKE_SOURCE_DIR}/src/platform/web/*.webmanifest ${CMAKE_SOURCE_DIR}/src/platform/web/*.png)
foreach(page_file ${PAGE_FILES})
  get_filename_component(page_name ${page_file} NAME)
  configure_file(${page_file} ${site}/${page_name} COPYONLY)
endforeach()
# The service worker lists the site's files with their hashes, written at
# every build once the program is linked: a changed site is a new worker.
add_custom_target(plinkart_site_files ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DWORKER=${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.js
          -P ${CMAKE_SOURCE_DIR}/cmake/site_files.cmake
  DEPENDS plinkart VERBATIM)

# The same program for node, headless runs only (tests/web/node.test.mjs and
# bench/web_page.mjs hold it against the native build). It reads and writes
# the machine's own files; CLI11 is header-only, seen through a folder of its own.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11)
file(CREATE_LINK /usr/include/CLI ${CMAKE_BINARY_DIR}/cli11/CLI SYMBOLIC)
add_executable(plinkart_node src/main.cpp)
target_include_directories(plinkart_node SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/cli11)
target_link_libraries(plinkart_node PRIVATE plinkart_core)
target_link_options(plinkart_node PRIVATE
  -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
