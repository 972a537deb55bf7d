# Cross build of the 32-bit kx38.exe with MinGW-w64 (posix threads) for the
# 32-bit editions of Windows that Jw_cad still supports; tests run under
# 32-bit Wine in a prefix of its own.
set(KX38_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Large-address-aware: on 64-bit Windows (and 32-bit Windows booted with
# /3GB) the process gets 4 GB (3 GB) of address space instead of 2 GB.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
# 32-bit Wine needs a 32-bit prefix: kept apart from the 64-bit one.
set(KX38_WINE_ARCH win32 CACHE INTERNAL "")
