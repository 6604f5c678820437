"""The size and placement table holds on the generated pictures: every drop succeeds over its
place and not far from it, the level icons fit their screen, the spoken lines fit their
scenes' timelines."""

import unittest

import pack_common as pc

import constraints


class Constraints(unittest.TestCase):
    def test_every_rule_holds(self):
        pack = constraints.Pack(pc.PACK)
        for rule in constraints.RULES:
            with self.subTest(rule[-1]):
                self.assertIsNone(constraints.check_rule(pack, rule))

    def test_level_icons_do_not_overlap(self):
        self.assertEqual(constraints.icon_overlaps(constraints.Pack(pc.PACK)), [])

    def test_spoken_lines_end_before_the_next_line(self):
        for name, longest in constraints.voice_limits().items():
            with self.subTest(name):
                self.assertLessEqual(constraints.mp3_seconds(pc.path(name)), longest + 0.15)


class RuleChecks(unittest.TestCase):
    """The checker itself, on a made-up pack of two sizes, so that a rule cannot pass vacuously."""

    class FakePack:
        def size(self, name):
            return {"big.png": (200, 140), "small.png": (20, 20)}[name]

        def skeleton_box(self, name):
            return (0, -100, 50, 0)  # art to the lower right of its origin, 50 x 100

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
        ]
        for rule, faulty in cases:
            with self.subTest(rule[0], rule=rule):
                self.assertEqual(constraints.check_rule(fake, rule) is not None, faulty)


if __name__ == "__main__":
    pc.main()
