#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets alone with clang (build/fuzz) and runs each
# for SECONDS (default 20) on its committed corpus in fuzz/corpus. New inputs go to a
# temporary folder, so the committed corpus stays as it is; a crash leaves its input in
# build/fuzz/crashes and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DPLINKORA_FUZZ=ON -DPLINKORA_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$build" --target fuzzers -j "$(nproc)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$build/crashes"
failed=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$tmp/$name"
  # The game's log lines would drown the fuzzer's own; its report is kept for a failure.
  if ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/fuzz_$name" -max_total_time="$seconds" \
    -artifact_prefix="$build/crashes/$name-" "$tmp/$name" "$corpus" >"$tmp/$name.log" 2>&1; then
    echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "$tmp/$name.log")"
  else
    echo "fuzz_$name FAILED:" >&2
    grep -E -A30 'ERROR|==[0-9]+==|deadly signal' "$tmp/$name.log" | head -60 >&2
    failed=1
  fi
done
exit "$failed"
