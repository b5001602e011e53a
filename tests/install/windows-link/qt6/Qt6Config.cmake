# Stands in for Qt when the program's build rules are linked without Qt: an executable made of a
# bare entry point.
set(Qt6_FOUND TRUE)
function(qt_add_executable name)
  add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/main.c)
endfunction()
