"""The starting pen and the racers in it."""

import math

from .flags import CODES, flag_look
from .objects import obj, r3

MARBLE_RADIUS = 0.25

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
