# Fails when PROGRAM (a test of a core library) needs the Qt Widgets library.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
if(dynamic MATCHES "libQt6Widgets")
  message(FATAL_ERROR "${PROGRAM} links Qt Widgets; a test of a core library links the core half of tests/support only")
endif()
