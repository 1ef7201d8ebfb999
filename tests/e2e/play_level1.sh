#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Level 1 played to its result on the headless game, by taps on balls and clicks on buttons:
# every cluster scores 5 n n + 5, the balls left earn the end bonus, the won panel shows both,
# the score is banked and the next level follows. A lost run must offer the revival instead.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import math, os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown

binary, src, work = sys.argv[1:4]
TOUCH = 0.75  # side by side is 0.667 world units, diagonal 0.943


def clusters(balls):
    left, out = set(range(len(balls))), []
    while left:
        stack, comp = [left.pop()], []
        while stack:
            k = stack.pop()
            comp.append(k)
            for j in list(left):
                if balls[j]["type"] == balls[k]["type"] and \
                        math.hypot(balls[j]["x"] - balls[k]["x"], balls[j]["y"] - balls[k]["y"]) < TOUCH:
                    left.discard(j)
                    stack.append(j)
        out.append(comp)
    return out


def bonus(m):
    m = min(m, 11)
    return 1150 - 35 * m - 5 * m * m


# The goal of level 1 as the shipped table has it (the tuner sets it).
with open(os.path.join(src, "assets", "levels.csv")) as f:
    target = int(f.read().splitlines()[1].split(",")[1])

g = Game(binary, os.path.join(src, "assets"), os.path.join(work, "data"), "--seed", "21")
d = g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnStart", "frames 2")
assert d["level"] == {"level": 1, "target": target}, d["level"]
assert shown(d, "PanelNewLevel") and d["canPlay"] is False, "the intro blocks taps"
texts = d["texts"]
assert texts["Canvas/PanelsRoot/PanelGame/Top/LevelBox/mLevelText"] == "LV:1", texts
assert texts["Canvas/PanelsRoot/PanelGame/Top/GoalBox/mGoalAmount"] == str(target)
assert len(d["balls"]) == 72, len(d["balls"])
counts = [sum(b["type"] == t for b in d["balls"]) for t in range(5)]
assert counts == [18, 18, 18, 18, 0], counts  # rates 25, 25, 25, 25, 0

# A tap during the intro does nothing.
i = max(clusters(d["balls"]), key=len)[0]
d = g.run("tapball %d" % i, "frames 10")
assert len(d["balls"]) == 72 and d["player"]["EliCount"] == 0

d = g.wait_for(lambda d: shown(d, "PanelGuide") or (d["canPlay"] and d["time"] > 4.5), 6, "the sheet")
if shown(d, "PanelGuide"):
    d = g.run("click Canvas/PanelsRoot/PanelGuide/card/close", "frames 2")
d = g.wait_for(lambda d: d["canPlay"], 3, "taps")

expected, taps = 0, 0
while True:
    groups = [c for c in clusters(d["balls"]) if len(c) >= 2]
    if not groups:
        break
    big = max(groups, key=len)
    before = len(d["balls"])
    d = g.run("tapball %d" % big[0], "frames %d" % (3 + 3 * len(big)))
    taps += 1
    expected += 5 * len(big) ** 2 + 5
    assert len(d["balls"]) == before - len(big), (before, len(big), len(d["balls"]))
    assert d["vibrations"].count(25) == len(big), d["vibrations"]
    assert d["player"]["EliCount"] == taps
left = len(d["balls"])
expected += bonus(left)

d = g.wait_for(lambda d: shown(d, "PanelEnd") or shown(d, "PanelRevival"), 20, "the result", step=5)
player = d["player"]
assert player["ScoreTemp"] == expected, (player["ScoreTemp"], expected)
assert d["balls"] == [], "the end sweep clears the board"
if expected >= target:
    assert shown(d, "PanelEnd"), d["panels"]
    assert player["CurrLevel"] == 1 and player["Score"] == expected, player
    texts = d["texts"]
    assert texts["Canvas/PanelsRoot/PanelEnd/card/remainBallsCountRow/remainBallsCount"] == str(left), texts
    assert texts["Canvas/PanelsRoot/PanelEnd/card/remainBallsScoreRow/remainBallsScore"] == str(bonus(left))
    assert texts["Canvas/PanelsRoot/PanelEnd/card/header/title"] == "Level Complete!"
    # The card's rows add up: the total before, the level's own points, the bonus, the total.
    row = lambda name: int(texts["Canvas/PanelsRoot/PanelEnd/card/%sRow/%s" % (name, name)])
    assert row("startScore") == 0 and row("levelScore") == expected - bonus(left), texts
    assert row("startScore") + row("levelScore") + row("remainBallsScore") == row("totalScore") \
        == expected, texts
    d = g.run("frames 100")
    assert d["texts"]["Canvas/PanelsRoot/PanelGame/Top/ScoreBox/mNowAmount"] == str(expected), "counted up"
    d = g.run("click Canvas/PanelsRoot/PanelEnd/card/btnNextLevel", "frames 2")
    assert "tap" in d["sounds"], d["sounds"]
    assert d["panels"]["PanelEnd"] == "hidden" and shown(d, "PanelNewLevel"), d["panels"]
    assert d["level"]["level"] == 2 and d["player"]["ScoreTemp"] == expected, (d["level"], d["player"])
else:
    assert shown(d, "PanelRevival") and player["CurrLevel"] == 0 and player["Score"] == 0, (d["panels"], player)
    d = g.run("click Canvas/PanelsRoot/PanelRevival/card/btnAds", "frames 2")
    assert d["level"]["level"] == 1 and d["player"]["ScoreTemp"] == 0
assert not g.errors, g.errors
g.quit()
print("level 1: %d taps, %d left, %d points" % (taps, left, expected))
PY
