#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every power-up on the headless game, through its button and a tap on the board: the bomb
# takes the balls within 1.5 world units of the press, the refresh deals the same colours
# anew, the lightning takes every ball of the pressed colour, the clear-all takes the rest;
# each scores 20 a ball, and the empty board ends the level with the full bonus.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
# A returning player: the tutorial is behind them.
sqlite3 "$work/data/settings.db" "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);
  INSERT INTO entries VALUES ('guideUn', 'int', 2);"

python3 - "$bin" "$src" "$work" <<'PY'
import math, os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown

binary, src, work = sys.argv[1:4]
BTN = "Canvas/PanelsRoot/PanelGame/Bottom/"


def dist(a, b):
    return math.hypot(a["x"] - b["x"], a["y"] - b["y"])


def colours(balls):
    return sorted(b["type"] for b in balls)


g = Game(binary, os.path.join(src, "assets"), os.path.join(work, "data"), "--seed", "8")
g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
g.run("click Canvas/PanelsRoot/PanelMain/BtnStart")
d = g.wait_for(lambda d: d["canPlay"], 3, "the end of the intro")
assert len(d["balls"]) == 72
score = d["player"]["ScoreTemp"]

# Bomb: the press lands on ball 27; every ball closer than 1.5 world units goes.
d = g.run("click " + BTN + "mBtnBomb", "frames 2")
assert d["canPlay"] is False, "taps wait while the bomb is aimed"
assert "tap" in d["sounds"]
target = d["balls"][27]
hits = [b for b in d["balls"] if dist(b, target) < 1.5]
d = g.run("tapball 27", "frames 10")
assert len(d["balls"]) == 72 - len(hits), (len(d["balls"]), len(hits))
assert "bomb" in d["sounds"] and "bubble5" in d["sounds"], d["sounds"]
assert 200 in d["vibrations"] and 25 not in d["vibrations"], d["vibrations"]
d = g.run("frames 60")
assert d["canPlay"] is True, "taps return 1.1 s after the bomb"
score += 20 * len(hits)
assert d["player"]["ScoreTemp"] == score, (d["player"]["ScoreTemp"], score)

# Refresh: the same colours on the same places, dealt anew.
before = d["balls"]
d = g.run("click " + BTN + "mBtnFresh", "frames 30")
assert "change" in d["sounds"], d["sounds"]
assert colours(d["balls"]) == colours(before)
assert [(b["x"], b["y"]) for b in d["balls"]] == [(b["x"], b["y"]) for b in before]
assert [b["type"] for b in d["balls"]] != [b["type"] for b in before], "the deal changed"
assert d["player"]["ScoreTemp"] == score and d["canPlay"] is True

# Lightning on ball 0: every ball of its colour goes after the chain of lines.
colour = d["balls"][0]["type"]
same = sum(b["type"] == colour for b in d["balls"])
n = len(d["balls"])
d = g.run("click " + BTN + "mBtnSame", "frames 2", "tapball 0", "frames 2")
assert "lighting" in d["sounds"], d["sounds"]
d = g.wait_for(lambda d: d["canPlay"], 8, "the end of the chain", step=5)
assert len(d["balls"]) == n - same and all(b["type"] != colour for b in d["balls"]), (n, same, len(d["balls"]))
d = g.run("frames 65")
score += 20 * same
assert d["player"]["ScoreTemp"] == score, (d["player"]["ScoreTemp"], score)

# Clear-all: the rest of the board, 20 a ball, then the end check finds it empty.
n = len(d["balls"])
d = g.run("click " + BTN + "mBtnAll", "frames 2")
assert d["canPlay"] is False and "allClear" in d["sounds"] and 800 in d["vibrations"], d
d = g.run("frames %d" % (2 + n * 2))
assert d["balls"] == [], len(d["balls"])
d = g.wait_for(lambda d: shown(d, "PanelEnd"), 8, "the won panel", step=5)
score += 20 * n + 1150
assert d["player"]["ScoreTemp"] == score and d["player"]["Score"] == score, (d["player"], score)
texts = d["texts"]
assert texts["Canvas/PanelsRoot/PanelEnd/card/remainBallsCountRow/remainBallsCount"] == "0"
assert texts["Canvas/PanelsRoot/PanelEnd/card/remainBallsScoreRow/remainBallsScore"] == "1150"

# An aimed power-up dropped on no ball changes nothing.
d = g.run("click Canvas/PanelsRoot/PanelEnd/card/btnNextLevel")
d = g.wait_for(lambda d: d["canPlay"], 3, "level 2")
n = len(d["balls"])
d = g.run("click " + BTN + "mBtnSame", "frames 2", "tap 0 -620", "frames 30")
assert d["canPlay"] is True and len(d["balls"]) == n and d["player"]["ScoreTemp"] == score
assert not g.errors, g.errors
g.quit()
print("power-ups: bomb %d, lightning %d, final score %d" % (len(hits), same, score))
PY
