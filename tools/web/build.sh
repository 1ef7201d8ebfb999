#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web site, from the toolchain to build-web/site:
#   tools/web/build.sh [BUILD_DIR]     (default: build-web; `make web` runs it)
# Needs the desktop build's generated sprites and sounds (make web builds them first).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-web}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

bash "$root/tools/web/build-deps.sh" "$build"
export NODE_OPTIONS="--no-experimental-fetch"
export NODE_PATH="$build/node/node_modules"

game="$build/game"
mkdir -p "$game"
# Resources: repacked each time, replaced only when they changed (a change relinks).
bash "$root/tools/web/pack-assets.sh" "$game/packed.new" "${DESKTOP_BUILD:-$root/build}"
if [ -d "$game/packed" ] && diff -r -q -x .stamp "$game/packed" "$game/packed.new" >/dev/null; then
    rm -rf "$game/packed.new"
else
    rm -rf "$game/packed"
    mv "$game/packed.new" "$game/packed"
fi

# The Closure Compiler shrinks the runtime's script (npm's native build, into the build
# folder's node packages); without npm's registry the site is built without it.
closure="$build/node/node_modules/.bin/google-closure-compiler"
if [ ! -x "$closure" ]; then
    echo "web: installing npm google-closure-compiler into $build/node"
    (cd "$build/node" && npm install --no-audit --no-fund --silent google-closure-compiler@20220202) ||
        echo "web: no closure compiler (npm failed): the script is left larger" >&2
fi
[ -x "$closure" ] && "$closure" --version >/dev/null 2>&1 || closure=""
# Configured every time (a few seconds): the closure compiler may have come or gone.
emcmake cmake -S "$root/web" -B "$game" -DCLUSTERPOP_WEB_DEPS="$build/deps/prefix" \
    -DCLUSTERPOP_WEB_CLOSURE="$closure" >"$game/configure.log" 2>&1 || {
    cat "$game/configure.log" >&2
    exit 1
}
cmake --build "$game" -j"$jobs" -- --no-print-directory
bash "$root/tools/web/make-site.sh" "$game" "$build/site"
# The manifest's screenshots, of this build in the browser.
env -u NODE_OPTIONS CLUSTERPOP_WEB_BUILD="$build" node "$root/tools/web/screenshots.mjs" --manifest "$build/site"
echo "web: site ready in $build/site (make web-serve serves it)"
