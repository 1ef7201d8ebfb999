#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb: the render test scene is drawn, its button is clicked through the
# script runner, and screenshots before and after the click are checked pixel by pixel:
# fills, tint, rotation, the refresh flash, text, the spotlight opening, a particle burst and
# the label the click shows.
set -euo pipefail
bin="$1"; src="$2"

if ! command -v Xvfb > /dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 0
fi
command -v convert > /dev/null || { echo "ImageMagick's convert is needed to read screenshots"; exit 1; }

work=$(mktemp -d)
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb "$work" || true
if [ -z "$display" ]; then
    echo "SKIP: Xvfb could not start a display: $(tail -3 "$work/xvfb.log" 2> /dev/null)"
    exit 0
fi

failures=0
# The pixel at a canvas point (canvas units, origin at the centre, +Y up): the 1080 x 1920
# canvas fills the 540 x 960 window exactly, so one pixel is two canvas units.
pixel() {
    local file="$1" x=$(( ($2 + 540) / 2 )) y=$(( (960 - $3) / 2 ))
    convert "$file" -format "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:
}
# expect FILE X Y R G B WHAT: the colour at canvas point (X, Y) within 16 per channel.
expect() {
    local file="$1" cx="$2" cy="$3" r="$4" g="$5" b="$6" what="$7" got
    got=$(pixel "$work/$file.png" "$cx" "$cy")
    read -r gr gg gb <<< "$got"
    local d
    for d in $((gr - r)) $((gg - g)) $((gb - b)); do
        if [ "${d#-}" -gt 16 ]; then
            echo "FAIL $what: at canvas ($cx, $cy) of $file.png expected $r $g $b, got $got"
            failures=$((failures + 1))
            return
        fi
    done
    echo "ok   $what ($got)"
}
bg="16 32 64"  # the camera's background #102040

# Share of a crop (pixels WxH+X+Y) whose colour passes an ImageMagick fx test.
share() {
    convert "$work/$1.png" -crop "$2" +repage -fx "$3 ? 1 : 0" -format '%[fx:mean]' info:
}
# Width in pixels of the box around the pixels of a crop that pass an fx test.
spread() {
    convert "$work/$1.png" -crop "$2" +repage -fx "$3 ? 1 : 0" -trim -format '%w' info: 2> /dev/null || echo 0
}
check() {  # check WHAT AWK-CONDITION (over the variables given as v=...) VALUES...
    local what="$1" cond="$2"; shift 2
    if awk "$@" "BEGIN { exit !($cond) }"; then echo "ok   $what ($*)"; else
        echo "FAIL $what ($*)"; failures=$((failures + 1)); fi
}

