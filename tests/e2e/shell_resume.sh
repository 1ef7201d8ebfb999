#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two runs on one data folder: the first wins level 1, turns music and vibration off in the
# pause panel and quits from the main menu; the second starts with no spotlight, silent and
# still, and resumes at level 2 with the banked score.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown, play_level

binary, src, work = sys.argv[1:4]
assets, data = os.path.join(src, "assets"), os.path.join(work, "data")
P = "Canvas/PanelsRoot/"

# --- first run
g = Game(binary, assets, data, "--seed", "5")
g.run("network on")
g.wait_for(lambda d: shown(d, "PanelMain"), 5, "the main menu")
g.run("frames 2", "click " + P + "PanelMain/BtnStart")
g.wait_for(lambda d: shown(d, "PanelGuide"), 4, "the how-to-play sheet")
g.run("click " + P + "PanelGuide/card/close")
for attempt in range(5):
    won, d = play_level(g)
    if won:
        break
    g.wait_for(lambda d: shown(d, "PanelRevival"), 3, "the revival offer")
    g.run("click " + P + "PanelRevival/card/btnAds", "frames 2")
else:
    raise AssertionError("level 1 was not won in five attempts")
banked = d["player"]["Score"]
d = g.run("frames 30", "click " + P + "PanelEnd/card/btnNextLevel")
d = g.wait_for(lambda d: d["canPlay"], 5, "level 2 to accept taps")
assert d["level"]["level"] == 2
d = g.run("click " + P + "PanelGame/Bottom/mBtnPause", "frames 2")
assert shown(d, "PanelPause"), d["panels"]
assert d["canPlay"] is True, "pausing changes no game state"
d = g.run("click " + P + "PanelPause/card/btnMusic", "click " + P + "PanelPause/card/btnShake")
assert d["player"]["MusicOn"] == 0 and d["player"]["VibrateOn"] == 0, d["player"]
assert d["vibrations"] == [], "switching vibration off does not buzz"
d = g.run("click " + P + "PanelPause/card/btnMain", "frames 2")
assert shown(d, "PanelMain") and d["panels"]["PanelGame"] == "hidden" and d["panels"]["PanelPause"] == "hidden"
assert d["sounds"] == [], "presses are silent with the music off: %s" % d["sounds"]
g.quit()
assert not g.errors, g.errors

# --- second run on the same data folder
g = Game(binary, assets, data, "--seed", "5")
d = g.run("network on", "frames 2")
assert "bgm" not in d["sounds"], "the music stays off: %s" % d["sounds"]
d = g.wait_for(lambda d: shown(d, "PanelMain"), 5, "the main menu")
d = g.run("frames 5")
player = d["player"]
assert player["CurrLevel"] == 1 and player["Score"] == banked, (player, banked)
assert player["MusicOn"] == 0 and player["VibrateOn"] == 0, player
assert not any(l["text"].startswith("image:") for l in d["log"]), "no spotlight on a later run"
# The settings show the stored switches: turning vibration back on buzzes once.
d = g.run("click " + P + "PanelMain/BtnSet", "frames 2")
assert shown(d, "PanelSet"), d["panels"]
d = g.run("click " + P + "PanelSet/card/btnShake")
assert d["vibrations"] == [25] and d["player"]["VibrateOn"] == 1, d
d = g.run("click " + P + "PanelSet/card/btnClose", "click " + P + "PanelMain/BtnStart", "frames 2")
assert shown(d, "PanelGame") and d["level"]["level"] == 2, (d["panels"], d["level"])
assert d["player"]["ScoreTemp"] == banked, d["player"]
g.quit()
assert not g.errors, g.errors
print("resume ok: level 2 with %d banked" % banked)
PY
