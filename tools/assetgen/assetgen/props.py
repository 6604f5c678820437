"""The objects of the levels: furniture, tools, toys and the pieces the player drags.

Each painter fills its whole picture (w x h, y down) with one recognisable object; a family of
pictures (frames of a pour, numbered variants) is told apart by the options `n` and `index`.
Variants that mark where a piece belongs (`shadow=1`) are the piece's own silhouette.
"""

import math

from PIL import Image

from . import draw
from . import figures as F
from . import palette as P
from .draw import Pic
from .registry import flag, num, painter
from .ui import star_points

RAINBOW = (P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.BLUE, P.PURPLE, P.PINK, P.TEAL)


def shadowed(fn):
    """Wraps a painter so that `shadow=1` paints the faint outline of the same piece."""

    def paint(w, h, o):
        im = fn(w, h, o)
        return draw.silhouette(im, alpha=120) if flag(o, "shadow") else im

    paint.__name__ = fn.__name__
    return paint


def idx(o):
    return int(o.get("index", "0"))


# -- living room -------------------------------------------------------------------------------
@painter("table")
def table(w, h, o):
    p = Pic(w, h)
    top = h * 0.28
    if o.get("kind") == "stand":
        # a small side table on one post: its top from 4 to 20, its foot on the bottom row
        p.rect(w / 2 - 12, 16, w / 2 + 12, h - 14, P.WOOD_DARK, radius=6)
        p.ellipse(w / 2, h - 12, w * 0.3, 9, P.WOOD_DARK)
        p.rect(4, 4, w - 4, 22, P.WOOD, radius=8)
        return p.image()
    if o.get("kind") == "round":
        p.ellipse(w / 2, top, w / 2 - 6, top - 6, P.WOOD, shade=0.15)
        p.rect(w / 2 - 22, top, w / 2 + 22, h - 20, P.WOOD_DARK, radius=8)
        p.ellipse(w / 2, h - 16, w * 0.25, 12, P.WOOD_DARK)
        p.ellipse(w / 2 - w * 0.15, top - 8, 40, 12, P.WHITE)  # a plate
    else:
        # the low table's left end stays clear of the pillow knocked down beside it
        left = w * 0.2
        for x in (left + 12, w - 38):
            p.rect(x, top, x + 20, h - 4, P.WOOD_DARK, radius=5)
        p.rect(left, top - 20, w - 4, top + 10, P.WOOD, radius=8)
    return p.image()


@painter("ball")
def ball(w, h, o):
    p = Pic(w, h)
    cols = o.get("colours", "red,yellow,blue").split(",")
    c = {"red": P.RED, "yellow": P.YELLOW, "blue": P.BLUE, "white": P.WHITE}
    r = min(w, h) / 2 - 3
    p.circle(w / 2, h / 2, r, c[cols[1]])
    p.poly([(w / 2 - r * 0.95, h / 2 - r * 0.3), (w / 2 + r * 0.95, h / 2 - r * 0.3), (w / 2 + r * 0.7, h / 2 - r * 0.75),
            (w / 2 - r * 0.7, h / 2 - r * 0.75)], c[cols[0]], line=False, shade=0)
    p.poly([(w / 2 - r * 0.95, h / 2 + r * 0.3), (w / 2 + r * 0.95, h / 2 + r * 0.3), (w / 2 + r * 0.7, h / 2 + r * 0.75),
            (w / 2 - r * 0.7, h / 2 + r * 0.75)], c[cols[2]], line=False, shade=0)
    return p.image()


@painter("shoe_rack")
def shoe_rack(w, h, o):
    """Level 1's empty rack; `shoes=1`, the cleaning room's, holds clean pairs and leaves the right
    of its bottom shelf free for the dirty pair (set at (626, 286) in the close-up, (72, 262) in the
    room): that shelf's floor is at 0.78 of the height."""
    p = Pic(w, h)
    p.rect(w * 0.05, h * 0.05, w * 0.95, h * 0.97, P.WOOD, radius=w * 0.05)
    if not flag(o, "shoes"):
        for i in range(3):
            y = h * (0.32 + i * 0.3)
            p.rect(w * 0.12, y - h * 0.2, w * 0.88, y, draw.darker(P.WOOD, 0.35), radius=4, shade=0)
        return p.image()
    colours = (P.BLUE, P.GREEN, P.PURPLE, P.ORANGE, P.TEAL)
    for i, floor in enumerate((0.3, 0.54, 0.78)):
        y = h * floor
        p.rect(w * 0.12, y - h * 0.22, w * 0.88, y, draw.darker(P.WOOD, 0.35), radius=4, shade=0)
        for j in range(2):
            if i == 2 and j == 1:
                continue  # the dirty pair's place
            x0 = w * (0.14 + j * 0.37)
            shoe_pair(p, x0, y - h * 0.17, w * 0.35, h * 0.17, colours[(i * 2 + j) % len(colours)])
    return p.image()


def shoe_pair(p, ox, oy, w, h, colour, mud=0):
    """Two side-on shoes filling the box (ox, oy, w, h), the second a little behind the first."""
    for i, x in enumerate((ox + w * 0.3, ox + w * 0.68)):
        y = oy + h * (0.62 - i * 0.1)
        p.poly([(x - w * 0.28, y + h * 0.28), (x - w * 0.26, y - h * 0.1), (x - w * 0.02, y - h * 0.24),
                (x + w * 0.1, y - h * 0.05), (x + w * 0.3, y + h * 0.08), (x + w * 0.3, y + h * 0.28)], colour)
        p.rect(x - w * 0.3, y + h * 0.2, x + w * 0.31, y + h * 0.34, P.SHOE_SOLE, radius=3)
        p.line([(x - w * 0.12, y - h * 0.12), (x + w * 0.04, y + h * 0.02)], P.WHITE, max(1.5, w * 0.03))
        if mud:
            p.ellipse(x + w * 0.05, y + h * 0.12, w * 0.14, h * 0.12, P.MUD, line=False, shade=0, alpha=220)
            p.ellipse(x - w * 0.18, y + h * 0.25, w * 0.1, h * 0.08, P.MUD, line=False, shade=0, alpha=220)


@painter("shoes")
def shoes(w, h, o):
    p = Pic(w, h)
    shoe_pair(p, 0, 0, w, h, P.RED, int(num(o, "mud", 0)))
    return p.image()


@painter("pillow")
@shadowed
def pillow(w, h, o):
    colours = {"orange": P.ORANGE, "teal": P.TEAL, "purple": P.PURPLE}
    c = colours.get(o.get("colour"), P.ORANGE)
    p = Pic(w, h)
    pts = [(6, 10), (w / 2, h * 0.18), (w - 6, 10), (w * 0.86, h / 2), (w - 6, h - 10), (w / 2, h * 0.84),
           (6, h - 10), (w * 0.14, h / 2)]
    p.poly(pts, c)
    p.circle(w / 2, h / 2, min(w, h) * 0.12, draw.lighter(c, 0.4))
    return p.image()


@painter("wall_picture")
def wall_picture(w, h, o):
    from .scenes import picture_frame

    p = Pic(w, h)
    picture_frame(p, w / 2, h / 2, w - 8, h - 8)
    return p.image()


@painter("lamp")
def lamp(w, h, o):
    state = o.get("state", "up")
    if state == "down":
        # the toppled lamp, lying along the picture's bottom edge with its base at the middle:
        # the boy who knocked it over stands to its left, and the pillow knocked down next falls
        # just above it
        length, thick = int(w * 0.52), int(h * 0.3)
        up = lamp(int(thick / 0.92), length, {"state": "up"})
        out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        lying = up.rotate(-90, expand=True).resize((length, thick))
        out.alpha_composite(lying, (w - length - 2, h - thick - 1))
        return out
    p = Pic(w, h)
    cx = w / 2
    shade_h = h * 0.3 if state != "closeup" else h * 0.28
    p.ellipse(cx, h - 10, w * 0.4, 9, P.WOOD_DARK)
    p.rect(cx - 5, shade_h, cx + 5, h - 12, P.METAL_DARK, radius=3)
    if state == "closeup":
        return p.image()  # the close-up's body; its shade and wire are pieces of their own
    p.poly([(cx - w * 0.22, 6), (cx + w * 0.22, 6), (cx + w * 0.46, shade_h), (cx - w * 0.46, shade_h)], P.YELLOW)
    im = p.image()
    return draw.silhouette(im, alpha=110) if state == "shadow" else im


# The lamp close-up's top (340 x 330). The new top is fitted at (512, 512): there its socket's
# foot, (170, 172) in the picture, sits on the pole's top at design (512, 507), and its box reaches
# up past the test points (397, 655) and (537, 663) that the shade's rim is dropped on. The broken
# top, at (484, 546), hangs askew on the same pole top: its socket foot is (198, 204). The shade
# flares from a 114 point rim to a foot as wide as the picture, with a fringe of tassels under it.
LAMP_TOP_SOCKET = (170, 172)
LAMP_TOP_BROKEN_SOCKET = (198, 204)
LAMP_TOP_RIM = 57


@painter("lamp_shade")
def lamp_shade(w, h, o):
    p = Pic(w, h)
    broken = flag(o, "broken")
    sx, sy = LAMP_TOP_SOCKET
    # the rim from y 28 (design 649 when fitted, clear of the close-up's frame) to the shade's foot
    # at y 137, then the socket
    shade = [(sx - LAMP_TOP_RIM, 28), (sx + LAMP_TOP_RIM, 28), (w - 8, 137), (8, 137)]
    socket = [(sx - 26, 130), (sx + 26, 130), (sx + 26, sy), (sx - 26, sy)]
    crack = [(sx - 13, 20), (sx + 5, 60), (sx - 26, 95), (sx, 130)]
    tassels = [[(x, 137), (x, 157)] for x in range(12, w - 8, 16)]

    def placed(points):
        if not broken:
            return points
        bx, by = LAMP_TOP_BROKEN_SOCKET
        moved = [(bx + (x - sx) * 0.85, by + (y - sy) * 0.85) for x, y in points]
        return draw.rotate_points(moved, bx, by, -12)

    colour = draw.mix(P.YELLOW, P.GREY, 0.4) if broken else P.YELLOW
    for t in tassels:
        p.line(placed(t), draw.darker(colour, 0.2), 5)
    p.poly(placed(shade), colour)
    p.poly(placed(socket), P.METAL_DARK)
    if broken:
        p.line(placed(crack), P.DARK, 3)
    return p.image()


@painter("lamp_wire")
def lamp_wire(w, h, o):
    p = Pic(w, h)
    mended = o.get("n") == "2"
    if mended:
        p.stroke([(w / 2, 6), (w / 2 + 6, h * 0.4), (w / 2 - 6, h * 0.7), (w / 2, h - 6)], P.DARK, 7)
        p.rect(w / 2 - 12, h * 0.45, w / 2 + 12, h * 0.6, P.BLUE, radius=4)
    else:
        p.stroke([(w / 2, 6), (w / 2 + 6, h * 0.38)], P.DARK, 7)
        p.stroke([(w / 2 + 20, h * 0.55), (w / 2, h - 6)], P.DARK, 7)
        for a in (0, 60, 120):
            pts = draw.rotate_points([(w / 2 + 2, h * 0.47), (w / 2 + 24, h * 0.47)], w / 2 + 12, h * 0.47, a)
            p.line(pts, P.YELLOW, 3)
    return p.image()


def book_spine(p, x0, y0, x1, y1, c):
    p.rect(x0, y0, x1, y1, c, radius=3)
    p.line([(x0 + 3, y0 + (y1 - y0) * 0.2), (x1 - 3, y0 + (y1 - y0) * 0.2)], P.YELLOW, 2)
    p.line([(x0 + 3, y0 + (y1 - y0) * 0.8), (x1 - 3, y0 + (y1 - y0) * 0.8)], P.YELLOW, 2)


# The tops of the bookshelf's four boards, in the close-up's pixels (422 x 632, y down), and half
# a board's thickness: the close-up's slots hold their books standing on the first three (the
# books' feet at 156, 272 and 399), the books that fell out stand on the fourth.
SHELF_TOPS = (156, 272, 399, 581)
BOARD = 8


@painter("bookshelf")
def bookshelf(w, h, o):
    """Three shelves; `books=gaps` leaves the three slots the close-up's books go back into, and
    the bottom shelf empty for the books that fell out (the close-up's loose books stand there)."""
    p = Pic(w, h)
    k = w / 422.0
    p.rect(4, 4, w - 4, h - 4, P.WOOD, radius=10 * k)
    p.rect(18 * k, 18 * k, w - 18 * k, h - 18 * k, P.WOOD_DARK, radius=6 * k, shade=0.1)
    shelves = [(top + BOARD) * k for top in SHELF_TOPS]
    for y in shelves:
        p.rect(10 * k, y - BOARD * k, w - 10 * k, y + BOARD * k, P.WOOD, radius=3 * k)
    # slot centres of the close-up, in the picture's own y-down pixels (from the book shadows)
    gaps = [(87 * k, h - 410 * k), (251 * k, h - 525 * k), (110 * k, h - 283 * k)]
    mode = o.get("books", "all")
    for si, y in enumerate(shelves[1:]):
        if mode == "gaps" and si == 2:
            continue  # the bottom shelf's books fell out: the close-up stands them on it, alone
        x = 26 * k
        i = 0
        while x < w - 70 * k:
            bw = (34 + (i * 7) % 16) * k
            bh = (80 + (i * 13) % 18) * k
            gap = any(abs(x + bw / 2 - gx) < 40 * k and abs(y - bh / 2 - gy) < 60 * k for gx, gy in gaps)
            if mode == "none" and i % 2 == 0:
                pass
            elif not (mode == "gaps" and gap):
                book_spine(p, x, y - 8 * k - bh, x + bw, y - 8 * k, RAINBOW[(i + si * 3) % 8])
            x += bw + 6 * k
            i += 1
    return p.image()


@painter("book")
@shadowed
def book(w, h, o):
    p = Pic(w, h)
    c = {"red": P.RED}.get(o.get("colour"), RAINBOW[(idx(o) * 3 + 1) % 8])
    if flag(o, "lying"):
        p.rect(4, h * 0.25, w - 4, h - 6, P.WHITE, radius=4)
        p.rect(4, h * 0.15, w - 4, h * 0.55, c, radius=4)
        p.rect(4, h * 0.55, w - 4, h - 6, c, radius=4, alpha=230)
    else:
        book_spine(p, 3, 3, w - 3, h - 3, c)
    return p.image()


