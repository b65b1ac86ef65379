# Runs COMMAND (a ;-list) and passes when it exits with status 2 and says why in exactly one line
# on stderr, containing REASON, with nothing on stdout: how a tool refuses bad input.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" newlines "${err}")
list(LENGTH newlines lines)
if(NOT status EQUAL 2 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "wanted exit 2 and one line; got ${status}, ${lines} lines: ${err}${out}")
endif()
string(FIND "${err}" "${REASON}" at)
if(at LESS 0)
  message(FATAL_ERROR "the line does not say \"${REASON}\": ${err}")
endif()
