"""Full-screen backgrounds (1024 x 768) built from a few room and garden pieces.

Pictures are painted in PIL's y-down pixels; a design point (X, Y) of the game (y up) is the
pixel (X, 768 - Y). Furniture that a scene's sprites sit on (the sofa under the pillows, the
cabinet behind the doctor's drawers) is placed from those design points.
"""

import math

from . import draw
from . import palette as P
from .draw import Pic
from .registry import painter

H = 768


def Y(y):
    """Design y (origin bottom left) to picture y."""
    return H - y


def wall(p, colour, stripe=None, top=0, bottom=H):
    p.rect(0, top, p.w, bottom, colour, line=False, shade=0, light=0)
    if stripe:
        for x in range(0, p.w, 64):
            p.rect(x, top, x + 32, bottom, stripe, line=False, shade=0, light=0, alpha=60)


def floor(p, y, colour, boards=True):
    p.rect(0, y, p.w, H, colour, line=False, shade=0, light=0)
    p.rect(0, y - 14, p.w, y + 4, draw.darker(colour, 0.25), line=False, shade=0, light=0)
    if boards:
        for i, yy in enumerate(range(int(y) + 30, H, 44)):
            p.line([(0, yy), (p.w, yy)], draw.darker(colour, 0.15), 2)
            off = (i % 2) * 90
            for x in range(off, p.w, 180):
                p.line([(x, yy), (x, yy + 44)], draw.darker(colour, 0.15), 2)


def window(p, x0, y0, x1, y1, curtains=P.PINK, night=False):
    p.rect(x0 - 10, y0 - 10, x1 + 10, y1 + 10, P.WHITE, radius=6)
    sky = (60, 70, 130) if night else P.SKY
    p.rect(x0, y0, x1, y1, sky, line=False, shade=0, light=0)
    p.ellipse(x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.35, (x1 - x0) * 0.18, (y1 - y0) * 0.08, P.WHITE,
              line=False, shade=0, light=0)
    p.rect(x0 + (x1 - x0) / 2 - 4, y0, x0 + (x1 - x0) / 2 + 4, y1, P.WHITE, line=False, shade=0, light=0)
    p.rect(x0, y0 + (y1 - y0) / 2 - 4, x1, y0 + (y1 - y0) / 2 + 4, P.WHITE, line=False, shade=0, light=0)
    if curtains:
        for sx, xa in ((1, x0 - 24), (-1, x1 + 24)):
            xb = xa + sx * 46
            p.poly([(min(xa, xb), y0 - 20), (max(xa, xb), y0 - 20), (max(xa, xb) - sx * 10, y1 + 30),
                    (min(xa, xb) + sx * 6, y1 + 30)], curtains)
        p.rect(x0 - 40, y0 - 30, x1 + 40, y0 - 18, P.WOOD_DARK, radius=6)


def door(p, x0, y0, x1, y1, colour=P.WOOD):
    p.rect(x0 - 8, y0 - 8, x1 + 8, y1, P.WHITE, radius=4)
    p.rect(x0, y0, x1, y1, colour, radius=4)
    p.rect(x0 + 16, y0 + 16, x1 - 16, y0 + (y1 - y0) * 0.45, draw.lighter(colour, 0.15), radius=6)
    p.rect(x0 + 16, y0 + (y1 - y0) * 0.52, x1 - 16, y1 - 16, draw.lighter(colour, 0.15), radius=6)
    p.circle(x1 - 18, y0 + (y1 - y0) * 0.5, 7, P.YELLOW)


def rug(p, cx, cy, rx, ry, colour):
    p.ellipse(cx, cy, rx, ry, colour, shade=0.1)
    p.ellipse(cx, cy, rx * 0.8, ry * 0.75, draw.lighter(colour, 0.25), line=False, shade=0, light=0)


def sofa(p, x0, x1, seat_y, colour=P.PURPLE):
    """A sofa whose seat top is at picture y seat_y."""
    p.rect(x0 + 20, seat_y - 110, x1 - 20, seat_y + 20, draw.darker(colour, 0.1), radius=30)  # back
    p.rect(x0 + 30, seat_y, x1 - 30, seat_y + 60, colour, radius=18)  # seat
    for x in (x0, x1 - 60):
        p.rect(x, seat_y - 40, x + 60, seat_y + 70, colour, radius=26)  # arms
    for x in (x0 + 40, x1 - 60):
        p.rect(x, seat_y + 60, x + 20, seat_y + 84, P.WOOD_DARK, radius=4)


def picture_frame(p, cx, cy, w, h):
    p.rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, P.WOOD, radius=6)
    p.rect(cx - w / 2 + 10, cy - h / 2 + 10, cx + w / 2 - 10, cy + h / 2 - 10, P.SKY, radius=2, light=0)
    p.poly([(cx - w / 2 + 10, cy + h / 2 - 10), (cx - w * 0.1, cy - h * 0.1), (cx + w * 0.2, cy + h / 2 - 10)],
           P.GRASS, width=1.5)


