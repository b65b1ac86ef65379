# The desktop program in a window (on a virtual display) plays REPLAY with --record: what it
# records must be the same replay again (jumps, items spent and the revive on the same frames),
# and the level runner must play the recording to REPLAY's "expect" line.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(recorded ${WORK_DIR}/recorded.replay)
execute_process(
  COMMAND xvfb-run -a ${ZUNBARO} --size 480x320 --replay ${REPLAY} --record ${recorded}
          --frames ${FRAMES}
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window did not play the replay (${status}): ${err}")
endif()
file(STRINGS ${REPLAY} wanted REGEX "^[^e]|^end$")
file(STRINGS ${REPLAY} expect REGEX "^expect ")
file(STRINGS ${recorded} got)
if(NOT got STREQUAL wanted)
  message(FATAL_ERROR "the window recorded another run:\n${got}\nwanted:\n${wanted}")
endif()
execute_process(COMMAND ${RUNNER} --replay ${recorded} OUTPUT_VARIABLE line
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT "expect ${line}" STREQUAL "${expect}")
  message(FATAL_ERROR "the runner's line ${line} is not the ${expect}")
endif()
