#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a font lacks a character that a text file uses (the site ships cut-down fonts):
    check-fonts.py --text assets/langs.csv [--text ...] FONT.ttf [FONT.ttf ...]
Each missing character is named with its code point and the first place it is used."""
import argparse
import sys

from fontTools.ttLib import TTFont


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--text", action="append", required=True)
    ap.add_argument("fonts", nargs="+")
    args = ap.parse_args()
    used = {}  # character -> (file, line, column) of its first use
    for path in args.text:
        with open(path, encoding="utf-8", newline="") as f:
            for n, line in enumerate(f, 1):
                for col, ch in enumerate(line, 1):
                    if ch in "\r\n\t" or ch == "\ufeff":
                        continue
                    used.setdefault(ch, (path, n, col))
    failed = False
    for font in args.fonts:
        cmap = TTFont(font).getBestCmap() or {}
        for ch, (path, n, col) in sorted(used.items()):
            if ord(ch) not in cmap:
                failed = True
                print(f"{font}: no glyph for U+{ord(ch):04X} {ch!r}, used at {path}:{n}:{col}",
                      file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
