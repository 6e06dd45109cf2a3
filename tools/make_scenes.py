#!/usr/bin/env python3
"""Writes the game's scene files (scenes/Menu.json, Track1-3.json, Standings.json, AdsDemo.json).

The scenes repeat many objects (sixteen marbles, banks of sixteen flags per display); they are
built here from one roster table and a few track layouts, so nothing is pasted per racer. The
builders live in tools/scenes/, a module per scene kind; this puts the scenes together.

    tools/make_scenes.py            rewrite the files in scenes/
    tools/make_scenes.py --check    exit 1 when a committed file differs from what is built here
"""

import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # run from the source tree by the tests: leave no cache in it

from scenes.ads_demo import ADS_DEMO_SCREEN, ads_demo_scene
from scenes.fps import FPS_SCREEN
from scenes.hall_of_fame import hall_of_fame_scene, hall_screen
from scenes.menu import MENU_SCREEN, menu_scene
from scenes.pieces import TRACKS
from scenes.screen import on_screen
from scenes.sounds import add_sounds
from scenes.standings import STANDINGS_SCREEN, standings_scene
from scenes.track import TRACK_SCREEN, track_scene


def scenes():
    out = {"Menu": menu_scene()}
    for i, name in enumerate(TRACKS):
        out[name] = track_scene(name, TRACKS[i + 1] if i + 1 < len(TRACKS) else "Standings")
    out["Standings"] = standings_scene()
    out["HallOfFame"] = hall_of_fame_scene()
    add_sounds(out)
    # Silent: the ads tests load it with the engine's and the ads' components alone.
    out["AdsDemo"] = ads_demo_scene()
    screens = {"Menu": MENU_SCREEN, "Standings": {**STANDINGS_SCREEN, **FPS_SCREEN},
               **{name: {**TRACK_SCREEN, **FPS_SCREEN} for name in TRACKS},
               "AdsDemo": ADS_DEMO_SCREEN, "HallOfFame": hall_screen()}
    for name, table in screens.items():
        on_screen(out[name], table)
    return out


def render(scene):
    return json.dumps(scene, indent=1) + "\n"


def main(argv):
    root = Path(__file__).resolve().parent.parent / "scenes"
    check = "--check" in argv[1:]
    stale = []
    for name, scene in scenes().items():
        path = root / f"{name}.json"
        text = render(scene)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
        else:
            path.write_text(text)
    if stale:
        print("out of date (run tools/make_scenes.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
