#!/usr/bin/env bash
# The resources the web site ships, in OUT/assets and OUT/fonts:
#   tools/web/pack-assets.sh OUT
# The same files as the desktop's assets folder (generated sprites and sounds included, so the
# desktop build's asset step must have run), with sounds in a compact encoding.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
src="$root/assets"
[ -f "$src/Sounds/bgm.wav" ] && [ -d "$src/Sprites/gen" ] || {
    echo "web: the generated sprites and sounds are missing; build the desktop first (make build)" >&2
    exit 1
}
rm -rf "$out.tmp"
mkdir -p "$out.tmp/fonts"
cp -r "$src" "$out.tmp/assets"
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    found=""
    for d in /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF; do
        [ -f "$d/$f" ] && found="$d/$f" && break
    done
    [ -n "$found" ] || {
        echo "web: $f not found (Debian package fonts-dejavu-core)" >&2
        exit 1
    }
    cp "$found" "$out.tmp/fonts/$f"
done
rm -rf "$out"
mv "$out.tmp" "$out"
touch "$out/.stamp"
