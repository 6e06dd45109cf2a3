"""The hall of fame: the racers' records over the tournaments, and a chart of the last ones."""

from .flags import CODES, flag_visual
from .look import PLACE_COLOURS, SKY, VIEW_FOV
from .objects import call, comp, control, label, load, obj
from .screen import FLAG, HEADING, INK, PANEL, SHADE, button_at, pin
from .standings import standings_field

HALL_COLUMNS = [("wins", "Wins"), ("podiums", "Podiums"), ("place", "Avg place"), ("points", "Points")]
HALL_TOURNAMENTS = 8  # columns of the chart: the last tournaments
HALL_BARS = 3         # racers in the chart: the hall's first three, in the podium's colours


def hall_of_fame_scene():
    """Every racer's wins, podiums, average place and points over the tournaments that ended on
    the standings, best first, and a chart of the best three's points in each of the last ones.
    Clear asks first; only its Clear empties the hall."""
    rows = [obj(f"row{k}", children=[obj("flag", visual=flag_visual(CODES[0])), label("name", f"{k}."),
                                      *[label(key, "") for key, _ in HALL_COLUMNS]])
            for k in range(1, len(CODES) + 1)]
    header = obj("header", children=[label("name", "Racer"), *[label(key, title) for key, title in HALL_COLUMNS]])
    columns = [obj(f"col{c}", children=[*[obj(f"bar{b}") for b in range(1, HALL_BARS + 1)], label("label", "")])
               for c in range(1, HALL_TOURNAMENTS + 1)]
    legend = [obj(f"entry{b}", children=[obj("swatch"), obj("flag", visual=flag_visual(CODES[0])), label("name", "")])
              for b in range(1, HALL_BARS + 1)]
    hide = call("Canvas/confirm", "Visibility", "Hide")
    fame = comp("HallOfFame", rows="Canvas/hall/table/rows", flags="flags", chart="Canvas/hall/chart/cols",
                legend="Canvas/hall/chart/legend", summary="Canvas/summary", top="Canvas/hall/chart/top",
                shown="Canvas/hall")
    objects = [
        obj("camera", position=[0, 9, 4], rotation=[30, 180, 0],
            components=[comp("Camera", fieldOfView=VIEW_FOV, near=0.2, far=600.0, background=SKY)]),
        standings_field(zero=False),  # the lanes without markers: no line for them to start from
        # Where the table's and the legend's flags take their looks from.
        obj("flags", active=False, children=[obj(code, visual=flag_visual(code)) for code in CODES]),
        obj("Canvas", components=[comp("SceneAndURLLoader"), fame], children=[
            label("title", "Hall of fame"),
            label("summary", ""),
            # Shown while the hall holds a tournament.
            obj("hall", children=[
                obj("table", children=[header, obj("rows", children=rows)]),
                obj("chart", children=[label("heading", "Points in the last tournaments"), label("top", ""),
                                       obj("cols", children=columns), obj("legend", children=legend)]),
                control("clear", [call("Canvas/confirm", "Visibility", "Show")], text="Clear"),
            ]),
            control("back", [load("Menu")], text="Back to menu"),
            obj("confirm", active=False, components=[comp("Visibility"), comp("Label", text="Clear the hall of fame?")],
                children=[control("keep", [hide], text="Keep"),
                          control("clearall", [call("Canvas", "HallOfFame", "Clear"), hide], text="Clear")]),
        ]),
    ]
    return {"objects": objects}


def hall_row(path, top, text):
    """One line of the hall's table: the flag, the racer, and its four figures in columns."""
    out = {path: {"layout": pin((0, 0), (840, 36), (10, top))},
           f"{path}/name": {"layout": pin((0, 0.5), (200, 36), (74, 0)), "text": {**text, "align": "left"}}}
    for i, (key, _) in enumerate(HALL_COLUMNS):
        out[f"{path}/{key}"] = {"layout": pin((0, 0.5), (130, 36), (270 + 135 * i, 0)), "text": {**text, "align": "right"}}
    return out


