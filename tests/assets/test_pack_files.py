"""Every file of the manifest is in the pack and is what the engine can read: pictures decode
with alpha, skeletons parse with their named animations moving and their atlases inside their
pages, particle files carry the documented keys, sounds are MP3 with audio, the font loads."""

import glob
import hashlib
import json
import os
import plistlib
import subprocess
import tempfile
import unittest

import pack_common as pc

import constraints
import manifest
from PIL import Image, ImageFont

PLIST_KEYS = {
    "textureFileName", "maxParticles", "duration", "emissionRate", "particleLifespan", "particleLifespanVariance",
    "angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration",
    "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance", "sourcePositionVariancex",
    "sourcePositionVariancey", "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
    "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
    "blendAdditive",
} | {"%sColor%s%s" % (p, v, c) for p in ("start", "finish") for v in ("", "Variance")
     for c in ("Red", "Green", "Blue", "Alpha")}


def parse_atlas(text):
    """(page name, page size, {region: (x, y, w, h)}) of a one-page libGDX atlas."""
    lines = [line.rstrip("\n") for line in text.splitlines()]
    while lines and not lines[0].strip():
        lines.pop(0)
    page = lines[0].strip()
    size, regions, current = None, {}, None
    for line in lines[1:]:
        if not line.strip():
            continue
        if not line.startswith(" ") and ":" not in line:
            current = line.strip()
            regions[current] = {}
        elif current is None:
            key, _, value = line.partition(":")
            if key.strip() == "size":
                size = tuple(int(v) for v in value.split(","))
        else:
            key, _, value = line.strip().partition(":")
            regions[current][key] = value.strip()
    boxes = {}
    for name, r in regions.items():
        x, y = (int(v) for v in r["xy"].split(","))
        w, h = (int(v) for v in r["size"].split(","))
        boxes[name] = (x, y, w, h)
    return page, size, boxes


def timeline_values(tl):
    """Every keyed value of a bone timeline, as tuples (so that one can see whether it moves)."""
    out = []
    for key, keys in tl.items():
        for k in keys:
            out.append((key, k.get("angle", 0), k.get("x", 0), k.get("y", 0)))
    return out


def spread(keys, field):
    values = [k.get(field, 1 if field.startswith("s") else 0) for k in keys]
    return max(values) - min(values) if values else 0


class Files(unittest.TestCase):
    def test_every_manifest_file_is_there(self):
        missing = [n for n in manifest.all_files() if not os.path.isfile(pc.path(n))]
        self.assertEqual(missing, [], "missing from the pack")
        empty = [n for n in manifest.all_files() if os.path.getsize(pc.path(n)) == 0]
        self.assertEqual(empty, [], "empty files")

    def test_pictures_decode_with_alpha(self):
        for name in [n for n in manifest.all_files() if n.endswith(".png")]:
            with self.subTest(name):
                with Image.open(pc.path(name)) as im:
                    self.assertEqual(im.format, "PNG")
                    self.assertEqual(im.mode, "RGBA", "8-bit RGBA expected")
                    im.load()
                    self.assertGreater(im.getchannel("A").getextrema()[1], 0, "fully transparent picture")

    def test_particles_have_the_documented_keys(self):
        for name in manifest.PARTICLES:
            with self.subTest(name):
                with open(pc.path(name), "rb") as f:
                    doc = plistlib.load(f)
                self.assertIn("textureFileName", doc)
                self.assertTrue(os.path.isfile(pc.path(doc["textureFileName"])), doc["textureFileName"])
                self.assertEqual(set(doc) - PLIST_KEYS, set(), "keys the engine does not read")
                self.assertIsInstance(doc["maxParticles"], int)
                self.assertIsInstance(doc["blendAdditive"], bool)
                self.assertGreater(doc["particleLifespan"], 0)
                self.assertGreater(doc["maxParticles"], 0)

    def test_sounds_are_mp3_with_audio(self):
        for name in [n for n in manifest.all_files() if n.endswith(".mp3")]:
            with self.subTest(name):
                with open(pc.path(name), "rb") as f:
                    head = f.read(4096)
                if head.startswith(b"ID3"):
                    size = (head[6] << 21) | (head[7] << 14) | (head[8] << 7) | head[9]
                    head = head[10 + size:]
                self.assertTrue(head[0] == 0xFF and head[1] & 0xE0 == 0xE0, "no MPEG frame header")
                self.assertGreater(constraints.mp3_seconds(pc.path(name)), 0.03)

    def test_music_is_a_30_to_60_second_loop(self):
        seconds = constraints.mp3_seconds(pc.path("background2_2final.mp3"))
        self.assertGreaterEqual(seconds, 30)
        self.assertLessEqual(seconds, 61)

    def test_font_loads_and_ships_its_licence(self):
        font = ImageFont.truetype(pc.path("arial.ttf"), 35)
        self.assertGreater(font.getbbox("Hey robot! Are u ok ?")[2], 100)
        with open(pc.path("arial.ttf-LICENSE.txt")) as f:
            self.assertRegex(f.read(), "Open Font License|GNU General Public License", "the font's licence text")


