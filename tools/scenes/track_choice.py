"""The Menu's track choice: the tracks, the track of the day and a seed pad."""

from .objects import call, comp, control, label, load, obj
from .pieces import TRACKS
from .screen import SCREEN_SHADE, SHADE, button_at, pin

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
