#!/usr/bin/env python3
"""Writes the game's scene files (scenes/Menu.json, Track1-3.json, Standings.json, AdsDemo.json).

The scenes repeat many objects (sixteen marbles, banks of sixteen flags per display); they are
built here from one roster table and a few track layouts, so nothing is pasted per racer.

    tools/make_scenes.py            rewrite the files in scenes/
    tools/make_scenes.py --check    exit 1 when a committed file differs from what is built here
"""

import json
import math
import sys
from pathlib import Path

# The racers in roster order, each with its flag: stripe direction and colours.
ROSTER = [
    ("cze", "horizontal", ["#ffffff", "#d7141a"], "#11457e"),
    ("usa", "horizontal", ["#b22234", "#ffffff", "#b22234", "#ffffff", "#b22234"], "#3c3b6e"),
    ("pol", "horizontal", ["#ffffff", "#dc143c"], None),
    ("nem", "horizontal", ["#000000", "#dd0000", "#ffce00"], None),
    ("belg", "vertical", ["#000000", "#fdda24", "#ef3340"], None),
    ("bra", "horizontal", ["#009c3b", "#ffdf00", "#009c3b"], "#002776"),
    ("cro", "horizontal", ["#ff0000", "#ffffff", "#171796"], None),
    ("ita", "vertical", ["#009246", "#ffffff", "#ce2b37"], None),
    ("can", "vertical", ["#d80621", "#ffffff", "#d80621"], None),
    ("por", "vertical", ["#006600", "#ff0000", "#ff0000"], "#ffe900"),
    ("rak", "horizontal", ["#ed2939", "#ffffff", "#ed2939"], None),
    ("skv", "horizontal", ["#ffffff", "#0b4ea2", "#ee1c25"], None),
    ("gre", "horizontal", ["#0d5eaf", "#ffffff", "#0d5eaf", "#ffffff", "#0d5eaf"], None),
    ("swi", "vertical", ["#ff0000", "#ffffff", "#ff0000"], None),
    ("spa", "horizontal", ["#aa151b", "#f1bf00", "#f1bf00", "#aa151b"], None),
    ("swe", "horizontal", ["#006aa7", "#fecc00", "#006aa7"], None),
]
CODES = [r[0] for r in ROSTER]
# Each racer's country, written where its flag stands alone (the podium, the standings).
COUNTRY = {"cze": "Czechia", "usa": "United States", "pol": "Poland", "nem": "Germany", "belg": "Belgium",
           "bra": "Brazil", "cro": "Croatia", "ita": "Italy", "can": "Canada", "por": "Portugal", "rak": "Austria",
           "skv": "Slovakia", "gre": "Greece", "swi": "Switzerland", "spa": "Spain", "swe": "Sweden"}
TRACKS = ["Track1", "Track2", "Track3"]
GRAND_PRIX_FIRST = "GrandPrix1"  # the grand prix's first race: a copy of Track1 that the player makes

MARBLE_RADIUS = 0.25
TRACK_WIDTH = 4.5
# The pen: a shallow cone with a hole at its bottom, the sixteen racers on a ring around a round
# gate, all the same way down to the hole; released together, they roll in, jostle at the hole
# and drop through it onto the track. (Lined up side by side behind a straight gate, with a
# funnel down to the track's width, the racers in the middle of the line won nearly every race:
# marbles --odds showed it.) The ring's centre lies a little behind the hole, so that the racers
# behind, whose roll in already heads down the track, have a little further to go; and each
# racer's start is drawn within a generous jitter, so that nothing but chance picks the first
# through the hole.
PEN_HOLE, PEN_RIM, PEN_RISE, PEN_WALL = 0.7, 5.5, 1.2, 1.5  # radii, the rim's height and its wall
PEN_FACETS = 48
RING, RING_BACK = 4.0, 0.35  # the racers' ring: its radius, and its centre behind the hole
START_JITTER = 0.35          # each racer's start, across and along, drawn within this
PEN_FALL = 2.5               # from the hole down to the track
LOADER = "Canvas"  # the object carrying the SceneAndURLLoader that controls call


# ----- small builders -----

def r3(v):
    return [round(x, 4) + 0.0 for x in v]


