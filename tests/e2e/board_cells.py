"""Reads a screenshot of the board and prints which cells hold which of the game's colours.

Usage: board_cells.py SHOT.png OFFSET_X OFFSET_Y
Prints one JSON object: {"size": [w, h], "background_ok": bool, "cells": {"head": [[x, y]],
"body": [...], "fruit": [...], "obstacle": [...]}} judged by the colour at each cell's centre.
"""
import json
import subprocess
import sys

COLOURS = {
    "head": (0.35, 0.85, 0.4),
    "body": (0.25, 0.65, 0.3),
    "fruit": (0.9, 0.25, 0.25),
    "obstacle": (0.45, 0.42, 0.4),
    "background": (0.13, 0.13, 0.16),
}


def rgb(c):
    return tuple(round(v * 255) for v in c)


def main():
    path, ox, oy = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout

    def pixel(x, y):
        i = (y * w + x) * 3
        return tuple(raw[i:i + 3])

    def near(p, c):
        return all(abs(a - b) <= 3 for a, b in zip(p, rgb(c)))

    cells = {k: [] for k in COLOURS}
    for x in range(20):
        for y in range(30):
            px = pixel(int(ox + 34 * x + 17), int(oy + 34 * y + 17))
            for name, colour in COLOURS.items():
                if near(px, colour):
                    cells[name].append([x, y])
    # The 2 px margin inside each cell shows the background, and the grid lines sit on it.
    background_ok = near(pixel(int(ox + 1 + 34 * 3), int(oy + 1 + 34 * 3)), COLOURS["background"])
    del cells["background"]
    print(json.dumps({"size": [w, h], "background_ok": background_ok, "cells": cells}))


main()
