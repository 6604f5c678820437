"""The 25 skeletons of the game, each with the animations the scenes set on it.

Where a skeleton stands in for a sprite (the walking boy that becomes the boy in clothes,
the talking mother that the running mother hands over to), the scenes place the skeleton by
the top-left corner of its art: the origin is that corner and the figure lies to the right
and below it (x >= 0, y <= 0). The rides, the dog and the tree stand on their origin; a level
icon's card is centred where the level screen puts the icon's grey picture.

Durations are data seconds; the scenes play most of them slowed down (time scale 0.1 makes a
0.3 s breath last 3 s), so each duration is chosen for the time scale its scene uses.
"""

import math

from . import characters as C
from . import draw
from . import figures as F
from . import palette as P
from . import props
from .draw import Pic
from .registry import painter
from .rig import Skeleton, grow, move, rot

BUILDERS = {}


def skeleton(name):
    def register(fn):
        BUILDERS[name] = fn
        return fn

    return register


def build(name):
    sk = BUILDERS[name](Skeleton(name))
    return sk


def top_left(sk):
    """Moves the root so that the setup pose's art starts at the origin and lies below right."""
    x0, y0, x1, y1 = sk.bounds()
    root = sk.bones[0]
    root.x -= x0
    root.y -= y1
    return sk


def stand_on(sk):
    """Moves the root so that the art stands on the origin, centred on it."""
    x0, y0, x1, y1 = sk.bounds()
    root = sk.bones[0]
    root.x -= (x0 + x1) / 2
    root.y -= y0
    return sk


def region_slot(sk, name, bone, image, x=0.0, y=0.0, rotation=0.0, extra=None):
    return sk.slot(name, bone, image, x, y, rotation, extra)


# -- the boy -----------------------------------------------------------------------------------
def boy(sk, k, outfit, walk_name, breathe_name, walk_time=0.5, breathe_time=0.25, **kw):
    sk.bone("root")
    C.add_boy(sk, k, 0, 0, outfit, **kw)
    sk.animation(walk_name, walk_time, C.walk(walk_time, stride=28, arm=24, bob=8 * k))
    sk.animation(breathe_name, breathe_time, C.breathe(breathe_time, depth=9 * k, arms=4))
    return top_left(sk)


# The walking boy of the muddy room (0.32 there) and the bath room (0.6): at 1.745 data units a
# character unit he is as tall as the run sprites in the room, and in the bath room the boy
# pictures he turns into are drawn at 0.6 x 1.745 points a unit on his foot line.
BOY_K = 1.745


@skeleton("boy")
def _boy(sk):
    return boy(sk, BOY_K, "muddy", "boy-walking", "boy-brething")


@skeleton("boy-walk-2")
def _boy_walk_2(sk):
    return boy(sk, 0.85, "clothes", "cleaning-view-boy-walk", "cleaning-view-boy-brething", walk_time=0.6)


@skeleton("boy-itching")
def _boy_itching(sk):
    sk.bone("root")
    C.add_boy(sk, 1.1, 0, 0, "clothes")
    d = 0.3
    sk.animation("boy-itching", d, {
        "arm_front": rot(d, -150, -120, -150, -120),
        "arm_back": rot(d, 30, 45, 30, 45),
        "torso": rot(d, 0, 4, 0, -4),
        "head": rot(d, 0, -6, 0, 6),
        "hip": move(d, (0, 0), (0, 4), (0, 0), (0, 4)),
    }, {"mouth": {"attachment": [(0, "mouth_open"), (d / 2, "mouth")]}})
    return top_left(sk)


# the treated boy's mouth, from his origin (357, 584): the spoon's test points (505, 408) and
# (520, 415) lie at it
DOCTOR_MOUTH = (148, -172)


@skeleton("doctor-view-boy")
def _doctor_view_boy(sk):
    """The boy sitting on a stool while he is treated; the sitting pose is the setup pose,
    so that a cleared track leaves him seated."""
    sk.bone("root")
    stool = Pic(220, 130)
    stool.rect(10, 10, 210, 44, P.WOOD, radius=10)
    for x in (30, 170):
        stool.rect(x, 40, x + 22, 126, P.WOOD_DARK, radius=5)
    sk.bone("stool", "root", 44, 112)
    region_slot(sk, "stool", "stool", stool.image())
    k = 1.1
    C.add_boy(sk, k, 0, 106, "clothes")
    for b in sk.bones:
        if b.name in ("leg_front", "leg_back"):
            b.rotation += 72
        elif b.name == "hip":
            b.y -= 60 * k
    d = 0.3
    sk.animation("doctor-view-boy-brething", d, C.breathe(d, depth=7, arms=4))
    top_left(sk)
    mx, my = slot_point(sk, "mouth")
    sk.bones[0].x += DOCTOR_MOUTH[0] - mx
    sk.bones[0].y += DOCTOR_MOUTH[1] - my
    return sk


