# Compiler settings shared by every target of the tree, and the helpers that mark our own targets.

# All program texts are Windows-1252 bytes at run time, on every target, tests included.
add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP1252)

# No build depends on where the tree lies: source and build paths are mapped in debug information and
# __FILE__ alike (the build folder lies inside the tree, and the later, more specific map wins). The release
# files are reproducible by it, and ccache (Ccache.cmake) serves every clone from one cache.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
include(${CMAKE_CURRENT_LIST_DIR}/Ccache.cmake)

if(ZELVAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZELVAR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(WIN32)
  enable_language(RC)
  # windres reads resource scripts as Windows-1252 unless told the file is UTF-8.
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  include(${CMAKE_CURRENT_LIST_DIR}/ZelvarRelease.cmake)
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "i686")
  set(ZELVAR_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/win32)
else()
  set(ZELVAR_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/win64)
endif()

# Our own code: warnings on and treated as errors.
function(zelvar_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A deliverable (Zelvar.exe, zelvar.dll, Kestrun.exe, ZelvarSend.exe): lands in dist/win32 or dist/win64,
# stripped, with its debug information beside it (see ZelvarRelease.cmake).
function(zelvar_product target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ZELVAR_DIST_DIR}
    LIBRARY_OUTPUT_DIRECTORY ${ZELVAR_DIST_DIR}
    PREFIX "")
  if(WIN32)
    zelvar_release_files(${target})
  endif()
endfunction()
