# Read by ctest (a test include file): one ctest test for each suite of the test binary, run in a
# process of its own with a filter on the suite, so that a process start is paid once per suite
# rather than once per test. gtest's own output, shown with --output-on-failure, names every
# failing test. The list is made again only when the binary is newer than the cached one.
#
# Set before inclusion: SUITES_CMAKE, SUITES_BINARY, SUITES_CACHE, SUITES_ENVIRONMENT, SUITES_TIMEOUT.
if(NOT EXISTS "${SUITES_BINARY}")
  add_test(skarrow_tests_NOT_BUILT skarrow_tests_NOT_BUILT)
  return()
endif()

if(NOT EXISTS "${SUITES_CACHE}" OR "${SUITES_BINARY}" IS_NEWER_THAN "${SUITES_CACHE}")
  execute_process(
    COMMAND "${SUITES_CMAKE}" -E env ${SUITES_ENVIRONMENT} "${SUITES_BINARY}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
  if(NOT listed EQUAL 0)
    message(WARNING "listing the suites of ${SUITES_BINARY} failed: ${listed}")
    add_test(skarrow_tests_LIST_FAILED skarrow_tests_LIST_FAILED)
    return()
  endif()
  # Suite lines start in the first column and end in "." (a parameterised suite may carry a
  # "  # TypeParam = ..." remark after the dot).
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  file(WRITE "${SUITES_CACHE}" "${suites}")
endif()

file(READ "${SUITES_CACHE}" suites)
foreach(suite IN LISTS suites)
  add_test("${suite}" "${SUITES_BINARY}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${SUITES_ENVIRONMENT}" TIMEOUT ${SUITES_TIMEOUT})
endforeach()
