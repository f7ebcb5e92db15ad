# Cross-builds the Windows orvanta.exe on Linux with the mingw-w64 GCC (Debian: apt install mingw-w64):
#   cmake -S . -B build-win --toolchain cmake/mingw-w64.cmake && cmake --build build-win
# Only names the compilers and where the Windows headers and libraries are; the build itself is the same.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLE x86_64-w64-mingw32)

# Debian ships each compiler twice, for the "posix" and the "win32" thread model, and the plain name
# follows `update-alternatives`. Either serves: the game has one thread and links statically. Pass
# -DMINGW_THREAD_MODEL=posix (or win32) to pick one; empty takes the plain name.
set(MINGW_THREAD_MODEL "" CACHE STRING "mingw-w64 compiler variant: posix, win32, or empty for the default")
if(MINGW_THREAD_MODEL)
  set(_mingw_suffix "-${MINGW_THREAD_MODEL}")
else()
  set(_mingw_suffix "")
endif()

find_program(CMAKE_C_COMPILER NAMES ${MINGW_TRIPLE}-gcc${_mingw_suffix} REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_TRIPLE}-g++${_mingw_suffix} REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_TRIPLE}-windres)

# Headers and libraries come from the Windows sysroot only; programs run at build time are Linux ones.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

