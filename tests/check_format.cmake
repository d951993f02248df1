cmake_minimum_required(VERSION 3.25)
# Fails when a tracked C++ file differs from what clang-format (the checked-in .clang-format) makes
# of it; `clang-format -i FILE` mends it. Outside a git checkout, or without clang-format, it skips.
# Run as: cmake -DSOURCE_DIR=<tree> -P check_format.cmake
find_program(GIT git)
find_program(CLANG_FORMAT clang-format)
if(NOT GIT OR NOT CLANG_FORMAT OR NOT EXISTS ${SOURCE_DIR}/.git)
  message("skipped: needs git, clang-format and a git checkout")
  return()
endif()
execute_process(COMMAND ${GIT} ls-files -- "*.cpp" "*.h"
  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message("skipped: git ls-files failed")
  return()
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
set(present "")
foreach(file IN LISTS tracked)
  if(EXISTS ${SOURCE_DIR}/${file}) # not deleted in the working tree
    list(APPEND present ${file})
  endif()
endforeach()
# One run over every file; each file it would change is named in its complaints.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${present}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc ERROR_VARIABLE complaints OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" hits "${complaints}")
  set(unformatted "")
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" file "${hit}")
    list(APPEND unformatted "  ${file}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  list(JOIN unformatted "\n" report)
  message(FATAL_ERROR "not formatted (clang-format -i FILE):\n${report}")
endif()
