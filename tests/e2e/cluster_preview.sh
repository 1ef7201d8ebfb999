#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The preview of a cluster through the state dump: a press shows the cluster the ball belongs
# to and its points, sliding off cancels without popping, a hover previews too, and a press
# released on the same ball pops exactly the balls previewed.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown, playable_ball

binary, src, work = sys.argv[1:4]
UNITS = 192  # canvas units per world unit

g = Game(binary, os.path.join(src, "assets"), os.path.join(work, "data"), "--seed", "21")
g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnStart", "frames 2")
assert d["preview"] is None
d = g.wait_for(lambda d: shown(d, "PanelGuide") or (d["canPlay"] and d["time"] > 4.5), 6, "play")
if shown(d, "PanelGuide"):
    d = g.run("click Canvas/PanelsRoot/PanelGuide/card/close", "frames 2")
d = g.wait_for(lambda d: d["canPlay"], 3, "taps")

i = playable_ball(d)
b = d["balls"][i]
x, y = b["x"] * UNITS, b["y"] * UNITS
d = g.run("down %f %f" % (x, y), "frames 1")
p = d["preview"]
assert p is not None and p["balls"][0] == i, p
n = len(p["balls"])
assert n >= 2 and p["points"] == 5 * n * n + 5, p
assert all(d["balls"][k]["type"] == b["type"] for k in p["balls"]), "one colour"
assert "+%d" % p["points"] in d["texts"].values(), "the points are shown on the board"

# Sliding off cancels: nothing pops on release elsewhere.
d = g.run("move %f %f" % (x, -1500), "frames 1")
assert d["preview"] is None, d["preview"]
d = g.run("up %f %f" % (x, -1500), "frames 30")
assert len(d["balls"]) == 72 and d["player"]["EliCount"] == 0

# Hovering previews the same cluster; a press released on it pops exactly those balls.
d = g.run("move %f %f" % (x, y), "frames 1")
assert d["preview"] == p, d["preview"]
popped = {(d["balls"][k]["x"], d["balls"][k]["y"]) for k in p["balls"]}
d = g.run("down %f %f" % (x, y), "frames 1", "up %f %f" % (x, y), "frames 30")
assert d["preview"] is None
left = {(q["x"], q["y"]) for q in d["balls"]}
assert len(d["balls"]) == 72 - n and not (left & popped), "the previewed balls popped"
assert d["player"]["EliCount"] == 1
g.quit()
assert not g.errors, g.errors
PY
