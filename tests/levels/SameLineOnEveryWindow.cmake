# Plays one replay with the level runner on the design window and on phone-sized windows, and
# fails unless every window prints the design window's JSON line byte for byte: the picture is
# scaled to the window, the run is not.
#   cmake -DRUNNER=zb-level -DREPLAY=FILE -P SameLineOnEveryWindow.cmake
set(windows 800x480 960x640 1280x720 1920x1080 2400x1080)
execute_process(COMMAND ${RUNNER} --replay ${REPLAY} --size 480x320
                OUTPUT_VARIABLE design RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR design STREQUAL "")
  message(FATAL_ERROR "${REPLAY} on 480x320: exit ${rc}\n${err}")
endif()
set(differ "")
foreach(window ${windows})
  execute_process(COMMAND ${RUNNER} --replay ${REPLAY} --size ${window}
                  OUTPUT_VARIABLE line RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${REPLAY} on ${window}: exit ${rc}\n${err}")
  endif()
  if(NOT line STREQUAL design)
    string(APPEND differ "  ${window}: ${line}")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "${REPLAY}\n  480x320: ${design}${differ}")
endif()
