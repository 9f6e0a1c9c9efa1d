# The program built to WebAssembly for a web page (scripts/web.sh runs this
# through emcmake): the same core, the browser's platform (src/platform/page),
# and a static site in ${CMAKE_BINARY_DIR}/site. No SDL, libpng or libsndfile:
# the page's canvas makes the screenshots, the WAV header is our own, and
# printed pages become downloads.

# The font generator runs as wasm under node while building; it reads the
# font files straight from the build machine's disk.
include(cmake/fonts.cmake)
target_link_options(plinkart_fontgen PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)

include(cmake/sources.cmake)
# The desktop's files that the page's stand-ins replace (the headers say so):
# page/stand_in_png_file.cpp for png_file.cpp (no PNG library: the canvas makes the
# page's pictures), page/stand_in_wav_writer.cpp for audio/wav_writer.cpp (no libsndfile:
# a mono WAV file needs only its header).
set(PAGE_STANDS_IN_FOR src/platform/files/png_file.cpp src/platform/audio/wav_writer.cpp)
list(TRANSFORM PAGE_STANDS_IN_FOR PREPEND ${CMAKE_SOURCE_DIR}/)
list(REMOVE_ITEM CORE_SOURCES ${PAGE_STANDS_IN_FOR})
set(WEB_SOURCES ${PAGE_SOURCES})

# Built for size: the page's bytes are what a visitor on a phone waits for.
# The sound is made thousands of times a second and stays built for speed
# (emcc's -Os also stops inlining: the demo took twice the time), as do the
# page's rows turned into RGBA and the headless machine the tests run.
set(SPEED_SOURCES ${PLATFORM_AUDIO_SOURCES} ${MUSIC_SOURCES} ${PLATFORM_HEADLESS_SOURCES}
    src/platform/page/web_platform.cpp)
