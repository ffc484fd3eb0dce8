# MPFR, with GMP under it, as the reference that tests and fuzz targets
# check the extended arithmetic against; the programs never link it. The
# target labs_mpfr defines LABS_HAVE_MPFR when the library is there; without
# it the checks that need it are skipped with a message.
add_library(labs_mpfr INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
  find_path(LABS_MPFR_INCLUDE_DIR mpfr.h)
  find_library(LABS_MPFR_LIBRARY mpfr)
  find_library(LABS_GMP_LIBRARY gmp)
endif()
if(LABS_MPFR_INCLUDE_DIR AND LABS_MPFR_LIBRARY AND LABS_GMP_LIBRARY)
  target_include_directories(labs_mpfr INTERFACE ${LABS_MPFR_INCLUDE_DIR})
  target_link_libraries(labs_mpfr INTERFACE ${LABS_MPFR_LIBRARY} ${LABS_GMP_LIBRARY})
  target_compile_definitions(labs_mpfr INTERFACE LABS_HAVE_MPFR=1)
else()
  message(STATUS "MPFR not found: the checks against it are skipped")
endif()
