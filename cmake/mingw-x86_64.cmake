# Cross-compiles for 64-bit Windows with the POSIX-thread mingw-w64 toolchain; tests run under Wine.
set(ZELVAR_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Tests run through a wrapper that keeps them in a prepared test prefix (never ~/.wine, whose Z: is the host's root).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test)