def obj(name, *, tag=None, active=True, position=None, rotation=None, visual=None, physics=None,
        components=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if visual:
        o["visual"] = visual
    if physics:
        o["physics"] = physics
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(cls, **fields):
    c = {"class": cls}
    if fields:
        c["fields"] = fields
    return c


def call(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def load(scene):
    return call(LOADER, "SceneAndURLLoader", "SceneLoad", scene)


BUTTON_LOOK = {"shape": "quad", "size": [2, 0.6, 0], "colour": "#334155"}


def control(name, calls, *, active=True, autopress=None, route=None, position=None, text=None, children=None,
            extra=None, visual=BUTTON_LOOK):
    comps = [comp("Button", calls=calls)]
    if autopress is not None:
        comps.append(comp("AutoPress", after=autopress, **({"route": route} if route else {})))
    if text:
        comps.append(comp("Label", text=text))
    comps += extra or []
    return obj(name, active=active, position=position, components=comps, children=children, visual=visual)


def label(name, text, position=None, active=True):
    return obj(name, active=active, position=position, components=[comp("Label", text=text)])


def flag_look(code):
    """The racer's flag: its image (tools/make_flags.py draws it), and its stripes, which stand in
    where the image cannot be read and mark a marble as a racer's."""
    _, direction, colours, _ = next(r for r in ROSTER if r[0] == code)
    return {"texture": f"flag_{code}", "stripes": {"direction": direction, "colours": colours}}


def flag_visual(code, size=(0.9, 0.6, 0.0)):
    emblem = next(r for r in ROSTER if r[0] == code)[3]
    v = {"shape": "quad", "size": list(size), **flag_look(code)}
    if emblem:
        v["colour"] = emblem  # the canton or emblem colour over the stripes
    return v


def flag_bank(parent_path, bank_name, origin, size=(0.9, 0.6, 0.0)):
    """Sixteen hidden flag objects named by the codes, and the fields that wire them."""
    children = [obj(code, active=False, position=[origin[0], origin[1], origin[2]], visual=flag_visual(code, size))
                for code in CODES]
    return obj(bank_name, children=children), {code: f"{parent_path}/{bank_name}/{code}" for code in CODES}


def named_flags(bank, sign=None):
    """Gives every flag of a bank its country's name as a child: a label on the screen, or with
    sign (position and size) a sign in the scene."""
    for flag in bank["children"]:
        name = COUNTRY[flag["name"]]
        if sign:
            position, size = sign
            flag.setdefault("children", []).append(
                obj("name", position=position, visual={"shape": "quad", "size": list(size), "colour": "#f8fafc"},
                    components=[comp("Label", text=name, size=30.0, colour="#0f172a")]))
        else:
            flag.setdefault("children", []).append(label("name", name))
    return bank


def numbered_flags(bank, place):
    """Gives every flag of a results panel's bank its place's number, so that the number shows
    only with a racer's flag."""
    for flag in bank["children"]:
        flag.setdefault("children", []).append(label("place", f"{place}."))
    return bank


def with_suffix(fields, suffix):
    return {k + suffix: v for k, v in fields.items()}


def box_trigger(size, offset=(0, 0, 0)):
    return {"shape": "box", "size": list(size), "offset": list(offset), "trigger": True}


def static(*colliders, friction=0.4):
    return {"kind": "static", "friction": friction, "colliders": list(colliders)}


# ----- the look: colours, cameras and decorations (visual only: no collider or trigger) -----

SKY = "#a5d8ff"
GROUND = "#7cc95a"


def ground_look():
    """Grass: the ground's colour mottled, so that it reads as a surface and not a flat fill."""
    return {"shape": "plane", "size": [400, 0, 400], "colour": GROUND, "grain": 0.4}
PIECE_COLOURS = ["#38bdf8", "#fb923c", "#a3e635", "#facc15", "#f472b6", "#818cf8", "#2dd4bf", "#f87171"]
PLACE_COLOURS = ["#facc15", "#cbd5e1", "#d97706", "#60a5fa"]  # gold, silver, bronze, fourth
SUPPORT_COLOUR = "#f1f5f9"
PEN_GLASS = "#e0f2fe8c"  # the starting pen is clear, so the racers behind the gate show
PIECE_GLASS = "99"  # the alpha of a piece drawn as tinted glass, where it would hide the race

# The leader camera's view sits behind and above the rig that the follower glides onto the
# leader, looking down at it.
VIEW_UP, VIEW_BACK, VIEW_PITCH, VIEW_FOV = 7.5, 10.0, 30.0, 55.0
# Where the view's centre meets the rig's height, ahead of the rig.
VIEW_AHEAD = VIEW_UP / math.tan(math.radians(VIEW_PITCH)) - VIEW_BACK


def turn(v, yaw):
    """v turned by yaw degrees about y, as a rotation [0, yaw, 0] turns it."""
    h = math.radians(yaw)
    x, y, z = v
    return [x * math.cos(h) + z * math.sin(h), y, -x * math.sin(h) + z * math.cos(h)]


def plus(a, b):
    return [a[i] + b[i] for i in range(3)]


def view(name="view", position=(0, VIEW_UP, -VIEW_BACK), pitch=VIEW_PITCH, fov=VIEW_FOV):
    return obj(name, position=list(position), rotation=[pitch, 0, 0],
               components=[comp("Camera", fieldOfView=fov, near=0.2, far=600.0, background=SKY)])


def leader_camera(looks_at, yaw):
    """The follower's rig, placed so that its view centres on looks_at until there is a leader."""
    rig = plus(looks_at, turn([0, 0, -VIEW_AHEAD], yaw))
    return obj("camera", position=rig, rotation=[0, yaw, 0],
               components=[comp("ExampleClass", target="camera", smoothTime=0.6)], children=[view()])


def column(name, top, bottom, radius=0.18, colour=SUPPORT_COLOUR):
    height = top[1] - bottom
    return obj(name, position=[top[0], bottom + height / 2, top[2]],
               visual={"shape": "cylinder", "size": [2 * radius, height, 2 * radius], "colour": colour})


def supports(tr, ground):
    """Two posts under the start of every piece, a little outside its side walls."""
    posts = []
    for i, (p, h, width) in enumerate(tr.starts):
        for side in (-1, 1):
            at = plus(p, turn([side * (width / 2 + 0.3), -0.1, 0.3], h))
            posts.append(column(f"post{i + 1}{'lr'[side > 0]}", at, ground))
    return obj("supports", children=posts)


def checkers(name, size, squares, position, rotation):
    """A chequered banner: two rows of squares, each a quad of stripes, the second row shifted."""
    w, h = size
    rows = [obj(f"row{r}", position=[0, h / 4 - r * h / 2, 0],
                visual={"shape": "quad", "size": [w, h / 2, 0],
                        "stripes": {"direction": "vertical",
                                    "colours": [("#111827", "#ffffff")[(i + r) % 2] for i in range(squares)]}})
            for r in range(2)]
    return obj(name, position=position, rotation=rotation, children=rows)


def finish_arch(tr):
    """Posts either side of the finish line and a chequered banner over it."""
    p, h = tr.marks["finish"]
    half = TRACK_WIDTH / 2 + 0.6
    posts = [column(f"post{'lr'[side > 0]}", [side * half, 3.4, 0], -0.3, 0.12, "#e2e8f0") for side in (-1, 1)]
    banner = checkers("banner", (2 * half, 0.9), 12, [0, 3.0, 0], [0, 0, 0])
    return obj("finisharch", position=p, rotation=[0, h, 0], children=[*posts, banner])


# ----- track layout: a turtle that chains pieces -----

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


def pen_cone():
    """The pen's floor, from the hole up to the rim, and the wall round the rim, as one mesh."""
    vertices, indices = [], []
    for k in range(PEN_FACETS):
        a = 2 * math.pi * k / PEN_FACETS
        s, c = math.sin(a), math.cos(a)
        vertices += [r3([PEN_HOLE * s, 0, PEN_HOLE * c]), r3([PEN_RIM * s, PEN_RISE, PEN_RIM * c]),
                     r3([PEN_RIM * s, PEN_RISE + PEN_WALL, PEN_RIM * c])]
    for k in range(PEN_FACETS):
        a, b = 3 * k, 3 * ((k + 1) % PEN_FACETS)
        indices += [a, b, a + 1, b, b + 1, a + 1, a + 1, b + 1, a + 2, b + 1, b + 2, a + 2]
    return {"shape": "mesh", "vertices": vertices, "indices": indices}


def pen_height(distance):
    """The pen's floor this far from the hole's centre."""
    return PEN_RISE * (distance - PEN_HOLE) / (PEN_RIM - PEN_HOLE)


def across(track, mark, name, components, depth=0.2, width=TRACK_WIDTH + 1, height=3.0, active=True):
    """A trigger standing across the track at a marked point."""
    p, h = track.marks[mark] if isinstance(mark, str) else mark
    return obj(name, active=active, position=[p[0], p[1] + 1.0, p[2]], rotation=[0, h, 0],
               physics=static(box_trigger([width, height, depth])), components=components)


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


# ----- the track scenes -----

def grid_slot(track_index, racer_index):
    """Each track lines the racers up in another order (5 is coprime with 16, so this is a
    permutation), so that nobody always has the same neighbours or the same side."""
    return (5 * racer_index + 6 * track_index + 3) % len(CODES)


def marbles(track_index):
    """The sixteen racers on the ring in the pen, against the gate. A quarter step off the axes,
    no two stand the same way across the track, so each has a start slot of its own."""
    out = []
    for i, code in enumerate(CODES):
        a = 2 * math.pi * (grid_slot(track_index, i) + 0.25) / len(CODES)
        x, z = RING * math.sin(a), RING * math.cos(a) - RING_BACK
        p = [x, 20 + pen_height(math.hypot(x, z)) + MARBLE_RADIUS + 0.05, z]
        out.append(obj(code, position=p, visual={"shape": "sphere", "size": 2 * MARBLE_RADIUS,
                                                 **flag_look(code)},
                       physics={"kind": "dynamic", "mass": 1, "friction": 0.3, "rollingFriction": 0.002,
                                "restitution": 0.2, "linearDamping": 0.08, "jitter": [START_JITTER, 0, START_JITTER],
                                "colliders": [{"shape": "sphere", "radius": MARBLE_RADIUS}]}))
    return obj("marbles", children=out)


def podium(position, yaw, ground):
    """The podium root "poradi", standing where the leader camera comes to rest and turned to
    face it: its check objects, the four places with their flag banks, the place markers and
    the winner's confetti, on a stage with a column down to the ground."""
    places = []
    place_classes = ["poradi", "poradi2", "poradi3", "poradi4"]
    heights = [3.0, 2.2, 1.6, 1.0]
    xs = [0.0, -2.0, 2.0, 4.0]
    flag = (1.5, 1.0, 0.0)
    for k, cls in enumerate(place_classes):
        path = f"poradi/place{k + 1}"
        h = heights[k]
        bank, fields = flag_bank(path, "flags", [0, h / 2 + 0.75, 0], flag)
        named_flags(bank, ([0, -1.05, -0.92], (1.7, 0.4, 0)))
        children = [bank]
        if k == 0:
            bank1, fields1 = flag_bank(path, "flags1", [0, h / 2 + 1.9, 0], flag)
            children.append(bank1)
            fields = {**fields, "confet": "poradi/confet", **with_suffix(fields1, "1")}
        if k == 2:
            fields = {**fields, "finishbutton": "Canvas/finish", "finishbuttonT": "Canvas/finishT"}
        places.append(obj(f"place{k + 1}", position=[xs[k], h / 2, 0], components=[comp(cls, **fields)],
                          visual={"shape": "box", "size": [1.8, h, 1.8], "colour": PLACE_COLOURS[k]},
                          children=children))
    markers = [obj(f"x_{k}", active=False, position=[xs[k - 1], heights[k - 1] + 0.3, -1],
                   visual={"shape": "quad", "size": [0.5, 0.5, 0], "colour": "#fbbf24"},
                   components=[comp("Label", text=str(k), size=40.0, colour="#1f2937")]) for k in range(1, 5)]
    stage = obj("stage", position=[1, -0.2, 0], visual={"shape": "box", "size": [10, 0.4, 4], "colour": "#f8fafc"})
    pillar = column("column", [1, -0.4, 0], ground - position[1], 0.8)
    return obj("poradi", position=position, rotation=[0, yaw, 0], children=[
        # Both signs stay up once the podium is complete: the finish sign stands a little in
        # front, so it hides the start sign instead of mixing with it.
        obj("check", position=[1, 6.4, 0.5], children=[
            obj("start", visual={"shape": "quad", "size": [6, 1, 0], "colour": "#0ea5e9"},
                components=[comp("Label", text="Race on", size=62.0)]),
            obj("finish", position=[0, 0, -0.08], visual={"shape": "quad", "size": [6, 1, 0], "colour": "#22c55e"},
                components=[comp("Label", text="Podium complete", size=62.0)]),
        ]),
        obj("markers", children=markers),
        obj("confet", active=False, position=[0, 6.0, -0.5], children=sparkles(["#f472b6", "#facc15", "#38bdf8"], 1.8)),
        stage,
        pillar,
        *places,
    ])


def sparkles(colours, spread, count=14):
    """A burst of small confetti pieces about the origin, the same every time it is built."""
    pieces = []
    for i in range(count):
        a = i * 2.399963  # the golden angle spreads them evenly
        r = spread * math.sqrt((i + 0.5) / count)
        pieces.append(obj(f"bit{i + 1}", position=[r * math.cos(a), 0.6 * r * math.sin(3 * a), r * math.sin(a)],
                          rotation=[(37 * i) % 90, (53 * i) % 180, (71 * i) % 90],
                          visual={"shape": "box", "size": [0.22, 0.22, 0.04], "colour": colours[i % len(colours)]}))
    return pieces


def panel():
    """The three-place panel: each place re-reads its slot on every frame."""
    places = []
    for k in range(1, 4):
        path = f"Canvas/panel/T{k}"
        bank, fields = flag_bank(path, "flags", [0, 0, 0])
        numbered_flags(bank, k)
        places.append(obj(f"T{k}", position=[0, -0.7 * k, 0], components=[comp(f"poradi_UI_T{k}", **fields)],
                          children=[bank]))
    return obj("panel", position=[-6, 4, 0], children=places)


def tournament_controls():
    """The five objects that tournament_set swaps, plus the loader they call."""
    return [
        control("menu", [load("Menu")], text="Menu"),
        obj("ownADS", visual={"shape": "quad", "size": [3, 1, 0], "colour": "#7c3aed"},
            components=[comp("Image", colour="#7c3aed"), comp("Label", text="Marbles Pro: no adverts")]),
        control("reset", [call(LOADER, "SceneAndURLLoader", "Restart")], text="Restart race"),
        control("exit", [call("Canvas/confirm", "Visibility", "Show")], active=False, text="Leave tournament"),
        control("position", [load("Standings")], active=False, text="Standings"),
    ]


def leave_confirm():
    """Asks before the tournament is left: one key or a stray tap must not end it."""
    hide = call("Canvas/confirm", "Visibility", "Hide")
    return obj("confirm", active=False, components=[
        comp("Visibility"),
        comp("Label", text="Leave the tournament?\nYour points are kept until you start a new one."),
    ], children=[
        control("stay", [hide], text="Keep racing"),
        control("leave", [hide, call(LOADER, "left2", "left"), load("Menu")], text="Leave"),
    ])


def tournament_set_fields():
    return {"Menu": "Canvas/menu", "ownADS": "Canvas/ownADS", "exit": "Canvas/exit",
            "position": "Canvas/position", "reset": "Canvas/reset"}


def confetti(bursts_at):
    """confete on a trigger off to the side; three tagged cannons pass through it, each
    switching on its pair of bursts, which pop over the pen. The trigger and the cannons stay
    where the races were first tuned: moving a body reorders the physics engine's pairs, and a
    seed would no longer replay the same race."""
    gate_at = [-40, 2, 0]
    colours = ["#f43f5e", "#f43f5e", "#facc15", "#facc15", "#38bdf8", "#38bdf8"]
    # Each burst is seen for a moment, not left hanging in the sky over the pen.
    bursts = [obj(f"burst{i}", active=False, position=bursts_at[i - 1], components=[comp("Visibility", hideAfter=2.5)],
                  children=sparkles([c, "#ffffff"], 1.2, 10))
              for i, c in enumerate(colours, start=1)]
    fields = {f"a{i}": f"confetti/burst{i}" for i in range(1, 7)}
    gx, gy, gz = gate_at
    cannons = [obj(f"cannon{k}", tag=f"c{k}", position=[gx - 4 - 3 * k, gy, gz],
                   visual={"shape": "cylinder", "size": [0.4, 0.8, 0.4], "colour": "#94a3b8"},
                   physics={"kind": "kinematic", "colliders": [{"shape": "box", "size": [0.4, 0.4, 0.4]}]},
                   components=[comp("Mover", speed=2.0, waypoints=[f"{gx + 4:g} {gy:g} {gz:g}"])]) for k in range(1, 4)]
    gate = obj("gate", position=gate_at, physics=static(box_trigger([0.5, 2, 2])), components=[comp("confete", **fields)])
    return obj("confetti", children=[gate, *bursts, *cannons])


def props(spot):
    """Seven props on a pedestal beside the start; `random` shows one of them, drawn when the
    scene starts."""
    items = [obj(f"p{i}", active=False, position=plus(spot, [0, 0.8, 0]),
                 visual={"shape": shape, "size": 1, "colour": colour})
             for i, (shape, colour) in enumerate([("box", "#ef4444"), ("sphere", "#f97316"), ("cylinder", "#eab308"),
                                                   ("capsule", "#22c55e"), ("box", "#06b6d4"), ("sphere", "#6366f1"),
                                                   ("cylinder", "#d946ef")], start=1)]
    fields = {letter: f"props/p{i}" for i, letter in enumerate("abcdefg", start=1)}
    pedestal = obj("pedestal", position=spot, visual={"shape": "cylinder", "size": [1.4, 0.6, 1.4], "colour": "#f8fafc"})
    return obj("props", components=[comp("random", **fields),
                                     comp("Timer", delay=0, period=0,
                                          calls=[call("props", "random", "randoms")])], children=[*items, pedestal])


# How each track is watched: the leader camera's heading, and where the podium stands from
# the spot where the camera comes to rest (across, up, ahead, in the camera's frame).
TRACK_VIEWS = {
    "Track1": {"yaw": 0.0, "podium": [6.0, -4.0, 7.0]},
    "Track2": {"yaw": 90.0, "podium": [-3.0, -1.5, 8.0]},
    "Track3": {"yaw": -38.0, "podium": [6.0, -4.0, 7.0]},
}


def track_scene(name, next_scene):
    tr = layout(name)
    track_index = TRACKS.index(name)
    looks = TRACK_VIEWS[name]
    yaw = looks["yaw"]
    ground = tr.lowest - 20
    barrier = {"direction": "vertical", "colours": ["#ef4444", "#ffffff"] * 6 + ["#ef4444"]}
    gate_radius = RING - MARBLE_RADIUS - 0.04
    gate = obj("gate", position=[0, 1.0, 0], physics=static({"shape": "cylinder", "radius": gate_radius, "height": 3.0}),
               visual={"shape": "cylinder", "size": [2 * gate_radius, 3.0, 2 * gate_radius], "stripes": barrier})
    start_control = control("start", [call("race", "start", "Startclick")], autopress=1.0, text="Start",
                            position=[0, 20, -RING_BACK], children=[gate])
    rest = tr.marks["resetcam"][0]  # the leader camera stops about here once nobody leads
    podium_at = plus(rest, turn(looks["podium"], yaw))
    pen_side = PEN_RIM + 2.5
    checkpoints = [across(tr, f"cp{k}", f"checkpoint{k}", [comp("checkpoint", a=0)]) for k in (1, 2, 3)]
    podium_root = {"finish": "poradi/check/finish", "finish_start": "poradi/check/start", "finish_p": "poradi"}
    finish_fields = {**podium_root, "x_1": "poradi/markers/x_1", "x_2": "poradi/markers/x_2", "x_3": "poradi/markers/x_3",
                     "x_4": "poradi/markers/x_4", "getts": "poradi/place1", "getts2": "poradi/place2",
                     "getts3": "poradi/place3", "getts4": "poradi/place4"}
    obstacle_pos = tr.marks["resetcam"][0]
    objects = [
        leader_camera([0, 19.8, 1.0], yaw),
        obj("race", components=[
            comp("save_track", trackname=name),
            comp("start", Startobj="start"),
            comp("T_track1_true"),
            comp("poradi_finalni", **podium_root),
        ]),
        start_control,
        obj("track", children=tr.pieces),
        # The erase keeps only the points, "t_" and "news", so the race's track name is written
        # once more, with the record that the slots are now this race's, by a recorder that the
        # erasing entry itself switches on: both commit with the erase, leaving no frame saved
        # without a track to resume.
        obj("recorder", active=False, components=[comp("save_track", trackname=name), comp("save_race", trackname=name)]),
        across(tr, "prefs", "prefsdelete", [comp("zapnout_anim", one="recorder", two="startbanner"), comp("prefsdelete")]),
        across(tr, "switch", "switch", [comp("zapnout_anim", one="recorder", two="startbanner")]),
        *checkpoints,
        across(tr, "finish", "finishline", [comp("ScoreManagerfinale", **finish_fields)]),
        across(tr, "resetcam", "resetcam", [comp("resetcam", prekazka="obstacle")]),
        obj("obstacle", active=False, position=[obstacle_pos[0], obstacle_pos[1] + 3.5, obstacle_pos[2]],
            rotation=[0, tr.marks["resetcam"][1], 0], visual={"shape": "box", "size": [TRACK_WIDTH, 0.3, 0.3], "colour": "#dc2626"},
            physics=static({"shape": "box", "size": [TRACK_WIDTH, 0.3, 0.3]})),
        obj("vybuch", position=[0, ground, 0], visual=ground_look(),
            physics=static(box_trigger([400, 1, 400])), components=[comp("vybuch")]),
        marbles(track_index),
        # Behind the racers in scene order, so that the camera's view object before them does not
        # move their creation order, which seeds their start jitter.
        obj("startbanner", position=[0, 22.6, PEN_RIM + 1.5], rotation=[0, yaw, 0],
            visual={"shape": "quad", "size": [6, 1.2, 0], "colour": "#f59e0b"},
            components=[comp("Label", text="Get ready", size=84.0, colour="#1f2937")]),
        confetti([[x, 23.5, 5] for x in (-7.5, -4.5, -1.5, 1.5, 4.5, 7.5)]),
        props([pen_side, 19.3, 6]),
        podium(podium_at, yaw, ground),
        obj("Canvas", components=[comp("SceneAndURLLoader"), comp("left2"),
                                  comp("tournament_set", **tournament_set_fields()),
                                  comp("PlacesShown", places="Canvas/panel")], children=[
            panel(),
            control("finish", [load("Menu")], active=False, autopress=14.0, text="Menu"),
            control("finishT", [load(next_scene)], active=False, autopress=14.0, text="Next race"),
            *tournament_controls(),
            *watching(),
            leave_confirm(),
        ]),
    ]
    # Looks only, and last, so nothing the race depends on moves in scene order.
    objects.append(obj("decor", children=[supports(tr, ground), finish_arch(tr)]))
    # Behind everything the races were tuned with, so that every seed plays as it did.
    objects.append(leads(tr))
    return {"objects": objects}


LEAD_EVERY = 4.0  # units of track between the checkpoints that keep the leader camera on the front


def leads(tr):
    """Checkpoints all along the track, from where the racers land to the finish, so that the
    one the leader camera follows is the front runner everywhere, not only past the three
    checkpoints of the game's own."""
    finish = tr.marks["finish"][0]
    points, travelled = [], 0.0
    for length, at in tr.lines:
        d = LEAD_EVERY - travelled % LEAD_EVERY if travelled else 1.0
        while d < length:
            points.append(at(d))
            d += LEAD_EVERY
        travelled += length
    points = points[:next(i for i, (p, _) in enumerate(points) if math.dist(p, finish) < LEAD_EVERY)]
    return obj("leads", children=[across(tr, point, f"lead{k}", [comp("checkpoint", a=0)])
                                  for k, point in enumerate(points, start=1)])


# ----- watching a race: the pick before it, the predictions after it -----
# These come last in their scenes: objects made before the racers would shift the racers'
# start jitter, and so every seed's races.

def prediction_label():
    """The line, after its backing: a bar drawn behind it while it has text."""
    return [obj("prediction_back", active=False),
            obj("prediction", components=[comp("Label", text=""),
                                          comp("PredictionLabel", label="Canvas/prediction",
                                               backing="Canvas/prediction_back")])]


def watching():
    """The row of flags to pick a winner by, which hides itself when the race starts, and the
    label that tells what the pick scored."""
    flags = [control(f"pick_{code}", [call("Canvas/picks", "PickRow", "Pick", code)]) for code in CODES]
    for f in flags:
        f["visual"] = flag_visual(f["name"][len("pick_"):])
    row = obj("picks", components=[comp("PickRow", label="Canvas/picks/title")],
              children=[label("title", "Pick your winner"), *flags])
    return [row, *prediction_label(), order_list()]


def order_list():
    """The side list of the race order, a row per place: the racer's flag and its name, each a
    control that follows that racer with the camera (the first place: the leader camera)."""
    rows = []
    for k in range(1, len(CODES) + 1):
        follow = [call("Canvas/order", "OrderList", "Follow", str(k))]
        flag = control("flag", follow)
        flag["visual"] = flag_visual(CODES[0])  # the list shows each place's racer's own
        rows.append(obj(f"row{k}", children=[flag, control("name", follow, text=f"{k}.")]))
    more = control("more", [call("Canvas/order", "OrderList", "Toggle")], text="All places")
    return obj("order", components=[comp("OrderList", shortRows=ORDER_SHORT, toggleLabel="Canvas/order/more")],
               children=[more, *rows])


PICK_FLAG = (90, 60)
ORDER_ROW = 40  # reference pixels from one row of the side list to the next
ORDER_SHORT = 5  # places the side list shows before the pick and the racer followed, until opened
ORDER_TOP = 40   # the toggle's row above the places


def order_list_screen():
    """The side list at the top right, on a wide screen and a tall one alike: a few rows that
    leave the race in view, opening downwards over it on a tap."""
    out = {"Canvas/order": {"layout": pin((1, 0), (260, ORDER_TOP + ORDER_ROW * len(CODES)), (-24, 24))},
           "Canvas/order/more": {"layout": pin((0, 0), (260, ORDER_TOP - 6)), "image": True,
                                 "text": {"size": 24}}}
    for k in range(1, len(CODES) + 1):
        row = f"Canvas/order/row{k}"
        out[row] = {"layout": pin((0, 0), (260, ORDER_ROW - 4), (0, ORDER_TOP + ORDER_ROW * (k - 1)))}
        out[f"{row}/flag"] = {"layout": pin((0, 0.5), (54, ORDER_ROW - 4)), "image": FLAG}
        # Sized so that "16. belg  21.98s" keeps to one line.
        out[f"{row}/name"] = {"layout": pin((1, 0.5), (200, ORDER_ROW - 4)), "image": True,
                              "text": {"size": 24, "wrap": False}}
    return out


def pick_row_screen():
    """Two rows of eight flags under a title, above the start control, narrow enough for a phone."""
    out = {"Canvas/picks": {"layout": pin((0.5, 1), (820, 200), (0, -240)), "image": PANEL},
           "Canvas/picks/title": {"layout": pin((0.5, 0), (780, 50), (0, 8))}}
    for i, code in enumerate(CODES):
        row, col = divmod(i, 8)
        out[f"Canvas/picks/pick_{code}"] = {"layout": pin((0, 0), PICK_FLAG, (22 + 100 * col, 64 + 68 * row)),
                                            "image": FLAG}
    return out


# ----- the standings scene -----

def standings_field(zero=True):
    """What the markers stand on: a lane per racer along the depth axis and the zero-point line."""
    lanes = {"direction": "vertical", "colours": ["#86efac", "#bbf7d0"] * (len(CODES) // 2)}
    line = [obj("zero", position=[0, -0.42, -12.46],
                visual={"shape": "box", "size": [2 * len(CODES), 0.05, 0.12], "colour": "#ffffff"})] if zero else []
    return obj("field", children=[
        obj("ground", position=[0, -0.6, 0], visual=ground_look()),
        obj("lanes", position=[0, -0.45, -5], visual={"shape": "plane", "size": [2 * len(CODES), 0, 22], "stripes": lanes}),
        *line,
    ])


def standings_scene():
    markers = [obj(code, position=[-15 + 2 * i, 0, -12.46], visual={"shape": "sphere", "size": 0.8,
                                                                     **flag_look(code)},
                   physics=static({"shape": "box", "size": [1, 1, 1]}), components=[comp("nacist_body", a=code)])
               for i, code in enumerate(CODES)]
    classes = ["pozice_T1", "Pozice_T2", "Pozice_T3", "Pozice_T4", "Pozice_T5"]
    places = []
    for k, cls in enumerate(classes, start=1):
        path = f"board/place{k}"
        bank, fields = flag_bank(path, "flags", [0, 0, 0], (1.35, 0.9, 0.0))
        named_flags(bank)
        # Turned to face the camera, which looks along -z.
        places.append(obj(f"place{k}", position=[0, 10 - k, -20], rotation=[0, 180, 0],
                          components=[comp(cls, text=f"{path}/points", **fields)],
                          children=[bank, label("points", ""), label("rank", f"{k}.")]))
    # The sweep comes from the positive depth end, records the first five markers it reaches,
    # rises, comes back over them and drops onto the "reset" post, which empties the five slots
    # for the next pass.
    sweep = obj("sweep", position=[0, 0, 25], physics={"kind": "kinematic", "colliders": [box_trigger([40, 2, 0.2])]},
                components=[comp("poradi_T"),
                            comp("Mover", speed=8.0, loop=True,
                                 waypoints=["0 0 -16", "0 6 -16", "0 6 27", "0 0 27", "0 0 25"])])
    objects = [
        obj("camera", position=[0, 9, 4], rotation=[30, 180, 0],
            components=[comp("Camera", fieldOfView=VIEW_FOV, near=0.2, far=600.0, background=SKY)]),
        standings_field(),
        obj("markers", children=markers),
        obj("resetpost", tag="reset", position=[0, 0, 27.5], physics=static({"shape": "box", "size": [1, 1, 1]})),
        sweep,
        obj("board", children=places),
        obj("Canvas", components=[comp("SceneAndURLLoader"), comp("left2")], children=[
            label("title", "Tournament standings"),
            control("leave", [call(LOADER, "left2", "left"), load("Menu")], autopress=8.0, text="Back to menu"),
            *prediction_label(),
        ]),
    ]
    return {"objects": objects}


# ----- the hall of fame -----

HALL_COLUMNS = [("wins", "Wins"), ("podiums", "Podiums"), ("place", "Avg place"), ("points", "Points")]
HALL_TOURNAMENTS = 8  # columns of the chart: the last tournaments
HALL_BARS = 3         # racers in the chart: the hall's first three, in the podium's colours


def hall_of_fame_scene():
    """Every racer's wins, podiums, average place and points over the tournaments that ended on
    the standings, best first, and a chart of the best three's points in each of the last ones.
    Clear asks first; only its Clear empties the hall."""
    rows = [obj(f"row{k}", children=[obj("flag", visual=flag_visual(CODES[0])), label("name", f"{k}."),
                                      *[label(key, "") for key, _ in HALL_COLUMNS]])
            for k in range(1, len(CODES) + 1)]
    header = obj("header", children=[label("name", "Racer"), *[label(key, title) for key, title in HALL_COLUMNS]])
    columns = [obj(f"col{c}", children=[*[obj(f"bar{b}") for b in range(1, HALL_BARS + 1)], label("label", "")])
               for c in range(1, HALL_TOURNAMENTS + 1)]
    legend = [obj(f"entry{b}", children=[obj("swatch"), obj("flag", visual=flag_visual(CODES[0])), label("name", "")])
              for b in range(1, HALL_BARS + 1)]
    hide = call("Canvas/confirm", "Visibility", "Hide")
    fame = comp("HallOfFame", rows="Canvas/hall/table/rows", flags="flags", chart="Canvas/hall/chart/cols",
                legend="Canvas/hall/chart/legend", summary="Canvas/summary", top="Canvas/hall/chart/top",
                shown="Canvas/hall")
    objects = [
        obj("camera", position=[0, 9, 4], rotation=[30, 180, 0],
            components=[comp("Camera", fieldOfView=VIEW_FOV, near=0.2, far=600.0, background=SKY)]),
        standings_field(zero=False),  # the lanes without markers: no line for them to start from
        # Where the table's and the legend's flags take their looks from.
        obj("flags", active=False, children=[obj(code, visual=flag_visual(code)) for code in CODES]),
        obj("Canvas", components=[comp("SceneAndURLLoader"), fame], children=[
            label("title", "Hall of fame"),
            label("summary", ""),
            # Shown while the hall holds a tournament.
            obj("hall", children=[
                obj("table", children=[header, obj("rows", children=rows)]),
                obj("chart", children=[label("heading", "Points in the last tournaments"), label("top", ""),
                                       obj("cols", children=columns), obj("legend", children=legend)]),
                control("clear", [call("Canvas/confirm", "Visibility", "Show")], text="Clear"),
            ]),
            control("back", [load("Menu")], text="Back to menu"),
            obj("confirm", active=False, components=[comp("Visibility"), comp("Label", text="Clear the hall of fame?")],
                children=[control("keep", [hide], text="Keep"),
                          control("clearall", [call("Canvas", "HallOfFame", "Clear"), hide], text="Clear")]),
        ]),
    ]
    return {"objects": objects}


# ----- the menu -----

def ad_outcome(name, **fields):
    return obj(name, components=[comp("SimulatedAdOutcome", **fields)])


def ad_network(adapters, outcomes):
    """The simulated ad network with its mediation adapters and an outcome object per kind."""
    return obj("AdNetwork", components=[comp("SimulatedAdNetwork", initDelay=0.5, loadDelay=1.0, showDelay=0.2,
                                             viewSeconds=1.5, adapters=adapters,
                                             outcomes=[f"AdNetwork/{o['name']}" for o in outcomes])],
               children=outcomes)


def ad_manager(order, **admob_keys):
    """The ad manager with its four adapters, polled in `order`; only AdMob has placements."""
    waterfall = ["AdMob", "IronSource", "CorvidAds", "Vungle"]
    admob = comp("AdapterAdMob", AndroidKey="sim-app-key-android",
                 AndroidPlacements={"Interstitial": "sim-interstitial-1", "Rewarded": "sim-rewarded-1",
                                    "Banner": "sim-banner-1"},
                 **admob_keys, BannerPosition="Bottom", AndroidAppOpen={"Load": True, "PlacementId": "sim-app-open-1"})
    return obj("Ads", components=[comp("AdManager", Adapters=[f"Ads/{a}" for a in order], AutoInitialize=True,
                                       WaterfallInterstitial=waterfall, WaterfallRewarded=waterfall,
                                       WaterfallBanner=waterfall)],
               children=[obj("AdMob", components=[admob]),
                         obj("IronSource", components=[comp("AdapterIronSource", AndroidKey="sim-key-is")]),
                         obj("CorvidAds", components=[comp("AdapterCorvidAds", AndroidKey="sim-key-ca")]),
                         obj("Vungle", components=[comp("AdapterVungle", AndroidKey="sim-key-vu")])])


def ads_objects():
    network = ad_network(["SimulatedMediationA=Ready"], [
        ad_outcome("Interstitials", kind="Interstitial", mediationAdapter="SimulatedMediationA"),
        ad_outcome("Rewarded", kind="Rewarded", rewardType="coins", rewardAmount=10),
        ad_outcome("Banners", kind="Banner"),
        ad_outcome("AppOpen", kind="AppOpen")])
    manager = ad_manager(["AdMob", "IronSource", "CorvidAds", "Vungle"])
    return [network, manager]


# ----- the ads demo -----

def ads_demo_scene():
    """Every kind of ad through the AdMob adapter, on a timer: an interstitial at 3 s, a
    rewarded ad at 6 s, the banner at 9 s, the app-open ad at 10 s, the banner hidden at 13 s.
    A panel's buttons show each kind again when pressed."""
    network = ad_network(["SimulatedMediationA=Ready", "SimulatedMediationB=NotReady"], [
        ad_outcome("Interstitials", kind="Interstitial", mediationAdapter="SimulatedMediationA"),
        ad_outcome("Rewarded", kind="Rewarded", mediationAdapter="SimulatedMediationA", rewardType="coins",
                   rewardAmount=25, loadDelay=1.5),
        ad_outcome("Banners", kind="Banner", mediationAdapter="SimulatedMediationB", loadDelay=0.8),
        ad_outcome("AppOpen", kind="AppOpen", loadDelay=2.0)])
    manager = ad_manager(["IronSource", "AdMob", "CorvidAds", "Vungle"], IOSKey="sim-app-key-ios")
    show_interstitial = call("Ads", "AdManager", "ShowInterstitial")
    show_rewarded = call("Panel", "Demo", "ShowRewarded")
    show_banner = call("Panel", "Demo", "ShowBanner")
    show_app_open = call("Ads/AdMob", "AdapterAdMob", "ShowAppOpen")
    hide_banner = call("Ads", "AdManager", "HideBanner")
    timer = lambda name, delay, c: obj(name, components=[comp("Timer", delay=delay, calls=[c])])
    # The panel comes before the status light, which is drawn on it.
    screen = obj("Canvas", components=[comp("SceneLink")], children=[
        label("title", "Ads demo"),
        control("back", [call("Canvas", "SceneLink", "Load", "Menu")], text="Back to menu"),
        obj("panel", children=[
            label("status", "Interstitial ready"),
            control("interstitial", [show_interstitial], text="Interstitial"),
            control("rewarded", [show_rewarded], text="Rewarded"),
            control("banner", [show_banner], text="Banner"),
            control("hideBanner", [hide_banner], text="Hide banner"),
            control("appOpen", [show_app_open], text="App open"),
        ]),
    ])
    return {"objects": [
        network,
        manager,
        screen,
        obj("StatusLight", components=[comp("Image", colour=[0.5, 0.5, 0.5, 1])]),
        obj("Panel", components=[comp("Demo", AdManager="Ads", StatusInterstitial="StatusLight")]),
        obj("Timers", children=[timer("ShowInterstitialAt3", 3, show_interstitial),
                                timer("ShowRewardedAt6", 6, show_rewarded),
                                timer("ShowBannerAt9", 9, show_banner),
                                timer("ShowAppOpenAt10", 10, show_app_open),
                                timer("HideBannerAt13", 13, hide_banner)]),
    ]}


def display_ramp(name, start, yaw, length, drop, colour, width=TRACK_WIDTH):
    """A straight piece of track made of boxes alone: the menu's pieces must not be bodies,
    since bodies in the physics world before a race change how that race runs."""
    pitch = math.degrees(math.atan2(drop, length))
    run = math.hypot(length, drop)
    mid = plus(start, turn([0, -drop / 2, length / 2], yaw))
    parts = [obj("floor", visual={"shape": "box", "size": [width, 0.12, run], "colour": colour})]
    parts += [obj(f"wall{'lr'[side > 0]}", position=[side * (width / 2 + 0.06), 0.35, 0],
                  visual={"shape": "box", "size": [0.12, 0.8, run], "colour": colour}) for side in (-1, 1)]
    return obj(name, position=mid, rotation=[pitch, yaw, 0], children=parts)


def menu_backdrop():
    """Behind the menu: three pieces of track zigzagging down with the sixteen racers lined up
    on the first, and a camera on them. Nothing here moves."""
    pieces = [((0, 3.0, 30), 0, "#38bdf8"), ((0.5, 1.9, 42.5), 110, "#fb923c"), ((12, 0.9, 38.5), 200, "#a3e635")]
    length, drop = 12.0, 1.0
    ramps = [display_ramp(f"piece{i + 1}", at, yaw, length, drop, colour) for i, (at, yaw, colour) in enumerate(pieces)]
    posts = [column(f"post{i + 1}{'lr'[side > 0]}", plus(at, turn([side * (TRACK_WIDTH / 2 + 0.3), -0.15, 0.4], yaw)), -0.5)
             for i, (at, yaw, _) in enumerate(pieces) for side in (-1, 1)]
    slope = drop / length
    racers = [obj(f"show_{code}", position=[(-1.1, 1.1)[i % 2], 3 - slope * (1 + 0.65 * i) + MARBLE_RADIUS + 0.06,
                                           30 + 1 + 0.65 * i],
                  visual={"shape": "sphere", "size": 2 * MARBLE_RADIUS, **flag_look(code)})
              for i, code in enumerate(CODES)]
    return [
        obj("camera", position=[-5, 11, 21], rotation=[38, 25, 0],
            components=[comp("Camera", fieldOfView=50.0, near=0.2, far=600.0, background=SKY)]),
        obj("showcase", children=[*ramps, *posts, obj("racers", children=racers)]),
        obj("ground", position=[0, -0.5, 30], visual=ground_look()),
    ]


def menu_scene():
    prompt_hide = call("Canvas/prompt", "Visibility", "Hide")
    show_tracks = call("Canvas/tracks", "Visibility", "Show")
    objects = [
        obj("survivor", components=[comp("neznicit"), comp("transfer_data")]),
        obj("loading", components=[comp("NACITANI", timeLeft=1.0, Ads="Canvas/cover")]),
        *ads_objects(),
        obj("Canvas", components=[comp("SceneAndURLLoader"), comp("tournament"),
                                  comp("tournament_set", **tournament_set_fields()),
                                  comp("NoticeDismissal", notice="Canvas/news")], children=[
            label("title", "Marbles"),
            obj("menu", children=[
                control("tournament", [call("Canvas", "tournament", "StartTournament"),
                                       call("survivor", "transfer_data", "datatransfer"), load("Track1")],
                        autopress=3.0, route="tournament", text="Tournament"),
                control("race", [show_tracks], text="Single race"),
                # Five races, begun as the tournament is; the player makes their scenes from the tracks.
                control("grandprix", [call("Canvas", "tournament", "StartTournament"),
                                      call("survivor", "transfer_data", "datatransfer"), load(GRAND_PRIX_FIRST)],
                        autopress=3.0, route="grand-prix", text="Grand prix"),
                control("halloffame", [load("HallOfFame")], text="Hall of fame"),
            ]),
            obj("ownADS", visual={"shape": "quad", "size": [3, 1, 0], "colour": "#7c3aed"},
                components=[comp("Image", colour="#7c3aed"), comp("Label", text="Marbles Pro: no adverts")],
                children=[control("link", [call("Canvas", "SceneAndURLLoader", "LoadURL", "https://example.org/marbles")],
                                  text="Get it", extra=[comp("LinkControl")])]),
            control("reset", [call("Canvas", "tournament_set", "hideT_"), show_tracks], text="Free play"),
            control("exit", [call("Canvas", "tournament_set", "hideT_"), call("Canvas", "SceneAndURLLoader", "Restart")],
                    active=False, text="End tournament"),
            control("position", [load("Standings")], active=False, text="Standings"),
            # The cover counts game time, so it stays up while a prompt freezes the game: it
            # comes before the notice and the prompt, which are drawn over it.
            obj("cover", visual={"shape": "quad", "size": [20, 12, 0], "colour": "#000000"},
                components=[comp("Label", text="Loading...")]),
            obj("news", visual={"shape": "quad", "size": [5, 2, 0], "colour": "#0f172a"},
                components=[comp("news"), comp("Label", text="New: three tracks and a tournament!")],
                children=[control("close", [call("Canvas/news", "news", "newss"), call("Canvas", "NoticeDismissal", "Dismiss")],
                                  autopress=0.5, text="OK")]),
            # The resume prompt: active at scene start; its answers also close it.
            obj("prompt", components=[comp("leftTournament"), comp("Visibility"),
                                      comp("Label", text="A tournament is waiting. Continue?")], children=[
                control("continue", [load("Track1"), call("Canvas/prompt", "leftTournament", "conti"),
                                     call("survivor", "transfer_data", "datatransfer"), prompt_hide],
                        autopress=2.0, text="Continue"),
                control("leave", [call("Canvas/prompt", "leftTournament", "left"), prompt_hide,
                                  call("Canvas", "SceneAndURLLoader", "Restart")], text="Leave"),
            ]),
        ]),
    ]
    objects += menu_backdrop()
    return {"objects": objects}


# ----- the screen: where each user-interface object sits -----
#
# Reference pixels of a 1920x1080 canvas, origin top left, y down (docs/ui.md). The canvas
# scaler matches width and height half and half, so a landscape window sees a 1920x1080 area
# and a portrait phone (1080x2340) one of about 978x2120: everything here fits both. Each
# scene's table maps an object's path ("PARENT/*": each child of PARENT) to what it gets:
#   layout   where it sits in its parent
#   canvas   Canvas fields: the object becomes the root of a screen-space user interface
#   image    an Image: a colour, or True for the colour of the object's visual
#   back     its Button is the control that Esc (a phone's Back key) presses
#   text     Label fields: how its text is drawn (size in reference pixels, colour, alignment)

VOLUMES = ["25", "50", "75", "100"]  # the settings screen's volume choices, in percent
PANEL = "#0f172ae6"
LINE_BACKING = "#0f172acc"  # a little lighter than a panel: a line of text over the scene
LIGHT_LINE_BACKING = "#ffffffb3"  # behind dark text over the standings' stripes
SHADE = "#020617d9"
SCREEN_SHADE = "#020617f5"  # under a screen of its own over the menu: the menu's controls stay out of sight
FLAG = "#ffffff"  # untinted: the flag's stripes come from its visual
INK = "#0f172a"   # text on the light sky and grass
HEADING = {"size": 110, "colour": INK}
SMALL = {"size": 30, "align": "left", "verticalAlign": "top", "colour": INK}
NOTE = {"size": 34}


def pin(anchor, size, offset=(0, 0), pivot=None):
    """A fixed size pinned to a point of the parent; the pivot defaults to the same point, so
    an offset reads as a margin from that corner or edge."""
    return {"anchor": list(anchor), "pivot": list(anchor if pivot is None else pivot), "offset": list(offset),
            "size": list(size)}


def button_at(anchor, size, offset=(0, 0), back=False):
    spec = {"layout": pin(anchor, size, offset), "image": True}
    if back:
        spec["back"] = True
    return spec


# The frame-rate counter, when it shows, low in the left corner, where no control of any scene is.
FPS_SCREEN = {"Canvas/fps": {"layout": pin((0, 1), (220, 40), (20, -20)), "text": {**SMALL, "colour": "#ffffff"},
                             "image": LINE_BACKING}}

DIGIT_KEYS = [str(d) for d in range(1, 10)] + ["0"]
TRACK_TILE = (440, 130)


def track_choice_screen():
    """The track choice over the whole menu: the three tracks and the day's in a grid of tiles,
    the seed typed on a pad below them, the way back at the bottom."""
    out = {"Canvas/tracks": {"image": SCREEN_SHADE},
           "Canvas/tracks/title": {"layout": pin((0.5, 0.5), (700, 100), (0, -455)), "text": {"size": 70}}}
    tiles = [f"Canvas/tracks/track{k}" for k in range(1, 4)] + ["Canvas/tracks/seeds/today"]
    for i, path in enumerate(tiles):
        row, col = divmod(i, 2)
        # The name low on the tile, over the picture's ground rather than its middle.
        out[path] = {**button_at((0.5, 0.5), TRACK_TILE, (-230 + 460 * col, -320 + 150 * row)),
                     "text": {"size": 36, "verticalAlign": "bottom"}}
    out["Canvas/tracks/seeds/seed"] = {"layout": pin((0.5, 0.5), (700, 70), (0, -80)), "text": {"size": 44}}
    keys = DIGIT_KEYS + ["erase"]
    for i, key in enumerate(keys):
        row, col = divmod(i, 6)
        out[f"Canvas/tracks/seeds/d{key}" if key != "erase" else "Canvas/tracks/seeds/erase"] = \
            button_at((0.5, 0.5), (100, 80), (-275 + 110 * col, 10 + 95 * row))
    out["Canvas/tracks/seeds/play"] = button_at((0.5, 0.5), (440, 90), (0, 225))
    out["Canvas/tracks/back"] = button_at((0.5, 0.5), (440, 90), (0, 340), back=True)
    out["Canvas/tracks/busy"] = {"image": SHADE, "text": {"size": 52}}
    return out


TRACK_CHOICE_SCREEN = track_choice_screen()

MENU_SCREEN = {
    "Canvas": {"canvas": {"backQuits": True}},
    "Canvas/title": {"layout": pin((0.5, 0), (900, 140), (0, 140)), "text": HEADING},
    "Canvas/menu": {"layout": pin((0.5, 0.5), (600, 250), (0, -60))},
    "Canvas/menu/tournament": button_at((0.5, 0), (600, 115)),
    "Canvas/menu/race": button_at((0.5, 1), (600, 115)),
    # Below the panel and the free play control, side by side.
    "Canvas/menu/grandprix": button_at((0.5, 1), (290, 100), (-155, 235)),
    "Canvas/menu/halloffame": button_at((0.5, 1), (290, 100), (155, 235)),
    # In a tournament these two take the places of the menu's two.
    "Canvas/position": button_at((0.5, 0.5), (600, 115), (0, -127.5)),
    "Canvas/exit": button_at((0.5, 0.5), (600, 115), (0, 7.5)),
    "Canvas/reset": button_at((0.5, 0.5), (600, 100), (0, 130)),
    # The bottom panels stand clear of a bottom banner (162 reference pixels at the most).
    "Canvas/ownADS": {"layout": pin((1, 1), (440, 240), (-40, -200)), "text": NOTE},
    "Canvas/ownADS/link": button_at((0.5, 1), (200, 70), (0, -20)),
    "Canvas/cover": {"image": True, "text": {"size": 72}},
    # Below the title, which a portrait screen's width spans.
    "Canvas/news": {"layout": pin((1, 0), (440, 300), (-40, 300)), "image": True, "text": NOTE},
    "Canvas/news/close": button_at((0.5, 1), (200, 80), (0, -20), back=True),
    # The prompt shades the whole menu, so nothing under it takes a tap while it asks.
    "Canvas/prompt": {"image": SHADE, "text": {"size": 64}},
    "Canvas/prompt/continue": button_at((0.5, 0.5), (400, 110), (-220, 250)),
    "Canvas/prompt/leave": button_at((0.5, 0.5), (400, 110), (220, 250)),
    **FPS_SCREEN,
    "Canvas/options": button_at((1, 0), (260, 90), (-40, 40)),
    # The settings shade the whole menu, as the prompt does, in one column at its centre.
    "Canvas/settings": {"image": SCREEN_SHADE},
    "Canvas/settings/title": {"layout": pin((0.5, 0.5), (600, 110), (0, -440)), "text": {"size": 80}},
    "Canvas/settings/sound": button_at((0.5, 0.5), (440, 90), (0, -320)),
    "Canvas/settings/volume": {"layout": pin((0.5, 0.5), (600, 70), (0, -220)), "text": NOTE},
    **{f"Canvas/settings/volume{v}": button_at((0.5, 0.5), (190, 90), (-315 + 210 * i, -130))
       for i, v in enumerate(VOLUMES)},
    **{f"Canvas/settings/{name}": button_at((0.5, 0.5), (440, 90), (0, -10 + 96 * k))
       for k, name in enumerate(["fullscreen", "names", "camera", "fps", "adsDemo"])},
    "Canvas/settings/back": button_at((0.5, 0.5), (440, 90), (0, 480), back=True),
    **TRACK_CHOICE_SCREEN,
}


def flag_row(path, left):
    """One place of the results strip: the flag bank, the flags filling it, and each flag's
    number before it on a backing of its own."""
    return {path: {"layout": pin((0, 0), (120, 48), (left, 0))},
            f"{path}/flags": {"layout": pin((1, 0.5), (72, 48))},
            f"{path}/flags/*": {"image": FLAG},
            **{f"{path}/flags/{code}/place": {"layout": pin((0, 0.5), (44, 48), pivot=(1, 0.5)), "image": LINE_BACKING,
                                              "text": {"size": 28}} for code in CODES}}


SMALL_BUTTON = {"size": 28}


TRACK_SCREEN = {
    # The start control stands on its own canvas, so its gate stays where the marbles wait.
    "start": {"canvas": {}, **button_at((0.5, 1), (480, 130), (0, -80))},
    "Canvas": {"canvas": {}},
    # The three places as a strip at the top, in the middle (on a tall screen under the line of
    # the pick): hidden until this race has a finisher (PlacesShown).
    "Canvas/panel": {"layout": pin((0.5, 0), (372, 48), (0, 24)), "portrait": pin((0, 0), (372, 48), (24, 156))},
    **{k: v for place in range(1, 4) for k, v in flag_row(f"Canvas/panel/T{place}", 126 * (place - 1)).items()},
    # After the race one of these takes the start control's place.
    "Canvas/finish": button_at((0.5, 1), (480, 130), (0, -80)),
    "Canvas/finishT": button_at((0.5, 1), (480, 130), (0, -80)),
    # Small controls in the top left corner, where the race seldom is.
    "Canvas/menu": {**button_at((0, 0), (160, 60), (24, 24), back=True), "text": SMALL_BUTTON},
    "Canvas/reset": {**button_at((0, 0), (220, 60), (196, 24)), "text": SMALL_BUTTON},
    "Canvas/ownADS": {"layout": pin((0, 0), (320, 50), (24, 96)), "text": {"size": 24}},
    # In a tournament these two take the places of the two above.
    "Canvas/exit": {**button_at((0, 0), (250, 60), (24, 24), back=True), "text": SMALL_BUTTON},
    "Canvas/position": {**button_at((0, 0), (170, 60), (286, 24)), "text": SMALL_BUTTON},
    **pick_row_screen(),
    **order_list_screen(),
    # Under the places' strip; on a tall screen under the controls, beside the side list.
    "Canvas/prediction_back": {"layout": pin((0.5, 0), (640, 44), (0, 84)), "image": LINE_BACKING,
                               "portrait": pin((0, 0), (640, 44), (24, 96))},
    "Canvas/prediction": {"layout": pin((0.5, 0), (640, 44), (0, 84)), "text": {"size": 26},
                          "portrait": pin((0, 0), (640, 44), (24, 96))},
    # Over everything, shading the race so that nothing under it takes a tap while it asks; Esc
    # answers "stay", so a second Esc does not leave either.
    "Canvas/confirm": {"image": SHADE, "text": {"size": 52}},
    "Canvas/confirm/stay": button_at((0.5, 0.5), (400, 110), (-220, 200), back=True),
    "Canvas/confirm/leave": button_at((0.5, 0.5), (400, 110), (220, 200)),
}


def board_row(k):
    path = f"board/place{k}"
    return {path: {"layout": pin((0.5, 0), (600, 110), (0, 20 + 120 * (k - 1)))},
            f"{path}/rank": {"layout": pin((0, 0.5), (80, 100), (10, 0))},
            f"{path}/flags": {"layout": pin((0, 0.5), (120, 80), (100, 0))},
            f"{path}/flags/*": {"image": FLAG},
            # The country beside its flag, which reads alone on a phone.
            **{f"{path}/flags/{code}/name": {"layout": pin((1, 0.5), (210, 80), (12, 0), pivot=(0, 0.5)),
                                             "text": {"size": 30, "align": "left", "wrap": False}} for code in CODES},
            f"{path}/points": {"layout": pin((1, 0.5), (150, 100), (-10, 0)), "text": {"align": "right"}}}


STANDINGS_SCREEN = {
    "Canvas": {"canvas": {}},
    "Canvas/title": {"layout": pin((0.5, 0), (900, 120), (0, 50)), "text": {"size": 80, "colour": INK}},
    "Canvas/leave": button_at((0.5, 1), (480, 120), (0, -60), back=True),
    "Canvas/prediction_back": {"layout": pin((0.5, 1), (900, 60), (0, -200)), "image": LIGHT_LINE_BACKING},
    "Canvas/prediction": {"layout": pin((0.5, 1), (900, 60), (0, -200)), "text": {"size": 36, "colour": INK}},
    # Low on the right: a portrait screen shows the markers' row above it.
    "board": {"canvas": {}, "layout": pin((1, 1), (640, 620), (-60, -280)), "image": PANEL},
    **{k: v for place in range(1, 6) for k, v in board_row(place).items()},
}


# The panel sits at the left, clear of the banner at the bottom and of an ad's close button at
# the top right; the status light stands on a canvas of its own over the panel's first row.
ADS_DEMO_SCREEN = {
    "Canvas": {"canvas": {}},
    "Canvas/title": {"layout": pin((0.5, 0), (900, 120), (0, 40)), "text": {"size": 80, "colour": INK}},
    # On the right, clear of the panel on a portrait screen too.
    "Canvas/back": button_at((1, 0.5), (300, 90), (-60, 0), back=True),
    "Canvas/panel": {"layout": pin((0, 0.5), (480, 620), (60, 0)), "image": PANEL},
    "Canvas/panel/status": {"layout": pin((0, 0), (340, 60), (100, 20)), "text": {"size": 34, "align": "left"}},
    **{f"Canvas/panel/{name}": button_at((0.5, 0), (420, 90), (0, 100 + 102 * k))
       for k, name in enumerate(["interstitial", "rewarded", "banner", "hideBanner", "appOpen"])},
    "StatusLight": {"canvas": {}, "layout": pin((0, 0.5), (50, 50), (90, -265))},
}


def hall_row(path, top, text):
    """One line of the hall's table: the flag, the racer, and its four figures in columns."""
    out = {path: {"layout": pin((0, 0), (840, 36), (10, top))},
           f"{path}/name": {"layout": pin((0, 0.5), (200, 36), (74, 0)), "text": {**text, "align": "left"}}}
    for i, (key, _) in enumerate(HALL_COLUMNS):
        out[f"{path}/{key}"] = {"layout": pin((0, 0.5), (130, 36), (270 + 135 * i, 0)), "text": {**text, "align": "right"}}
    return out


def hall_screen():
    head = {"size": 26, "colour": "#94a3b8", "wrap": False}
    out = {
        "Canvas": {"canvas": {}},
        "Canvas/title": {"layout": pin((0.5, 0), (900, 110), (0, 30)), "text": HEADING},
        "Canvas/summary": {"layout": pin((0.5, 0), (900, 50), (0, 140)), "text": {"size": 34, "colour": INK}},
        "Canvas/hall/table": {"layout": pin((0, 0), (860, 710), (60, 210)), "portrait": pin((0.5, 0), (860, 710), (0, 210)),
                         "image": PANEL},
        **hall_row("Canvas/hall/table/header", 10, head),
        "Canvas/hall/table/rows": {"layout": pin((0, 0), (860, 680), (0, 50))},
        "Canvas/hall/chart": {"layout": pin((1, 0), (860, 560), (-60, 210)), "portrait": pin((0.5, 0), (860, 560), (0, 950)),
                         "image": PANEL},
        "Canvas/hall/chart/heading": {"layout": pin((0, 0), (600, 44), (30, 14)), "text": {"size": 30, "align": "left"}},
        "Canvas/hall/chart/top": {"layout": pin((1, 0), (220, 44), (-30, 14)), "text": {"size": 26, "align": "right",
                                                                                  "colour": "#94a3b8"}},
        "Canvas/hall/chart/cols": {"layout": pin((0, 0), (800, 340), (30, 70)), "image": "#ffffff14"},
        "Canvas/hall/chart/legend": {"layout": pin((0, 1), (800, 50), (30, -20))},
        "Canvas/hall/clear": button_at((1, 1), (300, 100), (-480, -60)),
        "Canvas/back": button_at((1, 1), (380, 100), (-60, -60), back=True),
        # Over everything, as the menu's prompt: nothing under it takes a tap while it asks.
        "Canvas/confirm": {"image": SHADE, "text": {"size": 64}},
        "Canvas/confirm/keep": button_at((0.5, 0.5), (400, 110), (-220, 200), back=True),
        "Canvas/confirm/clearall": button_at((0.5, 0.5), (400, 110), (220, 200)),
    }
    out["Canvas/hall/clear"]["portrait"] = pin((0.5, 1), (400, 100), (-210, -60))
    out["Canvas/back"]["portrait"] = pin((0.5, 1), (400, 100), (210, -60))
    for k in range(1, len(CODES) + 1):
        row = f"Canvas/hall/table/rows/row{k}"
        out.update(hall_row(row, 40 * (k - 1), {"size": 28, "wrap": False}))
        out[f"{row}/flag"] = {"layout": pin((0, 0.5), (54, 36)), "image": FLAG}
    width = 800 / HALL_TOURNAMENTS
    for c in range(1, HALL_TOURNAMENTS + 1):
        col = f"Canvas/hall/chart/cols/col{c}"
        out[col] = {"layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [width * (c - 1), 0], "size": [width, 340]}}
        out[f"{col}/label"] = {"layout": pin((0.5, 1), (width, 36), (0, 4), pivot=(0.5, 0)),
                               "text": {"size": 24, "colour": "#cbd5e1"}}
        for b in range(1, HALL_BARS + 1):
            out[f"{col}/bar{b}"] = {"image": PLACE_COLOURS[b - 1]}
    for b in range(1, HALL_BARS + 1):
        entry = f"Canvas/hall/chart/legend/entry{b}"
        out[entry] = {"layout": pin((0, 0.5), (250, 44), (260 * (b - 1), 0))}
        out[f"{entry}/swatch"] = {"layout": pin((0, 0.5), (28, 28)), "image": PLACE_COLOURS[b - 1]}
        out[f"{entry}/flag"] = {"layout": pin((0, 0.5), (54, 36), (40, 0)), "image": FLAG}
        out[f"{entry}/name"] = {"layout": pin((0, 0.5), (140, 36), (104, 0)), "text": {"size": 28, "align": "left"}}
    return out


def on_screen(scene, table):
    """Gives the objects that the table names their layout, canvas, image and back marker.
    Every entry must name an object, so a renamed object cannot leave its layout behind."""
    used = set()

    def place(o, spec):
        comps = o.get("components", [])
        if "canvas" in spec:
            comps.append(comp("Canvas", **spec["canvas"]))
        if "image" in spec:
            colour = spec["image"]
            if colour is True:
                colour = o["visual"]["colour"]
            comps.append(comp("Image", colour=colour))
        if "text" in spec:
            next(c for c in comps if c["class"] == "Label").setdefault("fields", {}).update(spec["text"])
        if spec.get("back"):
            next(c for c in comps if c["class"] == "Button").setdefault("fields", {})["back"] = True
        if comps:
            o["components"] = comps
        if "layout" in spec or "portrait" in spec:  # written before the parts that follow it in obj()
            rest = {k: o.pop(k) for k in ("physics", "components", "children") if k in o}
            if "layout" in spec:
                o["layout"] = spec["layout"]
            if "portrait" in spec:
                o["portraitLayout"] = spec["portrait"]
            o.update(rest)

    def visit(o, path, parent):
        for key in (path, parent + "/*"):
            if key in table:
                used.add(key)
                place(o, table[key])
        for child in o.get("children", []):
            visit(child, f"{path}/{child['name']}", path)

    for root in scene["objects"]:
        visit(root, root["name"], "")
    unused = set(table) - used
    if unused:
        raise SystemExit("screen layout names no object: " + ", ".join(sorted(unused)))
    return scene


# ----- sound -----

def walk(objects, parent=""):
    """(path, object) for every object, in scene order."""
    for o in objects:
        path = f"{parent}/{o['name']}" if parent else o["name"]
        yield path, o
        yield from walk(o.get("children", []), path)


def sound(clip, on, **fields):
    return comp("Sound", clip=clip, on=on, **fields)


def add_settings(menu):
    """The Menu's settings screen: a control at the top right opens a panel over the whole menu
    with the sound (on or off, and its volume), fullscreen, the racers' names and the camera races
    start with (the leader camera or the director); Back (or Esc) closes it. The engine keeps each
    setting across launches; fullscreen, the names and the camera need a window, and headless
    their toggles change nothing."""
    canvas = next(o for o in menu if o["name"] == "Canvas")
    panel = "Canvas/settings"
    canvas["children"].append(control("options", [call(panel, "Visibility", "Show")], text="Settings"))
    sound_settings = comp("SoundSettings", label=f"{panel}/sound", volumeLabel=f"{panel}/volume")
    display = comp("DisplaySettings", fullscreenLabel=f"{panel}/fullscreen", namesLabel=f"{panel}/names",
                   fpsLabel=f"{panel}/fps", cameraLabel=f"{panel}/camera")
    canvas["children"].append(obj("settings", active=False, components=[comp("Visibility"), sound_settings, display],
                                  children=[
        label("title", "Settings"),
        control("sound", [call(panel, "SoundSettings", "ToggleMute")], text="Sound: on"),
        label("volume", "Volume: 100%"),
        *[control(f"volume{v}", [call(panel, "SoundSettings", "SetVolume", v)], text=f"{v}%") for v in VOLUMES],
        control("fullscreen", [call(panel, "DisplaySettings", "ToggleFullscreen")], text="Fullscreen: off"),
        control("names", [call(panel, "DisplaySettings", "ToggleNames")], text="Names: on"),
        control("camera", [call(panel, "DisplaySettings", "ToggleCamera")], text="Camera: leader"),
        control("fps", [call(panel, "DisplaySettings", "ToggleFps")], text="Show FPS: off"),
        control("adsDemo", [load("AdsDemo")], text="Ads demo"),
        control("back", [call(panel, "Visibility", "Hide")], text="Back"),
    ]))
    canvas["children"].append(track_choice())


def track_choice():
    """The choice that Single race and Free play open: a tile per track of the game, the track
    of the day, a seed typed on a pad of digits, and the way back. The seeds' part hides itself
    where no track can be made from a seed."""
    panel = "Canvas/tracks"
    choice = lambda op, arg=None: call(panel, "TrackChoice", op, arg)
    # Each tile shows a picture of its track that the game draws (the day's, once it is made).
    tiles = [control(f"track{k}", [load(name)], text=f"Track {k}", extra=[comp("TrackPicture", scene=name)])
             for k, name in enumerate(TRACKS, start=1)]
    keys = [control(f"d{d}", [choice("Type", d)], text=d) for d in DIGIT_KEYS]
    seeds = obj("seeds", children=[
        control("today", [choice("PlayToday")], text="Track of the day", extra=[comp("TrackPicture")]),
        label("seed", ""),
        *keys,
        control("erase", [choice("Erase")], text="Del"),
        control("play", [choice("PlaySeed")], text="Play this seed"),
    ])
    fields = {"seedLabel": f"{panel}/seeds/seed", "dayLabel": f"{panel}/seeds/today", "seeds": f"{panel}/seeds",
              "busy": f"{panel}/busy"}
    return obj("tracks", active=False, components=[comp("Visibility"), comp("TrackChoice", **fields)], children=[
        label("title", "Choose a track"),
        *tiles,
        seeds,
        control("back", [call(panel, "Visibility", "Hide")], text="Back"),
        obj("busy", active=False, components=[comp("Label", text="Racing the track 200 times\nto check that it is fair...")]),
    ])


def add_fps_counter(scene):
    """The frame-rate counter on a scene's canvas, hidden unless the player's setting or a
    developer's run shows it."""
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["components"].append(comp("FpsSetting", counter="Canvas/fps"))
    canvas["children"].append(obj("fps", active=False, components=[
        comp("Label", text=""), comp("fps", _fpsText="Canvas/fps", _hudRefreshRate=1.0)]))


def add_sounds(all_scenes):
    """What the game sounds like, added to the finished scenes: a click on every button, a beep
    as the start gate comes up and a long one as it opens, a click whenever a marble hits
    something (the engine varies it with the hit), a quiet chime as each racer finishes, a
    fanfare for the winner and a flourish for the other podium places, a pop for every confetti
    burst, and a music loop on the Menu and the standings. The Menu gets its settings screen
    first, so that its controls click too."""
    add_settings(all_scenes["Menu"]["objects"])
    for name in ["Menu", *TRACKS, "Standings"]:
        add_fps_counter(all_scenes[name])
    starts_gate = {"start"}  # the track scenes' start control
    pops = {"poradi/confet"} | {f"confetti/burst{i}" for i in range(1, 7)}
    # Each place's marker comes up as that place is decided.
    places = {"poradi/markers/x_1": "fanfare", "poradi/markers/x_2": "flourish", "poradi/markers/x_3": "flourish"}
    music = {"Menu", "Standings"}
    for name, scene in all_scenes.items():
        for path, o in walk(scene["objects"]):
            comps = o.setdefault("components", [])
            is_control = any(c["class"] == "Button" for c in comps)
            if name in TRACKS and path in starts_gate:
                comps += [sound("beep", "active"), sound("beepLong", "press")]
            elif is_control:
                comps.append(sound("button", "press"))
            if path.startswith("marbles/"):
                comps.append(comp("ContactSound"))
            if path == "finishline":
                comps.append(sound("chime", "entry", volume=0.3))
            if name in TRACKS and path in places:
                comps.append(sound(places[path], "active", volume=0.9))
            if name in music and path == "Canvas":
                comps.append(sound("music", "active", volume=0.6, count=1000, period=8.0))
            if path in pops:
                comps.append(sound("pop", "active"))
            if not comps:
                del o["components"]


def scenes():
    out = {"Menu": menu_scene()}
    for i, name in enumerate(TRACKS):
        out[name] = track_scene(name, TRACKS[i + 1] if i + 1 < len(TRACKS) else "Standings")
    out["Standings"] = standings_scene()
    out["HallOfFame"] = hall_of_fame_scene()
    add_sounds(out)
    # Silent: the ads tests load it with the engine's and the ads' components alone.
    out["AdsDemo"] = ads_demo_scene()
    screens = {"Menu": MENU_SCREEN, "Standings": {**STANDINGS_SCREEN, **FPS_SCREEN},
               **{name: {**TRACK_SCREEN, **FPS_SCREEN} for name in TRACKS},
               "AdsDemo": ADS_DEMO_SCREEN, "HallOfFame": hall_screen()}
    for name, table in screens.items():
        on_screen(out[name], table)
    return out


def render(scene):
    return json.dumps(scene, indent=1) + "\n"


def main(argv):
    root = Path(__file__).resolve().parent.parent / "scenes"
    check = "--check" in argv[1:]
    stale = []
    for name, scene in scenes().items():
        path = root / f"{name}.json"
        text = render(scene)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
        else:
            path.write_text(text)
    if stale:
        print("out of date (run tools/make_scenes.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
