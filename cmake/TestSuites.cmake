# Script mode, run after a test program is linked: lists the program's suites
# and writes one ctest test a suite ("<suite>.*"), which runs that suite's tests
# each in its own forked process (tests/support/TestMain.cpp, --kv_suite); with
# NETNS, each in a network namespace of its own (--kv_netns). With PER_TEST, one
# ctest test a test ("<suite>.<test>") instead, for programs whose tests each
# take long: an entry's time limit then bounds one test, not the sum of a suite's.
#   -D PROGRAM=<test program>  -D OUT=<ctest file to write>  -D WORKDIR=<dir>
#   -D ENVIRONMENT=<var=value> -D NETNS=<TRUE or FALSE> -D PER_TEST=<TRUE or FALSE>
#   -D LABELS=<labels or empty> -D COST=<seconds or empty>
#   -D TIMEOUTS=<"<entry>=<seconds>,..." for the entries that need more than the default>
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()
set(properties "WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT [==[${ENVIRONMENT}]==]")
if(LABELS)
  string(APPEND properties " LABELS [==[${LABELS}]==]")
endif()
if(COST)
  string(APPEND properties " COST ${COST}")
endif()
set(netns "")
if(NETNS)
  set(netns " --kv_netns")
endif()

set(script "")
set(suite "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line ${lines})
  # a suite's line starts in the first column ("Suite." or "Prefix/Suite.  # TypeParam = int"),
  # its tests' lines are indented ("  Test" or "  Test/0  # GetParam() = 1")
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      set(suite "")
      continue()
    endif()
    if(PER_TEST)
      continue()
    endif()
    set(entry "${suite}.*")
    set(selection "${suite}")
  elseif(PER_TEST AND suite AND line MATCHES "^  ([^ #]+)")
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^DISABLED_")
      continue()
    endif()
    set(entry "${suite}.${test}")
    set(selection "${entry}")
  else()
    continue()
  endif()
  set(entry_properties "${properties}")
  string(REPLACE "," ";" limits "${TIMEOUTS}")
  foreach(limit ${limits})
    if(limit MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL entry)
      string(APPEND entry_properties " TIMEOUT ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  string(APPEND script "add_test([==[${entry}]==] [==[${PROGRAM}]==] [==[--kv_suite=${selection}]==]${netns})\n"
    "set_tests_properties([==[${entry}]==] PROPERTIES ${entry_properties})\n")
endforeach()
file(WRITE "${OUT}" "${script}")
