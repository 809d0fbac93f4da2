# Cross compilation for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, so std::thread works).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUINTARO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${QUINTARO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUINTARO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER  ${QUINTARO_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUINTARO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Libraries built for Windows outside the system's MinGW folder (GoogleTest, the JSON
# header, Qt): QUINTARO_WIN_PREFISSI, folders separated by ';'.
if(DEFINED ENV{QUINTARO_WIN_PREFISSI})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{QUINTARO_WIN_PREFISSI})
endif()
