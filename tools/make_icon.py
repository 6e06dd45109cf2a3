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
import struct
import sys
import zlib
from pathlib import Path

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


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8 bits, RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def pixels_of(data):
    """The raw rows of a PNG this script wrote (filter type 0 only), or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return zlib.decompress(idat)


def path_for(size):
    return OUT / f"{size}x{size}" / "apps" / "marbles.png"


WEB_SIZES = [192, 512]


def main(argv):
    if len(argv) == 3 and argv[1] == "--web":
        out = Path(argv[2])
        out.mkdir(parents=True, exist_ok=True)
        for size in WEB_SIZES:
            (out / f"icon-{size}.png").write_bytes(png(size, draw(size)))
        return 0
    check = "--check" in argv[1:]
    stale = []
    for size in SIZES:
        rows = draw(size)
        path = path_for(size)
        if check:
            committed = pixels_of(path.read_bytes()) if path.exists() else None
            expected = b"".join(b"\x00" + row for row in rows)
            # One step of a channel is allowed: another libm may round a shade the other way.
            if committed is None or len(committed) != len(expected) or any(
                    abs(a - b) > 1 for a, b in zip(committed, expected)):
                stale.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(png(size, rows))
    if stale:
        print("differs from tools/make_icon.py (re-run it): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
