#!/usr/bin/env bash
# Installs what is missing, builds, and runs every check: format, the full suite, the
# browser build and its suite in headless Chromium, the installation and Debian package, the
# fuzz targets for a few seconds each, the threading tests under ThreadSanitizer and the full
# suite under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
export CTEST_OUTPUT_ON_FAILURE=1
jobs=$(nproc)

bash scripts/deps.sh
bash scripts/format-check.sh

echo "== release build and tests"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release -j "$jobs" --timeout 600

echo "== the game in the browser: both builds of the page, and its suite in headless Chromium"
# The suite checks the page against the release build's headless runs.
bash scripts/web.sh build build/web
PLINKORA_NATIVE=build/release/app/plinkora bash scripts/web-test.sh build/web

echo "== installation and the Debian package"
bash scripts/package-check.sh build/release

echo "== fuzz targets, briefly"
bash scripts/fuzz.sh 10

echo "== the whole game's threads under ThreadSanitizer"
# Sanitizer builds keep line tables only and optimise lightly: they build fast and still
# report exact lines.
light=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")
bash scripts/tsan-check.sh "${light[@]}"

echo "== full suite under AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh build/asan "${light[@]}" -DPLINKORA_SANITIZE=address \
  -DPLINKORA_BENCHMARKS=OFF
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build/asan -j "$jobs" --timeout 900
