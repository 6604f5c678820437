"""The size and placement table holds on the generated pictures: every drop succeeds over its
place and not far from it, the level icons fit their screen, the spoken lines fit their
scenes' timelines."""

import json
import os
import tempfile
import unittest

import pack_common as pc

import constraints


class Constraints(unittest.TestCase):
    def test_every_rule_holds(self):
        pack = constraints.Pack(pc.PACK)
        for rule in constraints.RULES:
            with self.subTest(rule[-1]):
                self.assertIsNone(constraints.check_rule(pack, rule))

    def test_known_misses_still_miss(self):
        # a hint that lands now belongs in RULES, where the suite keeps it landing
        pack = constraints.Pack(pc.PACK)
        for rule in constraints.KNOWN_MISSES + constraints.KNOWN_FAULTS:
            with self.subTest(rule[-1]):
                self.assertIsNotNone(constraints.check_rule(pack, rule), "it holds: move it into RULES")

    def test_level_icons_do_not_overlap(self):
        self.assertEqual(constraints.icon_overlaps(constraints.Pack(pc.PACK)), [])

    def test_spoken_lines_end_before_the_next_line(self):
        for name, longest in constraints.voice_limits().items():
            with self.subTest(name):
                self.assertLessEqual(constraints.mp3_seconds(pc.path(name)), longest + 0.15)

    def test_story_lines_are_heard_as_loud_as_praise(self):
        self.assertEqual(constraints.voice_loudness(pc.PACK), [])


class RuleChecks(unittest.TestCase):
    """The checker itself, on a made-up pack of two sizes, so that a rule cannot pass vacuously."""

    class FakePack:
        def size(self, name):
            return {"big.png": (200, 140), "small.png": (20, 20)}[name]

        def skeleton_box(self, name):
            return (0, -100, 50, 0)  # art to the lower right of its origin, 50 x 100

        def fingertip(self, name):
            return (100, 20)  # a hand pointing right, its fingertip 100 right of and 20 above its centre

        def opaque_box(self, name):
            return {"big.png": (0, 40, 200, 140), "small.png": (5, 0, 15, 20)}[name]  # (l, t, r, b), y down

    def test_rule_kinds_tell_hits_from_misses(self):
        fake = self.FakePack()
        at = constraints.at
        cases = [
            (("covers_all", at("big.png", 530, 189), [(530, 256), (530, 122)], ""), False),  # 140 tall: 119..259
            (("covers_all", at("big.png", 530, 189), [(530, 260)], ""), True),
            (("covers_any", at("small.png", 0, 0), [(50, 50), (5, 5)], ""), False),
            (("clear", at("small.png", 0, 0), [(5, 5)], ""), True),
            (("apart", at("small.png", 0, 0), at("small.png", 19, 0), ""), True),
            (("meets", at("small.png", 0, 0), at("small.png", 21, 0), ""), True),
            (("same_size", ["big.png", "small.png"], ""), True),
            (("size", "small.png", (10, 30, 10, 30), ""), False),
            (("covers_all", at("small.png", 0, 0, 0.5, (0, 0)), [(9, 9)], ""), False),
            (("covers_all", at("small.png", 0, 0, 0.5, (0, 0)), [(11, 9)], ""), True),
            (("skel_covers_any", "sk", (100, 100), 0.5, [(110, 60)], ""), False),  # box 100..125, 50..100
            (("skel_covers_any", "sk", (100, 100), 0.5, [(130, 60)], ""), True),
            (("skel_clear", "sk", (100, 100), 1.0, [(149, 1)], ""), True),
            (("skel_apart", "sk", (0, 0), 1.0, at("small.png", 55, -50), ""), True),
            # the fingertip at both ends of the pulse: (50, 10) at 0.5 and (100, 20) at 1
            (("hint", (0, 0), 0, (0.5, 1.0), at("big.png", 75, 15), ""), False),
            (("hint", (0, 0), 0, (0.5, 1.0), at("small.png", 100, 20), ""), True),
            # turned clockwise by 90 degrees, as the engine turns nodes, it points down: (20, -100)
            (("hint", (0, 0), 90, (1.0, 1.0), at("small.png", 20, -100), ""), False),
            (("hint", (0, 0), 90, (1.0, 1.0), at("small.png", -20, 100), ""), True),
            (("hint", (0, 0), 0, (1.0, 1.0), [at("small.png", 80, 0), at("small.png", 120, 40)], ""), False),
            (("hint", (0, 0), 0, (1.0, 1.0), constraints.skel("sk", (90, 30)), ""), False),
            (("hint", (0, 0), 0, (1.0, 1.0), constraints.skel("sk", (90, 30), mirrored=True), ""), True),
            (("hint", (0, 0), 0, (1.0, 1.0), constraints.drop("small.png", [(95, 25), (105, 15)], every=True), ""),
             False),
            (("hint", (0, 0), 0, (1.0, 1.0), constraints.drop("small.png", [(95, 25), (125, 15)], every=True), ""),
             True),
            # small.png's figure stands on its bottom edge, big.png's 0 above its bottom: feet and heights
            (("swap", at("small.png", 0, 10), at("big.png", 0, 70), 1, ""), True),  # 20 against 100 tall
            (("swap", at("small.png", 0, 10), at("small.png", 30, 10), 0, ""), False),
            (("swap", at("small.png", 0, 10), at("small.png", 0, 12), 1, ""), True),
            # big.png's figure at (0, 70) spans y 0 to 100: small.png's (20 tall) hangs from its bottom
            (("hangs", at("small.png", 0, -10), at("big.png", 0, 70), 1, ""), False),
            (("hangs", at("small.png", 0, -5), at("big.png", 0, 70), 1, ""), True),
        ]
        for rule, faulty in cases:
            with self.subTest(rule[0], rule=rule):
                self.assertEqual(constraints.check_rule(fake, rule) is not None, faulty)


