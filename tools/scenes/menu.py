"""The Menu: its controls, prompts and notices, the backdrop behind it, and where they sit."""

import math

from .ads import ads_objects
from .decor import column
from .flags import CODES, flag_look
from .fps import FPS_SCREEN
from .look import SKY, ground_look, plus, turn
from .objects import call, comp, control, label, load, obj
from .pen import MARBLE_RADIUS
from .pieces import TRACK_WIDTH
from .screen import HEADING, NOTE, SCREEN_SHADE, SHADE, button_at, pin
from .settings import VOLUMES
from .track import tournament_set_fields
from .track_choice import TRACK_CHOICE_SCREEN

GRAND_PRIX_FIRST = "GrandPrix1"  # the grand prix's first race: a copy of Track1 that the player makes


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
