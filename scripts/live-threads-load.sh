#!/usr/bin/env bash
# live-threads-load.sh [RUNS] [GAME]: autoplay with --live-threads (the deals and the services'
# work land when their workers are done, as in a window) while a busy loop runs on every core
# and one more, so that a worker is often off the processor for long stretches. Every run
# must play all its drops without a violation: a wait for a worker that gives up too early
# is a false failure. GAME defaults to build/release/app/plinkora. Prints the failures.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
game=${2:-build/release/app/plinkora}
drops=1000
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: live-threads-load.sh [RUNS] [GAME]" >&2; exit 2; }
[ -x "$game" ] || { echo "no game at $game" >&2; exit 2; }

tmp=$(mktemp -d)
loops=()
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
  loops=()
}
trap 'stop_loops; rm -rf "$tmp"' EXIT
printf '{"latency": 0.2, "reward_after": 1.0, "fill": [true, false, true]}\n' >"$tmp/ads.json"

for ((i = 0; i <= $(nproc); i++)); do
  (while :; do :; done) &
  loops+=($!)
done

failed=0
for ((run = 1; run <= runs; run++)); do
  size=$((run % 2 == 0 ? 8 : 10))
  start=$(date +%s.%N)
  status=0
  out=$("$game" --data-dir "$tmp/run$run" --board-size "$size" --headless --live-threads \
    --autoplay "$drops" --items --ad-network "$tmp/ads.json" --seed "$run" 2>"$tmp/err") ||
    status=$?
  end=$(date +%s.%N)
  if [ "$status" -ne 0 ] || ! grep -q "\"drops\":$drops,.*\"violations\":0" <<<"$out"; then
    failed=$((failed + 1))
    echo "run $run (board $size): FAILED, status $status: $out" >&2
    grep -m 3 'Autoplay' "$tmp/err" >&2 || tail -n 3 "$tmp/err" >&2
  else
    awk -v r="$run" -v n="$size" -v s="$start" -v e="$end" \
      'BEGIN { printf "run %2d (board %2d): %6.1f s\n", r, n, e - s }'
  fi
done
stop_loops
echo "live threads under load: $failed of $runs runs failed"
[ "$failed" -eq 0 ]
