"""Buttons, panels, popups, meters and the other pieces of the game's interface."""

import math

from . import draw
from . import palette as P
from .draw import Pic
from .registry import num, painter

COLOURS = {
    "orange": P.BUTTON,
    "green": P.BUTTON_GREEN,
    "red": P.BUTTON_RED,
    "blue": P.BUTTON_BLUE,
    "purple": P.BUTTON_PURPLE,
    "pink": P.PINK,
    "yellow": P.YELLOW,
    "teal": P.TEAL,
    "wood": P.WOOD,
    "cream": P.CREAM,
    "sky": P.SKY,
    "metal": P.METAL,
}


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def icon(p, kind, cx, cy, s, colour=P.WHITE):
    """An icon of size s (its half extent) centred at (cx, cy), white with a dark outline."""
    line = (70, 40, 30)
    if kind == "play":
        p.poly([(cx - s * 0.45, cy - s * 0.6), (cx + s * 0.65, cy), (cx - s * 0.45, cy + s * 0.6)], colour,
               line=line, shade=0.08)
    elif kind == "next":
        p.poly([(cx - s * 0.6, cy - s * 0.22), (cx + s * 0.05, cy - s * 0.22), (cx + s * 0.05, cy - s * 0.6),
                (cx + s * 0.7, cy), (cx + s * 0.05, cy + s * 0.6), (cx + s * 0.05, cy + s * 0.22),
                (cx - s * 0.6, cy + s * 0.22)], colour, line=line, shade=0.08)
    elif kind == "level":
        for dx in (-1, 1):
            for dy in (-1, 1):
                x, y = cx + dx * s * 0.3, cy + dy * s * 0.3
                p.rect(x - s * 0.22, y - s * 0.22, x + s * 0.22, y + s * 0.22, colour, radius=s * 0.08, line=line,
                       shade=0.05)
    elif kind == "more":
        for dx, dy, c in ((-1, -1, P.YELLOW), (1, -1, P.BUTTON_GREEN), (-1, 1, P.BUTTON_BLUE), (1, 1, P.PINK)):
            p.circle(cx + dx * s * 0.3, cy + dy * s * 0.3, s * 0.22, c, line=line)
    elif kind == "reset":
        pts = draw.ellipse_points(cx, cy, s * 0.5, s * 0.5, 30, -60, 220)
        p.line(pts, line, s * 0.3)
        p.line(pts, colour, s * 0.18)
        ex, ey = pts[0]
        p.poly([(ex - s * 0.3, ey - s * 0.05), (ex + s * 0.22, ey - s * 0.3), (ex + s * 0.12, ey + s * 0.28)], colour,
               line=line)
    elif kind == "close":
        for a in (45, -45):
            pts = draw.rotate_points([(cx - s * 0.55, cy), (cx + s * 0.55, cy)], cx, cy, a)
            p.line(pts, line, s * 0.34)
            p.line(pts, colour, s * 0.2)
    elif kind == "drop":
        p.poly(draw.ellipse_points(cx, cy + s * 0.2, s * 0.42, s * 0.42, 24, -20, 200) +
               [(cx, cy - s * 0.65)], colour, line=line)
    elif kind == "pattern":
        for i, (dx, dy, r) in enumerate(((-0.3, -0.25, 0.32), (0.32, -0.1, 0.26), (-0.05, 0.35, 0.28))):
            p.poly(star_points(cx + dx * s, cy + dy * s, r * s, r * s * 0.45), (P.WHITE, P.YELLOW, P.PINK)[i],
                   line=line)
    elif kind == "palette":
        p.ellipse(cx, cy, s * 0.7, s * 0.55, P.CREAM, line=line)
        for i, c in enumerate((P.RED, P.BLUE, P.GREEN, P.PURPLE)):
            a = math.radians(200 + i * 45)
            p.circle(cx + math.cos(a) * s * 0.4, cy + math.sin(a) * s * 0.3, s * 0.13, c, line=line, light=0)
        p.circle(cx + s * 0.3, cy + s * 0.2, s * 0.12, P.WHITE, line=line, light=0)
    elif kind == "basket":
        p.poly([(cx - s * 0.65, cy - s * 0.1), (cx + s * 0.65, cy - s * 0.1), (cx + s * 0.45, cy + s * 0.55),
                (cx - s * 0.45, cy + s * 0.55)], P.WOOD, line=line)
        p.line(draw.ellipse_points(cx, cy - s * 0.1, s * 0.45, s * 0.5, 20, 180, 360), line, s * 0.18)
        p.line(draw.ellipse_points(cx, cy - s * 0.1, s * 0.45, s * 0.5, 20, 180, 360), P.WOOD, s * 0.1)
        for i in range(3):
            x = cx - s * 0.35 + i * s * 0.35
            p.line([(x, cy), (x, cy + s * 0.45)], draw.darker(P.WOOD, 0.3), s * 0.05)


