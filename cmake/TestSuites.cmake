# Script mode, run after a test program is linked: lists the program's suites
# and writes one ctest test a suite ("<suite>.*"), which runs that suite's tests
# each in its own forked process (tests/support/TestMain.cpp, --kv_suite); with
# NETNS, each in a network namespace of its own (--kv_netns).
#   -D PROGRAM=<test program>  -D OUT=<ctest file to write>  -D WORKDIR=<dir>
#   -D ENVIRONMENT=<var=value> -D NETNS=<TRUE or FALSE>
#   -D LABELS=<labels or empty> -D COST=<seconds or empty>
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
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line ${lines})
  # a suite's line starts in the first column ("Suite." or "Prefix/Suite.  # TypeParam = int")
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(netns "")
    if(NETNS)
      set(netns " --kv_netns")
    endif()
    string(APPEND script "add_test([==[${suite}.*]==] [==[${PROGRAM}]==] [==[--kv_suite=${suite}]==]${netns})\n"
      "set_tests_properties([==[${suite}.*]==] PROPERTIES ${properties})\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
