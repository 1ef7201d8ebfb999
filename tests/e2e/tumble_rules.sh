#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tumble's rules on seeded deals of the headless game: arming and cancelling a power-up, or
# dropping it on no ball, leave its charge; one that acts takes one; an attempt is a
# transaction against the bank (pause -> menu -> Tumble gives back what it spent and drops what
# it earned); a power-up with nothing to act on is refused and keeps its charge; a board with
# no group and a charge in hand waits for Finish; the buttons are disabled once the end is
# decided; a tap while the pile moves is kept and taken once it settles; a lost level offers
# Retry (the same level, from the bank) and Map; a won level commits its charges and stars in
# one change, and the stars are there for a second run of the program on the same data.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import math, os, shutil, subprocess, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, clusters, shown

binary, src, work = sys.argv[1:4]
real_assets = os.path.abspath(os.path.join(src, "assets"))
MENU = "Canvas/PanelsRoot/PanelMain/"
GAME = "Canvas/PanelsRoot/PanelGame/"
BTN = GAME + "Bottom/"
AGAIN = "Canvas/PanelsRoot/PanelAgain/card/"
TOUCH = 0.35 + 64 * 10 / 1920
SEED = "5"


def assets_with_goal(name, goal):
    """The shipped assets with Tumble's first goal changed: a sure win or a sure loss."""
    # A copy: the game refuses resources reached through a link out of its folder.
    folder = os.path.join(work, name)
    shutil.copytree(real_assets, folder)
    with open(os.path.join(real_assets, "tumble_levels.csv"), newline="") as f:
        rows = f.read().split("\n")
    cells = rows[1].split(",")
    cells[1] = str(goal)
    rows[1] = ",".join(cells)
    with open(os.path.join(folder, "tumble_levels.csv"), "w", newline="") as f:
        f.write("\n".join(rows))
    return folder


WIN = assets_with_goal("win", 10)
LOSE = assets_with_goal("lose", 999999)


def sql(folder, statement):
    r = subprocess.run(["sqlite3", os.path.join(folder, "settings.db"), statement],
                       capture_output=True, text=True, check=True)
    return r.stdout.strip()


def fresh_data(name, bank):
    folder = os.path.join(work, "data-" + name)
    os.makedirs(folder)
    rows = "".join(" INSERT INTO entries VALUES ('tumbleCharge%sUn', 'int', %d);" % (k, v)
                   for k, v in bank.items())
    sql(folder, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY,"
        " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);"
        " INSERT INTO entries VALUES ('guideUn', 'int', 2);"
        " INSERT INTO entries VALUES ('tumbleGuideUn', 'int', 1);" + rows)
    return folder


def ready(d):
    return d["settled"] and d["canPlay"]


MAP = "Canvas/PanelsRoot/PanelTumbleMap/card/"


def enter_tumble(g, level=None):
    """The menu's Tumble button opens the map; Play (or a level's tile) plays."""
    d = g.run("click " + MENU + "BtnTumble", "frames 2")
    assert shown(d, "PanelTumbleMap"), d["panels"]
    where = "btnPlay" if level is None else "viewport/content/level%d" % level
    d = g.run("click " + MAP + where, "frames 5")
    assert d["mode"] == "tumble", d["mode"]
    return g.wait_for(ready, 12, "the pile to settle", step=5)


def start(data, assets):
    g = Game(binary, assets, data, "--seed", SEED)
    g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
    return g, enter_tumble(g)


def charges(d):
    return d["tumble"]["charges"]


def play_out(g, d, until):
    """Pops the biggest group until `until(d)` holds or no group is left; returns the dump."""
    while not until(d):
        if not ready(d):
            d = g.run("frames 5")
            continue
        groups = clusters(d["balls"], TOUCH)
        if not groups:
            return d
        d = g.run("tapball %d" % max(groups, key=len)[0], "frames 5")
    return d


BANK = {"mBtnBomb": 2, "mBtnFresh": 1, "mBtnSame": 1, "mBtnAll": 1}

