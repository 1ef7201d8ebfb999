#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The toolchain and third-party libraries of the web build, made once into a cache under the
# web build folder and reused by every later build.
#
#   tools/web/build-deps.sh [BUILD_DIR]      (default: build-web)
#
# - Debian packages (as root, when missing): emscripten, chromium, npm, tcl (SQLite's
#   amalgamation), dpkg-dev (dpkg-source), python3-fonttools (the site's cut-down fonts).
# - npm packages into BUILD_DIR/node: acorn (emscripten needs it and does not depend on it),
#   puppeteer-core (drives the system's chromium; never `puppeteer`, which downloads a browser).
# - Libraries into BUILD_DIR/deps/prefix from Debian's source packages, fetched through a
#   private apt folder so the machine's apt set-up is never changed: SDL2, FreeType, SDL2_ttf,
#   SDL2_image (PNG through stb), Box2D, SQLite, and nlohmann-json's headers.
# Emscripten's ports would download from the internet; none are used (-sUSE_SDL=0).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build-web}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
deps="$build/deps"
prefix="$deps/prefix"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

# The cache is complete when its stamp names this version of the recipe.
recipe="1"  # raise when the recipe below changes, to rebuild the cache
# Our patches of the libraries count as part of the recipe.
recipe="$recipe-$(cat "$here"/patches/*.patch 2>/dev/null | sha256sum | cut -c1-12)"
stamp="$prefix/.complete"

# --- Debian packages -------------------------------------------------------------------------
packages=(emscripten chromium tcl8.6 dpkg-dev patch nodejs xz-utils python3-fonttools)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "web: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "web: these Debian packages are missing: ${missing[*]}" >&2
        echo "install them with: sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

# Debian's emscripten under node 18+: its fetch-based loader breaks the configure checks.
export NODE_OPTIONS="--no-experimental-fetch"

# --- npm packages ----------------------------------------------------------------------------
node_dir="$build/node"
if [ ! -f "$node_dir/node_modules/acorn/package.json" ] ||
    [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ]; then
    echo "web: installing npm acorn and puppeteer-core into $node_dir"
    mkdir -p "$node_dir"
    [ -f "$node_dir/package.json" ] || echo '{"name":"clusterpop-web-tools","private":true}' \
        >"$node_dir/package.json"
    # puppeteer-core never downloads a browser; the tests use Debian's chromium.
    (cd "$node_dir" && npm install --no-audit --no-fund --silent acorn@8 puppeteer-core@24)
fi
export NODE_PATH="$node_dir/node_modules"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    exit 0
fi

# --- Sources through a private apt folder ----------------------------------------------------
echo "web: building the third-party libraries into $prefix (once; later builds reuse them)"
started=$SECONDS
apt_dir="$deps/apt"
src="$deps/src"
rm -rf "$src" "$prefix" "$deps/work"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$src" "$prefix/include" \
    "$prefix/lib" "$deps/work"
# The machine's own archive entries, as source entries, in a folder of ours.
found=0
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
    found=1
done
if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list.d/main.list"
    found=1
fi
[ "$found" -eq 1 ] || {
    echo "web: no apt sources found to fetch Debian source packages from" >&2
    exit 1
}
apt_opts=(-o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/archives/partial"
apt-get "${apt_opts[@]}" -qq update
(cd "$src" && apt-get "${apt_opts[@]}" -qq source --download-only \
    libsdl2 freetype libsdl2-ttf libsdl2-image box2d sqlite3 >/dev/null)
unpack() {  # unpack NAME: the source tree with Debian's patches applied, in $src/NAME
    local dsc
    dsc="$(ls "$src"/"$1"_*.dsc | head -n1)"
    (cd "$src" && dpkg-source --no-check -x "$dsc" "$1" >/dev/null 2>&1)
}
for p in libsdl2 freetype libsdl2-ttf libsdl2-image box2d sqlite3; do unpack "$p"; done
# Our own changes on top of Debian's, each explained in its header: tools/web/patches/NAME-*.patch
# applies to the source package NAME.
for patch in "$here"/patches/*.patch; do
    [ -f "$patch" ] || continue
    name="$(basename "$patch")"
    name="${name%%-*}"
    patch -d "$src/$name" -p1 --forward --quiet <"$patch" || {
        echo "web: $(basename "$patch") does not apply to $name" >&2
        exit 1
    }
done

log() { echo "web:   $1 ($((SECONDS - started)) s)"; }
cm() {  # cm NAME SRC [cmake options…]: configure, build and install one CMake project
    local name="$1" dir="$2"
    shift 2
    local bdir="$deps/work/$name"
    emcmake cmake -S "$dir" -B "$bdir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$deps/work/$name.log" 2>&1 &&
        cmake --build "$bdir" -j"$jobs" >>"$deps/work/$name.log" 2>&1 &&
        cmake --install "$bdir" >>"$deps/work/$name.log" 2>&1 || {
        echo "web: building $name failed; its log:" >&2
        tail -n 40 "$deps/work/$name.log" >&2
        return 1
    }
    log "$name"
}

# SDL2's configure runs some three hundred checks on one core: start it first, and build the
# libraries that do not need it meanwhile.
cm SDL2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl_pid=$!

cm freetype "$src/freetype" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm box2d "$src/box2d" -DBUILD_SHARED_LIBS=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF \
    -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite: the amalgamation from the native configure, then one emcc compile.
(
    cd "$src/sqlite3"
    NODE_OPTIONS= ./configure --disable-tcl >"$deps/work/sqlite.log" 2>&1
    NODE_OPTIONS= make -j"$jobs" sqlite3.c sqlite3.h >>"$deps/work/sqlite.log" 2>&1
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -c sqlite3.c -o "$deps/work/sqlite3.o" >>"$deps/work/sqlite.log" 2>&1
    emar rcs "$prefix/lib/libsqlite3.a" "$deps/work/sqlite3.o"
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
) || {
    echo "web: building SQLite failed; its log:" >&2
    tail -n 40 "$deps/work/sqlite.log" >&2
    exit 1
}
log sqlite

# nlohmann-json is header-only: the header folder alone, never /usr/include on the path.
if [ -d /usr/include/nlohmann ]; then
    cp -r /usr/include/nlohmann "$prefix/include/"
else
    echo "web: nlohmann-json3-dev is missing (tools/install-deps.sh installs it)" >&2
    exit 1
fi

wait "$sdl_pid" || exit 1
cm SDL2_ttf "$src/libsdl2-ttf" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cm SDL2_image "$src/libsdl2-image" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

for lib in libSDL2.a libSDL2_ttf.a libSDL2_image.a libfreetype.a libbox2d.a libsqlite3.a; do
    [ -f "$prefix/lib/$lib" ] || {
        echo "web: $lib is missing from $prefix/lib after the build" >&2
        exit 1
    }
done
# The sources and build trees are not needed again; the cache is the prefix.
rm -rf "$deps/work" "$src"
echo "$recipe" >"$stamp"
log "third-party libraries ready"
