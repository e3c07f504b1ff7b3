# Cross-compiling keldrim.exe for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The compilers can be named by MINGW_PREFIX (default x86_64-w64-mingw32) and
# MINGW_SUFFIX (default -posix, the threads model Debian's package installs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(NOT DEFINED MINGW_PREFIX)
  set(MINGW_PREFIX x86_64-w64-mingw32)
endif()
if(NOT DEFINED MINGW_SUFFIX)
  set(MINGW_SUFFIX -posix)
endif()
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc${MINGW_SUFFIX})
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++${MINGW_SUFFIX})
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

# Headers and libraries from the target's tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
