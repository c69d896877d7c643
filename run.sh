#!/usr/bin/env bash
# Builds a release tree, makes the demo pack and runs the game in the desktop host:
# a window when DISPLAY is set, else headless with screenshots into out/.
# Extra arguments go to game-host.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF >/dev/null
cmake --build build/release

pack=build/release/content/tv7k.big
args=(--data build/release/data)
[ -f "$pack" ] && args+=(--pack "$pack")

if [ -n "${DISPLAY:-}" ]; then
  exec build/release/host/game-host "${args[@]}" --window "$@"
else
  mkdir -p out
  exec build/release/host/game-host "${args[@]}" --frames 150 --shots out --shot-every 30 --audio out/audio.wav "$@"
fi
