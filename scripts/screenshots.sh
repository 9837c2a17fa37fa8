#!/usr/bin/env bash
# screenshots.sh PROGRAM OUT_DIR WIDTHxHEIGHT SCRIPT...: the game takes its own screenshots for
# the AppStream metainfo, one OUT_DIR/NAME.png per SCRIPT (NAME.json, played with a fixed seed
# in a WIDTHxHEIGHT window), all under one virtual X server so no real display is used or needed.
# PLINKORA_XVFB_SERVERNUM picks that server's number on a machine that shares them out;
# otherwise xvfb-run takes a free one.
set -euo pipefail
[ $# -ge 4 ] || {
  echo "usage: screenshots.sh PROGRAM OUT_DIR WIDTHxHEIGHT SCRIPT..." >&2
  exit 2
}

if [ -z "${PLINKORA_SCREENSHOTS_INNER:-}" ]; then
  server=(-a)
  [ -z "${PLINKORA_XVFB_SERVERNUM:-}" ] || server=(-n "$PLINKORA_XVFB_SERVERNUM")
  # No Wayland socket, no real sound device: the pictures come from the X server alone, and a
  # build never makes a noise.
  exec env -u WAYLAND_DISPLAY PLINKORA_SCREENSHOTS_INNER=1 SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=dummy xvfb-run "${server[@]}" -s "-screen 0 1600x1600x24" bash "$0" "$@"
fi

program=$1
out=$2
window=$3
shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
for script in "$@"; do
  name=$(basename "$script" .json)
  # A fresh home and data folder each: the first run of a new player, and nothing of the
  # builder's own game touched.
  mkdir -p "$tmp/$name/home"
  if ! HOME="$tmp/$name/home" "$program" --data-dir "$tmp/$name/data" --window "$window" \
    --seed 3 --script "$script" --screenshot "$tmp/$name.png" >/dev/null 2>"$tmp/$name.log"; then
    echo "screenshots.sh: $name failed:" >&2
    cat "$tmp/$name.log" >&2
    exit 1
  fi
  mv "$tmp/$name.png" "$out/$name.png"
done
