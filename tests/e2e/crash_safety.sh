#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game killed with SIGKILL at random moments of a scripted run, many times, and
# restarted on the same data folder: the store always opens, and the level and banked score in
# it are the last ones the game had written.
#
# Each cycle plays a run twice from the same store and seed. The first, on a copy of the data
# folder, is the reference: a driver taps clusters and presses the panels' buttons, with a dump
# after every step, and records the commands. The second replays those commands on the real
# folder and is killed at a random step; its last complete dump says how far it got, so the
# store must hold the level, score and records of that step or of the next one: a state that
# really occurred, never the new level with the old score, never a fresh start without the
# record of the run it ended (or the record without the fresh start). Half the kills aim at a
# step that changes the level, the score or the records; a third of the cycles play badly from a
# level far past the banked score, so runs end. The next cycle starts the game on the killed folder.
#
# Before the random cycles, a won level and the end of a run (the records write with the fresh
# start) are each killed at every sync point in turn (strace injects SIGKILL at the K-th
# fdatasync), and every restart must find a state of the reference.
#   CRASH_SECONDS (default 40) bounds the cycles' total time; CRASH_CYCLES (default 60) their number.
set -euo pipefail
bin="$1"; src="$2"
command -v sqlite3 > /dev/null || { echo "SKIP: the sqlite3 command is not installed"; exit 0; }
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 0; }
[ -f "$src/assets/Scenes/Main.json" ] || { echo "SKIP: no main scene yet"; exit 0; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$src/assets" "$work" <<'PY'
import json, math, os, random, shutil, signal, subprocess, sys, time

binary, assets, work = sys.argv[1:4]
data = os.path.join(work, "data")
budget = float(os.environ.get("CRASH_SECONDS", "40"))
max_cycles = int(os.environ.get("CRASH_CYCLES", "60"))
rng = random.Random(int(os.environ.get("CRASH_SEED", "1")))
TOUCH = 0.75  # side by side is 0.667 world units, diagonal 0.943
P = "Canvas/PanelsRoot/"
SCHEMA = ("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL "
          "CHECK (kind IN ('int', 'float', 'string')), value NOT NULL);")


def sql(folder, query):
    r = subprocess.run(["sqlite3", os.path.join(folder, "settings.db"), query],
                       capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        raise AssertionError("sqlite3 failed on %s: %s" % (folder, r.stderr))
    return r.stdout.strip()


def stored(folder):
    """The level, the banked score and the ten best records, as the store holds them."""
    if sql(folder, "PRAGMA integrity_check;") != "ok":
        raise AssertionError("the store is damaged")
    def value(key):
        v = sql(folder, "SELECT value FROM entries WHERE key = '%s';" % key)
        return int(v) if v else 0
    runs = ()
    if sql(folder, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'runs';") == "1":
        rows = sql(folder, "SELECT level, score FROM runs ORDER BY level DESC, score DESC, id ASC LIMIT 10;")
        runs = tuple(tuple(int(x) for x in r.split("|")) for r in rows.splitlines())
    return (value("currLevelUn"), value("scoreUn"), runs)


def state(d):
    return (d["player"]["CurrLevel"], d["player"]["Score"],
            tuple((r["level"], r["score"]) for r in d["records"]["list"]))


def shown(d, panel):
    return d["panels"][panel] == "shown"


def biggest_cluster_ball(balls, smallest=False):
    """A ball of the biggest cluster (of the smallest, for a player who loses)."""
    best, best_size, seen = None, (73 if smallest else 1), set()
    for i in range(len(balls)):
        if i in seen:
            continue
        comp, stack = [i], [i]
        seen.add(i)
        while stack:
            k = stack.pop()
            for j in range(len(balls)):
                if j not in seen and balls[j]["type"] == balls[k]["type"] and \
                        math.hypot(balls[j]["x"] - balls[k]["x"], balls[j]["y"] - balls[k]["y"]) < TOUCH:
                    seen.add(j)
                    comp.append(j)
                    stack.append(j)
        if (len(comp) >= 2 and len(comp) < best_size) if smallest else len(comp) > best_size:
            best, best_size = min(comp), len(comp)
    return best


def reference(folder, seed, steps, lose=False):
    """Plays `steps` steps with a dump after each; returns (commands, dumps). A losing player
    pops the smallest clusters and skips the revival, so its runs end."""
    p = subprocess.Popen([binary, "--headless", "--script", "-", "--assets", assets, "--data-dir", folder,
                          "--seed", str(seed)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, bufsize=1)
    commands, dumps, losses = ["network on"], [], 0

    def step(cmd):
        commands.append(cmd)
        p.stdin.write(cmd + "\ndump\n")
        p.stdin.flush()
        line = p.stdout.readline()
        if not line:
            raise AssertionError("the reference run ended early at step %d" % len(dumps))
        dumps.append(json.loads(line))
        return dumps[-1]

    p.stdin.write("network on\n")
    d = step("frames 1")
    for _ in range(steps):
        if shown(d, "PanelMain"):
            d = step("click " + P + "PanelMain/BtnStart")
        elif shown(d, "PanelGuide"):
            d = step("click " + P + "PanelGuide/card/close")
        elif shown(d, "PanelEnd"):
            d = step("click " + P + "PanelEnd/card/btnNextLevel")
        elif shown(d, "PanelRevival"):
            losses += 1
            d = step("click " + P + "PanelRevival/card/" + ("btnAds" if losses % 2 and not lose else "btnSkip"))
        elif shown(d, "PanelAgain"):
            d = step("click " + P + "PanelAgain/card/restart")
        else:
            i = biggest_cluster_ball(d["balls"], lose) if d["canPlay"] else None
            d = step("tapball %d" % i if i is not None else "frames 6")
    p.stdin.write("quit\n")
    p.stdin.close()
    if p.wait(timeout=60) != 0:
        raise AssertionError("the reference run exited with %d" % p.returncode)
    return commands, dumps


def killed_run(folder, seed, commands, kill_at):
    """Replays the commands, with a dump after each, up to step `kill_at`, and kills the game
    at a random moment from the start of that step (the game waits for more commands after
    it, so the kill lands in that step or just after it)."""
    out_path = os.path.join(work, "out.txt")
    with open(out_path, "w") as out:
        p = subprocess.Popen([binary, "--headless", "--script", "-", "--assets", assets, "--data-dir", folder,
                              "--seed", str(seed)], stdin=subprocess.PIPE, stdout=out,
                             stderr=subprocess.DEVNULL, text=True)
        p.stdin.write(commands[0] + "\n" + "".join(c + "\ndump\n" for c in commands[1:kill_at + 2]))
        p.stdin.flush()
        deadline = time.monotonic() + 60
        while p.poll() is None and time.monotonic() < deadline:
            with open(out_path, "rb") as r:
                if r.read().count(b"\n") >= kill_at:
                    break
            time.sleep(0.0002)
        time.sleep(rng.uniform(0, 0.0008))
        killed = p.poll() is None
        if killed:
            os.kill(p.pid, signal.SIGKILL)
        p.wait()
        try:
            p.stdin.close()
        except BrokenPipeError:
            pass
    dumps = []
    with open(out_path) as r:
        for line in r:
            if line.endswith("\n"):
                dumps.append(json.loads(line))
    return killed, dumps


def copy_store(src_dir, dst_dir):
    shutil.rmtree(dst_dir, ignore_errors=True)
    os.makedirs(dst_dir)
    for name in os.listdir(src_dir):
        if name.startswith("settings.db"):
            shutil.copy2(os.path.join(src_dir, name), dst_dir)


def strace_works():
    try:
        return subprocess.run(["strace", "-f", "-o", os.devnull, "true"], timeout=30).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def traced_run(folder, seed, commands, inject=None):
    """Runs the commands with a dump after each under strace. Returns (exit code, dumps, the
    number of complete dumps written before each fdatasync)."""
    trace = os.path.join(work, "trace.txt")
    opts = ["strace", "-f", "-qq", "-o", trace, "-s", "0", "-e", "trace=fdatasync,write"]
    if inject is not None:
        opts += ["-e", "inject=fdatasync:signal=SIGKILL:when=%d" % inject]
    script = commands[0] + "\n" + "".join(c + "\ndump\n" for c in commands[1:]) + "quit\n"
    # The leak checker of a sanitizer build cannot run under a tracer; the other checks can.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    p = subprocess.run(opts + [binary, "--headless", "--script", "-", "--assets", assets, "--data-dir", folder,
                               "--seed", str(seed)], input=script, capture_output=True, text=True, timeout=120,
                       env=env)
    out = p.stdout
    ends, at = [], 0
    for line in out.splitlines(keepends=True):
        at += len(line.encode())
        if line.endswith("\n"):
            ends.append(at)
    dumps = [json.loads(l) for l in out.splitlines(keepends=True) if l.endswith("\n")]
    written, before = 0, []
    for line in open(trace):
        if "fdatasync(" in line and "resumed" not in line:
            before.append(sum(1 for e in ends if e <= written))
        elif " write(1," in line and "= " in line:
            try:
                written += max(0, int(line.rsplit("= ", 1)[1].split()[0]))
            except ValueError:
                pass
    return p.returncode, dumps, before


def kill_at_every_sync_of(what, lose, changed):
    """Finds a run in which `changed(before, after)` holds for a step (a won level, a run that
    ends), then kills it at each fdatasync of that step (and the first one after it); each
    restart must find a state of the reference."""
    base = os.path.join(work, "base-" + what.replace(" ", "-"))
    os.makedirs(base)
    # The tutorial behind and a record already kept; a player who is to lose plays a level whose
    # (cumulative) target is far past the banked score.
    sql(base, SCHEMA + " INSERT INTO entries VALUES ('guideUn', 'int', 2); " + STORED_RUNS +
        (FAR_LEVEL if lose else ""))
    for seed in (11, 12, 13, 14, 15):
        ref_dir = os.path.join(work, "syncref")
        copy_store(base, ref_dir)
        commands, ref = reference(ref_dir, seed, 300, lose)
        wins = [i for i in range(1, len(ref)) if changed(ref[i - 1], ref[i])]
        if wins:
            break
    else:
        raise AssertionError("no %s in the runs that look for one" % what)
    w = wins[0]
    commands = commands[:w + 3]
    copy_store(base, ref_dir)
    rc, dumps, before = traced_run(ref_dir, seed, commands)
    assert rc == 0, "the traced run exited with %d" % rc
    assert [state(d) for d in dumps] == [state(d) for d in ref[:len(dumps)]], "the traced run went another way"
    during = [k + 1 for k, n in enumerate(before) if n == w]
    after = [k + 1 for k, n in enumerate(before) if n > w][:1]
    assert during, "no sync in the step of the %s (step %d)" % (what, w)
    allowed = {state(ref[w - 1]), state(ref[w])} | ({state(ref[w + 1])} if w + 1 < len(ref) else set())
    for k in during + after:
        folder = os.path.join(work, "sync%d" % k)
        copy_store(base, folder)
        rc, got, _ = traced_run(folder, seed, commands, inject=k)
        assert rc != 0, "the run was not killed at sync %d" % k
        assert [state(d) for d in got] == [state(d) for d in ref[:len(got)]], "sync %d: another way" % k
        held = stored(folder)
        assert held in allowed, ("killed at sync %d of the step of the %s: the store holds %s, expected "
                                 "one of %s" % (k, what, held, sorted(allowed)))
    return len(during), len(after)


FAR_LEVEL = (" INSERT INTO entries VALUES ('currLevelUn', 'int', 0) ON CONFLICT(key) DO NOTHING;"
             " UPDATE entries SET value = value + 15 WHERE key = 'currLevelUn';")
STORED_RUNS = ("CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER NOT NULL, "
               "score INTEGER NOT NULL, date TEXT NOT NULL); "
               "INSERT INTO runs (level, score, date) VALUES (1, 10, '2027-01-01T10:00:00Z');")


start = time.monotonic()
if strace_works():
    for what, lose, changed in (
            ("won level", False, lambda a, b: b["player"]["CurrLevel"] > a["player"]["CurrLevel"]),
            ("end of a run", True, lambda a, b: state(b)[2] != state(a)[2])):
        n_during, n_after = kill_at_every_sync_of(what, lose, changed)
        print("%s: killed at each sync of its step (%d) and the first one after it (%d); every restart "
              "found a state of the reference (%.1f s)" % (what, n_during, n_after, time.monotonic() - start))
        start = time.monotonic()
else:
    print("SKIP (kills at each sync): strace cannot trace here")

os.makedirs(data)
# A returning player: the tutorial is behind them.
sql(data, SCHEMA + " INSERT INTO entries VALUES ('guideUn', 'int', 2);")
start = time.monotonic()
cycles = kills = near_write = newer = ended = 0
while cycles < max_cycles and time.monotonic() - start < budget:
    cycles += 1
    seed = rng.randrange(1, 10 ** 6)
    # A third of the cycles are played badly from a level far past the banked score: runs end.
    lose = rng.random() < 1 / 3
    if lose:
        sql(data, FAR_LEVEL)
    before = stored(data)
    ref_dir = os.path.join(work, "ref")
    copy_store(data, ref_dir)
    commands, ref = reference(ref_dir, seed, rng.randrange(80, 400), lose)
    errors = [l["text"] for d in ref for l in d["log"] if l["level"] == "error"]
    assert not errors, "cycle %d: error lines in the reference run: %s" % (cycles, errors[:3])
    assert state(ref[0]) == before, "cycle %d: the game read %s from a store holding %s" % (
        cycles, state(ref[0]), before)
    # Half the kills aim at a step in which the level, the banked score or the records change.
    changes = [i for i in range(1, len(ref)) if state(ref[i]) != state(ref[i - 1])]
    ended += sum(state(ref[i])[2] != state(ref[i - 1])[2] for i in range(1, len(ref)))
    kill_at = rng.choice(changes) if changes and rng.random() < 0.5 else rng.randrange(0, len(ref))
    killed, got = killed_run(data, seed, commands, kill_at)
    kills += killed
    errors = [l["text"] for d in got for l in d["log"] if l["level"] == "error"]
    assert not errors, "cycle %d: the restarted game logged errors: %s" % (cycles, errors[:3])
    if got:
        assert state(got[0]) == before, "cycle %d: restarted on %s but the game shows %s" % (
            cycles, before, state(got[0]))
    k = len(got) - 1
    assert [state(d) for d in got] == [state(d) for d in ref[:len(got)]], \
        "cycle %d: the replay went another way than the reference" % cycles
    now, nxt = (state(ref[k]) if k >= 0 else before), (state(ref[k + 1]) if k + 1 < len(ref) else None)
    allowed = {now}
    if nxt is not None and killed:
        # Only states that occurred: a level with another step's score is a split write.
        allowed |= {nxt}
        near_write += nxt != now
    after = stored(data)
    newer += nxt is not None and nxt != now and after == nxt
    assert after in allowed, ("cycle %d (seed %d): killed after %d of %d steps, the store holds level and score "
                              "%s, expected one of %s" % (cycles, seed, len(got), len(ref), after, sorted(allowed)))
print("crash safety: %d cycles, %d killed mid-run, %d of them in a step that changes the level, the score or "
      "the records (the store then held the new state %d times; %d runs ended in the references); the store "
      "always opened and held the last level, score and records written together; %.1f s" % (
          cycles, kills, near_write, newer, ended, time.monotonic() - start))
assert cycles >= 5, "too few cycles in the time given"
PY
