# Runs the app headless for 120 frames in a fresh data directory and checks its screenshot.
# Variables: ZUNBARO (the executable), WORK_DIR (scratch), CHECKER (desktop_png_check).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)
set(shot ${WORK_DIR}/last-frame.png)

execute_process(
  COMMAND ${ZUNBARO} --headless --frames 120 --size 480x320 --screenshot ${shot}
          --data ${WORK_DIR}/data --store fail
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output ERROR_VARIABLE run_output
  TIMEOUT 90)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "zunbaro --headless exited with ${run_result}:\n${run_output}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "zunbaro --headless wrote no screenshot:\n${run_output}")
endif()

execute_process(COMMAND ${CHECKER} ${shot} 480 320
  RESULT_VARIABLE check_result OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "screenshot check failed: ${check_output}")
endif()
message(STATUS "${check_output}")
