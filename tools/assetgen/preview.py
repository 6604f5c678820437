#!/usr/bin/python3
"""Scene mock-ups for reviewing the pack: a few scenes laid out from a generated pack with
the design positions the game uses, so that sizes and skeleton origins can be judged by eye.

    /usr/bin/python3 tools/assetgen/preview.py PACK OUT_FOLDER
"""

import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from assetgen import skeletons  # noqa: E402


class Scene:
    def __init__(self, pack):
        self.pack = pack
        self.im = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))

    def sprite(self, name, x, y, scale=1.0, anchor=(0.5, 0.5), flip=False, alpha=1.0):
        pic = Image.open(os.path.join(self.pack, name)).convert("RGBA")
        if scale != 1.0:
            pic = pic.resize((max(1, int(pic.width * scale)), max(1, int(pic.height * scale))))
        if flip:
            pic = pic.transpose(Image.FLIP_LEFT_RIGHT)
        if alpha < 1.0:
            pic.putalpha(pic.getchannel("A").point(lambda v: int(v * alpha)))
        left = int(x - anchor[0] * pic.width)
        top = int(768 - y - (1 - anchor[1]) * pic.height)
        self.im.alpha_composite(pic, (max(left, 0), max(top, 0)), (max(-left, 0), max(-top, 0)))

    def skeleton(self, name, x, y, scale=1.0, animation=None, t=0.0, flip=False):
        sk = skeletons.build(name)
        pic, (ox, oy) = sk.render(animation, t, scale, flip=flip)
        if flip:
            ox = pic.width - ox
        left, top = int(x - ox), int(768 - y - oy)
        self.im.alpha_composite(pic, (max(left, 0), max(top, 0)), (max(-left, 0), max(-top, 0)))

    def hud(self, k=0.6, level=(51, 43), more=(980, 43)):
        self.sprite("level-btn.png", *level, k)
        self.sprite("more-games-btn.png", *more, k)


def room_story(s):
    s.sprite("bathview-room-bg.png", 512, 384)
    for n, x, y in (("shoe-rack.png", 36, 281), ("shoes.png", 32, 284), ("pillow-1.png", 571, 392),
                    ("pillow-2.png", 698, 386), ("frame.png", 835, 420), ("lamp.png", 439, 428),
                    ("book-self-1.png", 283, 407), ("chair.png", 198, 341)):
        s.sprite(n, x, y)
    for x, y in ((59, 222), (101, 200), (169, 213), (223, 189), (292, 216), (356, 196), (402, 216)):
        s.sprite("shoe-print.png", x, y)
    s.skeleton("boy", 389, 432, 0.32)
    s.sprite("table.png", 628, 270)
    s.sprite("flower-vase.png", 580, 340)
    s.sprite("bathview-room-bg-part.png", 512, 384)
    s.skeleton("mother-talking", 661, 617, 1.0, "mother-talking", 0.2)
    s.sprite("mom-run-1.png", 768, 375, alpha=0.4)
    s.sprite("boy-run-2.png", 242, 371, 0.9, alpha=0.4)
    s.sprite("story-panel.png", 517, 47)
    s.sprite("pointer-hand.png", 209, 380, 0.6)
    s.hud()


def bath_room(s):
    s.sprite("bathview-bathroom-bg.png", 512, 384)
    s.hud(0.6, (984, 573), (984, 484))
    s.sprite("shower.png", 491, 601)
    s.sprite("shower-btn.png", 611, 409)
    s.sprite("clothtub.png", 730, 158)
    s.sprite("boy-in-cloth.png", 441, 278)
    s.skeleton("boy", 337, 507, 0.6, "boy-walking", 0.1)
    s.sprite("bathtub-05.png", 565, 135)
    s.sprite("bathtub-water-1.png", 556, 156)
    s.skeleton("bathtub", 342, 496, 1.0, "bathtub-normal", 0.1)
    s.sprite("gel-bottle-1.png", 273, 475)
    s.sprite("gel-applied.png", 447, 490)
    s.sprite("air-pump-1.png", 896, 154)
    s.sprite("water-hose.png", 47, 123)
    s.sprite("water-hose-water-1.png", 47 - 607 / 2 + 757, 123 - 154 / 2 + 154)
    s.sprite("bath-foam-1.png", 442, 319)
    for x, y in ((647, 150), (535, 146), (440, 151)):
        s.sprite("bath-foam-bubble.png", x, y)
    s.sprite("boy-bathing-bathview-boy-brethimg_0.png", 132, 313)
    s.sprite("towel.png", 164, 158)
    s.sprite("hanger.png", 175, 355)
    s.sprite("hanger-cloth.png", 177, 188)
    s.sprite("pointer-hand.png", 305, 214, 0.8)
    s.sprite("progress-bar-back.png", 40, 387)
    s.sprite("progress-bar-up.png", 20, 198, 1.0, (0.1, 0))


