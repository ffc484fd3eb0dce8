# The fuzz build (LABS_FUZZ, clang only): the whole build is compiled with
# the address and undefined-behaviour sanitizers and libFuzzer's coverage
# instrumentation, so that the fuzz targets link the console libraries as
# they are and the dialogue target runs the programs of bin/, sanitized too.
# Only the fuzz targets link libFuzzer itself.
option(LABS_FUZZ "Build the fuzz targets (clang only)" OFF)
if(LABS_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "LABS_FUZZ needs clang; no fuzz targets are built")
  set(LABS_FUZZ OFF)
endif()
if(LABS_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
