#!/usr/bin/env bash
# Runs one armhf program of the cross build on this machine under qemu-arm.
# CMake uses it as the emulator of the ARM lane (cmake/toolchain-armhf.cmake), so
# CTest, test discovery and build steps that run built programs all go through it.
#
# The loader and the C/C++ runtime come from the cross toolchain's folder
# (/usr/arm-linux-gnueabihf); the other armhf libraries from the multiarch folder.
# The cross folder must come first: the multiarch libc6:armhf may be a newer
# build than the cross loader, and a loader with a libc of another build crashes
# in pthread_create.
set -euo pipefail

qemu=$(command -v qemu-arm || command -v qemu-arm-static || true)
if [ -z "$qemu" ]; then
  echo "run-arm: qemu-arm not found (scripts/deps-arm.sh installs it)" >&2
  exit 127
fi

# The sanitizer runtimes read their options from /proc/self/environ, which under
# qemu is qemu's own environment: these must be set here, not with qemu's -E.
# LeakSanitizer cannot stop the world under qemu (it dies with a fatal error), so
# leaks are left to the native suite; the rest of ASan and UBSan works.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

exec "$qemu" -L /usr/arm-linux-gnueabihf \
  -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabihf/lib:/usr/lib/arm-linux-gnueabihf \
  "$@"
