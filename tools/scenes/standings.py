"""The standings scene: the markers, the sweep and the board of the first five."""

from .flags import CODES, flag_bank, flag_look, named_flags
from .look import SKY, VIEW_FOV, ground_look
from .objects import LOADER, box_trigger, call, comp, control, label, load, obj, static
from .screen import FLAG, INK, LIGHT_LINE_BACKING, PANEL, button_at, pin
from .watching import prediction_label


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
