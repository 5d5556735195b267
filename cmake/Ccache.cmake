# Compiles C and C++ through ccache when it is installed (scripts/setup installs it). The cache is keyed on paths
# relative to the source tree, so every clone and worktree of the tree on this machine shares one cache: a fresh
# clone compiles what another one compiled before from the cache.
#
# The release packages (scripts/package) turn ZELVAR_CCACHE_SHARED off: their cache entries are keyed on the
# absolute paths the compiler sees, so a hit is byte for byte what the compiler would write there, and the path
# mapping of ZelvarRelease.cmake stays the only thing that makes the files independent of where the tree lies.
option(ZELVAR_CCACHE "Compile through ccache when it is installed" ON)
option(ZELVAR_CCACHE_SHARED "Share ccache entries between trees at other paths" ON)

if(ZELVAR_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZELVAR_CCACHE_PROGRAM ccache)
  if(ZELVAR_CCACHE_PROGRAM)
    if(ZELVAR_CCACHE_SHARED)
      # Paths below the tree become relative ones before they are hashed and handed on; the folder the
      # compiler runs in counts only as the path maps name it (see ZelvarFlags.cmake).
      set(environment CCACHE_BASEDIR=${CMAKE_SOURCE_DIR})
    else()
      set(environment --unset=CCACHE_BASEDIR)
    endif()
    # The fuzz preset's compiler is a script in the tree whose time stamp differs in every clone: the
    # compiler is known by its content, not its time stamp.
    list(APPEND environment CCACHE_COMPILERCHECK=content)
    # ccache keys its entries on the locale too, which only words the compiler's messages: one locale for
    # every compile, whether scripts/build (German, as the tests run) or a developer's shell starts it.
    list(PREPEND environment --unset=LC_ALL --unset=LC_CTYPE --unset=LC_MESSAGES)
    list(APPEND environment LANG=C.UTF-8)
    set(launcher ${CMAKE_COMMAND} -E env ${environment} ${ZELVAR_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()
