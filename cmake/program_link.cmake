# How the optimized builds compile and link for speed.
#
# Link-time optimization: a number that arraysort prints passes through the
# dialogue, the number forms and the buffered files, each a library of its
# own, and as separate calls that chain would cost many times the copy of
# its bytes. Inlined across the libraries it does not. The coverage build
# counts per file and the fuzz build instruments everything: neither wants
# it. Nor does a Clang build with the sanitizers: Clang 14 writes, for some
# files compiled with the undefined-behaviour sanitizer's null, object-size
# or pointer-overflow checks, an optimizer's form that its own reader then
# refuses ("Explicit gep type does not match pointee type").
include(CheckIPOSupported)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(labs_sanitized_clang ON)
endif()
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT LABS_COVERAGE AND NOT LABS_FUZZ
   AND NOT labs_sanitized_clang)
  check_ipo_supported(RESULT labs_ipo_supported OUTPUT labs_ipo_output LANGUAGES CXX)
  if(labs_ipo_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(STATUS "No link-time optimization: ${labs_ipo_output}")
  endif()
endif()

# A Linux program is linked with the C++ library and the compiler's support
# library built in, so that starting it binds the C library alone: a run of
# branchcalc for one answer spent most of its time in the dynamic loader,
# looking up the symbols of libstdc++. The C library stays shared, as a
# Debian package wants it (lintian takes a wholly static program for an
# error). The Windows programs are static already; WebAssembly has no loader.
function(labs_link_runtime target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
