#!/usr/bin/env python3
"""Builds data/SYSTEM/CHARS.SYS: the 37 overlay glyphs as draw strings.

Each glyph is a 5 x 6 pixel bitmap. Its draw string starts at the pen
(one pixel right of the symbol's reference point) and covers columns -2..+2
and rows -3..+2 around it, which keeps it inside the smallest overlay shape.
The first command is always a blind move, so the glyph may be drawn with or
without a colour prefix.

Usage: tools/symbols/make_chars.py > data/SYSTEM/CHARS.SYS
"""
import sys

# Line 0 is the plain alternate table: no mark.
GLYPHS = {
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "####."],
    "6": [".###.", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#..."],
    "8": [".###.", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", ".###."],
    "0": [".###.", "#..##", "#.#.#", "#.#.#", "##..#", ".###."],
    "A": ["..#..", ".#.#.", "#...#", "#####", "#...#", "#...#"],
    "B": ["####.", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "####.", "#....", "#....", "#...."],
    "G": [".####", "#....", "#..##", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "###..", "#..#.", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"],
    "Y": ["#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "...#.", "..#..", ".#...", "#....", "#####"],
}

ORDER = "\\123456789" + "0" + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LEFT, TOP = -2, -3


def strokes(bitmap):
    """Horizontal runs of two or more pixels, then vertical runs of what is left."""
    cells = {(c, r) for r, row in enumerate(bitmap) for c, ch in enumerate(row) if ch == "#"}
    done, out = set(), []
    for r, row in enumerate(bitmap):
        c = 0
        while c < len(row):
            if (c, r) in cells:
                end = c
                while (end + 1, r) in cells:
                    end += 1
                if end > c:
                    out.append(((c, r), (end, r)))
                    done |= {(k, r) for k in range(c, end + 1)}
                c = end + 1
            else:
                c += 1
    rest = sorted(cells - done)
    used = set()
    for c, r in rest:
        if (c, r) in used:
            continue
        end = r
        while (c, end + 1) in cells and (c, end + 1) not in done:
            end += 1
        out.append(((c, r), (c, end)))
        used |= {(c, k) for k in range(r, end + 1)}
    return out


def draw_string(bitmap):
    if bitmap is None:
        return "br0"
    pen = (0, 0)
    parts = []
    for (c1, r1), (c2, r2) in strokes(bitmap):
        sx, sy = c1 + LEFT, r1 + TOP
        parts.append("bm%+d,%+d" % (sx - pen[0], sy - pen[1]))
        if r1 == r2:
            parts.append("r%d" % (c2 - c1))
        else:
            parts.append("d%d" % (r2 - r1))
        pen = (c2 + LEFT, r2 + TOP)
    return "".join(parts)


def main():
    for ch in ORDER:
        sys.stdout.write(draw_string(GLYPHS.get(ch)) + "\r\n")


if __name__ == "__main__":
    main()
