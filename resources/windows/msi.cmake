# Builds Numira's Windows Installer package with wixl. The build runs it for the project's version;
# a test runs it again for another one.
#
# cmake -DVERSION=<a.b.c.d> -DPROGRAM=<Numira.exe> -DOUTPUT=<package.msi> -P msi.cmake
foreach(var VERSION PROGRAM OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "msi.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.[0-9]+$")
  message(FATAL_ERROR "msi.cmake needs a version of four numbers, not ${VERSION}")
endif()
# The package replaces every installed one up to this, which Windows Installer tells from ours by
# the first three parts.
math(EXPR next "${CMAKE_MATCH_3} + 1")
set(NEXT_PATCH ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next})

find_program(WIXL wixl)
if(NOT WIXL)
  message(FATAL_ERROR "wixl is not installed (scripts/install-dependencies.sh installs it).")
endif()

# wixl takes only paths relative to the folder it runs in.
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(PROGRAM ${PROGRAM} ABSOLUTE)
file(RELATIVE_PATH PROGRAM ${folder} ${PROGRAM})
file(RELATIVE_PATH ICON ${folder} ${CMAKE_CURRENT_LIST_DIR}/../numira.ico)
set(source ${OUTPUT}.wxs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Numira.wxs.in ${source} @ONLY)
# wixl notes on every run that it writes a shortcut that is not advertised; only a failure's
# output is worth showing.
execute_process(COMMAND ${WIXL} --arch x64 --output ${OUTPUT} ${source} WORKING_DIRECTORY ${folder}
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "wixl could not build ${OUTPUT}:\n${said}")
endif()
