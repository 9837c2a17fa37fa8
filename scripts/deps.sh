#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; extra
# arguments name further packages (scripts outside CI ask for their own tools this way).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev fonts-dejavu-core libstb-dev
  clang-format xvfb xauth openbox x11-utils xdotool wmctrl
  dpkg-dev lintian desktop-file-utils appstream groff-base gettext
  clang libclang-rt-14-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
