#!/usr/bin/env bash
# The game's start-up, idle and memory figures beside those of a bare SDL2 program (build/
# pantrylab_bare_sdl_frame: a window, a renderer, clear and present), measured in the same run, the
# programs taking turns RUNS times, each on a fresh data folder; every figure is the median of its runs.
#   launch → first drawn frame          offscreen window; the bare program clears and presents once
#   launch → first frame of the level   offscreen window, no remote settings address (the default)
#   CPU per second while idle           every thread's, of a returning player (the first level's lesson
#                                       taken) looking at the level, over IDLE_SECONDS from half a second
#                                       after the level's first frame; the bare program clears at 60 Hz
#                                       (the CPU of a run of LONG frames less that of one of SHORT frames)
#   draw calls, quads, pixels filled    the game's last frame of the level; the bare program's variant
#                                       with quads draws as many, covering as many pixels
#                                       (a drawn frame's CPU beside the bare program's: make bench's
#                                       BM_MainSceneDragFrame and BM_BareQuadsLikeTheDragFrame)
#   shut-down                           from the last frame presented to the end of the process
#   peak resident memory                offscreen, the whole process (/usr/bin/time -v)
#   pantrylab check, catalog ×1/×10/×100 and headless start-up to the level, ×1 and ×100, on copies of
#                                       the content made by scripts/scale_catalog.py (a catalog past the
#                                       content files' size limit shows as "refused")
# Usage: scripts/measure_startup.sh [BUILD_DIR]   (RUNS, CHECK_RUNS, SHORT_FRAMES, LONG_FRAMES, IDLE_SECONDS)
set -euo pipefail
export LC_ALL=C.UTF-8

