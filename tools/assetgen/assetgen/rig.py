"""Skeletons: bones, region attachments and animations, written as Spine 3.7 JSON with a
libGDX atlas, and posed in Python to paint sprites that match the skeletons exactly.

Coordinates follow Spine: data units, y up, rotations counter-clockwise in degrees. A region's
attachment places the centre of its picture at (x, y) in its bone's space. Animation values
are relative to the setup pose (rotate adds an angle, translate adds an offset, scale
multiplies), as the engine applies them.
"""

import json
import math

from PIL import Image

from . import draw


class Bone:
    def __init__(self, name, parent, x=0.0, y=0.0, rotation=0.0, length=0.0, sx=1.0, sy=1.0):
        self.name, self.parent = name, parent
        self.x, self.y, self.rotation, self.length = x, y, rotation, length
        self.sx, self.sy = sx, sy


class Slot:
    def __init__(self, name, bone, attachment, regions, colour="ffffffff"):
        # regions: {attachment name: (region name, x, y, rotation)}
        self.name, self.bone, self.attachment = name, bone, attachment
        self.regions, self.colour = regions, colour


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.slots = []
        self.images = {}  # region name -> RGBA picture (data units = pixels)
        self.animations = {}  # name -> {"duration", "bones": {...}, "slots": {...}}

    # -- building --------------------------------------------------------------------------
    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0):
        self.bones.append(Bone(name, parent, x, y, rotation, length))
        return name

    def region(self, name, image):
        self.images[name] = image
        return name

    def slot(self, name, bone, image=None, x=0.0, y=0.0, rotation=0.0, extra=None):
        """A slot showing one region; `extra` adds further attachments (name -> (image, x, y))."""
        regions = {}
        if image is not None:
            self.images[name] = image
            regions[name] = (name, x, y, rotation)
        for att, (im, ax, ay) in (extra or {}).items():
            self.images[att] = im
            regions[att] = (att, ax, ay, rotation)
        first = name if image is not None else None
        self.slots.append(Slot(name, bone, first, regions))
        return name

    def animation(self, name, duration, bones=None, slots=None):
        self.animations[name] = {"duration": duration, "bones": bones or {}, "slots": slots or {}}

    # -- posing ----------------------------------------------------------------------------
    def _bone(self, name):
        for b in self.bones:
            if b.name == name:
                return b
        raise KeyError(name)

    def pose(self, animation=None, t=0.0):
        """World matrices of the bones and the visible attachment of every slot at time t."""
        anim = self.animations.get(animation) if animation else None
        world = {}
        for b in self.bones:
            x, y, rot, sx, sy = b.x, b.y, b.rotation, b.sx, b.sy
            if anim and b.name in anim["bones"]:
                tl = anim["bones"][b.name]
                if "rotate" in tl:
                    rot += _sample(tl["rotate"], t)[0]
                if "translate" in tl:
                    dx, dy = _sample(tl["translate"], t)
                    x, y = x + dx, y + dy
                if "scale" in tl:
                    fx, fy = _sample(tl["scale"], t)
                    sx, sy = sx * fx, sy * fy
            local = _affine(x, y, rot, sx, sy)
            world[b.name] = _mul(world[b.parent], local) if b.parent else local
        visible = {}
        for s in self.slots:
            att = s.attachment
            if anim and s.name in anim["slots"]:
                keys = anim["slots"][s.name].get("attachment", [])
                for k in keys:
                    if k[0] <= t + 1e-9:
                        att = k[1]
            visible[s.name] = att
        return world, visible

    def quads(self, animation=None, t=0.0):
        """(image, matrix) for every visible region in draw order; the matrix maps the
        region's centred, y-up pixel coordinates to skeleton space."""
        world, visible = self.pose(animation, t)
        out = []
        for s in self.slots:
            att = visible[s.name]
            if att is None or att not in s.regions:
                continue
            region, x, y, rot = s.regions[att]
            m = _mul(world[s.bone], _affine(x, y, rot, 1.0, 1.0))
            out.append((self.images[region], m))
        return out

    def bounds(self, animation=None, t=0.0):
        xs, ys = [], []
        for im, m in self.quads(animation, t):
            hw, hh = im.width / 2.0, im.height / 2.0
            for cx, cy in ((-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)):
                px, py = _apply(m, cx, cy)
                xs.append(px)
                ys.append(py)
        return min(xs), min(ys), max(xs), max(ys)

    def render(self, animation=None, t=0.0, scale=1.0, box=None, flip=False):
        """Paints the pose. box = (x0, y0, x1, y1) in skeleton units (defaults to the pose's
        bounds); returns the picture and the skeleton origin's pixel in it."""
        if box is None:
            box = self.bounds(animation, t)
        x0, y0, x1, y1 = box
        w = max(1, int(math.ceil((x1 - x0) * scale)))
        h = max(1, int(math.ceil((y1 - y0) * scale)))
        k = scale * draw.SS
        canvas = Image.new("RGBA", (w * draw.SS, h * draw.SS), (0, 0, 0, 0))
        for im, m in self.quads(animation, t):
            if flip:
                m = _mul(_affine(0, 0, 0, -1, 1), m)
            # output pixel (u, v) -> skeleton (X, Y) -> region centred (lx, ly) -> region pixel
            inv = _inv(m)
            # X = u / k + x0 ; Y = y1 - v / k
            a, b, c = inv[0], inv[1], inv[2]
            d, e, f = inv[3], inv[4], inv[5]
            hw, hh = im.width / 2.0, im.height / 2.0
            # i = lx + hw, j = hh - ly
            ci = (a / k, -b / k, a * x0 + b * y1 + c + hw)
            cj = (-d / k, e / k, -(d * x0 + e * y1 + f) + hh)
            big = im.transform(canvas.size, Image.AFFINE, ci + cj, resample=Image.BICUBIC)
            canvas.alpha_composite(big)
        out = canvas.resize((w, h), Image.LANCZOS)
        return out, (-x0 * scale, y1 * scale)

    # -- writing ---------------------------------------------------------------------------
    def pack(self):
        """Shelf-packs the regions into one page; returns (page picture, {region: (x, y)})."""
        names = sorted(self.images, key=lambda n: (-self.images[n].height, n))
        pad = 2
        widest = max(self.images[n].width for n in names)
        total = sum((self.images[n].width + pad) * (self.images[n].height + pad) for n in names)
        page_w = 256
        while page_w < widest + pad * 2 or page_w * page_w < total * 1.3:
            page_w *= 2
        x = y = pad
        shelf = 0
        places = {}
        for n in names:
            im = self.images[n]
            if x + im.width + pad > page_w:
                x = pad
                y += shelf + pad
                shelf = 0
            places[n] = (x, y)
            x += im.width + pad
            shelf = max(shelf, im.height)
        page_h = y + shelf + pad
        page_h = (page_h + 3) // 4 * 4
        page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
        for n in names:
            page.alpha_composite(self.images[n], places[n])
        return page, places

    def atlas_text(self, page_name, page, places):
        lines = ["", page_name, "size: %d,%d" % page.size, "format: RGBA8888",
                 "filter: Linear,Linear", "repeat: none"]
        for n in sorted(places):
            im = self.images[n]
            x, y = places[n]
            lines += [n, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % im.size,
                      "  orig: %d, %d" % im.size, "  offset: 0, 0", "  index: -1"]
        return "\n".join(lines) + "\n"

    def json_text(self):
        x0, y0, x1, y1 = self.bounds()
        doc = {
            "skeleton": {"hash": self.name, "spine": "3.7.94", "width": _r(x1 - x0),
                         "height": _r(y1 - y0), "images": ""},
            "bones": [],
            "slots": [],
            "skins": {"default": {}},
            "animations": {},
        }
        for b in self.bones:
            e = {"name": b.name}
            if b.parent:
                e["parent"] = b.parent
            if b.length:
                e["length"] = _r(b.length)
            for key, v, default in (("x", b.x, 0), ("y", b.y, 0), ("rotation", b.rotation, 0)):
                if abs(v - default) > 1e-9:
                    e[key] = _r(v)
            doc["bones"].append(e)
        for s in self.slots:
            e = {"name": s.name, "bone": s.bone}
            if s.colour != "ffffffff":
                e["color"] = s.colour
            if s.attachment:
                e["attachment"] = s.attachment
            doc["slots"].append(e)
            atts = {}
            for att, (region, x, y, rot) in s.regions.items():
                im = self.images[region]
                a = {"x": _r(x), "y": _r(y), "width": im.width, "height": im.height}
                if region != att:
                    a["name"] = region
                if rot:
                    a["rotation"] = _r(rot)
                atts[att] = a
            doc["skins"]["default"][s.name] = atts
        for name, anim in self.animations.items():
            a = {}
            if anim["bones"]:
                a["bones"] = {}
                for bone, tl in anim["bones"].items():
                    e = {}
                    if "rotate" in tl:
                        e["rotate"] = [{"time": _r(k[0], 4), "angle": _r(k[1])} for k in tl["rotate"]]
                    for kind in ("translate", "scale"):
                        if kind in tl:
                            e[kind] = [{"time": _r(k[0], 4), "x": _r(k[1], 4), "y": _r(k[2], 4)}
                                       for k in tl[kind]]
                    a["bones"][bone] = e
            if anim["slots"]:
                a["slots"] = {}
                for slot, tl in anim["slots"].items():
                    a["slots"][slot] = {
                        "attachment": [{"time": _r(k[0], 4), "name": k[1]} for k in tl["attachment"]]
                    }
            doc["animations"][name] = a
        return json.dumps(doc, indent=1) + "\n"