@painter("chair")
def chair(w, h, o):
    """A chair in the left three quarters of its picture: the muddy room's first hint points
    past it at the bookshelf."""
    p = Pic(w, h)
    k = 0.75
    p.rect(w * 0.15 * k, 6, w * 0.85 * k, h * 0.5, P.WOOD, radius=14)
    p.rect(w * 0.24 * k, 18, w * 0.76 * k, h * 0.42, P.RED, radius=10)
    p.rect(w * 0.05, h * 0.48, w * 0.92 * k, h * 0.62, P.WOOD, radius=8)
    for x in (w * 0.08, w * 0.8 * k):
        p.rect(x, h * 0.6, x + w * 0.07, h - 4, P.WOOD_DARK, radius=4)
    return p.image()


@painter("shoe_print")
def shoe_print(w, h, o):
    p = Pic(w, h)
    p.ellipse(w * 0.38, h / 2, w * 0.34, h * 0.36, P.MUD, line=False, shade=0, light=0, alpha=230)
    p.ellipse(w * 0.82, h / 2, w * 0.15, h * 0.3, P.MUD, line=False, shade=0, light=0, alpha=230)
    return p.image()


@painter("vase")
def vase(w, h, o):
    if o.get("state") == "down":
        # the vase lies in a 60 point band across the middle; below it, in a taller picture, the
        # spilt water runs out over the table towards the front
        band = min(h, 60)
        top = (h - band) // 2
        up = vase(band, w, {"state": "up"})
        p = Pic(w, h)
        p.ellipse(w * 0.75, top + band * 0.8, w * 0.22, band * 0.12, P.WATER, line=False, shade=0, alpha=170)
        if h > band:
            p.poly([(w * 0.62, top + band * 0.7), (w * 0.9, top + band * 0.75), (w * 0.85, h - 14),
                    (w * 0.58, h - 2), (w * 0.3, h - 4), (w * 0.4, h - 16)], P.WATER, line=False, shade=0,
                   alpha=170)
        im = p.image()
        im.alpha_composite(up.rotate(-90, expand=True).resize((w, band)), (0, top))
        return im
    p = Pic(w, h)
    # `shift=dx,dy` moves the figure within the picture (the standing vase onto the table's top)
    sx, sy = (float(v) for v in o.get("shift", "0,0").split(","))
    for i, (dx, c) in enumerate(((-0.2, P.PINK), (0.0, P.YELLOW), (0.22, P.RED))):
        x = w * (0.5 + dx) + sx
        p.line([(w / 2 + sx, h * 0.45 + sy), (x, h * 0.16 + sy)], P.GRASS_DARK, 3)
        p.circle(x, h * 0.14 + sy, w * 0.13, c)
    p.poly([(w * 0.35 + sx, h * 0.42 + sy), (w * 0.65 + sx, h * 0.42 + sy), (w * 0.82 + sx, h * 0.7 + sy),
            (w * 0.66 + sx, h - 4 + sy), (w * 0.34 + sx, h - 4 + sy), (w * 0.18 + sx, h * 0.7 + sy)], P.BLUE)
    return p.image()


@painter("mop")
def mop(w, h, o):
    """A mop held upright; the second frame swings its strands the other way."""
    p = Pic(w, h)
    sway = 10 if o.get("n") == "2" else -10
    p.stroke([(w / 2 + 6, 6), (w / 2, h * 0.66)], P.WOOD, 9)
    p.rect(w * 0.22, h * 0.64, w * 0.78, h * 0.72, P.BLUE, radius=5)
    for i in range(9):
        x = w * 0.24 + i * w * 0.065
        p.stroke([(x, h * 0.72), (x + sway, h - 8)], (236, 230, 214), 5)
    return p.image()


# -- bath room ---------------------------------------------------------------------------------
@painter("shower_head")
def shower_head(w, h, o):
    p = Pic(w, h)
    p.stroke([(w * 0.12, 8), (w * 0.12, h * 0.3), (w * 0.45, h * 0.3)], P.METAL, 14)
    p.poly([(w * 0.4, h * 0.22), (w * 0.6, h * 0.22), (w * 0.92, h * 0.78), (w * 0.3, h * 0.9)], P.METAL)
    for i in range(5):
        p.circle(w * (0.42 + i * 0.1), h * (0.86 - i * 0.03), 4, P.METAL_DARK, line=False, shade=0, light=0)
    return p.image()


@painter("basket")
def basket(w, h, o):
    p = Pic(w, h)
    p.poly([(8, h * 0.22), (w - 8, h * 0.22), (w - 24, h - 6), (24, h - 6)], P.TEAL)
    for i in range(1, 6):
        x = 8 + (w - 16) * i / 6
        p.line([(x, h * 0.26), (x + (w / 2 - x) * 0.1, h - 10)], draw.darker(P.TEAL, 0.25), 3)
    p.rect(4, h * 0.16, w - 4, h * 0.28, draw.darker(P.TEAL, 0.15), radius=6)
    return p.image()


@painter("clothes")
def clothes(w, h, o):
    p = Pic(w, h)
    p.poly([(w * 0.08, h * 0.35), (w * 0.3, h * 0.15), (w * 0.5, h * 0.25), (w * 0.68, h * 0.12), (w * 0.92, h * 0.4),
            (w * 0.8, h - 6), (w * 0.2, h - 6)], P.SHIRT)
    p.rect(w * 0.3, h * 0.5, w * 0.78, h - 10, P.SHORTS, radius=8)
    p.ellipse(w * 0.55, h * 0.42, 12, 8, P.MUD, line=False, shade=0, alpha=200)
    return p.image()


@painter("bathtub")
def bathtub(w, h, o):
    """The blow-up tub, fuller with every pump stroke (frames 1 to 5)."""
    p = Pic(w, h)
    t = idx(o) / 4.0  # 0 flat ... 1 fully blown up
    top = h * (0.78 - 0.62 * t)
    ring = (h - 8 - top) * 0.5
    p.ellipse(w / 2, h - 12, w / 2 - 8, 10, (0, 0, 0), alpha=40, line=False, shade=0, light=0)
    p.rect(8, top, w - 8, h - 10, P.BUTTON_BLUE, radius=min(ring, 60))
    if t > 0.2:
        p.rect(30, top + ring * 0.45, w - 30, top + ring * 0.8, draw.lighter(P.BUTTON_BLUE, 0.45), radius=12,
               line=False, shade=0)
        for x in range(60, w - 40, 90):
            p.circle(x, top + ring * 1.1, min(14, ring * 0.3), P.YELLOW, width=2)
    else:
        for x in range(40, w - 30, 60):
            p.line([(x, top + 6), (x + 20, h - 16)], draw.darker(P.BUTTON_BLUE, 0.3), 3)  # wrinkles
    p.rect(w - 46, top + 6, w - 28, top + 26, P.WHITE, radius=5)  # the valve
    return p.image()


@painter("tub_water")
def tub_water(w, h, o):
    p = Pic(w, h)
    p.ellipse(w / 2, h * 0.35, w / 2 - 4, h * 0.3, P.WATER, line=draw.darker(P.WATER, 0.2), width=2, alpha=220)
    for i in range(4):
        p.ellipse(w * (0.2 + i * 0.2), h * 0.35, 22, 5, P.WHITE, line=False, shade=0, alpha=130)
    return p.image()


BOTTLE_COLOURS = {"pink": P.PINK, "purple": P.PURPLE, "red": P.RED, "oil": (200, 160, 40)}


@painter("bottle")
def bottle(w, h, o):
    c = BOTTLE_COLOURS.get(o.get("colour"), P.PINK)
    kind = o.get("kind", "gel")
    p = Pic(w, h)
    if kind == "syrup":
        if o.get("cap") != "off":
            p.rect(w * 0.32, 4, w * 0.68, h * 0.2, P.WHITE, radius=4)
        p.rect(w * 0.38, h * 0.18, w * 0.62, h * 0.3, draw.darker(c, 0.3), radius=3)
        p.rect(w * 0.08, h * 0.28, w * 0.92, h - 4, draw.darker(c, 0.25), radius=w * 0.2)
        p.rect(w * 0.16, h * 0.45, w * 0.84, h * 0.78, P.WHITE, radius=4)
        p.rect(w * 0.42, h * 0.5, w * 0.58, h * 0.73, P.RED, line=False, shade=0)
        p.rect(w * 0.26, h * 0.56, w * 0.74, h * 0.67, P.RED, line=False, shade=0)
    else:
        # a squeeze bottle; the foam bottle's second frame is squeezed and tipped
        squeeze = kind == "foam" and o.get("n") == "2"
        p.rect(w * 0.36, 4, w * 0.64, h * 0.18, P.WHITE, radius=4)
        waist = 0.2 if squeeze else 0.08
        p.poly([(w * 0.14, h * 0.2), (w * 0.86, h * 0.2), (w * (0.92 - waist), h * 0.55), (w * 0.92, h - 6),
                (w * 0.08, h - 6), (w * (0.08 + waist), h * 0.55)], c)
        p.rect(w * 0.24, h * 0.45, w * 0.76, h * 0.72, P.WHITE, radius=6, alpha=220)
        p.circle(w * 0.5, h * 0.58, w * 0.12, draw.lighter(c, 0.3), width=1.5)
    return p.image()


@painter("squirt")
def squirt(w, h, o):
    """The gel on its way to the hair; anchored at its left, it grows out from the bottle."""
    c = BOTTLE_COLOURS.get(o.get("colour"), P.PINK)
    p = Pic(w, h)
    p.stroke([(4, h * 0.8), (w * 0.4, h * 0.35), (w * 0.75, h * 0.3), (w - 10, h * 0.55)], c, h * 0.25)
    return p.image()


@painter("foam_cap")
def foam_cap(w, h, o):
    """The gel lathered on the hair: a cap of foam over the lower half of the picture, which is
    centred a little above the top of the boy's head."""
    p = Pic(w, h)
    r = min(h * 0.2, w * 0.09)
    for i in range(7):
        x = w * (0.12 + i * 0.125)
        p.circle(x, h * (0.6 - 0.08 * math.sin(i * 0.9 + 0.6)), r, P.WHITE, line=(200, 190, 210), width=2)
    return p.image()


@painter("bubble")
def bubble(w, h, o):
    p = Pic(w, h)
    r = min(w, h) / 2 - 3
    p.circle(w / 2, h / 2, r, (200, 235, 255), line=(120, 170, 210), width=2, alpha=160, shade=0)
    p.ellipse(w / 2 - r * 0.35, h / 2 - r * 0.35, r * 0.25, r * 0.18, P.WHITE, line=False, shade=0, light=0)
    return p.image()


@painter("wall_button")
def wall_button(w, h, o):
    """The shower's button: a small round button at the right of its picture, a little below its
    middle (where the hint that points down at it ends), clear of the ear of the boy who stands
    to its left while he dries and dresses."""
    from .ui import icon, round_button

    p = Pic(w, h)
    r = float(o.get("r", min(w, h) * 0.28))
    cx, cy = w - r - 3, h / 2 + float(o.get("below", 0))
    round_button(p, cx, cy, r, o.get("colour", "blue"))
    icon(p, o.get("icon", "drop"), cx, cy, r * 0.72)
    return p.image()


@painter("foot_pump")
def foot_pump(w, h, o):
    """The air pump: a standing barrel with a T handle on top, near the picture's right edge
    (where the hint points down at the handle); its hose runs off to the tub at the left. Frame 2
    has the handle pushed down."""
    p = Pic(w, h)
    pressed = o.get("n") == "2"
    bx = w * 0.8  # the barrel's axis
    top = h * 0.13  # the barrel's top
    grip = h * (0.1 if pressed else 0.02)
    p.stroke([(bx - 14, h - 16), (w * 0.3, h - 8), (4, h - 22)], P.DARK, 7)  # the hose
    p.rect(bx - 50, h - 22, bx + 26, h - 6, P.DARK, radius=6)  # the foot plate
    p.rect(bx - 5, grip + 6, bx + 5, top + 6, P.METAL, radius=3)  # the rod
    p.rect(bx - 17, top, bx + 17, h - 18, P.RED, radius=10)  # the barrel
    p.rect(bx - 19, top, bx + 19, top + 12, draw.darker(P.RED, 0.25), radius=4)
    p.rect(bx - 28, grip, bx + 26, grip + 14, P.YELLOW, radius=7)  # the handle
    return p.image()


@painter("bath_hose")
def bath_hose(w, h, o):
    """The hose from the left edge to its nozzle at the right, where the water starts."""
    p = Pic(w, h)
    p.stroke([(0, h * 0.75), (w * 0.3, h * 0.8), (w * 0.55, h * 0.55), (w * 0.78, h * 0.25), (w - 86, h * 0.15)],
             P.GREEN, 16)
    # a long nozzle near the top: the hint that points down at the hose lands on it
    p.rect(w - 94, h * 0.04, w - 6, h * 0.26, P.YELLOW, radius=8)
    return p.image()


