# The shipped libzunbaro exports the host's entries and no test probe; the test build has both.
# Variables: SHIPPED, TEST_BUILD (the two libraries), NM.
foreach(lib SHIPPED TEST_BUILD)
  execute_process(COMMAND ${NM} -D --defined-only ${${lib}} OUTPUT_VARIABLE ${lib}_symbols
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${${lib}}")
  endif()
endforeach()
foreach(entry Java_com_pvk_zunbaro_ZunbaroRenderer_nativeInit
    Java_com_pvk_zunbaro_ZunbaroRenderer_nativeSetResourceRoot JNI_OnLoad)
  if(NOT SHIPPED_symbols MATCHES "${entry}")
    message(FATAL_ERROR "the shipped library does not export ${entry}")
  endif()
endforeach()
if(SHIPPED_symbols MATCHES "NativeProbe")
  message(FATAL_ERROR "the shipped library exports test probes")
endif()
if(NOT TEST_BUILD_symbols MATCHES "NativeProbe")
  message(FATAL_ERROR "the test build lacks its probes")
endif()
