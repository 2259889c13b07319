#!/usr/bin/env bash
# Makes the README's pictures from the real game in SDL's offscreen window: the bot plays the first
# three levels on a fresh data folder and saves each phase of play the first time it shows; then the
# filled table with its preview again on a taller phone (9:19.5) and a tablet (3:4), and on level 50
# (the bot plays the 49 levels before it headless first); each step of a hint, from a bot that plays
# the first two levels from the hints alone; the daily dish; and the settings window in normal and
# large text.
# Usage: scripts/make_screenshots.sh [BUILD_DIR] [OUT_DIR]   (default: build, docs/screenshots)
set -euo pipefail

binary="${1:-build}/pantrylab"
out="${2:-docs/screenshots}"
[ -x "$binary" ] || { echo "make_screenshots: no game binary at $binary; build it first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# play NAME WINDOW [LEVELS [FLAGS...]]: LEVELS (default 3) levels by the bot, with FLAGS, in a
# WINDOW-sized window, from where the data folder $work/NAME-data stands; its phase pictures in $work/NAME.
play() {
  local name="$1" window="$2" levels="${3:-3}"
  shift $(($# < 3 ? $# : 3))
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" autoplay --levels "$levels" --seed 1 "$@" \
      --window "$window" --data-dir "$work/$name-data" --screenshots "$work/$name" \
      >"$work/$name.out" 2>"$work/$name.err"; then
    echo "make_screenshots: the $name run failed:" >&2
    tail -n 5 "$work/$name.err" >&2
    exit 1
  fi
}

play phases 540x960
cp "$work"/phases/*.png "$out/"

for shape in 9x19.5:540x1170 3x4:768x1024; do
  name="${shape%%:*}"
  play "layout_$name" "${shape#*:}"
  cp "$work/layout_$name/02_filling_with_preview.png" "$out/layout_$name.png"
done

if ! "$binary" autoplay --levels 49 --seed 1 --headless --data-dir "$work/late-data" \
    >"$work/late-head.out" 2>"$work/late-head.err"; then
  echo "make_screenshots: the headless run to level 50 failed:" >&2
  tail -n 5 "$work/late-head.err" >&2
  exit 1
fi
play late 540x960 1
cp "$work/late/02_filling_with_preview.png" "$out/late_level_50.png"

play hints 540x960 2 --hints-only
cp "$work"/hints/*.png "$out/"
play daily 540x960 1 --daily
cp "$work/daily/16_daily_dish.png" "$out/"
# The settings window, opened from the header's gear, in normal and in large text.
if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" autoplay --seed 1 --window 540x960 \
    --data-dir "$work/settings-data" --settings-screenshots "$work/settings" \
    >"$work/settings.out" 2>"$work/settings.err"; then
  echo "make_screenshots: the settings run failed:" >&2
  tail -n 5 "$work/settings.err" >&2
  exit 1
fi
cp "$work"/settings/*.png "$out/"

ls -1 "$out"
