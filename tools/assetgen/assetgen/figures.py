"""Sprites of the boy, his mother, the robot and the dog, posed from the same part rigs as
the skeletons, so that a picture and a skeleton of the same character look alike.

A pose is a dict bone -> rotation (degrees added to the setup pose), or bone -> (rotation,
dx, dy); slot attachments (open mouth, closed eyes) are given by name.
"""

import math

from PIL import Image

from . import characters as C
from . import draw
from . import palette as P
from .draw import Pic
from .registry import painter
from .rig import Skeleton


def posed(sk, pose=None, slots=None, name="pose"):
    bones = {}
    for bone, v in (pose or {}).items():
        rot, dx, dy = (v, 0, 0) if not isinstance(v, tuple) else v
        bones[bone] = {"rotate": [(0, rot)], "translate": [(0, dx, dy)]}
    slot_keys = {s: {"attachment": [(0, a)]} for s, a in (slots or {}).items()}
    sk.animation(name, 1.0, bones, slot_keys)
    return name


def fit(sk, w, h, animation=None, t=0.0, margin=6, flip=False, frame_of=None):
    """Renders a pose into exactly w x h, centred; frame_of=(anim, t) fixes the framing on
    another pose, so that the frames of a family keep one scale and one place."""
    ref = sk.bounds(*(frame_of or (animation, t)))
    bw, bh = ref[2] - ref[0], ref[3] - ref[1]
    s = min((w - 2 * margin) / bw, (h - 2 * margin) / bh)
    cx, cy = (ref[0] + ref[2]) / 2, (ref[1] + ref[3]) / 2
    box = (cx - w / (2 * s), cy - h / (2 * s), cx + w / (2 * s), cy + h / (2 * s))
    im, _ = sk.render(animation, t, s, box, flip=flip)
    return im.resize((w, h)) if im.size != (w, h) else im


def at_scale(sk, w, h, animation, scale, feet, ref=None, nudge=0.0):
    """Renders a pose into w x h at a fixed scale (points per character unit), the ground line
    (y = 0, where the figure stands) `feet` pixels above the picture's bottom and the centre of
    the `ref` pose's box on the middle column (`nudge` pixels to the right of it): pictures that
    replace each other (and the skeleton they take over from) then show one figure of one size
    on one foot line."""
    x0, _, x1, _ = sk.bounds(ref)
    cx = (x0 + x1) / 2 - nudge / float(scale)
    box = (cx - w / (2.0 * scale), -feet / float(scale), cx + w / (2.0 * scale), (h - feet) / float(scale))
    im, _ = sk.render(animation, 0.0, scale, box)
    return im.resize((w, h)) if im.size != (w, h) else im


BOY_POSES = {
    "stand": {"arm_front": -8, "arm_back": 8},
    "run1": {"leg_front": 40, "leg_back": -35, "arm_front": -50, "arm_back": 45, "torso": -8, "hip": (0, 0, 10)},
    "run2": {"leg_front": -35, "leg_back": 40, "arm_front": 45, "arm_back": -50, "torso": -8, "hip": (0, 0, 14)},
    "shampoo": {"arm_front": -150, "arm_back": 150},
    "wave": {"arm_front": 150, "arm_back": 10},
    "sit": {"leg_front": 90, "leg_back": 85, "arm_front": -40, "arm_back": -30, "hip": (0, 0, -60)},
}


def offset_figure(paint):
    """`figure=W,H` and `shift=DX,DY` paint the figure in a W x H box whose centre lies DX, DY
    design points (y up) from the picture's centre: a sprite placed elsewhere than the one it
    takes over from still shows the boy in the same spot."""

    def wrapped(w, h, o):
        if not o.get("figure"):
            return paint(w, h, o)
        fw, fh = (int(v) for v in o["figure"].split(","))
        dx, dy = (float(v) for v in o.get("shift", "0,0").split(","))
        out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        out.alpha_composite(paint(fw, fh, o), (int(w / 2 + dx - fw / 2), int(h / 2 - dy - fh / 2)))
        return out

    return wrapped