@painter("water_arc")
def water_arc(w, h, o):
    p = Pic(w, h)
    shift = 10 if o.get("n") == "2" else 0
    for i in range(3):
        pts = [(6, 20 + i * 10), (w * 0.4, 10 + i * 12 + shift), (w * 0.75, h * 0.4 + i * 10), (w * 0.9, h - 16)]
        p.line(pts, (130, 200, 245), 12 - i * 3, alpha=200)
    for i in range(6):
        p.circle(w * (0.6 + (i % 3) * 0.12), h * (0.7 + (i // 3) * 0.15) - shift, 6, P.WHITE, line=False, shade=0,
                 alpha=200)
    return p.image()


@painter("drop")
def drop(w, h, o):
    c = BOTTLE_COLOURS.get(o.get("colour"), P.PURPLE)
    p = Pic(w, h)
    if flag(o, "flat"):
        p.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, c, shade=0.1)
    else:
        p.poly(draw.ellipse_points(w / 2, h * 0.62, w * 0.42, w * 0.42, 20, -20, 200) + [(w / 2, 3)], c)
    return p.image()


@painter("foam_heap")
def foam_heap(w, h, o):
    p = Pic(w, h)
    for i, (dx, dy, r) in enumerate(((0.2, 0.65, 0.3), (0.45, 0.45, 0.38), (0.72, 0.6, 0.3), (0.5, 0.75, 0.28),
                                     (0.3, 0.4, 0.22), (0.7, 0.35, 0.2))):
        p.circle(w * dx, h * dy, h * r, P.WHITE, line=(190, 200, 225), width=2, shade=0.15)
    return p.image()


@painter("duck")
def duck(w, h, o):
    p = Pic(w, h)
    p.ellipse(w * 0.5, h * 0.68, w * 0.42, h * 0.26, P.YELLOW)
    p.circle(w * 0.68, h * 0.32, h * 0.24, P.YELLOW)
    p.poly([(w * 0.84, h * 0.3), (w - 4, h * 0.36), (w * 0.84, h * 0.44)], P.ORANGE)
    p.circle(w * 0.72, h * 0.26, h * 0.05, P.EYE, line=False, shade=0, light=0)
    p.ellipse(w * 0.4, h * 0.62, w * 0.18, h * 0.1, draw.darker(P.YELLOW, 0.12), line=False, shade=0)
    return p.image()


TOWEL_COLOURS = {"yellow": P.YELLOW, "blue": P.BLUE, "green": P.GREEN, "pink": P.PINK}


@painter("towel")
def towel(w, h, o):
    c = TOWEL_COLOURS.get(o.get("colour"), P.YELLOW)
    p = Pic(w, h)
    p.rect(6, 8, w - 6, h - 8, c, radius=14)
    for y in (h * 0.3, h * 0.7):
        p.rect(10, y - 5, w - 10, y + 5, P.WHITE, radius=3, alpha=200)
    p.rect(w * 0.6, 8, w * 0.9, min(h * 0.45, 50), draw.darker(c, 0.15), radius=10)  # a folded corner
    return p.image()


def scattered(n, w, h, step_x, step_y, margin):
    """n points spread over a w x h picture in a fixed, even-looking pattern."""
    return [((i * step_x) % (w - 2 * margin) + margin, (i * step_y) % (h - 2 * margin) + margin) for i in range(n)]


def water_drops(p, points):
    for x, y in points:
        p.poly(draw.ellipse_points(x, y + 4, 6, 6, 12, -20, 200) + [(x, y - 8)], (140, 205, 245), width=1.5)


@painter("drops")
def drops(w, h, o):
    """Water drops on the boy after his bath, which the towel dries off."""
    p = Pic(w, h)
    water_drops(p, scattered(22, w, h, 53, 97, 12))
    return p.image()


@painter("hanger")
def hanger(w, h, o):
    p = Pic(w, h)
    p.stroke([(w * 0.5, h * 0.1), (w * 0.56, 10), (w * 0.6, h * 0.18), (w * 0.5, h * 0.35)], P.METAL_DARK, 4)
    p.stroke([(10, h - 12), (w * 0.5, h * 0.35), (w - 10, h - 12), (10, h - 12)], P.WOOD, 9)
    return p.image()


@painter("hanger_clothes")
def hanger_clothes(w, h, o):
    """Fresh clothes, the t-shirt above the shorts, hanging from the hanger ("hanger.png") whose
    bar lies along the picture's top edge: they have no hanger of their own."""
    p = Pic(w, h)

    def Y(t):  # the shirt's shoulders hang at the top edge, the shorts end at the bottom
        return 4 + (t - 0.12) / 0.88 * (h - 10)

    p.poly([(w * 0.3, Y(0.12)), (w * 0.7, Y(0.12)), (w * 0.95, Y(0.28)), (w * 0.84, Y(0.38)), (w * 0.74, Y(0.32)),
            (w * 0.74, Y(0.58)), (w * 0.26, Y(0.58)), (w * 0.26, Y(0.32)), (w * 0.16, Y(0.38)), (w * 0.05, Y(0.28))],
           P.SHIRT)
    p.circle(w * 0.6, Y(0.4), w * 0.06, P.YELLOW)
    p.poly([(w * 0.24, Y(0.6)), (w * 0.76, Y(0.6)), (w * 0.8, h - 6), (w * 0.54, h - 6), (w * 0.5, Y(0.78)),
            (w * 0.46, h - 6), (w * 0.2, h - 6)], P.SHORTS)
    return p.image()


# -- shoe polish -------------------------------------------------------------------------------
# The polish close-up's shoe (420 x 260, centred at (494, 394)) and its coat of polish (400 x 240,
# centred at (495, 414)): the coat is drawn on the shoe's own outline, wherever it is placed.
SHOE_AT, SHOE_SIZE = (494, 394), (420, 260)
SHINE_AT = (495, 414)


def shoe_outline(w, h):
    return [(w * 0.06, h * 0.82), (w * 0.08, h * 0.2), (w * 0.38, h * 0.08), (w * 0.5, h * 0.35), (w * 0.8, h * 0.5),
            (w * 0.96, h * 0.68), (w * 0.96, h * 0.82)]


@painter("big_shoe")
def big_shoe(w, h, o):
    p = Pic(w, h)
    p.poly(shoe_outline(w, h), P.RED)
    p.rect(w * 0.03, h * 0.78, w * 0.98, h * 0.94, P.SHOE_SOLE, radius=10)
    p.rect(w * 0.1, h * 0.12, w * 0.36, h * 0.22, P.WHITE, radius=6)
    for i in range(3):
        x = w * (0.38 + i * 0.08)
        p.line([(x, h * (0.3 + i * 0.05)), (x + w * 0.08, h * (0.4 + i * 0.05))], P.WHITE, 5)
    return p.image()


@painter("mud_spot")
def mud_spot(w, h, o):
    c = (150, 140, 130) if o.get("colour") == "dust" else P.MUD
    p = Pic(w, h)
    k = idx(o)
    for i in range(5):
        a = (i * 72 + k * 33) * math.pi / 180
        p.ellipse(w / 2 + math.cos(a) * w * 0.2, h / 2 + math.sin(a) * h * 0.18, w * 0.22, h * 0.24, c, line=False,
                  shade=0, light=0, alpha=225)
    p.ellipse(w / 2, h / 2, w * 0.3, h * 0.3, c, line=False, shade=0, light=0, alpha=235)
    return p.image()


@painter("polish_tin")
def polish_tin(w, h, o):
    p = Pic(w, h)
    p.rect(4, h * 0.3, w - 4, h - 6, P.METAL, radius=10)
    p.ellipse(w / 2, h * 0.32, w / 2 - 4, h * 0.18, P.DARK)
    p.ellipse(w / 2, h * 0.32, w * 0.3, h * 0.1, (90, 60, 50), line=False, shade=0)
    p.rect(10, h * 0.55, w - 10, h * 0.8, P.RED, radius=4, line=False)
    return p.image()


@painter("brush")
def brush(w, h, o):
    """A shoe brush: the block and its bristles in a 60 point band across the middle; a taller
    picture carries a loop handle rising from the block's right end to the top edge."""
    p = Pic(w, h)
    top = (h - 60) / 2.0
    if top > 0:
        p.stroke([(w * 0.6, top + 10), (w * 0.64, 4), (w * 0.86, 4), (w * 0.9, top + 10)], P.WOOD_DARK, 7)
    p.rect(6, top + 6, w * 0.78, top + 31, P.WOOD, radius=14)
    for i in range(14):
        x = 14 + i * (w * 0.7 - 12) / 13
        p.line([(x, top + 31), (x, top + 54)], P.DARK, 4)
    p.rect(w * 0.7, top + 7, w - 4, top + 24, P.WOOD_DARK, radius=8)
    return p.image()


@painter("shine")
def shine(w, h, o):
    """The polish coat: glossy highlights on the shoe's upper, faded in by the brush."""
    p = Pic(w, h)
    sw, sh = SHOE_SIZE
    dx = (SHOE_AT[0] - sw / 2.0) - (SHINE_AT[0] - w / 2.0)
    dy = (SHINE_AT[1] + h / 2.0) - (SHOE_AT[1] + sh / 2.0)
    on_shoe = lambda pts: [(x + dx, y + dy) for x, y in pts]
    upper = [(x, min(y, sh * 0.78)) for x, y in shoe_outline(sw, sh)]
    p.poly(on_shoe(upper), (120, 20, 20), line=False, shade=0, light=0, alpha=130)
    for x, y, s in ((0.25, 0.3, 1), (0.6, 0.55, 0.8), (0.85, 0.68, 0.6)):
        cx, cy = on_shoe([(sw * x, sh * y)])[0]
        p.poly(star_points(cx, cy, 18 * s, 6 * s, 4), P.WHITE, line=False, shade=0, light=0)
        p.ellipse(cx - 20, cy + 12, 26 * s, 6 * s, P.WHITE, line=False, shade=0, light=0, alpha=150)
    return p.image()


# -- doctor ------------------------------------------------------------------------------------
@painter("drawer")
def drawer(w, h, o):
    p = Pic(w, h)
    if o.get("part") == "back":
        p.poly([(10, h - 8), (30, 6), (w - 30, 6), (w - 10, h - 8)], draw.darker(P.WOOD, 0.35))
    else:
        p.rect(4, 4, w - 4, h - 4, draw.lighter(P.WOOD, 0.15), radius=8)
        p.rect(w / 2 - 24, h / 2 - 6, w / 2 + 24, h / 2 + 6, P.YELLOW, radius=5)
    return p.image()


# The drawer's glass is held by its handle: the finger (the picture's centre, where a dragged
# piece sits) is on the handle and the lens lies up and to the left of it, its centre LENS_OFFSET
# from the picture's centre (design units, y down). With the lens over the rash the picture's box
# holds the drop's two test points below the rash (constraints.py).
LENS_OFFSET = (-40, -100)
LENS_RADIUS = 36


@painter("magnifier")
def magnifier(w, h, o):
    p = Pic(w, h)
    if flag(o, "small"):
        lx, ly = w / 2 + LENS_OFFSET[0], h / 2 + LENS_OFFSET[1]
        grip = (w / 2 + 6, h / 2 + 16)
        p.stroke([(lx + LENS_RADIUS * 0.6, ly + LENS_RADIUS * 0.8), (w / 2 - 2, h / 2 - 14)], P.METAL_DARK, 9)
        p.stroke([(w / 2 - 2, h / 2 - 14), grip, (w / 2 + 14, h / 2 + 56)], P.WOOD_DARK, 15)
        p.circle(lx, ly, LENS_RADIUS + 4, P.METAL_DARK)
        p.circle(lx, ly, LENS_RADIUS - 2, (205, 232, 250), line=False, shade=0, light=0, alpha=235)
        p.ellipse(lx - LENS_RADIUS * 0.35, ly - LENS_RADIUS * 0.4, LENS_RADIUS * 0.32, LENS_RADIUS * 0.16, P.WHITE,
                  line=False, shade=0, light=0, alpha=170)
        return p.image()
    r = min(w, h) * 0.4
    cx, cy = w * 0.45, h * 0.45
    p.stroke([(cx + r * 0.7, cy + r * 0.7), (w - 20, h - 20)], P.WOOD_DARK, 40)
    p.circle(cx, cy, r + 18, P.METAL_DARK)
    p.circle(cx, cy, r, (250, 228, 205), line=False, shade=0, light=0)  # skin, seen up close
    p.ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.3, r * 0.16, P.WHITE, line=False, shade=0, light=0, alpha=120)
    return p.image()


# The doctor's scene dabs the puff with its centre 57 to 74 points right of and 59 to 72 above
# each skin spot's centre: the puff is drawn left of its picture's middle, so that its pad's
# lowest point, 30 points left of and 64 below the centre, lands on the spot.
PUFF_SHIFT = 0.19


@painter("powder_puff")
def powder_puff(w, h, o):
    """The powder box and puff; the frames `cloud=1` puff out a white cloud."""
    p = Pic(w, h)
    cx = w * (0.5 - PUFF_SHIFT)
    p.ellipse(cx, h * 0.74, w * 0.3, h * 0.2, P.PINK)
    p.ellipse(cx, h * 0.68, w * 0.24, h * 0.12, P.WHITE, line=False, shade=0)
    p.ellipse(cx, h * 0.5, w * 0.22, h * 0.18, (255, 236, 245))
    p.rect(cx - w * 0.08, h * 0.24, cx + w * 0.08, h * 0.4, P.PINK, radius=6)
    if flag(o, "cloud"):
        t = (idx(o) + 1) / 8.0
        for i in range(5):
            a = i * 1.3
            p.circle(cx + w * math.cos(a) * 0.3 * t, h * (0.3 - math.sin(a) * 0.15 * t), w * 0.1 * (1.2 - t * 0.5),
                     P.WHITE, line=False, shade=0, alpha=int(230 * (1.1 - t * 0.6)))
    elif o.get("n") == "2":
        p.ellipse(cx, h * 0.32, w * 0.2, h * 0.08, P.WHITE, line=False, shade=0, alpha=200)
    return p.image()


@painter("rash")
def rash(w, h, o):
    p = Pic(w, h)
    k = idx(o)
    p.ellipse(w / 2, h / 2, w * 0.45, h * 0.42, (240, 150, 140), line=False, shade=0, light=0, alpha=200)
    for i in range(7):
        a = i * 0.9 + k
        p.circle(w / 2 + math.cos(a) * w * 0.25, h / 2 + math.sin(a) * h * 0.22, min(w, h) * 0.08, (210, 80, 80),
                 line=False, shade=0)
    return p.image()


GERM_COLOURS = (P.ORANGE, P.BLUE, P.YELLOW, P.GREEN, P.PURPLE)


