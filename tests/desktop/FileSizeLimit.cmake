# The real executable under a file-size limit (ulimit -f, in 1024-byte blocks): the game must not
# die of SIGXFSZ (exit 153) but run on, its store reporting that it cannot be written, and the
# next start without the limit must find an intact record.
# Variables: ZUNBARO (the executable), WORK_DIR (scratch).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)

function(run_game label limit expect_text)
  execute_process(
    COMMAND sh -c "ulimit -f ${limit} && exec \"$0\" --headless --frames 30 --size 480x320 --data \"$1\" --store fail"
            ${ZUNBARO} ${WORK_DIR}/data
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 90)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${label}: zunbaro exited with ${result}:\n${output}")
  endif()
  if(expect_text AND NOT output MATCHES "${expect_text}")
    message(FATAL_ERROR "${label}: expected \"${expect_text}\" in:\n${output}")
  endif()
  message(STATUS "${label}: exit ${result}")
endfunction()

# A first start under an 8 KB limit: no store can be made.
run_game("first start, ulimit -f 8" 8 "\\[KeyValueStore\\]")
# A normal start makes the record; a later start under the limit cannot save to it.
run_game("normal start" unlimited "")
run_game("later start, ulimit -f 8" 8 "")
run_game("normal start again" unlimited "")