def slot_point(sk, slot_name):
    """Where a slot's attachment centre lies in the setup pose, in skeleton space."""
    from .rig import _affine, _apply, _mul

    world, visible = sk.pose()
    for s in sk.slots:
        if s.name == slot_name:
            region, x, y, r = s.regions[visible[s.name]]
            return _apply(_mul(world[s.bone], _affine(x, y, r, 1, 1)), 0, 0)
    raise KeyError(slot_name)


@painter("skeleton_sprite")
def skeleton_sprite(w, h, o):
    """A sprite that takes a skeleton's place: its setup pose (with `slots=slot:attachment`
    swaps) drawn so that the sprite at `centre` covers the skeleton standing at `origin`."""
    sk = build(o["skeleton"])
    ox, oy = (float(v) for v in o["origin"].split(","))
    cx, cy = (float(v) for v in o["centre"].split(","))
    swaps = dict(pair.split(":") for pair in o.get("slots", "").split(";") if pair)
    for slot in sk.slots:
        if slot.name in swaps:
            slot.attachment = swaps[slot.name]
    x0, y0, x1, y1 = sk.bounds()
    px, py = cx - ox, cy - oy  # the sprite's centre in skeleton space
    w = w or int(2 * max(px - x0, x1 - px) + 4)
    h = h or int(2 * max(py - y0, y1 - py) + 4)
    im, _ = sk.render(None, 0, 1.0, (px - w / 2, py - h / 2, px + w / 2, py + h / 2))
    return im.resize((w, h)) if im.size != (w, h) else im


@skeleton("bathtub")
def _bathtub(sk):
    """The boy sitting in his tub: head, body and arms above a heap of foam and the rim."""
    sk.bone("root")
    k = 0.95
    C.add_boy(sk, k, 220, 0, "bare", wet=True)
    # hide the legs: the boy sits in the water
    sk.slots = [s for s in sk.slots if s.name not in ("leg_front", "leg_back", "pelvis")]
    # the foam heap rounds off at both ends of the tub: every puff lies inside the picture
    foam = Pic(440, 130)
    for i in range(9):
        r = 44 - 10 * abs(i - 4) / 4.0
        x = 50 + i * 42.5
        foam.circle(x, 114 - r + 8 * math.sin(i * 1.3) * (1 - abs(i - 4) / 5.0), r, P.FOAM,
                    line=(190, 205, 230), width=2, shade=0.1)
    sk.bone("foam", "root", 220, 140 * k)
    region_slot(sk, "foam", "foam", foam.image())
    ball_im = props.ball(70, 70, {"colours": "red,white,blue"})
    duck_im = props.duck(80, 72, {})
    sk.bone("toy", "arm_front", 120 * k, 0)
    region_slot(sk, "toy", "toy", None, extra={"ball": (ball_im, 0, 0), "duck": (duck_im, 0, 0)})
    d = 0.3
    splash = {"arm_front": rot(d, -40, -70, -40, -70), "arm_back": rot(d, 40, 70, 40, 70),
              "head": rot(d, 0, 4, 0, -4), "torso": move(d, (0, 0), (5, 0), (0, 0), (5, 0))}
    sk.animation("bathtub-normal", d, splash)
    sk.animation("bathtub-ball", d, {"arm_front": rot(d, -150, -170, -150), "arm_back": rot(d, 150, 170, 150),
                                     "head": rot(d, 0, 6, 0)},
                 {"toy": {"attachment": [(0, "ball")]}})
    sk.animation("bathtub-toy", d, {"arm_front": rot(d, -90, -110, -90), "arm_back": rot(d, 60, 40, 60),
                                    "head": rot(d, 0, -6, 0)},
                 {"toy": {"attachment": [(0, "duck")]}})
    return top_left(sk)