# --- Charges are spent when they act ----------------------------------------------------------
data = fresh_data("charges", BANK)
g, d = start(data, LOSE)
assert charges(d) == BANK and d["tumble"]["bank"] == BANK, d["tumble"]
assert d["tumble"]["attempt"] == "playing" and d["tumble"]["armed"] is None, d["tumble"]
# Armed, then the button again: put back, nothing spent.
d = g.run("click " + BTN + "mBtnBomb", "frames 2")
assert d["tumble"]["armed"] == "mBtnBomb" and charges(d)["mBtnBomb"] == 2, d["tumble"]
d = g.run("click " + BTN + "mBtnBomb", "frames 2")
assert d["tumble"]["armed"] is None and charges(d)["mBtnBomb"] == 2, d["tumble"]
# Armed and switched to another: neither is spent.
d = g.run("click " + BTN + "mBtnBomb", "click " + BTN + "mBtnSame", "frames 2")
assert d["tumble"]["armed"] == "mBtnSame", d["tumble"]
assert charges(d)["mBtnBomb"] == 2 and charges(d)["mBtnSame"] == 1, d["tumble"]
d = g.run("click " + BTN + "mBtnSame", "frames 2")
# Dropped where no ball is (the top of the board, above the pile): nothing spent.
n = len(d["balls"])
top = max(b["y"] for b in d["balls"]) * 1920 / 10
d = g.run("click " + BTN + "mBtnBomb", "frames 2", "tap 0 %d" % min(top + 150, 620), "frames 30")
assert d["tumble"]["armed"] is None and charges(d)["mBtnBomb"] == 2, d["tumble"]
assert len(d["balls"]) == n, "a drop on no ball struck"
# Dropped on a ball: it acts and one charge goes; the bank is untouched until a win.
d = g.run("click " + BTN + "mBtnBomb", "frames 2", "tapball 0", "frames 2")
assert len(d["balls"]) < n and "bomb" in d["sounds"], (n, len(d["balls"]), d["sounds"])
assert charges(d)["mBtnBomb"] == 1 and d["tumble"]["bank"] == BANK, d["tumble"]
d = g.wait_for(ready, 10, "the pile after the bomb", step=5)
# A refresh acts at once and takes its charge.
d = g.run("click " + BTN + "mBtnFresh", "frames 60")
assert charges(d)["mBtnFresh"] == 0 and "change" in d["sounds"], (d["tumble"], d["sounds"])
# No charge: refused, nothing happens.
d = g.run("click " + BTN + "mBtnFresh", "frames 2")
assert "refuse" in d["sounds"] and "change" not in d["sounds"], d["sounds"]

# --- An attempt is a transaction: pause -> menu -> Tumble restores the bank -----------------
d = g.wait_for(ready, 10, "the pile", step=5)
d = play_out(g, d, lambda d: sum(charges(d).values()) > 3)
assert sum(charges(d).values()) != sum(BANK.values()), "nothing spent or earned to give back"
d = g.run("click " + BTN + "mBtnPause", "frames 20", "click Canvas/PanelsRoot/PanelPause/card/btnMain",
          "frames 20")
assert shown(d, "PanelMain"), d["panels"]
d = enter_tumble(g)
assert charges(d) == BANK and d["tumble"]["bank"] == BANK, d["tumble"]
assert d["tumble"]["level"] == 1 and d["tumble"]["score"] == 0, d["tumble"]
g.quit()
assert all(sql(data, "SELECT value FROM entries WHERE key = 'tumbleCharge%sUn'" % k) == str(v)
           for k, v in BANK.items()), "the bank was written during an attempt"

