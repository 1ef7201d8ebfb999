#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots of the real game in a window under Xvfb:
#   bash tools/screenshot.sh [build-dir] [out-dir]
# For a phone held upright (390 x 844), a phone on its side (844 x 390) and a desktop window
# (1280 x 720): SIZE-menu.png, SIZE-guide.png, SIZE-board.png, SIZE-pop.png and
# SIZE-pause.png, then screenshots.png (the phone's menu, board and pop side by side) and
# layouts.png (the board at the three sizes).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$(mkdir -p "${2:-$root/docs}" && cd "${2:-$root/docs}" && pwd)"
bin="$build/clusterpop"
[ -x "$bin" ] || { echo "build the game first (make run or make test): $bin is missing" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install -y xvfb)" >&2; exit 1; }
work=$(mktemp -d)
. "$root/tests/e2e/lib/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work" || { echo "Xvfb could not start a display" >&2; exit 1; }

# Drives the game through standard input, reading its state to pick a ball with a neighbour.
DISPLAY="$display" SDL_AUDIODRIVER=dummy python3 - "$bin" "$work/data" "$out" <<'PY'
import json, shutil, subprocess, sys
binary, data, out = sys.argv[1:4]

def shoot(size, name):
    shutil.rmtree(data, ignore_errors=True)
    game = subprocess.Popen([binary, "--data-dir", data, "--seed", "7", "--window", size, "--script", "-"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    def send(*lines):
        for l in lines:
            game.stdin.write(l + "\n")
        game.stdin.flush()
    def dump():
        send("dump")
        return json.loads(game.stdout.readline())
    send("frames 70", f"screenshot {out}/{name}-menu.png", "click Canvas/PanelsRoot/PanelMain/BtnStart",
         "frames 130", f"screenshot {out}/{name}-guide.png", "click Canvas/PanelsRoot/PanelGuide/card/close",
         "frames 20", f"screenshot {out}/{name}-board.png")
    balls = dump()["balls"]
    def cluster(i):
        seen, todo = {i}, [i]
        while todo:
            a = balls[todo.pop()]
            for j, b in enumerate(balls):
                if j not in seen and b["type"] == a["type"] and (a["x"] - b["x"]) ** 2 + (a["y"] - b["y"]) ** 2 < 0.5:
                    seen.add(j); todo.append(j)
        return len(seen)
    best = max(range(len(balls)), key=cluster)
    send(f"tapball {best}", "frames 8", f"screenshot {out}/{name}-pop.png", "frames 60",
         "click Canvas/PanelsRoot/PanelGame/Bottom/mBtnPause", "frames 40", f"screenshot {out}/{name}-pause.png",
         "quit")
    game.stdin.close()
    game.wait()

for size, name in [("390x844", "phone"), ("844x390", "phone-landscape"), ("1280x720", "desktop")]:
    shoot(size, name)
PY
if command -v convert >/dev/null; then
  convert "$out/phone-menu.png" "$out/phone-board.png" "$out/phone-pop.png" +append -resize 1200x "$out/screenshots.png"
  convert "$out/phone-board.png" -resize x844 \( "$out/phone-landscape-board.png" -resize x390 \) \
      \( "$out/desktop-board.png" -resize x720 \) -background '#0b1030' -gravity center +append -resize 1600x "$out/layouts.png"
fi
echo "screenshots in $out"
