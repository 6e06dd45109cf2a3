"""The track scenes: a race on each of the three tracks, and where their interface sits."""

from .checkpoints import across, leads
from .decor import finish_arch, supports
from .flags import CODES
from .look import ground_look, leader_camera, plus, turn
from .objects import LOADER, box_trigger, call, comp, control, load, obj, static
from .pen import MARBLE_RADIUS, PEN_RIM, RING, RING_BACK, marbles
from .pieces import TRACK_WIDTH, TRACKS, layout
from .podium import confetti, panel, podium
from .screen import FLAG, LINE_BACKING, SHADE, button_at, pin
from .watching import order_list_screen, pick_row_screen, watching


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
