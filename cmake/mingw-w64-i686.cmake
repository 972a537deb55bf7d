# Cross build of the 32-bit kx38.exe with MinGW-w64 (posix threads) for the
# 32-bit editions of Windows that Jw_cad still supports; tests run under
# 32-bit Wine in a prefix of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static runtime: the exe imports only Windows system DLLs. Large-address-aware:
# on 64-bit Windows (and 32-bit Windows booted with /3GB) the process gets 4 GB
# (3 GB) of address space instead of 2 GB.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--large-address-aware")
# 32-bit Wine needs a 32-bit prefix: kept apart from the 64-bit one.
set(KX38_WINE_ARCH win32 CACHE INTERNAL "")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
