# Cross-compiling the back end for 64-bit Windows with Debian's MinGW-w64 (posix thread
# model, which gives std::thread). Programs are linked statically, so they need no DLLs
# besides the system's, and run under Wine from the build folder as they are.
#
# ORVANE_THIRD_PARTY: the prefix that scripts/windows/build-third-party.sh fills.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANE_THIRD_PARTY)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
if(ORVANE_THIRD_PARTY)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ORVANE_THIRD_PARTY})
  # pkg-config answers for the cross prefix only, never for the build machine's libraries.
  set(ENV{PKG_CONFIG_LIBDIR} ${ORVANE_THIRD_PARTY}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12's libstdc++ for MinGW defines std::type_info::operator== out of line while C++23
# code gets its inline definition too (GCC bug 110572); both are the same function.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--allow-multiple-definition")

# Test programs run under Wine (ctest, and GoogleTest's test discovery).
find_program(ORVANE_WINE NAMES wine wine64)
if(ORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
