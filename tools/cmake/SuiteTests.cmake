# Read by ctest (a test include file): the suites of the test binary grouped into shards, one
# ctest test each, run in one process with a filter listing the shard's suites, so that a process
# start is paid once per shard rather than once per suite or per test. Every test passes in one
# process and in any order, so grouping changes no result. gtest's own output, shown with
# --output-on-failure, names every failing test. (One suite alone: the binary with
# --gtest_filter='<suite>.*'.)
#
# A shard holds suites of one area of tests/ (the folder of the suite's first test), in the order
# of the listing: at most SUITES_PER_SHARD of them, or SUITES_PER_GAME_SHARD for the game's tests
# (seconds each), so that ctest -j can balance the slow shards. A suite whose name matches
# SUITES_ALONE has a shard of its own, named after it. Shards are named "<area>", or
# "<area>.<n>" when the area has more than one.
#
# Set before inclusion: SUITES_CMAKE, SUITES_BINARY, SUITES_CACHE, SUITES_ENVIRONMENT,
# SUITES_TIMEOUT, SUITES_PER_SHARD, SUITES_PER_GAME_SHARD, SUITES_ALONE (a regular expression),
# SUITES_REPEATED (a regular expression: the shards run twice in their process, so that a test that
# leaves state behind for the next fails there), SUITES_TEST_COST and SUITES_GAME_TEST_COST (the
# hundredths of a second a test of another area or of the game takes, about), SUITES_SLOW (a
# regular expression: the game's suites whose tests take many seconds each) and SUITES_SLOW_TEST_COST (their
# hundredths of a second a test), SUITES_ALONE_COST (the seconds a shard of SUITES_ALONE takes,
# about), SUITES_LONGEST (a regular expression: the suites of SUITES_ALONE that take several times
# as long, the whole runs of the game) and SUITES_LONGEST_COST (their seconds, about).
#
# Each shard's COST is its tests' estimated seconds: ctest -j starts the costliest first, so that
# on few cores a long shard does not start last and run on alone (ctest has no times of its own
# in a fresh build folder, and then starts the shards in the order of the listing).
# The shards are made again only when the binary or this file is newer than the cached list, or
# the settings changed.
if(NOT EXISTS "${SUITES_BINARY}")
  add_test(skarrow_tests_NOT_BUILT skarrow_tests_NOT_BUILT)
  return()
endif()

set(settings "settings ${SUITES_PER_SHARD} ${SUITES_PER_GAME_SHARD} ${SUITES_ALONE} ${SUITES_TEST_COST} ${SUITES_GAME_TEST_COST} ${SUITES_SLOW} ${SUITES_SLOW_TEST_COST} ${SUITES_ALONE_COST} ${SUITES_LONGEST} ${SUITES_LONGEST_COST}")
set(cachedSettings "")
if(EXISTS "${SUITES_CACHE}")
  file(READ "${SUITES_CACHE}" cached)
  list(GET cached 0 cachedSettings)
