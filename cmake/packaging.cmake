# Installing and the packages, made with `cpack` in the build folder.
#
# Built for Windows, the five programs, the README and the licence lie side
# by side in one folder, consolelabs-windows-x64/, the only thing in a ZIP
# that a Windows user unpacks and runs: the programs need nothing installed
# there. Elsewhere the install follows the usual
# layout (GNUInstallDirs): the programs and the relay in bin/, the README in
# share/doc/consolelabs/, and the package is a DEB for `apt install`.
if(WIN32)
  set(program_dir .)
  set(doc_dir .)
else()
  set(program_dir ${CMAKE_INSTALL_BINDIR})
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()
install(TARGETS ${LABS_PROGRAMS} RUNTIME DESTINATION ${program_dir})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${doc_dir})
# The licence: in the ZIP as LICENSE; a Debian system has it in the
# package's copyright file instead (below).
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir})
endif()

# A Debian system wants the copyright, a changelog and a manual page for
# every command beside them, the last two compressed by gzip -9n (no name
# and no time stamp in the header, so each build gives the same bytes).
# Each command's page lies beside its sources as <command>.1.
set(LABS_MAN_PAGES
    branchcalc/branchcalc.1 pointzone/pointzone.1 tabulate/tabulate.1
    arcangle/arcangle.1 arraysort/arraysort.1 relay/cp866tty.1)
function(labs_gzipped source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
if(NOT WIN32)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
  set(gzipped)
  foreach(page IN LISTS LABS_MAN_PAGES)
    get_filename_component(name ${page} NAME)
    set(output ${PROJECT_BINARY_DIR}/man/${name}.gz)
    labs_gzipped(${PROJECT_SOURCE_DIR}/${page} ${output})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND gzipped ${output})
  endforeach()
  set(changelog ${PROJECT_BINARY_DIR}/man/changelog.gz)
  labs_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog})
  add_custom_target(documents ALL DEPENDS ${gzipped} ${changelog})
  install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
endif()

set(CPACK_PACKAGE_NAME consolelabs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Five Russian console lab programs and a code page 866 terminal relay")
# Whoever publishes the packages sets their own address here.
set(LABS_PACKAGE_CONTACT "Consolelabs maintainers <maintainers@consolelabs.example.org>"
    CACHE STRING "The maintainer of the packages, as a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${LABS_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION
    "Five small interactive console programs, numeric lab exercises that talk
Russian in code page 866 with CR LF line ends, as a Russian Windows console
expects: branchcalc (a piecewise function), pointzone (a point in a region
of the plane), tabulate (a table of a function), arcangle (an inscribed
angle) and arraysort (a random array sorted by parity). Every number is
computed in the 80-bit extended format with correctly rounded functions, so
every system prints the same digits.
.
The relay cp866tty runs any of them in a UTF-8 terminal: it recodes their
output and what the user types, and edits the input line as a console
window does.")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME consolelabs-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
  # consolelabs_<version>_<architecture>.deb, its dependencies found from
  # what the programs link.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  if(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps knows the libraries of this machine's architecture
    # only, not the cross toolchain's: a cross build names its package's
    # architecture itself, and its Depends come from the C library version
    # its programs ask for, read when cpack runs (package_depends.cmake).
    set(LABS_PACKAGE_ARCHITECTURE "" CACHE STRING "The Debian architecture of a cross-built package (arm64)")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${LABS_PACKAGE_ARCHITECTURE})
    # The programs a Linux package holds, the relay among them (the
    # WebAssembly build has neither the relay nor a DEB).
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
      set(packaged_programs)
      foreach(program IN LISTS LABS_PROGRAMS ITEMS cp866tty)
        list(APPEND packaged_programs $<TARGET_FILE:${program}>)
      endforeach()
      file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package_depends_of_build.cmake CONTENT
"set(LABS_OBJDUMP \"${CMAKE_OBJDUMP}\")
set(LABS_PACKAGED_PROGRAMS \"${packaged_programs}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/package_depends.cmake\")
")
      set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_depends_of_build.cmake)
    endif()
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
# The programs are built with debug information; the packages do without.
set(CPACK_STRIP_FILES TRUE)
include(CPack)
