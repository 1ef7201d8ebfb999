#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tumble on the headless game: the level drops its balls into the jar and taps wait until the
# pile has settled; a pop lets the balls above it fall; two tap orders on the same deal end
# with different scores; Great and Excellent pops earn charges and a power-up without one
# only refuses; the classic progress is never touched; and the same seed and taps replay
# exactly.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import json, math, os, subprocess, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, clusters, shown

binary, src, work = sys.argv[1:4]
assets = os.path.join(src, "assets")
MENU = "Canvas/PanelsRoot/PanelMain/"
BTN = "Canvas/PanelsRoot/PanelGame/Bottom/"
# Touching: the search radius (0.35) plus a grown collider (64 canvas units, 0.333).
TOUCH = 0.35 + 64 * 10 / 1920
SEED = "5"


def fresh_data(name):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    # A returning player with some classic progress of their own.
    subprocess.run(["sqlite3", os.path.join(folder, "settings.db"),
                    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY,"
                    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);"
                    " INSERT INTO entries VALUES ('guideUn', 'int', 2);"
                    " INSERT INTO entries VALUES ('tumbleGuideUn', 'int', 1);"
                    " INSERT INTO entries VALUES ('currLevelUn', 'int', 4);"
                    " INSERT INTO entries VALUES ('scoreUn', 'int', 5150);"
                    " INSERT INTO entries VALUES ('scoreTempUn', 'int', 5600);"], check=True)
    return folder


def stored(folder, key):
    r = subprocess.run(["sqlite3", os.path.join(folder, "settings.db"),
                        "SELECT value FROM entries WHERE key = '%s'" % key],
                       capture_output=True, text=True, check=True)
    return r.stdout.strip()


def start_tumble(folder):
    g = Game(binary, assets, folder, "--seed", SEED)
    d = g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
    texts = d["texts"]
    assert texts[MENU + "BtnTumble/label"] == "Tumble", texts
    assert texts[MENU + "BtnStart/level"] == "Level 5", texts
    assert texts[MENU + "BtnTumble/level"] == "Level 1", texts
    d = g.run("click " + MENU + "BtnTumble", "click Canvas/PanelsRoot/PanelTumbleMap/card/btnPlay",
              "frames 19")
    assert d["mode"] == "tumble" and d["settled"] is False, (d["mode"], d["settled"])
    assert d["tumble"]["level"] == 1 and d["tumble"]["score"] == 0, d["tumble"]
    # Mid-fall: the balls dropped so far are in the list and still coming down.
    first = d["balls"]
    assert 0 < len(first) < 60, len(first)
    d = g.run("frames 1")
    assert all(b["y"] <= a["y"] + 1e-6 for a, b in zip(first, d["balls"])), "falling balls rise"
    d = g.wait_for(lambda d: d["settled"] and d["canPlay"], 10, "the pile to settle", step=5)
    return g, d


def total(charges):
    return sum(charges.values())


