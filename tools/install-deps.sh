#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a task needs, when they are missing:
#   tools/install-deps.sh game   building and running the game (make run)
#   tools/install-deps.sh test   all of that, and the tests', benchmarks' and package checks' tools
# As root it installs them with apt-get; otherwise it names what is missing and stops.
set -euo pipefail
game=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
)
test=(
  "${game[@]}"
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick python3 strace sqlite3 git
  desktop-file-utils appstream dpkg-dev binutils lintian man-db
)
case "${1:-test}" in
  game) packages=("${game[@]}") ;;
  test) packages=("${test[@]}") ;;
  *) echo "usage: $0 game|test" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
