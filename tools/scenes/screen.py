"""The screen: where each user-interface object sits."""

from .objects import comp

# Reference pixels of a 1920x1080 canvas, origin top left, y down (docs/ui.md). The canvas
# scaler matches width and height half and half, so a landscape window sees a 1920x1080 area
# and a portrait phone (1080x2340) one of about 978x2120: everything here fits both. Each
# scene's table maps an object's path ("PARENT/*": each child of PARENT) to what it gets:
#   layout   where it sits in its parent
#   canvas   Canvas fields: the object becomes the root of a screen-space user interface
#   image    an Image: a colour, or True for the colour of the object's visual
#   back     its Button is the control that Esc (a phone's Back key) presses
#   text     Label fields: how its text is drawn (size in reference pixels, colour, alignment)

PANEL = "#0f172ae6"
LINE_BACKING = "#0f172acc"  # a little lighter than a panel: a line of text over the scene
LIGHT_LINE_BACKING = "#ffffffb3"  # behind dark text over the standings' stripes
SHADE = "#020617d9"
SCREEN_SHADE = "#020617f5"  # under a screen of its own over the menu: the menu's controls stay out of sight
FLAG = "#ffffff"  # untinted: the flag's stripes come from its visual
INK = "#0f172a"   # text on the light sky and grass
HEADING = {"size": 110, "colour": INK}
SMALL = {"size": 30, "align": "left", "verticalAlign": "top", "colour": INK}
NOTE = {"size": 34}


def pin(anchor, size, offset=(0, 0), pivot=None):
    """A fixed size pinned to a point of the parent; the pivot defaults to the same point, so
    an offset reads as a margin from that corner or edge."""
    return {"anchor": list(anchor), "pivot": list(anchor if pivot is None else pivot), "offset": list(offset),
            "size": list(size)}


def button_at(anchor, size, offset=(0, 0), back=False):
    spec = {"layout": pin(anchor, size, offset), "image": True}
    if back:
        spec["back"] = True
    return spec


def on_screen(scene, table):
    """Gives the objects that the table names their layout, canvas, image and back marker.
    Every entry must name an object, so a renamed object cannot leave its layout behind."""
    used = set()

    def place(o, spec):
        comps = o.get("components", [])
        if "canvas" in spec:
            comps.append(comp("Canvas", **spec["canvas"]))
        if "image" in spec:
            colour = spec["image"]
            if colour is True:
                colour = o["visual"]["colour"]
            comps.append(comp("Image", colour=colour))
        if "text" in spec:
            next(c for c in comps if c["class"] == "Label").setdefault("fields", {}).update(spec["text"])
        if spec.get("back"):
            next(c for c in comps if c["class"] == "Button").setdefault("fields", {})["back"] = True
        if comps:
            o["components"] = comps
        if "layout" in spec or "portrait" in spec:  # written before the parts that follow it in obj()
            rest = {k: o.pop(k) for k in ("physics", "components", "children") if k in o}
            if "layout" in spec:
                o["layout"] = spec["layout"]
            if "portrait" in spec:
                o["portraitLayout"] = spec["portrait"]
            o.update(rest)

    def visit(o, path, parent):
        for key in (path, parent + "/*"):
            if key in table:
                used.add(key)
                place(o, table[key])
        for child in o.get("children", []):
            visit(child, f"{path}/{child['name']}", path)

    for root in scene["objects"]:
        visit(root, root["name"], "")
    unused = set(table) - used
    if unused:
        raise SystemExit("screen layout names no object: " + ", ".join(sorted(unused)))
    return scene
