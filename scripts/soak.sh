#!/usr/bin/env bash
# soak.sh [DROPS]: long autoplay runs on each board size with the real store, outside CI:
# once under ASan + UBSan, once under ThreadSanitizer, once in Release with the drops per
# second and the peak memory. Each run must play every drop without a violation or a
# sanitizer report, leave a store that opens cleanly and a log under its size limit.
set -euo pipefail
cd "$(dirname "$0")/.."
drops=${1:-100000}
[[ "$drops" =~ ^[1-9][0-9]*$ ]] || { echo "usage: soak.sh [DROPS]" >&2; exit 2; }

light=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")
bash scripts/build.sh build/asan "${light[@]}" -DPLINKORA_SANITIZE=address -DPLINKORA_BENCHMARKS=OFF
# The whole game under TSan: the CI's TSan build is the engine's alone.
bash scripts/build.sh build/tsan-app "${light[@]}" -DPLINKORA_SANITIZE=thread \
  -DPLINKORA_BENCHMARKS=OFF
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
log_limit=$((1 << 20))
failed=0

# peak_of OUT ERR COMMAND...: runs the command with its output in OUT and ERR and prints its
# peak resident memory in KiB: from /usr/bin/time when it is installed, else the kernel's
# high-water mark sampled while it runs. Returns the command's status.
peak_of() {
  local out=$1 err=$2 status=0
  shift 2
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' -o "$tmp/peak" "$@" >"$out" 2>"$err" || status=$?
    tail -1 "$tmp/peak"
    return "$status"
  fi
  "$@" >"$out" 2>"$err" &
  local pid=$! peak=0 hwm
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && peak=$hwm
    sleep 0.2
  done
  wait "$pid" || status=$?
  echo "$peak"
  return "$status"
}

soak() {
  local mode=$1 build=$2 size=$3
  shift 3
  local data="$tmp/$mode-$size" game="$build/app/plinkora"
  local start end peak status=0
  start=$(date +%s.%N)
  # The sanitizer options are exported in the substitution's subshell only.
  peak=$(
    [ $# -eq 0 ] || export "$@"
    peak_of "$tmp/out" "$tmp/err" "$game" --data-dir "$data" --board-size "$size" --headless \
      --autoplay "$drops" --seed 1
  ) || status=$?
  end=$(date +%s.%N)
  local why=""
  [ "$status" -eq 0 ] || why="exit status $status"
  grep -q "\"drops\":$drops,.*\"violations\":0" "$tmp/out" || why="${why:+$why, }summary $(cat "$tmp/out")"
  ! grep -qE 'Sanitizer|runtime error' "$tmp/err" || why="${why:+$why, }sanitizer report"
  "$game" --data-dir "$data" --board-size "$size" prefs list >/dev/null 2>"$tmp/prefs" &&
    [ ! -s "$tmp/prefs" ] || why="${why:+$why, }the store does not open cleanly"
  local log="$data/state/plinkora.log"
  [ "$(stat -c %s "$log")" -le "$log_limit" ] || why="${why:+$why, }log over its limit"
  awk -v m="$mode" -v n="$size" -v d="$drops" -v s="$start" -v e="$end" -v p="$peak" \
    'BEGIN { printf "%-8s %2d  %8d drops  %8.1f s  %8.0f drops/s  peak %6.1f MB\n",
             m, n, d, e - s, d / (e - s), p / 1024 }'
  if [ -n "$why" ]; then
    echo "  FAILED: $why" >&2
    tail -5 "$tmp/err" >&2
    failed=1
  fi
}

for size in 8 10; do
  soak asan build/asan "$size" ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1
  soak tsan build/tsan-app "$size" TSAN_OPTIONS=halt_on_error=1
  soak release build/release "$size"
done
exit "$failed"
