"""The boy and his mother as part rigs: the same painted parts build every skeleton and every
sprite of them, so that they look the same in all levels.

Sizes are in character units: the boy is 400 units tall, the mother 570 (feet at y = 0, y up).
A builder paints the parts at k data units per character unit and adds the bones with the
feet at (fx, fy) in the skeleton's space.
"""

import math

from . import draw
from . import palette as P
from .draw import Pic
from .rig import Skeleton

BOY_H = 400.0
MOM_H = 570.0

OUTFITS = {
    # shirt, shorts, shoes, mud
    "clothes": (P.SHIRT, P.SHORTS, True, False),
    "muddy": (P.SHIRT, P.SHORTS, True, True),
    "bare": (None, P.UNDERPANTS, False, False),
    # undressed before the bath: the mud his clothes did not hold is still on him
    "muddy_bare": (None, P.UNDERPANTS, False, True),
}


def _mud(p, spots):
    for x, y, r in spots:
        p.ellipse(x, y, r * 1.2, r, P.MUD, shade=0, light=0, width=0, alpha=215)


# A part's picture keeps its outline this many pixels inside its edges: a shape that reaches the
# edge is cut straight there (a flat-topped bun, an earless head).
MARGIN = 3


# -- boy parts --------------------------------------------------------------------------------
def boy_head(k, hair=P.HAIR_BOY, face=1, mud=False, foam=False, wet=False, eyes="open"):
    w, h = 170 * k + 2 * MARGIN, 172 * k  # the ears and their outline stay inside the picture
    p = Pic(w, h)
    cx, cy = w / 2, h * 0.56
    # ears, then the face, then the hair cap
    p.ellipse(cx - 70 * k, cy + 4 * k, 14 * k, 18 * k, P.SKIN)
    p.ellipse(cx + 70 * k, cy + 4 * k, 14 * k, 18 * k, P.SKIN)
    p.ellipse(cx, cy, 70 * k, 66 * k, P.SKIN)
    # the hair: a cap over the top of the head whose lower edge is a row of soft bangs
    # over the forehead, coming down to the ears at the sides
    cap = draw.ellipse_points(cx, cy - 4 * k, 74 * k, 70 * k, 40, 180, 360)
    tuft = [(cx + (8 - i * 14) * k * face, cy - (78 + (i % 2) * 12) * k) for i in range(5)]
    half = len(cap) // 2
    cap = cap[:half] + tuft[::face] + cap[half:]
    bangs = []
    for i in range(9):
        t = i / 8.0
        x = cx + (70 - 140 * t) * k
        lift = 30 * math.sin(math.pi * t)  # higher in the middle, down at the temples
        bangs.append((x, cy + (4 - lift - (10 if i % 2 else 0)) * k))
    p.poly(cap + [(cx + 76 * k, cy + 8 * k)] + bangs + [(cx - 76 * k, cy + 8 * k)], hair)
    if wet:
        p.poly(cap, draw.mix(hair, P.WATER, 0.25), line=False, shade=0, alpha=90)
    ex = 6 * k * face
    for sx in (-1, 1):
        x = cx + ex + sx * 26 * k
        if eyes == "open":
            p.ellipse(x, cy + 6 * k, 9 * k, 12 * k, P.EYE, shade=0, line=False)
            p.circle(x + 3 * k, cy + 2 * k, 3.2 * k, P.WHITE, line=False, shade=0, light=0)
        else:
            p.line([(x - 9 * k, cy + 6 * k), (x, cy + 11 * k), (x + 9 * k, cy + 6 * k)], P.EYE, 3.2 * k)
        p.line([(x - 10 * k, cy - 14 * k), (x + 9 * k, cy - 16 * k)], draw.darker(hair, 0.2), 4 * k)
        p.ellipse(x + sx * 6 * k, cy + 28 * k, 11 * k, 7 * k, P.CHEEK, shade=0, light=0, line=False, alpha=150)
    p.ellipse(cx + ex + 4 * k * face, cy + 18 * k, 6 * k, 5 * k, P.SKIN_SHADE, shade=0, light=0, line=False)
    if mud:
        _mud(p, [(cx - 36 * k, cy + 34 * k, 8 * k), (cx + 40 * k, cy - 8 * k, 6 * k)])
    if foam:
        for i, (dx, dy, r) in enumerate(((-40, -62, 24), (-8, -76, 28), (28, -70, 25), (52, -50, 20),
                                         (-58, -40, 18), (10, -52, 22))):
            p.circle(cx + dx * k, cy + dy * k, r * k, P.FOAM, light=0.1, shade=0.12)
    return p.image()


