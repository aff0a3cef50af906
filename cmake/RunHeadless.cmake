# Runs the headless program for a test on a fresh profile, cache and events file in
# WORK_DIR, so every run starts as a first run on a new machine.
#   MODE=scenario  SCENARIO=file: passes when every expectation of the script held.
#   MODE=replay    ARGS=...: records a run, replays it from a fresh profile, and passes
#                  when the two transcripts are the same byte for byte.
#   MODE=run       ARGS=...: passes when the program exits 0.
cmake_minimum_required(VERSION 3.25)

function(fresh_run status_var)
  file(REMOVE_RECURSE ${WORK_DIR}/data ${WORK_DIR}/cache)
  file(MAKE_DIRECTORY ${WORK_DIR}/data ${WORK_DIR}/cache)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${WORK_DIR}/cache
            ${PROGRAM} --headless --profile ${WORK_DIR}/data/profile.db --content ${CONTENT_DIR} ${ARGN}
    RESULT_VARIABLE status)
  set(${status_var} ${status} PARENT_SCOPE)
endfunction()

separate_arguments(_args UNIX_COMMAND "${ARGS}")
if(MODE STREQUAL "scenario")
  fresh_run(status --scenario ${SCENARIO} ${_args})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the scenario ${SCENARIO} failed (exit status ${status})")
  endif()
elseif(MODE STREQUAL "replay")
  fresh_run(status ${_args} --record ${WORK_DIR}/inputs.jsonl --transcript ${WORK_DIR}/recorded.jsonl)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the recorded run failed (exit status ${status})")
  endif()
  string(REPLACE "--autoplay" "" _replay_args "${ARGS}")
  separate_arguments(_replay_args UNIX_COMMAND "${_replay_args}")
  fresh_run(status ${_replay_args} --replay ${WORK_DIR}/inputs.jsonl --transcript ${WORK_DIR}/replayed.jsonl)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the replay failed (exit status ${status})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/recorded.jsonl ${WORK_DIR}/replayed.jsonl
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the replayed transcript differs from the recorded one: diff ${WORK_DIR}/recorded.jsonl ${WORK_DIR}/replayed.jsonl")
  endif()
elseif(MODE STREQUAL "run")
  fresh_run(status ${_args})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run failed (exit status ${status})")
  endif()
else()
  message(FATAL_ERROR "RunHeadless.cmake: MODE must be scenario, replay or run")
endif()
