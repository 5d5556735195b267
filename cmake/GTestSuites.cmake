# One CTest entry per GoogleTest suite: `ctest -R StartupTest` runs the suite StartupTest in one process of its
# test program. A process per test would start a sanitizer or Wine process hundreds of times for nothing.
#
# The suites are listed when the tests run (--gtest_list_tests), not at build time, so that a cross build never
# starts Wine while it builds; the list is made again whenever the program is newer than it.
#
#   zelvar_gtest_suites(TARGET LABEL label [TEST_TIMEOUT seconds] [PROPERTIES name value ...])
#
# TEST_TIMEOUT is the time one test may take; a suite's entry may take that times its number of tests.
set(ZELVAR_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake)

function(zelvar_gtest_suites target)
  cmake_parse_arguments(ARG "" "LABEL;TEST_TIMEOUT" "PROPERTIES" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  set(include_file ${base}_include.cmake)
  set(list_file ${base}.cmake)
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  if(NOT emulator)
    set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${list_file}]==] OR\n"
    "     NOT [==[${list_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${list_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${ZELVAR_GTEST_SUITES_SCRIPT}]==])\n"
    "    zelvar_gtest_suites_list(\n"
    "      EXECUTABLE [==[$<TARGET_FILE:${target}>]==]\n"
    "      EXECUTOR [==[${emulator}]==]\n"
    "      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      LABEL [==[${ARG_LABEL}]==]\n"
    "      TEST_TIMEOUT [==[${ARG_TEST_TIMEOUT}]==]\n"
    "      PROPERTIES [==[${ARG_PROPERTIES}]==]\n"
    "      CTEST_FILE [==[${list_file}]==])\n"
    "  endif()\n"
    "  include([==[${list_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