@painter("boy_sprite")
@offset_figure
def boy_sprite(w, h, o):
    outfit = o.get("outfit", "clothes")
    pose = o.get("pose", "stand")
    n = o.get("n", "")
    sk = C.boy_figure(outfit, foam=(pose == "shampoo"))
    if o.get("scale"):
        return fixed_boy(sk, w, h, pose, n, float(o["scale"]), float(o.get("feet", 0)), int(o.get("index", 0)),
                         float(o.get("nudge", 0)))
    if pose == "run":
        return fit(sk, w, h, posed(sk, BOY_POSES["run" + (n or "1")], {"mouth": "mouth_open"}))
    if pose == "sit_open":
        return fit(sk, w, h, posed(sk, BOY_POSES["sit"], {"mouth": "mouth_open"}))
    bones, slots = boy_pose(pose, n, int(o.get("index", 0)))
    if pose in ("dance", "breathe"):
        # a family's frames keep the framing of the standing boy
        ref = posed(sk, BOY_POSES["stand"], name="ref")
        return fit(sk, w, h, posed(sk, bones, slots), frame_of=(ref, 0), margin=30 if pose == "dance" else 14)
    return fit(sk, w, h, posed(sk, bones, slots))


def boy_pose(pose, n, index):
    """The bone offsets and slot attachments of one of the boy's sprite poses."""
    if pose == "shampoo":
        return BOY_POSES["shampoo"], ({"head": "head_closed", "mouth": "mouth_open"} if n == "2" else {})
    if pose == "dance":
        # ten frames across one dance cycle: arms up in turn, hips swinging
        a = 2 * math.pi * index / 10.0
        return ({"arm_front": -120 - 50 * math.sin(a), "arm_back": 120 - 50 * math.sin(a + math.pi),
                 "hip": (6 * math.sin(a), 8 * math.sin(a), 6 * abs(math.sin(a))), "head": 8 * math.sin(a),
                 "leg_front": 12 * math.sin(a), "leg_back": -12 * math.sin(a)}, {"mouth": "mouth_open"})
    if pose == "breathe":
        # 31 frames (0 is the still frame, 1 to 30 one breath): the chest rises and falls
        i = int(n or 0)
        b = math.sin(math.pi * i / 15.0) if i else 0.0
        return ({"torso": (0, 9 * b, 0), "head": (1.5 * b, 7 * b, 0), "arm_front": -8 + 5 * b, "arm_back": 8 - 5 * b},
                {"head": "head_closed"} if 13 <= i <= 17 else {})
    return BOY_POSES.get(pose, BOY_POSES["stand"]), {}


def fixed_boy(sk, w, h, pose, n, scale, feet, index, nudge=0.0):
    """A boy sprite drawn at a fixed scale on a fixed foot line (`scale=`, `feet=` and `nudge=`)."""
    bones, slots = boy_pose(pose, n, index)
    ref = posed(sk, BOY_POSES["stand"], name="ref")
    return at_scale(sk, w, h, posed(sk, bones, slots), scale, feet, ref, nudge)


MOM_POSES = {
    "run1": {"leg_front": 30, "leg_back": -28, "arm_front": -45, "arm_back": 40, "torso": -6},
    "run2": {"leg_front": -28, "leg_back": 30, "arm_front": 40, "arm_back": -45, "torso": -6},
}


@painter("mom_sprite")
def mom_sprite(w, h, o):
    sk = C.mom_figure()
    pose = posed(sk, MOM_POSES["run" + (o.get("n") or "1")], {"mouth": "mouth_open"})
    if o.get("scale"):
        return at_scale(sk, w, h, pose, float(o["scale"]), float(o.get("feet", 0)))
    return fit(sk, w, h, pose)


