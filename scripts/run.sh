#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (extra arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release
exec build/release/app/plinkora "$@"