# --- No group but a charge: the level waits for Finish; then the end locks the buttons -------
data = fresh_data("finish", {"mBtnAll": 1})
g, d = start(data, LOSE)
d = play_out(g, d, lambda d: False)
d = g.run("seconds 6")
assert not clusters(d["balls"], TOUCH) and d["balls"], "the deal left no board to wait on"
assert not shown(d, "PanelRevival") and not shown(d, "PanelEnd"), d["panels"]
assert d["tumble"]["attempt"] == "playing", d["tumble"]
assert GAME + "btnFinish" in d["buttons"], "no Finish button"
d = g.run("seconds 4")
assert d["tumble"]["attempt"] == "playing" and GAME + "btnFinish" in d["buttons"], d["tumble"]
# Finish: the end is decided and the power-ups are disabled through the sweep.
d = g.run("click " + GAME + "btnFinish", "frames 2")
assert d["tumble"]["attempt"] == "ending", d["tumble"]
assert GAME + "btnFinish" not in d["buttons"], "Finish stays after the end"
d = g.run("click " + BTN + "mBtnAll", "key 4", "frames 2")
assert "allClear" not in d["sounds"] and charges(d)["mBtnAll"] == 1, (d["sounds"], d["tumble"])
d = g.wait_for(lambda d: shown(d, "PanelRevival"), 8, "the revival card")
assert d["tumble"]["attempt"] == "lost", d["tumble"]

# --- A lost level: Retry plays the same level again from the bank; Map leaves --------------
d = g.run("click Canvas/PanelsRoot/PanelRevival/card/btnSkip", "frames 20")
assert shown(d, "PanelAgain"), d["panels"]
assert AGAIN + "btnRetry" in d["buttons"] and AGAIN + "btnMap" in d["buttons"], d["buttons"]
assert AGAIN + "restart" not in d["buttons"], "Tumble offers to start over from level 1"
assert d["texts"].get(AGAIN + "header/title") == "Level Failed", "the card says the game is over"
assert [w["fits"] for w in d["widgets"] if w["path"] == AGAIN + "header/title"] == [True]
d = g.run("click " + AGAIN + "btnRetry", "frames 5")
assert shown(d, "PanelGame") and d["tumble"]["level"] == 1, (d["panels"], d["tumble"])
assert d["tumble"]["attempt"] == "playing" and charges(d) == {"mBtnBomb": 0, "mBtnFresh": 0,
                                                              "mBtnSame": 0, "mBtnAll": 1}
# The empty-jar refusals: a clear-all on no ball keeps its charge (the jar is still filling).
g.quit()

# --- A tap while the pile moves is kept and taken once it settles ---------------------------
data = fresh_data("kept", {})
g, d = start(data, LOSE)
groups = clusters(d["balls"], TOUCH)
balls = d["balls"]
# Pop a group high in the pile, then tap a group at the bottom well away from it.
high = max(groups, key=lambda c: min(balls[k]["y"] for k in c))
xs = [balls[k]["x"] for k in high]
low = [c for c in groups if c != high and
       max(balls[k]["y"] for k in c) < min(balls[k]["y"] for k in high) - 1.0 and
       min(abs(balls[k]["x"] - x) for k in c for x in xs) > 1.0]
assert low, "the seeded deal has no group below and apart from the popped one"
target = sorted(low[0], key=lambda k: balls[k]["y"])[0]
rest = [b for k, b in enumerate(balls) if k not in high]
after = [k for k, b in enumerate(balls) if k not in high].index(target)
d = g.run("tapball %d" % high[0], "frames 1")
assert d["settled"] is False
d = g.run("tapball %d" % after, "frames 1")
assert d["tumble"]["queued"] is not None, d["tumble"]
assert len(d["balls"]) == len(rest), "a tap acted before the pile settled"
d = g.wait_for(lambda d: d["tumble"]["queued"] is None, 6, "the kept tap to be taken", step=1)
d = g.run("frames 2")
assert len(d["balls"]) == len(rest) - len(low[0]), (len(rest), len(low[0]), len(d["balls"]))
g.quit()

