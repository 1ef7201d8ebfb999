#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the tests of a build folder quietly: one line per test group as the group finishes,
each failure's own output as it fails, and a summary naming the full log.

    tools/run-tests.py BUILD_DIR [CTEST_ARGS...]

A group is a test's first label (unit, e2e, web, package), else the part of its name before
the first dot. The full ctest output goes to BUILD_DIR/Testing/test.log.
"""
import json
import os
import re
import subprocess
import sys
import time

# Test names may hold spaces (GoogleTest's parameter values): a test is known by its number.
START = re.compile(r"^\s+Start\s+(\d+): ")
RESULT = re.compile(r"^\s*\d+/\d+ Test\s+#(\d+): .*?[\s.](Passed|\*\*\*\S.*?|Skipped.*?|Not Run.*?)"
                    r"\s+([\d.]+) sec$")
SUMMARY = re.compile(r"^\d+% tests passed|^The following tests|^Total Test time|^Errors while running")


def listed(build, args):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1", *args],
                             capture_output=True, text=True)
    if listing.returncode != 0:
        sys.stderr.write(listing.stdout + listing.stderr)
        sys.exit("tests: ctest could not list the tests of " + build)
    return json.loads(listing.stdout).get("tests", [])


def groups_of(build, args):
    """Test number (ctest's #N: the place in the whole list) -> (name, group), for the tests
    the arguments select."""
    chosen = {t["name"] for t in listed(build, args)}
    group = {}
    for n, t in enumerate(listed(build, []), 1):
        if t["name"] not in chosen:
            continue
        labels = next((p["value"] for p in t.get("properties", []) if p["name"] == "LABELS"), [])
        group[n] = (t["name"], labels[0] if labels else t["name"].split(".")[0])
    return group


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build, args = sys.argv[1], sys.argv[2:]
    group = groups_of(build, args)
    if not group:
        sys.exit("tests: no tests found in " + build)
    order = list(dict.fromkeys(g for _, g in group.values()))
    left = {g: sum(1 for _, v in group.values() if v == g) for g in order}
    counts = {g: {"passed": 0, "failed": 0, "skipped": 0} for g in order}
    secs = {g: 0.0 for g in order}
    failed = []
    os.makedirs(os.path.join(build, "Testing"), exist_ok=True)
    log_path = os.path.join(build, "Testing", "test.log")
    began = time.monotonic()

    def group_line(g):
        c = counts[g]
        parts = [f"{c['passed']} passed"]
        if c["skipped"]:
            parts.append(f"{c['skipped']} skipped")
        if c["failed"]:
            parts.append(f"{c['failed']} FAILED")
        print(f"{g:<8} {', '.join(parts):<32} {secs[g]:7.1f} s (test time)", flush=True)

    capture = None  # (name, lines) of a failed test whose output is still coming
    finished = []  # groups whose line waits for that output

    def flush_capture():
        nonlocal capture
        if capture:
            name, lines = capture
            print(f"---- {name} failed; its output:", flush=True)
            sys.stdout.write("".join(lines))
            print(f"---- end of {name}", flush=True)
            capture = None
        while finished:
            group_line(finished.pop(0))

    with open(log_path, "w") as log:
        p = subprocess.Popen(["ctest", "--test-dir", build, "--output-on-failure", *args],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             errors="replace")
        for line in p.stdout:
            log.write(line)
            m = RESULT.match(line)
            if m or START.match(line) or SUMMARY.match(line):
                flush_capture()
            elif capture:
                capture[1].append(line)
                continue
            if not m:
                continue
            number, status, t = int(m.group(1)), m.group(2), float(m.group(3))
            name, g = group.get(number, (f"#{number}", "other"))
            if g not in counts:
                order.append(g)
                counts[g], secs[g], left[g] = {"passed": 0, "failed": 0, "skipped": 0}, 0.0, 1
            secs[g] += t
            if status == "Passed":
                counts[g]["passed"] += 1
            elif "Skipped" in status:
                counts[g]["skipped"] += 1
            else:
                counts[g]["failed"] += 1
                failed.append(name)
                capture = (name, [f"({status.strip('*')}, {t:.1f} s)\n"])
            left[g] -= 1
            if left[g] == 0:
                finished.append(g)
                if not capture:
                    flush_capture()
        flush_capture()
        rc = p.wait()

    total = sum(sum(c.values()) for c in counts.values())
    done = sum(1 for g in order if left[g] <= 0)
    for g in order:  # groups cut short (ctest stopped early) still get their line
        if left[g] > 0 and sum(counts[g].values()):
            group_line(g)
    wall = time.monotonic() - began
    if failed:
        print(f"{total} tests, {len(failed)} FAILED: {' '.join(failed)} ({wall:.0f} s); "
              f"full log: {log_path}")
        return 1
    if rc != 0 or done < len(order):
        print(f"tests: ctest stopped with exit {rc} after {total} of {len(group)} tests; "
              f"full log: {log_path}")
        return 1
    print(f"{total} tests passed ({wall:.0f} s); full log: {log_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
