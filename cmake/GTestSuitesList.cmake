# Run by CTest (see GTestSuites.cmake): lists the suites of a GoogleTest program and writes one add_test per
# suite into CTEST_FILE.

# A suite of which every test was skipped counts as skipped: its output says that none passed and ends with
# the list of the skipped ones. A failure ends the output with the list of the failed ones, and a sanitizer
# report with its own text, so neither is ever taken for a skip.
set(zelvar_all_skipped [==[\[  PASSED  \] 0 tests\..*\[  SKIPPED \] [^[]*$]==])

function(zelvar_gtest_suites_list)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIR;LABEL;TEST_TIMEOUT;CTEST_FILE" "EXECUTOR;PROPERTIES"
    ${ARGN})
  execute_process(
    COMMAND ${ARG_EXECUTOR} ${ARG_EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${ARG_WORKING_DIR}
    TIMEOUT 120
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot list the tests of ${ARG_EXECUTABLE} (${result}):\n${output}")
  endif()

  # A suite line is its name and a dot (a typed suite adds a comment); its tests follow, indented.
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(suites)
  set(suite)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite ${CMAKE_MATCH_1})
      list(APPEND suites ${suite})
      set(count_${suite} 0)
    elseif(suite AND line MATCHES "^  [^ ]")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()

  set(script "")
  foreach(suite IN LISTS suites)
    if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
      continue()
    endif()
    set(name "[==[${suite}]==]")
    string(APPEND script
      "add_test(${name} ${ARG_EXECUTOR} [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]"
      " LABELS [==[${ARG_LABEL}]==] SKIP_REGULAR_EXPRESSION [==[${zelvar_all_skipped}]==]"
      # Until CTest has timed a run, the suites of most tests start first.
      " COST ${count_${suite}}")
    if(ARG_TEST_TIMEOUT)
      math(EXPR timeout "${ARG_TEST_TIMEOUT} * ${count_${suite}}")
      string(APPEND script " TIMEOUT ${timeout}")
    endif()
    foreach(item IN LISTS ARG_PROPERTIES)
      string(APPEND script " [==[${item}]==]")
    endforeach()
    string(APPEND script ")\n")
  endforeach()
  file(WRITE ${ARG_CTEST_FILE} "${script}")
endfunction()
