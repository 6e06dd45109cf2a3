"""The podium, the three-place panel beside a race, and the confetti."""

import math

from .decor import column
from .flags import flag_bank, named_flags, numbered_flags
from .look import PLACE_COLOURS
from .objects import box_trigger, comp, obj, static, with_suffix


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
