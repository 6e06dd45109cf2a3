#!/usr/bin/env python3
"""Draws the game's icon: three striped marbles, as a desktop's menu shows it.

Writes packaging/icons/hicolor/SIZExSIZE/apps/marbles.png for each size, RGBA, with zlib and
struct only. Each marble is a shaded sphere whose surface carries its flag's stripes, so the
stripes bend round it like the racers' own.

    tools/make_icon.py            rewrite the PNG files
    tools/make_icon.py --check    exit 1 when a committed file's pixels differ from what is drawn here
    tools/make_icon.py --web DIR  write DIR/icon-192.png and DIR/icon-512.png, the web app's icons
"""

import math
import sys
from pathlib import Path

from png_rows import write_or_check

SIZES = [48, 128, 256]
OUT = Path(__file__).resolve().parent.parent / "packaging" / "icons" / "hicolor"

# Each marble: centre and radius in units of the icon's side, the stripes' axis on the sphere
# (bands run across it), and the stripe colours in order along the axis. Later ones are in front:
# the top marble rests behind the two below it.
MARBLES = [
    ((0.50, 0.33), 0.25, (0.35, 0.94, 0.0), ["#006aa7", "#fecc00", "#006aa7"]),
    ((0.30, 0.64), 0.25, (0.0, 1.0, 0.0), ["#000000", "#dd0000", "#ffce00"]),
    ((0.70, 0.64), 0.25, (1.0, 0.0, 0.0), ["#009246", "#ffffff", "#ce2b37"]),
]
LIGHT = (-0.45, -0.6, 0.66)  # towards the viewer and the top left (y grows downwards)
EDGE_SAMPLES = 4              # per axis, on pixels that a marble's rim crosses


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def normalised(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def marble_colour(marble, x, y):
    """The shaded colour where (x, y), in icon units, falls on the marble, or None off it."""
    (cx, cy), r, axis, stripes = marble
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    if d2 >= 1:
        return None
    n = (dx, dy, math.sqrt(1 - d2))
    along = sum(a * b for a, b in zip(n, normalised(axis)))  # -1 .. 1 across the bands
    band = min(int((along + 1) / 2 * len(stripes)), len(stripes) - 1)
    base = rgb(stripes[band])
    light = normalised(LIGHT)
    diffuse = max(0.0, sum(a * b for a, b in zip(n, light)))
    half = normalised((light[0], light[1], light[2] + 1))
    specular = max(0.0, sum(a * b for a, b in zip(n, half))) ** 40
    return tuple(min(1.0, c * (0.28 + 0.72 * diffuse) + 0.55 * specular) for c in base)


def sample(x, y):
    """RGBA in 0..1 at one point: the front-most marble there (later marbles are in front)."""
    for marble in reversed(MARBLES):
        c = marble_colour(marble, x, y)
        if c is not None:
            return c + (1.0,)
    return (0.0, 0.0, 0.0, 0.0)


def near_rim(x, y, pixel):
    for (cx, cy), r, _, _ in MARBLES:
        if abs(math.hypot(x - cx, y - cy) - r) < pixel:
            return True
    return False


def draw(size):
    """size x size RGBA pixels, row by row, as bytes."""
    pixel = 1 / size
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            x, y = (i + 0.5) * pixel, (j + 0.5) * pixel
            n = EDGE_SAMPLES if near_rim(x, y, pixel) else 1
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(n):
                for si in range(n):
                    s = sample((i + (si + 0.5) / n) * pixel, (j + (sj + 0.5) / n) * pixel)
                    acc[3] += s[3]
                    for k in range(3):
                        acc[k] += s[k] * s[3]  # premultiplied while averaging
            alpha = acc[3] / (n * n)
            colour = [acc[k] / acc[3] if acc[3] else 0.0 for k in range(3)]
            row += bytes(round(v * 255) for v in colour + [alpha])
        rows.append(bytes(row))
    return rows


def path_for(size):
    return OUT / f"{size}x{size}" / "apps" / "marbles.png"


WEB_SIZES = [192, 512]


def main(argv):
    if len(argv) == 3 and argv[1] == "--web":
        out = Path(argv[2])
        out.mkdir(parents=True, exist_ok=True)
        return write_or_check(((out / f"icon-{size}.png", size, size, draw(size), True) for size in WEB_SIZES),
                              False, "tools/make_icon.py")
    images = ((path_for(size), size, size, draw(size), True) for size in SIZES)
    return write_or_check(images, "--check" in argv[1:], "tools/make_icon.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
