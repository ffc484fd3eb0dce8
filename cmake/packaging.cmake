# The package: the five programs and the README in one ZIP, made with
# `cpack` in the build folder. Built for Windows it is what a Windows user
# unpacks and runs; the programs need nothing installed there.
install(TARGETS ${LABS_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME consolelabs)
if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME consolelabs-windows-x64)
else()
  set(CPACK_PACKAGE_FILE_NAME consolelabs-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
# The programs are built with debug information; the package does without.
set(CPACK_STRIP_FILES TRUE)
include(CPack)
