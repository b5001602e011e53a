# Cross-builds the Windows program with Debian's MinGW-w64 (package g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(numira_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${numira_mingw}-gcc)
set(CMAKE_CXX_COMPILER ${numira_mingw}-g++)
set(CMAKE_RC_COMPILER ${numira_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${numira_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
