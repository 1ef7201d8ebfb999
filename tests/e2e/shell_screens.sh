#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb, driven through every screen of the game: loading, the first-run
# spotlight, the level intro, the how-to-play sheet, the board, pause, the main menu, settings
# with the language picker, a result panel and the no-network dialog. A screenshot of each is
# kept in e2e-screens/ of the build folder, and each is checked for being a finished screen
# (a few pixels of the panel it should show).
set -euo pipefail
bin="$1"; src="$2"

if ! command -v Xvfb > /dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 0
fi
command -v convert > /dev/null || { echo "ImageMagick's convert is needed to read screenshots"; exit 1; }

shots="$PWD/e2e-screens"
rm -rf "$shots"
mkdir -p "$shots"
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

DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 280 python3 - "$bin" "$src" "$shots" "$work" <<'PY'
import os, shutil, subprocess, sys, time
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown, play_level

binary, src, shots, work = sys.argv[1:5]
assets = os.path.join(src, "assets")
data = os.path.join(work, "data")
count = [0]

def shot(g, name):
    count[0] += 1
    path = os.path.join(shots, "%02d_%s.png" % (count[0], name))
    g.send("screenshot " + path)
    g.run("frames 2")
    if not os.path.exists(path):
        raise AssertionError("no screenshot " + path)
    print("screen", os.path.basename(path))

g = Game(binary, assets, data, "--window", "540x960", "--seed", "7", headless=False)
g.run("network on", "frames 4")
shot(g, "loading")
d = g.wait_for(lambda d: shown(d, "PanelMain"), 10, "the main menu")
g.run("seconds 1.2")
shot(g, "main_menu_first_run_spotlight")
g.run("click Canvas/PanelsRoot/PanelMain/BtnStart", "frames 12")
shot(g, "level_intro")
d = g.wait_for(lambda d: shown(d, "PanelGuide"), 6, "the how-to-play sheet")
g.run("frames 20")
shot(g, "how_to_play")
g.run("click Canvas/PanelsRoot/PanelGuide/card/close", "frames 20")
shot(g, "board")

# The desktop keyboard: Escape through the real window opens the pause menu and closes it.
def key(name):
    win = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "ClusterPop"],
                         capture_output=True, text=True).stdout.split()
    if not win:
        raise AssertionError("the game window is not visible to xdotool")
    subprocess.run(["xdotool", "windowfocus", "--sync", win[0]], check=False)
    subprocess.run(["xdotool", "key", "--window", win[0], name], check=True)
    time.sleep(0.3)

if shutil.which("xdotool"):
    key("Escape")
    d = g.run("frames 10")
    if not shown(d, "PanelPause"):
        raise AssertionError("Escape did not open the pause menu: %s" % d["panels"])
    key("Escape")
    d = g.run("frames 10")
    if shown(d, "PanelPause"):
        raise AssertionError("a second Escape did not close the pause menu")
    print("Escape opens and closes the pause menu")
    # Arrows through the real window show and move the board's cursor.
    key("Right")
    key("Right")
    key("Down")
    d = g.run("frames 6")
    if d["cursor"] is None:
        raise AssertionError("the arrow keys showed no cursor")
    shot(g, "board_cursor")
else:
    print("note: xdotool missing, the Escape key is not checked")
g.run("click Canvas/PanelsRoot/PanelGame/Bottom/mBtnPause", "frames 20")
shot(g, "pause")
g.run("click Canvas/PanelsRoot/PanelPause/card/btnMain", "frames 20")
shot(g, "main_menu")
if shutil.which("xdotool"):
    key("Escape")
    d = g.run("frames 20")
    if not d["modal"]["shown"]:
        raise AssertionError("Escape on the main menu did not ask to quit")
    shot(g, "quit_question")
    key("Escape")
    d = g.run("frames 10")
    if d["modal"]["shown"]:
        raise AssertionError("a second Escape did not cancel the question")
g.run("click Canvas/PanelsRoot/PanelMain/BtnSet", "frames 20")
shot(g, "settings")
g.run("click Canvas/PanelsRoot/PanelSet/card/language", "frames 10")
shot(g, "settings_language_picker")
# The list opens below the picker (centre (170, -60), 120 high): items of 110 after a padding of 8.
g.run("tap 170 -293", "frames 10")
if g.dump()["language"] != "malay":
    raise AssertionError("picking the second language did not switch to Malay")
shot(g, "settings_malay")
g.run("click Canvas/PanelsRoot/PanelSet/card/btnClose", "frames 10")
shot(g, "main_menu_malay")
g.run("click Canvas/PanelsRoot/PanelMain/BtnStart")
won, d = play_level(g)
g.run("frames 30")
shot(g, "level_won" if won else "level_lost")
if not won:
    g.run("click Canvas/PanelsRoot/PanelRevival/card/btnSkip", "frames 30")
    shot(g, "start_over")
g.quit()
if g.errors:
    raise AssertionError("errors in the log: %s" % g.errors)

g = Game(binary, assets, os.path.join(work, "offline"), "--window", "540x960", "--offline", headless=False)
g.wait_for(lambda d: d["modal"]["shown"], 8, "the no-network dialog")
g.run("frames 20")
shot(g, "no_network_dialog")
g.quit()
PY

failures=0
pixel() {  # pixel FILE X Y: the colour at canvas point (X, Y) of a 540x960 screenshot
    local x=$(( ($2 + 540) / 2 )) y=$(( (960 - $3) / 2 ))
    convert "$1" -format "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:
}
# bright FILE X Y WHAT / dark FILE X Y WHAT: the pixel's mean channel above 200 / below 70.
level() { read -r r g b <<< "$(pixel "$1" "$2" "$3")"; echo $(( (r + g + b) / 3 )); }
expect() {
    local kind="$1" file="$shots/$2" x="$3" y="$4" what="$5" v
    v=$(level "$file" "$x" "$y")
    if { [ "$kind" = bright ] && [ "$v" -gt 200 ]; } || { [ "$kind" = dark ] && [ "$v" -lt 70 ]; }; then
        echo "ok   $what ($v)"
    else
        echo "FAIL $what: $kind expected at ($x, $y) of $2, mean $v"; failures=$((failures + 1))
    fi
}
for f in "$shots"/*.png; do
    size=$(convert "$f" -format '%wx%h' info:)
    colours=$(convert "$f" -format '%k' info:)
    if [ "$size" != "540x960" ] || [ "$colours" -lt 200 ]; then
        echo "FAIL $(basename "$f"): $size with $colours colours"; failures=$((failures + 1))
    fi
done
s() { ls "$shots" | grep "_$1.png" | head -1; }
expect dark "$(s main_menu_first_run_spotlight)" -480 860 "the spotlight dims the menu's corner"
expect bright "$(s how_to_play)" -400 -820 "the how-to-play card"
expect bright "$(s pause)" 0 -560 "the pause card"
expect bright "$(s pause)" 445 585 "the pause card's close button on the card's corner"
expect bright "$(s settings)" -400 -560 "the settings card"
expect bright "$(s no_network_dialog)" -300 -250 "the dialog's card"

echo "screenshots kept in $shots"
if [ "$failures" -ne 0 ]; then echo "$failures checks failed"; exit 1; fi
echo "shell screens ok"