@painter("germ")
def germ(w, h, o):
    c = GERM_COLOURS[idx(o) % 5]
    p = Pic(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.32
    for i in range(8):
        a = i * math.pi / 4
        x, y = cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.3
        p.line([(cx, cy), (x, y)], draw.darker(c, 0.3), 5)
        p.circle(x, y, 5, c, width=2)
    p.circle(cx, cy, r, c)
    for sx in (-1, 1):
        p.circle(cx + sx * r * 0.35, cy - r * 0.15, r * 0.22, P.WHITE, width=1.5, shade=0)
        p.circle(cx + sx * r * 0.3, cy - r * 0.12, r * 0.1, P.EYE, line=False, shade=0, light=0)
    p.line([(cx - r * 0.3, cy + r * 0.4), (cx, cy + r * 0.3), (cx + r * 0.3, cy + r * 0.4)], P.DARK, 3)
    return p.image()


@painter("spoon")
def spoon(w, h, o):
    p = Pic(w, h)
    p.stroke([(w * 0.3, h / 2), (w - 8, h * 0.45)], P.METAL, 8)
    p.ellipse(w * 0.17, h / 2, w * 0.15, h * 0.38, P.METAL)
    return p.image()


def tipped(upright, angle, w, h, stream=None, box=None):
    """A container turned by `angle` degrees, centred in a w x h picture, with its pouring stream
    (colour, width, from, to, as fractions of the picture) once it leans far enough. The stream
    leaves the spout level and curves down to its end. `box` (width, height) bounds the turned
    container when the picture is wider than it (a long pour)."""
    out = Pic(w, h).image()
    turned = upright.rotate(angle, expand=True, resample=3)
    turned.thumbnail(box or (w, h))
    out.alpha_composite(turned, ((w - turned.width) // 2, (h - turned.height) // 2))
    if stream and angle > 30:
        colour, width, a, b = stream
        p = Pic(w, h)
        (x0, y0), (x1, y1) = (w * a[0], h * a[1]), (w * b[0], h * b[1])
        p.line([(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t * t) for t in (i / 12.0 for i in range(13))], colour, width)
        out.alpha_composite(p.image())
    return out


# The syrup bottle pours at (410, 301) into the spoon lying at (510, 271), whose bowl (where the
# syrup shows, 21 and 22 points into the spoon from its lower left corner) is at (466, 273): in
# the 150 x 150 pouring picture, the stream's end is at (131, 103), below and right of the spout.
SYRUP_SPOUT, SYRUP_STREAM_END = (0.7, 0.42), (0.873, 0.687)


@painter("pour_bottle")
def pour_bottle(w, h, o):
    """The syrup bottle, its cap off, tipping over the spoon about its spout (frames 1 to 5);
    from frame 4 the syrup runs from the spout into the spoon's bowl."""
    from PIL import Image

    t = (idx(o) + 1) / float(o.get("count", 5))
    uw, uh = int(w * 0.5), int(h * 0.8)
    upright = bottle(uw, uh, {"colour": o.get("colour", "red"), "kind": "syrup", "cap": "off"})
    angle = -(25 + 95 * t)  # clockwise: the neck leans over to the spoon on the right
    turned = upright.rotate(angle, expand=True, resample=3)
    # where the mouth of the neck (the upright's top middle, below the cap) goes in `turned`
    a = math.radians(-angle)
    vx, vy = 0.0, uh * 0.18 - uh / 2.0
    tx = turned.width / 2.0 + vx * math.cos(a) - vy * math.sin(a)
    ty = turned.height / 2.0 + vx * math.sin(a) + vy * math.cos(a)
    sx, sy = w * SYRUP_SPOUT[0], h * SYRUP_SPOUT[1]
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    big = Image.new("RGBA", (w * 3, h * 3), (0, 0, 0, 0))
    big.alpha_composite(turned, (int(round(w + sx - tx)), int(round(h + sy - ty))))
    out.alpha_composite(big.crop((w, h, 2 * w, 2 * h)))
    if angle < -90:
        p = Pic(w, h)
        ex, ey = w * SYRUP_STREAM_END[0], h * SYRUP_STREAM_END[1]
        p.line([(sx + (ex - sx) * u, sy + (ey - sy) * u * u) for u in (i / 12.0 for i in range(13))], P.RED, 6)
        out.alpha_composite(p.image())
    return out


@painter("glass")
def glass(w, h, o):
    p = Pic(w, h)
    if flag(o, "juice"):
        p.poly([(w * 0.25, h * 0.3), (w * 0.75, h * 0.3), (w * 0.7, h - 8), (w * 0.3, h - 8)], P.ORANGE)
        p.line([(w * 0.6, h * 0.32), (w * 0.78, 8)], P.PINK, 6)
        p.circle(w * 0.3, h * 0.3, w * 0.14, P.ORANGE, width=2)
    # rim and foot: how far in from the picture's sides the glass's wall starts at the top and ends at the bottom
    rim, foot = num(o, "rim", w * 0.12), num(o, "foot", w * 0.22)
    p.poly([(rim, 6), (w - rim, 6), (w - foot, h - 6), (foot, h - 6)], (220, 240, 255), alpha=110,
           line=(120, 150, 180), width=3)
    return p.image()


@painter("juice_fill")
def juice_fill(w, h, o):
    p = Pic(w, h)
    p.poly([(w * 0.1, h * 0.1), (w * 0.9, h * 0.1), (w * 0.8, h - 4), (w * 0.2, h - 4)], P.ORANGE, alpha=230,
           line=False)
    p.ellipse(w / 2, h * 0.1, w * 0.4, h * 0.05, draw.lighter(P.ORANGE, 0.4), line=False, shade=0)
    return p.image()


@painter("jug")
def jug(w, h, o):
    p = Pic(w, h)
    p.stroke([(w * 0.72, h * 0.3), (w - 10, h * 0.4), (w - 14, h * 0.7), (w * 0.72, h * 0.75)], (220, 240, 255), 12)
    p.poly([(w * 0.1, 8), (w * 0.7, 8), (w * 0.8, h - 6), (w * 0.12, h - 6), (w * 0.02, h * 0.1)],
           (220, 240, 255), alpha=130, line=(120, 150, 180), width=3)
    p.poly([(w * 0.12, h * 0.3), (w * 0.74, h * 0.3), (w * 0.8, h - 8), (w * 0.13, h - 8)], P.ORANGE, line=False,
           alpha=220)
    p.circle(w * 0.4, h * 0.6, w * 0.1, draw.lighter(P.ORANGE, 0.3), line=False, shade=0)
    return p.image()


@painter("pour_jug")
def pour_jug(w, h, o):
    """The juice jug tipping over the glass (frames 1 to 10). The jug is put 200 to the right of
    the glass and 150 above it, so the picture is wide and the juice arcs from the spout into the
    glass at its left edge."""
    t = (idx(o) + 1) / float(o.get("count", 10))
    angle = 60 * math.sin(min(1.0, t * 1.3) * math.pi / 2)
    return tipped(jug(160, h, {}), angle, w, h, (P.ORANGE, 8, (0.34, 0.45), (0.04, 0.97)), box=(200, h))


@painter("straw")
def straw(w, h, o):
    """A bendy straw; `leaning=1` is the one put into the glass of the juice close-up, drawn
    leaning from the lower right up to the left (the scene shows it mirrored), so that where it is
    put its foot stands in the glass."""
    p = Pic(w, h)
    if flag(o, "leaning"):
        foot, knee, tip = (w - 22, h - 11), (w * 0.6, 14), (w * 0.47, 6)
        p.stroke([foot, knee, tip], P.WHITE, 10)
        for i in range(1, 9):
            t = i / 9.0
            x, y = foot[0] + (knee[0] - foot[0]) * t, foot[1] + (knee[1] - foot[1]) * t
            p.line([(x - 5, y - 3), (x + 5, y + 3)], P.RED, 4)
        return p.image()
    p.stroke([(w * 0.5, h - 6), (w * 0.5, h * 0.25), (w * 0.85, 10)], P.WHITE, 10)
    for y in range(int(h * 0.3), int(h - 10), 22):
        p.line([(w * 0.5 - 5, y), (w * 0.5 + 5, y + 8)], P.RED, 4)
    return p.image()


@painter("orange")
def orange(w, h, o):
    p = Pic(w, h)
    r = min(w, h) / 2 - 4
    if flag(o, "slice"):
        p.poly(draw.ellipse_points(w / 2, h * 0.35, r, r, 24, 0, 180), P.ORANGE)
        p.poly(draw.ellipse_points(w / 2, h * 0.35, r * 0.8, r * 0.8, 24, 0, 180), P.YELLOW, line=False)
        for a in (30, 70, 110, 150):
            x = w / 2 + math.cos(math.radians(a)) * r * 0.78
            y = h * 0.35 + math.sin(math.radians(a)) * r * 0.78
            p.line([(w / 2, h * 0.35), (x, y)], P.ORANGE, 2)
    else:
        p.circle(w / 2, h / 2, r, P.ORANGE)
        p.ellipse(w * 0.6, h * 0.16, 10, 6, P.GREEN)
    return p.image()


# -- cycle -------------------------------------------------------------------------------------
@painter("hose_coil")
def hose_coil(w, h, o):
    p = Pic(w, h)
    p.rect(w * 0.35, 6, w * 0.65, 34, P.METAL_DARK, radius=6)
    for i in range(4):
        p.ring(w / 2, h * 0.55, w * (0.45 - i * 0.07), h * (0.3 - i * 0.04), P.GREEN, 8)
    if o.get("n") == "2":
        p.stroke([(w * 0.1, h * 0.6), (6, h - 8)], P.GREEN, 9)  # the end pulled down to the nozzle
    return p.image()


@painter("rope")
def rope(w, h, o):
    p = Pic(w, h)
    p.stroke([(4, h / 2), (w * 0.5, h * 0.7), (w - 4, h / 2)], (200, 170, 110), 6)
    return p.image()


# A tyre's valve sits on its rim 20 degrees up from the right: with the wheels' middles at (292,
# 202) and (639, 202) (the bicycle moved left) and the pump put at (411, 230) and (758, 231), 50
# left of and 3 below the pump's middle, where its hose ends.
VALVE_ANGLE = 20
PUMP_HOSE_END = (-50, -3)


@painter("tyre")
def tyre(w, h, o):
    p = Pic(w, h)
    r = min(w, h) / 2 - 5
    cx, cy = w / 2, h / 2
    sag = 0.0
    if flag(o, "flat"):
        sag = 0.34 if o.get("n") == "1" else 0.18
    top = cy - r * (1 - sag)  # a flat tyre sinks from the top; it still stands on the ground
    bottom = cy + r
    p.ellipse(cx, (top + bottom) / 2, r * (1 + sag * 0.5), (bottom - top) / 2, (60, 60, 66))
    p.ring(cx, (top + bottom) / 2, r * 0.78 * (1 + sag * 0.4), (bottom - top) / 2 * 0.78, (90, 90, 98), 3)
    # the valve on the rim, VALVE_ANGLE up from the right
    a = math.radians(VALVE_ANGLE)
    vx, vy = cx + r * 0.78 * (1 + sag * 0.4) * math.cos(a), (top + bottom) / 2 - (bottom - top) / 2 * 0.78 * math.sin(a)
    p.rect(vx - 5, vy - 5, vx + 5, vy + 5, P.METAL, radius=2)
    if sag:
        p.ellipse(cx, bottom - 4, r * 0.6, 6, (40, 40, 44), line=False, shade=0, light=0)
    return p.image()


CYCLE_K = 1.0
# The five colours the colour button paints the frame with, one per press: none is the frame's
# own blue, and no two are alike.
FRAME_COLOURS = (P.ORANGE, P.GREEN, P.PURPLE, P.TEAL, P.RED)


def cycle_spots(w, h, n, seed):
    """n points on the bicycle itself, for dust and water: along its tubes and on its tyres, in
    the 560 x 380 picture's coordinates."""
    rear, front, crank, seat, head = cycle_geometry(560, 380)
    seat_post = (seat[0] - 30, seat[1] + 40)
    tubes = [(rear, crank), (crank, seat_post), (seat_post, rear), (seat_post, head), (crank, head)]
    out = []
    for i in range(n):
        k = (i * 7 + seed) % 10
        if k < 7:
            a, b = tubes[(i + seed) % len(tubes)]
            t = ((i * 37 + seed * 11) % 80 + 10) / 100.0
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t + ((i * 13) % 11 - 5)))
        else:
            c = rear if i % 2 else front
            ang = math.radians(200 + (i * 67 + seed * 29) % 140)  # the upper half of the tyre
            out.append((c[0] + math.cos(ang) * 82, c[1] + math.sin(ang) * 82))
    return out


def cycle_geometry(w, h):
    """Wheel centres and frame joints of the bicycle, in the 560 x 380 picture. It faces left,
    towards the boy: the saddle (and its crack at (612, 382)) is over the rear wheel on the
    right, where the carrier is hitched."""
    rear, front = (w / 2 + 169, h / 2 + 114), (w / 2 - 178, h / 2 + 114)
    crank = (w / 2 - 10, h / 2 + 110)
    seat = (w / 2 + 60, h / 2 - 66)
    head = (w / 2 - 130, h / 2 - 40)
    return rear, front, crank, seat, head


@painter("cycle")
def cycle(w, h, o):
    """The bicycle in layers that line up: frame, handlebar, chain, spokes, and overlays."""
    p = Pic(w, h)
    rear, front, crank, seat, head = cycle_geometry(w, h)
    layer = o.get("layer")
    seat_post = (seat[0] - 30, seat[1] + 40)
    if layer in ("frame", "colour"):
        c = P.BLUE if layer == "frame" else FRAME_COLOURS[idx(o) % len(FRAME_COLOURS)]
        alpha = 255 if layer == "frame" else 235
        tubes = [(rear, crank), (crank, seat_post), (seat_post, rear), (seat_post, head), (crank, head),
                 (head, front)]
        for a, b in tubes:
            p.line([a, b], draw.outline_of(c), 18, alpha=alpha)
            p.line([a, b], c, 12, alpha=alpha)
        if layer == "frame":
            p.stroke([seat_post, (seat[0] - 26, seat[1] + 8)], P.METAL_DARK, 8)
            p.ellipse(seat[0] - 20, seat[1], 46, 14, P.DARK)  # the saddle
            rack = (rear[0] - 60, rear[1] - 118, rear[0] + 40, rear[1] - 104)  # the rear carrier
            for x in (rack[0] + 14, rack[2] - 10):
                p.stroke([(x, rack[3]), rear], P.METAL_DARK, 5)
            p.stroke([(rack[0] + 4, rack[1] + 6), seat_post], P.METAL_DARK, 5)
            p.rect(*rack, P.METAL_DARK, radius=4)
    elif layer == "pattern":
        k = idx(o)
        for i, (a, b) in enumerate([(rear, crank), (crank, seat_post), (crank, head), (seat_post, head)]):
            for t in (0.25, 0.5, 0.75):
                x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                c = RAINBOW[(k + i + int(t * 4)) % 8]
                if k % 3 == 0:
                    p.poly(star_points(x, y, 10, 4), c, width=1.5)
                elif k % 3 == 1:
                    p.circle(x, y, 7, c, width=1.5)
                else:
                    p.poly([(x, y - 9), (x + 8, y), (x, y + 9), (x - 8, y)], c, width=1.5)
    elif layer == "handlebar":
        p.stroke([head, (head[0] - 14, head[1] - 50), (head[0] + 30, head[1] - 60)], P.METAL_DARK, 9)
        p.rect(head[0] + 18, head[1] - 70, head[0] + 54, head[1] - 52, P.DARK, radius=8)
    elif layer == "chain":
        broken = o.get("n") == "1"
        pts = [(rear[0], rear[1] - 22), (crank[0], crank[1] - 30), (crank[0], crank[1] + 30), (rear[0], rear[1] + 22)]
        p.circle(crank[0], crank[1], 32, P.METAL, width=3)
        for i, (a, b) in enumerate(zip(pts, pts[1:] + pts[:1])):
            if broken and i == 0:
                p.line([a, (a[0] + (b[0] - a[0]) * 0.35, a[1] + (b[1] - a[1]) * 0.35 + 18)], P.DARK, 6)
                continue
            p.line([a, b], P.DARK, 6)
    elif layer == "spokes":
        for c in (rear, front):
            for a in range(0, 180, 30):
                pts = draw.rotate_points([(c[0] - 70, c[1]), (c[0] + 70, c[1])], c[0], c[1], a)
                p.line(pts, P.METAL, 3)
            p.circle(c[0], c[1], 12, P.METAL_DARK)
    elif layer == "dust":
        for i, (x, y) in enumerate(cycle_spots(w, h, 34, 3)):
            p.ellipse(x, y, 16 + i % 3 * 5, 10 + i % 2 * 4, P.MUD, line=False, shade=0, light=0, alpha=200)
    elif layer == "water":
        # The water picture is smaller than the bicycle's and lies 27 right of and 70 below its
        # top-left corner (at (559, 286) against the bicycle's (552, 316)).
        water_drops(p, [(x - 27, y - 70) for x, y in cycle_spots(560, 380, 34, 5)])
    return p.image()


@painter("crack")
def crack(w, h, o):
    p = Pic(w, h)
    s = 2.0 if flag(o, "big") else 1.0
    # the big crack runs across a 60 point band in the middle; in a taller picture it forks up to the top edge
    band = min(h, 60)
    top = (h - band) / 2.0
    pts = [(6, top + band * 0.5), (w * 0.25, top + band * 0.3), (w * 0.4, top + band * 0.65),
           (w * 0.6, top + band * 0.35), (w * 0.78, top + band * 0.6), (w - 6, top + band * 0.45)]
    p.line(pts, (30, 20, 20), 3 * s)
    if top > 0:
        fork = pts[1]
        p.line([fork, (w * 0.17, top * 0.5), (w * 0.11, 4)], (30, 20, 20), 2 * s)
        p.line([fork, (w * 0.29, top * 0.4), (w * 0.31, 3)], (30, 20, 20), 2 * s)
    return p.image()


@painter("faucet")
def faucet(w, h, o):
    p = Pic(w, h)
    p.rect(4, h * 0.3, w * 0.3, h * 0.7, P.METAL, radius=6)
    p.stroke([(w * 0.28, h * 0.45), (w * 0.75, h * 0.45), (w * 0.8, h * 0.8)], P.METAL, 16)
    turned = o.get("n") == "2"
    x0 = w * 0.5
    pts = [(x0 - 22, h * 0.2), (x0 + 22, h * 0.2)] if not turned else [(x0, h * 0.05), (x0, h * 0.35)]
    p.stroke(pts, P.RED, 9)
    if turned:
        p.line([(w * 0.8, h * 0.82), (w * 0.8, h - 2)], P.WATER, 5)
    return p.image()


@painter("spray_gun")
def spray_gun(w, h, o):
    """A hose that comes up from the floor to a spray nozzle at its top left."""
    p = Pic(w, h)
    p.stroke([(w * 0.6, h), (w * 0.62, h * 0.5), (w * 0.5, h * 0.2), (w * 0.35, 40)], P.GREEN, 16)
    p.rect(w * 0.12, 14, w * 0.45, 56, P.YELLOW, radius=10)
    return p.image()


@painter("spray")
def spray(w, h, o):
    p = Pic(w, h)
    shift = 8 if o.get("n") == "2" else 0
    for i in range(6):
        a = math.radians(200 + i * 14 + shift / 2)
        pts = [(w - 10, h - 10), (w - 10 + math.cos(a) * w * 0.9, h - 10 + math.sin(a) * h * 0.9)]
        p.line(pts, (140, 205, 245), 7, alpha=190)
    for i in range(10):
        p.circle((i * 37 + shift) % (w - 20) + 10, (i * 53) % (h - 40) + 10, 4, P.WHITE, line=False, shade=0,
                 alpha=200)
    return p.image()


# The carrier (300 x 150 at (795, 258)) comes once the bicycle has moved left, hitched behind its
# rear wheel (200 x 200 at (639, 202), 95 across from its middle): the wheel's disc is cut out of
# it, so that the wheel, drawn before it, stays in front.
TROLLEY_AT, REAR_WHEEL, WHEEL_R = (795, 258), (639, 202), 96


@painter("trolley")
def trolley(w, h, o):
    p = Pic(w, h)
    p.poly([(10, h * 0.2), (w - 10, h * 0.2), (w - 30, h * 0.72), (30, h * 0.72)], P.RED)
    for x in (w * 0.25, w * 0.75):
        p.circle(x, h * 0.8, h * 0.16, (60, 60, 66))
        p.circle(x, h * 0.8, h * 0.06, P.METAL)
    p.stroke([(6, h * 0.4), (-2 + 8, h * 0.5)], P.METAL_DARK, 5)
    cx = REAR_WHEEL[0] - (TROLLEY_AT[0] - w / 2.0)
    cy = (TROLLEY_AT[1] + h / 2.0) - REAR_WHEEL[1]
    p.cut(draw.ellipse_points(cx, cy, WHEEL_R, WHEEL_R, 64))
    return p.image()


@painter("toy")
def toy(w, h, o):
    """Five things the carrier can hold: a teddy, a ball, a flower pot, a kite and a gift."""
    k = idx(o) % 5
    p = Pic(w, h)
    if k == 0:
        for sx in (-1, 1):
            p.circle(w / 2 + sx * w * 0.24, h * 0.2, w * 0.12, P.BROWN)
        p.circle(w / 2, h * 0.34, w * 0.26, P.BROWN)
        p.ellipse(w / 2, h * 0.74, w * 0.3, h * 0.24, P.BROWN)
        p.ellipse(w / 2, h * 0.42, w * 0.1, h * 0.07, draw.lighter(P.BROWN, 0.4))
        for sx in (-1, 1):
            p.circle(w / 2 + sx * w * 0.1, h * 0.3, 3, P.EYE, line=False, shade=0, light=0)
    elif k == 1:
        return ball(w, h, {"colours": "yellow,red,blue"})
    elif k == 2:
        for dx, c in ((-0.2, P.PINK), (0, P.YELLOW), (0.2, P.PURPLE)):
            p.line([(w / 2, h * 0.55), (w * (0.5 + dx), h * 0.2)], P.GRASS_DARK, 3)
            p.circle(w * (0.5 + dx), h * 0.18, w * 0.1, c)
        p.poly([(w * 0.25, h * 0.55), (w * 0.75, h * 0.55), (w * 0.66, h - 6), (w * 0.34, h - 6)], P.ORANGE)
    elif k == 3:
        p.poly([(w / 2, 6), (w - 10, h * 0.4), (w / 2, h * 0.8), (10, h * 0.4)], P.RED)
        p.line([(w / 2, 6), (w / 2, h * 0.8)], P.YELLOW, 3)
        p.line([(10, h * 0.4), (w - 10, h * 0.4)], P.YELLOW, 3)
        p.line([(w / 2, h * 0.8), (w * 0.4, h - 4)], P.DARK, 2)
    else:
        p.rect(10, h * 0.35, w - 10, h - 8, P.PURPLE, radius=6)
        p.rect(w / 2 - 8, h * 0.35, w / 2 + 8, h - 8, P.YELLOW, line=False)
        p.ellipse(w / 2 - 14, h * 0.28, 16, 10, P.YELLOW)
        p.ellipse(w / 2 + 14, h * 0.28, 16, 10, P.YELLOW)
    return p.image()


@painter("chain")
def chain(w, h, o):
    """The chain close-up: two gaps (frame 1), one gap (frame 2), mended (frame 3)."""
    p = Pic(w, h)
    n = int(o.get("n") or 1)
    p.circle(w * 0.2, h / 2, h * 0.38, P.METAL)
    p.circle(w * 0.8, h / 2, h * 0.28, P.METAL)
    for c, r in (((w * 0.2, h / 2), h * 0.38), ((w * 0.8, h / 2), h * 0.28)):
        for a in range(0, 360, 30):
            x, y = c[0] + math.cos(math.radians(a)) * r, c[1] + math.sin(math.radians(a)) * r
            p.circle(x, y, 6, P.METAL_DARK, line=False, shade=0)
    gaps = {1: (0.45, 0.62), 2: (0.62,), 3: ()}[min(3, max(1, n))]
    for y in (h * 0.12, h * 0.88):
        x = w * 0.2
        while x < w * 0.8:
            t = x / w
            if y < h / 2 and any(abs(t - g) < 0.06 for g in gaps):
                x += 30
                continue
            p.ellipse(x + 14, y, 16, 9, P.DARK)
            x += 30
    return p.image()


@painter("chain_link")
def chain_link(w, h, o):
    p = Pic(w, h)
    for x in (w * 0.3, w * 0.7):
        p.ring(x, h / 2, w * 0.25, h * 0.3, P.METAL_DARK, 6)
    return p.image()


@painter("seat")
def seat(w, h, o):
    """The saddle seen from above, slanting from its broad back (lower left) to its nose (upper
    right), on its post: both cracks of the close-up lie on it, the lower one across the back at
    (126, 243) and the upper one near the nose at (307, 129)."""
    p = Pic(w, h)
    p.rect(w * 0.47, h * 0.55, w * 0.57, h - 6, P.METAL_DARK, radius=4)
    p.poly([(30, 250), (50, 190), (110, 160), (200, 110), (300, 75), (380, 50), (430, 45), (448, 68), (420, 105),
            (340, 160), (250, 215), (190, 275), (110, 292), (50, 285)], P.DARK)
    p.poly([(80, 215), (130, 180), (220, 135), (330, 88), (400, 66), (330, 110), (230, 165), (140, 215)],
           draw.lighter(P.DARK, 0.25), line=False, shade=0)
    return p.image()


@painter("cream")
def cream(w, h, o):
    p = Pic(w, h)
    p.stroke([(10, h * 0.6), (w * 0.3, h * 0.4), (w * 0.6, h * 0.55), (w - 10, h * 0.4)], P.WHITE, h * 0.35)
    return p.image()


@painter("tube")
def tube(w, h, o):
    """The repair cream tube, lying from its crimped end at the lower right up to its nozzle in
    the top-left corner: the nozzle is what touches the crack. Frame 2 is squeezed, with cream at
    the nozzle."""
    p = Pic(w, h)
    squeezed = o.get("n") == "2"
    tip, end = (14.0, 14.0), (w - 44.0, h - 40.0)
    length = math.hypot(end[0] - tip[0], end[1] - tip[1])
    ux, uy = (end[0] - tip[0]) / length, (end[1] - tip[1]) / length
    nx, ny = -uy, ux

    def at(t, side):
        return (tip[0] + ux * t + nx * side, tip[1] + uy * t + ny * side)

    body = 0.17 * length * (0.72 if squeezed else 1.0)
    neck, crimp = 0.3 * length, length - 6
    p.poly([at(neck, -body * 0.55), at(neck + 30, -body), at(crimp, -body * 1.08), at(crimp, body * 1.08),
            at(neck + 30, body), at(neck, body * 0.55)], P.TEAL)
    p.poly([at(crimp - 14, -body * 1.1), at(crimp + 4, -body * 1.12), at(crimp + 4, body * 1.12),
            at(crimp - 14, body * 1.1)], P.METAL)
    p.poly([at(neck + 44, -body * 0.6), at(crimp - 26, -body * 0.65), at(crimp - 26, body * 0.65),
            at(neck + 44, body * 0.6)], P.WHITE, shade=0.05)
    p.circle(*at((neck + crimp) / 2 + 4, 0), body * 0.32, P.RED)
    p.poly([at(neck - 22, -body * 0.42), at(neck + 2, -body * 0.5), at(neck + 2, body * 0.5),
            at(neck - 22, body * 0.42)], P.WHITE)
    p.poly([at(2, -5), at(neck - 20, -9), at(neck - 20, 9), at(2, 5)], P.WHITE)
    if squeezed:
        p.ellipse(tip[0] + 2, tip[1] + 2, 12, 9, P.CREAM, shade=0.1)
    return p.image()


@painter("clock")
def clock(w, h, o):
    """A kitchen timer; frame k shows k twelfths of the dial gone round."""
    p = Pic(w, h)
    k = int(o.get("n") or 0)
    cx, cy, r = w / 2, h / 2 + 6, min(w, h) / 2 - 12
    p.rect(cx - 12, 4, cx + 12, 20, P.RED, radius=4)
    p.circle(cx, cy, r, P.RED)
    p.circle(cx, cy, r * 0.82, P.WHITE, shade=0.05)
    if k:
        pts = [(cx, cy)] + draw.ellipse_points(cx, cy, r * 0.8, r * 0.8, max(2, k * 3), -90, -90 + k * 30)
        p.poly(pts, draw.lighter(P.GREEN, 0.3), line=False, shade=0, light=0)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        p.circle(cx + math.cos(a) * r * 0.68, cy + math.sin(a) * r * 0.68, 3, P.DARK, line=False, shade=0, light=0)
    a = math.radians(k * 30 - 90)
    p.line([(cx, cy), (cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6)], P.DARK, 4)
    return p.image()


@painter("oil_can")
def oil_can(w, h, o):
    p = Pic(w, h)
    base = Pic(80, 140)
    base.rect(8, 60, 72, 134, (220, 180, 50), radius=10)
    base.poly([(30, 62), (50, 62), (44, 8), (36, 8)], P.METAL_DARK)
    base.rect(16, 84, 64, 112, P.RED, radius=4)
    im = base.image()
    out = p.image()
    if flag(o, "tilted"):
        # pouring: turned 140 degrees, the spout down and to the left, its tip (the lowest point)
        # in the picture's lower left corner: the scene holds the can 67 right of and 78 above
        # where the drop starts
        from PIL import Image

        im = im.rotate(140, expand=True, resample=3)
        im.thumbnail((w, h))
        a = im.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
        bottom = a.getbbox()[3] - 1
        cols = [x for x in range(im.width) if a.getpixel((x, bottom))]
        tip = sum(cols) / len(cols)
        big = Image.new("RGBA", (3 * w, 3 * h), (0, 0, 0, 0))
        big.alpha_composite(im, (int(round(w + 4 - tip)), 2 * h - 3 - bottom))
        out.alpha_composite(big.crop((w, h, 2 * w, 2 * h)))
        return out
    im.thumbnail((w, h))
    out.alpha_composite(im, ((w - im.width) // 2, (h - im.height) // 2))
    return out


@painter("floor_pump")
def floor_pump(w, h, o):
    """A floor pump; `use=1` frames press the handle down (frame 2)."""
    p = Pic(w, h)
    down = flag(o, "use") and o.get("n") == "2"
    cx = w / 2
    p.rect(cx - 40, h - 20, cx + 40, h - 6, P.DARK, radius=5)
    p.rect(cx - 16, h * 0.35, cx + 16, h - 18, P.RED, radius=8)
    top = h * (0.32 if down else 0.1)
    p.rect(cx - 4, top, cx + 4, h * 0.4, P.METAL, radius=3)
    p.rect(cx - 36, top - 8, cx + 36, top + 8, P.DARK, radius=6)
    if o.get("hose") == "up":  # the hose runs from the foot round to the tyre's valve
        ex, ey = cx + PUMP_HOSE_END[0], h / 2 - PUMP_HOSE_END[1]
        p.stroke([(cx - 16, h * 0.8), (9, h * 0.74), (7, ey + 26), (ex - 12, ey + 4)], P.DARK, 5)
        p.rect(ex - 12, ey - 6, ex + 2, ey + 6, P.METAL_DARK, radius=3)
    else:
        p.stroke([(cx + 16, h * 0.8), (w - 8, h * 0.7), (w - 12, h * 0.5)], P.DARK, 5)
    return p.image()


# -- homework ----------------------------------------------------------------------------------
@painter("tv")
def tv(w, h, o):
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 26, P.DARK, radius=12)
    bright = o.get("n") == "2"
    screen = (150, 220, 250) if bright else (110, 180, 230)
    p.rect(18, 18, w - 18, h - 38, screen, radius=6, shade=0)
    p.circle(w * (0.4 if bright else 0.55), h * 0.4, 16, P.YELLOW, line=False)
    p.poly([(18, h - 44), (w * 0.4, h * 0.5), (w - 18, h - 44)], P.GRASS, line=False)
    p.rect(w / 2 - 30, h - 24, w / 2 + 30, h - 8, P.DARK, radius=4)
    return p.image()


@painter("desk")
def desk(w, h, o):
    p = Pic(w, h)
    p.rect(6, 10, w - 6, 60, P.WOOD, radius=10)
    p.rect(20, 60, 200, h - 6, P.WOOD_DARK, radius=6)
    p.rect(30, 80, 190, 150, draw.lighter(P.WOOD, 0.1), radius=5)
    p.circle(110, 115, 6, P.YELLOW)
    p.rect(w - 60, 60, w - 30, h - 6, P.WOOD_DARK, radius=6)
    p.rect(w * 0.6, -4 + 10, w * 0.6 + 30, 14, P.BLUE, radius=3)
    return p.image()


@painter("school_book")
def school_book(w, h, o):
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, P.BLUE, radius=8)
    p.rect(6, 6, 22, h - 6, draw.darker(P.BLUE, 0.25), radius=5)
    p.rect(w * 0.35, h * 0.3, w * 0.8, h * 0.5, P.WHITE, radius=4)
    p.poly(star_points(w * 0.58, h * 0.72, 10, 4), P.YELLOW)
    return p.image()


@painter("open_book")
def open_book(w, h, o):
    p = Pic(w, h)
    p.rect(10, 20, w - 10, h - 10, P.BLUE, radius=30)
    for x0, x1 in ((30, w / 2 - 4), (w / 2 + 4, w - 30)):
        p.rect(x0, 34, x1, h - 30, P.WHITE, radius=16, shade=0.08)
        for y in range(80, h - 60, 40):
            p.line([(x0 + 30, y), (x1 - 30, y)], (200, 220, 240), 2)
    p.line([(w / 2, 34), (w / 2, h - 30)], draw.darker(P.BLUE, 0.2), 6)
    return p.image()


@painter("activity")
def activity(w, h, o):
    """The two choices in the open book: the colouring page and the family tree."""
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, P.WHITE, radius=20)
    if o.get("kind") == "colour":
        flower_drawing(p, w / 2, h * 0.45, min(w, h) * 0.35, coloured=True)
        for i, c in enumerate((P.RED, P.YELLOW, P.BLUE, P.GREEN)):
            p.rect(30 + i * 62, h - 70, 70 + i * 62, h - 30, c, radius=6)
    else:
        tree_drawing(p, w / 2, h * 0.5, min(w, h) * 0.42)
    return p.image()