def mouth(k, kind, colour=P.MOUTH):
    w, h = 44 * k, 30 * k
    p = Pic(w, h)
    cx, cy = w / 2, h / 2
    if kind == "open":
        p.ellipse(cx, cy, 12 * k, 11 * k, colour, shade=0.1)
        p.ellipse(cx, cy + 5 * k, 7 * k, 4 * k, "#f08080", shade=0, light=0, line=False)
    elif kind == "wide":
        p.poly([(cx - 16 * k, cy - 6 * k), (cx + 16 * k, cy - 6 * k), (cx + 8 * k, cy + 10 * k),
                (cx - 8 * k, cy + 10 * k)], colour)
    else:
        p.line([(cx - 14 * k, cy - 3 * k), (cx - 6 * k, cy + 5 * k), (cx + 6 * k, cy + 5 * k),
                (cx + 14 * k, cy - 3 * k)], draw.outline_of(colour), 4 * k)
    return p.image()


def boy_torso(k, outfit):
    shirt, _, _, mud = OUTFITS[outfit]
    w, h = 136 * k, 132 * k
    p = Pic(w, h)
    cx = w / 2
    if shirt:
        p.poly([(cx - 50 * k, 8 * k), (cx + 50 * k, 8 * k), (cx + 62 * k, h - 8 * k), (cx - 62 * k, h - 8 * k)],
               shirt)
        p.poly([(cx - 20 * k, 8 * k), (cx + 20 * k, 8 * k), (cx, 26 * k)], P.SKIN, width=2.2 * k)
        p.circle(cx + 22 * k, 62 * k, 12 * k, P.YELLOW, width=2 * k)
        if mud:
            _mud(p, [(cx - 28 * k, 76 * k, 14 * k), (cx + 30 * k, 100 * k, 10 * k), (cx - 6 * k, 40 * k, 7 * k)])
    else:
        p.poly([(cx - 46 * k, 8 * k), (cx + 46 * k, 8 * k), (cx + 52 * k, h - 8 * k), (cx - 52 * k, h - 8 * k)],
               P.SKIN)
        p.circle(cx, 96 * k, 3 * k, P.SKIN_SHADE, line=False, shade=0, light=0)
        if mud:
            _mud(p, [(cx - 26 * k, 70 * k, 12 * k), (cx + 24 * k, 44 * k, 8 * k)])
    return p.image()


def boy_pelvis(k, outfit):
    _, shorts, _, mud = OUTFITS[outfit]
    w, h = 134 * k, 62 * k
    p = Pic(w, h)
    cx = w / 2
    if OUTFITS[outfit][0] is None:  # undressed: underpants
        p.poly([(cx - 52 * k, 6 * k), (cx + 52 * k, 6 * k), (cx + 50 * k, 36 * k), (cx, 48 * k),
                (cx - 50 * k, 36 * k)], shorts)
        for i in range(3):
            y = 14 * k + i * 9 * k
            p.line([(cx - 48 * k, y), (cx + 48 * k, y)], P.WHITE, 3 * k, alpha=170)
    else:
        p.rect(cx - 60 * k, 4 * k, cx + 60 * k, h - 6 * k, shorts, radius=10 * k)
        p.line([(cx, 14 * k), (cx, h - 10 * k)], draw.darker(shorts, 0.35), 3 * k)
        if mud:
            _mud(p, [(cx + 30 * k, 30 * k, 10 * k)])
    return p.image()


def boy_arm(k, outfit, back=False):
    shirt, _, _, mud = OUTFITS[outfit]
    m = MARGIN
    w, h = 44 * k + 2 * m, 132 * k + 2 * m
    p = Pic(w, h)
    cx = w / 2
    skin = draw.darker(P.SKIN, 0.08) if back else P.SKIN
    p.rect(cx - 14 * k, m + 10 * k, cx + 14 * k, h - m - 22 * k, skin, radius=14 * k)
    p.circle(cx, h - m - 20 * k, 16 * k, skin)
    if shirt:
        col = draw.darker(shirt, 0.08) if back else shirt
        p.rect(cx - 19 * k, m + 2 * k, cx + 19 * k, m + 50 * k, col, radius=14 * k)
    if mud:
        _mud(p, [(cx, m + 82 * k, 7 * k)])
    return p.image()


