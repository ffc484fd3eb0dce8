# Installing and the packages, made with `cpack` in the build folder.
#
# Built for Windows, the five programs and the README lie side by side at
# the root, in one ZIP that a Windows user unpacks and runs: the programs
# need nothing installed there. Elsewhere the install follows the usual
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

set(CPACK_PACKAGE_NAME consolelabs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Five Russian console lab programs and a code page 866 terminal relay")
set(CPACK_PACKAGE_CONTACT "consolelabs maintainers <consolelabs@localhost>")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME consolelabs-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
  # consolelabs_<version>_<architecture>.deb, its dependencies found from
  # what the programs link.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
endif()
# The programs are built with debug information; the packages do without.
set(CPACK_STRIP_FILES TRUE)
include(CPack)
