#!/usr/bin/env bash
# The game as a web page.
#   web.sh build [DIR]         installs what is missing (emscripten, Node, the browser tests'
#                              npm packages) and builds the site into DIR (default build/web):
#                              DIR/index.html is the page; copy the folder to any static host.
#   web.sh serve [PORT] [DIR]  serves DIR (default build/web) on http://127.0.0.1:PORT (default
#                              8080) with the headers the threaded build needs, until SIGTERM.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
# WEB_VARIANTS=single builds only the single-thread program (the page then runs it everywhere).
variants=${WEB_VARIANTS:-single threads}

usage() {
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

build() {
  local dir=${1:-build/web}
  # Node may come with its own npm (NodeSource's does), which Debian's npm package conflicts with.
  local packages=(emscripten binaryen nodejs)
  command -v npm >/dev/null || packages+=(npm)
  bash scripts/deps.sh "${packages[@]}"
  export NODE_PATH=/usr/share/nodejs
  # Emscripten's own cache is the system's; a user without write access gets one of their own.
  if [ ! -w /usr/share/emscripten/cache ]; then export EM_CACHE=${EM_CACHE:-$HOME/.cache/emscripten}; fi
  for variant in $variants; do
    local threads=OFF
    [ "$variant" = threads ] && threads=ON
    emcmake cmake -S . -B "build/web-$variant" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPLINKORA_WEB=ON -DPLINKORA_WEB_THREADS=$threads >/dev/null
    cmake --build "build/web-$variant" -j "$jobs" --target plinkora_web plinkora-icon plinkora-cli
  done

  rm -rf "$dir"
  mkdir -p "$dir/icons" "$dir/fonts"
  cp web/index.html web/manifest.webmanifest "$dir/"
  # The loader chooses among the programs built.
  local built
  built=$(for v in $variants; do printf "'%s'," "$v"; done)
  sed "s/^  var built = .*/  var built = [${built%,}];/" web/loader.js > "$dir/loader.js"
  for variant in $variants; do
    cp "build/web-$variant/app/plinkora-$variant".{js,wasm} "$dir/"
    if [ "$variant" = threads ]; then cp build/web-threads/app/plinkora-threads.worker.js "$dir/"; fi
  done
  # The desktop's fonts, so text takes the same room as in the window.
  for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    cp "/usr/share/fonts/truetype/dejavu/$font" "$dir/fonts/"
  done
  cp /usr/share/doc/fonts-dejavu-core/copyright "$dir/fonts/LICENSE" 2>/dev/null || true
  # The icons are painted by the game's own painter, in the browser build, under Node.
  for size in 192 512; do
    node "build/web-${variants%% *}/app/plinkora-icon.js" "$size" "$dir/icons/icon-$size.png"
  done

  # The service worker keeps every file; its cache is named after their contents, so a new
  # build replaces the old one.
  local files version
  files=$(cd "$dir" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)
  version=$(cd "$dir" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)
  local list
  list=$(echo "$files" | sed 's/.*/"&"/' | paste -sd, -)
  sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[$list]|" web/sw.js > "$dir/sw.js"

  if [ ! -d tests/web/node_modules ]; then (cd tests/web && npm ci --no-audit --no-fund); fi
  echo "site in $dir:"
  (cd "$dir" && for f in plinkora-*.js plinkora-*.wasm fonts/*.ttf; do
     printf '  %-30s %9d bytes, %9d gzip\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
   done)
}

serve() {
  local port=${1:-8080} dir=${2:-build/web}
  [ -f "$dir/index.html" ] || { echo "web.sh: no site in $dir (run: bash scripts/web.sh build)" >&2; exit 1; }
  exec python3 web/serve.py "$port" "$dir"
}

case "${1:-}" in
  build) shift; build "$@" ;;
  serve) shift; serve "$@" ;;
  *) usage ;;
esac
