#!/usr/bin/env python3
"""Draws the sixteen racers' flags from their real designs, simplified to what reads at 32 px.

Writes images/flag_CODE.png (RGB, 3:2, WIDTH x HEIGHT) with zlib and struct only. Every flag
is drawn in the same 3:2 frame, so a row of them lines up; a flag of another shape (the square
Swiss flag) fills the frame with its field. Each design is a list of layers painted in order:
the later a layer, the more it is on top.

    tools/make_flags.py            rewrite the PNG files
    tools/make_flags.py --check    exit 1 when a committed file's pixels differ from what is drawn here
"""

import math
import sys
from pathlib import Path

from png_rows import write_or_check

WIDTH, HEIGHT = 96, 64
SAMPLES = 4  # per axis and pixel, so edges are smooth
OUT = Path(__file__).resolve().parent.parent / "images"

# Coordinates: x from 0 (hoist) to 1.5 (fly), y from 0 (top) to 1 (bottom).
L = 1.5


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(*points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 < r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 < r1 * r1


def star(cx, cy, r, points=5, inner=0.4, turn=0.0):
    corners = []
    for k in range(2 * points):
        a = turn + math.pi * k / points
        rr = r if k % 2 == 0 else r * inner
        corners.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
    return polygon(*corners)


def bands(colours, vertical=False, weights=None):
    """Layers of stripes across the whole flag."""
    weights = weights or [1] * len(colours)
    total, at, out = sum(weights), 0.0, []
    for colour, w in zip(colours, weights):
        lo, hi = at / total, (at + w) / total
        out.append((colour, rect(lo * L, 0, hi * L + 1e-9, 1.01) if vertical else rect(0, lo, L + 1, hi + 1e-9)))
        at += w
    return out


def cross(colour, cx, cy, half, fly_end=L):
    """A cross of arms half wide on each side of (cx, cy), reaching the flag's edges."""
    return [(colour, rect(cx - half, 0, cx + half, 1.01)), (colour, rect(0, cy - half, fly_end + 1, cy + half))]


def shield(x0, y0, w, h):
    """A heraldic shield: straight sides, a rounded point below."""
    def inside(x, y):
        if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
            return False
        t = (y - y0) / h
        if t < 0.55:
            return True
        u = (t - 0.55) / 0.45  # 0..1 down the rounded part
        half = 0.5 * w * math.sqrt(max(0.0, 1 - u * u))
        return abs(x - (x0 + w / 2)) < half
    return inside


def chequer(x0, y0, size, n, a, b, within):
    def colour_at(x, y):
        i, j = int((x - x0) / size * n), int((y - y0) / size * n)
        return a if (i + j) % 2 == 0 else b
    return [(lambda x, y: colour_at(x, y), within)]


def usa():
    stripes = bands(["#b22234", "#ffffff"] * 6 + ["#b22234"])
    canton = [("#3c3b6e", rect(0, 0, 0.76, 7 / 13))]
    stars = []
    for row in range(5):  # five rows of stars read at 32 px where nine would blur to grey
        for col in range(6 if row % 2 == 0 else 5):
            cx = 0.07 + 0.124 * col + (0.062 if row % 2 else 0)
            stars.append(("#ffffff", star(cx, 0.06 + 0.105 * row, 0.04)))
    return stripes + canton + stars


def brazil():
    def band(x, y):  # the white band across the globe, curving up to the right
        cx, cy = 0.72, 1.35
        d = math.hypot(x - cx, y - cy)
        return 0.86 < d < 0.93
    return [("#009c3b", rect(0, 0, L + 1, 1.01)),
            ("#ffdf00", polygon((0.13, 0.5), (0.75, 0.1), (1.37, 0.5), (0.75, 0.9))),
            ("#002776", disc(0.75, 0.5, 0.25)),
            ("#ffffff", lambda x, y: disc(0.75, 0.5, 0.25)(x, y) and band(x, y))]


def croatia():
    area = shield(0.6, 0.25, 0.3, 0.42)
    return bands(["#ff0000", "#ffffff", "#171796"]) + [("#ffffff", shield(0.58, 0.23, 0.34, 0.46))] + \
        chequer(0.6, 0.25, 0.3, 5, "#ff0000", "#ffffff", area)


def canada():
    leaf = polygon((0.75, 0.16), (0.81, 0.28), (0.88, 0.25), (0.86, 0.42), (0.95, 0.33), (0.98, 0.39),
                   (1.06, 0.37), (1.03, 0.5), (1.08, 0.53), (0.94, 0.65), (0.96, 0.71), (0.77, 0.69),
                   (0.77, 0.86), (0.73, 0.86), (0.73, 0.69), (0.54, 0.71), (0.56, 0.65), (0.42, 0.53),
                   (0.47, 0.5), (0.44, 0.37), (0.52, 0.39), (0.55, 0.33), (0.64, 0.42), (0.62, 0.25),
                   (0.69, 0.28))
    return bands(["#d80621", "#ffffff", "#d80621"], vertical=True, weights=[1, 2, 1]) + [("#d80621", leaf)]


def portugal():
    return bands(["#006600", "#ff0000"], vertical=True, weights=[2, 3]) + [
        ("#ffe900", disc(0.6, 0.5, 0.25)),
        ("#ff0000", disc(0.6, 0.5, 0.19)),
        ("#ffe900", ring(0.6, 0.5, 0.13, 0.16)),
        ("#ffffff", shield(0.53, 0.38, 0.14, 0.22)),
        ("#003399", shield(0.565, 0.44, 0.07, 0.1)),
    ]


def slovakia():
    x0, y0, w, h = 0.28, 0.22, 0.36, 0.56
    return bands(["#ffffff", "#0b4ea2", "#ee1c25"]) + [
        ("#ffffff", shield(x0 - 0.025, y0 - 0.025, w + 0.05, h + 0.05)),
        ("#ee1c25", shield(x0, y0, w, h)),
        ("#0b4ea2", lambda x, y: shield(x0, y0, w, h)(x, y) and y > y0 + 0.7 * h
         - 0.08 * math.cos((x - x0) / w * 3 * math.pi)),
        ("#ffffff", rect(x0 + w / 2 - 0.03, y0 + 0.08, x0 + w / 2 + 0.03, y0 + 0.66 * h)),
        ("#ffffff", rect(x0 + 0.08, y0 + 0.16, x0 + w - 0.08, y0 + 0.21)),
        ("#ffffff", rect(x0 + 0.05, y0 + 0.29, x0 + w - 0.05, y0 + 0.34)),
    ]


def greece():
    s = 1 / 9
    return bands(["#0d5eaf", "#ffffff"] * 4 + ["#0d5eaf"]) + [("#0d5eaf", rect(0, 0, 5 * s, 5 * s))] + [
        ("#ffffff", rect(2 * s, 0, 3 * s, 5 * s)), ("#ffffff", rect(0, 2 * s, 5 * s, 3 * s))]


def spain():
    return bands(["#aa151b", "#f1bf00", "#aa151b"], weights=[1, 2, 1]) + [
        ("#aa151b", shield(0.36, 0.33, 0.2, 0.34)),
        ("#f1bf00", rect(0.36, 0.33, 0.46, 0.5)),
        ("#f1bf00", rect(0.46, 0.5, 0.56, 0.67)),
        ("#aa151b", rect(0.31, 0.35, 0.34, 0.66)), ("#aa151b", rect(0.58, 0.35, 0.61, 0.66)),
    ]


# Each racer code with its layers: (colour or function of (x, y) giving one, shape) pairs.
FLAGS = {
    "cze": bands(["#ffffff", "#d7141a"]) + [("#11457e", polygon((0, 0), (0.75, 0.5), (0, 1)))],
    "usa": usa(),
    "pol": bands(["#ffffff", "#dc143c"]),
    "nem": bands(["#000000", "#dd0000", "#ffce00"]),
    "belg": bands(["#000000", "#fdda24", "#ef3340"], vertical=True),
    "bra": brazil(),
    "cro": croatia(),
    "ita": bands(["#009246", "#ffffff", "#ce2b37"], vertical=True),
    "can": canada(),
    "por": portugal(),
    "rak": bands(["#ed2939", "#ffffff", "#ed2939"]),
    "skv": slovakia(),
    "gre": greece(),
    "swi": [("#ff0000", rect(0, 0, L + 1, 1.01)), ("#ffffff", rect(0.65, 0.19, 0.85, 0.81)),
            ("#ffffff", rect(0.44, 0.4, 1.06, 0.6))],
    "spa": spain(),
    "swe": [("#006aa7", rect(0, 0, L + 1, 1.01))] + cross("#fecc00", 0.6, 0.5, 0.1),
}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def colour_at(layers, x, y):
    out = "#808080"
    for paint, shape in layers:
        if shape(x, y):
            out = paint(x, y) if callable(paint) else paint
    return rgb(out)


def draw(layers):
    rows = []
    for j in range(HEIGHT):
        row = bytearray()
        for i in range(WIDTH):
            acc = [0, 0, 0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / WIDTH * L
                    y = (j + (sj + 0.5) / SAMPLES) / HEIGHT
                    c = colour_at(layers, x, y)
                    for k in range(3):
                        acc[k] += c[k]
            row += bytes(round(a / (SAMPLES * SAMPLES)) for a in acc)
        rows.append(bytes(row))
    return rows


def main(argv):
    images = ((OUT / f"flag_{code}.png", WIDTH, HEIGHT, draw(layers), False) for code, layers in FLAGS.items())
    return write_or_check(images, "--check" in argv[1:], "tools/make_flags.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
