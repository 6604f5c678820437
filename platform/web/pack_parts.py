#!/usr/bin/env python3
"""Splits the asset pack into the parts the web page loads one by one.

    pack_parts.py ASSETS CHECKOUT TITLE_LIST OUT

- "title": the files in TITLE_LIST (what the title screen opens), loaded before the game starts;
- "levelN": the files that only level N uses, loaded when the level is chosen (or before, in the
  background);
- "common": everything else (the front screens, the loading screen, the praise voices, and any
  file no level names on its own), loaded while the title plays.

A file belongs to a level when that level's sources (LEVELS below), or the picture lists of its
scenes in game/scene_pictures.cpp, name it and nothing outside the level does; a skeleton's
atlas and pages and a particle effect's texture go with the file that names them. A file whose
name is put together at run time is named by no literal, so it lands in "common": a level never
waits for a file it was not given. Writes OUT/<part>.txt (one file name a line) and
OUT/parts.json: the parts in loading order and the part of each level scene class.
"""
import json
import os
import re
import sys

# The levels in the order the game plays them, with the folders of their sources.
LEVELS = [
    ("level1", ["levels/story", "levels/bath_room"]),
    ("level2", ["levels/room_cleaning"]),
    ("level3", ["levels/doctor"]),
    ("level4", ["levels/cycle"]),
    ("level5", ["levels/homework"]),
    ("level6", ["levels/robot"]),
    ("level7", ["levels/playground"]),
]
# Sources outside the levels that name files: whatever they name is common.
SHARED = ["app", "ads", "screens", "engine", "game"]
PICTURE_LISTS = "game/scene_pictures.cpp"
DATA_SUFFIXES = (".atlas", ".json", ".plist")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def sources(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                yield os.path.join(base, f)


def literals(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return LITERAL.findall(f.read())


class Pack:
    def __init__(self, assets):
        self.files = sorted(f for f in os.listdir(assets)
                            if os.path.isfile(os.path.join(assets, f)))
        self.by_stem = {}
        for f in self.files:
            self.by_stem.setdefault(os.path.splitext(f)[0], []).append(f)
        self.assets = assets

    def named_by(self, literal):
        """The pack files a string literal names: the file itself, every file of a stem
        (skeletons are named without their suffix), or those a printf pattern matches."""
        if literal in self.by_stem:
            return list(self.by_stem[literal])
        if literal in self.files:
            return [literal]
        if "%" in literal:
            pattern = re.escape(literal)
            pattern = re.sub(r"%(?:\\-)?[0-9]*d", r"[0-9]+", pattern)
            pattern = re.sub(r"%s", ".*", pattern)
            rx = re.compile(pattern + "$")
            return [f for f in self.files if rx.match(f)]
        return []

    def companions(self, name):
        """What a file brings with it: the files of its stem, and for a data file (atlas,
        skeleton, particle effect) every pack file its text names."""
        out = set(self.by_stem.get(os.path.splitext(name)[0], []))
        if name.endswith(DATA_SUFFIXES):
            with open(os.path.join(self.assets, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for token in re.findall(r"[^\s<>\"',:]+\.(?:png|atlas|json|plist|mp3)", text):
                if token in self.files:
                    out.add(token)
        out.discard(name)
        return out


def scene_classes(root, folders):
    """The scene classes a level's folders define (a header X.h whose X.cpp makes X)."""
    out = []
    for folder in folders:
        if not os.path.isdir(os.path.join(root, folder)):
            raise SystemExit(f"pack_parts.py: {folder}, named in its table of levels, is not "
                             f"in {root}")
        for f in sorted(os.listdir(os.path.join(root, folder))):
            stem, ext = os.path.splitext(f)
            cpp = os.path.join(root, folder, stem + ".cpp")
            if ext == ".h" and os.path.exists(cpp):
                with open(cpp, encoding="utf-8", errors="replace") as src:
                    if stem + "::createScene" in src.read():
                        out.append(stem)
    return out


def picture_lists(root):
    """game/scene_pictures.cpp: each scene class with the pictures listed under it."""
    lists, current = {}, None
    with open(os.path.join(root, PICTURE_LISTS), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("nullptr"):
                current = None
                continue
            m = LITERAL.fullmatch(line.rstrip(","))
            if not m:
                continue
            if current is None:
                current = m.group(1)
                lists.setdefault(current, [])
            else:
                lists[current].append(m.group(1))
    return lists


def split(assets, root, title):
    pack = Pack(assets)
    users = {f: set() for f in pack.files}
    scene_part = {}
    for part, folders in LEVELS:
        for cls in scene_classes(root, folders):
            scene_part[cls] = part
        for folder in folders:
            for src in sources(root, folder):
                for lit in literals(src):
                    for f in pack.named_by(lit):
                        users[f].add(part)
    for folder in SHARED:
        for src in sources(root, folder):
            if src.endswith(PICTURE_LISTS):
                continue
            for lit in literals(src):
                for f in pack.named_by(lit):
                    users[f].add("common")
    for cls, names in picture_lists(root).items():
        for name in names:
            for f in pack.named_by(name):
                users[f].add(scene_part.get(cls, "common"))
    # A file's companions are used by whoever uses the file (until nothing changes).
    changed = True
    while changed:
        changed = False
        for f in pack.files:
            for c in pack.companions(f):
                if not users[f] <= users[c]:
                    users[c] |= users[f]
                    changed = True
    parts = {"title": [], "common": []}
    parts.update({part: [] for part, _ in LEVELS})
    for f in pack.files:
        if f in title:
            parts["title"].append(f)
        elif len(users[f]) == 1 and next(iter(users[f])) != "common":
            parts[next(iter(users[f]))].append(f)
        else:
            parts["common"].append(f)
    return parts, scene_part


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    assets, root, title_list, out = argv[1:]
    with open(title_list, encoding="utf-8") as f:
        title = {line.strip() for line in f if line.strip()}
    parts, scene_part = split(assets, root, title)
    os.makedirs(out, exist_ok=True)
    for part, names in parts.items():
        with open(os.path.join(out, part + ".txt"), "w", encoding="utf-8") as f:
            f.writelines(n + "\n" for n in names)
    manifest = {"parts": [p for p in parts if p != "title"], "scenes": scene_part}
    with open(os.path.join(out, "parts.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
