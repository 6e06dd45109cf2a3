"""Triggers across the track: the game's checkpoints, and the leads that keep the leader camera
on the front runner."""

import math

from .objects import box_trigger, comp, obj, static
from .pieces import TRACK_WIDTH


def across(track, mark, name, components, depth=0.2, width=TRACK_WIDTH + 1, height=3.0, active=True):
    """A trigger standing across the track at a marked point."""
    p, h = track.marks[mark] if isinstance(mark, str) else mark
    return obj(name, active=active, position=[p[0], p[1] + 1.0, p[2]], rotation=[0, h, 0],
               physics=static(box_trigger([width, height, depth])), components=components)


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