def hall_screen():
    head = {"size": 26, "colour": "#94a3b8", "wrap": False}
    out = {
        "Canvas": {"canvas": {}},
        "Canvas/title": {"layout": pin((0.5, 0), (900, 110), (0, 30)), "text": HEADING},
        "Canvas/summary": {"layout": pin((0.5, 0), (900, 50), (0, 140)), "text": {"size": 34, "colour": INK}},
        "Canvas/hall/table": {"layout": pin((0, 0), (860, 710), (60, 210)), "portrait": pin((0.5, 0), (860, 710), (0, 210)),
                         "image": PANEL},
        **hall_row("Canvas/hall/table/header", 10, head),
        "Canvas/hall/table/rows": {"layout": pin((0, 0), (860, 680), (0, 50))},
        "Canvas/hall/chart": {"layout": pin((1, 0), (860, 560), (-60, 210)), "portrait": pin((0.5, 0), (860, 560), (0, 950)),
                         "image": PANEL},
        "Canvas/hall/chart/heading": {"layout": pin((0, 0), (600, 44), (30, 14)), "text": {"size": 30, "align": "left"}},
        "Canvas/hall/chart/top": {"layout": pin((1, 0), (220, 44), (-30, 14)), "text": {"size": 26, "align": "right",
                                                                                  "colour": "#94a3b8"}},
        "Canvas/hall/chart/cols": {"layout": pin((0, 0), (800, 340), (30, 70)), "image": "#ffffff14"},
        "Canvas/hall/chart/legend": {"layout": pin((0, 1), (800, 50), (30, -20))},
        "Canvas/hall/clear": button_at((1, 1), (300, 100), (-480, -60)),
        "Canvas/back": button_at((1, 1), (380, 100), (-60, -60), back=True),
        # Over everything, as the menu's prompt: nothing under it takes a tap while it asks.
        "Canvas/confirm": {"image": SHADE, "text": {"size": 64}},
        "Canvas/confirm/keep": button_at((0.5, 0.5), (400, 110), (-220, 200), back=True),
        "Canvas/confirm/clearall": button_at((0.5, 0.5), (400, 110), (220, 200)),
    }
    out["Canvas/hall/clear"]["portrait"] = pin((0.5, 1), (400, 100), (-210, -60))
    out["Canvas/back"]["portrait"] = pin((0.5, 1), (400, 100), (210, -60))
    for k in range(1, len(CODES) + 1):
        row = f"Canvas/hall/table/rows/row{k}"
        out.update(hall_row(row, 40 * (k - 1), {"size": 28, "wrap": False}))
        out[f"{row}/flag"] = {"layout": pin((0, 0.5), (54, 36)), "image": FLAG}
    width = 800 / HALL_TOURNAMENTS
    for c in range(1, HALL_TOURNAMENTS + 1):
        col = f"Canvas/hall/chart/cols/col{c}"
        out[col] = {"layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [width * (c - 1), 0], "size": [width, 340]}}
        out[f"{col}/label"] = {"layout": pin((0.5, 1), (width, 36), (0, 4), pivot=(0.5, 0)),
                               "text": {"size": 24, "colour": "#cbd5e1"}}
        for b in range(1, HALL_BARS + 1):
            out[f"{col}/bar{b}"] = {"image": PLACE_COLOURS[b - 1]}
    for b in range(1, HALL_BARS + 1):
        entry = f"Canvas/hall/chart/legend/entry{b}"
        out[entry] = {"layout": pin((0, 0.5), (250, 44), (260 * (b - 1), 0))}
        out[f"{entry}/swatch"] = {"layout": pin((0, 0.5), (28, 28)), "image": PLACE_COLOURS[b - 1]}
        out[f"{entry}/flag"] = {"layout": pin((0, 0.5), (54, 36), (40, 0)), "image": FLAG}
        out[f"{entry}/name"] = {"layout": pin((0, 0.5), (140, 36), (104, 0)), "text": {"size": 28, "align": "left"}}
    return out
