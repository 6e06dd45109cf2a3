"""Small builders: objects, components, calls and controls, as the scene files write them."""

LOADER = "Canvas"  # the object carrying the SceneAndURLLoader that controls call


def r3(v):
    return [round(x, 4) + 0.0 for x in v]


def obj(name, *, tag=None, active=True, position=None, rotation=None, visual=None, physics=None,
        components=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if visual:
        o["visual"] = visual
    if physics:
        o["physics"] = physics
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(cls, **fields):
    c = {"class": cls}
    if fields:
        c["fields"] = fields
    return c


def call(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def load(scene):
    return call(LOADER, "SceneAndURLLoader", "SceneLoad", scene)


BUTTON_LOOK = {"shape": "quad", "size": [2, 0.6, 0], "colour": "#334155"}


def control(name, calls, *, active=True, autopress=None, route=None, position=None, text=None, children=None,
            extra=None, visual=BUTTON_LOOK):
    comps = [comp("Button", calls=calls)]
    if autopress is not None:
        comps.append(comp("AutoPress", after=autopress, **({"route": route} if route else {})))
    if text:
        comps.append(comp("Label", text=text))
    comps += extra or []
    return obj(name, active=active, position=position, components=comps, children=children, visual=visual)


def label(name, text, position=None, active=True):
    return obj(name, active=active, position=position, components=[comp("Label", text=text)])


def with_suffix(fields, suffix):
    return {k + suffix: v for k, v in fields.items()}


def box_trigger(size, offset=(0, 0, 0)):
    return {"shape": "box", "size": list(size), "offset": list(offset), "trigger": True}


def static(*colliders, friction=0.4):
    return {"kind": "static", "friction": friction, "colliders": list(colliders)}
