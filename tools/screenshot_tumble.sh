#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's Tumble screenshots of the real game in a window under Xvfb:
#   bash tools/screenshot_tumble.sh [build-dir] [out-dir]
# Writes tumble_fall.png (the balls dropping in), tumble_settled.png, tumble_pop.png (the pile
# falling after a pop at its bottom) and the side-by-side tumble.png.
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
mkdir -p "$work/data"
# A returning player with a charge on the bomb, so a count shows beside the dimmed buttons.
sqlite3 "$work/data/settings.db" "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);
  INSERT INTO entries VALUES ('guideUn', 'int', 2);
  INSERT INTO entries VALUES ('tumbleGuideUn', 'int', 1);
  INSERT INTO entries VALUES ('tumbleChargemBtnBombUn', 'int', 2);"

DISPLAY="$display" SDL_AUDIODRIVER=dummy python3 - "$bin" "$work/data" "$out" <<'PY'
import json, math, subprocess, sys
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
send("frames 120", "click Canvas/PanelsRoot/PanelMain/BtnTumble",
     "click Canvas/PanelsRoot/PanelTumbleMap/card/btnPlay", "frames 23",
     f"screenshot {out}/tumble_fall.png")
d = dump()
while not (d["settled"] and d["canPlay"]):
    send("frames 10")
    d = dump()
send(f"screenshot {out}/tumble_settled.png")
balls = d["balls"]
touch = 0.35 + 64 * 10 / 1920
def cluster(i):
    seen, todo = {i}, [i]
    while todo:
        a = balls[todo.pop()]
        for j, b in enumerate(balls):
            if j not in seen and b["type"] == a["type"] and math.hypot(a["x"] - b["x"], a["y"] - b["y"]) < touch:
                seen.add(j); todo.append(j)
    return seen
# The lowest cluster: the most of the pile comes down after it.
low = min((i for i in range(len(balls)) if len(cluster(i)) >= 3), key=lambda i: balls[i]["y"])
send(f"tapball {low}", "frames 22", f"screenshot {out}/tumble_pop.png", "quit")
game.stdin.close()
game.wait()
PY
if command -v convert >/dev/null; then
  convert "$out/tumble_fall.png" "$out/tumble_settled.png" "$out/tumble_pop.png" +append -resize 1200x "$out/tumble.png"
fi
echo "screenshots in $out"
