#!/usr/bin/env bash
# Long soak runs of the module in game-host with seeded random input (--monkey,
# with the focus check), on a release build; SOAK_SANITIZE=1 builds it with
# AddressSanitizer and UBSan (optimised, with line tables) instead.
#
# Usage: scripts/soak.sh [SEEDS] [FRAMES]
#   SEEDS   a count N (seeds 1 to N) or a comma-separated list (default 10)
#   FRAMES  frames per seed (default 100000)
# Environment: SOAK_BUILD_DIR (default build/soak, build/soak-asan with
# SOAK_SANITIZE=1), SOAK_PARALLEL (seeds run at
# once, default half the cores), SOAK_OUT (the runs' logs, default out/soak).
#
# Prints one line per seed: the exit status, the frames run, the events sent, the
# module's heap at the end, after start-up, its most at the readings every 1000
# frames and after JNILink_destroy, and the whole process's heap at the end (the
# GL driver's included). A seed fails when the host does not exit with 0, ends
# early, the module holds more than the game's 16 MB budget at a reading or at
# the end, still holds memory after JNILink_destroy, or a sanitizer reports; its
# log names the frame and the message.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds_arg=${1:-10}
frames=${2:-100000}
sanitize=${SOAK_SANITIZE:-0}
if [ "$sanitize" = 1 ]; then
  build=${SOAK_BUILD_DIR:-build/soak-asan}
  build_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DGAME_SANITIZE=ON)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build=${SOAK_BUILD_DIR:-build/soak}
  build_flags=(-DCMAKE_BUILD_TYPE=Release -DGAME_SANITIZE=OFF)
fi
out=${SOAK_OUT:-out/soak}
cores=$(nproc)
parallel=${SOAK_PARALLEL:-$(( cores > 1 ? cores / 2 : 1 ))}

if [[ "$seeds_arg" =~ ^[0-9]+$ ]]; then
  seeds=$(seq 1 "$seeds_arg")
elif [[ "$seeds_arg" =~ ^[0-9]+(,[0-9]+)*$ ]]; then
  seeds=${seeds_arg//,/ }
else
  echo "usage: $0 [SEEDS (a count or a list 1,2,3)] [FRAMES]" >&2
  exit 2
fi
if ! [[ "$frames" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [SEEDS] [FRAMES (a whole number)]" >&2
  exit 2
fi

log=$(cmake -S . -B "$build" -G Ninja "${build_flags[@]}" -DGAME_BUILD_TESTS=OFF 2>&1) || { printf '%s\n' "$log" >&2; exit 1; }
cmake --build "$build" --target game-host game content_pack >/dev/null
host="$build/host/game-host"
pack="$build/content/tv7k.big"
mkdir -p "$out"

run_seed() {
  local seed=$1 dir="$out/seed-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  local status=0
  "$host" --pack "$pack" --data "$dir/data" --shots "$dir" --frames "$frames" --focus-check --heap-every 1000 \
    --monkey "$seed" >/dev/null 2>"$dir/log.txt" || status=$?
  echo "$status" >"$dir/status"
}

for seed in $seeds; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_seed "$seed" &
done
wait

budget=$((16 * 1024 * 1024))
printf '%-6s %-6s %10s %10s %14s %14s %14s %14s %14s\n' seed status frames events heap-end heap-start-up heap-most \
  heap-destroyed process-end
failed=0
for seed in $seeds; do
  dir="$out/seed-$seed"
  status=$(cat "$dir/status")
  summary=$(grep -E '^game-host: monkey seed ' "$dir/log.txt" || true)
  heap=$(grep -E '^game-host: heap: module ' "$dir/log.txt" || true)
  run_frames=$(sed -nE 's/.*: ([0-9]+) frames, .*/\1/p' <<<"$summary")
  events=$(sed -nE 's/.* frames, ([0-9]+) events.*/\1/p' <<<"$summary")
  end=$(sed -nE 's/.*module (-?[0-9]+) bytes at the end.*/\1/p' <<<"$heap")
  start=$(sed -nE 's/.*, (-?[0-9]+) after start-up.*/\1/p' <<<"$heap")
  destroyed=$(sed -nE 's/.*, (-?[0-9]+) after JNILink_destroy.*/\1/p' <<<"$heap")
  process=$(sed -nE 's/.*; process ([0-9]+) bytes at the end.*/\1/p' <<<"$heap")
  most=$(sed -nE 's/^game-host: heap at frame [0-9]+: module (-?[0-9]+) bytes.*/\1/p' "$dir/log.txt" | sort -n | tail -n 1)
  printf '%-6s %-6s %10s %10s %14s %14s %14s %14s %14s\n' "$seed" "$status" "${run_frames:-?}" "${events:-?}" \
    "${end:-?}" "${start:-?}" "${most:-?}" "${destroyed:-?}" "${process:-?}"
  if [ "$status" != 0 ] || [ "${run_frames:-}" != "$frames" ] || [ "${destroyed:-}" != 0 ] ||
     [ "${most:-$budget}" -gt "$budget" ] || [ "${end:-$budget}" -gt "$budget" ] ||
     grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/log.txt"; then
    echo "  seed $seed failed; see $dir/log.txt" >&2
    failed=1
  fi
done
exit "$failed"
