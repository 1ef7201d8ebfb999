#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop package: CPack's .deb from the build folder lists the installed tree (stripped
# binary, resources in share/clusterpop, desktop entry, hicolor icons, AppStream metadata) and
# depends on the shared libraries it links; unpacked into a scratch root, the desktop entry and
# the metadata validate, and the game runs headless from another folder, and again after the
# whole tree is moved, finding its resources beside its own executable.
#   package.sh BUILD/clusterpop SOURCE_DIR
set -euo pipefail
bin="$1"
build="$(cd "$(dirname "$bin")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    fail "cpack could not build the package"
}
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' > "$work/list"
for path in ./usr/games/clusterpop ./usr/share/games/clusterpop/Scenes/Main.json \
    ./usr/share/games/clusterpop/levels.csv ./usr/share/games/clusterpop/Sprites/gen/ball_blue.png \
    ./usr/share/games/clusterpop/Sounds/bgm.wav ./usr/share/applications/clusterpop.desktop \
    ./usr/share/metainfo/com.example.ClusterPop.metainfo.xml; do
    grep -qx "$path" "$work/list" || fail "$path is not in the package"
done
for size in 16 24 32 48 64 128 256 512; do
    grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/clusterpop.png" "$work/list" ||
        fail "no ${size}x${size} icon"
done
if grep -q '/Test/' "$work/list"; then
    fail "the package ships test scenes: $(grep '/Test/' "$work/list" | head -3)"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libbox2d fonts-dejavu-core; do
    grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

dpkg -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/clusterpop.desktop" ||
    fail "desktop entry does not validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.example.ClusterPop.metainfo.xml" \
    > "$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log"
    fail "AppStream metadata does not validate"
}
if readelf -S "$work/root/usr/games/clusterpop" | grep -q '\.debug_\|\.symtab'; then
    fail "the installed binary is not stripped"
fi

# From an unrelated folder, with nothing pointing at resources: the menu shows.
play() {
    local exe="$1" data="$2"
    mkdir -p "$work/elsewhere" "$data"
    (cd "$work/elsewhere" && printf 'frames 240\ndump\nquit\n' |
        env -u CLUSTERPOP_ASSETS HOME="$work/home" "$exe" --headless --script - --data-dir "$data")
}
out=$(play "$work/root/usr/games/clusterpop" "$work/data1") || fail "the installed game failed: $out"
grep -q '"PanelMain":"shown"' <<< "$out" || fail "the installed game shows no menu: $out"
mv "$work/root/usr" "$work/moved"
out=$(play "$work/moved/games/clusterpop" "$work/data2") || fail "the moved game failed: $out"
grep -q '"PanelMain":"shown"' <<< "$out" || fail "the moved game shows no menu: $out"
echo "package: $(basename "$deb"), $(wc -l < "$work/list") entries, $(du -k "$deb" | cut -f1) KiB; installed and moved game start"
