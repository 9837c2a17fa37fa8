#!/usr/bin/env bash
# Installs what is missing, builds the game alone, and starts it (extra arguments go to the
# game). The tests, benchmarks and tools are left for scripts/test.sh: the same Release tree
# builds them when it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target plinkora -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build/release/app/plinkora "$@"
