"""The Menu's settings screen, added to the finished Menu together with the track choice."""

from .objects import call, comp, control, label, load, obj
from .track_choice import track_choice

VOLUMES = ["25", "50", "75", "100"]  # the settings screen's volume choices, in percent


def add_settings(menu):
    """The Menu's settings screen: a control at the top right opens a panel over the whole menu
    with the sound (on or off, and its volume), fullscreen, the racers' names and the camera races
    start with (the leader camera or the director); Back (or Esc) closes it. The engine keeps each
    setting across launches; fullscreen, the names and the camera need a window, and headless
    their toggles change nothing."""
    canvas = next(o for o in menu if o["name"] == "Canvas")
    panel = "Canvas/settings"
    canvas["children"].append(control("options", [call(panel, "Visibility", "Show")], text="Settings"))
    sound_settings = comp("SoundSettings", label=f"{panel}/sound", volumeLabel=f"{panel}/volume")
    display = comp("DisplaySettings", fullscreenLabel=f"{panel}/fullscreen", namesLabel=f"{panel}/names",
                   fpsLabel=f"{panel}/fps", cameraLabel=f"{panel}/camera")
    canvas["children"].append(obj("settings", active=False, components=[comp("Visibility"), sound_settings, display],
                                  children=[
        label("title", "Settings"),
        control("sound", [call(panel, "SoundSettings", "ToggleMute")], text="Sound: on"),
        label("volume", "Volume: 100%"),
        *[control(f"volume{v}", [call(panel, "SoundSettings", "SetVolume", v)], text=f"{v}%") for v in VOLUMES],
        control("fullscreen", [call(panel, "DisplaySettings", "ToggleFullscreen")], text="Fullscreen: off"),
        control("names", [call(panel, "DisplaySettings", "ToggleNames")], text="Names: on"),
        control("camera", [call(panel, "DisplaySettings", "ToggleCamera")], text="Camera: leader"),
        control("fps", [call(panel, "DisplaySettings", "ToggleFps")], text="Show FPS: off"),
        control("adsDemo", [load("AdsDemo")], text="Ads demo"),
        control("back", [call(panel, "Visibility", "Hide")], text="Back"),
    ]))
    canvas["children"].append(track_choice())
