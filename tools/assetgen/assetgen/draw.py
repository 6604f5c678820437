"""Flat-cartoon drawing primitives shared by every picture of the pack.

A Pic is drawn at SS times its final size and shrunk once at the end, which gives smooth
edges without any antialiasing support in ImageDraw. Coordinates are the final picture's
pixels with y pointing down (PIL's convention); every shape gets a soft dark outline, a
darker crescent on its lower right and a light one on its upper left, so that all pictures
share one look without each painter repeating it.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFont

SS = 2
OUTLINE = 3.0

FONT_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"


def rgb(c):
    if isinstance(c, str):
        c = c.lstrip("#")
        return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4)) + (255,)
    if len(c) == 3:
        return tuple(c) + (255,)
    return tuple(c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def darker(c, t=0.3):
    return mix(c, (40, 22, 16, rgb(c)[3]), t)


def lighter(c, t=0.3):
    return mix(c, (255, 250, 235, rgb(c)[3]), t)


def outline_of(c):
    """The soft dark outline that goes with a fill: a deep warm shade of the same hue."""
    return mix(c, (45, 26, 20, 255), 0.72)[:3] + (255,)


def _bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def ellipse_points(cx, cy, rx, ry, n=48, start=0.0, end=360.0):
    pts = []
    for i in range(n + 1):
        a = math.radians(start + (end - start) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def rotate_points(points, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


class Pic:
    """A picture being painted; `image()` returns the finished RGBA picture."""

    def __init__(self, w, h, bg=None):
        self.w, self.h = int(w), int(h)
        self.img = Image.new("RGBA", (self.w * SS, self.h * SS), rgb(bg) if bg else (0, 0, 0, 0))

    # -- low level -------------------------------------------------------------------------
    def _local(self, box, margin):
        x0 = int(math.floor(box[0] * SS - margin))
        y0 = int(math.floor(box[1] * SS - margin))
        x1 = int(math.ceil(box[2] * SS + margin))
        y1 = int(math.ceil(box[3] * SS + margin))
        return x0, y0, max(x1 - x0, 1), max(y1 - y0, 1)

    def _paint_mask(self, kind, geom, size, off):
        mask = Image.new("L", size, 0)
        d = ImageDraw.Draw(mask)
        self._draw_kind(d, kind, geom, off, fill=255)
        return mask

    def _draw_kind(self, d, kind, geom, off, fill=None, outline=None, width=0):
        ox, oy = off
        if kind == "poly":
            pts = [((x * SS) - ox, (y * SS) - oy) for x, y in geom]
            if fill is not None:
                d.polygon(pts, fill=fill)
            if outline is not None:
                d.line(pts + [pts[0]], fill=outline, width=width, joint="curve")
                r = width / 2.0
                for x, y in pts:
                    d.ellipse([x - r, y - r, x + r, y + r], fill=outline)
        elif kind == "ellipse":
            x0, y0, x1, y1 = geom
            box = [x0 * SS - ox, y0 * SS - oy, x1 * SS - ox, y1 * SS - oy]
            d.ellipse(box, fill=fill, outline=outline, width=width)
        elif kind == "rect":
            (x0, y0, x1, y1), radius = geom
            box = [x0 * SS - ox, y0 * SS - oy, x1 * SS - ox, y1 * SS - oy]
            r = min(radius * SS, (box[2] - box[0]) / 2, (box[3] - box[1]) / 2)
            d.rounded_rectangle(box, radius=max(r, 0), fill=fill, outline=outline, width=width)

    def _geom_box(self, kind, geom):
        if kind == "poly":
            return _bbox(geom)
        if kind == "ellipse":
            return geom
        return geom[0]

    # -- shapes ----------------------------------------------------------------------------
    def shape(self, kind, geom, fill, line=None, width=OUTLINE, shade=0.22, light=0.18, alpha=255):
        fill = rgb(fill)
        if alpha != 255:
            fill = fill[:3] + (alpha,)
        box = self._geom_box(kind, geom)
        margin = width * SS + 4
        x0, y0, w, h = self._local(box, margin)
        off = (x0, y0)
        mask = self._paint_mask(kind, geom, (w, h), off)
        layer = Image.new("RGBA", (w, h), fill)
        layer.putalpha(ImageChops.multiply(mask, Image.new("L", (w, h), fill[3])))
        bw = box[2] - box[0]
        bh = box[3] - box[1]
        d = max(2, int(min(bw, bh) * SS * 0.12))
        if shade and min(bw, bh) > 6:
            shifted = ImageChops.offset(mask, -d, -d)
            crescent = ImageChops.subtract(mask, shifted)
            dark = Image.new("RGBA", (w, h), darker(fill, 0.45))
            dark.putalpha(crescent.point(lambda v: int(v * shade)))
            layer = Image.alpha_composite(layer, dark)
        if light and min(bw, bh) > 10:
            dl = max(2, d // 2)
            shifted = ImageChops.offset(mask, dl, dl)
            crescent = ImageChops.subtract(mask, shifted)
            lite = Image.new("RGBA", (w, h), lighter(fill, 0.8))
            lite.putalpha(crescent.point(lambda v: int(v * light)))
            layer = Image.alpha_composite(layer, lite)
        if line is not False and width > 0:
            col = rgb(line) if line else outline_of(fill)
            if alpha != 255:
                col = col[:3] + (min(255, alpha + 40),)
            ld = ImageDraw.Draw(layer)
            self._draw_kind(ld, kind, geom, off, outline=col, width=max(1, int(width * SS)))
        self.img.alpha_composite(layer, (max(x0, 0), max(y0, 0)), (max(-x0, 0), max(-y0, 0)))
        return self

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        return self.shape("ellipse", (cx - rx, cy - ry, cx + rx, cy + ry), fill, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        return self.ellipse(cx, cy, r, r, fill, **kw)

    def rect(self, x0, y0, x1, y1, fill, radius=0, **kw):
        return self.shape("rect", ((x0, y0, x1, y1), radius), fill, **kw)

    def poly(self, points, fill, **kw):
        return self.shape("poly", list(points), fill, **kw)

    def line(self, points, colour, width=4, alpha=255):
        c = rgb(colour)
        if alpha != 255:
            c = c[:3] + (alpha,)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        pts = [(x * SS, y * SS) for x, y in points]
        d.line(pts, fill=c, width=max(1, int(width * SS)), joint="curve")
        r = width * SS / 2.0
        for x, y in (pts[0], pts[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=c)
        self.img.alpha_composite(layer)
        return self

    def ring(self, cx, cy, rx, ry, colour, width=4):
        """An ellipse's rim only (coils, links, tyre walls), with the soft outline."""
        pts = ellipse_points(cx, cy, rx, ry, 64)
        self.line(pts, outline_of(colour), width + OUTLINE * 1.5)
        self.line(pts, colour, width)
        return self

    def stroke(self, points, colour, width=8, line=None):
        """A thick line with its own outline (ropes, wires, hoses, limbs)."""
        col = rgb(line) if line else outline_of(colour)
        self.line(points, col, width + OUTLINE * 2)
        self.line(points, colour, width)
        self.line([(x - width * 0.18, y - width * 0.18) for x, y in points], lighter(colour, 0.35), width * 0.3)
        return self

    def text(self, cx, cy, s, size, fill=(255, 255, 255), line=(60, 30, 20), bold=True, width=3):
        font = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, int(size * SS))
        d = ImageDraw.Draw(self.img)
        d.text(
            (cx * SS, cy * SS),
            s,
            font=font,
            fill=rgb(fill),
            anchor="mm",
            stroke_width=int(width * SS),
            stroke_fill=rgb(line),
        )
        return self

    def cut(self, points):
        """Erases a polygon: a hole through which whatever lies under the picture shows."""
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).polygon([(x * SS, y * SS) for x, y in points], fill=255)
        self.img.putalpha(ImageChops.subtract(self.img.getchannel("A"), mask))
        return self

    def paste(self, im, x, y):
        """Pastes a finished picture (final scale) with its top-left corner at (x, y)."""
        big = im.resize((im.width * SS, im.height * SS), Image.LANCZOS)
        self.img.alpha_composite(big, (int(x * SS), int(y * SS)))
        return self

    def paste_big(self, big, x, y):
        """Pastes a picture that is already at the supersampled scale."""
        self.img.alpha_composite(big, (int(round(x * SS)), int(round(y * SS))))
        return self

    def image(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def greyscale(im):
    """The locked look: the picture in grey, with its own alpha."""
    grey = im.convert("L").convert("RGBA")
    grey.putalpha(im.getchannel("A"))
    return grey


def tint(im, colour, amount):
    over = Image.new("RGBA", im.size, rgb(colour))
    out = Image.blend(im, over, amount)
    out.putalpha(im.getchannel("A"))
    return out


def with_alpha(im, factor):
    out = im.copy()
    out.putalpha(im.getchannel("A").point(lambda v: int(v * factor)))
    return out


def silhouette(im, colour=(70, 50, 45), alpha=110):
    """A faint flat outline picture of a piece (where a dragged part belongs)."""
    a = im.getchannel("A")
    out = Image.new("RGBA", im.size, rgb(colour)[:3] + (255,))
    out.putalpha(a.point(lambda v: alpha if v > 40 else 0))
    return out