@painter("loading_figure")
def loading_figure(w, h, o):
    """The boy running on the spot: 30 frames, two strides."""
    sk = C.boy_figure("clothes")
    a = 2 * math.pi * 2 * int(o.get("index", 0)) / float(o.get("count", 30))
    pose = {"leg_front": 38 * math.sin(a), "leg_back": -38 * math.sin(a), "arm_front": -45 * math.sin(a),
            "arm_back": 45 * math.sin(a), "hip": (0, 0, 10 * abs(math.cos(a))), "torso": -8}
    ref = posed(sk, {"leg_front": 38, "leg_back": -38}, name="ref")
    return fit(sk, w, h, posed(sk, pose), frame_of=(ref, 0), margin=4)


@painter("portrait")
def portrait(w, h, o):
    """The title picture: mother and boy together in front of a round window."""
    p = Pic(w, h)
    p.ellipse(w / 2, h * 0.45, w * 0.47, h * 0.42, draw.lighter(P.SKY, 0.3), shade=0.05)
    im = p.image()
    mom = C.mom_figure()
    boy = C.boy_figure("clothes")
    mom_pic = fit(mom, int(w * 0.55), int(h * 0.95), posed(mom, {"arm_front": -30}))
    boy_pic = fit(boy, int(w * 0.45), int(h * 0.66), posed(boy, {"arm_front": 150, "arm_back": 10},
                                                              {"mouth": "mouth_open"}))
    im.alpha_composite(mom_pic, (int(w * 0.08), int(h * 0.04)))
    im.alpha_composite(boy_pic, (int(w * 0.5), int(h * 0.32)))
    return im


# -- the robot ---------------------------------------------------------------------------------
def robot_parts(k):
    """Painted parts of the toy robot at k points a unit (it is 420 units tall)."""

    def part(w, h, fn):
        p = Pic(w * k, h * k)
        fn(p, k)
        return p.image()

    def head(p, k):
        p.rect(10 * k, 20 * k, 170 * k, 130 * k, P.METAL, radius=22 * k)
        for sx in (-1, 1):
            p.circle(90 * k + sx * 38 * k, 66 * k, 18 * k, P.WHITE)
            p.circle(90 * k + sx * 38 * k, 66 * k, 9 * k, P.BLUE, line=False, shade=0)
        p.rect(80 * k, 0, 100 * k, 22 * k, P.METAL_DARK, radius=4 * k)

    def mouth(p, k, lit):
        p.rect(4 * k, 4 * k, 76 * k, 26 * k, P.YELLOW if lit else P.METAL_DARK, radius=8 * k)
        for i in range(3):
            p.line([((20 + i * 20) * k, 6 * k), ((20 + i * 20) * k, 24 * k)], P.DARK, 2 * k)

    def body(p, k):
        p.rect(6 * k, 6 * k, 194 * k, 164 * k, P.BUTTON_BLUE, radius=24 * k)
        p.rect(50 * k, 40 * k, 150 * k, 120 * k, P.METAL, radius=12 * k)
        for i, c in enumerate((P.RED, P.YELLOW, P.GREEN)):
            p.circle((72 + i * 28) * k, 80 * k, 9 * k, c)

    def arm(p, k):
        p.rect(8 * k, 4 * k, 42 * k, 110 * k, P.METAL, radius=14 * k)
        p.poly([(4 * k, 110 * k), (46 * k, 110 * k), (36 * k, 136 * k), (14 * k, 136 * k)], P.METAL_DARK)

    def leg(p, k):
        p.rect(10 * k, 4 * k, 50 * k, 100 * k, P.METAL, radius=12 * k)
        p.rect(2 * k, 96 * k, 62 * k, 124 * k, P.RED, radius=10 * k)

    def horn(p, k):
        p.poly([(6 * k, 54 * k), (30 * k, 54 * k), (18 * k, 4 * k)], P.YELLOW)
        p.circle(18 * k, 6 * k, 6 * k, P.RED)

    def waist(p, k):
        p.rect(4 * k, 4 * k, 106 * k, 56 * k, P.METAL_DARK, radius=10 * k)

    return {
        "head": part(180, 132, head),
        "mouth": part(80, 30, lambda p, k: mouth(p, k, False)),
        "mouth_lit": part(80, 30, lambda p, k: mouth(p, k, True)),
        "body": part(200, 170, body),
        "arm": part(50, 140, arm),
        "leg": part(64, 128, leg),
        "horn": part(36, 60, horn),
        "waist": part(110, 60, waist),
    }


