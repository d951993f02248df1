cmake_minimum_required(VERSION 3.25)
# Writes one test per suite of a Google Test binary, each running that suite's tests in one process:
# under the sanitizers a process takes over half a second to start, and a process per test spent
# more time starting than testing. The suite's own output names the test that failed.
# Run as: cmake -DTEST_EXECUTABLE=<binary> -DCTEST_FILE=<out.cmake> -DTIMEOUT=<s>
#               -DENVIRONMENT=<VAR=value> -P discover_suites.cmake
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."); test
# lines are indented.
string(REGEX MATCHALL "\n[A-Za-z0-9_/]+\\." suite_lines "\n${listing}")
set(script "")
foreach(line IN LISTS suite_lines)
  string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${line}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT} ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suites")
endif()
file(WRITE ${CTEST_FILE} "${script}")
