#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A new player's first run on the headless game: the loading screen and the music, the main
# menu with the spotlight on start, level 1 with its intro and the how-to-play sheet, a win,
# the next level, and level 2 played to its result.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown, play_level

binary, src, work = sys.argv[1:4]
g = Game(binary, os.path.join(src, "assets"), os.path.join(work, "data"), "--seed", "11")

d = g.run("network on", "frames 2")
assert shown(d, "PanelLoading"), d["panels"]
assert d["panels"]["PanelGame"] in ("absent", "hidden")
assert "bgm" in d["sounds"], d["sounds"]

d = g.wait_for(lambda d: shown(d, "PanelMain"), 5, "the main menu")
assert d["panels"]["PanelLoading"] == "hidden"
d = g.run("frames 2")
assert d["player"]["Guide"] == 1, "the first run stores the tutorial stage at once"
assert d["canPlay"] is False, "the spotlight blocks play"
texts = d["texts"]
assert texts["Canvas/PanelsRoot/PanelMain/BtnStart/label"] == "Play", texts
# Settings cannot be pressed while the spotlight points at start.
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnSet", "frames 2")
assert d["panels"]["PanelSet"] == "absent", d["panels"]

d = g.run("click Canvas/PanelsRoot/PanelMain/BtnStart", "frames 2")
assert "tap" in d["sounds"], d["sounds"]
assert d["panels"]["PanelMain"] == "hidden" and shown(d, "PanelGame"), d["panels"]
assert shown(d, "PanelNewLevel"), "every level opens with its intro"
assert d["level"]["level"] == 1, d["level"]
d = g.wait_for(lambda d: shown(d, "PanelGuide"), 4, "the how-to-play sheet")
assert d["texts"]["Canvas/PanelsRoot/PanelGuide/card/header/title"] == "How to Play"
d = g.run("click Canvas/PanelsRoot/PanelGuide/card/close", "frames 2")
assert d["panels"]["PanelGuide"] == "hidden"

# Level 1 until it is won; a lost attempt takes the revival offer and plays it again.
for attempt in range(5):
    won, d = play_level(g)
    if won:
        break
    g.wait_for(lambda d: shown(d, "PanelRevival"), 3, "the revival offer")
    g.run("click Canvas/PanelsRoot/PanelRevival/card/btnAds", "frames 2")
else:
    raise AssertionError("level 1 was not won in five attempts")
assert d["player"]["CurrLevel"] == 1, d["player"]
banked = d["player"]["Score"]
assert banked >= d["level"]["target"], (banked, d["level"])

d = g.run("frames 30", "click Canvas/PanelsRoot/PanelEnd/card/btnNextLevel", "frames 2")
assert d["panels"]["PanelEnd"] == "hidden", d["panels"]
assert d["level"]["level"] == 2, d["level"]
won, d = play_level(g)
assert d["level"]["level"] == 2
assert shown(d, "PanelEnd") if won else (shown(d, "PanelRevival") or shown(d, "PanelAgain")), d["panels"]
g.quit()
assert not g.errors, g.errors
print("first run ok: level 2 %s at %.1f s of game time" % ("won" if won else "lost", d["time"]))
PY
