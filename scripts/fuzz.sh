#!/usr/bin/env bash
# Fuzzes the readers: builds the fuzz set (as scripts/fuzz-replay.sh does) and runs
# libFuzzer on one target or on all, SECONDS each (default 300), with an RSS limit
# of 512 MB. What a run finds (crash-*, leak-*, oom-*, timeout-*) is saved under
# fuzz/repro/TARGET/, where the replay picks it up as a regression input once the
# fault is mended; the grown corpus stays in the build folder.
# Usage: scripts/fuzz.sh [TARGET[,TARGET...]|all] [SECONDS]
#   FUZZ_PARALLEL=N  runs N targets at once (default 1)
#   FUZZ_BUILD=0     runs the programs already built, without building first
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/fuzz-common.sh

target=${1:-all}
seconds=${2:-300}
parallel=${FUZZ_PARALLEL:-1}
case "$seconds" in ''|*[!0-9]*) echo "usage: $0 [TARGET[,TARGET...]|all] [SECONDS]" >&2; exit 2 ;; esac

[ "${FUZZ_BUILD:-1}" = 0 ] || fuzz_build
fuzz_env
list="$FUZZ_BUILD_DIR/fuzz-targets.tsv"

run_one() {
  local name=$1 program=$2 seeds=$3 repro=$4 options=$5
  local corpus="$FUZZ_BUILD_DIR/fuzz-corpus/$name"
  local log="$FUZZ_BUILD_DIR/fuzz-$name.log"
  mkdir -p "$corpus" "$repro"
  local dirs=("$corpus" "$seeds")
  # shellcheck disable=SC2086
  local rc=0
  "$program" "${FUZZ_COMMON_FLAGS[@]}" $options -max_total_time="$seconds" -print_final_stats=1 </dev/null \
    -artifact_prefix="$repro/" "${dirs[@]}" >"$log" 2>&1 || rc=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ $rc -eq 0 ]; then
    echo "fuzz: $name: ${execs:-?} executions in ${seconds} s, nothing found"
  else
    echo "fuzz: $name: FOUND a fault after ${execs:-?} executions (log: $log; input saved in $repro/)"
    touch "$FUZZ_BUILD_DIR/fuzz-failed.$$.$name"
  fi
  # An empty reproducer folder is not kept.
  rmdir "$repro" 2>/dev/null || true
}

names=()
while IFS=$'\t' read -r name program seeds repro options; do
  [ -n "$name" ] || continue
  [ "$target" = all ] || [[ ",$target," == *",$name,"* ]] || continue
  names+=("$name")
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$program" "$seeds" "$repro" "$options" >>"$FUZZ_BUILD_DIR/fuzz-run.tsv.$$"
done <"$list"
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz: no target named $target (see $list)" >&2
  rm -f "$FUZZ_BUILD_DIR/fuzz-run.tsv.$$"
  exit 2
fi

rm -f "$FUZZ_BUILD_DIR"/fuzz-failed.$$.*
while IFS=$'\t' read -r name program seeds repro options; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    sleep 1
  done
  run_one "$name" "$program" "$seeds" "$repro" "$options" &
done <"$FUZZ_BUILD_DIR/fuzz-run.tsv.$$"
wait
rm -f "$FUZZ_BUILD_DIR/fuzz-run.tsv.$$"
failed=$(find "$FUZZ_BUILD_DIR" -maxdepth 1 -name "fuzz-failed.$$.*" | wc -l)
rm -f "$FUZZ_BUILD_DIR"/fuzz-failed.$$.*
echo "fuzz: ${#names[@]} targets run, $failed found faults"
[ "$failed" -eq 0 ]