def round_button(p, cx, cy, r, colour):
    """The game's button: a round, glossy disc with a darker rim."""
    c = COLOURS.get(colour, colour)
    p.circle(cx, cy + r * 0.06, r, draw.darker(c, 0.35), line=False, shade=0, light=0)
    p.circle(cx, cy - r * 0.02, r * 0.93, c, shade=0.25, light=0.2)
    p.ellipse(cx - r * 0.25, cy - r * 0.45, r * 0.45, r * 0.22, (255, 255, 255), line=False, shade=0, light=0,
              alpha=90)


@painter("button")
def button(w, h, o):
    p = Pic(w, h)
    # the disc's shadow lies 0.06 r lower and is as big: it ends 3 points above the bottom edge
    r = (min(w, h) / 2 - 3) / 1.06
    cx, cy = w / 2, h / 2
    round_button(p, cx, cy, r, o.get("colour", "orange"))
    if o.get("word"):
        word = o["word"]
        size = r * (0.62 if len(word) <= 2 else 0.5 if len(word) <= 3 else 0.4)
        p.text(cx, cy, word, size, width=max(2, r * 0.06))
    else:
        icon(p, o.get("icon", "play"), cx, cy, r * 0.72)
    return p.image()


@painter("adframe")
def adframe(w, h, o):
    """The frame around the 100 x 100 icon ad, whose centre is 10 points above the frame's."""
    p = Pic(w, h)
    p.rect(2, 2, w - 2, h - 2, P.BUTTON, radius=18, shade=0.2)
    hole = (w / 2 - 52, h / 2 - 10 - 52, w / 2 + 52, h / 2 - 10 + 52)
    p.rect(*hole, (255, 255, 255), radius=8, alpha=60, shade=0, light=0)
    p.text(w / 2, h - 14, "AD", 13, width=2)
    out = p.image()
    # the ad itself is drawn by the platform inside the hole, so the hole stays see-through
    inner = out.crop((int(hole[0]) + 3, int(hole[1]) + 3, int(hole[2]) - 3, int(hole[3]) - 3))
    inner.putalpha(0)
    out.paste(inner, (int(hole[0]) + 3, int(hole[1]) + 3))
    return out


@painter("hand")
def hand(w, h, o):
    """The hint hand, pointing right: the tip of the index finger lies `tip=DX,DY` pixels (y up)
    from the picture's centre, near its right edge, so that a hint placed at P with rotation 0
    points at P + DX, DY times its scale, and rotation 100 turns it to point down. The wrist and
    the cuff fill the left of the picture."""
    p = Pic(w, h)
    dx, dy = (float(v) for v in o.get("tip", "%d,0" % (w / 2 - 6)).split(","))
    tx, ty = w / 2 + dx, h / 2 - dy  # the fingertip in picture pixels (y down)
    r = 11.0  # half the finger's thickness
    p.rect(tx - 196, ty - 30, tx - 150, ty + 66, P.WHITE, radius=12)  # cuff
    p.rect(tx - 160, ty - 22, tx - 78, ty + 62, P.SKIN, radius=24)  # back of the hand
    for i in range(3):  # the folded fingers under the pointing one
        y = ty + 14 + i * 16
        p.rect(tx - 104, y, tx - 58 - i * 6, y + 17, P.SKIN, radius=8.5)
    p.rect(tx - 110, ty - r, tx, ty + r, P.SKIN, radius=r)  # index finger
    p.ellipse(tx - 14, ty - 3, 7, 5, P.WHITE, line=False, shade=0, light=0, alpha=150)  # nail
    p.ellipse(tx - 112, ty - 20, 26, 11, P.SKIN)  # thumb over the fist
    return p.image()