# --- A won level commits its charges and stars together; a second program sees the stars ----
data = fresh_data("won", {"mBtnAll": 1})
g, d = start(data, WIN)
d = g.run("click " + BTN + "mBtnAll", "frames 10")
assert charges(d)["mBtnAll"] == 0 and d["tumble"]["bank"]["mBtnAll"] == 1, d["tumble"]
d = g.wait_for(lambda d: shown(d, "PanelEnd"), 12, "the win card")
assert d["tumble"]["attempt"] == "won" and d["tumble"]["stars"] == {"0": 3}, d["tumble"]
assert d["tumble"]["bank"]["mBtnAll"] == 0, d["tumble"]
g.quit()
assert sql(data, "SELECT level, stars FROM tumble_stars") == "0|3"
assert sql(data, "SELECT value FROM entries WHERE key = 'tumbleLevelUn'") == "1"
assert sql(data, "SELECT value FROM entries WHERE key = 'tumbleChargemBtnAllUn'") == "0"
# The second program: the map shows the stars won, the next level open, later ones locked.
g = Game(binary, WIN, data, "--seed", SEED)
g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
# The records show the Tumble best beside the classic one.
d = g.run("click " + MENU + "BtnRecords", "frames 5")
best = d["texts"]["Canvas/PanelsRoot/PanelRecords/card/best/tumbleBest"]
assert best == "Tumble: level 2 reached; 3 stars", best
d = g.run("key Escape", "frames 5")
assert shown(d, "PanelMain") and not shown(d, "PanelRecords"), d["panels"]
d = g.run("click " + MENU + "BtnTumble", "frames 2")
TILES = MAP + "viewport/content/"
texts = d["texts"]
assert texts[TILES + "level0/number"] == "1" and texts[TILES + "level0/stars"] == "\u2605" * 3, texts
assert texts[TILES + "level1/stars"] == "\u2606" * 3, "the open level shows no stars won"
assert texts[TILES + "level2/stars"] == "", "a locked level shows stars"
assert texts[MAP + "btnPlay/label"] == "Play level 2", texts[MAP + "btnPlay/label"]
# A locked level only refuses.
d = g.run("click " + TILES + "level3", "frames 2")
assert shown(d, "PanelTumbleMap") and "refuse" in d["sounds"], (d["panels"], d["sounds"])
# Replaying the won level: big pops earn nothing, and its win leaves the bank as it was.
d = g.run("click " + TILES + "level0", "frames 5")
d = g.wait_for(ready, 12, "the pile of the replay", step=5)
assert d["tumble"]["level"] == 1 and d["tumble"]["bank"]["mBtnAll"] == 0, d["tumble"]
big = 0
while not shown(d, "PanelEnd"):
    if not ready(d):
        d = g.run("frames 5")
        continue
    groups = clusters(d["balls"], TOUCH)
    if not groups:
        d = g.run("frames 30")
        continue
    group = max(groups, key=len)
    big += len(group) >= 8
    d = g.run("tapball %d" % group[0], "frames 5")
    assert sum(charges(d).values()) == 0, ("a replay earned", len(group), d["tumble"])
assert big, "the replay had no Great pop to earn with"
assert d["tumble"]["attempt"] == "won" and sum(d["tumble"]["bank"].values()) == 0, d["tumble"]
assert d["tumble"]["stars"] == {"0": 3}, d["tumble"]
g.quit()
assert sql(data, "SELECT value FROM entries WHERE key = 'tumbleLevelUn'") == "1", "a replay moved on"
# --- Tumble's how-to cards: due on its first level, one at a time; also from the settings ---
data = os.path.join(work, "data-guide")
os.makedirs(data)
sql(data, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);"
    " INSERT INTO entries VALUES ('guideUn', 'int', 2);")
GUIDE = "Canvas/PanelsRoot/PanelTumbleGuide/card/"
g = Game(binary, LOSE, data, "--seed", SEED)
g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
d = g.run("click " + MENU + "BtnTumble", "click " + MAP + "btnPlay", "seconds 2.5")
assert shown(d, "PanelTumbleGuide"), d["panels"]
pages = []
for _ in range(3):
    pages.append(d["texts"][GUIDE + "counter"])
    button = "next" if GUIDE + "next" in d["buttons"] else "done"
    d = g.run("click " + GUIDE + button, "frames 3")
assert pages == ["1 / 3", "2 / 3", "3 / 3"], pages
assert not shown(d, "PanelTumbleGuide") and shown(d, "PanelGame"), d["panels"]
assert sql(data, "SELECT value FROM entries WHERE key = 'tumbleGuideUn'") == "1"
# Then, on the settled pile, the spotlight points at a group whose pop joins two groups of
# one colour; only that group takes the tap.
d = g.wait_for(lambda d: d["guide"] and d["guide"]["name"] == "tumble_join", 12, "the spotlight")
k = d["guide"]["ball"]
balls = d["balls"]
spot = [c for c in clusters(balls, TOUCH) if k in c]
assert spot, "the spotlight is on a ball of no group"
other = [c for c in clusters(balls, TOUCH) if k not in c]
if other:
    d = g.run("tapball %d" % other[0][0], "frames 3")
    assert len(d["balls"]) == len(balls), "a tap beside the spotlight acted"


