# How the Windows deliverables are built for release: reproducible, stripped, debug information kept aside.

# The same sources give the same bytes, wherever the tree lies and whenever it is built: source and build
# paths are mapped (ZelvarFlags.cmake, for every build) and the linker writes no time stamp into the PE header.
add_link_options(-Wl,--no-insert-timestamp)
# Release builds keep debug information too; it goes into the separate .debug files below.
add_compile_options($<$<CONFIG:Release>:-g>)

# The engine library's preferred load address is fixed rather than derived from its name by the linker.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZELVAR_DLL_IMAGE_BASE 0x6A8C00000)
else()
  set(ZELVAR_DLL_IMAGE_BASE 0x6A8C0000)
endif()

# Moves a deliverable's debug information into <file>.debug beside it and leaves a stripped file that names
# it (.gnu_debuglink, with the checksum gdb and winedbg check). The .debug files are not installed.
function(zelvar_release_files target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,--image-base,${ZELVAR_DLL_IMAGE_BASE})
  endif()
  if(ZELVAR_SANITIZE)
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  # objcopy rewrites the PE header and stamps it with the current time unless SOURCE_DATE_EPOCH names one;
  # 0 is what the linker's --no-insert-timestamp leaves.
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug ${file} ${file}.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${file}.debug ${file}
    COMMENT "Stripping ${target}; its debug information goes to ${target}.debug"
    VERBATIM)
endfunction()