@skeleton("homework-view-boy")
def _homework_view_boy(sk):
    """The boy sitting at his desk, writing: the desk sprite in front of him hides his legs."""
    sk.bone("root")
    C.add_boy(sk, 1.25, 0, 0, "clothes")
    sk.slots = [s for s in sk.slots if s.name not in ("leg_front", "leg_back")]
    for b in sk.bones:
        # both hands forward on the desk in front of him (he faces right)
        if b.name == "arm_front":
            b.rotation = 240
        elif b.name == "arm_back":
            b.rotation = 225
    d = 0.3
    sk.animation("animation", d, {"arm_front": rot(d, 0, 8, -4, 6), "head": rot(d, -6, -10, -6, -8),
                                  "torso": rot(d, -4, -5, -4)})
    return top_left(sk)


@skeleton("robot-view-boy")
def _robot_view_boy(sk):
    sk.bone("root")
    C.add_boy(sk, 1.15, 0, 0, "clothes")
    d = 0.1
    sk.animation("animation", d, C.merge({"head": rot(d, 0, 3, 0, -3), "arm_front": rot(d, -10, -30, -10, -30)},
                                         {}), C.talk(d, 2))
    return top_left(sk)


@skeleton("main-screen-boy")
def _main_screen_boy(sk):
    """The boy driving his red toy car, its wheels turning as it bounces. It stays left of
    the menu's ball at (396, 64)."""
    sk.bone("root")
    sk.bone("car", "root", 0, 34)
    car = Pic(220, 108)
    car.poly([(10, 80), (16, 42), (62, 32), (90, 6), (158, 6), (178, 32), (210, 42), (214, 80)], P.RED)
    car.rect(100, 14, 152, 36, P.SKY, radius=6)
    car.circle(204, 54, 8, P.YELLOW)
    C.add_boy(sk, 0.45, -14, -38, "clothes", parent="car")
    # only his top shows above the car door
    for s in sk.slots:
        if s.name in ("leg_front", "leg_back"):
            s.attachment = None
    region_slot(sk, "car", "car", car.image(), 0, 22)
    wheel = Pic(56, 56)
    wheel.circle(28, 28, 25, (50, 50, 56))
    wheel.circle(28, 28, 11, P.METAL)
    wheel.line([(28, 17), (28, 39)], P.METAL_DARK, 4)
    for name, x in (("wheel_back", -66), ("wheel_front", 66)):
        sk.bone(name, "root", x, 22)
        region_slot(sk, name, name, wheel.image())
    for b in sk.bones:
        if b.name == "arm_front":
            b.rotation = 240  # forward, on the steering wheel
    d = 0.3
    spin = {"rotate": [(0, 0), (d / 2, -180), (d, -360)]}
    sk.animation("main-screen-car", d, {"car": move(d, (0, 0), (0, 5), (0, 0), (0, 3)), "wheel_back": spin,
                                        "wheel_front": spin, "head": rot(d, 0, 5, 0, -3)})
    return top_left(sk)


# -- the mother --------------------------------------------------------------------------------
def mother(sk, k, anims):
    """anims: name -> (kind, data seconds[, mouth flaps]); the flaps are counted for the time
    scale the scene plays the animation at, about two or three a second."""
    sk.bone("root")
    C.add_mother(sk, k, 0, 0)
    for name, (kind, d, *flaps) in anims.items():
        if kind == "breathe":
            sk.animation(name, d, C.breathe(d, depth=8 * k, arms=4))
        elif kind == "talk":
            gesture = {"arm_front": rot(d, 0, -40, -20, -45, 0), "head": rot(d, 0, 4, 0, -4, 0)}
            sk.animation(name, d, C.merge(C.breathe(d, depth=6 * k, arms=0), gesture), C.talk(d, flaps[0]))
        elif kind == "wave":
            # the front arm up beside her head, waving
            sk.animation(name, d, C.merge(C.breathe(d, depth=6 * k), {"arm_front": rot(d, 150, 120, 150, 120)}))
    return top_left(sk)


@skeleton("mother-talking")
def _mother_talking(sk):
    return mother(sk, 0.79, {"mother-talking": ("talk", 1.0, 7), "mother-brething": ("breathe", 0.25)})


@skeleton("doctor-view-mother")
def _doctor_view_mother(sk):
    return mother(sk, 0.79, {"doctor-view-mother-brething": ("breathe", 0.3),
                             "doctor-view-mother-talking": ("talk", 0.28, 6)})


@skeleton("main-screen-mother")
def _main_screen_mother(sk):
    return mother(sk, 0.85, {"main-screen-mother": ("wave", 0.3)})


