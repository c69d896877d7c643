#!/usr/bin/env bash
# Regression run of the fuzz set: builds every fuzz target with clang, ASan, UBSan
# and libFuzzer (build/fuzz, or FUZZ_BUILD_DIR), then runs each target once over
# its seed corpus and every saved reproducer (fuzz/repro/TARGET/). Fails when any
# input crashes, leaks, times out or passes the memory limit.
# Usage: scripts/fuzz-replay.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/fuzz-common.sh

fuzz_build
fuzz_env
list="$FUZZ_BUILD_DIR/fuzz-targets.tsv"
[ -f "$list" ] || { echo "fuzz replay: $list is missing" >&2; exit 1; }

failed=()
count=0
while IFS=$'\t' read -r name program seeds repro options; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then
    continue
  fi
  dirs=("$seeds")
  if [ -d "$repro" ] && [ -n "$(ls -A "$repro" 2>/dev/null)" ]; then
    dirs+=("$repro")
  fi
  inputs=$(find "${dirs[@]}" -type f | wc -l)
  log="$FUZZ_BUILD_DIR/replay-$name.log"
  # -runs=0 runs every input of the given folders once and stops.
  # shellcheck disable=SC2086
  if "$program" "${FUZZ_COMMON_FLAGS[@]}" $options -runs=0 "${dirs[@]}" >"$log" 2>&1; then
    echo "fuzz replay: $name: $inputs inputs passed"
    count=$((count + 1))
  else
    echo "fuzz replay: $name FAILED (log: $log)" >&2
    tail -n 40 "$log" >&2
    failed+=("$name")
  fi
done <"$list"

echo "fuzz-replay: ${count} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
