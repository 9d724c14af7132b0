# Runs inside ctest (a TEST_INCLUDE_FILES script): lists the suites of one
# GoogleTest executable and adds one CTest test per suite, run with a
# --gtest_filter for that suite. A process per suite rather than per test
# case: starting a Qt application under the sanitizers costs far more than
# most tests, and a suite's cases run in order in one process anyway.
#
# Expects: EXE, LAUNCHER (list), LABELS, TIMEOUT, OUT (the generated file),
# ROOT (the executable's settings/folder root; each suite gets its own below).
if(NOT EXISTS "${EXE}")
  add_test("${EXE}_NOT_BUILT" "${EXE}")
  return()
endif()
if(NOT EXISTS "${OUT}" OR "${EXE}" IS_NEWER_THAN "${OUT}")
  execute_process(COMMAND ${LAUNCHER} "${EXE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_err
                  RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(WARNING "Listing the tests of ${EXE} failed (${rc}): ${listing_err}")
    add_test("${EXE}_LISTING_FAILED" "${EXE}" --gtest_list_tests)
    return()
  endif()
  get_filename_component(exe_name "${EXE}" NAME)
  string(REPLACE "\n" ";" lines "${listing}")
  set(body "")
  foreach(line IN LISTS lines)
    # Suite lines start in column 0 and end with '.', perhaps followed by a
    # type comment; test lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      # Brackets cannot appear in suite names; the name keeps -R <Suite> working.
      set(name "${exe_name}:${suite}")
      set(launch "")
      foreach(arg IN LISTS LAUNCHER)
        string(APPEND launch " [==[${arg}]==]")
      endforeach()
      string(MAKE_C_IDENTIFIER "${suite}" dir)
      string(APPEND body
        "add_test([==[${name}]==]${launch} [==[ORVIK_TEST_ROOT=${ROOT}/${dir}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT})\n")
    endif()
  endforeach()
  file(WRITE "${OUT}" "${body}")
endif()
include("${OUT}")
