# The Depends of a cross-built DEB, read by cpack from the programs it
# packs (cmake/packaging.cmake names them and the target's objdump): every
# library they load must be one of the C library's, and the package depends
# on the newest version of the C library that any of their symbols asks
# for (GLIBC_2.34 asks for libc6 (>= 2.34)), as dpkg-shlibdeps would find
# for a native build.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# The libraries of Debian's package libc6.
set(c_libraries libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 libutil.so.1
    libresolv.so.2 ld-linux-aarch64.so.1 ld-linux-x86-64.so.2 ld-linux-armhf.so.3)

set(newest "")
foreach(program IN LISTS LABS_PACKAGED_PROGRAMS)
  execute_process(COMMAND ${LABS_OBJDUMP} -p ${program} OUTPUT_VARIABLE headers
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${LABS_OBJDUMP} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "NEEDED +" "" library "${entry}")
    # cpack reads this file under the oldest policies, without IN_LIST.
    list(FIND c_libraries ${library} known)
    if(known EQUAL -1)
      message(FATAL_ERROR "${program} loads ${library}, which is not the C library's: "
                          "its package is not known here")
    endif()
  endforeach()
  string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" versions "${headers}")
  foreach(version IN LISTS versions)
    string(REPLACE "GLIBC_" "" version ${version})
    if(newest STREQUAL "" OR version VERSION_GREATER newest)
      set(newest ${version})
    endif()
  endforeach()
endforeach()
if(newest STREQUAL "")
  message(FATAL_ERROR "no C library version found in the programs: ${LABS_PACKAGED_PROGRAMS}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}, from the programs' versioned symbols")
