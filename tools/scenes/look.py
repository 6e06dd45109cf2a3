"""The look: colours and cameras (visual only: no collider or trigger), and turning a point about y."""

import math

from .objects import comp, obj

SKY = "#a5d8ff"
GROUND = "#7cc95a"


def ground_look():
    """Grass: the ground's colour mottled, so that it reads as a surface and not a flat fill."""
    return {"shape": "plane", "size": [400, 0, 400], "colour": GROUND, "grain": 0.4}
PIECE_COLOURS = ["#38bdf8", "#fb923c", "#a3e635", "#facc15", "#f472b6", "#818cf8", "#2dd4bf", "#f87171"]
PLACE_COLOURS = ["#facc15", "#cbd5e1", "#d97706", "#60a5fa"]  # gold, silver, bronze, fourth
SUPPORT_COLOUR = "#f1f5f9"
PEN_GLASS = "#e0f2fe8c"  # the starting pen is clear, so the racers behind the gate show
PIECE_GLASS = "99"  # the alpha of a piece drawn as tinted glass, where it would hide the race

# The leader camera's view sits behind and above the rig that the follower glides onto the
# leader, looking down at it.
VIEW_UP, VIEW_BACK, VIEW_PITCH, VIEW_FOV = 7.5, 10.0, 30.0, 55.0
# Where the view's centre meets the rig's height, ahead of the rig.
VIEW_AHEAD = VIEW_UP / math.tan(math.radians(VIEW_PITCH)) - VIEW_BACK


def turn(v, yaw):
    """v turned by yaw degrees about y, as a rotation [0, yaw, 0] turns it."""
    h = math.radians(yaw)
    x, y, z = v
    return [x * math.cos(h) + z * math.sin(h), y, -x * math.sin(h) + z * math.cos(h)]


def plus(a, b):
    return [a[i] + b[i] for i in range(3)]


def view(name="view", position=(0, VIEW_UP, -VIEW_BACK), pitch=VIEW_PITCH, fov=VIEW_FOV):
    return obj(name, position=list(position), rotation=[pitch, 0, 0],
               components=[comp("Camera", fieldOfView=fov, near=0.2, far=600.0, background=SKY)])


def leader_camera(looks_at, yaw):
    """The follower's rig, placed so that its view centres on looks_at until there is a leader."""
    rig = plus(looks_at, turn([0, 0, -VIEW_AHEAD], yaw))
    return obj("camera", position=rig, rotation=[0, yaw, 0],
               components=[comp("ExampleClass", target="camera", smoothTime=0.6)], children=[view()])
