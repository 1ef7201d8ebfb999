#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keyboard on the headless game through the script's `key`: the first arrow shows the
# cursor, arrows move it, Return pops its cluster, 1 arms the bomb and Return fires it at the
# cursor, P and Escape pause and unpause, Escape on the main menu asks to quit and OK ends the
# program with status 0 (the lines after it are not run), and the menu's Quit button asks the
# same question with the same dialog.
# A key name the game does not know is a script error.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown, TOUCH
import math

binary, src, work = sys.argv[1:4]
assets = os.path.join(src, "assets")

def finish(g, *lines):
    """Sends the last lines (the game may end half-way through them) and waits for its end."""
    try:
        for l in lines:
            g.send(l)
        g.p.stdin.close()
    except BrokenPipeError:
        pass
    out = g.p.stdout.read()
    rc = g.p.wait(timeout=60)
    assert rc == 0, "exit status %d: %s" % (rc, g.stderr())
    return out

def has_neighbour(d, i):
    a = d["balls"][i]
    return any(j != i and b["type"] == a["type"] and math.hypot(a["x"] - b["x"], a["y"] - b["y"]) < TOUCH
               for j, b in enumerate(d["balls"]))

g = Game(binary, assets, os.path.join(work, "play"), "--seed", "3")
g.wait_for(lambda d: shown(d, "PanelMain"), 10, "the main menu")
g.run("click Canvas/PanelsRoot/PanelMain/BtnStart")
g.wait_for(lambda d: d["canPlay"], 5, "the level to open")
d = g.run("seconds 2.5")
if shown(d, "PanelGuide"):
    d = g.run("key Escape", "frames 2")
    assert not shown(d, "PanelGuide") and not shown(d, "PanelPause"), d["panels"]
assert d["cursor"] is None, "no cursor before a key"
d = g.run("key Right")
assert d["cursor"] is not None, "the first arrow shows the cursor"
start = d["cursor"]
d = g.run("key Right")
a, b = d["balls"][start], d["balls"][d["cursor"]]
assert b["x"] > a["x"] + 0.5 and abs(b["y"] - a["y"]) < 0.01, (a, b)

# Snake across the board to a ball with a neighbour of its colour, then pop it.
for step in range(100):
    if has_neighbour(d, d["cursor"]):
        break
    d = g.run("key " + ("Down" if step % 9 == 8 else "Right" if (step // 9) % 2 == 0 else "Left"))
assert has_neighbour(d, d["cursor"]), "no ball with a neighbour found"
before = len(d["balls"])
was = d["balls"][d["cursor"]]
d = g.run("key Return", "frames 30")
assert len(d["balls"]) < before, "Return popped the cursor's cluster"
assert d["cursor"] is not None and d["cursor"] < len(d["balls"])
# On the remaining ball nearest to where the cursor was.
away = lambda b: math.hypot(b["x"] - was["x"], b["y"] - was["y"])
assert abs(away(d["balls"][d["cursor"]]) - min(away(b) for b in d["balls"])) < 1e-3, (was, d["cursor"])

before = len(d["balls"])
d = g.run("key 1", "key Return", "frames 30")
assert len(d["balls"]) < before, "the bomb armed with 1 went off at the cursor"
assert "bomb" in d["sounds"], d["sounds"]

d = g.run("key P")
assert shown(d, "PanelPause")
d = g.run("key Left")
assert shown(d, "PanelPause"), "board keys do nothing under the pause menu"
d = g.run("key Escape")
assert not shown(d, "PanelPause")
d = g.run("key P", "click Canvas/PanelsRoot/PanelPause/card/btnMain", "frames 10")
assert shown(d, "PanelMain") and d["cursor"] is None, "the cursor is put away with the level"

d = g.run("key Escape")
assert d["modal"]["shown"] and d["modal"]["text"] == "Quit ClusterPop?", d["modal"]
d = g.run("key Escape")
assert not d["modal"]["shown"], "Escape cancels the question"
assert "Canvas/PanelsRoot/PanelMain/BtnQuit" in d["buttons"], "the desktop menu has Quit"
out = finish(g, "key Escape", "key Return", "frames 5", "dump")
assert out.strip() == "", "nothing runs after the game quit: " + out[:200]
if g.errors:
    raise AssertionError("errors in the log: %s" % g.errors)

# The same data folder: on a first run the spotlight lets only Play through.
g = Game(binary, assets, os.path.join(work, "play"))
g.wait_for(lambda d: shown(d, "PanelMain"), 10, "the main menu")
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnQuit", "frames 5")
assert d["modal"]["shown"] and d["modal"]["text"] == "Quit ClusterPop?", d["modal"]
assert finish(g, "click Canvas/PopupModal/btnConfirm", "frames 5", "dump").strip() == "", \
    "OK on the Quit button's question ends the program"
print("keys and quit ok")
PY

printf 'frames 2\nkey Enter\n' > "$work/bad.txt"
set +e
"$bin" --headless --assets "$src/assets" --data-dir "$work/bad" --script "$work/bad.txt" 2> "$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "an unknown key name should exit 2 (got $rc)"; exit 1; }
grep -q "script line 2: key needs one of" "$work/err.txt" || { echo "unexpected: $(cat "$work/err.txt")"; exit 1; }
echo "unknown key refused"