def boy_leg(k, outfit, back=False):
    _, shorts, shoes, mud = OUTFITS[outfit]
    m = MARGIN
    w, h = 70 * k + 2 * m, 152 * k + 2 * m
    p = Pic(w, h)
    cx = 24 * k + m
    skin = draw.darker(P.SKIN, 0.08) if back else P.SKIN
    p.rect(cx - 15 * k, m + 4 * k, cx + 15 * k, h - m - 22 * k, skin, radius=14 * k)
    h -= m  # the shoe is drawn from the bottom margin up
    if shoes:
        p.rect(cx - 16 * k, h - 52 * k, cx + 16 * k, h - 26 * k, P.SOCK, radius=6 * k)
        p.poly([(cx - 20 * k, h - 34 * k), (cx + 22 * k, h - 36 * k), (cx + 42 * k, h - 18 * k),
                (cx + 42 * k, h - 6 * k), (cx - 20 * k, h - 6 * k)], draw.darker(P.RED, 0.1) if not back else P.RED)
        p.rect(cx - 21 * k, h - 12 * k, cx + 43 * k, h - 3 * k, P.SHOE_SOLE, radius=4 * k)
    else:
        p.ellipse(cx + 10 * k, h - 16 * k, 26 * k, 12 * k, skin)
    if mud:
        _mud(p, [(cx + 2 * k, m + 84 * k, 9 * k), (cx + 8 * k, h - 12 * k, 10 * k)])
    return p.image()


def add_boy(sk, k, fx, fy, outfit="clothes", parent="root", mud_face=None, foam=False, wet=False,
            prefix=""):
    """Adds the boy's bones and slots to sk, feet at (fx, fy)."""
    mud = OUTFITS[outfit][3] if mud_face is None else mud_face
    n = lambda s: prefix + s
    sk.bone(n("hip"), parent, fx, fy + 140 * k, 90, 20 * k)
    sk.bone(n("torso"), n("hip"), 12 * k, 0, 0, 110 * k)
    sk.bone(n("head"), n("torso"), 112 * k, 0, 0, 120 * k)
    sk.bone(n("arm_back"), n("torso"), 100 * k, 50 * k, 180, 110 * k)
    sk.bone(n("arm_front"), n("torso"), 100 * k, -50 * k, 180, 110 * k)
    sk.bone(n("leg_back"), n("hip"), -6 * k, 22 * k, 180, 130 * k)
    sk.bone(n("leg_front"), n("hip"), -6 * k, -22 * k, 180, 130 * k)
    # bone space: x runs along the bone; regions are painted upright, so each is turned -90
    # (body bones point up) or 90 (limbs point down)
    sk.slot(n("arm_back"), n("arm_back"), boy_arm(k, outfit, True), 54 * k, 0, 90)
    sk.slot(n("leg_back"), n("leg_back"), boy_leg(k, outfit, True), 70 * k, 11 * k, 90)
    sk.slot(n("leg_front"), n("leg_front"), boy_leg(k, outfit), 70 * k, 11 * k, 90)
    sk.slot(n("pelvis"), n("hip"), boy_pelvis(k, outfit), -4 * k, 0, -90)
    sk.slot(n("torso"), n("torso"), boy_torso(k, outfit), 56 * k, 0, -90)
    sk.slot(n("head"), n("head"), boy_head(k, mud=mud, foam=foam, wet=wet), 76 * k, 0, -90,
            extra={n("head_closed"): (boy_head(k, mud=mud, foam=foam, wet=wet, eyes="closed"), 76 * k, 0)})
    sk.slot(n("mouth"), n("head"), mouth(k, "smile"), 34 * k, -6 * k, -90,
            extra={n("mouth_open"): (mouth(k, "open"), 34 * k, -6 * k)})
    sk.slot(n("arm_front"), n("arm_front"), boy_arm(k, outfit), 54 * k, 0, 90)
    return sk


# -- mother parts -----------------------------------------------------------------------------
# The mother's head picture is MOM_HEAD_TOP taller than the face needs, above it, so that the bun
# on top of her head is whole; its centre is half that higher along the head bone.
MOM_HEAD_TOP = 12.0