def _r(v, nd=2):
    v = round(float(v), nd)
    if v == int(v):
        return int(v)
    return v


def _sample(keys, t):
    """Linear interpolation of (time, value...) keys at t (held outside the key range)."""
    if t <= keys[0][0]:
        return keys[0][1:]
    for a, b in zip(keys, keys[1:]):
        if a[0] <= t <= b[0]:
            u = (t - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0.0
            return tuple(av + (bv - av) * u for av, bv in zip(a[1:], b[1:]))
    return keys[-1][1:]


def _affine(x, y, rot, sx, sy):
    a = math.radians(rot)
    c, s = math.cos(a), math.sin(a)
    return (c * sx, -s * sy, x, s * sx, c * sy, y)


def _mul(p, q):
    a, b, c, d, e, f = p
    g, h, i, j, k, l = q
    return (a * g + b * j, a * h + b * k, a * i + b * l + c, d * g + e * j, d * h + e * k, d * i + e * l + f)


def _apply(m, x, y):
    return m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]


def _inv(m):
    a, b, c, d, e, f = m
    det = a * e - b * d
    ia, ib, id_, ie = e / det, -b / det, -d / det, a / det
    return (ia, ib, -(ia * c + ib * f), id_, ie, -(id_ * c + ie * f))


def cycle(duration, values, key=lambda v: (v,)):
    """Keys spread evenly over a loop whose last key repeats the first (a seamless cycle)."""
    n = len(values)
    keys = [(duration * i / n,) + key(v) for i, v in enumerate(values)]
    keys.append((duration,) + key(values[0]))
    return keys


def rot(duration, *angles):
    return {"rotate": cycle(duration, list(angles))}


def move(duration, *offsets):
    return {"translate": cycle(duration, list(offsets), key=lambda v: tuple(v))}


def grow(duration, *factors):
    return {"scale": cycle(duration, list(factors), key=lambda v: tuple(v))}


def blink(duration, frames):
    """Attachment keys: frames is a list of attachment names shown in equal steps."""
    n = len(frames)
    return {"attachment": [(duration * i / n, f) for i, f in enumerate(frames)]}
