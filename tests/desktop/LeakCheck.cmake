# The sanitizer build's game, headless, through the menu and into a level and out again: it must
# leave by the whole exit path (the sanitizer's exit statistics are printed, so its leak check ran)
# with no leak reported.
# Variables: ZUNBARO (the sanitized executable), WORK_DIR (scratch).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)
foreach(run "menu" "level")
  set(extra)
  if(run STREQUAL "level")
    set(extra --level 0)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=atexit=1:detect_leaks=1
            ${ZUNBARO} --headless --frames 240 --size 480x320 --data ${WORK_DIR}/data --store fail
            --screenshot ${WORK_DIR}/${run}.png ${extra}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 240)
  if(NOT result EQUAL 0 OR output MATCHES "LeakSanitizer")
    message(FATAL_ERROR "${run}: zunbaro exited with ${result}:\n${output}")
  endif()
  if(NOT output MATCHES "AddressSanitizer exit stats")
    message(FATAL_ERROR "${run}: zunbaro skipped the exit path, so no leak check ran:\n${output}")
  endif()
  message(STATUS "${run}: exit path taken, no leak")
endforeach()
