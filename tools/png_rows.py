"""PNG files of raw rows, with zlib and struct only: what the icon and flag generators write,
and the rows back from a file they wrote, to check it against what they draw."""

import struct
import sys
import zlib


def encode(width, height, rows, alpha):
    """A PNG of 8-bit RGB (or RGBA with alpha) rows, each row's bytes without a filter byte."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def pixels_of(data):
    """The raw rows of a PNG written by encode (filter type 0 only), or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return zlib.decompress(idat)


def write_or_check(images, check, generator):
    """Writes each (path, width, height, rows, alpha) as a PNG, or with check compares it with
    the file there, one step of a channel allowed (another libm may round a shade the other
    way). Returns the exit code: 1 when a file differs."""
    stale = []
    for path, width, height, rows, alpha in images:
        if check:
            committed = pixels_of(path.read_bytes()) if path.exists() else None
            expected = b"".join(b"\x00" + row for row in rows)
            if committed is None or len(committed) != len(expected) or any(
                    abs(a - b) > 1 for a, b in zip(committed, expected)):
                stale.append(str(path))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(encode(width, height, rows, alpha))
    if stale:
        print(f"differs from {generator} (re-run it): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0
