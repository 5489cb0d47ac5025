# cmake -DBINARY=<file> -P CheckNoWidgets.cmake
# Fails when the binary needs a widget, printing or chart library of Qt,
# directly or through a library it loads (ldd resolves the whole tree).
if(NOT EXISTS "${BINARY}")
  message(FATAL_ERROR "${BINARY} does not exist")
endif()
execute_process(COMMAND ldd "${BINARY}" OUTPUT_VARIABLE _ldd RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${BINARY}")
endif()
if(_ldd MATCHES "libQt6(Widgets|PrintSupport|Charts)")
  message(FATAL_ERROR "${BINARY} needs ${CMAKE_MATCH_0}:\n${_ldd}")
endif()
if(NOT _ldd MATCHES "libQt6Core")
  message(FATAL_ERROR "unexpected ldd output for ${BINARY}:\n${_ldd}")
endif()
message(STATUS "${BINARY}: no widget library")
