#!/usr/bin/env bash
# Times the real game from process start to the first drawn frame of the level's scene, and reports the
# whole process's peak resident memory, on a fresh data folder each run:
#   headless         fixed 1/60 s frames as fast as the processor allows (the null backend draws)
#   offscreen window SDL's offscreen video driver (OpenGL), frames paced to the clock as on a screen
# Usage: scripts/measure_startup.sh [BUILD_DIR]   (MAIN_SCENE_FRAMES: frames of the scene each run draws)
set -euo pipefail

binary="${1:-build}/pantrylab"
frames="${MAIN_SCENE_FRAMES:-60}"
marker="RunGame: first frame of MainScene drawn"
[ -x "$binary" ] || { echo "measure_startup: no game binary at $binary; build it first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "measure_startup: /usr/bin/time is missing; run scripts/install-deps.sh" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# measure NAME [FLAGS...]: one run of the game with the flags, then its figures on one line.
measure() {
  local name="$1"
  shift
  local run="$work/$name"
  mkdir -p "$run/data"
  local start="$EPOCHREALTIME"
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$run/time.txt" \
      "$binary" "$@" --data-dir "$run/data" --quit-after-main-scene-frames "$frames" \
      >"$run/out.txt" 2>"$run/err.txt"; then
    echo "measure_startup: the $name run failed:" >&2
    tail -n 5 "$run/err.txt" >&2
    exit 1
  fi
  local line
  line="$(grep -F "$marker" "$run/out.txt" || true)"
  local pattern='in frame ([0-9]+) \(([0-9.]+) s of game time\) at Unix time ([0-9.]+)'
  if [[ ! "$line" =~ $pattern ]]; then
    echo "measure_startup: the $name run logged no \"$marker ...\" line" >&2
    exit 1
  fi
  local frame="${BASH_REMATCH[1]}" gameTime="${BASH_REMATCH[2]}" drawnAt="${BASH_REMATCH[3]}"
  local peakKb elapsed
  peakKb="$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$run/time.txt")"
  elapsed="$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$run/time.txt")"
  awk -v name="$name" -v start="$start" -v drawn="$drawnAt" -v frame="$frame" -v game="$gameTime" \
      -v peak="$peakKb" -v elapsed="$elapsed" -v frames="$frames" 'BEGIN {
    printf "start-up, %s: first MainScene frame drawn %.0f ms after launch (frame %d, %.3f s of game time); " \
           "peak RSS %.1f MiB; the whole run (%d scene frames, shut-down) took %s\n",
           name, (drawn - start) * 1000, frame, game, peak / 1024, frames, elapsed
  }'
}

measure headless --headless
measure "offscreen window"
