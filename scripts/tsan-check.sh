#!/usr/bin/env bash
# tsan-check.sh [cmake options...]: the game with every thread running beside the frames,
# under ThreadSanitizer. The engine's and the services' threading tests and the app session's
# runs (on threads, and on a host without them), then autoplay on both board sizes with
# --live-threads (deals and the services' work land when their workers are done, as in a
# window), items, adverts from the local ad network and a settings document whose promotion
# pictures download on workers too (checked to have been applied): 2,000 drops in all.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/tsan
cmake -S . -B "$build" -G Ninja "$@" -DPLINKORA_SANITIZE=thread -DPLINKORA_BENCHMARKS=OFF \
  >/dev/null
targets=(plinkora plinkora-cli plinkora-icon engine_tests engine_differential_tests cli_tests
  net_tests curl_tests adnet_tests desktop_tests ads_tests services_tests context_tests
  session_tests)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for suite in engine/engine_tests engine/differential/engine_differential_tests \
  tools/cli_tests platform/net/net_tests platform/curl/curl_tests platform/adnet/adnet_tests \
  platform/desktop/desktop_tests ads/ads_tests services/services_tests context/context_tests \
  app/session_tests; do
  (cd "$build/tests/$(dirname "$suite")" &&
    PLINKORA_SOURCE_DIR="$root" "./$(basename "$suite")" --gtest_brief=1) |
    tail -n 3
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '{"latency": 0.2, "reward_after": 1.0, "fill": [true, false, true]}\n' >"$tmp/ads.json"
# The promotion's pictures are downloaded on workers too: two records with file pictures.
"$build/plinkora-icon" 64 "$tmp/icon.png"
"$build/plinkora-icon" 256 "$tmp/full.png"
cat >"$tmp/settings.json" <<JSON
{"ShowCross": 1, "ShowCrossIngame": 1, "ShowAd": 1, "AppPromotion": [
 {"id": "sky", "name": "Sky Tiles", "package": "com.example.sky", "score": 3,
  "image": "file://$tmp/icon.png", "full_image": "file://$tmp/full.png",
  "link": "https://example.org/sky"},
 {"id": "moss", "name": "Moss Garden", "package": "com.example.moss", "score": 1,
  "image": "file://$tmp/icon.png", "full_image": "file://$tmp/full.png",
  "link": "market://details?id=com.example.moss"}]}
JSON
for size in 8 10; do
  if ! out=$("$build/app/plinkora" --data-dir "$tmp/run$size" --board-size "$size" \
    --headless --live-threads --autoplay 1000 --items --ad-network "$tmp/ads.json" --seed 7 \
    --settings-document "$tmp/settings.json" \
    2>"$tmp/err") || ! grep -q '"violations":0' <<<"$out"; then
    echo "live threads, board $size: $out" >&2
    tail -n 40 "$tmp/err" >&2
    exit 1
  fi
  # The run exercised what the document brings only if it was applied: both records' icons
  # were downloaded (on the workers) into the data folder.
  for icon in sky moss; do
    if [ ! -s "$tmp/run$size/data/Apps/$icon.png" ]; then
      echo "live threads, board $size: the settings document was not applied (no $icon icon)" >&2
      grep -m 3 -i 'settings document\|promotion' "$tmp/err" >&2 || true
      exit 1
    fi
  done
  echo "live threads, board $size: $out"
done
