# libFuzzer targets, built by the fuzz preset only (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) against the fakes. tests/fuzz/run-fuzz.sh runs them; each target's
# seed corpus is corpus/<target>. Included at the end of the top folder (see FuzzHook.cmake).
set(fuzz_dir ${CMAKE_SOURCE_DIR}/tests/fuzz)
function(zelvar_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${fuzz_dir}/)
  add_executable(fuzz_${name} ${ARG_SOURCES})
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/targets)
  zelvar_target(fuzz_${name})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

zelvar_fuzz_target(command_line SOURCES CommandLineFuzz.cpp LIBS zelvar_shell)
zelvar_fuzz_target(clipboard_lines SOURCES ClipboardLinesFuzz.cpp LIBS zelvar_shell platform_os_fake)
zelvar_fuzz_target(settings SOURCES SettingsFuzz.cpp LIBS zelvar_settings platform_os_fake)
zelvar_fuzz_target(target_collection SOURCES TargetCollectionFuzz.cpp LIBS zelvar_shredding platform_os_fake)
zelvar_fuzz_target(kestrun_run SOURCES KestrunRunFuzz.cpp LIBS kestrun_fake)
zelvar_fuzz_target(split_join SOURCES SplitJoinFuzz.cpp LIBS zelvar_split platform_os_fake)
zelvar_fuzz_target(recycle_record SOURCES RecycleRecordFuzz.cpp LIBS zelvar_shredding platform_os_fake)

set(fake_wipe_fs ../unit/wipeengine/FakeWipeFs.cpp)
zelvar_fuzz_target(engine_shred SOURCES EngineShredFuzz.cpp ${fake_wipe_fs} LIBS wipeengine_core platform_text)
zelvar_fuzz_target(engine_free_space SOURCES EngineFreeSpaceFuzz.cpp ${fake_wipe_fs} LIBS wipeengine_core platform_text)
zelvar_fuzz_target(path_policies SOURCES PathPoliciesFuzz.cpp LIBS zelvar_shredding wipeengine_core kestrun_logic platform_text)
