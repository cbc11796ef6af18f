# Registers one CTest test per GoogleTest suite of a test program: ctest includes this file before
# it runs (see zor_test_program), with TEST_EXECUTABLE, CTEST_FILE, TEST_WORKING_DIR,
# TEST_ENVIRONMENT and TEST_TIMEOUT set. Each sanitized process start costs far more than most
# cases, so a suite shares one process; gtest's output names the failing case, and the
# [ RUN ] line without its [ OK ] names a case that hung.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = int");
  # their cases follow indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    # Each suite's report, for the test phase's list of skipped cases and their reasons.
    string(REPLACE "/" "_" report "${suite}")
    string(APPEND script
      "add_test([==[${suite}]==] \"${TEST_EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==]"
      " [==[--gtest_output=xml:${TEST_WORKING_DIR}/gtest-reports/${report}.xml]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES"
      " WORKING_DIRECTORY \"${TEST_WORKING_DIR}\""
      " TIMEOUT ${TEST_TIMEOUT}"
      " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