@skeleton("mother-sitting")
def _mother_sitting(sk):
    sk.bone("root")
    C.add_mother(sk, 0.6, 0, 0)
    for b in sk.bones:
        if b.name in ("leg_front", "leg_back"):
            b.rotation += 40  # knees forward, feet down behind the coffee table
        if b.name == "hip":
            b.y -= 60
        if b.name == "arm_front":
            b.rotation -= 40
    d = 0.3
    sk.animation("animation", d, C.merge(C.breathe(d, depth=5), {"head": rot(d, 0, 4, 0, -2)}))
    return top_left(sk)


# -- the bookshelf that the boy knocks over ----------------------------------------------------
@skeleton("bool-self")
def _bool_self(sk):
    sk.bone("root")
    w, h = 211, 316
    shelf = props.bookshelf(w, h, {"books": "none"})
    sk.bone("shelf", "root", w / 2, -h / 2)
    region_slot(sk, "shelf", "shelf", shelf)
    d = 0.2
    bones = {}
    for i in range(4):
        bx, by = 40 + i * 45, -100 - (i % 2) * 75
        book_im = props.book(34, 80, {"index": str(i)})
        name = "book%d" % i
        sk.bone(name, "root", bx, by)
        region_slot(sk, name, name, book_im)
        fall = -(h + by) + 30  # down to the floor below the shelf
        bones[name] = {"translate": [(0, 0, 0), (d * 0.6, 20 * (i - 1.5), fall), (d, 20 * (i - 1.5), fall)],
                       "rotate": [(0, 0), (d * 0.6, 90 + i * 20), (d, 90 + i * 20)]}
    bones["shelf"] = rot(d, 0, -3, 0, 2)
    sk.animation("animation", d, bones)
    return top_left(sk)


# -- the robot ---------------------------------------------------------------------------------
@skeleton("robot")
def _robot(sk):
    # It stands up where the workbench robot sat, at that robot's size: the scene puts the
    # skeleton's origin at (362, 517).
    sk.bone("root")
    F.add_robot(sk, F.BENCH_K, F.BENCH_FEET[0] - 362, F.BENCH_FEET[1] - 517)
    d = 0.1
    sk.animation("animation", d, {"head": rot(d, 0, 4, 0, -4), "arm_r": rot(d, 0, -30, 0, -30)},
                 {"mouth": {"attachment": [(0, "mouth_lit"), (d / 4, "mouth"), (d / 2, "mouth_lit"),
                                           (3 * d / 4, "mouth")]}})
    return sk


# -- the playground ----------------------------------------------------------------------------
@skeleton("dog_walk_ani")
def _dog_walk(sk):
    sk.bone("root")
    F.add_dog(sk, 3.0)
    d = 0.5
    sk.animation("walk", d, {"leg_fl": rot(d, 25, -25), "leg_br": rot(d, 25, -25), "leg_fr": rot(d, -25, 25),
                             "leg_bl": rot(d, -25, 25), "tail": rot(d, 15, -15), "head": rot(d, 0, 5, 0, -5),
                             "body": move(d, (0, 0), (0, 10), (0, 0), (0, 10))})
    return stand_on(sk)


@skeleton("tree_ani")
def _tree_ani(sk):
    """A little tree in a tub with the puppy peeking out behind it; it sways."""
    sk.bone("root")
    tub = Pic(360, 220)
    tub.poly([(20, 20), (340, 20), (300, 210), (60, 210)], P.ORANGE)
    trunk = Pic(90, 420)
    trunk.rect(20, 0, 70, 420, P.BROWN, radius=16)
    crown = Pic(640, 560)
    for dx, dy, r in ((200, 300, 190), (440, 300, 190), (320, 190, 220), (320, 380, 200)):
        crown.circle(dx, dy, r, P.GREEN, shade=0.2)
    for x, y, c in ((220, 260, P.RED), (420, 230, P.RED), (330, 380, P.RED), (260, 420, P.RED)):
        crown.circle(x, y, 24, c)
    puppy = F.dog_picture(300, 220)
    sk.bone("tub", "root", 0, 110)
    sk.bone("trunk", "tub", 0, 300)
    sk.bone("crown", "trunk", 0, 420)
    sk.bone("puppy", "root", 200, 240)
    region_slot(sk, "puppy", "puppy", puppy)
    region_slot(sk, "trunk", "trunk", trunk.image())
    region_slot(sk, "tub", "tub", tub.image())
    region_slot(sk, "crown", "crown", crown.image())
    d = 0.4
    sk.animation("Normal_animation", d, {"trunk": rot(d, 0, 3, 0, -3), "crown": rot(d, 0, 3, 0, -3),
                                         "puppy": move(d, (0, 0), (0, 30), (0, 0))})
    return stand_on(sk)


