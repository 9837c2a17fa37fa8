#!/usr/bin/env bash
# idle-cost.sh [BUILD_DIR] [RENDERER...]: what the game costs in a real 540 x 960 window
# under Xvfb, started afresh (a new data folder, adverts as by default) for each renderer
# (--renderer NAME; "default" gives none, for builds without the option; default: auto,
# then opengl):
#   home screen  10 s from 6 s after start, where only the decorations move
#   board        10 s on a game board with nothing moving
#   drag         10 s of a tray piece dragged to and fro over the board (xdotool, 60 moves
#                a second), the frames a player drives
#   minimised    10 s with the window unmapped, as a window manager does on minimising
# Prints CPU seconds (user + system, from /proc/PID/stat) for each, then the peak memory
# (VmHWM) and the threads. A benchmark, not a test. IDLE_COST_DISPLAY=:N uses a running X
# server instead of one of xvfb-run's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ $# -gt 0 ] && shift
renderers=("$@")
[ ${#renderers[@]} -gt 0 ] || renderers=(auto opengl)
game=$build/app/plinkora
[ -x "$game" ] || { echo "idle-cost: build $game first" >&2; exit 2; }

if [ -z "${IDLE_COST_INNER:-}" ]; then
  command -v xdotool >/dev/null || bash scripts/deps.sh xdotool
  export IDLE_COST_INNER=1
  if [ -n "${IDLE_COST_DISPLAY:-}" ]; then
    DISPLAY=$IDLE_COST_DISPLAY exec bash "$0" "$build" "${renderers[@]}"
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "${renderers[@]}"
fi

seconds=10
tick=$(getconf CLK_TCK)
pid=
data=
cleanup() {
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  [ -n "$data" ] && rm -rf "$data"
  pid=
  data=
}
trap cleanup EXIT

cpu_ticks() {
  # Fields 14 and 15 (utime, stime) after the command name, which may hold spaces.
  local stat
  stat=$(<"/proc/$pid/stat")
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

# measure LABEL [COMMAND...]: CPU seconds over the next 10 s, while COMMAND runs if given.
measure() {
  local label=$1 before after
  shift
  before=$(cpu_ticks)
  if [ $# -gt 0 ]; then "$@"; else sleep "$seconds"; fi
  after=$(cpu_ticks)
  awk -v r="$renderer" -v label="$label" -v t="$((after - before))" -v hz="$tick" \
    -v s="$seconds" 'BEGIN { printf "%-10s %-12s %6.2f CPU s in %d s\n", r, label, t / hz, s }'
}

# The canvas point (x, y; origin at its centre, y up) in window pixels.
at() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920
    printf "%d %d", w / 2 + x * s, h / 2 - y * s }'
}

# A tray piece held down and moved to and fro over the board for 10 s, one move per
# 1/60 s, in one xdotool command so that the moves keep their pace; released back on the
# tray, where it returns.
drag() {
  local -a steps
  local i x y
  read -r x y <<<"$(at 0 -540)"
  steps=(mousemove --window "$window" "$x" "$y" mousedown 1)
  for ((i = 0; i < seconds * 60; i++)); do
    read -r x y <<<"$(at $((((i % 120) < 60 ? i % 60 : 60 - i % 60) * 12 - 360)) \
      $((120 + (i % 37) * 8 - 140)))"
    steps+=(mousemove --window "$window" "$x" "$y" sleep 0.0166)
  done
  read -r x y <<<"$(at 0 -540)"
  steps+=(mousemove --window "$window" "$x" "$y" mouseup 1)
  xdotool "${steps[@]}"
}

for renderer in "${renderers[@]}"; do
  data=$(mktemp -d)
  log=$data/run.log
  choice=(--renderer "$renderer")
  [ "$renderer" = default ] && choice=()
  "$game" --data-dir "$data" --window 540x960 "${choice[@]}" --verbose 2>"$log" &
  pid=$!
  start=$(date +%s.%N)
  window=$(xdotool search --sync --name '^Plinkora$' | head -n1)
  sleep "$(awk -v s="$start" -v now="$(date +%s.%N)" 'BEGIN { w = s + 6 - now; printf "%.3f", (w > 0 ? w : 0) }')"
  chosen=$(sed -n 's/.*renderer \([a-z0-9]*\)$/\1/p' "$log" | head -n1)
  [ -n "$chosen" ] && renderer="$renderer($chosen)"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  measure "home screen"

  read -r x y <<<"$(at 0 -300)"
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 3
  grep -q "Log event scene main" "$log" || { echo "idle-cost: the play button was missed" >&2; exit 1; }
  measure "board"
  measure "drag" drag
  sleep 1

  xdotool windowunmap --sync "$window"
  sleep 1
  measure "minimised"
  xdotool windowmap --sync "$window"
  sleep 1
  kill -0 "$pid" || { echo "idle-cost: the game ended early; its log:" >&2; cat "$log" >&2; exit 1; }
  awk -v r="$renderer" '/^VmHWM/ { hwm = $2 } /^Threads/ { t = $2 }
    END { printf "%-10s peak %d MB, %d threads\n", r, hwm / 1024, t }' "/proc/$pid/status"
  cleanup
done
