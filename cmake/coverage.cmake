# The coverage build (the "coverage" preset): every object carries gcov's
# counters, which a process writes out when it ends. A run that ends through
# a report leaves by _Exit, past the counters' own write at exit, and so does
# the relay's child when its program cannot be started; the link sends both
# exits and the relay's exec through coverage_dump.cpp, which writes the
# counters first. No source is compiled differently for it.
option(LABS_COVERAGE "Build with gcov's counters, written out by every end of a process" OFF)
if(NOT LABS_COVERAGE)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "LABS_COVERAGE is for a native build with g++ and gcov")
endif()

add_compile_options(--coverage -fprofile-update=atomic)
add_link_options(--coverage LINKER:--wrap=_Exit,--wrap=_exit,--wrap=execvp)
add_library(coverage_dump OBJECT ${CMAKE_CURRENT_LIST_DIR}/coverage_dump.cpp)
# Every target made after this links it, whole: the wrapped exits may be
# called from any library of the link line.
link_libraries(coverage_dump)
