# cmake -DRUNNER=... -DCASE_FILE=... -DEXPECTED=a;b;c -P case_names.cmake
#
# Fails unless the harness reads the case names EXPECTED, in that order, in
# CASE_FILE: the names the build read to make a test of each case.
execute_process(COMMAND ${RUNNER} --list ${CASE_FILE} OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "transcript_runner --list ${CASE_FILE} failed (${result})")
endif()
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
if(NOT listed STREQUAL EXPECTED)
  message(FATAL_ERROR "the harness reads the cases\n  ${listed}\nthe build made tests of\n  ${EXPECTED}")
endif()
