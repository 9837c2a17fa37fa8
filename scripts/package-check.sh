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
while read -r language; do
  expected+=("share/locale/$language/LC_MESSAGES/plinkora.mo")
done < <(grep -v '^#' po/LINGUAS | grep .)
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
metainfo="$tmp/stage/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo"

echo "-- metainfo screenshots"
# Each <image> names the site's copy of a picture the game took of itself at build time,
# installed under share/plinkora/screenshots with the size the metainfo gives it.
images=$(tr -d '\n' <"$metainfo" | grep -o '<image[^>]*>[^<]*</image>' || true)
[ -n "$images" ] || fail "the metainfo has no screenshots"
while read -r image; do
  url=$(sed 's/.*>\([^<]*\)<.*/\1/' <<<"$image")
  declared=$(sed -n 's/.* width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2/p' <<<"$image")
  shot="$tmp/stage/share/plinkora/screenshots/$(basename "$url")"
  [ -s "$shot" ] || fail "the metainfo shows $url, but the package has no $(basename "$url")"
  [ "$(head -c4 "$shot" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "$shot is not a PNG"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$shot")
  [ "$width $height" = "$declared" ] ||
    fail "$(basename "$url") is ${width}x$height, the metainfo says '${declared/ /x}'"
  echo "$(basename "$url"): ${width}x$height"
done <<<"$images"

echo "-- Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >/dev/null
deb=$(ls "$tmp"/deb/*.deb)
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$(basename "$deb"): Depends: $depends"
# lintian also checks the man pages. No error or warning allowed; the informational tags are
# shown, and a hardening one fails too (the build applies dpkg-buildflags' hardening itself).
status=0
report=$(lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 \
  "$deb" 2>&1) || status=$?
grep -v -e '^running with root' -e '^N:' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings in $(basename "$deb")"
! grep -q '^[EWIPX]: [^ ]*: hardening-' <<<"$report" ||
  fail "lintian: $(basename "$deb") is not hardened as dpkg-buildflags would"

echo "-- the unpacked package runs"
dpkg-deb -x "$deb" "$tmp/root"
for program in plinkora plinkora-cli; do
  bash scripts/man-check.sh "$tmp/root/usr/games/$program" \
    "$tmp/root/usr/share/man/man6/$program.6.gz" || fail "the man page of $program is not complete"
done
game="$tmp/root/usr/games/plinkora"
[ "$("$game" --version)" = "plinkora $version" ] ||
  fail "plinkora --version says '$("$game" --version)', the package $version"
summary=$(HOME="$tmp/home" "$game" --data-dir "$tmp/data" --headless --autoplay 200 --seed 7)
echo "autoplay: $summary"
grep -q '"drops":200,.*"violations":0' <<<"$summary" || fail "autoplay from the package failed"
# It speaks German from its own catalogue, in a locale this machine need not have.
echo '[{"until":"btPlay","timeout":20},{"dump":"state"}]' >"$tmp/home.json"
spoken=$(HOME="$tmp/home" LANG=de_DE.UTF-8 "$game" --data-dir "$tmp/german" --headless \
  --script "$tmp/home.json" --seed 1)
grep -q '"language":"de"' <<<"$spoken" && grep -q '"Subtitle":"Teile einpassen' <<<"$spoken" ||
  fail "the packaged game does not speak German with LANG=de_DE.UTF-8"
echo "LANG=de_DE.UTF-8: the game's words in German"
if command -v xvfb-run >/dev/null; then
  xvfb=(xvfb-run -a)
  [ -z "${PLINKORA_XVFB_SERVERNUM:-}" ] || xvfb=(xvfb-run -n "$PLINKORA_XVFB_SERVERNUM")
  # In a window, where the text font is needed too.
  HOME="$tmp/home" "${xvfb[@]}" "$game" --data-dir "$tmp/data" --frames 3 --screenshot "$tmp/shot.png" \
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
