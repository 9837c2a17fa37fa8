#!/usr/bin/env bash
# full-disk-cost.sh [BUILD_DIR] [DROPS...]: what a full disk costs a long game. Autoplays
# DROPS drops (default 2000 4000 8000) headless, once on a private tmpfs with room to spare
# and once on one so small that it fills early in the run, so that most drops meet a full
# disk; prints the seconds of each and their ratio, and fails when a full disk takes more
# than three times as long as room does. A benchmark, not a test: it needs a private mount
# namespace (root, or unshare allowed).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
shift || true
drops=("$@")
[ ${#drops[@]} -gt 0 ] || drops=(2000 4000 8000)
game=$(realpath "$build/app/plinkora")
[ -x "$game" ] || { echo "full-disk-cost: build $game first" >&2; exit 2; }
unshare -m true 2>/dev/null || { echo "full-disk-cost: no private mount namespace here" >&2; exit 2; }

# Seconds of one autoplay run on a fresh tmpfs of the given size at the data folder (what the
# run wrote lies beside the mount, outside it); its summary is added to $notes.
run() {
  local size=$1 n=$2 root start end
  root=$(mktemp -d)
  mkdir -p "$root/data"
  unshare -m bash -c '
    mount -t tmpfs -o size="$1" tmpfs "$2/data" || exit 1
    start=$(date +%s.%N)
    "$3" --data-dir "$2" --headless --autoplay "$4" --seed 3 >"$2/summary" 2>"$2/log" || true
    echo "$start $(date +%s.%N)" >"$2/times"
  ' _ "$size" "$root" "$game" "$n"
  read -r start end <"$root/times"
  local disk=room
  grep -q "disk is full" "$root/log" && disk=full
  echo "  tmpfs $size, $disk disk: $(cat "$root/summary")" >>"$notes"
  rm -rf "$root"
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

status=0
notes=$(mktemp)
trap 'rm -f "$notes"' EXIT
printf "%8s %10s %10s %7s\n" drops "room (s)" "full (s)" ratio
for n in "${drops[@]}"; do
  room=$(run 256m "$n")
  full=$(run 300k "$n")
  ratio=$(awk -v f="$full" -v r="$room" 'BEGIN { printf "%.2f", f / r }')
  printf "%8d %10s %10s %7s\n" "$n" "$room" "$full" "$ratio"
  cat "$notes"
  : >"$notes"
  awk -v q="$ratio" 'BEGIN { exit !(q > 3) }' && status=1
done
exit $status