class Frames(unittest.TestCase):
    # frame families whose pictures play one after another on one sprite
    FAMILIES = {
        "loading figure": ["loading-%d.png" % i for i in range(1, 31)],
        "breathing boy": ["boy-bathing-bathview-boy-brethimg_%d.png" % i for i in range(1, 31)],
        "dancing boy": ["boy-bathing-bathview-boy-dancing_%d.png" % i for i in (0, 3, 6, 10, 11, 12, 13, 15, 17, 20)],
        "air pump": ["air-pump-1.png", "air-pump-2.png"],
        "floor pump": ["pump-use-1.png", "pump-use-2.png"],
        "tv": ["tv-scr-1.png", "tv-scr-2.png"],
        "blow-up tub": ["bathtub-0%d.png" % i for i in range(1, 6)],
        "clock": ["clock-%d.png" % i for i in range(13)],
        "juice jug": ["juice-jug-Ani-%d.png" % i for i in range(1, 11)],
        "shampoo boy": ["bath-view-character-1.png", "bath-view-character-2.png"],
        "mop": ["mop-1.png", "mop-2.png"],
        "boy running": ["boy-run-1.png", "boy-run-2.png"],
        "mother running": ["mom-run-1.png", "mom-run-2.png"],
    }

    def test_frame_sequences_really_change(self):
        for family, names in self.FAMILIES.items():
            with self.subTest(family):
                pictures = [Image.open(pc.path(n)).convert("RGBA") for n in names]
                # a quarter of the way through a cycle the picture differs visibly from its start
                a, b = pictures[0], pictures[max(1, len(pictures) // 4)]
                changed = sum(1 for p, q in zip(a.getdata(), b.getdata()) if max(abs(u - v) for u, v in zip(p, q)) > 60)
                self.assertGreater(changed, a.width * a.height // 400, "the frames hardly differ")

    def test_locked_covers_are_grey(self):
        for k in range(2, 8):
            with self.subTest(level=k):
                im = Image.open(pc.path("Grey_Scale_Img_Lv_%d.png" % k)).convert("RGBA")
                coloured = sum(1 for r, g, b, a in im.getdata() if a > 0 and (abs(r - g) > 2 or abs(g - b) > 2))
                self.assertEqual(coloured, 0)


class Skeletons(unittest.TestCase):
    def load(self, name):
        with open(pc.path(name + ".json")) as f:
            doc = json.load(f)
        with open(pc.path(name + ".atlas")) as f:
            atlas = parse_atlas(f.read())
        return doc, atlas

    def test_atlas_regions_lie_inside_their_page(self):
        for name in manifest.SKELETONS:
            with self.subTest(name):
                doc, (page, size, boxes) = self.load(name)
                self.assertEqual(page, manifest.page_name(name))
                with Image.open(pc.path(page)) as im:
                    self.assertEqual(im.size, size, "atlas size line vs page picture")
                for region, (x, y, w, h) in boxes.items():
                    self.assertTrue(0 <= x and 0 <= y and x + w <= size[0] and y + h <= size[1], region)
                skins = doc["skins"]["default"]
                for slot, atts in skins.items():
                    for att, r in atts.items():
                        self.assertIn(r.get("name", att), boxes, "attachment without a region")
                        self.assertEqual((r["width"], r["height"]), boxes[r.get("name", att)][2:])

    def test_bones_slots_and_timelines_refer_to_what_exists(self):
        for name in manifest.SKELETONS:
            with self.subTest(name):
                doc, _ = self.load(name)
                bones = [b["name"] for b in doc["bones"]]
                for i, b in enumerate(doc["bones"]):
                    if "parent" in b:
                        self.assertIn(b["parent"], bones[:i], "parents come first")
                slots = {s["name"]: s for s in doc["slots"]}
                self.assertTrue(all(s["bone"] in bones for s in slots.values()))
                skins = doc["skins"]["default"]
                for anim in doc["animations"].values():
                    self.assertTrue(set(anim.get("bones", {})) <= set(bones))
                    for slot, tl in anim.get("slots", {}).items():
                        self.assertIn(slot, slots)
                        for k in tl["attachment"]:
                            self.assertTrue(k["name"] is None or k["name"] in skins[slot], k["name"])

    def test_named_animations_exist_and_move(self):
        for name, anims in manifest.SKELETONS.items():
            doc, _ = self.load(name)
            for anim_name in anims:
                with self.subTest(skeleton=name, animation=anim_name):
                    self.assertIn(anim_name, doc["animations"])
                    anim = doc["animations"][anim_name]
                    bones = anim.get("bones", {})
                    if "walk" in anim_name:
                        legs = [spread(tl.get("rotate", []), "angle") for b, tl in bones.items() if "leg" in b]
                        arms = [spread(tl.get("rotate", []), "angle") for b, tl in bones.items() if "arm" in b]
                        self.assertGreaterEqual(max(legs or [0]), 20, "the legs swing")
                        if any("arm" in b["name"] for b in doc["bones"]):
                            self.assertGreaterEqual(max(arms or [0]), 10, "the arms swing")
                    elif "brething" in anim_name:
                        rise = [spread(tl.get("translate", []), f) for tl in bones.values() for f in ("x", "y")]
                        grow = [spread(tl.get("scale", []), f) for tl in bones.values() for f in ("x", "y")]
                        self.assertTrue(max(rise + [0]) >= 3 or max(grow + [0]) >= 0.02, "the chest rises")
                    elif "talking" in anim_name:
                        mouths = [len({k["name"] for k in tl["attachment"]}) for tl in anim.get("slots", {}).values()]
                        self.assertGreaterEqual(max(mouths or [0]), 2, "the mouth opens and closes")
                    else:
                        moving = [v for tl in bones.values() for v in [timeline_values(tl)] if len(set(v)) > 1]
                        changing = [tl for tl in anim.get("slots", {}).values()
                                    if len({k["name"] for k in tl["attachment"]}) > 1]
                        self.assertTrue(moving or changing, "nothing moves")

    def test_level_icons_loop_back_to_their_first_pose(self):
        for name in [n for n in manifest.SKELETONS if n.startswith("level-screen-")]:
            with self.subTest(name):
                doc, _ = self.load(name)
                for tl in doc["animations"]["animation"]["bones"].values():
                    for keys in tl.values():
                        first = {k: v for k, v in keys[0].items() if k != "time"}
                        last = {k: v for k, v in keys[-1].items() if k != "time"}
                        self.assertEqual(first, last, "a loop that jumps at its end")


class Determinism(unittest.TestCase):
    # one of each kind, including the noise-based sounds and a skeleton with its page
    SAMPLE = ["boy-run-1.png", "bathview-room-bg.png", "shower.mp3", "Claping.mp3", "okicon.plist", "bool-self",
              "wonderful.mp3"]

    def test_the_generator_rebuilds_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as tmp:
            for pattern in self.SAMPLE:
                subprocess.run(["/usr/bin/python3", os.path.join(pc.ASSETGEN, "generate.py"), "--out", tmp, "--only",
                                pattern, "--quiet", "--jobs", "1"], check=True, stdout=subprocess.DEVNULL)
            for made in sorted(glob.glob(os.path.join(tmp, "*"))):
                name = os.path.basename(made)
                with self.subTest(name):
                    self.assertEqual(digest(made), digest(pc.path(name)), "differs from the pack's copy")


def digest(p):
    with open(p, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()



if __name__ == "__main__":
    pc.main()
