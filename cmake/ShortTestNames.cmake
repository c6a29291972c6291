# Registers the tests of one GoogleTest binary with CTest, one CTest test per GoogleTest test, under names short
# enough that CTest's lines (which pad every name to the longest) stay within an 100-column terminal: a name longer
# than MAX_NAME_LENGTH is cut and ends in "~" (and a number when two cut names meet). `ctest -R` still matches the
# start of a name; the test runs by its full name.
#
# Run after each link of the binary:
#   cmake -D EXECUTABLE=... -D OUTPUT=tests.cmake -D LABEL=... -D WORKING_DIRECTORY=... -P ShortTestNames.cmake
# OUTPUT is included by the directory's CTest file (TEST_INCLUDE_FILES).
#
# Each test takes one slot of the "cpu" resource: run with a resource file naming the slots (`make test` writes
# one), at most as many of them run at once as it gives "cpu" slots, whatever `ctest -j` lets run beside them.
# Without one, ctest ignores the slots.
#
# LONG_TESTS (full names, separated by commas) are tests that take minutes in the sanitizer build: they get the cost
# of a script, so that a first run (with no timings kept yet) starts them first instead of ending on them.

cmake_minimum_required(VERSION 3.25)

set(MAX_NAME_LENGTH 50)

execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()

string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(names "")
set(script "")
string(REPLACE "," ";" long_tests "${LONG_TESTS}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ ]*#.*$" "" line "${line}")  # the value of a parameterised test
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    set(suite "${line}")  # "Suite." or "Prefix/Suite."
    continue()
  endif()
  string(STRIP "${line}" test)
  set(full "${suite}${test}")
  if(full MATCHES "(^|[./])DISABLED_")
    continue()
  endif()
  set(name "${full}")
  string(LENGTH "${full}" length)
  set(cut 0)
  while(length GREATER MAX_NAME_LENGTH OR name IN_LIST names)
    math(EXPR cut "${cut} + 1")
    set(mark "~")
    if(cut GREATER 1)
      set(mark "~${cut}")
    endif()
    string(LENGTH "${mark}" markLength)
    math(EXPR keep "${MAX_NAME_LENGTH} - ${markLength}")
    string(SUBSTRING "${full}" 0 ${keep} name)
    set(name "${name}${mark}")
    set(length 0)
  endwhile()
  list(APPEND names "${name}")
  set(cost "")
  if(full IN_LIST long_tests)
    set(cost " COST 30")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${full}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
    "LABELS [==[${LABEL}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] RESOURCE_GROUPS cpu:1${cost})\n")
endforeach()

file(WRITE "${OUTPUT}" "${script}")