def flower_drawing(p, cx, cy, r, coloured):
    line = P.DARK
    fills = (P.PINK, P.YELLOW, P.SKY, P.GREEN) if coloured else (P.WHITE,) * 4
    p.stroke([(cx, cy + r * 0.2), (cx, cy + r * 1.3)], fills[3] if coloured else P.WHITE, r * 0.08, line=line)
    for a in range(0, 360, 60):
        x, y = cx + math.cos(math.radians(a)) * r * 0.45, cy + math.sin(math.radians(a)) * r * 0.45
        p.circle(x, y, r * 0.3, fills[0], line=line, width=3, shade=0.1 if coloured else 0, light=0)
    p.circle(cx, cy, r * 0.25, fills[1], line=line, width=3, shade=0, light=0)


def tree_drawing(p, cx, cy, r, photos=True):
    p.rect(cx - r * 0.12, cy, cx + r * 0.12, cy + r * 1.1, P.BROWN, radius=8)
    for dx, dy, s in ((-0.5, -0.2, 0.55), (0.5, -0.2, 0.55), (0, -0.6, 0.65), (0, -0.05, 0.5)):
        p.circle(cx + dx * r, cy + dy * r, s * r, P.GREEN, shade=0.15)
    if photos:
        for dx, dy in ((-0.5, -0.3), (0.5, -0.3), (0, -0.7), (0, -0.05)):
            p.rect(cx + dx * r - 14, cy + dy * r - 16, cx + dx * r + 14, cy + dy * r + 16, P.YELLOW, radius=4)


