# The binary without its window module beside it: a window run says so in one line and exits
# non-zero; a headless run does not need the module and still writes its screenshot.
# Variables: ZUNBARO (the executable), ASSETS (the game's assets), WORK_DIR (scratch).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/bin ${WORK_DIR}/data)
file(COPY ${ZUNBARO} DESTINATION ${WORK_DIR}/bin)
get_filename_component(name ${ZUNBARO} NAME)
set(lonely ${WORK_DIR}/bin/${name})

execute_process(
  COMMAND ${lonely} --frames 10 --assets ${ASSETS} --data ${WORK_DIR}/data
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output ERROR_VARIABLE run_output
  TIMEOUT 60)
if(run_result EQUAL 0 OR NOT run_result MATCHES "^[0-9]+$")
  message(FATAL_ERROR "a window run without its module did not fail cleanly (exit ${run_result}):\n${run_output}")
endif()
string(STRIP "${run_output}" stripped)
if(NOT stripped MATCHES "^zunbaro: cannot load the window module \\([^\n]*\\)$")
  message(FATAL_ERROR "not one clear line without the window module:\n${run_output}")
endif()

execute_process(
  COMMAND ${lonely} --headless --frames 5 --screenshot ${WORK_DIR}/shot.png --assets ${ASSETS}
          --data ${WORK_DIR}/data
  RESULT_VARIABLE headless_result
  OUTPUT_VARIABLE headless_output ERROR_VARIABLE headless_output
  TIMEOUT 60)
if(NOT headless_result EQUAL 0 OR NOT EXISTS ${WORK_DIR}/shot.png)
  message(FATAL_ERROR "a headless run needed the window module (exit ${headless_result}):\n${headless_output}")
endif()
