# Compiler flags of the fuzz build, set before any target is made so that the
# module's libraries, the tools that write seeds and the targets all carry
# ASan, UBSan and libFuzzer's coverage. The targets alone link libFuzzer's
# runtime (game_add_fuzz_target in fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "GAME_BUILD_FUZZ needs clang: configure with "
                      "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz-replay.sh does)")
endif()
# -O1 after the build type's flags: fast enough to fuzz, still exact stacks.
add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
