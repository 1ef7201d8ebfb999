#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every delayed step of a level belongs to the attempt that started it. The player clears the
# board, and while the end check, the sweep and the result card are still due, pauses and
# restarts or goes back to the main menu: nothing of the left attempt runs afterwards (no card
# over the menu or over the fresh level, nothing banked after the leave, no score credited to
# the new level), and the menu starts the next level normally. Classic and Tumble, won and
# lost, at several moments of the ending; and a restart right after a pop.
set -euo pipefail
bin="$1"; src="$2"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import os, sqlite3, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown

binary, src, work = sys.argv[1:4]
assets = os.path.join(src, "assets")
P = "Canvas/PanelsRoot/"
BTN = P + "PanelGame/Bottom/"
COUNTER = P + "PanelGame/Top/ScoreBox/mNowAmount"
RESULTS = ("PanelEnd", "PanelRevival", "PanelAgain", "PanelNewLevel")
# After the end check on an empty board: the level is decided 1.7 s later (102 frames) and
# its card is shown 0.5 s after that (132 frames).
DECIDED, CARD = 102, 132
count = 0


def data(entries):
    global count
    count += 1
    folder = os.path.join(work, "d%d" % count)
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    db.execute("CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
               "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL)")
    for k, v in [("guideUn", 2), ("tumbleGuideUn", 1)] + entries:
        db.execute("INSERT INTO entries VALUES (?, 'int', ?)", (k, v))
    db.commit()
    db.close()
    return folder


def progress(folder, mode):
    """The level index and banked score in the store, as the next start reads them."""
    keys = ("tumbleLevelUn", "tumbleScoreUn") if mode == "tumble" else ("currLevelUn", "scoreUn")
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    got = dict(db.execute("SELECT key, value FROM entries WHERE key IN (?, ?)", keys).fetchall())
    db.close()
    return tuple(got.get(k, 0) for k in keys)


def running(d, mode):
    return d["tumble"]["score"] if mode == "tumble" else d["player"]["ScoreTemp"]


def banked(d, mode):
    return d["tumble"]["banked"] if mode == "tumble" else d["player"]["Score"]


def start(mode, entries):
    start.folder = data(entries)
    g = Game(binary, assets, start.folder, "--seed", "5")
    g.wait_for(lambda d: shown(d, "PanelMain"), 6, "the main menu")
    if mode == "tumble":
        g.run("click " + P + "PanelMain/BtnTumble", "click " + P + "PanelTumbleMap/card/btnPlay")
    else:
        g.run("click " + P + "PanelMain/BtnStart")
    d = g.wait_for(lambda d: d["canPlay"] and d["settled"] and d["balls"], 12, "taps")
    return g, d


def to_end_check(g):
    """Clears the board and runs frame by frame to the end check (the "end" sound)."""
    d = g.run("click " + BTN + "mBtnAll")
    for _ in range(600):
        if "end" in d["sounds"]:
            return d
        d = g.run("frames 1")
    raise AssertionError("no end check after the clear-all")


def leave(g, how):
    g.run("click " + BTN + "mBtnPause", "frames 2")
    return g.run("click " + P + "PanelPause/card/" + ("btnMain" if how == "menu" else "btnRestart"))


# mode, the store, whether the level is won, how the player leaves, frames after the end check.
CLEAR = [("tumbleChargemBtnAllUn", 1)]
WON = [("classic", [], True), ("tumble", CLEAR + [("tumbleScoreUn", 1000)], True),
       ("classic", [("currLevelUn", 40), ("scoreUn", 5000)], False), ("tumble", CLEAR, False)]
cases = [(m, e, w, how, k) for (m, e, w) in WON for how in ("menu", "restart")
         for k in (0, 60, 95, 110, 125)]
failures = []


def leaving_case(mode, entries, won, how, k, name):
    g, d = start(mode, entries)
    folder = start.folder
    before = progress(folder, mode)
    d = to_end_check(g)
    at = d["frame"]
    if k:
        d = g.run("frames %d" % k)
    d = leave(g, how)
    left_at = d["frame"] - at
    decided = left_at >= DECIDED
    assert left_at < CARD, (name, left_at)
    stored = progress(folder, mode)
    # Decided before the leave only if the leave came after the decision.
    assert (stored != before) == (won and decided), (name, left_at, before, stored)
    # Nothing of the left attempt shows at any moment afterwards.
    for _ in range(30):
        d = g.run("frames 10")
        assert not any(shown(d, p) for p in RESULTS[:3]), (name, d["panels"])
        assert how == "restart" or not shown(d, "PanelNewLevel"), (name, "the banner over the menu")
    assert progress(folder, mode) == stored, (name, "changed after the leave", stored,
                                              progress(folder, mode))
    if how == "menu":
        assert shown(d, "PanelMain") and not shown(d, "PanelGame"), (name, d["panels"])
        assert not shown(d, "PanelNewLevel"), (name, "the banner over the menu")
        assert not d["modal"]["shown"], (name, d["modal"])
        # Return is the menu's Start; Tumble has its own button.
        # Return is the menu's Start, and on Tumble's map its Play.
        again = ["key Return"] if mode == "classic" else ["click " + P + "PanelMain/BtnTumble", "key Return"]
        d = g.run(*again, "frames 120")
    assert shown(d, "PanelGame") and not d["modal"]["shown"], (name, d["panels"], d["modal"])
    assert not any(shown(d, p) for p in RESULTS[:3]), (name, d["panels"])
    assert d["level"] is not None and d["balls"], (name, "no level to play")
    assert progress(folder, mode) == stored, (name, stored, progress(folder, mode))
    assert running(d, mode) == banked(d, mode) == stored[1], \
        (name, "score of the left attempt credited", running(d, mode), banked(d, mode), stored)
    assert d["texts"][COUNTER] == str(stored[1]), (name, d["texts"][COUNTER])
    g.quit()
    assert not g.errors, (name, g.errors)


def flying_case(mode, entries, delay, name):
    g, d = start(mode, entries)
    assert banked(d, mode) == 500, (name, d["player"], d.get("tumble"))
    pairs = [i for i, a in enumerate(d["balls"]) for b in d["balls"]
             if a is not b and a["type"] == b["type"] and
             ((a["x"] - b["x"]) ** 2 + (a["y"] - b["y"]) ** 2) ** 0.5 < 0.68]
    assert pairs, name
    d = g.run("tapball %d" % pairs[0], "frames %d" % (delay + 1))
    d = leave(g, "restart")
    d = g.run("frames 240")
    assert running(d, mode) == 500, (name, running(d, mode))
    assert d["texts"][COUNTER] == "500", (name, d["texts"][COUNTER])
    g.quit()
    assert not g.errors, (name, g.errors)


def attempt(fn, *args):
    try:
        fn(*args)
    except AssertionError as e:
        failures.append(str(e))


for mode, entries, won, how, k in cases:
    attempt(leaving_case, mode, entries, won, how, k, "%s %s, leaving by %s %d frames after the end check"
            % (mode, "won" if won else "lost", how, k))
# Score still flying when the player restarts: only what was banked counts on the new level.
flying = [("classic", [("scoreUn", 500)], 0), ("classic", [("scoreUn", 500)], 30),
          ("tumble", [("tumbleScoreUn", 500)], 0)]
for mode, entries, delay in flying:
    attempt(flying_case, mode, entries, delay, "%s restart %d frames after a pop" % (mode, delay))
total = len(cases) + len(flying)
for f in failures:
    print("FAIL", f)
assert not failures, "%d of %d cases failed" % (len(failures), total)
print("level_attempt: ok (%d cases)" % total)
PY