class Loudness(unittest.TestCase):
    def test_pauses_and_padding_do_not_count(self):
        import math

        from assetgen import sounds

        tone = [8000, -8000] * 11025  # 1 s of a square wave at 8000 of 32768
        level = 20 * math.log10(8000 / 32768.0)
        for samples in (tone, [0] * 5000 + tone + [0] * 30000 + tone, [3] * 40000 + tone):
            with self.subTest(len(samples)):
                self.assertAlmostEqual(sounds.active_level(samples), level, delta=0.2)
        self.assertAlmostEqual(sounds.active_level(tone + [v // 10 for v in tone]), level - 3.0, delta=0.2)  # half of it 20 dB down


class PixelChecks(unittest.TestCase):
    """The pixel readers on a small pack written into a folder of the test's own: a hand, a
    picture with a hole, two pictures over each other and a skeleton with one region."""

    def setUp(self):
        from PIL import Image

        self.tmp = tempfile.TemporaryDirectory(prefix="pw-pixel-checks-%d-" % os.getpid())
        d = self.tmp.name
        hand = Image.new("RGBA", (40, 20), (0, 0, 0, 0))
        hand.paste((255, 200, 150, 255), (5, 8, 35, 12))  # the finger: columns 5 to 34, rows 8 to 11
        hand.save(os.path.join(d, "hand.png"))
        holey = Image.new("RGBA", (8, 8), (10, 20, 30, 255))
        holey.putpixel((3, 4), (0, 0, 0, 0))
        holey.save(os.path.join(d, "holey.png"))
        Image.new("RGBA", (20, 10), (200, 0, 0, 255)).save(os.path.join(d, "bar.png"))
        Image.new("RGBA", (40, 10), (0, 0, 200, 255)).save(os.path.join(d, "wide.png"))
        # a jug 20 wide and 10 tall pouring a stream 2 wide and 20 long from its right side
        jug = Image.new("RGBA", (20, 30), (0, 0, 0, 0))
        jug.paste((250, 160, 0, 255), (0, 0, 20, 10))
        jug.paste((250, 160, 0, 255), (15, 10, 17, 30))
        jug.save(os.path.join(d, "jug.png"))
        # the skeleton's one region, 10 x 6, opaque in its left half (reaching its left edge)
        page = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        page.paste((0, 200, 0, 255), (2, 2, 7, 8))
        page.save(os.path.join(d, "sk.png"))
        with open(os.path.join(d, "sk.atlas"), "w") as f:
            f.write("\nsk.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                    "part\n  rotate: false\n  xy: 2, 2\n  size: 10, 6\n  orig: 10, 6\n  offset: 0, 0\n  index: -1\n")
        with open(os.path.join(d, "sk.json"), "w") as f:
            json.dump({"bones": [{"name": "root"}], "slots": [{"name": "part", "bone": "root", "attachment": "part"}],
                       "skins": {"default": {"part": {"part": {"x": 0, "y": 0, "width": 10, "height": 6}}}}}, f)
        self.pack = constraints.Pack(d)

    def tearDown(self):
        self.tmp.cleanup()

    def test_readers(self):
        pack, at, skel = self.pack, constraints.at, constraints.skel
        self.assertEqual(pack.fingertip("hand.png"), (14.5, 0.0))  # column 34, rows 8 to 11 of 40 x 20
        self.assertEqual(pack.transparent_pixels("holey.png"), 1)
        self.assertEqual(pack.transparent_pixels("bar.png"), 0)
        self.assertEqual(pack.cut_regions("sk"), ["part"])
        self.assertEqual(pack.skeleton_figure("sk"), (-5, -3, 0, 3))  # the left half of a 10 x 6 region
        # at 2 times from (100, 100): 10 x 12 points to the left of the origin, none to its right
        m = pack.mask(skel("sk", (100, 100), 2.0))
        self.assertEqual(m.getbbox(), (90, 768 - 106, 100, 768 - 94))
        self.assertEqual(pack.mask(skel("sk", (100, 100), 2.0, mirrored=True)).getbbox(), (100, 662, 110, 674))
        self.assertEqual(pack.mask(at("bar.png", 10, 5)).getbbox(), (0, 758, 20, 768))

    def test_pixel_rule_kinds(self):
        at, skel = constraints.at, constraints.skel
        cases = [
            (("opaque", "holey.png", ""), True),
            (("opaque", "bar.png", ""), False),
            (("uncut", "sk", ""), True),
            # bar.png at (20, 100) is covered on its left half by another bar 10 to the left
            (("in_view", at("bar.png", 20, 100), [at("bar.png", 10, 100)], 0.5, ""), False),
            (("in_view", at("bar.png", 20, 100), [at("bar.png", 10, 100)], 0.6, ""), True),
            # the skeleton's region covers 5 of the bar's 20 columns in 6 of its 10 rows: 85 % in view
            (("in_view", at("bar.png", 20, 100), [skel("sk", (20, 100))], 0.8, ""), False),
            (("in_view", at("bar.png", 20, 100), [skel("sk", (20, 100))], 0.9, ""), True),
        ]
        for rule, faulty in cases:
            with self.subTest(rule[0], rule=rule):
                self.assertEqual(constraints.check_rule(self.pack, rule) is not None, faulty)

        # a fingertip 14.5 right of the hand's centre (hand.png's), with the hand at (0, 100)
        self.pack.fingertip = lambda name: (14.5, 0.0)

        def check(kind, bar_x, *more):
            placed = at("bar.png", bar_x, 100)
            return constraints.check_rule(self.pack, (kind, (0, 100), 0, (1.0,), [placed] if kind == "tip_clear"
                                                      else placed) + more + ("",))

        self.assertIsNone(check("tip_clear", 40))  # the bar spans x 30 to 50
        self.assertIsNotNone(check("tip_clear", 20))  # 10 to 30
        near = lambda d: check("tip_on", 40, d)
        self.assertIsNotNone(near(8))  # the fingertip at x 14.5 is 15.5 short of the bar
        self.assertIsNone(near(16))

    def test_support_pouring_contact_and_depth(self):
        at, area = constraints.at, constraints.area
        bar = at("bar.png", 20, 100)  # x 10 to 30, y 95 to 105
        left, right = at("bar.png", 10, 100), at("bar.png", 30, 100)
        cases = [
            # the bar's foot is its bottom row, at y 95
            (("rests_on", bar, area(0, 90, 40, 95), 4, ""), False),
            (("rests_on", bar, area(0, 80, 40, 85), 4, ""), True),  # 10 points above the board
            (("rests_on", bar, area(0, 90, 20, 95), 4, ""), True),  # half of it over the edge
            (("rests_on", bar, [area(0, 90, 15, 95), area(15, 60, 40, 95)], 4, ""), False),
            (("rests_on", bar, bar, 4, ""), False),  # in a box that holds it
            # the jug at (50, 100) pours from x 55..57 down to y 85
            (("pours_into", at("jug.png", 50, 100), at("bar.png", 56, 85), ""), False),
            (("pours_into", at("jug.png", 50, 100), at("bar.png", 80, 85), ""), True),
            (("pours_into", at("jug.png", 50, 100), at("bar.png", 56, 120), ""), True),
            # hand.png's fingertip is 14.5 right of its middle: held at (0, 100) it is 15.5 short of x 30
            (("contact", "hand.png", "right", [(0, 100)], at("bar.png", 40, 100), 8, ""), True),
            (("contact", "hand.png", "right", [(0, 100), (10, 100)], at("bar.png", 40, 100), 16, ""), False),
            (("contact", "hand.png", (31, 0), [(0, 100)], at("bar.png", 40, 100), 0, ""), False),
            (("contact", None, None, [(35, 100), (49, 104)], at("bar.png", 40, 100), 0, ""), False),
            (("contact", None, None, [(35, 100), (60, 100)], at("bar.png", 40, 100), 5, ""), True),
            # two bars side by side are one 40 x 10 picture at their middle
            (("hand_over", [left, right], at("wide.png", 20, 100), 0, ""), False),
            (("hand_over", [left, right], at("wide.png", 22, 100), 1, ""), True),
            (("hand_over", [left, right], at("bar.png", 20, 100), 2, ""), True),
            # the bar under another that covers half of it, or over it
            (("drawn_above", bar, [(bar, 1), (left, 0)], 1.0, ""), False),
            (("drawn_above", bar, [(bar, 0), (left, 0)], 0.9, ""), True),  # the same z: added later is over
            (("drawn_above", bar, [(left, 0), (bar, 0)], 1.0, ""), False),
            (("clear_of", bar, [left], 0.6, ""), False),
            (("clear_of", bar, [left], 0.4, ""), True),
            # a quarter of a bar at (5, 100) lies left of the screen
            (("in_view", at("bar.png", 5, 100), [], 0.7, ""), False),
            (("in_view", at("bar.png", 5, 100), [], 0.8, ""), True),
            (("in_view", at("bar.png", 5, 100), [at("bar.png", 20, 100)], 0.7, ""), True),  # and 5 more under a bar
        ]

        for rule, faulty in cases:
            with self.subTest(rule[0], rule=rule):
                self.assertEqual(constraints.check_rule(self.pack, rule) is not None, faulty)


if __name__ == "__main__":
    pc.main()