@painter("page")
def page(w, h, o):
    p = Pic(w, h)
    p.rect(4, 4, w - 4, h - 4, P.WHITE, radius=16, shade=0.03, light=0)
    return p.image()


@painter("colouring")
def colouring(w, h, o):
    """The black line drawing over the paint: a house on a hill under the sun and a cloud, a big
    flower and a butterfly. Every part is a closed shape a finger can fill; the rest is clear."""
    from PIL import Image, ImageDraw

    k = 2
    im = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    black = (30, 24, 24, 255)
    lw = 5 * k

    def pts(points):
        return [(x * k, y * k) for x, y in points]

    def ellipse(cx, cy, rx, ry):
        d.ellipse([(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k], outline=black, width=lw)

    def shape(points):
        d.line(pts(points + [points[0]]), fill=black, width=lw, joint="curve")

    def line(points):
        d.line(pts(points), fill=black, width=lw, joint="curve")

    # The hill the house stands on, from edge to edge.
    hill = [(6 + i * (w - 12) / 24, h * 0.84 - math.sin(i / 24 * math.pi) * h * 0.07) for i in range(25)]
    line(hill)
    # The house: walls, roof, chimney, door with its knob, two windows with their bars.
    gx = w * 0.08
    base = h * 0.84 - h * 0.05
    shape([(gx, base), (gx, base - 190), (gx + 200, base - 190), (gx + 200, base)])
    shape([(gx - 22, base - 190), (gx + 100, base - 290), (gx + 222, base - 190)])
    shape([(gx + 150, base - 250), (gx + 150, base - 300), (gx + 180, base - 300), (gx + 180, base - 226)])
    shape([(gx + 75, base), (gx + 75, base - 95), (gx + 125, base - 95), (gx + 125, base)])
    ellipse(gx + 113, base - 48, 5, 5)
    for wx in (gx + 18, gx + 140):
        shape([(wx, base - 160), (wx + 42, base - 160), (wx + 42, base - 118), (wx, base - 118)])
        line([(wx + 21, base - 160), (wx + 21, base - 118)])
        line([(wx, base - 139), (wx + 42, base - 139)])
    # The sun with its rays, and a cloud.
    sx, sy = w * 0.84, h * 0.16
    ellipse(sx, sy, 42, 42)
    for a in range(0, 360, 45):
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        line([(sx + c * 54, sy + s_ * 54), (sx + c * 74, sy + s_ * 74)])
    cx0, cy0 = w * 0.5, h * 0.15
    cloud = []
    for i, (dx, r) in enumerate(((-60, 26), (-25, 38), (20, 34), (58, 24))):
        for a in range(200, 341, 10):
            cloud.append((cx0 + dx + math.cos(math.radians(a)) * r, cy0 + math.sin(math.radians(a)) * r * 0.9))
    cloud += [(cx0 + 82, cy0 + 8), (cx0 - 86, cy0 + 8)]
    shape(cloud)
    # The flower: six petals round a middle, a stem and two leaves.
    fx, fy, pr = w * 0.6, h * 0.47, 30
    for a in range(0, 360, 60):
        ellipse(fx + math.cos(math.radians(a)) * 40, fy + math.sin(math.radians(a)) * 40, pr, pr)
    ellipse(fx, fy, 24, 24)
    line([(fx, fy + 70), (fx, h * 0.84 - h * 0.07)])
    for sgn in (-1, 1):
        lx, ly = fx + sgn * 4, fy + 120
        leaf = [(lx, ly)] + [(lx + sgn * 55 * t, ly - 30 * math.sin(t * math.pi) - 20 * t) for t in
                            (0.2, 0.4, 0.6, 0.8, 1.0)]
        leaf += [(lx + sgn * 55 * t, ly + 12 * math.sin(t * math.pi) - 20 * t) for t in (0.8, 0.6, 0.4, 0.2)]
        shape(leaf)
    # The butterfly: four wings, a body and two feelers.
    bx, by = w * 0.86, h * 0.5
    for sgn in (-1, 1):
        ellipse(bx + sgn * 30, by - 22, 28, 24)
        ellipse(bx + sgn * 24, by + 20, 20, 17)
    ellipse(bx, by, 7, 34)
    for sgn in (-1, 1):
        line([(bx + sgn * 3, by - 32), (bx + sgn * 16, by - 56)])
    d.rectangle([6 * k, 6 * k, (w - 6) * k, (h - 6) * k], outline=black, width=lw)
    return im.resize((w, h), Image.LANCZOS)


@painter("colouring_board")
def colouring_board(w, h, o):
    """The colouring close-up's board. It is drawn over the page and its paint, so it has a window
    where the page lies: `window` = x0,y0,x1,y1 in the board's pixels (y down), rounded like the
    page's own corners."""
    from PIL import ImageDraw

    from .ui import popup

    im = popup(w, h, o)
    x0, y0, x1, y1 = (float(v) for v in o["window"].split(","))
    ImageDraw.Draw(im).rounded_rectangle([x0, y0, x1 - 1, y1 - 1], radius=14, fill=(0, 0, 0, 0))
    return im


@painter("palette_panel")
def palette_panel(w, h, o):
    """The panel behind the twelve colour swatches (two columns, in the swatches' places)."""
    p = Pic(w, h)
    # centred at x 90, the picture starts 10 points left of the screen: the panel starts at x 2
    p.rect(12, 4, w - 4, h - 4, P.WOOD, radius=24)
    p.rect(20, 14, w - 14, h - 14, P.CREAM, radius=16)
    colours = [(0, 0, 0), (185, 40, 248), (0, 83, 248), (0, 163, 250), (0, 131, 53), (39, 232, 65),
               (255, 0, 152), (195, 0, 14), (255, 0, 11), (255, 104, 30), (255, 213, 61), (255, 255, 255)]
    ys = (579, 507, 430, 356, 282, 206)
    # the panel is centred at design (90, 396); swatch x 37 and 137
    for i, c in enumerate(colours):
        x = (37 if i < 6 else 137) - 90 + w / 2
        y = h / 2 - (ys[i % 6] - 396)
        p.circle(x, y, 26, c)
    return p.image()


@painter("swatch_ring")
def swatch_ring(w, h, o):
    """The ring round the chosen colour on the colour panel: clear of the swatch (26 across the
    middle) and inside the 74 points between two rows."""
    p = Pic(w, h)
    p.ring(w / 2, h / 2, w / 2 - 5, h / 2 - 5, P.YELLOW, width=5)
    return p.image()


@painter("family_tree")
def family_tree(w, h, o):
    """The big tree of the family page: a round canopy that stays inside the picture, a trunk and
    a branch up to each of the seven slots, where the frames hang (the slot positions of the
    scene, relative to the tree's place at (573, 387), 600 x 560)."""
    p = Pic(w, h)
    cx = w / 2
    for x, y, r in ((300, 150, 128), (160, 200, 112), (440, 200, 112), (106, 300, 100), (494, 300, 100),
                    (225, 340, 110), (375, 340, 110), (300, 260, 130)):
        p.circle(x * w / 600, y * h / 560, r * min(w / 600, h / 560), P.GREEN, shade=0.18)
    for x, y, r in ((220, 120, 16), (420, 140, 14), (120, 260, 12), (500, 250, 15), (300, 330, 13)):
        p.circle(x * w / 600, y * h / 560, r * min(w / 600, h / 560), P.RED, shade=0.1)  # apples
    top = h * 0.62
    p.poly([(cx - 34, h - 6), (cx - 20, top), (cx + 20, top), (cx + 34, h - 6)], P.BROWN)
    slots = ((11, 184), (144, 100), (-154, 135), (-245, -13), (243, -21), (56, -97), (-121, -110))
    for dx, dy in slots:
        sx, sy = cx + dx * w / 600, h / 2 - dy * h / 560
        p.stroke([(cx, top + 10), ((cx + sx) / 2, (top + sy) / 2 + 10), (sx, sy)], P.BROWN, 9)
    return p.image()


FAMILY = ("Grandpa", "Grandma", "Dad", "Mum", "Milo", "Sister", "Rex")


@painter("photo")
def photo(w, h, o):
    """A framed family photo with its name below: frame k shows, in order, grandpa, grandma, dad,
    mum (her bun and green dress as in the story), Milo (his red shirt), his sister and the dog."""
    p = Pic(w, h)
    k = idx(o) % 7
    frame_col = (P.YELLOW, P.PURPLE, P.BLUE, P.TEAL, P.ORANGE, P.PINK, P.RED)[k]
    p.rect(3, 3, w - 3, h - 3, frame_col, radius=10)
    p.rect(11, 11, w - 11, h - 28, P.SKY, radius=4, shade=0)
    cx, hy = w / 2, h * 0.4
    if k == 6:
        # Rex: a brown dog with floppy ears, a black nose and his tongue out.
        for sx in (-1, 1):
            p.ellipse(cx + sx * 20, hy + 4, 9, 17, P.BROWN)
        p.circle(cx, hy, 20, draw.lighter(P.BROWN, 0.35))
        p.ellipse(cx, hy + 10, 11, 8, P.CREAM, line=False, shade=0, light=0)
        p.ellipse(cx, hy + 5, 5, 4, P.DARK, line=False, shade=0, light=0)
        p.ellipse(cx + 3, hy + 17, 4, 5, P.PINK, line=False, shade=0, light=0)
        for sx in (-1, 1):
            p.circle(cx + sx * 8, hy - 6, 2.6, P.EYE, line=False, shade=0, light=0)
        p.rect(cx - 18, h - 46, cx + 18, h - 28, draw.lighter(P.BROWN, 0.35), radius=8, width=2)
    else:
        body = (draw.darker(P.BROWN, 0.1), P.PURPLE, P.BLUE, P.DRESS, P.SHIRT, P.PINK)[k]
        hair = (P.WHITE, P.GREY, P.HAIR_MOM, P.HAIR_MOM, P.HAIR_BOY, P.HAIR_BOY)[k]
        p.rect(cx - 24, h * 0.58, cx + 24, h - 28, body, radius=12, width=2)
        if k == 2:
            p.poly([(cx - 4, h * 0.6), (cx + 4, h * 0.6), (cx + 3, h - 32), (cx - 3, h - 32)], P.RED, width=1)
        if k == 4:
            p.circle(cx, h * 0.68, 3, P.YELLOW, width=1)
        if k in (1, 3):
            p.circle(cx, hy - 22, 9, hair, width=2)  # the bun
        if k == 5:
            for sx in (-1, 1):
                p.circle(cx + sx * 21, hy - 4, 7, hair, width=2)  # pigtails
        p.circle(cx, hy, 18, P.SKIN, width=2)
        if k == 0:
            for sx in (-1, 1):
                p.ellipse(cx + sx * 15, hy - 6, 6, 8, hair, width=2)  # white hair at the sides only
        else:
            p.poly(draw.ellipse_points(cx, hy - 2, 20, 18, 16, 180, 360), hair, width=2)
        if k == 4:
            p.poly([(cx - 6, hy - 19), (cx - 1, hy - 27), (cx + 3, hy - 19)], hair, width=1.5)  # his tuft
        for sx in (-1, 1):
            p.circle(cx + sx * 7, hy + 1, 2.2, P.EYE, line=False, shade=0, light=0)
        if k in (0, 1):
            for sx in (-1, 1):
                p.line(draw.ellipse_points(cx + sx * 7, hy + 1, 5, 4.5, 20), P.DARK, 1.3)  # glasses
            p.line([(cx - 2, hy + 1), (cx + 2, hy + 1)], P.DARK, 1.3)
        if k == 0:
            p.ellipse(cx, hy + 8, 8, 3, P.WHITE, width=1)  # moustache
        elif k == 2:
            p.poly(draw.ellipse_points(cx, hy + 8, 15, 11, 12, 0, 180), P.HAIR_MOM, width=1)  # beard
        p.line([(cx - 5, hy + 9), (cx, hy + 11), (cx + 5, hy + 9)], P.MOUTH, 1.6)
        if k == 5:
            p.poly([(cx - 9, hy - 22), (cx, hy - 17), (cx + 9, hy - 22), (cx, hy - 13)], P.RED, width=1)  # bow
    p.text(cx, h - 15, FAMILY[k], 12)
    return p.image()


# -- robot -------------------------------------------------------------------------------------
@painter("chest_plate")
def chest_plate(w, h, o):
    p = Pic(w, h)
    p.rect(4, 4, w - 4, h - 4, P.METAL, radius=12)
    for x, y in ((14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)):
        p.circle(x, y, 5, P.METAL_DARK)
    p.rect(w * 0.3, h * 0.35, w * 0.7, h * 0.65, P.TEAL, radius=6)
    return p.image()


def design_box(w, h, o):
    """The design box of a piece of w x h placed at its row's design point (x, y)."""
    x, y = num(o, "x"), num(o, "y")
    return (x - w / 2, y - h / 2, x + w / 2, y + h / 2)


@painter("horn")
@shadowed
def horn(w, h, o):
    """The workbench robot's left horn as it sits on the head, cut at the shadow's place; the
    dropped one lies tipped over on the bench."""
    if flag(o, "dropped"):
        cx, cy = F.bench_centre("horn_l")
        im = F.bench_render({"horn_l"}, (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2))
        return im.rotate(60, resample=3, expand=False)
    return F.bench_render({"horn_l"}, design_box(w, h, o))


@painter("robot_hand")
@shadowed
def robot_hand(w, h, o):
    """The right hand: a wrist hanging down from the top left corner, where the arm ends when the
    hand sits on its shadow at (625, 235), and a gripper opening downwards, as the left hand's."""
    p = Pic(w, h)
    p.rect(2, 2, w * 0.3, h * 0.5, P.METAL, radius=6)
    p.poly([(0, h * 0.45), (w * 0.36, h * 0.45), (w * 0.34, h - 4), (w * 0.18, h * 0.72), (w * 0.02, h - 4)],
           P.METAL_DARK)
    im = p.image()
    return im.rotate(-30, expand=False) if flag(o, "dropped") else im


@painter("robot_leg")
def robot_leg(w, h, o):
    """The workbench robot's left leg at its design place: straight as the standing robot has
    it, or bent at the knee over the same red foot."""
    box = design_box(w, h, o)
    if not flag(o, "bent"):
        return F.bench_render({"leg_l"}, box)
    # the straight leg's picture, its foot kept and its shin drawn bent
    straight = F.bench_render({"leg_l"}, box)
    cx, _ = F.bench_centre("leg_l")
    foot_top = h - (F.BENCH_FEET[1] + 25 - box[1])
    p = Pic(w, h)
    x = cx - box[0]
    p.stroke([(x, 6), (x + w * 0.32, foot_top * 0.5), (x, foot_top + 4)], P.METAL, 26)
    out = p.image()
    foot = straight.crop((0, int(foot_top), w, h))
    out.alpha_composite(foot, (0, int(foot_top)))
    return out


@painter("hammer")
def hammer(w, h, o):
    """A hammer; frame 1 raised, frame 2 striking (it tips down to the left)."""
    p = Pic(w, h)
    base = Pic(130, 100)
    base.stroke([(70, 34), (118, 92)], P.WOOD, 14)
    base.rect(14, 12, 90, 46, P.METAL_DARK, radius=6)
    im = base.image()
    if o.get("n") == "2":
        im = im.rotate(25, resample=3)
    im = im.resize((w, h))
    out = p.image()
    out.alpha_composite(im)
    return out


@painter("board_door")
def board_door(w, h, o):
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, P.METAL_DARK, radius=16)
    p.rect(18, 18, w - 18, h - 18, P.METAL, radius=10)
    if o.get("kind") == "board":
        for i in range(4):
            p.line([(40, 50 + i * 40), (w - 40, 50 + i * 40)], P.GREEN, 5)
        p.rect(w / 2 - 30, h / 2 - 20, w / 2 + 30, h / 2 + 20, P.DARK, radius=4)
    else:
        for i in range(2):
            p.rect(50 + i * 80, 50, 100 + i * 80, h - 50, P.YELLOW, radius=8)
            p.rect(62 + i * 80, 40, 88 + i * 80, 52, P.METAL_DARK, radius=3)
    return p.image()


