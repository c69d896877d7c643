#!/usr/bin/env bash
# Builds with AddressSanitizer and UBSan and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON >/dev/null
cmake --build build/asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build/asan --output-on-failure -j"$(nproc)"