def components(balls):
    label = [-1] * len(balls)
    for i in range(len(balls)):
        if label[i] >= 0:
            continue
        label[i], todo = i, [i]
        while todo:
            a = balls[todo.pop()]
            for j, b in enumerate(balls):
                if label[j] < 0 and b["type"] == a["type"] and \
                        math.hypot(a["x"] - b["x"], a["y"] - b["y"]) < TOUCH:
                    label[j] = i
                    todo.append(j)
    return label


before = components(balls)
d = g.run("tapball %d" % k, "frames 3")
assert d["guide"] is None and len(d["balls"]) == len(balls) - len(spot[0]), (d["guide"], len(d["balls"]))
d = g.wait_for(ready, 10, "the pile after the spotlit pop", step=5)
kept = [before[i] for i in range(len(balls)) if i not in spot[0]]
after = components(d["balls"])
assert any(after[a] == after[b] and kept[a] != kept[b]
           for a in range(len(after)) for b in range(a + 1, len(after))), "the spotlit pop joined no groups"
# Once seen, a Tumble level opens without it.
d = g.run("click " + GAME + "Bottom/mBtnPause", "frames 20",
          "click Canvas/PanelsRoot/PanelPause/card/btnRestart", "seconds 3")
assert not shown(d, "PanelTumbleGuide"), d["panels"]
# The settings' how-to sheet leads to the same cards.
d = g.run("click " + GAME + "Bottom/mBtnPause", "frames 20",
          "click Canvas/PanelsRoot/PanelPause/card/btnMain", "frames 10",
          "click " + MENU + "BtnSet", "frames 10", "click Canvas/PanelsRoot/PanelSet/card/btnHowTo",
          "frames 10", "click Canvas/PanelsRoot/PanelGuide/card/btnTumble", "frames 5")
assert shown(d, "PanelTumbleGuide") and d["texts"][GUIDE + "counter"] == "1 / 3", d["panels"]
d = g.run("key Escape", "frames 5")
assert not shown(d, "PanelTumbleGuide"), d["panels"]
g.quit()
# --- A long map: the open level is in view when it opens; wheel, keys and drag scroll it -----
data = fresh_data("map", {})
sql(data, "INSERT INTO entries VALUES ('tumbleLevelUn', 'int', 30);")
g = Game(binary, WIN, data, "--seed", SEED)
g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
TILES = MAP + "viewport/content/"
tiles = lambda d: {int(b[len(TILES) + 5:]) for b in d["buttons"] if b.startswith(TILES + "level")}
d = g.run("click " + MENU + "BtnTumble", "frames 2")
assert 30 in tiles(d) and 0 not in tiles(d), sorted(tiles(d))
d = g.run("wheel 40", "frames 2")
assert 0 in tiles(d) and 30 not in tiles(d), sorted(tiles(d))
first = tiles(d)
d = g.run("key Down", "frames 2")
assert min(tiles(d)) == min(first) + 3, (sorted(first), sorted(tiles(d)))
d = g.run("key Up", "frames 2")
assert tiles(d) == first, sorted(tiles(d))
# A drag upwards brings later rows in, and its release on a tile plays nothing.
d = g.run("down 0 0", "frames 1", "move 0 150", "frames 1", "move 0 320", "frames 1", "up 0 320", "frames 3")
assert min(tiles(d)) == 3 and shown(d, "PanelTumbleMap"), (sorted(tiles(d)), d["panels"])
d = g.run("click " + TILES + "level4", "frames 5")
assert shown(d, "PanelGame") and d["tumble"]["level"] == 5, (d["panels"], d["tumble"])
g.quit()
print("tumble_rules: ok")
PY