@painter("cover_plate")
def cover_plate(w, h, o):
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, P.METAL, radius=24)
    for x, y in ((30, 30), (w - 30, 30), (30, h - 30), (w - 30, h - 30)):
        p.circle(x, y, 10, P.METAL_DARK)
        p.line([(x - 6, y), (x + 6, y)], P.DARK, 2)
    p.rect(w * 0.35, h * 0.4, w * 0.65, h * 0.6, P.TEAL, radius=8)
    return p.image()


@painter("circuit")
def circuit(w, h, o):
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, (60, 150, 90), radius=18)
    for i in range(7):
        y = 40 + i * (h - 80) / 6
        p.line([(30, y), (w * 0.3, y), (w * 0.35, y + 20), (w - 30, y + 20)], (200, 180, 90), 4)
    for x, y in ((w * 0.25, h * 0.3), (w * 0.6, h * 0.7), (w * 0.75, h * 0.35)):
        p.rect(x - 40, y - 24, x + 40, y + 24, P.DARK, radius=4)
        for i in range(4):
            p.line([(x - 30 + i * 20, y - 24), (x - 30 + i * 20, y - 34)], P.METAL, 3)
    return p.image()


@painter("bulb")
def bulb(w, h, o):
    """A bulb on its holder board, whose two contact tabs reach out left and right."""
    p = Pic(w, h)
    broken = flag(o, "broken")
    glass_c = (150, 150, 150) if broken else (255, 236, 120)
    p.rect(6, h * 0.62, w - 6, h * 0.84, (60, 150, 90), radius=10)
    for x in (22, w - 22):
        p.circle(x, h * 0.73, 8, P.METAL)
    cx, r = w / 2, h * 0.3
    p.rect(cx - r * 0.55, h * 0.5, cx + r * 0.55, h * 0.8, P.METAL, radius=4)
    p.circle(cx, h * 0.34, r, glass_c, alpha=235)
    if broken:
        p.line([(cx - r * 0.4, h * 0.18), (cx, h * 0.36), (cx - r * 0.2, h * 0.5)], P.DARK, 3)
    else:
        p.line([(cx - r * 0.3, h * 0.44), (cx - r * 0.2, h * 0.3), (cx + r * 0.2, h * 0.3), (cx + r * 0.3, h * 0.44)],
               P.ORANGE, 2.5)
        for a in range(-150, -20, 30):
            pts = [(cx + math.cos(math.radians(a)) * r * 1.25, h * 0.34 + math.sin(math.radians(a)) * r * 1.25),
                   (cx + math.cos(math.radians(a)) * r * 1.55, h * 0.34 + math.sin(math.radians(a)) * r * 1.55)]
            p.line(pts, P.YELLOW, 3)
    return p.image()


@painter("wire")
def wire(w, h, o):
    """A wire across a 60 point band in the middle of the picture: mended (frame 2) or cut
    (frame 1). In a taller picture the cut wire's right half has sprung up, its end (at `end`
    of the width) near the picture's top edge."""
    c = P.BLUE if o.get("colour") == "blue" else P.RED
    p = Pic(w, h)
    top = (h - 60) / 2.0
    mid = top + 30
    if o.get("n") == "2":
        p.stroke([(6, mid), (w * 0.5, top + 24), (w - 6, mid)], c, 10)
        p.rect(w * 0.44, top + 15, w * 0.56, top + 33, P.DARK, radius=3)
    elif top > 0:
        end = num(o, "end", 0.5) * w
        p.stroke([(6, mid), (w * 0.4, top + 21)], c, 10)
        p.stroke([(w - 6, mid), (w - 14, top * 0.45 + 6), ((w - 14 + end) / 2 + 6, 5), (end, 8)], c, 10)
        p.line([(w * 0.44, top + 24), (w * 0.52, top + 17)], P.YELLOW, 3)
        p.line([(end - 12, 14), (end - 4, 20)], P.YELLOW, 3)
    else:
        p.stroke([(6, mid), (w * 0.4, top + 21)], c, 10)
        p.stroke([(w * 0.6, top + 39), (w - 6, mid)], c, 10)
        p.line([(w * 0.44, top + 24), (w * 0.52, top + 17)], P.YELLOW, 3)
        p.line([(w * 0.5, top + 30), (w * 0.6, top + 24)], P.YELLOW, 3)
    return p.image()


@painter("battery_box")
def battery_box(w, h, o):
    p = Pic(w, h)
    p.rect(6, 6, w - 6, h - 6, P.METAL_DARK, radius=20)
    p.rect(20, 20, w - 20, h - 20, (70, 70, 80), radius=12)
    for x in (w * 0.62, w * 0.86):  # the two cell bays, where the cells sit
        p.rect(x - 56, 36, x + 56, h - 36, (50, 50, 58), radius=10)
    return p.image()


@painter("cell")
def cell(w, h, o):
    p = Pic(w, h)
    empty = flag(o, "empty")
    body = (150, 150, 150) if empty else (P.GREEN if o.get("n") == "1" else P.ORANGE)
    p.rect(w * 0.38, 4, w * 0.62, 18, P.METAL, radius=3)
    p.rect(6, 14, w - 6, h - 6, body, radius=14)
    p.rect(6, 14, w - 6, h * 0.3, P.DARK, radius=12, alpha=200)
    p.text(w / 2, h * 0.22, "+", 22, fill=P.WHITE, width=2)
    if empty:
        p.line([(w * 0.3, h * 0.55), (w * 0.7, h * 0.75)], P.DARK, 4)
    else:
        p.poly([(w * 0.55, h * 0.42), (w * 0.35, h * 0.62), (w * 0.5, h * 0.62), (w * 0.42, h * 0.82),
                (w * 0.66, h * 0.56), (w * 0.5, h * 0.56)], P.YELLOW)
    return p.image()


# -- playground --------------------------------------------------------------------------------
@painter("weld_spot")
def weld_spot(w, h, o):
    p = Pic(w, h)
    p.circle(w / 2, h / 2, w * 0.42, (255, 200, 80), alpha=220)
    p.circle(w / 2, h / 2, w * 0.2, P.WHITE, line=False, shade=0)
    return p.image()


@painter("welder")
def welder(w, h, o):
    """The welding torch, nozzle to the left (the flame comes out there)."""
    p = Pic(w, h)
    p.rect(w * 0.35, h * 0.3, w - 10, h * 0.62, P.ORANGE, radius=14)
    p.rect(w * 0.6, h * 0.55, w * 0.75, h - 8, P.DARK, radius=6)
    p.poly([(w * 0.36, h * 0.36), (8, h * 0.42), (8, h * 0.52), (w * 0.36, h * 0.56)], P.METAL)
    return p.image()


@painter("flame")
def flame(w, h, o):
    p = Pic(w, h)
    p.poly([(w * 0.9, h * 0.5), (w * 0.45, h * 0.15), (6, h * 0.5), (w * 0.45, h * 0.85)], P.ORANGE)
    p.poly([(w * 0.9, h * 0.5), (w * 0.55, h * 0.32), (w * 0.25, h * 0.5), (w * 0.55, h * 0.68)], P.YELLOW,
           line=False)
    return p.image()


