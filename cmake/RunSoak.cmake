# The soak: seeded autoplays of the whole game, each on a fresh profile, with the local ad
# networks failing 30% of loads and shows and players skipping 30% of the ads they start,
# on odd seeds the clock jumping a day and an hour after every level (the daily reward comes
# due between levels), every run's rules checked as it goes (--check). Any crash, hang or broken rule fails it.
#   cmake -DPROGRAM=... -DCONTENT_DIR=... -DWORK_DIR=... -DFIRST_SEED=1 -DRUNS=200 [-DCHAPTERS=1] -P RunSoak.cmake
# CHAPTERS=1 plays chapter 1 only. Prints one line of figures at the end.
cmake_minimum_required(VERSION 3.25)

set(_faults
    --service primary.loadSuccessRate=0.7 --service second.loadSuccessRate=0.7
    --service primary.failureRates.show.interstitial=0.3 --service primary.failureRates.show.rewarded=0.3
    --service primary.failureRates.show.rewardedInterstitial=0.3 --service primary.failureRates.show.appOpen=0.3
    --service second.failureRates.show.video=0.3
    --service primary.rewardedCompletionRate=0.7 --service second.completionRate=0.7)

string(TIMESTAMP _began "%s")
set(_crashes 0)
set(_hangs 0)
set(_broken 0)
set(_unfinished 0)
set(_won 0)
math(EXPR _last "${FIRST_SEED} + ${RUNS} - 1")
# One autoplay on the seed's profile; counts what went wrong and says so.
function(soak_run seed what)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${_dir}/cache
            ${PROGRAM} --headless --profile ${_dir}/data/profile.db --content ${CONTENT_DIR} --autoplay --check
            --speed max --hang-seconds 120 --seed ${seed} --service seed=${seed} ${_faults} ${ARGN}
            --transcript ${_dir}/${what}.jsonl
    RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_why "")
  if(NOT _status MATCHES "^[0-9]+$" OR _status GREATER 3)
    math(EXPR _crashes "${_crashes} + 1")
    set(_why "crashed (${_status})")
  elseif(_status EQUAL 3 OR _err MATCHES "the game hung")
    math(EXPR _hangs "${_hangs} + 1")
    string(REGEX MATCH "the game hung: [^\n]*" _why "${_err}")
  elseif(_err MATCHES "broken rule")
    math(EXPR _broken "${_broken} + 1")
    string(REGEX MATCH "broken rule: [^\n]*" _why "${_err}")
  elseif(NOT _out MATCHES "every episode won")
    math(EXPR _unfinished "${_unfinished} + 1")
    set(_why "did not finish (exit status ${_status})")
  endif()
  string(REGEX MATCH "autoplay: ([0-9]+) level" _line "${_out}")
  if(CMAKE_MATCH_1)
    math(EXPR _won "${_won} + ${CMAKE_MATCH_1}")
  endif()
  if(_why)
    message("soak: seed ${seed} ${what}: ${_why}; the run is in ${_dir}")
    set(_kept ON PARENT_SCOPE)
  endif()
  foreach(_count _crashes _hangs _broken _unfinished _won)
    set(${_count} ${${_count}} PARENT_SCOPE)
  endforeach()
endfunction()

# Each seed: chapter 1 from the start-up scene, then chapter 2 from its first level on the
# same profile (a direct start, so each chapter's figures stand alone; the playthrough test
# reaches chapter 2 through the menu).
foreach(_seed RANGE ${FIRST_SEED} ${_last})
  set(_dir ${WORK_DIR}/seed-${_seed})
  set(_kept OFF)
  file(REMOVE_RECURSE ${_dir})
  file(MAKE_DIRECTORY ${_dir}/data ${_dir}/cache)
  math(EXPR _odd "${_seed} % 2")
  set(_days "")
  if(_odd)
    set(_days --clock-jump 25)
  endif()
  soak_run(${_seed} chapter-1 --chapters 1 ${_days})
  if(NOT CHAPTERS EQUAL 1)
    soak_run(${_seed} chapter-2 --chapter 2 ${_days})
  endif()
  if(NOT _kept)
    file(REMOVE_RECURSE ${_dir})  # keep only the runs worth a look
  endif()
endforeach()
string(TIMESTAMP _ended "%s")
math(EXPR _seconds "${_ended} - ${_began}")
if(CHAPTERS EQUAL 1)
  set(_runs ${RUNS})
else()
  math(EXPR _runs "2 * ${RUNS}")
endif()
message("soak: ${RUNS} seeds (${FIRST_SEED}-${_last}), ${_runs} runs, ${_crashes} crashes, ${_hangs} hangs, ${_broken} broken rules, "
        "${_unfinished} not finished; ${_won} levels won; ${_seconds} s")
if(_crashes GREATER 0 OR _hangs GREATER 0 OR _broken GREATER 0 OR _unfinished GREATER 0)
  message(FATAL_ERROR "the soak failed")
endif()
