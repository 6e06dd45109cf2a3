"""The frame-rate counter that every scene with a canvas has."""

from .objects import comp, obj
from .screen import LINE_BACKING, SMALL, pin

# The frame-rate counter, when it shows, low in the left corner, where no control of any scene is.
FPS_SCREEN = {"Canvas/fps": {"layout": pin((0, 1), (220, 40), (20, -20)), "text": {**SMALL, "colour": "#ffffff"},
                             "image": LINE_BACKING}}


def add_fps_counter(scene):
    """The frame-rate counter on a scene's canvas, hidden unless the player's setting or a
    developer's run shows it."""
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["components"].append(comp("FpsSetting", counter="Canvas/fps"))
    canvas["children"].append(obj("fps", active=False, components=[
        comp("Label", text=""), comp("fps", _fpsText="Canvas/fps", _hudRefreshRate=1.0)]))