@painter("swing_seat")
@shadowed
def swing_seat(w, h, o):
    p = Pic(w, h)
    p.rect(8, h * 0.3, w - 8, h * 0.7, P.RED, radius=10)
    return p.image()


# Swing, slide and tent pieces: (target in design points, size, drawing). The pieces of a
# build overlap where they join, and each is drawn so that together they make the ride.
def _leg(p, w, h, lean):
    top = (w / 2 + lean * w * 0.3, 8)
    bottom = (w / 2 - lean * w * 0.3, h - 8)
    p.stroke([top, bottom], P.BLUE, 20)
    p.rect(bottom[0] - 20, h - 22, bottom[0] + 20, h - 6, P.METAL_DARK, radius=4)


def _bar(p, w, h):
    p.rect(8, h * 0.3, w - 8, h * 0.7, P.RED, radius=14)
    for x in (w * 0.1, w * 0.9):
        p.circle(x, h / 2, 9, P.YELLOW)


def _rope(p, w, h):
    """The swing's chain: a column of links as wide as the picture."""
    for y in range(8, int(h) - 8, 16):
        p.ellipse(w / 2, y + 8, w / 2 - 3, 9, (200, 170, 110), width=3, shade=0)


def _seat(p, w, h):
    p.rect(8, h * 0.25, w - 8, h * 0.75, P.RED, radius=12)
    p.line([(20, h / 2), (w - 20, h / 2)], P.YELLOW, 3)


SWING_PARTS = {
    1: ((364, 356), (110, 520), lambda p, w, h: _leg(p, w, h, 1)),
    2: ((867, 356), (110, 520), lambda p, w, h: _leg(p, w, h, -1)),
    3: ((839, 388), (100, 480), lambda p, w, h: _leg(p, w, h, -0.6)),
    4: ((392, 387), (100, 480), lambda p, w, h: _leg(p, w, h, 0.6)),
    5: ((617, 625), (600, 90), _bar),
    6: ((531, 436), (48, 360), _rope),
    7: ((704, 438), (48, 360), _rope),
    8: ((618, 242), (220, 50), _seat),
}


def _rail(p, w, h):
    p.stroke([(w * 0.15, 10), (w * 0.85, h - 10)], P.YELLOW, 16)


def _platform(p, w, h):
    p.rect(6, h * 0.2, w - 6, h * 0.8, P.GREEN, radius=10)


def _rail_x(k, y):
    """Where slide rail k (1 or 2) crosses the design height y: its line runs from 15% across and
    10 points down its picture to 85% across and 10 points up from its bottom."""
    (x, cy), (w, h), _ = SLIDE_PARTS[k]
    top, bottom = (x - w / 2 + w * 0.15, cy + h / 2 - 10), (x - w / 2 + w * 0.85, cy - h / 2 + 10)
    return top[0] + (top[1] - y) / (top[1] - bottom[1]) * (bottom[0] - top[0])


def _rung(target):
    """A rung from the left rail to the right one at its height, reaching 8 points past each."""

    def paint(p, w, h):
        x0 = target[0] - w / 2
        left, right = _rail_x(2, target[1]) - 8 - x0, _rail_x(1, target[1]) + 8 - x0
        p.rect(max(3, left), 3, min(w - 3, right), h - 3, P.WOOD, radius=8)

    return paint


# The chute is one band from the platform down to the ground, in design points; each of its three
# pieces draws the stretch of the band that lies in its own box, so the pieces join where their
# boxes overlap and the finished slide is one chute. Both nail holes, (623, 418) and (572, 207),
# lie on it.
CHUTE_PATH = [(672, 575), (640, 510), (622, 450), (612, 400), (600, 320), (585, 255), (562, 205),
              (520, 160), (450, 127), (370, 112), (290, 108)]
CHUTE_WIDTH = 50


def _chute_curve(steps=8):
    """The path through the chute's points, smoothed (Catmull-Rom)."""
    pts = [CHUTE_PATH[0]] + CHUTE_PATH + [CHUTE_PATH[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(steps):
            t = k / steps
            out.append(tuple(0.5 * (2 * p1[j] + (p2[j] - p0[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t +
                                    (3 * p1[j] - p0[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in (0, 1)))
    return out + [CHUTE_PATH[-1]]


def _chute_edges(curve):
    """The band's two sides: the path offset by half its width on either hand."""
    def normal(i):
        a = curve[max(i - 1, 0)]
        b = curve[min(i + 1, len(curve) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        return -dy / n, dx / n

    left, right = [], []
    for i, (x, y) in enumerate(curve):
        nx, ny = normal(i)
        left.append((x + nx * CHUTE_WIDTH / 2, y + ny * CHUTE_WIDTH / 2))
        right.append((x - nx * CHUTE_WIDTH / 2, y - ny * CHUTE_WIDTH / 2))
    return left, right


def _chute(target):
    def paint(p, w, h):
        x0, top = target[0] - w / 2, target[1] + h / 2
        local = lambda pts: [(x - x0, top - y) for x, y in pts]
        curve = _chute_curve()
        left, right = _chute_edges(curve)
        p.poly(local(left + right[::-1]), P.ORANGE)
        p.line(local(curve), draw.lighter(P.ORANGE, 0.4), 5)
        for side in (left, right):
            p.line(local(side), draw.darker(P.ORANGE, 0.25), 6)

    return paint


SLIDE_PARTS = {
    1: ((778, 400), (180, 400), _rail),
    2: ((717, 412), (180, 400), _rail),
    3: ((691, 573), (200, 60), _platform),
    4: ((740, 544), (110, 36), _rung((740, 544))),
    5: ((770, 489), (110, 36), _rung((770, 489))),
    6: ((798, 430), (110, 36), _rung((798, 430))),
    7: ((813, 368), (110, 36), _rung((813, 368))),
    8: ((822, 301), (110, 36), _rung((822, 301))),
    9: ((825, 235), (110, 36), _rung((825, 235))),
    10: ((612, 496), (200, 140), _chute((612, 496))),
    11: ((539, 330), (220, 200), _chute((539, 330))),
    12: ((431, 174), (340, 180), _chute((431, 174))),
}


def _mat(p, w, h):
    p.rect(6, h * 0.2, w - 6, h - 6, P.GRASS_DARK, radius=16)
    for x in range(40, int(w) - 30, 60):
        p.line([(x, h * 0.3), (x, h - 14)], draw.lighter(P.GRASS_DARK, 0.3), 4)


def _canopy(target):
    """The tent's cloth: orange and yellow stripes fanning down from the top, the doorway cut
    through it so that what is put in the tent shows."""

    def paint(p, w, h):
        apex, n = (w / 2, 8), 8
        for i in range(n):
            x0, x1 = 8 + (w - 16) * i / n, 8 + (w - 16) * (i + 1) / n
            p.poly([apex, (x1, h - 8), (x0, h - 8)], P.ORANGE if i % 2 else P.YELLOW, line=False, shade=0.05)
        p.poly([apex, (w - 8, h - 8), (8, h - 8)], P.ORANGE, alpha=0, shade=0, light=0)
        p.line([apex, (w - 8, h - 8), (8, h - 8), apex], draw.outline_of(P.ORANGE), 4)
        p.cut(_local(target, w, h, _doorway()))

    return paint


def _local(target, w, h, points):
    """Design points as a piece's own pixels, the piece centred at its target."""
    return [(x - (target[0] - w / 2), target[1] + h / 2 - y) for x, y in points]


def _back_wall(p, w, h):
    p.poly([(w / 2, 8), (w - 8, h - 8), (8, h - 8)], P.YELLOW)


RIDGE_BAND = 150


def _ridge(p, w, h):
    """The tent's top: a string of little flags across a 150 point band in the middle of the
    picture, and a flag on a pole that reaches the top edge."""
    top = (h - RIDGE_BAND) / 2.0
    sag = [(8 + (w - 16) * i / 10, top + RIDGE_BAND * 0.55 + 18 * math.sin(math.pi * i / 10)) for i in range(11)]
    p.line(sag, P.DARK, 3)
    for i, (a, b) in enumerate(zip(sag, sag[1:])):
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 34)
        p.poly([a, b, mid], RAINBOW[i % 8], width=2)
    p.line([(w / 2, top + RIDGE_BAND * 0.6), (w / 2, 4)], P.DARK, 5)
    p.poly([(w / 2, 3), (w / 2 + 60, 19), (w / 2, 37)], P.PINK)


ARCH_BAND = 200
ARCH_AT, ARCH_SIZE = (513, 253), (400, 216)


def _arch_foot(h):
    return h - (h - ARCH_BAND) / 2.0 - 6


def _doorway():
    """The doorway's opening in design points: half an ellipse standing on the arch's foot."""
    w, h = ARCH_SIZE
    pts = draw.ellipse_points(w / 2, _arch_foot(h), w * 0.3, ARCH_BAND * 0.7, 30, 180, 360)
    return [(ARCH_AT[0] - w / 2 + x, ARCH_AT[1] + h / 2 - y) for x, y in pts]


def _arch(p, w, h):
    """The doorway: an arch standing on the foot of a 200 point band in the middle of the picture,
    its top reaching the picture's top edge, open in the middle (the tent's inside shows)."""
    foot = _arch_foot(h)
    p.poly(draw.ellipse_points(w / 2, foot, w / 2 - 8, foot - 5, 30, 180, 360), P.PURPLE)
    opening = _local(ARCH_AT, w, h, _doorway())
    p.line(opening, (60, 40, 50), 6)
    p.cut(opening)


FLAP_BAND = 300


def _flap(p, w, h):
    """A round window in the tent's cloth, its flap rolled up above it; in a picture taller than
    the 300 point band, two ties hold the rolled flap up to the picture's top edge."""
    band = min(h, FLAP_BAND)
    top = (h - band) / 2.0
    cx, cy, r = w / 2, top + band * 0.55, min(w, band) * 0.32
    if top > 0:
        for dx in (-0.15, 0.15):
            p.line([(cx + dx * r, cy - r * 1.25), (cx + dx * r * 0.5, 4)], P.PINK, 7)
    p.circle(cx, cy, r, P.PINK)
    p.circle(cx, cy, r * 0.72, P.SKY, shade=0.05)
    p.line([(cx - r * 0.72, cy), (cx + r * 0.72, cy)], P.PINK, 6)
    p.line([(cx, cy - r * 0.72), (cx, cy + r * 0.72)], P.PINK, 6)
    p.rect(cx - r * 1.1, cy - r * 1.45, cx + r * 1.1, cy - r * 1.05, P.PINK, radius=r * 0.2)


TENT_PARTS = {
    1: ((513, 186), (520, 110), _mat),
    2: ((513, 411), (420, 360), _back_wall),
    3: ((513, 363), (600, 420), _canopy((513, 363))),
    4: ((513, 546), (480, 174), _ridge),
    5: (ARCH_AT, ARCH_SIZE, _arch),
    6: ((513, 412), (260, 380), _flap),
}


def build_piece(table, o):
    k = int(o.get("n"))
    _, (w, h), fn = table[k]
    p = Pic(w, h)
    fn(p, w, h)
    im = p.image()
    return draw.silhouette(im, alpha=120) if flag(o, "shadow") else im


@painter("swing_part")
def swing_part(w, h, o):
    return build_piece(SWING_PARTS, o)


@painter("slide_part")
def slide_part(w, h, o):
    return build_piece(SLIDE_PARTS, o)


@painter("tent_part")
def tent_part(w, h, o):
    return build_piece(TENT_PARTS, o)


def assembled(table, w, h, order=None):
    """The finished ride: every piece pasted at its target, scaled into a w x h picture."""
    from PIL import Image

    xs, ys = [], []
    for (x, y), (pw, ph), _ in table.values():
        xs += [x - pw / 2, x + pw / 2]
        ys += [y - ph / 2, y + ph / 2]
    canvas = assembled_at(table, ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2), order)
    canvas.thumbnail((w, h), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(canvas, ((w - canvas.width) // 2, (h - canvas.height) // 2))
    return out


def assembled_at(table, centre, order=None):
    """The finished ride at its pieces' own size, in a picture that the scene places with its
    centre at `centre` (design points): the cross-fade from the pieces to it neither jumps nor
    shrinks."""
    from PIL import Image

    cx, cy = centre
    hw = int(math.ceil(max(max(cx - (x - pw / 2), x + pw / 2 - cx) for (x, _), (pw, _), _ in table.values())))
    hh = int(math.ceil(max(max(cy - (y - ph / 2), y + ph / 2 - cy) for (_, y), (_, ph), _ in table.values())))
    canvas = Image.new("RGBA", (2 * hw, 2 * hh), (0, 0, 0, 0))
    for k in order or sorted(table):
        (x, y), (pw, ph), fn = table[k]
        p = Pic(pw, ph)
        fn(p, pw, ph)
        canvas.alpha_composite(p.image(), (int(round(x - pw / 2 - (cx - hw))), int(round(cy + hh - (y + ph / 2)))))
    return canvas


def ride_set(table, w, h, o, order):
    """A finished ride: where the scene places it (`at=x,y`), at its pieces' size; else fitted
    into w x h (the popups, the rides' frames)."""
    if "at" in o:
        return assembled_at(table, tuple(int(v) for v in o["at"].split(",")), order)
    return assembled(table, w, h, order)


@painter("swing_set")
def swing_set(w, h, o):
    return ride_set(SWING_PARTS, w, h, o, [4, 3, 1, 2, 6, 7, 8, 5])


@painter("slide_set")
def slide_set(w, h, o):
    return ride_set(SLIDE_PARTS, w, h, o, [1, 2, 4, 5, 6, 7, 8, 9, 3, 10, 11, 12])


@painter("tent_set")
def tent_set(w, h, o):
    return ride_set(TENT_PARTS, w, h, o, [1, 2, 3, 4, 5, 6])


@painter("nail_hole")
def nail_hole(w, h, o):
    p = Pic(w, h)
    p.circle(w / 2, h / 2, w * 0.3, P.DARK)
    return p.image()


@painter("nail")
def nail(w, h, o):
    """A nail going in: frame 1 standing, 2 half in, 3 driven home."""
    p = Pic(w, h)
    k = int(o.get("n") or 1)
    top = 6 + (k - 1) * h * 0.28
    p.rect(w * 0.15, top, w * 0.85, top + 10, P.METAL_DARK, radius=3)
    p.poly([(w * 0.4, top + 10), (w * 0.6, top + 10), (w * 0.52, h - 4), (w * 0.48, h - 4)], P.METAL)
    return p.image()


@painter("dog_in_tent")
def dog_in_tent(w, h, o):
    from . import figures

    return figures.dog_picture(w, h, lying=True)
