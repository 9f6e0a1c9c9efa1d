# Fuzz targets (clang's libFuzzer): every fuzz/*_fuzz.cpp becomes a target that
# links the program core. Configure with CXX=clang++ and -DPLINKART_FUZZ=ON.
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE plinkart_core)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
