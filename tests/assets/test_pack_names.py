"""Every asset name the game's code uses is in the pack: string literals ending in an asset
extension in app/, ads/, screens/ and levels/, with printf patterns ("loading-%d.png")
matched against the manifest. Skipped while there is no game code."""

import glob
import os
import re
import sys
import unittest

import pack_common as pc

import manifest

EXTENSIONS = ("png", "jpg", "mp3", "json", "atlas", "plist", "ttf")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:%s))"' % "|".join(EXTENSIONS))
# a name put together in code: "prefix" + number + ".png" is matched as prefix*.png
JOINED = re.compile(r'"([^"\n]+)"\s*\+[^;"]*\+\s*"(\.(?:%s))"' % "|".join(EXTENSIONS))
FORMAT = re.compile(r"%[-+ 0#]*\d*(?:\.\d+)?[diuxXsf]")
FOLDERS = ("app", "ads", "screens", "levels")


def sources():
    out = []
    for folder in FOLDERS:
        for ext in ("cpp", "h"):
            out += glob.glob(os.path.join(pc.SOURCE, folder, "**", "*." + ext), recursive=True)
    return sorted(out)


def names_used(files):
    """{name or pattern: first 'file:line' that uses it}."""
    used = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                code = line.split("//")[0]
                if code.lstrip().startswith("*"):
                    continue  # inside a block comment
                where = "%s:%d" % (os.path.relpath(path, pc.SOURCE), number)
                for m in JOINED.finditer(code):
                    used.setdefault(m.group(1) + "%s" + m.group(2), where)
                for m in LITERAL.finditer(code):
                    if not m.group(1).startswith("."):  # only the ending of a name put together in code
                        used.setdefault(m.group(1), where)
    return used


def matches(name, files):
    """True when the literal names a file of the pack (a printf pattern: at least one)."""
    if not FORMAT.search(name):
        return name in files
    rx = re.compile("^" + FORMAT.sub(lambda m: ".+" if m.group(0).endswith("s") else "-?[0-9]+",
                                     re.escape(name).replace(r"\%", "%")) + "$")
    return any(rx.match(f) for f in files)


class GameNames(unittest.TestCase):
    def test_matching_handles_patterns(self):
        files = {"loading-1.png", "loading-30.png", "Grey_Scale_Img_Lv_2.png"}
        self.assertTrue(matches("loading-%d.png", files))
        self.assertTrue(matches("Grey_Scale_Img_Lv_%d.png", files))
        self.assertFalse(matches("pattern-%d.png", files))
        self.assertFalse(matches("loading-1.PNG", files))

    def test_every_name_the_game_uses_is_in_the_pack(self):
        files = sources()
        if not files:
            self.skipTest("no game code yet")
        pack_files = set(manifest.all_files()) | set(os.listdir(pc.PACK))
        for name, where in sorted(names_used(files).items()):
            with self.subTest(name, used_at=where):
                self.assertTrue(matches(name, pack_files), "%s (used at %s) is not in the pack" % (name, where))


if __name__ == "__main__":
    pc.main()