# The render test scene drawn by one renderer: "auto" is the game's own choice for this machine,
# "opengl" forces SDL's OpenGL renderer, so both paths are checked whichever one a machine picks.
scene_checks() {
    local r="$1" renv=()
    [ "$r" = auto ] || renv=(SDL_RENDER_DRIVER="$r")
    echo "-- renderer: $r"
    cat > "$work/$r-script.txt" <<SCRIPT
frames 20
screenshot $work/$r-before.png
frames 3
click Canvas/Button
frames 20
screenshot $work/$r-after.png
frames 3
dump
quit
SCRIPT

    set +e
    env "${renv[@]}" DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 120 "$bin" --assets "$src/assets" \
        --data-dir "$work/data" --scene Scenes/Test/RenderTest --window 540x960 \
        --script "$work/$r-script.txt" > "$work/$r-out.txt" 2> "$work/$r-err.txt"
    rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
        echo "clusterpop exited with $rc"; cat "$work/$r-err.txt"; exit 1
    fi
    for f in before after; do
        [ -s "$work/$r-$f.png" ] || { echo "no $r-$f.png was written"; cat "$work/$r-err.txt"; exit 1; }
    done
    [ "$(convert "$work/$r-after.png" -format '%wx%h' info:)" = "540x960" ] || {
        echo "screenshot size is $(convert "$work/$r-after.png" -format '%wx%h' info:), not 540x960"; exit 1; }

    # Not blank: many colours and a real spread of brightness.
    colours=$(convert "$work/$r-after.png" -format '%k' info:)
    [ "$colours" -gt 20 ] || { echo "FAIL the screenshot has only $colours colours"; failures=$((failures + 1)); }

    expect "$r-after" -400 700 255 0 0 "horizontal fill keeps its left half"
    expect "$r-after" -260 700 $bg "horizontal fill leaves its right half"
    expect "$r-after" 0 600 0 255 0 "vertical fill keeps its bottom quarter"
    expect "$r-after" 0 760 $bg "vertical fill leaves the rest"
    expect "$r-after" 400 760 0 0 255 "radial fill covers the top-right quarter"
    expect "$r-after" 280 760 $bg "radial fill leaves the top-left quarter"
    expect "$r-after" 400 640 $bg "radial fill leaves the bottom-right quarter"
    expect "$r-after" -340 350 255 255 0 "rotated square: centre"
    expect "$r-after" -220 350 255 255 0 "rotated square: its corner points along +X"
    expect "$r-after" -255 435 $bg "rotated square: the unrotated corner is empty"
    expect "$r-after" 0 350 255 0 255 "tinted circle: centre"
    expect "$r-after" 80 430 $bg "tinted circle: outside the disc"
    expect "$r-after" 340 350 255 128 128 "refresh flash at half strength"
    expect "$r-after" -250 -350 255 255 255 "spotlight: the opening shows what is under it"
    expect "$r-after" -450 -350 64 64 64 "spotlight: the rest is dimmed"
    expect "$r-after" -250 -200 64 64 64 "spotlight: above the opening is dimmed"
    expect "$r-after" -520 -350 $bg "spotlight: nothing outside its rectangle"
    expect "$r-after" -420 -750 255 136 0 "button face"
    expect "$r-after" -465 -685 $bg "button: nine-sliced round corner"

    # Text: the title's box holds white glyphs and their dark outline on the background.
    title="500x80+20+440"
    white=$(share "$r-after" "$title" "r>0.9 && g>0.9 && b>0.9")
    dark=$(share "$r-after" "$title" "r<0.1 && g<0.1 && b<0.12")
    check "title text drawn, with an outline" "w > 0.05 && w < 0.6 && d > 0.01" -v w="$white" -v d="$dark"
    small=$(share "$r-after" "300x40+110+520" "r>0.6 && g>0.6 && b>0.6")
    check "small left-aligned text drawn" "s > 0.01" -v s="$small"

    # The burst: cyan particles around (300, -350) that spread out between the two screenshots
    # and have left the centre by the second.
    burst="240x240+300+535"
    is_cyan="r<0.2 && g>0.8 && b>0.8"
    cyan=$(share "$r-after" "$burst" "$is_cyan")
    check "particle burst visible" "c > 0.02" -v c="$cyan"
    before_w=$(spread "$r-before" "$burst" "$is_cyan")
    after_w=$(spread "$r-after" "$burst" "$is_cyan")
    check "particles spread out over time" "a > b + 20 && b > 0" -v b="$before_w" -v a="$after_w"
    expect "$r-after" 300 -350 $bg "particles have left the burst's centre"

    # The click: the label is hidden before and shown after.
    expect "$r-before" 120 -750 $bg "label hidden before the click"
    expect "$r-after" 120 -750 0 192 0 "label shown after the click"
    got=$(grep -o '"renderer":"[a-z0-9]*"' "$work/$r-out.txt" | cut -d'"' -f4)
    check "$r: the game drew with the $2 renderer" "g == w" -v g="$got" -v w="$2"
}

# Without a GPU (no DRM render node, no NVIDIA device) OpenGL would draw on the CPU, and the
# game draws with SDL's software renderer instead.
auto_renderer=software
if compgen -G "/dev/dri/renderD*" > /dev/null || [ -e /dev/nvidia0 ]; then auto_renderer=opengl; fi
scene_checks auto "$auto_renderer"
scene_checks opengl opengl

