"""The painter registry: manifest rows name a painter, the modules register them here.

A painter takes (w, h, o) -- the picture's size in points and the row's options (strings,
plus the family's `n`, `index` and `count`) -- and returns an RGBA PIL picture of that size
(rows with size 0 x 0 choose their own size).
"""

PAINTERS = {}


def painter(name):
    def register(fn):
        PAINTERS[name] = fn
        return fn

    return register


def num(o, key, default=0.0):
    v = o.get(key, "")
    return float(v) if v not in ("", None) else default


def flag(o, key):
    return o.get(key, "0") not in ("", "0", "false")