def sky(p, bottom, colour=P.SKY):
    for i in range(16):
        y0 = bottom * i / 16
        p.rect(0, y0, p.w, y0 + bottom / 16 + 1, draw.mix(draw.lighter(colour, 0.5), colour, i / 15), line=False,
               shade=0, light=0)


def cloud(p, cx, cy, s):
    for dx, dy, r in ((-0.9, 0.1, 0.5), (-0.3, -0.25, 0.65), (0.35, -0.1, 0.6), (0.9, 0.15, 0.45)):
        p.circle(cx + dx * s, cy + dy * s, r * s, P.WHITE, line=(200, 220, 235), width=2, shade=0.06)
    p.rect(cx - s * 0.9, cy, cx + s * 0.9, cy + s * 0.55, P.WHITE, line=False, shade=0, light=0)


def sun(p, cx, cy, r):
    for a in range(0, 360, 30):
        pts = [(cx + math.cos(math.radians(a)) * r * 1.25, cy + math.sin(math.radians(a)) * r * 1.25),
               (cx + math.cos(math.radians(a)) * r * 1.6, cy + math.sin(math.radians(a)) * r * 1.6)]
        p.line(pts, P.ORANGE, 6)
    p.circle(cx, cy, r, P.YELLOW)


def hills(p, y, colour=P.GRASS):
    p.poly([(0, y + 40)] + [(x, y + 30 * math.sin(x / 130.0)) for x in range(0, p.w + 1, 32)] +
           [(p.w, H), (0, H)], draw.lighter(colour, 0.25), line=False)
    p.rect(0, y + 60, p.w, H, colour, line=False, shade=0, light=0)


def tree(p, x, ground, s=1.0):
    p.rect(x - 14 * s, ground - 120 * s, x + 14 * s, ground, P.BROWN, radius=6 * s)
    for dx, dy, r in ((-40, -150, 60), (40, -150, 60), (0, -200, 70), (0, -130, 55)):
        p.circle(x + dx * s, ground + dy * s, r * s, P.GREEN, shade=0.2)


def flowers(p, y, seed=3, depth=60):
    """Flowers with their heads from y to y + depth (their stems 16 lower)."""
    for i in range(18):
        x = (i * 97 + seed * 31) % p.w
        yy = y + (i * 37 % depth)
        p.line([(x, yy), (x, yy + 16)], P.GRASS_DARK, 3)
        p.circle(x, yy, 7, (P.PINK, P.YELLOW, P.WHITE, P.PURPLE)[i % 4], width=1.5, shade=0)


def house(p, x0, x1, ground, top):
    p.rect(x0, top, x1, ground, P.WALL_2, radius=4)
    p.poly([(x0 - 30, top + 10), ((x0 + x1) / 2, top - 150), (x1 + 30, top + 10)], P.RED)
    door(p, (x0 + x1) / 2 - 55, ground - 200, (x0 + x1) / 2 + 55, ground, P.BLUE)
    window(p, x0 + 40, top + 50, x0 + 170, top + 160, curtains=None)
    window(p, x1 - 170, top + 50, x1 - 40, top + 160, curtains=None)


def shelf(p, x0, x1, y, items):
    p.rect(x0, y, x1, y + 14, P.WOOD, radius=3)
    x = x0 + 16
    for i in range(items):
        c = (P.RED, P.BLUE, P.YELLOW, P.GREEN, P.PURPLE)[i % 5]
        p.rect(x, y - 40 - (i % 3) * 6, x + 18, y, c, radius=3)
        x += 24


def tiles(p, top, bottom, colour=P.TILE, size=64):
    p.rect(0, top, p.w, bottom, colour, line=False, shade=0, light=0)
    for x in range(0, p.w + 1, size):
        p.line([(x, top), (x, bottom)], draw.darker(colour, 0.12), 2)
    for y in range(int(top), int(bottom) + 1, size):
        p.line([(0, y), (p.w, y)], draw.darker(colour, 0.12), 2)


def bench(p, x0, x1, top, colour=P.WOOD):
    p.rect(x0, top, x1, top + 40, colour, radius=8)
    for x in (x0 + 20, x1 - 50):
        p.rect(x, top + 40, x + 30, H - 20, draw.darker(colour, 0.2), radius=6)


SCENES = {}


def scene(kind):
    def register(fn):
        SCENES[kind] = fn
        return fn

    return register


@painter("scene")
def paint_scene(w, h, o):
    p = Pic(w, h)
    SCENES[o.get("kind")](p)
    return p.image()


