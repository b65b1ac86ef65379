# Installs the build into a fresh prefix and runs the installed game from an unrelated directory:
# it must find its assets and font by itself. Variables: BUILD_DIR, WORK_DIR, CHECKER.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE install_result OUTPUT_QUIET ERROR_VARIABLE install_output)
if(NOT install_result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${install_output}")
endif()
if(NOT EXISTS ${WORK_DIR}/prefix/share/zunbaro/resources/fonts/NanumGothic.ttf)
  message(FATAL_ERROR "the font was not installed")
endif()
set(shot ${WORK_DIR}/shot.png)
execute_process(
  COMMAND ${WORK_DIR}/prefix/bin/zunbaro --headless --frames 2 --size 480x320
          --screenshot ${shot} --data ${WORK_DIR}/data
  WORKING_DIRECTORY ${WORK_DIR}/elsewhere
  RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_output TIMEOUT 60)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "the installed zunbaro exited with ${run_result}:\n${run_output}")
endif()
execute_process(COMMAND ${CHECKER} ${shot} 480 320 RESULT_VARIABLE check_result
  OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "screenshot check failed: ${check_output}")
endif()

# The window path finds its module in the installed tree (whether a window then opens depends on
# the machine's display, so only the module's loading is checked).
if(NOT EXISTS ${WORK_DIR}/prefix/lib/zunbaro/zunbaro-window.so)
  message(FATAL_ERROR "the window module was not installed")
endif()
execute_process(
  COMMAND ${WORK_DIR}/prefix/bin/zunbaro --frames 2 --size 480x320 --data ${WORK_DIR}/data
  WORKING_DIRECTORY ${WORK_DIR}/elsewhere
  RESULT_VARIABLE window_result OUTPUT_VARIABLE window_output ERROR_VARIABLE window_output TIMEOUT 60)
if(window_output MATCHES "window module")
  message(FATAL_ERROR "the installed zunbaro did not load its window module:\n${window_output}")
endif()
