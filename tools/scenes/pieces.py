"""Track layout: a turtle that chains pieces, and the three tracks' layouts."""

import math

from .look import PEN_GLASS, PIECE_COLOURS, PIECE_GLASS
from .objects import obj, r3, static
from .pen import PEN_FALL, PEN_RIM, pen_cone

TRACKS = ["Track1", "Track2", "Track3"]
TRACK_WIDTH = 4.5


class Turtle:
    """Position and heading (degrees about y; 0 = +z, 90 = +x) where the next piece starts."""

    def __init__(self, position, heading=0.0):
        self.p = list(position)
        self.h = heading

    def world(self, local):
        h = math.radians(self.h)
        x, y, z = local
        return [self.p[0] + x * math.cos(h) + z * math.sin(h), self.p[1] + y,
                self.p[2] - x * math.sin(h) + z * math.cos(h)]

    def at(self, distance, drop_per_unit):
        return self.world([0, -drop_per_unit * distance, distance])


class Track:
    def __init__(self, name, start):
        self.name = name
        self.t = Turtle(start)
        self.pieces = []   # static objects
        self.starts = []   # where each piece starts: (position, heading, width)
        self.marks = {}    # named points along the way: (position, heading)
        self.lowest = start[1]
        self.lines = []    # each piece's centreline after the pen: (length, point and heading at a distance)

    def _piece(self, collider, extra=(), colour=None, width=None):
        name = f"piece{len(self.pieces) + 1}"
        self.starts.append((list(self.t.p), self.t.h, width or collider.get("width", TRACK_WIDTH)))
        colour = colour or PIECE_COLOURS[len(self.pieces) % len(PIECE_COLOURS)]
        self.pieces.append(obj(name, position=self.t.p, rotation=[0, self.t.h, 0],
                               visual={"colour": colour}, physics=static(collider, *extra)))

    def _glass(self):
        """The next piece's colour, as tinted glass."""
        return PIECE_COLOURS[len(self.pieces) % len(PIECE_COLOURS)] + PIECE_GLASS

    def ramp(self, length, drop, walls=1.2, width=TRACK_WIDTH, marks=(), pegs=None, blocks=(), glass=False):
        extra = []
        slope = drop / length
        if pegs:  # rows of pegs: (distance along, spacing across, offset of the row)
            for d, spacing, shift in pegs:
                n = int((width - 0.6) // spacing)
                for i in range(n + 1):
                    x = -((n * spacing) / 2) + i * spacing + shift
                    # a peg either leaves a marble's way free to the wall or none at all
                    if abs(x) + 0.15 <= width / 2 - 0.7:
                        extra.append({"shape": "cylinder", "radius": 0.15, "height": 1.2,
                                      "offset": r3([x, -slope * d + 0.5, d])})
        for d, x, size in blocks:  # obstacles on the floor: distance, offset across, [w, h, d]
            extra.append({"shape": "box", "size": list(size), "offset": r3([x, -slope * d + size[1] / 2, d]),
                          "rotation": [0, 45, 0]})
        for mark, d in marks:
            self.marks[mark] = (self.t.at(d, slope), self.t.h)
        self._piece({"shape": "ramp", "length": length, "width": width, "drop": drop, "walls": walls}, extra,
                    self._glass() if glass else None)
        start, h = Turtle(self.t.p, self.t.h), self.t.h
        self.lines.append((length, lambda d: (start.at(d, slope), h)))
        self.t.p = self.t.at(length, slope)
        self.lowest = min(self.lowest, self.t.p[1])

    def pen(self):
        """The cone, its hole at the turtle; the track goes on below the hole."""
        self._piece(pen_cone(), colour=PEN_GLASS, width=2 * PEN_RIM)
        self.t.p = [self.t.p[0], self.t.p[1] - PEN_FALL, self.t.p[2] - 0.6]

    def chute(self, radius, angle, drop, walls=1.6, width=TRACK_WIDTH, glass=False):
        self._piece({"shape": "chute", "radius": radius, "angle": angle, "width": width, "drop": drop,
                     "walls": walls}, colour=self._glass() if glass else None)
        a = math.radians(abs(angle))
        side = 1 if angle > 0 else -1
        start = Turtle(self.t.p, self.t.h)

        def at(d):  # the helix its floor follows
            b = d / radius
            return start.world([side * radius * (1 - math.cos(b)), -drop * b / a, radius * math.sin(b)]), \
                start.h + side * math.degrees(b)
        self.lines.append((radius * a, at))
        self.t.p = self.t.world([side * radius * (1 - math.cos(a)), -drop, radius * math.sin(a)])
        self.t.h += angle
        self.lowest = min(self.lowest, self.t.p[1])


# Three layouts. Every piece slopes, pegs and blocks leave gaps wider than a marble, and the
# run ends in open air over the plane that takes every marble out.
def layout(name):
    tr = Track(name, [0, 20, 0])
    if name == "Track1":  # long peg field, a right bend, a left bend
        tr.pen()
        tr.ramp(26, 5.5, marks=[("prefs", 1.5), ("switch", 6), ("cp1", 24)],
                # from just past where the racers land, so that the field shuffles them at once
                pegs=[(d, 1.1, 0.55 * (i % 2)) for i, d in enumerate(range(3, 23, 2))])
        tr.chute(6, 90, 1.2)
        tr.ramp(18, 3.2, marks=[("cp2", 16)], blocks=[(8, 0.0, [0.8, 0.6, 0.8])])
        tr.chute(6, -90, 1.2)
        tr.ramp(16, 2.4, marks=[("cp3", 3), ("finish", 13), ("resetcam", 15)])
    elif name == "Track2":  # zigzag of hairpins with obstacles between them
        tr.pen()
        tr.ramp(14, 2.6, marks=[("prefs", 1.5), ("switch", 5)], blocks=[(10, -1.0, [0.7, 0.6, 0.7])])
        tr.chute(4, 180, 1.6)
        tr.ramp(14, 2.4, marks=[("cp1", 4)], blocks=[(8, 1.1, [0.7, 0.6, 0.7]), (8, -1.1, [0.7, 0.6, 0.7])])
        tr.chute(4, -180, 1.6)
        tr.ramp(14, 2.4, marks=[("cp2", 4)], pegs=[(d, 1.2, 0.6 * (i % 2)) for i, d in enumerate(range(6, 13, 2))])
        tr.chute(4, 180, 1.6)
        tr.ramp(14, 2.2, marks=[("cp3", 3), ("finish", 11), ("resetcam", 13)])
    else:  # a spiral down, a peg field, a last bend
        tr.pen()
        # over the spiral's way out: seen through, so that the racers leaving it stay in view
        tr.ramp(10, 1.8, marks=[("prefs", 1.5), ("switch", 6)], glass=True)
        tr.chute(7, 360, 5.0, walls=2.0, glass=True)  # its walls would hide the racers in every turn
        tr.ramp(20, 4.0, marks=[("cp1", 2)], pegs=[(d, 1.0, 0.5 * (i % 2)) for i, d in enumerate(range(5, 18, 2))])
        tr.chute(5, -120, 1.4)
        tr.ramp(12, 2.0, marks=[("cp2", 3)], blocks=[(7, 0.0, [0.8, 0.6, 0.8])])
        tr.chute(5, 60, 0.8)
        tr.ramp(14, 2.2, marks=[("cp3", 2), ("finish", 11), ("resetcam", 13)])
    return tr
