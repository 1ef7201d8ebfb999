#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The resources the web site ships, in OUT/assets and OUT/fonts:
#   tools/web/pack-assets.sh OUT [DESKTOP_BUILD_DIR]      (default: build)
# The checkout's assets folder with the desktop build's generated sprites and sounds
# (DESKTOP_BUILD_DIR/generated: the desktop build's asset step must have run), in the forms
# that keep the first download small:
# - sounds: mono IMA ADPCM by clusterpop-web-sounds, at 22,050 Hz where a sound holds next to
#   nothing above 9.9 kHz (an eighth of the 16-bit 44.1 kHz files), else at its own rate (a
#   quarter); the game's own loader decodes them, on the desktop too;
# - images: the same pixels in smaller PNG files (deflate at its best, no alpha channel in an
#   opaque image), each checked pixel for pixel against its source and kept only if smaller;
# - fonts: DejaVu Sans and Sans Bold cut down to the Latin letters, punctuation and symbols
#   the three languages and the game's texts use (fontTools, Debian's python3-fonttools);
#   the build fails if a character of the language table has no glyph in them.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
desktop="${2:-$root/build}"
src="$root/assets"
gen="$desktop/generated"
sounds_tool="$desktop/tools/clusterpop-web-sounds"
[ -f "$gen/Sounds/bgm.wav" ] && [ -d "$gen/Sprites/gen" ] || {
    echo "web: the generated sprites and sounds are missing; build the desktop first (make build)" >&2
    exit 1
}
[ -x "$sounds_tool" ] || {
    echo "web: $sounds_tool is missing (make web builds it)" >&2
    exit 1
}
rm -rf "$out.tmp"
mkdir -p "$out.tmp/fonts"
cp -r "$src" "$out.tmp/assets"
# Generated files left in the checkout by an older build are replaced by this build's.
rm -rf "$out.tmp/assets/Sounds" "$out.tmp/assets/Sprites/gen"
mkdir -p "$out.tmp/assets/Sprites"
cp -r "$gen/Sprites/gen" "$out.tmp/assets/Sprites/gen"
"$sounds_tool" "$gen/Sounds" "$out.tmp/assets/Sounds"

while IFS= read -r -d '' png; do
    alpha=""
    format="PNG32"
    if [ "$(identify -format '%[opaque]' "$png")" = true ]; then
        alpha="-alpha off"
        format="PNG24"
    fi
    # shellcheck disable=SC2086
    convert "$png" $alpha -define png:compression-level=9 -define png:compression-filter=5 \
        -define png:compression-strategy=1 -strip "$format:$png.new"
    if [ "$(stat -c %s "$png.new")" -lt "$(stat -c %s "$png")" ] &&
        [ "$(compare -metric AE "$png" "$png.new" null: 2>&1)" = 0 ]; then
        mv "$png.new" "$png"
    else
        rm -f "$png.new"
    fi
done < <(find "$out.tmp/assets" -name '*.png' -print0)

# Pictures of more than a million pixels (the sky) ship as strips of 192 rows, NAME.strips
# listing NAME.0.strip, NAME.1.strip, ... (PNG files): the game decodes and uploads one strip a
# frame instead of holding the page for the whole picture. The strips put back together are
# checked pixel for pixel against the picture; else it ships as it was.
strip_rows=192
while IFS= read -r -d '' png; do
    read -r w h < <(identify -format '%w %h\n' "$png")
    [ $((w * h)) -gt 1000000 ] || continue
    base="${png%.png}"
    name="$(basename "$base")"
    alpha=""
    format="PNG32"
    if [ "$(identify -format '%[opaque]' "$png")" = true ]; then
        alpha="-alpha off"
        format="PNG24"
    fi
    # shellcheck disable=SC2086
    convert "$png" $alpha -crop "${w}x${strip_rows}" +repage +adjoin \
        -define png:compression-level=9 -define png:compression-filter=5 \
        -define png:compression-strategy=1 -strip "$format:$base.%d.strip"
    count=$(((h + strip_rows - 1) / strip_rows))
    strips=()
    for ((i = 0; i < count; i++)); do strips+=("$base.$i.strip"); done
    if [ "$(convert "${strips[@]/#/PNG:}" -append PNG32:- | compare -metric AE "$png" - null: 2>&1)" = 0 ]; then
        for ((i = 0; i < count; i++)); do echo "$name.$i.strip"; done >"$base.strips"
        rm -f "$png"
    else
        echo "web: $png kept whole: its strips do not put it back together" >&2
        rm -f "${strips[@]}"
    fi
done < <(find "$out.tmp/assets" -name '*.png' -print0)

# Every character of the game's own texts, plus Latin-1, Latin Extended-A and punctuation.
text="$out.tmp/text.txt"
find "$src" "$root/src" \( -name '*.csv' -o -name '*.json' -o -name '*.cpp' -o -name '*.h' \) \
    -print0 | sort -z | xargs -0 cat >"$text"
unicodes="U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2190-2193,U+20AC,U+2122,U+2212"
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    found=""
    for d in /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF; do
        [ -f "$d/$f" ] && found="$d/$f" && break
    done
    [ -n "$found" ] || {
        echo "web: $f not found (Debian package fonts-dejavu-core)" >&2
        exit 1
    }
    /usr/bin/python3 -m fontTools.subset "$found" --unicodes="$unicodes" --text-file="$text" \
        --no-hinting --output-file="$out.tmp/fonts/$f" 2>/dev/null
done
rm -f "$text"
/usr/bin/python3 "$root/tools/web/check-fonts.py" --text "$src/langs.csv" "$out.tmp"/fonts/*.ttf
# Templates and tables of JSON without their indentation: the same data, parsed the same (a
# file with a key twice is left as it is, as only its reader decides which one counts).
/usr/bin/python3 - "$out.tmp/assets" <<'PY'
import json, pathlib, sys
def once(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("a key twice")
    return dict(pairs)
for f in pathlib.Path(sys.argv[1]).rglob("*.json"):
    text = f.read_text(encoding="utf-8")
    try:
        data = json.loads(text, object_pairs_hook=once)
    except ValueError:
        continue
    f.write_text(json.dumps(data, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
PY
# What the first menu does not need moves into the package fetched after it.
/usr/bin/python3 "$root/tools/web/split-later.py" "$out.tmp"
rm -rf "$out"
mv "$out.tmp" "$out"
touch "$out/.stamp"
