#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A panel opened over the board while an aimed power-up waits puts the power-up back: its icon
# goes, its button is at rest, the board takes taps again once the panel is closed, and
# nothing is charged or used. Every way a panel opens during play (the pause button, P,
# Escape, the first level's how-to sheet), for the bomb and the lightning, classic and Tumble.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import math, os, sqlite3, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown, TOUCH

binary, src, work = sys.argv[1:4]
assets = os.path.join(src, "assets")
P = "Canvas/PanelsRoot/"
BTN = P + "PanelGame/Bottom/"
count = 0


def data(entries):
    global count
    count += 1
    folder = os.path.join(work, "d%d" % count)
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    db.execute("CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
               "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL)")
    for k, v in entries:
        db.execute("INSERT INTO entries VALUES (?, 'int', ?)", (k, v))
    db.commit()
    db.close()
    return folder


def pair(d):
    # In the jar balls touch only within the search radius plus a grown collider.
    touch = TOUCH if d["mode"] == "classic" else 0.35 + 64 * 10 / 1920
    for i, a in enumerate(d["balls"]):
        for j, b in enumerate(d["balls"]):
            if i != j and a["type"] == b["type"] and math.hypot(a["x"] - b["x"], a["y"] - b["y"]) < touch:
                return i
    return None


# How the panel opens, the panel, how it is closed.
OPENERS = {
    "pause button": (["click " + BTN + "mBtnPause"], "PanelPause", ["click " + P + "PanelPause/card/btnContinue"]),
    "key P": (["key P"], "PanelPause", ["key P"]),
    "key Escape": (["key Escape"], "PanelPause", ["key Escape"]),
    "how-to sheet": ([], "PanelGuide", ["click " + P + "PanelGuide/card/close"]),
}
cases = [(mode, power, how) for mode in ("classic", "tumble") for power in ("mBtnBomb", "mBtnSame")
         for how in OPENERS if not (mode == "tumble" and how == "how-to sheet")]
failures = []


def case(mode, power, how):
    name = "%s %s, %s" % (mode, power, how)
    opens, panel, closes = OPENERS[how]
    entries = [("guideUn", 1 if how == "how-to sheet" else 2), ("tumbleGuideUn", 1)]
    if mode == "tumble":
        entries += [("tumbleCharge%sUn" % power, 2)]
    g = Game(binary, assets, data(entries), "--seed", "5")
    g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
    if mode == "tumble":
        # Tumble's button opens the level map; its Play plays the open level.
        g.run("click " + P + "PanelMain/BtnTumble", "click " + P + "PanelTumbleMap/card/btnPlay")
    else:
        g.run("click " + P + "PanelMain/BtnStart")
    if how == "how-to sheet":
        # Armed as the sheet comes up, 2 s after the set-up.
        d = g.run("seconds 1.8")
    else:
        d = g.wait_for(lambda d: d["canPlay"] and d["settled"] and d["balls"], 12, "taps")
    charges = d["tumble"]["charges"] if mode == "tumble" else None
    d = g.run("click " + BTN + power, "frames 2")
    assert d["armed"] == power and not d["canPlay"], (name, "not armed", d["armed"], d["canPlay"])
    d = g.run(*opens, "frames 30") if opens else g.wait_for(lambda d: shown(d, panel), 2, "the sheet")
    assert shown(d, panel), (name, d["panels"])
    assert d["armed"] is None, (name, "the icon stayed over the panel")
    d = g.run(*closes, "frames 5")
    assert not shown(d, panel), (name, d["panels"])
    d = g.wait_for(lambda d: d["canPlay"], 3, "taps after the panel")
    assert d["armed"] is None, name
    if mode == "tumble":
        assert d["tumble"]["charges"] == charges, (name, "charged", charges, d["tumble"]["charges"])
    # The board takes taps: a ball with a neighbour pops; no power-up goes off.
    d = g.wait_for(lambda d: d["settled"], 5, "the pile")
    i = pair(d)
    assert i is not None, name
    before = len(d["balls"])
    d = g.run("tapball %d" % i, "frames 20")
    assert len(d["balls"]) < before, (name, "the board ignored a tap")
    assert not {"bomb", "lighting"} & set(d["sounds"]), (name, d["sounds"])
    g.quit()
    assert not g.errors, (name, g.errors)


for c in cases:
    try:
        case(*c)
    except AssertionError as e:
        failures.append(str(e))
for f in failures:
    print("FAIL", f)
assert not failures, "%d of %d cases failed" % (len(failures), len(cases))
print("armed_panels: ok (%d cases)" % len(cases))
PY
