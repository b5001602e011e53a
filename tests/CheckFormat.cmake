# Every C++ source follows the committed .clang-format.
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/app/*.cpp ${ROOT}/app/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/lesson/*.cpp ${ROOT}/lesson/*.h
  ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h ${ROOT}/resources/*.cpp ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
  ${ROOT}/window/*.cpp ${ROOT}/window/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} WORKING_DIRECTORY ${ROOT}
  RESULT_VARIABLE status ERROR_VARIABLE complaints)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sources not in the house style (run clang-format -i on them):\n${complaints}")
endif()