@scene("title")
def _title(p):
    sky(p, 520)
    sun(p, 880, 110, 50)
    cloud(p, 220, 120, 60)
    cloud(p, 620, 90, 45)
    hills(p, 470)
    flowers(p, 560)
    tree(p, 960, 640, 1.1)


@scene("menu")
def _menu(p):
    wall(p, P.WALL, P.WALL_2)
    window(p, 380, 90, 700, 330)
    picture_frame(p, 150, 160, 120, 100)
    picture_frame(p, 900, 170, 110, 130)
    floor(p, Y(200), P.FLOOR)
    rug(p, 520, Y(80), 360, 60, P.TEAL)


@scene("levels")
def _levels(p):
    sky(p, 768, (150, 210, 245))
    cloud(p, 120, 60, 40)
    cloud(p, 520, 40, 34)
    cloud(p, 900, 70, 44)
    hills(p, 620)
    # two wooden boards on which the level icons stand
    for y in (Y(500), Y(170)):
        p.rect(20, y - 150, 1004, y + 150, P.CREAM, radius=40, shade=0.1, alpha=150, line=P.WOOD, width=6)


@scene("loading")
def _loading(p):
    sky(p, 768, (255, 214, 150))
    sun(p, 512, 300, 120)
    hills(p, 560, P.GRASS)
    for x in (120, 300, 720, 900):
        tree(p, x, 640, 0.8)


@scene("outside")
def _outside(p):
    sky(p, Y(150) + 4)  # down under the grass's edge: no strip is left see-through
    sun(p, 110, 90, 45)
    cloud(p, 420, 110, 50)
    cloud(p, 880, 70, 40)
    house(p, 560, 960, Y(150), Y(560))
    tree(p, 220, Y(150), 1.2)
    p.rect(0, Y(150), 1024, 768, P.GRASS, line=False, shade=0, light=0)
    p.rect(0, Y(110), 1024, Y(40), (214, 196, 170), line=False, shade=0.1)  # the path along the house
    for x in range(0, 1024, 120):
        p.ellipse(x + 30, Y(75), 40, 10, (196, 176, 150), line=False, shade=0, light=0)
    for x in range(0, 1024, 80):
        p.ellipse(x + 20, Y(40) + 20, 18, 6, P.MUD, line=False, shade=0, light=0, alpha=180)  # puddles
    flowers(p, Y(150) + 6, 5, depth=18)  # on the grass strip, their stems ending above the path


@scene("room")
def _room(p):
    wall(p, P.WALL, P.WALL_2, bottom=Y(300))
    window(p, 60, 90, 300, 280, curtains=P.TEAL)
    door(p, 900, Y(640), 1010, Y(300))
    floor(p, Y(300), P.FLOOR)
    rug(p, 600, Y(190), 300, 70, P.PINK)
    sofa(p, 470, 800, Y(390), P.PURPLE)


@scene("room_front")
def _room_front(p):
    # the foreground pieces of the living room: a pot plant in the corner and the door frame
    p.rect(940, 640, 1000, 768, P.ORANGE, radius=8)
    for dx, dy, r in ((-20, -30, 40), (20, -40, 38), (0, -70, 42)):
        p.circle(970 + dx, 640 + dy, r, P.GREEN)
    p.rect(888, Y(648), 900, Y(300), P.WHITE, line=(120, 100, 90), width=2)


@scene("bathroom")
def _bathroom(p):
    tiles(p, 0, Y(200), P.TILE)
    tiles(p, 0, 150, draw.lighter(P.TILE, 0.4))
    p.rect(0, Y(200) - 10, 1024, Y(200) + 6, P.TEAL, line=False, shade=0, light=0)
    p.rect(0, Y(200), 1024, 768, (170, 200, 215), line=False, shade=0, light=0)
    for x in range(0, 1024, 80):
        p.line([(x, Y(200)), (x - 60, 768)], (150, 180, 196), 2)
    window(p, 720, 60, 900, 200, curtains=None)
    p.rect(470, Y(680), 512, Y(470), P.METAL, radius=8)  # the shower's pipe
    p.ellipse(880, Y(560), 50, 80, (220, 240, 250), shade=0.1)  # mirror
    p.rect(800, Y(470), 960, Y(420), P.WHITE, radius=10)  # shelf
    shelf(p, 800, 960, Y(470), 4)
    p.rect(150, Y(620), 240, Y(600), P.METAL, radius=4)  # towel rail


