#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Broken files of the game's own, one case a row, each on a fresh copy of the assets (or a
# store made for it): the game names the file that is wrong and what is wrong with it, in one
# line, and goes on or goes back to the menu as it would for a missing file; it never shows an
# empty jar that can be won, never throws out of a button, never repeats the error every frame.
set -euo pipefail
bin="$1"; src="$2"
command -v sqlite3 > /dev/null || { echo "SKIP: the sqlite3 command is not installed"; exit 0; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src" "$work" <<'PY'
import os, shutil, subprocess, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from shell_driver import Game, shown

binary, src, work = sys.argv[1:4]
MENU = "Canvas/PanelsRoot/PanelMain/"
SCHEMA = ("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
          "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);")
SETUP_FAILED = "This level cannot be started. Please reinstall the game."
failures = []


def fresh(name, extra_sql=""):
    """A copy of the assets and a returning player's data folder."""
    assets = os.path.join(work, name, "assets")
    shutil.copytree(os.path.join(src, "assets"), assets, symlinks=True)
    data = os.path.join(work, name, "data")
    os.makedirs(data)
    subprocess.run(["sqlite3", os.path.join(data, "settings.db"),
                    SCHEMA + " INSERT INTO entries VALUES ('guideUn', 'int', 2);" + extra_sql], check=True)
    return assets, data


def texts(log, level):
    return [l["text"] for l in log if l["level"] == level]


def until_menu(g):
    """Frames until the main menu shows; returns the last dump and every log line on the way."""
    d = g.dump()
    log = list(d["log"])
    while not shown(d, "PanelMain"):
        assert d["time"] < 30, "no main menu within 30 s"
        d = g.run("frames 10")
        log += d["log"]
    return d, log


def start(assets, data, button):
    """Opens the menu, presses a button and plays ten seconds; returns (dump, every log line)."""
    g = Game(binary, assets, data, "--seed", "3")
    d, log = until_menu(g)
    d = g.run("click " + MENU + button, "frames 2")
    log += d["log"]
    # Tumble opens on its level map: its play button starts the open level.
    play = "Canvas/PanelsRoot/PanelTumbleMap/card/btnPlay"
    if play in d["buttons"]:
        d = g.run("click " + play, "frames 2")
        log += d["log"]
    d = g.run("seconds 10")
    log += d["log"]
    g.quit()
    return d, log


def case(name, check):
    try:
        check()
        print("ok   " + name)
    except AssertionError as e:
        failures.append(name)
        print("FAIL %s: %s" % (name, e))


def rates_zero():
    assets, data = fresh("rates")
    path = os.path.join(assets, "tumble_levels.csv")
    lines = open(path).read().splitlines()
    cells = lines[2].split(",")
    lines[2] = ",".join(cells[:4] + ["0"] * 5)
    open(path, "w").write("\n".join(lines) + "\n")
    d, log = start(assets, data, "BtnTumble")
    errors = texts(log, "error")
    assert any("tumble_levels.csv line 3: the rates 0,0,0,0,0 deal no ball" in e for e in errors), errors
    assert d["modal"]["shown"] and d["modal"]["text"] == SETUP_FAILED, d["modal"]
    assert shown(d, "PanelMain") and not shown(d, "PanelGame"), d["panels"]


def empty_tumble_table():
    assets, data = fresh("empty")
    open(os.path.join(assets, "tumble_levels.csv"), "w").close()
    d, log = start(assets, data, "BtnTumble")
    errors = texts(log, "error")
    assert any("add rows to tumble_levels.csv" in e for e in errors), errors
    assert not any("add rows to levels.csv" in e for e in errors), errors
    assert d["modal"]["shown"] and d["modal"]["text"] == SETUP_FAILED, d["modal"]


def broken_ball(button):
    def check():
        assets, data = fresh("ball-" + button)
        open(os.path.join(assets, "Prefabs", "Ball.json"), "w").write('{"name": "Ball", "components": [')
        d, log = start(assets, data, button)
        errors = texts(log, "error")
        assert d["modal"]["shown"] and d["modal"]["text"] == SETUP_FAILED, (d["modal"], errors[:3])
        assert shown(d, "PanelMain") and not shown(d, "PanelGame"), d["panels"]
        assert sum("cannot be set up" in e for e in errors) == 1, errors
        assert not any("exception in" in e for e in errors), errors[:3]
        assert len(errors) <= 4, errors
    return check


def sprite_linked_out():
    assets, data = fresh("link")
    # The badge disc Tumble's button draws, linked to a good picture outside the assets.
    outside = os.path.join(work, "link", "outside.png")
    gen = os.path.join(assets, "Sprites", "gen")
    os.makedirs(gen, exist_ok=True)
    disc = os.path.join(gen, "btn_round.png")
    # The game's pictures are generated into the build folder beside the binary.
    pictures = [os.path.join(r, f) for top in (os.path.join(src, "assets"),
                                                 os.path.join(os.path.dirname(binary), "generated"))
                for r, _, fs in os.walk(top) for f in fs if f.endswith(".png")]
    shutil.copy(os.path.realpath(disc) if os.path.exists(disc) else pictures[0], outside)
    if os.path.lexists(disc):
        os.remove(disc)
    os.symlink(outside, disc)
    d, log = start(assets, data, "BtnTumble")
    errors = texts(log, "error")
    assert d["mode"] == "tumble" and shown(d, "PanelGame"), (d["panels"], errors[:3])
    assert len(d["balls"]) > 0, "the jar holds no balls"
    refused = [e for e in errors if "Sprites/gen/btn_round" in e]
    assert len(refused) == 1 and "cannot be used" in refused[0], errors
    assert not any("exception in" in e for e in errors), errors[:3]


def unknown_language():
    assets, data = fresh("lang", " INSERT INTO entries VALUES ('lang', 'string', 'klingon');")
    env = dict(os.environ, LANG="C", LC_ALL="C", LANGUAGE="")
    g = Game(binary, assets, data, "--seed", "3", env=env)
    d, log = until_menu(g)
    log += g.run("frames 60")["log"]
    g.quit()
    warnings = [t for t in texts(log, "warning") if "klingon" in t]
    assert warnings == ["stored language 'klingon' is not one of the game's languages; using english"], \
        texts(log, "warning")
    assert d["language"] == "english", d["language"]


def bad_font(path, what):
    def check():
        for mode in (["--headless", "--script", os.devnull], []):
            r = subprocess.run([binary, *mode, "--assets", os.path.join(src, "assets"), "--data-dir",
                                os.path.join(work, "fontdata"), "--font", path],
                               capture_output=True, text=True, timeout=60,
                               env=dict(os.environ, DISPLAY="", SDL_AUDIODRIVER="dummy"))
            assert r.returncode == 2, "%s: exit %d: %s" % (mode or "windowed", r.returncode, r.stderr)
            assert ("--font '%s' %s" % (path, what)) in r.stderr, r.stderr
            assert "does not exist" not in r.stderr or what == "does not exist", r.stderr
    return check


os.makedirs(os.path.join(work, "folder"))
case("a Tumble row with all rates 0", rates_zero)
case("an empty Tumble table", empty_tumble_table)
case("a broken ball template in Tumble", broken_ball("BtnTumble"))
case("a broken ball template in the classic game", broken_ball("BtnStart"))
case("a sprite linked out of the assets", sprite_linked_out)
case("an unknown stored language", unknown_language)
case("--font at a folder", bad_font(os.path.join(work, "folder"), "is a folder, not a font file"))
case("--font at a device", bad_font("/dev/zero", "is not a regular file"))
case("--font at a text file", bad_font(os.path.join(src, "README.md"), "is not a TrueType or OpenType font"))
if failures:
    sys.exit("%d case(s) failed: %s" % (len(failures), ", ".join(failures)))
print("bad files ok")
PY