def add_robot(sk, k, fx, fy, parent="root", horns=2, hand=True, legs=2):
    """Bones and slots of the robot standing with its feet at (fx, fy): legs on a waist block,
    the body above it with the arms hanging from its sides, the horns at the head's top
    corners."""
    parts = robot_parts(k)
    sk.bone("hip", parent, fx, fy + 120 * k, 90, 10 * k)
    sk.bone("body", "hip", 50 * k, 0, 0, 170 * k)
    sk.bone("head", "body", 170 * k, 0, 0, 130 * k)
    sk.bone("arm_l", "body", 110 * k, 110 * k, 180, 120 * k)
    sk.bone("arm_r", "body", 110 * k, -110 * k, 180, 120 * k)
    sk.bone("leg_l", "hip", 0, 50 * k, 180, 110 * k)
    sk.bone("leg_r", "hip", 0, -50 * k, 180, 110 * k)
    if legs:
        sk.slot("leg_l", "leg_l", parts["leg"], 58 * k, 0, 90)
    if legs > 1:
        sk.slot("leg_r", "leg_r", parts["leg"].copy(), 58 * k, 0, 90)
    sk.slot("waist", "hip", parts["waist"], 22 * k, 0, -90)
    sk.slot("arm_l", "arm_l", parts["arm"], 60 * k, 0, 90)
    if hand:
        sk.slot("arm_r", "arm_r", parts["arm"].copy(), 60 * k, 0, 90)
    sk.slot("body", "body", parts["body"], 80 * k, 0, -90)
    if horns:
        sk.slot("horn_l", "head", parts["horn"], 100 * k, 75 * k, -70)
    if horns > 1:
        sk.slot("horn_r", "head", parts["horn"].copy(), 100 * k, -75 * k, -110)
    sk.slot("head", "head", parts["head"], 66 * k, 0, -90)
    sk.slot("mouth", "head", parts["mouth"], 26 * k, 0, -90, extra={"mouth_lit": (parts["mouth_lit"], 26 * k, 0)})
    return sk


def robot_figure(horns=2, hand=True, legs=2):
    sk = Skeleton("robot-figure")
    sk.bone("root")
    return add_robot(sk, 1.0, 0, 0, horns=horns, hand=hand, legs=legs)


# The robot on the workbench: the bench picture, the loose pieces put back on it and the robot
# that stands up at the end are cut from one figure, built in design points with its feet on
# the bench, so that a piece put back lies where the standing robot shows it and the robot that
# stands up has the bench robot's size and foot line. The scene puts the left horn's shadow at
# (427, 458) and the left leg at (448, 146) and (449, 154): the figure's left horn and leg are
# there, and its right arm ends where the hand's shadow at (625, 235) begins.
BENCH_K = 0.8
BENCH_FEET = (490, 107)
BENCH_BOX = (321, 98, 681, 518)  # the bench picture: 360 x 420 at (501, 308)
CLAW_ROWS = 108  # of the arm's 140: below them the arm ends in its claw (the robot's hand)


def bench_figure(shown, claw=True):
    """The workbench robot with only the named slots shown; claw=False ends the right arm
    without its hand."""
    sk = Skeleton("robot-bench")
    sk.bone("root")
    add_robot(sk, BENCH_K, *BENCH_FEET)
    for slot in sk.slots:
        if slot.name not in shown:
            slot.attachment = None
    if not claw:
        arm = sk.images["arm_r"].copy()
        cut = int(arm.height * CLAW_ROWS / 140)
        arm.paste((0, 0, 0, 0), (0, cut, arm.width, arm.height))
        sk.images["arm_r"] = arm
    return sk


def bench_render(shown, box, claw=True):
    im, _ = bench_figure(shown, claw).render(None, 0.0, 1.0, box)
    return im


