# Shared by scripts/fuzz-replay.sh and scripts/fuzz.sh: configures and builds the
# clang fuzz tree and reads its list of targets. Sourced, not run.
#   FUZZ_BUILD_DIR  the build folder (default build/fuzz)
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-build/fuzz}

fuzz_build() {
  scripts/deps.sh
  local clang_c clang_cxx
  clang_c=$(command -v clang) || { echo "fuzz: clang is not installed" >&2; return 1; }
  clang_cxx=$(command -v clang++) || { echo "fuzz: clang++ is not installed" >&2; return 1; }
  cmake -S . -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_C_COMPILER="$clang_c" -DCMAKE_CXX_COMPILER="$clang_cxx" \
    -DGAME_BUILD_FUZZ=ON -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_HOST=OFF -DGAME_BUILD_BENCH=OFF \
    -DGAME_SANITIZE=OFF >/dev/null
  cmake --build "$FUZZ_BUILD_DIR" --target fuzz_all ${FUZZ_BUILD_JOBS:+-j "$FUZZ_BUILD_JOBS"}
}

# Options every run shares: the RSS (and single allocation) limit of 512 MB, and
# a time limit per input well above any sound input's decode.
FUZZ_COMMON_FLAGS=(-rss_limit_mb=512 -malloc_limit_mb=512 -timeout=25)

# Sanitizer options of every run: leaks are faults; UBSan stops at its first report.
fuzz_env() {
  export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:abort_on_error=0}
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
  fi
}
