# Prepares the pictures once as they are and once with the logo gone: the second must fail, in
# one sentence naming the picture.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PYTHON} ${TOOL} ${WORK}/whole.cpp ${LOGO} RESULT_VARIABLE whole)
if(NOT whole EQUAL 0)
  message(FATAL_ERROR "the pictures as they are do not prepare")
endif()
execute_process(COMMAND ${PYTHON} ${TOOL} ${WORK}/broken.cpp ${WORK}/logo.bmp RESULT_VARIABLE broken
                ERROR_VARIABLE why)
if(broken EQUAL 0 OR EXISTS ${WORK}/broken.cpp OR NOT why MATCHES "logo.bmp")
  message(FATAL_ERROR "a missing picture was not refused in plain words: ${why}")
endif()
message(STATUS "missing picture refused: ${why}")