# A real click: xdotool presses the mouse on the button of a 600 x 800 window, wider than the
# reference's shape, so the window's pointer goes through SDL, the canvas's mapping (the canvas
# grows sideways to 1440 x 1920) and the event system.
if command -v xdotool > /dev/null; then
    cat > "$work/script2.txt" <<SCRIPT
frames 240
screenshot $work/real.png
frames 2
quit
SCRIPT
    DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 120 "$bin" --assets "$src/assets" \
        --data-dir "$work/data" --scene Scenes/Test/RenderTest --window 600x800 \
        --script "$work/script2.txt" > "$work/out2.txt" 2> "$work/err2.txt" &
    game_pid=$!
    # The canvas point (-270, -750) in a 600 x 800 window: scale 800/1920, no bars.
    bx=$(awk 'BEGIN { printf "%d", (720 - 270) * 800 / 1920 }')
    by=$(awk 'BEGIN { printf "%d", (960 + 750) * 800 / 1920 }')
    win=$(DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --name ClusterPop | head -1 || true)
    if [ -n "$win" ]; then
        sleep 0.5
        # Drawing in software must not load the OpenGL driver at all: that is where the memory
        # goes (Mesa's LLVM alone is 54 MiB resident).
        if [ "$auto_renderer" = software ]; then
            pid=$(pgrep -P "$game_pid" -f clusterpop | head -1 || true)
            if [ -z "$pid" ]; then
                echo "FAIL the game's process was not found"; failures=$((failures + 1))
            elif grep -qE 'libGL|libLLVM|_dri\.so' "/proc/$pid/maps"; then
                echo "FAIL the software renderer loaded OpenGL: $(grep -oE '[^/]*(libGL|libLLVM|_dri\.so)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
                failures=$((failures + 1))
            else
                echo "ok   drawing in software loads no OpenGL library"
            fi
        fi
        DISPLAY="$display" xdotool mousemove --window "$win" "$bx" "$by"
        sleep 0.2
        DISPLAY="$display" xdotool click --window "$win" 1
    else
        echo "FAIL the game window did not appear for xdotool"; failures=$((failures + 1))
    fi
    wait "$game_pid" || { echo "FAIL the second run exited with $?"; cat "$work/err2.txt"; failures=$((failures + 1)); }
    if [ -s "$work/real.png" ]; then
        # Canvas point (120, -750), on the label.
        lx=$(awk 'BEGIN { printf "%d", (720 + 120) * 800 / 1920 }')
        got=$(convert "$work/real.png" -format "%[fx:round(255*p{$lx,$by}.r)] %[fx:round(255*p{$lx,$by}.g)] %[fx:round(255*p{$lx,$by}.b)]" info:)
        [ "$got" = "0 192 0" ] && echo "ok   a real mouse click on the wider window shows the label" \
            || { echo "FAIL after a real mouse click the label pixel is $got"; failures=$((failures + 1)); }
        bar=$(convert "$work/real.png" -format "%[fx:round(255*p{20,300}.r)] %[fx:round(255*p{20,300}.g)] %[fx:round(255*p{20,300}.b)]" info:)
        [ "$bar" = "$bg" ] && echo "ok   no band: the window's edge is the canvas's background" \
            || { echo "FAIL the window's edge is $bar, not the background $bg"; failures=$((failures + 1)); }
    else
        echo "FAIL no screenshot from the second run"; failures=$((failures + 1))
    fi
else
    echo "note: xdotool missing, real mouse click not checked"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed; log:"; cat "$work/err.txt"
    mkdir -p "${CLUSTERPOP_ARTIFACTS:-/tmp}"
    cp "$work/auto-after.png" "${CLUSTERPOP_ARTIFACTS:-/tmp}/window_render_after.png" 2> /dev/null || true
    exit 1
fi
echo "window render ok"