@scene("doctor")
def _doctor(p):
    wall(p, (214, 238, 220), (196, 226, 206), bottom=Y(330))
    window(p, 420, 80, 640, 260, curtains=P.YELLOW)
    floor(p, Y(330), P.FLOOR)
    rug(p, 520, Y(160), 330, 60, P.BLUE)
    # the cabinet whose two drawers the player opens
    p.rect(130, Y(330), 350, Y(140), P.WOOD, radius=10)
    for y in (259, 216):
        p.rect(142, Y(y + 20), 338, Y(y - 20), draw.lighter(P.WOOD, 0.15), radius=6)
        p.circle(240, Y(y), 8, P.YELLOW)
    p.rect(120, Y(345), 360, Y(325), P.WOOD_DARK, radius=6)
    p.rect(170, Y(420), 300, Y(345), (250, 250, 250), radius=8)  # a first-aid box on it
    p.rect(225, Y(405), 245, Y(360), P.RED, line=False, shade=0, light=0)
    p.rect(212, Y(392), 258, Y(373), P.RED, line=False, shade=0, light=0)
    picture_frame(p, 860, 200, 130, 110)


@scene("garage")
def _garage(p):
    wall(p, (236, 226, 206), (222, 208, 184), bottom=Y(180))
    for y in range(40, Y(180), 60):
        p.line([(0, y), (1024, y)], (210, 196, 172), 3)
    p.rect(0, Y(180), 1024, 768, (178, 170, 160), line=False, shade=0, light=0)  # concrete floor
    p.rect(0, Y(180) - 8, 1024, Y(180) + 4, (150, 140, 130), line=False, shade=0, light=0)
    window(p, 420, 60, 660, 200, curtains=None)
    p.rect(880, Y(500), 990, Y(380), (150, 150, 150), radius=8)  # the tap's wall plate
    p.rect(40, 60, 260, 250, (140, 110, 80), radius=6)  # tool board
    for i, x in enumerate(range(70, 240, 44)):
        p.rect(x, 100, x + 12, 170 + (i % 2) * 30, P.METAL_DARK, radius=3)


@scene("living")
def _living(p):
    wall(p, (250, 226, 200), (242, 214, 180), bottom=Y(300))
    window(p, 620, 80, 840, 250, curtains=P.BLUE)
    floor(p, Y(300), P.FLOOR)
    rug(p, 560, Y(170), 320, 70, P.GREEN)
    p.rect(890, Y(300), 1020, Y(200), P.WOOD_DARK, radius=8)  # tv stand
    sofa(p, 420, 760, Y(370), P.ORANGE)
    picture_frame(p, 300, 170, 120, 100)


@scene("study")
def _study(p):
    wall(p, (206, 226, 246), (192, 214, 238), bottom=Y(260))
    window(p, 700, 70, 920, 240, curtains=P.ORANGE)
    floor(p, Y(260), P.FLOOR)
    shelf(p, 60, 300, 200, 9)
    shelf(p, 60, 300, 300, 8)
    p.rect(100, 380, 260, 470, P.WHITE, radius=6)  # a timetable on the wall
    for i in range(4):
        p.line([(115, 400 + i * 18), (245, 400 + i * 18)], P.BLUE, 3)


@scene("yard")
def _yard(p):
    sky(p, 430)
    cloud(p, 300, 100, 46)
    cloud(p, 800, 70, 40)
    hills(p, 380)
    p.rect(0, Y(300), 1024, 768, P.GRASS, line=False, shade=0, light=0)
    for x in range(0, 1024, 70):
        p.rect(x + 10, Y(380), x + 40, Y(300), P.WHITE, radius=6)  # fence
    p.rect(0, Y(360), 1024, Y(345), P.WHITE, line=False)
    tree(p, 120, Y(300), 1.0)
    flowers(p, Y(250), 2)


@scene("workshop")
def _workshop(p):
    wall(p, (226, 214, 238), (214, 200, 230), bottom=Y(110))
    window(p, 60, 80, 260, 240, curtains=None)
    p.rect(0, Y(110), 1024, 768, P.FLOOR, line=False, shade=0, light=0)
    # the workbench the robot stands on
    p.rect(230, Y(120), 790, Y(80), P.WOOD, radius=10)
    for x in (260, 730):
        p.rect(x, Y(80), x + 30, 760, P.WOOD_DARK, radius=6)
    p.rect(820, 100, 990, 300, (140, 110, 80), radius=6)  # tool board
    for i, x in enumerate(range(850, 980, 40)):
        p.rect(x, 130, x + 12, 200 + (i % 2) * 40, P.METAL_DARK, radius=3)


@scene("park")
def _park(p):
    sky(p, 520)
    sun(p, 920, 90, 44)
    cloud(p, 200, 90, 44)
    cloud(p, 600, 60, 36)
    hills(p, 430)
    p.rect(0, Y(180), 1024, 768, P.GRASS, line=False, shade=0, light=0)
    p.ellipse(560, Y(60), 420, 50, (220, 196, 150), line=False, shade=0.05)  # sand
    tree(p, 60, Y(180), 1.1)
    flowers(p, Y(120), 4)
