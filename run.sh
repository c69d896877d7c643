#!/usr/bin/env bash
# Builds a release tree, makes the game's pack and runs the game in the desktop host:
# a window when DISPLAY is set, else headless with screenshots into out/.
# Extra arguments go to game-host.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
# CMake's report is kept quiet unless the configuration fails: then it names what is missing.
if ! log=$(cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF 2>&1); then
  printf '%s\n' "$log" >&2
  echo "run.sh: configuring build/release failed (see above)" >&2
  exit 1
fi
cmake --build build/release

pack=build/release/content/tv7k.big
args=(--data build/release/data)
[ -f "$pack" ] && args+=(--pack "$pack")

# STATS_SERVER=1 ./run.sh: the local statistics service (tools/stats-server) on a
# free port of 127.0.0.1 receives the game's uploads into out/stats/.
if [ -n "${STATS_SERVER:-}" ]; then
  mkdir -p out/stats
  exec 3< <(exec python3 tools/stats-server/stats_server.py --dir out/stats --idle-exit 600)
  read -r _ stats_port _ stats_pid <&3
  trap 'kill "$stats_pid" 2>/dev/null || true' EXIT
  args+=(--service-url "http://127.0.0.1:$stats_port/netkav/")
  echo "Statistics service: http://127.0.0.1:$stats_port/netkav/ (uploads into $PWD/out/stats/)"
fi

if [ -n "${DISPLAY:-}" ]; then
  # Not exec'd while the statistics service runs: its clean-up comes after.
  [ -z "${STATS_SERVER:-}" ] && exec build/release/host/game-host "${args[@]}" --window "$@"
  build/release/host/game-host "${args[@]}" --window "$@"
  exit
fi

# Frames of an earlier run would pass for this one's.
mkdir -p out
rm -f out/frame-*.png out/audio.wav
# A tap answers the loading screen's "tap to continue", so that the frames run on
# from the intro into the stand-in's screen and its parade of every species; at 42.5 s a
# tap on the menu's "Hunt" starts a quick-game round: the camera's intro flight and
# the hunting ground with its animals. A script of the caller's takes its place.
intro=()
if [[ " $* " != *" --script "* ]]; then
  printf 'at 6500 tap 240 160\n' > out/intro-tap.txt
  # The main menu over its landscape, once it has faded in.
  printf 'at 8000 shot main-menu\n' >> out/intro-tap.txt
  intro=(--script out/intro-tap.txt)
fi
status=0
build/release/host/game-host "${args[@]}" --frames 2100 --shots out --shot-every 60 --audio out/audio.wav \
  "${intro[@]}" "$@" || status=$?
shots=(out/frame-*.png)
if [ -e "${shots[0]}" ]; then
  echo "Screenshots: ${#shots[@]} in $PWD/out/ (${shots[0]#out/} to ${shots[-1]#out/})"
else
  echo "Screenshots: none were written"
fi
if [ -s out/audio.wav ]; then
  echo "Audio: $PWD/out/audio.wav"
fi
[ "$status" -eq 0 ] || echo "run.sh: game-host exited with status $status" >&2
exit "$status"
