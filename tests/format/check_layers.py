#!/usr/bin/env python3
"""Every include of the game's own headers points down the layers:

    engine  <-  app  <-  ads, screens, levels  <-  game  <-  platform

A folder may include its own layer and the layers below it; ads, screens and the level folders
are one layer and do not include each other (a level includes no other level). Prints each
include that points the wrong way and exits 1 if there is any.

    check_layers.py SOURCE_DIR
"""

import os
import re
import sys

RANK = {"engine": 0, "app": 1, "ads": 2, "screens": 2, "levels": 2, "game": 3, "platform": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer(path):
    top = path.split("/", 1)[0]
    return top if top in RANK else None


def unit(path):
    """ads, screens and each level folder are units of their own within layer 2."""
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "levels" else parts[0]


def faults(root):
    out = []
    for top in RANK:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m or not layer(m.group(1)):
                            continue
                        to = m.group(1)
                        a, b = RANK[layer(rel)], RANK[layer(to)]
                        wrong = b > a or (a == b == 2 and unit(rel) != unit(to))
                        if wrong:
                            out.append("%s:%d: includes %s, which is not below it" % (rel, number, to))
    return out


if __name__ == "__main__":
    problems = faults(sys.argv[1])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