def mom_head(k, eyes="open"):
    w, h = 170 * k + 2 * MARGIN, 230 * k + MOM_HEAD_TOP * k + MARGIN
    p = Pic(w, h)
    cx, cy = w / 2, h - 230 * k * 0.38
    p.circle(cx, cy - 112 * k, 38 * k, P.HAIR_MOM)  # the bun
    p.ellipse(cx - 60 * k, cy + 8 * k, 12 * k, 16 * k, P.SKIN)
    p.ellipse(cx + 60 * k, cy + 8 * k, 12 * k, 16 * k, P.SKIN)
    p.ellipse(cx, cy, 60 * k, 70 * k, P.SKIN)
    hair = draw.ellipse_points(cx, cy - 6 * k, 64 * k, 72 * k, 40, 180, 360)
    p.poly([(cx - 66 * k, cy + 10 * k)] + hair + [(cx + 66 * k, cy + 10 * k), (cx + 40 * k, cy - 40 * k),
                                                  (cx - 10 * k, cy - 50 * k), (cx - 50 * k, cy - 30 * k)],
           P.HAIR_MOM)
    p.circle(cx + 48 * k, cy - 40 * k, 9 * k, P.PINK)
    for sx in (-1, 1):
        x = cx + 4 * k + sx * 24 * k
        if eyes == "open":
            p.ellipse(x, cy + 6 * k, 8 * k, 11 * k, P.EYE, shade=0, line=False)
            p.circle(x + 3 * k, cy + 2 * k, 3 * k, P.WHITE, line=False, shade=0, light=0)
            p.line([(x - 9 * k, cy - 6 * k), (x - 12 * k, cy - 10 * k)], P.EYE, 2.5 * k)
        else:
            p.line([(x - 9 * k, cy + 6 * k), (x, cy + 10 * k), (x + 9 * k, cy + 6 * k)], P.EYE, 3 * k)
        p.line([(x - 10 * k, cy - 16 * k), (x + 9 * k, cy - 19 * k)], P.HAIR_MOM, 3.5 * k)
        p.ellipse(x + sx * 4 * k, cy + 30 * k, 10 * k, 6 * k, P.CHEEK, shade=0, light=0, line=False, alpha=140)
    p.ellipse(cx + 8 * k, cy + 20 * k, 5 * k, 6 * k, P.SKIN_SHADE, shade=0, light=0, line=False)
    p.circle(cx - 60 * k, cy + 26 * k, 5 * k, P.YELLOW)
    return p.image()


def mom_mouth(k, kind):
    """The mother's mouth: the boy's shapes in her lipstick red, and a cross one for scolding."""
    if kind != "cross":
        return mouth(k, kind, "#c0392b")
    w, h = 44 * k, 30 * k
    p = Pic(w, h)
    cx, cy = w / 2, h / 2
    p.line([(cx - 13 * k, cy + 4 * k), (cx, cy - 2 * k), (cx + 13 * k, cy + 4 * k)], "#c0392b", 4 * k)
    return p.image()


def mom_dress(k):
    w, h = 230 * k, 330 * k
    p = Pic(w, h)
    cx = w / 2
    p.poly([(cx - 50 * k, 10 * k), (cx + 50 * k, 10 * k), (cx + 60 * k, 110 * k), (cx + 104 * k, h - 10 * k),
            (cx - 104 * k, h - 10 * k), (cx - 60 * k, 110 * k)], P.DRESS)
    p.poly([(cx - 18 * k, 10 * k), (cx + 18 * k, 10 * k), (cx, 36 * k)], P.SKIN, width=2.2 * k)
    p.rect(cx - 62 * k, 104 * k, cx + 62 * k, 122 * k, draw.darker(P.DRESS, 0.25), radius=6 * k)
    for i in range(4):
        p.circle(cx - 60 * k + i * 40 * k, h - 50 * k, 8 * k, P.YELLOW, width=1.6 * k)
    return p.image()


def mom_arm(k, back=False):
    w, h = 42 * k, 196 * k
    p = Pic(w, h)
    cx = w / 2
    skin = draw.darker(P.SKIN, 0.08) if back else P.SKIN
    p.rect(cx - 12 * k, 10 * k, cx + 12 * k, h - 22 * k, skin, radius=12 * k)
    p.circle(cx, h - 20 * k, 15 * k, skin)
    p.rect(cx - 18 * k, 2 * k, cx + 18 * k, 56 * k, draw.darker(P.DRESS, 0.08) if back else P.DRESS,
           radius=14 * k)
    return p.image()


def mom_leg(k, back=False):
    m = MARGIN
    w, h = 66 * k + 2 * m, 200 * k + 2 * m
    p = Pic(w, h)
    cx = 24 * k + m
    skin = draw.darker(P.SKIN, 0.08) if back else P.SKIN
    p.rect(cx - 12 * k, m + 4 * k, cx + 12 * k, h - m - 20 * k, skin, radius=12 * k)
    h -= m  # the shoe is drawn from the bottom margin up
    p.poly([(cx - 15 * k, h - 30 * k), (cx + 18 * k, h - 30 * k), (cx + 38 * k, h - 12 * k), (cx + 38 * k, h - 4 * k),
            (cx - 15 * k, h - 4 * k)], "#b23a48")
    return p.image()