def bench_centre(slot):
    """Design centre of one slot of the workbench robot."""
    x0, y0, x1, y1 = bench_figure({slot}).bounds()
    return (x0 + x1) / 2, (y0 + y1) / 2


def bench_robot(w, h):
    parts = ("leg_r", "waist", "arm_l", "arm_r", "body", "horn_r", "head", "mouth")
    im = bench_render(parts, BENCH_BOX, claw=False)
    return im.resize((w, h)) if im.size != (w, h) else im


@painter("robot_sprite")
def robot_sprite(w, h, o):
    if o.get("pose") == "bench":
        return bench_robot(w, h)
    sk = robot_figure()
    return fit(sk, w, h, posed(sk, {"arm_l": 20, "arm_r": -20}), margin=6)


# -- the dog -----------------------------------------------------------------------------------
def dog_parts(k):
    def part(w, h, fn):
        p = Pic(w * k, h * k)
        fn(p, k)
        return p.image()

    brown = "#c8843f"

    def body(p, k):
        p.ellipse(110 * k, 60 * k, 100 * k, 50 * k, brown)
        p.ellipse(130 * k, 70 * k, 40 * k, 24 * k, P.CREAM, line=False, shade=0)

    def head(p, k):
        p.ellipse(70 * k, 70 * k, 62 * k, 56 * k, brown)
        p.ellipse(34 * k, 92 * k, 30 * k, 22 * k, P.CREAM)
        p.circle(14 * k, 84 * k, 10 * k, P.DARK)
        p.circle(58 * k, 60 * k, 8 * k, P.EYE, line=False, shade=0)
        p.ellipse(100 * k, 46 * k, 22 * k, 44 * k, draw.darker(brown, 0.3))

    def leg(p, k):
        p.rect(6 * k, 4 * k, 34 * k, 86 * k, brown, radius=12 * k)
        p.ellipse(20 * k, 84 * k, 18 * k, 9 * k, P.CREAM)

    def tail(p, k):
        p.stroke([(6 * k, 60 * k), (30 * k, 30 * k), (50 * k, 8 * k)], brown, 12 * k)

    return {"body": part(220, 120, body), "head": part(140, 130, head), "leg": part(40, 96, leg),
            "tail": part(60, 70, tail)}


def add_dog(sk, k, parent="root"):
    """A dog facing left, feet on y = 0, its middle over x = 0."""
    parts = dog_parts(k)
    sk.bone("body", parent, 0, 130 * k, 0, 100 * k)
    sk.bone("head", "body", -100 * k, 40 * k, 0, 60 * k)
    sk.bone("tail", "body", 100 * k, 20 * k, 0, 40 * k)
    for name, x in (("leg_bl", 60), ("leg_fl", -60), ("leg_br", 75), ("leg_fr", -45)):
        sk.bone(name, "body", x * k, -20 * k, -90, 80 * k)
    sk.slot("leg_br", "leg_br", parts["leg"], 40 * k, 0, 90)
    sk.slot("leg_fr", "leg_fr", parts["leg"].copy(), 40 * k, 0, 90)
    sk.slot("tail", "tail", parts["tail"], 20 * k, 30 * k, 0)
    sk.slot("body", "body", parts["body"], 0, 0, 0)
    sk.slot("leg_bl", "leg_bl", draw.tint(parts["leg"], (255, 255, 255), 0.1), 40 * k, 0, 90)
    sk.slot("leg_fl", "leg_fl", draw.tint(parts["leg"], (255, 255, 255), 0.1), 40 * k, 0, 90)
    sk.slot("head", "head", parts["head"], -10 * k, 30 * k, 0)
    return sk


def dog_picture(w, h, lying=False):
    sk = Skeleton("dog")
    sk.bone("root")
    add_dog(sk, 1.0)
    pose = {"leg_fl": (-70, 0, 0), "leg_fr": (-70, 0, 0), "leg_bl": (70, 0, 0), "leg_br": (70, 0, 0),
            "body": (0, 0, -40)} if lying else {}
    return fit(sk, w, h, posed(sk, pose, name="lying"), margin=8)

