#!/usr/bin/env bash
# web-test.sh [DIR]: the browser suite (tests/web) in Debian's Chromium, headless, against the
# site in DIR (default build/web, built first when it is missing). Screenshots go to
# $PLINKORA_SHOTS (default build/web-shots). Installs Chromium and the suite's npm packages
# when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/web}
[ -f "$dir/index.html" ] || bash scripts/web.sh build "$dir"
bash scripts/deps.sh chromium
if [ ! -d tests/web/node_modules ]; then (cd tests/web && npm ci --no-audit --no-fund); fi
export PLINKORA_SITE=$(realpath "$dir")
# Three test files at a time (most of a browser test is waiting): each has its own server port
# and profiles.
exec node --test --test-reporter=spec --test-concurrency=3 tests/web/*.test.js