endif()
if(NOT cachedSettings STREQUAL settings OR "${SUITES_BINARY}" IS_NEWER_THAN "${SUITES_CACHE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${SUITES_CACHE}")
  set(listing_file "${SUITES_CACHE}.json")
  execute_process(
    COMMAND "${SUITES_CMAKE}" -E env ${SUITES_ENVIRONMENT} "${SUITES_BINARY}" --gtest_list_tests
            "--gtest_output=json:${listing_file}"
    OUTPUT_QUIET RESULT_VARIABLE listed TIMEOUT 60)
  if(NOT listed EQUAL 0 OR NOT EXISTS "${listing_file}")
    message(WARNING "listing the suites of ${SUITES_BINARY} failed: ${listed}")
    add_test(skarrow_tests_LIST_FAILED skarrow_tests_LIST_FAILED)
    return()
  endif()
  # gtest writes one field a line: a suite's "name" and "tests" at six spaces, its tests' "file"
  # at ten. (Parsing the whole document with string(JSON) once per suite takes seconds.)
  file(STRINGS "${listing_file}" lines REGEX "^      \"name\": |^      \"tests\": |^          \"file\": ")
  # A suite whose tests lie in two files is listed once, by its first.
  set(suite "")
  set(tests 0)
  set(seen "")
  set(entries "")
  set(areas "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^      \"name\": \"(.*)\",?$")
      string(REPLACE "\\/" "/" suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^      \"tests\": ([0-9]+)")
      set(tests "${CMAKE_MATCH_1}")
    elseif(NOT suite STREQUAL "" AND line MATCHES "^          \"file\": \"(.*)\",?$")
      string(REPLACE "\\/" "/" path "${CMAKE_MATCH_1}")
      set(area "other")
      if(path MATCHES "(^|/)tests/([^/]+)/")
        set(area "${CMAKE_MATCH_2}")
      endif()
      list(FIND seen "${suite}" at)
      if(at EQUAL -1)
        list(APPEND seen "${suite}")
        list(APPEND entries "${area}:${tests}:${suite}")
        list(APPEND areas "${area}")
      endif()
      set(suite "")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES areas)

  # Shards: "<name>|<cost>|<suite>,<suite>,..." in the order of the listing.
  set(shards "")
  foreach(area IN LISTS areas)
    set(limit ${SUITES_PER_SHARD})
    set(cost ${SUITES_TEST_COST})
    if(area STREQUAL "game")
      set(limit ${SUITES_PER_GAME_SHARD})
      set(cost ${SUITES_GAME_TEST_COST})
    endif()
    set(groups "")
    set(groupCosts "")
    set(group "")
    set(count 0)
    set(groupHundredths 0)
    foreach(entry IN LISTS entries)
      if(NOT entry MATCHES "^${area}:([0-9]+):(.*)$")
        continue()
      endif()
      set(suiteTests "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      if(SUITES_ALONE AND name MATCHES "${SUITES_ALONE}")
        set(aloneCost ${SUITES_ALONE_COST})
        if(SUITES_LONGEST AND name MATCHES "${SUITES_LONGEST}")
          set(aloneCost ${SUITES_LONGEST_COST})
        endif()
        list(APPEND shards "${name}|${aloneCost}|${name}")
        continue()
      endif()
      if(count EQUAL limit)
        list(APPEND groups "${group}")
        list(APPEND groupCosts "${groupHundredths}")
        set(group "")
        set(count 0)
        set(groupHundredths 0)
      endif()
      set(testCost ${cost})
      if(area STREQUAL "game" AND SUITES_SLOW AND name MATCHES "${SUITES_SLOW}")
        set(testCost ${SUITES_SLOW_TEST_COST})
      endif()
      math(EXPR groupHundredths "${groupHundredths} + ${suiteTests} * ${testCost}")
      if(NOT group STREQUAL "")
        string(APPEND group ",${name}")
      else()
        set(group "${name}")
      endif()
      math(EXPR count "${count} + 1")
    endforeach()
    if(NOT group STREQUAL "")
      list(APPEND groups "${group}")
      list(APPEND groupCosts "${groupHundredths}")
    endif()
    list(LENGTH groups groupsInArea)
    set(n 0)
    foreach(group IN LISTS groups)
      list(GET groupCosts ${n} shardHundredths)
      math(EXPR n "${n} + 1")
      # Whole seconds are enough to order by (math() knows no fractions).
      math(EXPR shardCost "(${shardHundredths} + 99) / 100")
      if(groupsInArea EQUAL 1)
        list(APPEND shards "${area}|${shardCost}|${group}")
      else()
        list(APPEND shards "${area}.${n}|${shardCost}|${group}")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${SUITES_CACHE}" "${settings};${shards}")
endif()

file(READ "${SUITES_CACHE}" shards)
list(REMOVE_AT shards 0)
foreach(shard IN LISTS shards)
  string(REGEX REPLACE "\\|.*$" "" name "${shard}")
  string(REGEX REPLACE "^[^|]*\\|([^|]*)\\|.*$" "\\1" shardCost "${shard}")
  string(REGEX REPLACE "^[^|]*\\|[^|]*\\|" "" members "${shard}")
  string(REPLACE "," ".*:" filter "${members}")
  set(arguments "--gtest_filter=${filter}.*")
  if(SUITES_REPEATED AND name MATCHES "${SUITES_REPEATED}")
    list(APPEND arguments "--gtest_repeat=2")
  endif()
  add_test("${name}" "${SUITES_BINARY}" ${arguments})
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${SUITES_ENVIRONMENT}" TIMEOUT ${SUITES_TIMEOUT}
                       COST ${shardCost})
endforeach()
