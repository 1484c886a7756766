# Cross-building for 64-bit Windows with Debian's mingw-w64 (./windows): the posix thread model,
# whose C++ library has std::thread and std::mutex. VC_WIN_PREFIX is the folder of the libraries
# that ./windows builds (taken from CMAKE_PREFIX_PATH when not given); programs are run, where
# CMake wants to, through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VC_WIN_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VC_WIN_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VC_WIN_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VC_WIN_TRIPLET}-windres)
set(CMAKE_AR ${VC_WIN_TRIPLET}-gcc-ar-posix)
set(CMAKE_RANLIB ${VC_WIN_TRIPLET}-gcc-ranlib-posix)
if(NOT VC_WIN_PREFIX AND DEFINED ENV{VC_WIN_PREFIX})
  set(VC_WIN_PREFIX "$ENV{VC_WIN_PREFIX}")
elseif(NOT VC_WIN_PREFIX)
  set(VC_WIN_PREFIX "${CMAKE_PREFIX_PATH}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${VC_WIN_TRIPLET} ${VC_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