@painter("panel")
def panel(w, h, o):
    p = Pic(w, h)
    kind = o.get("kind", "story")
    if kind == "story":
        # risen, the panel's centre is 47 points up: its lowest 18 rows would lie off the screen
        p.rect(4, 10, w - 4, h - 18, P.WOOD, radius=30, shade=0.25)
        p.rect(18, 22, w - 18, h - 30, P.CREAM, radius=22, shade=0.1)
        for x in (40, w - 40):
            p.circle(x, 36, 7, P.WOOD_DARK)
    elif kind == "side":
        p.rect(4, 4, w - 4, h - 4, P.WOOD, radius=24, shade=0.2)
        p.rect(16, 16, w - 16, h - 16, P.CREAM, radius=16, shade=0.05)
    else:  # the tray that carries the new bulbs
        p.rect(4, 14, w - 4, h - 4, P.METAL_DARK, radius=20, shade=0.25)
        p.rect(16, 26, w - 16, h - 14, P.METAL, radius=14)
    return p.image()


@painter("popup")
def popup(w, h, o):
    """A close-up's frame: a rounded board with a bright border and corner studs. `hud=1` leaves
    the HUD buttons of a level scene in view: placed centred on the design space, the board has a
    round notch around each bottom corner button ((51, 43) and (980, 43), 60 to 72 across)."""
    c = COLOURS.get(o.get("colour", "cream"), P.CREAM)
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, draw.darker(c, 0.2), radius=40, shade=0.2)
    p.rect(26, 26, w - 26, h - 26, draw.lighter(c, 0.45), radius=28, shade=0.08)
    studs = ((44, 44), (w - 44, 44), (44, h - 44), (w - 44, h - 44))
    notches = []
    if o.get("hud") == "1":
        notches = [(x - (512 - w / 2.0), (384 + h / 2.0) - 43) for x in (51, 980)]
        studs = studs[:2] + ((120, h - 44), (w - 120, h - 44))
    for x, y in studs:
        p.circle(x, y, 9, P.YELLOW)
    for x, y in notches:
        p.ring(x, y, 46, 46, draw.darker(c, 0.2), 6)
        p.cut(draw.ellipse_points(x, y, 44, 44, 48))
    return p.image()


@painter("thought")
def thought(w, h, o):
    """A thought bubble whose anchor is its bottom-left corner: small puffs lead up to it."""
    p = Pic(w, h)
    p.circle(18, h - 18, 12, P.WHITE)
    p.circle(46, h - 44, 18, P.WHITE)
    cx, cy = w * 0.58, h * 0.42
    for a in range(0, 360, 40):
        x = cx + math.cos(math.radians(a)) * w * 0.3
        y = cy + math.sin(math.radians(a)) * h * 0.26
        p.circle(x, y, h * 0.18, P.WHITE, shade=0.08)
    p.ellipse(cx, cy, w * 0.32, h * 0.28, P.WHITE, line=False, shade=0, light=0)
    return p.image()


@painter("meter")
def meter(w, h, o):
    """The vertical task meter: a glass tube (back) and its red-to-green fill."""
    p = Pic(w, h)
    if o.get("part") == "back":
        p.rect(4, 4, w - 4, h - 4, P.WOOD, radius=w / 2 - 4, shade=0.25)
        p.rect(12, 12, w - 12, h - 12, (255, 250, 240), radius=w / 2 - 12, alpha=200, light=0)
        p.poly(star_points(w / 2, 20, 16, 7), P.YELLOW)
    else:
        steps = 24
        for i in range(steps):
            t = i / (steps - 1)
            col = draw.mix(P.GREEN, P.RED, t)
            y0 = h * i / steps
            p.rect(2, y0, w - 2, y0 + h / steps + 1, col, radius=0, line=False, shade=0, light=0)
        p.rect(w * 0.15, 6, w * 0.4, h - 6, (255, 255, 255), radius=w * 0.12, line=False, shade=0, light=0, alpha=70)
    return p.image()


@painter("hbar")
def hbar(w, h, o):
    p = Pic(w, h)
    if o.get("part") == "back":
        p.rect(3, 3, w - 3, h - 3, P.WOOD, radius=h / 2 - 3, shade=0.25)
        p.rect(16, 14, w - 16, h - 14, (90, 60, 40), radius=h / 2 - 14, light=0)
    else:
        p.rect(1, 1, w - 1, h - 1, P.BUTTON_GREEN, radius=h / 2 - 1, shade=0.25, light=0.3)
        for x in range(20, w, 40):
            p.poly([(x, 4), (x + 16, 4), (x + 4, h - 4), (x - 12, h - 4)], draw.lighter(P.BUTTON_GREEN, 0.3),
                   line=False, shade=0, light=0, alpha=150)
    return p.image()


@painter("dimmer")
def dimmer(w, h, o):
    from PIL import Image

    return Image.new("RGBA", (w, h), (20, 12, 30, int(num(o, "alpha", 120))))


