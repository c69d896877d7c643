#!/usr/bin/env bash
# Builds with AddressSanitizer and UBSan and runs every test through CTest, then
# the 32-bit ARM lane: the module and every test that needs no GL context, cross
# built for armhf in build/arm and run under qemu-arm.
#
# Usage: ./test.sh          native suite, then the ARM lane when its toolchain can
#                           be installed (else the lane is skipped, saying why)
#        ./test.sh --arm    the ARM lane only
set -euo pipefail
cd "$(dirname "$0")"

mode=all
case "${1:-}" in
  "") ;;
  --arm) mode=arm ;;
  *) echo "usage: $0 [--arm]" >&2; exit 2 ;;
esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Line tables are all a sanitizer's report needs; full debug information would
# make each lane's tree several times larger (some 9 GB natively).
debug_flags=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)

native_rc=0
if [ "$mode" = all ]; then
  scripts/deps.sh
  log=$(cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON "${debug_flags[@]}" 2>&1) || { printf '%s\n' "$log" >&2; exit 1; }
  cmake --build build/asan
  rm -f build/asan/Testing/Temporary/LastTestsFailed.log
  ctest --test-dir build/asan --output-on-failure -j"$(nproc)" || native_rc=$?
  scripts/fuzz-replay.sh || native_rc=$?
fi

# Each lane's tree takes several GB. Where the disk is short of room for the ARM
# lane, the native test programs and the fuzz build (both made again by the next
# run) go first; the native pack stays for the comparison below, and after a
# native failure the programs stay for its rerun at the end.
if [ "$mode" = all ] && [ "$native_rc" -eq 0 ]; then
  free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
  if [ "${free_kb:-0}" -lt $((30 * 1024 * 1024)) ]; then
    echo "test.sh: under 30 GB free, removing the native test programs and build/fuzz before the ARM lane"
    find build/asan/tests -type f -perm -u+x -delete
    rm -rf build/fuzz
  fi
fi

# The lane keeps ASan (without leak checks, which cannot run under qemu) and UBSan;
# scripts/run-arm.sh sets the options that work there. No GL stack is emulated,
# so the GL tests are neither built nor run, and the desktop host is left out.
if ! scripts/deps-arm.sh; then
  if [ "$mode" = arm ]; then
    echo "ARM lane: its toolchain cannot be installed" >&2
    exit 1
  fi
  echo "ARM lane skipped: its toolchain cannot be installed (see above)" >&2
  exit "$native_rc"
fi
cmake -S . -B build/arm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake \
  -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON "${debug_flags[@]}" \
  -DGAME_BUILD_HOST=OFF -DGAME_WITH_GL_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/arm
arm_rc=0

# The pack format is byte-exact: the game's pack that the ARM-built tools wrote must
# be the one the native tools wrote.
if [ "$mode" = all ] && [ -f build/asan/content/tv7k.big ] && [ -f build/arm/content/tv7k.big ]; then
  if cmp build/asan/content/tv7k.big build/arm/content/tv7k.big; then
    echo "ARM lane: the game's pack is byte-identical to the native one"
  else
    echo "ARM lane: the game's pack differs from the native one" >&2
    arm_rc=1
  fi
fi

# A sanitizer that fails inside qemu can hang instead of exiting: bound each test.
ctest --test-dir build/arm -LE gl --output-on-failure -j"$(nproc)" --timeout 300 || arm_rc=$?

if [ "$native_rc" -ne 0 ]; then
  # The ARM lane's output has pushed the native failures far up: name them again
  # last, with the end of a second run of each (which only informs; the suite
  # has failed either way).
  failed_log=build/asan/Testing/Temporary/LastTestsFailed.log
  if [ -s "$failed_log" ]; then
    echo "native tests that failed:" >&2
    cut -d: -f2- "$failed_log" >&2
    cut -d: -f1 "$failed_log" | head -n 5 | while read -r number; do
      echo "--- test #$number run again:" >&2
      ctest --test-dir build/asan -I "$number,$number" --output-on-failure 2>&1 | tail -n 40 >&2 || true
    done
  fi
  echo "native suite failed" >&2
  exit "$native_rc"
fi
exit "$arm_rc"
