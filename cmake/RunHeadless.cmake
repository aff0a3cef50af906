# Runs the headless program for a test on a fresh profile, cache and events file in
# WORK_DIR, so every run starts as a first run on a new machine.
#   MODE=scenario  SCENARIO=file: passes when every expectation of the script held.
#   MODE=replay    ARGS=...: records a run, replays it from a fresh profile, and passes
#                  when the two transcripts are the same byte for byte. With WARM_UP=...
#                  a run with those arguments first leaves a used profile; the recording
#                  and the replay start from copies of it, and a replay from a fresh
#                  profile must be refused.
#   MODE=run       ARGS=...: passes when the program exits 0.
#   MODE=story     ARGS=... SUMMARY=regex IN_ORDER=a|b|...: passes when the program exits 0,
#                  its output matches SUMMARY and its transcript holds lines with the texts
#                  of IN_ORDER, one after the other in that order.
#   MODE=playthrough ARGS=...: the bot (ARGS hold --autoplay) plays the whole game from
#                  the start-up scene on a fresh profile, reaching each chapter and episode
#                  through the menu; passes when the run exits 0 with every episode won
#                  and none lost.
cmake_minimum_required(VERSION 3.25)

# fresh_run(status_var [OUTPUT output_var] [PROFILE file] program arguments...): with OUTPUT
# the program's output (and its errors) is kept in output_var as well as shown; with PROFILE
# the run starts from a copy of that profile.
function(fresh_run status_var)
  cmake_parse_arguments(PARSE_ARGV 1 RUN "" "OUTPUT;PROFILE" "")
  file(REMOVE_RECURSE ${WORK_DIR}/data ${WORK_DIR}/cache)
  file(MAKE_DIRECTORY ${WORK_DIR}/data ${WORK_DIR}/cache)
  if(RUN_PROFILE)
    file(COPY_FILE ${RUN_PROFILE} ${WORK_DIR}/data/profile.db)
  endif()
  set(_keep)
  if(RUN_OUTPUT)
    set(_keep OUTPUT_VARIABLE output ECHO_OUTPUT_VARIABLE ERROR_VARIABLE output ECHO_ERROR_VARIABLE)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${WORK_DIR}/cache
            ${PROGRAM} --headless --profile ${WORK_DIR}/data/profile.db --content ${CONTENT_DIR} ${RUN_UNPARSED_ARGUMENTS}
    RESULT_VARIABLE status ${_keep})
  set(${status_var} ${status} PARENT_SCOPE)
  if(RUN_OUTPUT)
    set(${RUN_OUTPUT} "${output}" PARENT_SCOPE)
  endif()
endfunction()

separate_arguments(_args UNIX_COMMAND "${ARGS}")
if(MODE STREQUAL "scenario")
  fresh_run(status --scenario ${SCENARIO} ${_args})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the scenario ${SCENARIO} failed (exit status ${status})")
  endif()
elseif(MODE STREQUAL "replay")
  set(_from)
  if(WARM_UP)
    separate_arguments(_warm_up UNIX_COMMAND "${WARM_UP}")
    fresh_run(status ${_warm_up})
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the run that uses the profile first failed (exit status ${status})")
    endif()
    file(COPY_FILE ${WORK_DIR}/data/profile.db ${WORK_DIR}/used-profile.db)
    set(_from PROFILE ${WORK_DIR}/used-profile.db)
  endif()
  fresh_run(status ${_from} ${_args} --record ${WORK_DIR}/inputs.jsonl --transcript ${WORK_DIR}/recorded.jsonl)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the recorded run failed (exit status ${status})")
  endif()
  string(REPLACE "--autoplay" "" _replay_args "${ARGS}")
  separate_arguments(_replay_args UNIX_COMMAND "${_replay_args}")
  if(WARM_UP)
    fresh_run(status OUTPUT _output ${_replay_args} --replay ${WORK_DIR}/inputs.jsonl)
    if(NOT status EQUAL 2 OR NOT _output MATCHES "it was recorded from another profile")
      message(FATAL_ERROR "a replay from a fresh profile of a recording made on a used one was not refused (exit status ${status})")
    endif()
  endif()
  fresh_run(status ${_from} ${_replay_args} --replay ${WORK_DIR}/inputs.jsonl --transcript ${WORK_DIR}/replayed.jsonl)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the replay failed (exit status ${status})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/recorded.jsonl ${WORK_DIR}/replayed.jsonl
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the replayed transcript differs from the recorded one: diff ${WORK_DIR}/recorded.jsonl ${WORK_DIR}/replayed.jsonl")
  endif()
elseif(MODE STREQUAL "playthrough")
  fresh_run(status OUTPUT _output ${_args})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the playthrough failed (exit status ${status})")
  endif()
  if(NOT _output MATCHES "autoplay: [0-9]+ levels? won, 0 lost, every episode won")
    message(FATAL_ERROR "the playthrough did not win every episode at the first try")
  endif()
elseif(MODE STREQUAL "story")
  fresh_run(status OUTPUT _output ${_args} --transcript ${WORK_DIR}/transcript.jsonl)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run failed (exit status ${status})")
  endif()
  if(NOT _output MATCHES "${SUMMARY}")
    message(FATAL_ERROR "the run's output does not say \"${SUMMARY}\"")
  endif()
  file(READ ${WORK_DIR}/transcript.jsonl _transcript)
  string(REPLACE "|" ";" _steps "${IN_ORDER}")
  foreach(_step IN LISTS _steps)
    string(FIND "${_transcript}" "${_step}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "the transcript has no ${_step} after the steps before it: ${WORK_DIR}/transcript.jsonl")
    endif()
    string(LENGTH "${_step}" _length)
    math(EXPR _at "${_at} + ${_length}")
    string(SUBSTRING "${_transcript}" ${_at} -1 _transcript)
  endforeach()
elseif(MODE STREQUAL "run")
  fresh_run(status ${_args})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run failed (exit status ${status})")
  endif()
else()
  message(FATAL_ERROR "RunHeadless.cmake: MODE must be scenario, replay, playthrough, story or run")
endif()
