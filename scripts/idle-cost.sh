#!/usr/bin/env bash
# idle-cost.sh [BUILD_DIR]: CPU the game spends while nothing happens, in a real window
# under Xvfb: 10 s on the home screen, 10 s on a game board with nothing moving, and 10 s
# minimised (the window unmapped, which is what a window manager does on minimising).
# Prints CPU seconds (user + system, from /proc/PID/stat) for each; a benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game=$build/app/plinkora
[ -x "$game" ] || { echo "idle-cost: build $game first" >&2; exit 2; }

if [ -z "${IDLE_COST_INNER:-}" ]; then
  command -v xdotool >/dev/null || bash scripts/deps.sh xdotool
  export IDLE_COST_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

seconds=10
tick=$(getconf CLK_TCK)
data=$(mktemp -d)
log=$data/run.log
"$game" --data-dir "$data" 2>"$log" &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$data"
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

measure() {
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v label="$1" -v t="$((after - before))" -v hz="$tick" -v s="$seconds" \
    'BEGIN { printf "%-28s %6.2f CPU s in %d s\n", label, t / hz, s }'
}

window=$(xdotool search --sync --name '^Plinkora$' | head -n1)
sleep 2
measure "home screen"

# The play button sits 300 canvas units below the centre of the letterboxed canvas.
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920; print s }')
play_y=$(awk -v h="$HEIGHT" -v s="$scale" 'BEGIN { printf "%d", h / 2 + 300 * s }')
xdotool mousemove --window "$window" $((WIDTH / 2)) "$play_y" click 1
sleep 3
grep -q "Log event scene main" "$log" || { echo "idle-cost: the play button was missed" >&2; exit 1; }
measure "game board, nothing moving"

xdotool windowunmap --sync "$window"
sleep 1
measure "minimised"

xdotool windowmap --sync "$window"
sleep 1
kill -0 "$pid" || { echo "idle-cost: the game ended early; its log:" >&2; cat "$log" >&2; exit 1; }
