# Included by the fuzz preset at the end of project(): adds the fuzz targets once the whole tree's
# libraries are defined, so that no file of the tree needs to know about fuzzing.
include_guard(GLOBAL)
set(ZELVAR_FUZZ_TARGETS_FILE ${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${ZELVAR_FUZZ_TARGETS_FILE})

# A fixed run must find the same things wherever the tree lies: with the paths mapped, a clone elsewhere
# builds the same targets, byte for byte, as this one.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