def play(folder, pick, checks=False):
    """Plays level 1 to its end, `pick` choosing a cluster; returns the final dump and taps."""
    g, d = start_tumble(folder)
    taps = []
    if checks:
        # Nothing charged yet: the clear-all only refuses.
        before = d["balls"]
        d = g.run("click " + BTN + "mBtnAll", "frames 30")
        assert "refuse" in d["sounds"] and "allClear" not in d["sounds"], d["sounds"]
        assert len(d["balls"]) == len(before) and d["canPlay"], "a power-up without charge acts"
    while not d["panels"]["PanelEnd"] == "shown" and not d["panels"]["PanelRevival"] == "shown":
        if not (d["settled"] and d["canPlay"]):
            d = g.run("frames 5")
            continue
        groups = clusters(d["balls"], TOUCH)
        if not groups:
            # Charges left in hand: the level waits for the player to finish it.
            if "Canvas/PanelsRoot/PanelGame/btnFinish" in d["buttons"]:
                d = g.run("click Canvas/PanelsRoot/PanelGame/btnFinish", "frames 5")
            else:
                d = g.run("frames 30")
            continue
        group = pick(groups, d["balls"])
        balls, charges = d["balls"], dict(d["tumble"]["charges"])
        taps.append(group[0])
        d = g.run("tapball %d" % group[0], "frames 1")
        assert len(d["balls"]) == len(balls) - len(group), (len(balls), len(d["balls"]), len(group))
        if checks:
            # The pile is not settled until the pop has played out (a tap meanwhile is kept for
            # then: tumble_rules.sh).
            assert d["settled"] is False
            rest = [b for k, b in enumerate(balls) if k not in group]
            d = g.wait_for(lambda d: d["settled"], 5, "the pile to settle after a pop", step=5)
            # The balls above the popped ones came down; none rose.
            xs = [balls[k]["x"] for k in group]
            top = max(balls[k]["y"] for k in group)
            above = [k for k, b in enumerate(rest)
                     if b["y"] > top and min(abs(b["x"] - x) for x in xs) < 0.3]
            for k, b in enumerate(rest):
                # A pile shifts as it settles, a ball can be nudged a little, never lifted.
                assert d["balls"][k]["y"] < b["y"] + 0.15, ("a ball rose after a pop", k, b, d["balls"][k], [balls[q] for q in group])
            if above:
                fallen = [rest[k]["y"] - d["balls"][k]["y"] for k in above]
                assert max(fallen) > 0.3, fallen
            # Great (8 or more) earns one charge, Excellent (12 or more) two.
            earned = 2 if len(group) >= 12 else 1 if len(group) >= 8 else 0
            assert total(d["tumble"]["charges"]) == total(charges) + earned, \
                (len(group), charges, d["tumble"]["charges"])
            play.earned += earned
        d = g.run("frames 5")
    d = g.run("frames 30")
    g.quit()
    return d, taps


play.earned = 0
biggest = lambda groups, balls: max(groups, key=len)
lowest_pair = lambda groups, balls: min(groups, key=lambda c: (len(c), min(balls[k]["y"] for k in c)))

a_data = fresh_data("a")
a, a_taps = play(a_data, biggest, checks=True)
b, b_taps = play(fresh_data("b"), lowest_pair)
assert play.earned >= 1, "the seeded deal gave no Great pop to check the charges with"
assert a["tumble"]["score"] != b["tumble"]["score"], (a["tumble"], b["tumble"])
assert a_taps != b_taps

# The classic record is untouched, in the dump and in the store.
for d in (a, b):
    p = d["player"]
    assert (p["CurrLevel"], p["Score"], p["ScoreTemp"]) == (4, 5150, 5600), p
assert (stored(a_data, "currLevelUn"), stored(a_data, "scoreUn"), stored(a_data, "scoreTempUn")) \
    == ("4", "5150", "5600")
# A won Tumble level is Tumble's own progress.
if a["panels"]["PanelEnd"] == "shown":
    assert stored(a_data, "tumbleLevelUn") == "1"
    assert stored(a_data, "tumbleScoreUn") == str(a["tumble"]["score"])

# The same seed and the same taps: the same run, frame for frame.
def replay(folder):
    g, d = start_tumble(folder)
    seen = []
    for t in a_taps[:8]:
        g.wait_for(lambda d: d["settled"] and d["canPlay"], 10, "the pile", step=5)
        d = g.run("tapball %d" % t, "frames 45")
        seen.append((d["frame"], d["balls"], d["tumble"]))
    g.quit()
    return seen

r1, r2 = replay(fresh_data("r1")), replay(fresh_data("r2"))
assert r1 == r2, "two runs with the same seed and taps differ"
print("tumble: ok (%d and %d taps, scores %d and %d)" % (len(a_taps), len(b_taps),
      a["tumble"]["score"], b["tumble"]["score"]))
PY
