#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots of the real game in a window under Xvfb:
#   bash tools/screenshot.sh [build-dir] [out-dir]
# Writes menu.png, board.png and pop.png, and a side-by-side screenshots.png.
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
import json, subprocess, sys
binary, data, out = sys.argv[1:4]
game = subprocess.Popen([binary, "--data-dir", data, "--seed", "7", "--window", "540x960", "--script", "-"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
def send(*lines):
    for l in lines:
        game.stdin.write(l + "\n")
    game.stdin.flush()
def dump():
    send("dump")
    return json.loads(game.stdout.readline())
send("frames 70", f"screenshot {out}/menu.png", "click Canvas/PanelsRoot/PanelMain/BtnStart", "frames 130",
     "click Canvas/PanelsRoot/PanelGuide/card/close", "frames 20", f"screenshot {out}/board.png")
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
send(f"tapball {best}", "frames 8", f"screenshot {out}/pop.png", "quit")
game.stdin.close()
game.wait()
PY
if command -v convert >/dev/null; then
  convert "$out/menu.png" "$out/board.png" "$out/pop.png" +append -resize 1200x "$out/screenshots.png"
fi
echo "screenshots in $out"
