# Opens the window on a machine with no display: one clear message of the app's own, and no
# complaint from the window system's libraries before it.
# Variables: ZUNBARO (the executable), WORK_DIR (scratch).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_RUNTIME_DIR
          --unset=SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
          ${ZUNBARO} --frames 10 --data ${WORK_DIR}/data
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output ERROR_VARIABLE run_output
  TIMEOUT 60)
if(NOT run_output MATCHES "zunbaro: cannot open the window: no display")
  message(FATAL_ERROR "no clear message without a display (exit ${run_result}):\n${run_output}")
endif()
if(run_output MATCHES "XDG_RUNTIME_DIR")
  message(FATAL_ERROR "a window system library spoke before the app:\n${run_output}")
endif()
