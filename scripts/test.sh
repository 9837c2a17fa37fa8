#!/usr/bin/env bash
# Installs what is missing, builds, and runs every check: format, the full suite,
# the threading tests under ThreadSanitizer and the full suite under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
export CTEST_OUTPUT_ON_FAILURE=1
jobs=$(nproc)

bash scripts/deps.sh
bash scripts/format-check.sh

echo "== release build and tests"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release -j "$jobs" --timeout 600

echo "== threading tests under ThreadSanitizer"
bash scripts/build.sh build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINKORA_SANITIZE=thread \
  -DPLINKORA_ENGINE_ONLY=ON -DPLINKORA_BENCHMARKS=OFF
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan -j "$jobs" --timeout 600

echo "== full suite under AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINKORA_SANITIZE=address \
  -DPLINKORA_BENCHMARKS=OFF
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build/asan -j "$jobs" --timeout 900
