#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the level layout templates (assets/Prefabs/UI/level/*.json) from text pictures.

Each picture is a list of rows; a letter is a ball of that colour (B blue, G green, P purple,
R red, Y yellow), '?' a ball whose colour the level table deals at random, '.' no ball.
Balls sit 128 canvas units apart, the picture centred on the layout's origin. Re-run after
changing a picture:  python3 tools/level_layouts/make_layouts.py
"""
import json
import os
import sys

SPACING = 128
COLOURS = {"B": 0, "G": 1, "P": 2, "R": 3, "Y": 4, "?": 0}

# The default layout: 8 columns by 9 rows, every colour dealt from the level table's rates.
DEFAULT = ["????????"] * 9

PICTURES = {
    # Rainbow bands: one row per colour, the easy showcase.
    "rainbow": [
        "RRRRRRRR",
        "YYYYYYYY",
        "GGGGGGGG",
        "BBBBBBBB",
        "PPPPPPPP",
        "RRRRRRRR",
        "YYYYYYYY",
        "GGGGGGGG",
        "BBBBBBBB",
    ],
    # A red heart on a patchwork of small blue and yellow tiles.
    "heart": [
        "BBYYBBYY",
        "YRRYYRRB",
        "RRRRRRRR",
        "RRRRRRRR",
        "RRRRRRRR",
        "BRRRRRRY",
        "BYRRRRBY",
        "YYBRRBYB",
        "BBYYBBYY",
    ],
    # Nested frames, one colour each, with a yellow heart of four.
    "frames": [
        "BBBBBBBB",
        "BGGGGGGB",
        "BGPPPPGB",
        "BGPRRPGB",
        "BGPYYPGB",
        "BGPRRPGB",
        "BGPPPPGB",
        "BGGGGGGB",
        "BBBBBBBB",
    ],
    # A gem cut in bands, on a smaller board.
    "diamond": [
        "...PP...",
        "..PPPP..",
        ".BBBBBB.",
        "GGGGGGGG",
        "YYYYYYYY",
        ".RRRRRR.",
        "..PPPP..",
        "...PP...",
    ],
    # A smiling sun: yellow face, blue eyes, red smile, green sky corners.
    "smile": [
        "GGYYYYGG",
        "GYYYYYYG",
        "YYBYYBYY",
        "YYBYYBYY",
        "YYYYYYYY",
        "YRYYYYRY",
        "YYRRRRYY",
        "GYYYYYYG",
        "GGYYYYGG",
    ],
    # Zigzag columns: pairs of columns that shift by one each row, a puzzle of small groups.
    "zigzag": [
        "BBGGPPRR",
        "YBBGGPPR",
        "RYBBGGPP",
        "PRYBBGGP",
        "PPRYBBGG",
        "GPPRYBBG",
        "GGPPRYBB",
        "BGGPPRYB",
        "BBGGPPRY",
    ],
    # A pyramid of colour bands, wider at the base.
    "pyramid": [
        "...RR...",
        "..RRRR..",
        "..YYYY..",
        ".YYYYYY.",
        ".GGGGGG.",
        "GGGGGGGG",
        "BBBBBBBB",
        "PPPPPPPP",
    ],
    # A flower on its stem: a purple bloom round a yellow heart, a green stem with a leaf.
    "flower": [
        "..PPPP..",
        ".PPPPPP.",
        "PPYYYYPP",
        "PPYYYYPP",
        ".PPPPPP.",
        "..PPPP..",
        "...GG...",
        ".GGGG...",
        "...GG...",
    ],
    # Checker islands: a chessboard of two-by-two tiles, sixteen groups of four.
    "islands": [
        "BBYYBBYY",
        "BBYYBBYY",
        "RRGGRRGG",
        "RRGGRRGG",
        "PPBBPPBB",
        "PPBBPPBB",
        "YYRRYYRR",
        "YYRRYYRR",
    ],
}


def build(name, rows):
    # The board is 1080 canvas units wide: eight balls across at most.
    if max(len(line) for line in rows) > 8:
        raise SystemExit(f"{name}: more than 8 columns do not fit the board")
    balls = []
    cy = (len(rows) - 1) / 2
    for r, line in enumerate(rows):
        cx = (len(line) - 1) / 2
        for c, ch in enumerate(line):
            if ch == ".":
                continue
            if ch not in COLOURS:
                raise SystemExit(f"{name}: unknown cell '{ch}' in row {r}")
            balls.append({
                "prefab": "Prefabs/Ball",
                "name": f"b{r}_{c}",
                "rect": {"pos": [round((c - cx) * SPACING, 2), round((cy - r) * SPACING, 2)]},
                "set": {"Ball": {"ballType": COLOURS[ch]}},
            })
    return {"name": name, "children": balls}


def groups(rows):
    """Sizes of the groups of side-by-side balls of one colour (what a tap pops), largest first."""
    cells = {(r, c): ch for r, line in enumerate(rows) for c, ch in enumerate(line) if ch != "."}
    seen, sizes = set(), []
    for start in cells:
        if start in seen:
            continue
        seen.add(start)
        stack, n = [start], 0
        while stack:
            r, c = stack.pop()
            n += 1
            for nb in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
                if nb in cells and nb not in seen and cells[nb] == cells[start]:
                    seen.add(nb)
                    stack.append(nb)
        sizes.append(n)
    return sorted(sizes, reverse=True)


def full_score(rows):
    """Points of a board whose colours are fixed, every group popped: the groups' 5 n n + 5 and
    the end bonus for the lone balls left. Without gravity no group ever joins another, so any
    order of taps scores the same."""
    sizes = groups(rows)
    m = min(sum(1 for n in sizes if n == 1), 11)
    return sum(5 * n * n + 5 for n in sizes if n >= 2) + 1150 - 35 * m - 5 * m * m


def write(out_dir, name, rows):
    tree = build(name, rows)
    lines = ["{", f'  "name": {json.dumps(name)},', '  "children": [']
    for i, ball in enumerate(tree["children"]):
        sep = "," if i + 1 < len(tree["children"]) else ""
        lines.append("    " + json.dumps(ball) + sep)
    lines += ["  ]", "}"]
    with open(os.path.join(out_dir, name + ".json"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return len(tree["children"])


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Prefabs", "UI", "level")
    os.makedirs(out_dir, exist_ok=True)
    print(f"default: {write(out_dir, 'default', DEFAULT)} balls, colours dealt by the level table")
    for name, rows in PICTURES.items():
        count = write(out_dir, name, rows)
        sizes = groups(rows)
        if sizes[0] < 2:
            raise SystemExit(f"{name}: no group to pop")
        popped = [n for n in sizes if n >= 2]
        print(f"{name}: {count} balls, groups {popped}, {len(sizes) - len(popped)} lone, "
              f"full clear {full_score(rows)} points")


if __name__ == "__main__":
    main()
