# Cross-compiles the 32-bit Windows release; these machines cannot run what it builds.
set(ZELVAR_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