build="${1:-build}"
game="$build/pantrylab"
bare="$build/pantrylab_bare_sdl_frame"
runs="${RUNS:-5}"
check_runs="${CHECK_RUNS:-5}"
short="${SHORT_FRAMES:-60}"
long="${LONG_FRAMES:-300}"
here="$(cd "$(dirname "$0")" && pwd)"
content="$here/../content"
texture="$content/icons/pot.png"
for program in "$game" "$bare"; do
  [ -x "$program" ] || { echo "measure_startup: no program at $program; build it first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "measure_startup: /usr/bin/time is missing; run scripts/install-deps.sh" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# run NAME COMMAND...: runs the command under /usr/bin/time (peak memory), noting its launch and end times
# and its CPU seconds (getrusage of the finished process, to the microsecond); the figures of the run are
# then read from $work/NAME.{out,time,start,end,cpu}. With IDLE_AFTER set, the run's CPU (every thread's
# time on a CPU, from the kernel's scheduler statistics) is measured over IDLE_SECONDS from half a second
# after its output first shows that text, written to $work/NAME.idle as milliseconds per second, and the
# program is then asked to quit (SIGTERM, which the game answers with an orderly shut-down).
run() {
  local name="$1"
  shift
  if ! python3 - "$work/$name" /usr/bin/time -v -o "$work/$name.time" "$@" <<'PY'
import glob, os, resource, signal, subprocess, sys, time
prefix, command = sys.argv[1], sys.argv[2:]
idle_after = os.environ.get("IDLE_AFTER")

def cpu_ns(pid):
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total

with open(prefix + ".start", "w") as f:
    f.write(f"{time.time():.6f}\n")
with open(prefix + ".out", "w") as out:
    process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
    if idle_after:
        while process.poll() is None and idle_after not in open(prefix + ".out").read():
            time.sleep(0.05)
        time.sleep(0.5)
        # The program runs under /usr/bin/time: measure and signal its child.
        with open(f"/proc/{process.pid}/task/{process.pid}/children") as children:
            child = int(children.read().split()[0])
        seconds = float(os.environ.get("IDLE_SECONDS") or 6)
        before, started = cpu_ns(child), time.monotonic()
        time.sleep(seconds)
        used, elapsed = cpu_ns(child) - before, time.monotonic() - started
        with open(prefix + ".idle", "w") as f:
            f.write(f"{used / 1e6 / elapsed:.2f}\n")
        os.kill(child, signal.SIGTERM)
    code = process.wait()
end = time.time()
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(prefix + ".end", "w") as f:
    f.write(f"{end:.6f}\n")
with open(prefix + ".cpu", "w") as f:
    f.write(f"{usage.ru_utime + usage.ru_stime:.6f}\n")
sys.exit(code)
PY
  then
    echo "measure_startup: the run '$name' failed:" >&2
    tail -n 5 "$work/$name.out" >&2
    exit 1
  fi
}

# Milliseconds from the run's launch to the Unix time on its first output line that contains TEXT.
ms_to() {
  local name="$1" text="$2" line
  line="$(grep -m1 -F "$text" "$work/$name.out" || true)"
  [[ "$line" =~ Unix\ time\ ([0-9.]+) ]] || { echo "measure_startup: the run '$name' logged no \"$text\"" >&2; exit 1; }
  awk -v at="${BASH_REMATCH[1]}" -v start="$(cat "$work/$name.start")" 'BEGIN { printf "%.1f", (at - start) * 1000 }'
}
# Milliseconds from the Unix time on the run's first line that contains TEXT to the end of its process.
ms_after() {
  local name="$1" text="$2" line
  line="$(grep -m1 -F "$text" "$work/$name.out" || true)"
  [[ "$line" =~ Unix\ time\ ([0-9.]+) ]] || { echo "measure_startup: the run '$name' logged no \"$text\"" >&2; exit 1; }
  awk -v at="${BASH_REMATCH[1]}" -v end="$(cat "$work/$name.end")" 'BEGIN { printf "%.1f", (end - at) * 1000 }'
}
cpu_s() { cat "$work/$1.cpu"; }
peak_mb() { awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/$1.time"; }
# Milliseconds from the run's launch to the end of its process.
elapsed_ms() {
  awk -v start="$(cat "$work/$1.start")" -v end="$(cat "$work/$1.end")" 'BEGIN { printf "%.1f", (end - start) * 1000 }'
}
# The CPU milliseconds per extra frame between a short and a long run.
per_frame_ms() { awk -v a="$(cpu_s "$1")" -v b="$(cpu_s "$2")" -v n="$((long - short))" 'BEGIN { printf "%.3f", (b - a) * 1000 / n }'; }

# The draw calls, quads or pixels filled of the game's last frame of the level.
last_frame() {
  sed -n "s/.*RunGame: last frame of MainScene drew \([0-9]*\) draw calls, \([0-9]*\) quads, \([0-9]*\) pixels.*/\\$2/p" \
    "$work/$1.out" | head -n1
}

# Figures are collected as lines "KEY VALUE" in $work/figures and reduced to medians at the end.
note() { echo "$1 $2" >>"$work/figures"; }
median() {
  awk -v key="$1" '$1 == key { if ($2 == "refused") bad = 1; v[n++] = $2 } END {
    if (n == 0) { print "-"; exit }
    if (bad) { print "refused"; exit }
    for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    printf "%g", n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2 }' "$work/figures"
}

game_run() {  # game_run NAME SCENE_FRAMES [FLAGS...]
  local name="$1" frames="$2"
  shift 2
  rm -rf "$work/data" && mkdir -p "$work/data"
  run "$name" "$game" --data-dir "$work/data" --quit-after-main-scene-frames "$frames" "$@"
}

# A returning player: the data folder of a first run whose lesson was taken, copied afresh for each run.
mkdir -p "$work/returning"
"$game" --data-dir "$work/returning" --quit-after-main-scene-frames 1 >/dev/null 2>&1
python3 - "$work/returning/prefs.db" <<'PY'
import sqlite3, sys
with sqlite3.connect(sys.argv[1]) as db:
    db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('lessonDone', 'int', 1)")
PY
returning_run() {  # returning_run NAME [FLAGS...]
  local name="$1"
  shift
  rm -rf "$work/data" && cp -r "$work/returning" "$work/data"
  run "$name" "$game" --data-dir "$work/data" "$@"
}

quads=""
fill=""
for ((i = 1; i <= runs; i++)); do
  run bare_short "$bare" --frames "$short"
  game_run game_short "$short"
  quads="${quads:-$(last_frame game_short 2)}"
  fill="${fill:-$(last_frame game_short 3)}"
  run bare_long "$bare" --frames "$long"
  run quads_short "$bare" --frames "$short" --quads "$quads" --fill "$fill" --texture "$texture"
  IDLE_AFTER="RunGame: first frame of MainScene drawn" returning_run idle --quit-after-main-scene-frames 1000000
  note bare_first "$(ms_to bare_short 'first frame presented')"
  note quads_first "$(ms_to quads_short 'first frame presented')"
  note game_first "$(ms_to game_short 'RunGame: first frame drawn')"
  note game_level "$(ms_to game_short 'RunGame: first frame of MainScene drawn')"
  note bare_idle "$(per_frame_ms bare_short bare_long)"
  note bare_idle_second "$(awk -v f="$(per_frame_ms bare_short bare_long)" 'BEGIN { printf "%.2f", f * 60 }')"
  note game_idle_second "$(cat "$work/idle.idle")"
  note game_draws "$(last_frame game_short 1)"
  note bare_exit "$(ms_after bare_short 'last frame presented')"
  note game_exit "$(ms_after game_short 'RunGame: last frame of MainScene drew')"
  note bare_rss "$(peak_mb bare_short)"
  note quads_rss "$(peak_mb quads_short)"
  note game_rss "$(peak_mb game_short)"
done

for factor in 1 10 100; do
  python3 "$here/scale_catalog.py" "$content" "$work/content_x$factor" "$factor"
done
# A catalog the game refuses (a content file past its size limit) shows as "refused" with the reason.
refused() {
  echo "measure_startup: catalog ×$1 refused: $(grep -v '^\s*$' "$work/$2.out" | tail -n1)" >&2
  note "$2" refused
}
for ((i = 1; i <= check_runs; i++)); do
  for factor in 1 10 100; do
    if (run "check_x$factor" "$game" check --content "$work/content_x$factor") 2>/dev/null; then
      note "check_x$factor" "$(elapsed_ms "check_x$factor")"
    else
      refused "$factor" "check_x$factor"
    fi
  done
  for factor in 1 100; do
    if (game_run "headless_x$factor" 1 --headless --content "$work/content_x$factor") 2>/dev/null; then
      note "headless_x$factor" "$(ms_to "headless_x$factor" 'RunGame: first frame of MainScene drawn')"
    else
      refused "$factor" "headless_x$factor"
    fi
  done
done

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else print "-" }'
}
pad() { local text="$1"; printf "%s%*s" "$text" $(($2 - ${#text})) ""; }
row() { echo "| $(pad "$1" 56) | $(pad "$2" 20) | $(pad "$3" 20) | $(pad "$4" 6) |"; }
bare_first="$(median bare_first)"
echo
echo "start-up and idle figures: medians of $runs runs (checks: $check_runs), offscreen window unless said"
row "measure" "bare SDL2" "Pantry Lab" "ratio"
row "---" "---" "---" "---"
row "launch → first drawn frame (ms)" "$bare_first" "$(median game_first)" "$(ratio "$(median game_first)" "$bare_first")"
row "launch → first drawn frame, the bare one with quads (ms)" "$(median quads_first)" "$(median game_first)" \
    "$(ratio "$(median game_first)" "$(median quads_first)")"
row "launch → first frame of the level's scene (ms)" "$bare_first" "$(median game_level)" \
    "$(ratio "$(median game_level)" "$bare_first")"
# The start scene loads the level an authored 0.3 s after its services have started.
level_less_wait="$(awk -v ms="$(median game_level)" 'BEGIN { printf "%.1f", ms - 300 }')"
row "same, less the start scene's authored 0.3 s wait (ms)" "$bare_first" "$level_less_wait" \
    "$(ratio "$level_less_wait" "$bare_first")"
row "CPU per second while idle, the bare one at 60 Hz (ms)" "$(median bare_idle_second)" \
    "$(median game_idle_second)" "$(ratio "$(median game_idle_second)" "$(median bare_idle_second)")"
row "last frame → process ended (shut-down, ms)" "$(median bare_exit)" "$(median game_exit)" \
    "$(ratio "$(median game_exit)" "$(median bare_exit)")"
row "draw calls / quads / pixels filled per frame" "- / $quads / $fill" "$(median game_draws) / $quads / $fill" "-"
row "peak resident memory (MB)" "$(median bare_rss)" "$(median game_rss)" "$(ratio "$(median game_rss)" "$(median bare_rss)")"
row "peak resident memory, with the quads (MB)" "$(median quads_rss)" "-" "-"
row "pantrylab check, catalog ×1 / ×10 / ×100 (ms)" "-" \
    "$(median check_x1) / $(median check_x10) / $(median check_x100)" "$(ratio "$(median check_x100)" "$(median check_x1)")"
row "headless start-up to the level, catalog ×1 / ×100 (ms)" "-" \
    "$(median headless_x1) / $(median headless_x100)" "$(ratio "$(median headless_x100)" "$(median headless_x1)")"
