"""Decorations (visual only: no collider or trigger): posts, supports, the finish arch."""

from .look import SUPPORT_COLOUR, plus, turn
from .objects import obj
from .pieces import TRACK_WIDTH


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
