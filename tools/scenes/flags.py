"""The racers and their flags: the roster, the flags' looks, and the banks of flags that the
displays show."""

from .objects import comp, label, obj

# The racers in roster order, each with its flag: stripe direction and colours.
ROSTER = [
    ("cze", "horizontal", ["#ffffff", "#d7141a"], "#11457e"),
    ("usa", "horizontal", ["#b22234", "#ffffff", "#b22234", "#ffffff", "#b22234"], "#3c3b6e"),
    ("pol", "horizontal", ["#ffffff", "#dc143c"], None),
    ("nem", "horizontal", ["#000000", "#dd0000", "#ffce00"], None),
    ("belg", "vertical", ["#000000", "#fdda24", "#ef3340"], None),
    ("bra", "horizontal", ["#009c3b", "#ffdf00", "#009c3b"], "#002776"),
    ("cro", "horizontal", ["#ff0000", "#ffffff", "#171796"], None),
    ("ita", "vertical", ["#009246", "#ffffff", "#ce2b37"], None),
    ("can", "vertical", ["#d80621", "#ffffff", "#d80621"], None),
    ("por", "vertical", ["#006600", "#ff0000", "#ff0000"], "#ffe900"),
    ("rak", "horizontal", ["#ed2939", "#ffffff", "#ed2939"], None),
    ("skv", "horizontal", ["#ffffff", "#0b4ea2", "#ee1c25"], None),
    ("gre", "horizontal", ["#0d5eaf", "#ffffff", "#0d5eaf", "#ffffff", "#0d5eaf"], None),
    ("swi", "vertical", ["#ff0000", "#ffffff", "#ff0000"], None),
    ("spa", "horizontal", ["#aa151b", "#f1bf00", "#f1bf00", "#aa151b"], None),
    ("swe", "horizontal", ["#006aa7", "#fecc00", "#006aa7"], None),
]
CODES = [r[0] for r in ROSTER]
# Each racer's country, written where its flag stands alone (the podium, the standings).
COUNTRY = {"cze": "Czechia", "usa": "United States", "pol": "Poland", "nem": "Germany", "belg": "Belgium",
           "bra": "Brazil", "cro": "Croatia", "ita": "Italy", "can": "Canada", "por": "Portugal", "rak": "Austria",
           "skv": "Slovakia", "gre": "Greece", "swi": "Switzerland", "spa": "Spain", "swe": "Sweden"}


def flag_look(code):
    """The racer's flag: its image (tools/make_flags.py draws it), and its stripes, which stand in
    where the image cannot be read and mark a marble as a racer's."""
    _, direction, colours, _ = next(r for r in ROSTER if r[0] == code)
    return {"texture": f"flag_{code}", "stripes": {"direction": direction, "colours": colours}}


def flag_visual(code, size=(0.9, 0.6, 0.0)):
    emblem = next(r for r in ROSTER if r[0] == code)[3]
    v = {"shape": "quad", "size": list(size), **flag_look(code)}
    if emblem:
        v["colour"] = emblem  # the canton or emblem colour over the stripes
    return v


def flag_bank(parent_path, bank_name, origin, size=(0.9, 0.6, 0.0)):
    """Sixteen hidden flag objects named by the codes, and the fields that wire them."""
    children = [obj(code, active=False, position=[origin[0], origin[1], origin[2]], visual=flag_visual(code, size))
                for code in CODES]
    return obj(bank_name, children=children), {code: f"{parent_path}/{bank_name}/{code}" for code in CODES}


def named_flags(bank, sign=None):
    """Gives every flag of a bank its country's name as a child: a label on the screen, or with
    sign (position and size) a sign in the scene."""
    for flag in bank["children"]:
        name = COUNTRY[flag["name"]]
        if sign:
            position, size = sign
            flag.setdefault("children", []).append(
                obj("name", position=position, visual={"shape": "quad", "size": list(size), "colour": "#f8fafc"},
                    components=[comp("Label", text=name, size=30.0, colour="#0f172a")]))
        else:
            flag.setdefault("children", []).append(label("name", name))
    return bank


def numbered_flags(bank, place):
    """Gives every flag of a results panel's bank its place's number, so that the number shows
    only with a racer's flag."""
    for flag in bank["children"]:
        flag.setdefault("children", []).append(label("place", f"{place}."))
    return bank
