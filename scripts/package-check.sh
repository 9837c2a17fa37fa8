#!/usr/bin/env bash
# package-check.sh [BUILD_DIR]: checks the installation and the Debian package of a built
# release tree (default build/release) without changing the machine: the installed layout,
# the desktop entry and AppStream metainfo, lintian on the .deb, the .deb's Depends against
# what its programs link, and the unpacked programs run from a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
app_id=org.plinkora.Plinkora
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "package-check: $*" >&2
  exit 1
}

echo "-- installed layout"
cmake --install "$build" --prefix "$tmp/stage" >/dev/null
expected=(
  games/plinkora games/plinkora-cli
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
  share/man/man6/plinkora.6.gz share/man/man6/plinkora-cli.6.gz
  share/doc/plinkora/copyright share/doc/plinkora/changelog.gz
)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
  [ -s "$tmp/stage/$file" ] || fail "cmake --install did not lay out $file"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 24 32 48 64 128 256 512; do
  icon="$tmp/stage/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$(head -c4 "$icon" | od -An -c | tr -d ' ')" = '211PNG' ] && [ "$width $height" = "$size $size" ] ||
    fail "the ${size}px icon is not a ${size}x${size} PNG"
done
desktop-file-validate "$tmp/stage/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$tmp/stage/share/metainfo/$app_id.metainfo.xml"

echo "-- Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >/dev/null
deb=$(ls "$tmp"/deb/*.deb)
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$(basename "$deb"): Depends: $depends"
# lintian also checks the man pages; no errors allowed, warnings shown.
status=0
report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
grep -v '^running with root' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian found errors in $(basename "$deb")"

echo "-- the unpacked package runs"
dpkg-deb -x "$deb" "$tmp/root"
game="$tmp/root/usr/games/plinkora"
[ "$("$game" --version)" = "plinkora $version" ] ||
  fail "plinkora --version says '$("$game" --version)', the package $version"
summary=$(HOME="$tmp/home" "$game" --data-dir "$tmp/data" --headless --autoplay 200 --seed 7)
echo "autoplay: $summary"
grep -q '"drops":200,.*"violations":0' <<<"$summary" || fail "autoplay from the package failed"
if command -v xvfb-run >/dev/null; then
  # In a window, where the text font is needed too.
  HOME="$tmp/home" xvfb-run -a "$game" --data-dir "$tmp/data" --frames 3 --screenshot "$tmp/shot.png" \
    2>"$tmp/window.log" || fail "plinkora in a window failed: $(cat "$tmp/window.log")"
  # The ad client's diagnostics are error lines by design ("Load Ad", an app-open advert
  # not loaded); any other error line is a fault.
  ! grep '^\[error\]' "$tmp/window.log" | grep -qv -e '^\[error\] Load Ad$' -e 'AppOpenAd' ||
    fail "plinkora in a window: $(cat "$tmp/window.log")"
  [ -s "$tmp/shot.png" ] || fail "plinkora in a window wrote no screenshot"
fi
"$tmp/root/usr/games/plinkora-cli" evaluate --board "$(printf '%s/' ........ ........ \
  ........ ........ ........ ........ ........ ........ | sed 's|/$||')" >/dev/null

echo "-- Depends covers every library the programs link"
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//; s/ //g')
for program in "$tmp"/root/usr/games/*; do
  for lib in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
    path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib {print $3}')
    [ -n "$path" ] || fail "$(basename "$program") needs $lib, which is not found"
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true)
    owner=${owner%%:*}
    [ -n "$owner" ] || fail "no package owns $path"
    grep -Fqx "$owner" <<<"$names" || fail "$(basename "$program") links $lib of $owner, not in Depends"
  done
done
echo "package-check: $(basename "$deb") passes"
