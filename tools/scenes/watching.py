"""Watching a race: the pick before it, the predictions after it, the side list of the order.

These come last in their scenes: objects made before the racers would shift the racers'
start jitter, and so every seed's races."""

from .flags import CODES, flag_visual
from .objects import call, comp, control, label, obj
from .screen import FLAG, PANEL, pin


def prediction_label():
    """The line, after its backing: a bar drawn behind it while it has text."""
    return [obj("prediction_back", active=False),
            obj("prediction", components=[comp("Label", text=""),
                                          comp("PredictionLabel", label="Canvas/prediction",
                                               backing="Canvas/prediction_back")])]


def watching():
    """The row of flags to pick a winner by, which hides itself when the race starts, and the
    label that tells what the pick scored."""
    flags = [control(f"pick_{code}", [call("Canvas/picks", "PickRow", "Pick", code)]) for code in CODES]
    for f in flags:
        f["visual"] = flag_visual(f["name"][len("pick_"):])
    row = obj("picks", components=[comp("PickRow", label="Canvas/picks/title")],
              children=[label("title", "Pick your winner"), *flags])
    return [row, *prediction_label(), order_list()]


def order_list():
    """The side list of the race order, a row per place: the racer's flag and its name, each a
    control that follows that racer with the camera (the first place: the leader camera)."""
    rows = []
    for k in range(1, len(CODES) + 1):
        follow = [call("Canvas/order", "OrderList", "Follow", str(k))]
        flag = control("flag", follow)
        flag["visual"] = flag_visual(CODES[0])  # the list shows each place's racer's own
        rows.append(obj(f"row{k}", children=[flag, control("name", follow, text=f"{k}.")]))
    more = control("more", [call("Canvas/order", "OrderList", "Toggle")], text="All places")
    return obj("order", components=[comp("OrderList", shortRows=ORDER_SHORT, toggleLabel="Canvas/order/more")],
               children=[more, *rows])


PICK_FLAG = (90, 60)
ORDER_ROW = 40  # reference pixels from one row of the side list to the next
ORDER_SHORT = 5  # places the side list shows before the pick and the racer followed, until opened
ORDER_TOP = 40   # the toggle's row above the places


def order_list_screen():
    """The side list at the top right, on a wide screen and a tall one alike: a few rows that
    leave the race in view, opening downwards over it on a tap."""
    out = {"Canvas/order": {"layout": pin((1, 0), (260, ORDER_TOP + ORDER_ROW * len(CODES)), (-24, 24))},
           "Canvas/order/more": {"layout": pin((0, 0), (260, ORDER_TOP - 6)), "image": True,
                                 "text": {"size": 24}}}
    for k in range(1, len(CODES) + 1):
        row = f"Canvas/order/row{k}"
        out[row] = {"layout": pin((0, 0), (260, ORDER_ROW - 4), (0, ORDER_TOP + ORDER_ROW * (k - 1)))}
        out[f"{row}/flag"] = {"layout": pin((0, 0.5), (54, ORDER_ROW - 4)), "image": FLAG}
        # Sized so that "16. belg  21.98s" keeps to one line.
        out[f"{row}/name"] = {"layout": pin((1, 0.5), (200, ORDER_ROW - 4)), "image": True,
                              "text": {"size": 24, "wrap": False}}
    return out


def pick_row_screen():
    """Two rows of eight flags under a title, above the start control, narrow enough for a phone."""
    out = {"Canvas/picks": {"layout": pin((0.5, 1), (820, 200), (0, -240)), "image": PANEL},
           "Canvas/picks/title": {"layout": pin((0.5, 0), (780, 50), (0, 8))}}
    for i, code in enumerate(CODES):
        row, col = divmod(i, 8)
        out[f"Canvas/picks/pick_{code}"] = {"layout": pin((0, 0), PICK_FLAG, (22 + 100 * col, 64 + 68 * row)),
                                            "image": FLAG}
    return out