@skeleton("swing")
def _swing(sk):
    """The built swing with the boy on it, swinging from the top bar."""
    sk.bone("root")
    frame = props.assembled({k: v for k, v in props.SWING_PARTS.items() if k in (1, 2, 3, 4, 5)}, 600, 560,
                            [4, 3, 1, 2, 5])
    sk.bone("frame", "root", 0, 280)
    region_slot(sk, "frame", "frame", frame)
    sk.bone("pivot", "root", 0, 520, -90)
    ropes = Pic(200, 380)
    for x in (20, 180):
        ropes.line([(x, 0), (x, 360)], (200, 170, 110), 8)
    ropes.rect(0, 350, 200, 380, P.RED, radius=10)
    region_slot(sk, "ropes", "pivot", ropes.image(), 190, 0, 90)
    sk.bone("rider", "pivot", 340, 0, 90)
    # he sits on the seat (the rider bone's origin), legs forward, hands up on the ropes
    k = 0.62
    C.add_boy(sk, k, -10, 14 - 140 * k, "clothes", parent="rider")
    for b in sk.bones:
        if b.name in ("leg_front", "leg_back"):
            b.rotation += 75
        if b.name in ("arm_front", "arm_back"):
            b.rotation += 160 if b.name == "arm_front" else -160
    d = 0.4
    sk.animation("animation", d, {"pivot": {"rotate": [(0, -28), (d / 2, 28), (d, -28)]}},
                 C.talk(d, 2))
    return stand_on(sk)


@skeleton("slider")
def _slider(sk):
    """The built slide with the boy sliding down its chute."""
    sk.bone("root")
    slide = props.assembled(props.SLIDE_PARTS, 520, 560, [1, 2, 4, 5, 6, 7, 8, 9, 3, 10, 11, 12])
    sk.bone("slide", "root", 0, 280)
    region_slot(sk, "slide", "slide", slide)
    # The picture is the slide's pieces fitted into 520 x 560 around the bone: a design point of
    # the chute maps to the skeleton's space by that fit, and the boy rides the chute's path.
    xs, ys = [], []
    for (x, y), (w, h), _ in props.SLIDE_PARTS.values():
        xs += [x - w / 2, x + w / 2]
        ys += [y - h / 2, y + h / 2]
    fit = min(520 / (max(xs) - min(xs)), 560 / (max(ys) - min(ys)))
    bottom = (560 - (max(ys) - min(ys)) * fit) / 2

    def local(pt, lift=props.CHUTE_WIDTH / 2):
        return ((pt[0] - min(xs)) * fit - 260, bottom + (pt[1] - min(ys) + lift) * fit)

    ride = props.CHUTE_PATH[1:]
    start = local(ride[0])
    sk.bone("rider", "root", start[0], start[1], 30)
    # he sits on the chute: his hip, not his feet, is on the rider bone
    C.add_boy(sk, 0.5, 0, -70, "clothes", parent="rider")
    for b in sk.bones:
        if b.name in ("leg_front", "leg_back"):
            b.rotation += 80
        if b.name in ("arm_front", "arm_back"):
            b.rotation -= 120
    d = 0.6
    # down the chute from under the platform to its foot, timed by the way travelled; a pause
    # there, then back up
    lengths = [0.0]
    for a, b in zip(ride, ride[1:]):
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    path = []
    for pt, run in zip(ride, lengths):
        x, y = local(pt)
        path.append((d * 0.7 * run / lengths[-1], x - start[0], y - start[1]))
    path += [(d * 0.85, path[-1][1], path[-1][2]), (d, 0, 0)]
    turn = {"rotate": [(0, 0), (d * 0.7, -30), (d * 0.85, -30), (d, 0)]}
    sk.animation("animation", d, {"rider": {"translate": path, **turn}}, C.talk(d, 3))
    return stand_on(sk)


