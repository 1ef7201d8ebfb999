#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Records through the named buttons and the state dump: a run ends when the player starts over
# and is kept in the settings file's own table with the score its end card showed, dated by the
# device's clock in UTC; the main menu's records panel shows the best run in local time (the
# game runs in a zone 8 hours east of UTC); Settings offers how to play again. The data folder is prepared with SQLite as the
# player's progress would leave it: far into the endless levels, with points banked.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import datetime, os, re, sqlite3, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown

binary, src, work = sys.argv[1:4]
data = os.path.join(work, "data")
os.makedirs(data)
db = sqlite3.connect(os.path.join(data, "settings.db"))
db.execute("CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
           "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL)")
for k, v in [("currLevelUn", 40), ("scoreUn", 5000), ("guideUn", 2)]:
    db.execute("INSERT INTO entries VALUES (?, 'int', ?)", (k, v))
db.commit()
db.close()

env = dict(os.environ, TZ="<+08>-8")
g = Game(binary, os.path.join(src, "assets"), data, "--seed", "5", env=env)
d = g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
assert d["records"] == {"best": None, "list": []}, d["records"]
assert "Canvas/PanelsRoot/PanelMain/BtnRecords" in d["buttons"]
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnRecords", "frames 5")
assert shown(d, "PanelRecords")
assert d["texts"]["Canvas/PanelsRoot/PanelRecords/card/empty"].startswith("No runs yet")
d = g.run("click Canvas/PanelsRoot/PanelRecords/card/close", "frames 5")
assert not shown(d, "PanelRecords") and shown(d, "PanelMain")

# Level 41 (index 40, past the table) cannot be reached from 5000 banked with a clear-all.
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnStart", "frames 2")
assert d["level"]["level"] == 41, d["level"]
d = g.wait_for(lambda d: d["canPlay"], 4, "taps")
d = g.run("click Canvas/PanelsRoot/PanelGame/Bottom/mBtnAll")
d = g.wait_for(lambda d: shown(d, "PanelRevival"), 12, "the revival offer")
assert d["records"]["list"] == [], "a lost level alone does not end the run"
d = g.run("click Canvas/PanelsRoot/PanelRevival/card/btnSkip", "frames 5")
d = g.wait_for(lambda d: shown(d, "PanelAgain"), 3, "the fail card")
assert "level 1" in d["texts"]["Canvas/PanelsRoot/PanelAgain/card/startOverNote"]
assert d["texts"]["Canvas/PanelsRoot/PanelAgain/card/header/title"] == "Game Over"
card = int(d["texts"]["Canvas/PanelsRoot/PanelAgain/card/curScoreRow/curScore"])
assert card == 5000 + 72 * 20 + 1150, ("the card shows the score the level ended with", card)
d = g.run("click Canvas/PanelsRoot/PanelAgain/card/restart", "frames 5")
ended = datetime.datetime.now(datetime.timezone.utc)
rec = d["records"]
assert rec["best"]["level"] == 41 and rec["best"]["score"] == card, ("the card's score kept", rec)
assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", rec["best"]["date"]), rec
assert rec["list"] == [rec["best"]]
when = datetime.datetime.strptime(rec["best"]["date"], "%Y-%m-%dT%H:%M:%SZ").replace(
    tzinfo=datetime.timezone.utc)
assert abs((ended - when).total_seconds()) < 120, ("dated by the clock", rec["best"]["date"], ended)
assert d["player"]["CurrLevel"] == 0 and d["player"]["Score"] == 0, "and the new run starts afresh"

# The table of its own, read back as another program would.
db = sqlite3.connect(os.path.join(data, "settings.db"))
assert db.execute("SELECT level, score, date FROM runs").fetchall() == \
    [(41, card, rec["best"]["date"])]
db.close()

# Back on the menu: the records panel shows the best run.
d = g.wait_for(lambda d: d["canPlay"], 4, "the new run's first level")
d = g.run("click Canvas/PanelsRoot/PanelGame/Bottom/mBtnPause", "frames 3",
          "click Canvas/PanelsRoot/PanelPause/card/btnMain", "frames 5")
assert shown(d, "PanelMain"), d["panels"]
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnRecords", "frames 5")
texts = d["texts"]
assert texts["Canvas/PanelsRoot/PanelRecords/card/best/bestLevel"] == "Level 41", texts
assert texts["Canvas/PanelsRoot/PanelRecords/card/best/bestScore"] == str(card)
assert texts["Canvas/PanelsRoot/PanelRecords/card/rows/row1/score"] == str(card)
# In local time (UTC+8), in the language's format: "2 Jan 2027 09:30".
local = when + datetime.timedelta(hours=8)
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
dated = "%d %s %d %02d:%02d" % (local.day, MONTHS[local.month - 1], local.year, local.hour,
                                local.minute)
assert texts["Canvas/PanelsRoot/PanelRecords/card/best/bestDate"] == dated, \
    (texts["Canvas/PanelsRoot/PanelRecords/card/best/bestDate"], dated)
assert texts["Canvas/PanelsRoot/PanelRecords/card/rows/row1/date"] == dated
assert "Canvas/PanelsRoot/PanelRecords/card/rows/row2/score" not in texts, "one run, one row"
assert "Canvas/PanelsRoot/PanelRecords/card/empty" not in texts
d = g.run("click Canvas/PanelsRoot/PanelRecords/card/close", "frames 5")

# How to play, again, from Settings.
d = g.run("click Canvas/PanelsRoot/PanelMain/BtnSet", "frames 5",
          "click Canvas/PanelsRoot/PanelSet/card/btnHowTo", "frames 5")
assert shown(d, "PanelGuide") and shown(d, "PanelSet"), d["panels"]
d = g.run("click Canvas/PanelsRoot/PanelGuide/card/close", "frames 5")
assert not shown(d, "PanelGuide") and shown(d, "PanelSet")
g.quit()
assert not g.errors, g.errors
PY
