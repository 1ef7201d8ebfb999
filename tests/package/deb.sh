#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as a distribution would check it: CPack's .deb from the build folder holds
# the game in /usr/games and its resources in /usr/share/games/clusterpop (no test scenes), the
# manual page, copyright and changelogs, the desktop entry, icons and AppStream metadata under
# one id, and depends on the libraries it links and the font it loads. lintian --pedantic (info
# tags included), appstreamcli validate --pedantic and desktop-file-validate report nothing;
# the manual page formats without a warning; versions and dates agree. Unpacked into a scratch
# root, the game runs headless from another folder, and again after the whole tree is moved.
#   deb.sh BUILD/clusterpop SOURCE_DIR
set -euo pipefail
bin="$1"
src="$2"
build="$(cd "$(dirname "$bin")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
id=io.github.clusterpop.clusterpop
share=./usr/share/games/clusterpop

(cd "$build" && cpack -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    fail "cpack could not build the package"
}
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' > "$work/list"
for path in ./usr/games/clusterpop $share/Scenes/Main.json $share/levels.csv \
    $share/Sprites/gen/ball_blue.png $share/Sounds/bgm.wav $share/Icons/clusterpop.png \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/man/man6/clusterpop.6.gz ./usr/share/doc/clusterpop/copyright \
    ./usr/share/doc/clusterpop/changelog.Debian.gz ./usr/share/doc/clusterpop/changelog.gz; do
    grep -qx "$path" "$work/list" || fail "$path is not in the package"
done
for size in 16 24 32 48 64 128 256 512; do
    grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "$work/list" ||
        fail "no ${size}x${size} icon named $id"
done
if grep -q '/Test/\|/Test$' "$work/list"; then
    fail "the package ships test scenes: $(grep '/Test' "$work/list" | head -3)"
fi
if grep -q '^./usr/bin' "$work/list"; then
    fail "a game belongs in /usr/games, not /usr/bin"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libbox2d fonts-dejavu-core; do
    grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

# lintian prints one line per tag; with overrides (each with its reason) there must be none.
lintian --pedantic --display-info "$deb" > "$work/lintian.log" 2>&1 || true
if grep -E '^[EWIPX]: ' "$work/lintian.log"; then
    fail "lintian has remarks on the package (above)"
fi

dpkg -x "$deb" "$work/root"
root="$work/root"
out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) ||
    fail "desktop entry does not validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml" \
    > "$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log"
    fail "AppStream metadata does not validate"
}
if grep -vE '^$|Validation was successful\.$' "$work/appstream.log"; then
    fail "appstreamcli validate --pedantic has remarks (above)"
fi
# One id throughout: the desktop entry's name and icon, the component and its launchable.
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry's icon is not $id"
grep -q "<id>$id</id>" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the AppStream id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the AppStream launchable is not $id.desktop"

# The manual page formats cleanly and lists what --help lists.
zcat "$root/usr/share/man/man6/clusterpop.6.gz" > "$work/clusterpop.6"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$work/clusterpop.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has formatting warnings: $warnings"
for opt in $("$bin" --help | grep -oE '^  --[a-z-]+'); do
    grep -q "^\.B ${opt//-/\\\\-}" "$work/clusterpop.6" || fail "$opt of --help is not in the manual page"
done

# One version and release date: the package, its changelog, the AppStream release, the manual.
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$src/packaging/changelog.Debian" -S Version)" = "$version" ] ||
    fail "packaging/changelog.Debian's version is not the package's $version"
upstream=${version%-*}
release=$(grep -oE '<release version="[^"]*" date="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml" | head -1)
[ "$release" = "<release version=\"$upstream\" date=\"$(grep -oE '[0-9]{4}-[0-9]{2}-[0-9]{2}' <<< "$(head -1 "$work/clusterpop.6")")\"" ] ||
    fail "the newest AppStream release ($release) is not version $upstream of the manual page's date"

if readelf -S "$root/usr/games/clusterpop" | grep -q '\.debug_\|\.symtab\|\.comment'; then
    fail "the installed binary is not stripped"
fi

# From an unrelated folder, with nothing pointing at resources: the menu shows.
play() {
    local exe="$1" data="$2"
    mkdir -p "$work/elsewhere" "$data"
    (cd "$work/elsewhere" && printf 'frames 240\ndump\nquit\n' |
        env -u CLUSTERPOP_ASSETS HOME="$work/home" "$exe" --headless --script - --data-dir "$data")
}
out=$(play "$root/usr/games/clusterpop" "$work/data1") || fail "the installed game failed: $out"
grep -q '"PanelMain":"shown"' <<< "$out" || fail "the installed game shows no menu: $out"
mv "$root/usr" "$work/moved"
out=$(play "$work/moved/games/clusterpop" "$work/data2") || fail "the moved game failed: $out"
grep -q '"PanelMain":"shown"' <<< "$out" || fail "the moved game shows no menu: $out"
echo "package: $(basename "$deb"), $(wc -l < "$work/list") entries, $(du -k "$deb" | cut -f1) KiB; lintian, appstream and desktop entry clean; installed and moved game start"
