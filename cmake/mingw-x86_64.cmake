# Cross-compiles for 64-bit Windows with the POSIX-thread mingw-w64 toolchain; tests run under Wine.
set(ZELVAR_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
