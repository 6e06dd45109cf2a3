"""What the game sounds like, added to the finished scenes."""

from .fps import add_fps_counter
from .objects import comp
from .pieces import TRACKS
from .settings import add_settings


def walk(objects, parent=""):
    """(path, object) for every object, in scene order."""
    for o in objects:
        path = f"{parent}/{o['name']}" if parent else o["name"]
        yield path, o
        yield from walk(o.get("children", []), path)


def sound(clip, on, **fields):
    return comp("Sound", clip=clip, on=on, **fields)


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