list(TRANSFORM SPEED_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
set(SIZE_SOURCES ${CORE_SOURCES} ${WEB_SOURCES})
list(REMOVE_ITEM SIZE_SOURCES ${SPEED_SOURCES})
set_source_files_properties(${SIZE_SOURCES} PROPERTIES COMPILE_OPTIONS -Os)
# Exceptions carry errors and the close of the program through the core, from
# where they are thrown to the few places that catch them. Only the files that
# catch are built to catch: emscripten sends every call in a function that
# catches or cleans up through a JavaScript wrapper (invoke_), which ASYNCIFY
# must then instrument as a possible wait. Between thrower and catcher the
# other files' frames are left without their destructors: memory, which the
# errors that cross them (a run's end, a setup that cannot go on) give up.
set(CATCHING_SOURCES)
foreach(source ${CORE_SOURCES} ${WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/web_main.cpp ${CMAKE_SOURCE_DIR}/src/web_clip.cpp
       ${CMAKE_SOURCE_DIR}/src/web_clip_players.cpp ${CMAKE_SOURCE_DIR}/src/main.cpp)
  file(STRINGS ${source} catches REGEX "catch *\\(")
  if(catches)
    list(APPEND CATCHING_SOURCES ${source})
  endif()
endforeach()
set_property(SOURCE ${CATCHING_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -fexceptions)
file(GLOB_RECURSE CORE_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h)
foreach(header ${CORE_HEADERS})
  file(STRINGS ${header} catches REGEX "catch *\\(")
  if(catches)
    message(FATAL_ERROR "${header} catches: the page's build catches only in the .cpp files that do")
  endif()
endforeach()
# Compiled for the link (LTO): the linker inlines across files and drops what
# nothing reaches, 6 % of the compressed wasm.
add_compile_options(-flto)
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
add_executable(plinkart src/web_main.cpp src/web_clip_players.cpp)
target_link_libraries(plinkart PRIVATE plinkart_core)
# ASYNCIFY lets the program wait in the browser's event loop. Its own analysis
# must assume that any indirect call may reach a wait, and would instrument
# nearly every function; the remove list, made at every build from the
# program itself (cmake/asyncify_remove.mjs over plinkart_calls, the same
# objects linked without ASYNCIFY), names what cannot: an indirect call is
# followed only to the functions of its signature, an invoke_ to its
# function. cmake/asyncify_remove.txt names the library functions whose
# indirect calls never reach the program (allocation's handler, stdio's
# hooks, the containers' and sorts' element functions); its names are also
# removed as they stand.
add_executable(plinkart_calls src/web_main.cpp src/web_clip_players.cpp)
target_link_libraries(plinkart_calls PRIVATE plinkart_core)
set(page_link_options
  -flto
  -fexceptions
  -sENVIRONMENT=web
  # An ES module that makes the runtime when asked (program.js, the one page
  # module that reaches the program, imports it); nothing of it is global.
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=makeProgram
  # What program.js and the embedded files' loader set on Module: the runtime
  # reads no other (Module.page is read by the program's own calls to the page).
  -sINCOMING_MODULE_JS_API=print,printErr,preRun,instantiateWasm
  # emmalloc is the smaller allocator (2 KB of the compressed wasm); every
  # browser has a TextDecoder.
  -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sTEXTDECODER=2
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_plinkart_run,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,allocateUTF8,writeArrayToMemory)
# Its functions named, unoptimised by wasm-opt, with the dynCall_ exports
# ASYNCIFY brings; it has no IDBFS, so fsync never waits.
target_link_options(plinkart_calls PRIVATE ${page_link_options} -O0 --profiling-funcs -sDYNCALLS=1)
find_program(PLINKART_NODE node REQUIRED)
set(asyncify_remove ${CMAKE_BINARY_DIR}/asyncify_remove.txt)
add_custom_command(
  OUTPUT ${asyncify_remove}
  COMMAND ${PLINKART_NODE} ${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.mjs $<TARGET_FILE_DIR:plinkart_calls>/plinkart_calls.wasm
          ${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.txt ${asyncify_remove}
  DEPENDS plinkart_calls ${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.mjs ${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.txt
  VERBATIM)
add_custom_target(plinkart_asyncify_remove DEPENDS ${asyncify_remove})
add_dependencies(plinkart plinkart_asyncify_remove)
# The runtime (plinkart.js) is not a file of the site: the page's bundle takes it in (below).
set(program_dir ${CMAKE_BINARY_DIR}/program)
set_target_properties(plinkart PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${program_dir} LINK_DEPENDS ${asyncify_remove})
target_link_options(plinkart PRIVATE
  ${page_link_options}
  -Oz
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${asyncify_remove}
  # The shipped drawings and the help are inside the wasm (6 KB of it
  # compressed): as a file of their own they cost as much, its loader 1 KB
  # more, and a request.
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/drawing@/plinkart/drawing"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/page/help@/plinkart/help")
# emcc's -Oz runs before ASYNCIFY instruments the program; once more after it
# takes another 0.6 KB off the compressed wasm.
find_program(PLINKART_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET plinkart POST_BUILD
  COMMAND ${PLINKART_WASM_OPT} -Oz ${program_dir}/plinkart.wasm -o ${site}/plinkart.wasm VERBATIM)

# The page's clips: the same core, on the headless platform, in the clip's
# worker (clip_worker.js), loaded only when a clip is asked for. A program
# of its own rather than the page's run a second time: the headless
# platform and its key script would add 18 KB to the compressed wasm every
# visit loads. Built for speed: it makes a minute of the song in seconds.
# ASYNCIFY lets its clip writer wait for the browser's encoders.
add_executable(plinkart_clip src/web_clip.cpp)
target_link_libraries(plinkart_clip PRIVATE plinkart_core)
set_target_properties(plinkart_clip PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(plinkart_clip PRIVATE
  -flto -fexceptions -O2
  -sENVIRONMENT=worker
  -sINCOMING_MODULE_JS_API=noInitialRun,print,printErr,onRuntimeInitialized,preRun,instantiateWasm
  -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sTEXTDECODER=2
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_plinkart_clip
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/drawing@/plinkart/drawing"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/page/help@/plinkart/help")

# The page around the program: copied as they stand, but the scripts and the
# style sheet, which are minified (cmake/minify.mjs), and the page's modules,
# which are bundled first (cmake/bundle.mjs): main.js with every module it
# imports and the runtime, and a file for each module it imports only on a
# click. The scripts apart are loaded by their own names (index.html, the
# sound's worklet, the clip's worker).
# The icons are the desktop's, drawn by plinkart_icongen in the desktop build
# (which has the PNG library) and kept here; the page's tests check them
# against it.
set(page_bundle main.js midi.js clip.js)
set(page_scripts_apart program_fetch.js sound_worklet.js clip_worker.js)
set(minify ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${PLINKART_NODE} ${CMAKE_SOURCE_DIR}/cmake/minify.mjs)
file(GLOB PAGE_FILES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/platform/page/site/*.html ${CMAKE_SOURCE_DIR}/src/platform/page/site/*.js
     ${CMAKE_SOURCE_DIR}/src/platform/page/site/*.css
     ${CMAKE_SOURCE_DIR}/src/platform/page/site/*.webmanifest ${CMAKE_SOURCE_DIR}/src/platform/page/site/*.png)
# A site built before the bundle still holds each module and the runtime,
# which the service worker would list.
file(REMOVE ${site}/plinkart.js)
set(page_squeezed)
set(page_modules)
foreach(page_file ${PAGE_FILES})
  get_filename_component(page_name ${page_file} NAME)
  if(page_name STREQUAL "service_worker.js")
    continue()  # written below
  elseif(page_name MATCHES "\\.js$" AND NOT page_name IN_LIST page_scripts_apart)
    list(APPEND page_modules ${page_file})
    if(NOT page_name IN_LIST page_bundle)
      file(REMOVE ${site}/${page_name})
    endif()
  elseif(page_name MATCHES "\\.(js|css)$")
    add_custom_command(OUTPUT ${site}/${page_name}
      COMMAND ${minify} ${page_file} ${site}/${page_name}
      DEPENDS ${page_file} ${CMAKE_SOURCE_DIR}/cmake/minify.mjs VERBATIM)
    list(APPEND page_squeezed ${site}/${page_name})
  else()
    configure_file(${page_file} ${site}/${page_name} COPYONLY)
  endif()
endforeach()
set(page_bundled ${page_bundle})
list(TRANSFORM page_bundled PREPEND ${site}/)
set(bundle_dir ${CMAKE_BINARY_DIR}/page_bundle)
set(minify_bundle)
foreach(page_name ${page_bundle})
  list(APPEND minify_bundle COMMAND ${minify} ${bundle_dir}/${page_name} ${site}/${page_name})
endforeach()
add_custom_command(OUTPUT ${page_bundled}
  COMMAND ${PLINKART_NODE} ${CMAKE_SOURCE_DIR}/cmake/bundle.mjs ${CMAKE_SOURCE_DIR}/src/platform/page/site
          $<TARGET_FILE:plinkart> ${bundle_dir} ${page_bundle}
  ${minify_bundle}
  DEPENDS ${page_modules} plinkart ${CMAKE_SOURCE_DIR}/cmake/bundle.mjs ${CMAKE_SOURCE_DIR}/cmake/minify.mjs VERBATIM)
add_custom_target(plinkart_page_squeezed ALL DEPENDS ${page_squeezed} ${page_bundled})
# The muxer of the page's clips, from npm under its own lockfile
# (src/platform/page/muxer), with its licence: clip_worker.js loads it only
# when a clip is asked for.
set(muxer ${CMAKE_BINARY_DIR}/muxer)
set(muxer_lock ${CMAKE_SOURCE_DIR}/src/platform/page/muxer/package-lock.json)
find_program(PLINKART_NPM npm REQUIRED)
add_custom_command(
  OUTPUT ${site}/mediabunny.js ${site}/mediabunny-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/platform/page/muxer/package.json ${muxer_lock} ${muxer}
  COMMAND ${PLINKART_NPM} ci --prefix ${muxer} --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E copy ${muxer}/node_modules/mediabunny/dist/bundles/mediabunny.min.mjs ${site}/mediabunny.js
  COMMAND ${CMAKE_COMMAND} -E copy ${muxer}/node_modules/mediabunny/LICENSE ${site}/mediabunny-LICENSE.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/page/muxer/package.json ${muxer_lock} VERBATIM)
add_custom_target(plinkart_muxer ALL DEPENDS ${site}/mediabunny.js ${site}/mediabunny-LICENSE.txt)
file(MAKE_DIRECTORY ${muxer})

# The service worker lists the site's files with their hashes, written at
# every build once the program is linked: a changed site is a new worker.
add_custom_target(plinkart_site_files ALL
  COMMAND ${minify} ${CMAKE_SOURCE_DIR}/src/platform/page/site/service_worker.js ${CMAKE_BINARY_DIR}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DWORKER=${CMAKE_BINARY_DIR}/service_worker.js
          -P ${CMAKE_SOURCE_DIR}/cmake/site_files.cmake
  DEPENDS plinkart plinkart_clip plinkart_page_squeezed plinkart_muxer VERBATIM)

# The same program for node, headless runs only (tests/web/node.test.mjs and
# bench/web_page.mjs hold it against the native build). It reads and writes
# the machine's own files; CLI11 is header-only, seen through a folder of its own.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11)
file(CREATE_LINK /usr/include/CLI ${CMAKE_BINARY_DIR}/cli11/CLI SYMBOLIC)
add_executable(plinkart_node src/main.cpp)
target_include_directories(plinkart_node SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/cli11)
target_link_libraries(plinkart_node PRIVATE plinkart_core)
target_link_options(plinkart_node PRIVATE
  -flto -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc
  -sEXIT_RUNTIME=1)