# -- the level icons ---------------------------------------------------------------------------
ICON_W, ICON_H = 220, 250
# where each card's centre lies from the icon's origin (the level screen's grey pictures)
ICON_CENTRES = {
    "level-screen-bath-view": (1, 157),
    "level-screen-cleaning-view": (2, 165),
    "level-screen-doctor-view": (8, 170),
    "level-screen-cycle-repair-view": (10, 184),
    "level-screen-homework-view": (-13, 180),
    "level-screen-robot-repaire-view": (8, 173),
    "level-screen-playground-view": (6, 166),
}
ICON_LEVEL = {name: i + 1 for i, name in enumerate(ICON_CENTRES)}
ICON_COLOURS = (P.SKY, P.PINK, (196, 236, 206), P.YELLOW, P.ORANGE, P.PURPLE, P.GREEN)


def icon_card(level):
    p = Pic(ICON_W, ICON_H)
    c = ICON_COLOURS[level - 1]
    p.rect(6, 6, ICON_W - 6, ICON_H - 6, P.WOOD, radius=30, shade=0.2)
    p.rect(18, 18, ICON_W - 18, ICON_H - 18, draw.lighter(c, 0.35), radius=22, shade=0.05)
    p.circle(ICON_W - 34, 34, 24, P.BUTTON)
    p.text(ICON_W - 34, 34, str(level), 28, width=2)
    return p.image()


def icon_picture(level):
    """The scene a level card shows, painted from the level's own objects."""
    w, h = ICON_W - 50, ICON_H - 90
    from PIL import Image

    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))

    def put(pic, x, y):
        im.alpha_composite(pic, (int(x), int(y)))

    if level == 1:
        put(props.bathtub(w, int(h * 0.55), {"index": "4"}), 0, h * 0.45)
        put(props.foam_heap(int(w * 0.6), int(h * 0.35), {}), w * 0.2, h * 0.3)
        put(props.duck(60, 54, {}), w * 0.62, h * 0.18)
    elif level == 2:
        put(props.mop(70, 120, {}), w * 0.05, h * 0.2)
        put(props.pillow(90, 66, {"colour": "orange"}), w * 0.42, h * 0.55)
        put(props.vase(46, 84, {}), w * 0.6, h * 0.05)
    elif level == 3:
        put(props.bottle(60, 100, {"colour": "red", "kind": "syrup"}), w * 0.08, h * 0.3)
        put(props.germ(70, 70, {"index": "1"}), w * 0.5, h * 0.15)
        put(props.spoon(100, 30, {}), w * 0.4, h * 0.7)
    elif level == 4:
        bike = Image.new("RGBA", (560, 420), (0, 0, 0, 0))
        rear, front = props.cycle_geometry(560, 380)[:2]
        for c in (rear, front):
            bike.alpha_composite(props.tyre(200, 200, {}), (int(c[0] - 100), int(c[1] - 100)))
        for layer in ("frame", "spokes", "handlebar", "chain"):
            bike.alpha_composite(props.cycle(560, 380, {"layer": layer, "n": "2"}))
        bike.thumbnail((w, h))
        put(bike, (w - bike.width) / 2, (h - bike.height) / 2)
    elif level == 5:
        put(props.school_book(110, 70, {}), w * 0.05, h * 0.55)
        put(props.photo(70, 78, {"index": "3"}), w * 0.55, h * 0.1)
        put(props.photo(60, 66, {"index": "5"}), w * 0.2, h * 0.05)
    elif level == 6:
        robot = F.robot_sprite(110, 150, {})
        put(robot, (w - 110) / 2, h - 150)
    else:
        put(props.swing_set(w, h, {}), 0, 0)
    return im


def level_icon(sk, name):
    level = ICON_LEVEL[name]
    cx, cy = ICON_CENTRES[name]
    sk.bone("root")
    sk.bone("card", "root", cx, cy)
    region_slot(sk, "card", "card", icon_card(level))
    sk.bone("picture", "card", 0, -16)
    region_slot(sk, "picture", "picture", icon_picture(level))
    d = 0.3
    sk.animation("animation", d, {
        "card": grow(d, (1, 1), (1.02, 1.02)),
        "picture": {**rot(d, 0, 2, 0, -2), **move(d, (0, 0), (0, 4), (0, 0), (0, 2))},
    })
    return sk


for _name in ICON_CENTRES:
    BUILDERS[_name] = (lambda n: lambda sk: level_icon(sk, n))(_name)


@painter("grey_icon")
def grey_icon(w, h, o):
    """The locked level's cover: its icon's setup pose in grey, the same size and place."""
    level = int(o.get("n"))
    name = [n for n, lv in ICON_LEVEL.items() if lv == level][0]
    sk = build(name)
    im, _ = sk.render(None, 0, 1.0)
    return draw.greyscale(im)