def level_screen(s):
    s.sprite("level-screen-bg.png", 512, 384)
    icons = (("level-screen-bath-view", 160, 350), ("level-screen-cleaning-view", 515, 331),
             ("level-screen-doctor-view", 853, 319), ("level-screen-cycle-repair-view", 126, -15),
             ("level-screen-homework-view", 396, -15), ("level-screen-robot-repaire-view", 635, -15),
             ("level-screen-playground-view", 891, -10))
    for name, x, y in icons:
        s.skeleton(name, x, y)
    for k, (x, y) in zip(range(2, 8), ((517, 496), (861, 489), (136, 169), (383, 165), (643, 158), (897, 156))):
        if k % 2:
            s.sprite("Grey_Scale_Img_Lv_%d.png" % k, x, y)


def doctor(s):
    s.sprite("doctor-view-bg.png", 512, 384)
    s.skeleton("boy-itching", 191, 494, 1.0, "boy-itching", 0.1)
    s.skeleton("doctor-view-mother", 819, 678, 1.0)
    s.skeleton("doctor-view-boy", 357, 584, 1.0)
    s.sprite("doctor-view-character.png", 516, 403, alpha=0.4)
    s.sprite("tinea-2.png", 455, 405, 0.5)
    s.sprite("drawer-open-2-back.png", 237, 216)
    s.sprite("drawer-magnifying-glass.png", 224, 226)
    s.sprite("drawer-open-2-front.png", 238, 192)
    s.sprite("spoon.png", 561, 426)
    s.sprite("pointer-hand.png", 173, 183, 0.8)
    s.hud()


def cycle(s):
    s.sprite("cycle-repaire-bg.png", 512, 384)
    s.skeleton("boy-walk-2", 153, 604, 1.3)
    s.sprite("trolly-rope.png", 795, 253)
    s.sprite("trolly-.png", 795, 258)
    s.sprite("puncture-tyre-1.png", 374, 202)
    s.sprite("puncture-tyre-2.png", 721, 202)
    for n in ("cycle.png", "stearing.png", "cycle-chain-1.png", "tyres-disk.png", "dust.png"):
        s.sprite(n, 552, 316)
    s.sprite("seat-crack.png", 612, 382)
    s.sprite("faucet-1.png", 930, 444)
    s.sprite("water-hose-pipe-1.png", 934, 326)
    s.sprite("cycle_water-hose.png", 569, 38)
    s.sprite("trolly-item-1.png", 877, 275)
    s.sprite("pump.png", 808, 214)
    for y, n in ((524, "pattern-btn.png"), (366, "color-btn.png"), (208, "trolly-btn.png")):
        s.sprite(n, 66, y)
    s.hud()


def robot(s):
    s.sprite("robot-repaire-view-bg-2.png", 512, 384)
    s.sprite("bg-2-robot-2.png", 501, 308)
    s.sprite("bg-2-robot-part.png", 497, 321)
    s.sprite("left-horn-shadow.png", 427, 458)
    s.sprite("left-horn-dropped.png", 271, 198)
    s.sprite("robot-hand-shadow.png", 625, 235)
    s.sprite("robot-hand-dropped.png", 761, 124)
    s.sprite("robot-leg-1.png", 448, 146)
    s.sprite("robot-hammer-1.png", 402, 122)
    s.skeleton("boy-walk-2", 784, 411, 1.0, flip=True)
    s.hud()


def playground(s):
    s.sprite("playground-view-bg.png", 512, 384)
    s.sprite("bg-tent.png", 513, 382)
    s.sprite("bg-swing.png", 616, 383)
    s.sprite("bg-slider.png", 571, 348)
    s.skeleton("boy-walk-2", 237, 490, 1.3)
    s.skeleton("dog_walk_ani", 571, 60, 0.2, flip=True)
    s.skeleton("tree_ani", 351, 70, 0.2, flip=True)
    s.hud()


def home(s):
    s.sprite("bathview-home-outside-bg.png", 512, 384)
    s.skeleton("boy", 596, 374, 0.4, "boy-walking", 0.2)


def homework(s):
    s.sprite("homework-view-bg-2.png", 512, 384)
    s.skeleton("homework-view-boy", 281, 632, 1.0)
    s.sprite("homework-view-table.png", 550, 123)
    s.sprite("book.png", 497, 201)
    s.skeleton("doctor-view-mother", 463, 686, 0.8, flip=True)
    s.hud(0.5)


SCENES = [home, room_story, bath_room, level_screen, doctor, cycle, robot, playground, homework]

if __name__ == "__main__":
    pack, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for fn in SCENES:
        s = Scene(pack)
        fn(s)
        s.im.convert("RGB").save(os.path.join(out, fn.__name__ + ".png"))
        print(fn.__name__)