@painter("caption")
def caption(w, h, o):
    p = Pic(w, h)
    p.text(w / 2, h / 2, o.get("text", ""), h * 0.62, fill=P.YELLOW, width=3)
    return p.image()


@painter("logo")
def logo(w, h, o):
    """The title: the game's name on a ribbon (the title screen's sky has the sun)."""
    p = Pic(w, h)
    p.poly([(10, h * 0.35), (w - 10, h * 0.35), (w - 40, h * 0.55), (w - 10, h * 0.75), (10, h * 0.75),
            (40, h * 0.55)], P.RED)
    p.text(w / 2, h * 0.55, "Pebblewick", h * 0.24, fill=P.YELLOW, width=4)
    p.text(w / 2, h * 0.88, "A Day with Mom", h * 0.12, fill=P.WHITE, width=3)
    return p.image()


@painter("ride_card")
def ride_card(w, h, o):
    """The ride popup: a cloud card with a picture of the swing or the slide."""
    from . import props

    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, P.WHITE, radius=30, shade=0.15)
    p.rect(20, 20, w - 20, h - 20, P.SKY, radius=20, shade=0.05)
    inner = props.swing_set(int(w * 0.6), int(h * 0.7), {}) if o.get("ride") == "swing" else \
        props.slide_set(int(w * 0.6), int(h * 0.7), {})
    p.paste(inner, w * 0.2, h * 0.15)
    return p.image()


@painter("particle")
def particle(w, h, o):
    """Particle textures are white, so that the effect's colours tint them."""
    p = Pic(w, h)
    cx, cy = w / 2, h / 2
    shape = o.get("shape")
    white = (255, 255, 255)
    if shape == "star":
        p.poly(star_points(cx, cy, w * 0.48, w * 0.2), white, line=False, shade=0, light=0)
    elif shape == "spark":
        for a in (0, 45, 90, 135):
            pts = draw.rotate_points([(cx - w * 0.48, cy), (cx + w * 0.48, cy)], cx, cy, a)
            p.line(pts, white, 3 if a % 90 == 0 else 1.6)
        p.circle(cx, cy, w * 0.14, white, line=False, shade=0, light=0)
    elif shape == "drop":
        p.poly(draw.ellipse_points(cx, cy + h * 0.15, w * 0.36, w * 0.36, 20, -20, 200) + [(cx, 2)], white,
               line=False, shade=0, light=0)
    elif shape == "tick":
        p.circle(cx, cy, w * 0.46, P.BUTTON_GREEN)
        p.line([(w * 0.26, h * 0.52), (w * 0.44, h * 0.7), (w * 0.76, h * 0.32)], white, w * 0.12)
    elif shape == "heart":
        p.circle(cx - w * 0.2, cy - h * 0.1, w * 0.24, white, line=False, shade=0, light=0)
        p.circle(cx + w * 0.2, cy - h * 0.1, w * 0.24, white, line=False, shade=0, light=0)
        p.poly([(cx - w * 0.43, cy), (cx + w * 0.43, cy), (cx, cy + h * 0.44)], white, line=False, shade=0,
               light=0)
    else:
        from PIL import Image, ImageDraw, ImageFilter

        im = Image.new("RGBA", (w, h), (255, 255, 255, 0))
        d = ImageDraw.Draw(im)
        d.ellipse([w * 0.2, h * 0.2, w * 0.8, h * 0.8], fill=(255, 255, 255, 255))
        return im.filter(ImageFilter.GaussianBlur(w * 0.12))
    return p.image()



@painter("lock_sign")
def lock_sign(w, h, o):
    """The padlock on a locked level's grey card: a steel shackle over a golden body with a
    keyhole, bright enough to read on the grey."""
    p = Pic(w, h)
    cx = w / 2
    body_top = h * 0.45
    # The shackle: a thick arch whose feet go into the body.
    arch = draw.ellipse_points(cx, body_top, w * 0.28, h * 0.3, 32, 180, 360)
    p.stroke(arch, P.METAL, width=w * 0.13)
    p.rect(w * 0.1, body_top - h * 0.02, w * 0.9, h * 0.96, P.YELLOW, radius=w * 0.12)
    hole_y = body_top + (h * 0.96 - body_top) * 0.42
    p.circle(cx, hole_y, w * 0.09, P.DARK, line=False, shade=0, light=0)
    p.poly([(cx - w * 0.05, hole_y), (cx + w * 0.05, hole_y), (cx + w * 0.08, hole_y + h * 0.2),
            (cx - w * 0.08, hole_y + h * 0.2)], P.DARK, line=False, shade=0, light=0)
    return p.image()