def add_mother(sk, k, fx, fy, parent="root", prefix=""):
    n = lambda s: prefix + s
    sk.bone(n("hip"), parent, fx, fy + 190 * k, 90, 20 * k)
    sk.bone(n("torso"), n("hip"), 10 * k, 0, 0, 200 * k)
    sk.bone(n("head"), n("torso"), 210 * k, 0, 0, 150 * k)
    sk.bone(n("arm_back"), n("torso"), 196 * k, 44 * k, 180, 170 * k)
    sk.bone(n("arm_front"), n("torso"), 196 * k, -44 * k, 180, 170 * k)
    sk.bone(n("leg_back"), n("hip"), -8 * k, 20 * k, 180, 180 * k)
    sk.bone(n("leg_front"), n("hip"), -8 * k, -20 * k, 180, 180 * k)
    sk.slot(n("leg_back"), n("leg_back"), mom_leg(k, True), 92 * k, 9 * k, 90)
    sk.slot(n("leg_front"), n("leg_front"), mom_leg(k), 92 * k, 9 * k, 90)
    sk.slot(n("dress"), n("torso"), mom_dress(k), 60 * k, 0, -90)
    # both arms hang in front of the dress (behind it the far arm would be hidden by the skirt)
    sk.slot(n("arm_back"), n("arm_back"), mom_arm(k, True), 86 * k, 0, 90)
    head_at = 100 * k + (MOM_HEAD_TOP * k + MARGIN) / 2
    sk.slot(n("head"), n("head"), mom_head(k), head_at, 0, -90,
            extra={n("head_closed"): (mom_head(k, eyes="closed"), head_at, 0)})
    sk.slot(n("mouth"), n("head"), mom_mouth(k, "smile"), 40 * k, -4 * k, -90,
            extra={n("mouth_open"): (mom_mouth(k, "open"), 40 * k, -4 * k),
                   n("mouth_cross"): (mom_mouth(k, "cross"), 40 * k, -4 * k)})
    sk.slot(n("arm_front"), n("arm_front"), mom_arm(k), 86 * k, 0, 90)
    return sk


# -- poses and animations ----------------------------------------------------------------------
def walk(duration, prefix="", stride=26, arm=22, bob=6.0):
    n = lambda s: prefix + s
    half = duration / 2
    q = duration / 4
    return {
        n("leg_front"): {"rotate": [(0, stride), (half, -stride), (duration, stride)]},
        n("leg_back"): {"rotate": [(0, -stride), (half, stride), (duration, -stride)]},
        n("arm_front"): {"rotate": [(0, -arm), (half, arm), (duration, -arm)]},
        n("arm_back"): {"rotate": [(0, arm), (half, -arm), (duration, arm)]},
        n("hip"): {"translate": [(0, 0, 0), (q, 0, bob), (half, 0, 0), (half + q, 0, bob), (duration, 0, 0)]},
        n("head"): {"rotate": [(0, 0), (q, 3), (half, 0), (half + q, -3), (duration, 0)]},
    }


def run(duration, prefix=""):
    return walk(duration, prefix, stride=42, arm=50, bob=12)


def breathe(duration, prefix="", depth=4.0, arms=3.0):
    n = lambda s: prefix + s
    half = duration / 2
    return {
        n("torso"): {"translate": [(0, 0, 0), (half, depth * 0.5, 0), (duration, 0, 0)],
                     "scale": [(0, 1, 1), (half, 1.03, 1.02), (duration, 1, 1)]},
        n("head"): {"translate": [(0, 0, 0), (half, depth * 0.4, 0), (duration, 0, 0)],
                    "rotate": [(0, 0), (half, 2), (duration, 0)]},
        n("arm_front"): {"rotate": [(0, 0), (half, arms), (duration, 0)]},
        n("arm_back"): {"rotate": [(0, 0), (half, -arms), (duration, 0)]},
    }


def talk(duration, flaps, prefix="", mouth_slot="mouth"):
    frames = []
    for i in range(flaps):
        frames += [prefix + mouth_slot + "_open", prefix + mouth_slot]
    return {prefix + mouth_slot: {"attachment": [(duration * i / len(frames), f) for i, f in enumerate(frames)]}}


def merge(*dicts):
    out = {}
    for d in dicts:
        for key, v in d.items():
            out.setdefault(key, {}).update(v)
    return out


def boy_figure(outfit="clothes", k=1.0, **kw):
    sk = Skeleton("boy-figure")
    sk.bone("root")
    add_boy(sk, k, 0, 0, outfit, **kw)
    return sk


def mom_figure(k=1.0):
    sk = Skeleton("mom-figure")
    sk.bone("root")
    add_mother(sk, k, 0, 0)
    return sk
