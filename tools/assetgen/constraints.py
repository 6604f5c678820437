"""What the game's hit tests ask of the pictures' sizes, as a table that is checked against a
generated pack (tests/assets runs `check`).

Each rule is a row: the kind of test, the pictures with their design positions and scales as
the scenes place them, and `why`: the scene, its step and the numbers the rule comes from. A
box is the picture's size times its scale around its anchor point (the centre unless given):

- covers_all / covers_any: the box at that place contains all / at least one of the points
  (a drop that must succeed when the piece is over its place);
- clear: the box at that place contains none of the points (a piece at home is not dropped);
- apart / meets: two boxes do not / do intersect;
- same_size: pictures that swap on one sprite (frames, texture changes) keep one size;
- size: min and max width and height;
- distinct: pictures that follow each other on one sprite differ, pixel for pixel;
- icon: a level icon skeleton's setup-pose box, its grey cover and its sparkle point;
- skel_covers_any / skel_clear / skel_apart: the same tests on a skeleton's setup-pose box
  (its origin at a design point, at a scale);
- hint: the pointer hand at a design point, with a rotation (degrees clockwise, as the engine
  turns nodes) and the two scales of its pulse: at both ends the tip of its finger (the
  rightmost opaque pixel of "pointer-hand.png") lies in the target's box. The target is a
  placed picture, a list of them (their common box: "the prints") or a skeleton's setup-pose
  box (`skel(name, origin, scale)`);
- opaque: a picture has no see-through pixel (a hole in a background draws black);
- swap: where one picture (or skeleton) takes another's place on screen, their figures (the
  opaque pixels) have the same height and stand on the same foot line, within `tol` points;
- hangs: a picture's figure hangs from another's: its top within `tol` points of the other's
  bottom (the clothes from their hanger, with no hanger of their own);
- uncut: no atlas region of a skeleton (or a picture) has opaque pixels on its edge (a bun cut flat, a heap of
  foam ending in a straight line);
- tip_on: a hint's fingertip (at both ends of the pulse) lies within `near` points of the
  target's drawn pixels, not only inside its box;
- tip_clear: a hint's fingertip (at both ends of the pulse) is on none of the pictures drawn
  over its target (the hint does not seem to point at them);
- in_view: at least that share of a picture's opaque pixels is not covered by the opaque
  pixels of the pictures or skeletons (setup pose) drawn over it, nor off the screen; on: at least that share lies
  on the opaque pixels of the pictures under it (the gel on the hair).
- spans: every row of a picture lies between the outermost drawn pixels of the pictures beside
  it (a rung between the ladder's rails), give or take `overhang` points;
- rests_on: a thing's foot (its lowest drawn pixels) lies on what holds it or within `tol`
  points above it; pours_into: a pouring picture's stream ends (its lowest drawn rows), or a
  spray's drops pass, in the target's drawn box or pixels; contact: a tool's working part (an
  edge of its drawn pixels or an offset), held where the scene works it, lies within `near`
  points of its target's drawn pixels; hand_over: a picture that replaces others (or another)
  draws the same box; drawn_above: what a scene draws over a piece (by z, then as added) leaves
  that share of it in view; clear_of: at most that share of a picture lies on others (an
  `area` of the design space counts as drawn; what lies off the screen counts as out of view);
- voice: the longest a spoken clip may last before the scene's next line or music change.
"""

import json
import math
import os
import subprocess

FULL = (1024, 1024, 768, 768)


def at(name, x, y, scale=1.0, anchor=(0.5, 0.5)):
    return (name, (x, y), scale, anchor)


def skel(name, origin, scale=1.0, mirrored=False):
    """A skeleton placed by its origin at a design point (mirrored: turned 180 degrees about the
    vertical axis), for `hint` and `swap` rules."""
    return ("skeleton", name, origin, scale, mirrored)


def turned(placed, degrees):
    """A placed picture turned clockwise about its anchor: its box is the turned picture's."""
    return ("turned", placed, degrees)


def drop(item, points, scale=1.0, every=False):
    """Where a dragged item's centre may be let go so that its box holds every (or any) point."""
    return ("drop", item, scale, points, every)


def hint(x, y, rotation, pulse, target, why):
    """One hint of a level: the hand at (x, y) with its rotation, pulsing between pulse = (lo, hi)."""
    return ("hint", (x, y), rotation, pulse, target, why)


def area(x0, y0, x1, y1):
    """A box of the design space (y up) that counts as drawn: the top of a shelf board, the floor,
    the words on the story panel."""
    return ("area", (x0, y0, x1, y1))


def spray(plist, origin, rotation, scale, life):
    """A particle effect placed as a scene places it: at a design point, turned (degrees
    clockwise, as the engine turns nodes), scaled, with the lifespan the scene gives it."""
    return ("spray", plist, origin, rotation, scale, life)


# The magnifying glass at home lies in open drawer 2, half its size and turned on its side, as
# the doctor scene puts it down.
GLASS_IN_DRAWER = turned(at("drawer-magnifying-glass.png", 236, 222, 0.5), -80)

# The dust spots on the close-up shoe (at (494, 394)), as the room cleaning scene places them.
SHOE_DUST_AT = [(427, 303), (350, 339), (453, 445), (610, 373)]

# The three books that fell, as the bookshelf close-up shows them: on their sides on the bottom
# board (turned clockwise, as the scene turns them), until a finger takes one up.
FALLEN_BOOKS = [turned(at("bookself-obb-2.png", 620, 125), 90), turned(at("bookself-obb-4.png", 516, 125), 90),
                turned(at("bookself-obb-3.png", 400, 125), -90)]


def shelf_board(k):
    """The top of the close-up bookshelf's board k (1 at the top), as the room cleaning scene
    places the shelf: centred at (512, 384), 422 x 632."""
    from assetgen import props

    top = 700 - props.SHELF_TOPS[k - 1]
    return area(311, top - 2 * props.BOARD, 713, top)

# The pump's hose ends 50 points left of and 3 below its middle (the tyre's valve, props.VALVE_ANGLE).
PUMP_HOSE_END = (-50, -3)

# Where the playground's pieces are placed (the scene's piece rows); the tent's parts grow to full
# size there.
SWING_AT = {1: (364, 356), 2: (867, 356), 3: (839, 388), 4: (392, 387), 5: (617, 625), 6: (531, 436),
            7: (704, 438), 8: (618, 242)}
SLIDE_AT = {1: (778, 400), 2: (717, 412), 3: (691, 573), 4: (740, 544), 5: (770, 489), 6: (798, 430),
            7: (813, 368), 8: (822, 301), 9: (825, 235), 10: (612, 496), 11: (539, 330), 12: (431, 174)}
TENT_AT = {1: (513, 186), 2: (513, 411), 3: (513, 363), 4: (513, 546), 5: (513, 253), 6: (513, 412)}
# The tent's drawing order as the scene builds it: its parts (parts 3 and 4 lifted to z 2, 5 and 6
# to z 3 as they are picked up), then the pillow (z 0 once placed) and the dog (one above it).
TENT_STACK = [(at("tent-part-%d.png" % k, *TENT_AT[k]), z) for k, z in ((1, 0), (2, 0), (3, 2), (4, 2), (5, 3), (6, 3))] + [
    (at("tent-pillow.png", 502, 202), 0), (at("tent-dog.png", 540, 273), 1)]

# The bicycle's scene as it builds its first pictures (z 0 each, drawn as added): the tyres, the
# frame, the handlebar, the chain, the wheels' disks and the mud, then the boy who walks in to
# stand at (153, 604) beside it.
CYCLE_BOY = skel("boy-walk-2", (153, 604), 1.3)
CYCLE_STACK = [(at(name, x, y), 0) for name, x, y in (
    ("puncture-tyre-1.png", 374, 202), ("puncture-tyre-2.png", 721, 202), ("cycle.png", 552, 316),
    ("stearing.png", 552, 316), ("cycle-chain-1.png", 552, 316), ("tyres-disk.png", 552, 316),
    ("dust.png", 552, 316))] + [(CYCLE_BOY, 0)]

RULES = [
    # -- the kit: HUD, story panel, icon-ad frame, backgrounds --------------------------------
    ("size", "trans-bg.png", FULL, "the popup dimmer covers the 1024 x 768 design space"),
    ("size", "Exit_trans-bg.png", FULL, "the exit popup's dimmer covers the window and catches every touch"),
    ("apart", at("level-btn.png", 984, 573, 0.6), at("more-games-btn.png", 984, 484, 0.6),
     "bath room HUD: level button (984, 573) and more-games button (984, 484) at 0.6"),
    ("apart", at("more-games-btn.png", 984, 484, 0.6), at("next-btn.png", 984, 395, 0.6),
     "bath room HUD: more-games (984, 484) and next (984, 395) at 0.6"),
    ("apart", at("level-btn.png", 51, 43, 0.6), at("next-btn.png", 51, 138, 0.6),
     "level HUD: level button (51, 43) and next button (51, 138) at 0.6"),
    ("apart", at("yes.png", 907, 618), at("no.png", 907, 487),
     "exit popup: Yes (907, 618) and No (907, 487) unscaled"),
    ("apart", at("no.png", 907, 487), at("more-games-btn.png", 907, 357),
     "exit popup: No (907, 487) and More (907, 357) unscaled"),
    ("covers_all", at("story-panel.png", 517, 47), [(140, 0), (940, 80)],
     "story labels 800 x 80 at (540, 40) lie on the risen panel at (517, 47)"),
    ("in_view", at("story-panel.png", 517, 47), [], 0.995, "the risen story panel at (517, 47) ends at the screen's edge"),
    ("covers_all", at("Frame_.png", 77, 89), [(27, 49), (127, 149)],
     "icon-ad frame at F = (77, 89) around the 100 x 100 icon at (77, 99)"),
    ("size", "pointer-hand.png", (200, 320, 80, 160),
     "the hint hand points right, its fingertip about 135 px right of and 26 px above its centre"),
    ("size", "progress-bar-up.png", (20, 64, 300, 410), "the meter fill at (20, 198), anchor (0.1, 0), inside its back at (40, 387)"),
    ("covers_all", at("progress-bar-back.png", 40, 387), [(20, 198), (20, 570)],
     "the meter back at (40, 387) holds the fill growing up from (20, 198)"),
    # -- title, main menu, loading ---------------------------------------------------------------
    ("apart", at("Loading_Screen_play_button.png", 674, 136), at("Loading_Screen_More_Games_Button.png", 900, 136),
     "title: play (674, 136) and more games (900, 136) after they slide up"),
    ("size", "Loading_Screen_Portrait_Pic.png", (200, 700, 200, 638),
     "title picture anchored (0, 0.5) at (1, 319) stays inside the window"),
    ("apart", at("Loading_Screen_Portrait_Tittle.png", 763, 446), at("Loading_Screen_play_button.png", 674, 136),
     "title: logo (763, 446) above the play button (674, 136)"),
    ("apart", at("play-btn.png", 813, 101), at("more-games-btn.png", 980, 43, 0.6),
     "main menu: play lands at (813, 101), more games at (980, 43) at 0.6"),
    ("size", "main-screen-ball.png", (30, 128, 30, 128), "main menu: the ball at (396, 64) jumps in view"),
    ("covers_all", at("progress-back-loading.png", 512, 65), [(213, 90), (811, 50)],
     "loading: the bar fills from (213, 90), anchor (0, 1), inside its frame at (512, 65)"),
    ("covers_all", at("progress-up-loading.png", 213, 90, 1.0, (0, 1)), [(220, 60), (800, 60)],
     "loading: the bar runs from x 213 well past the middle of its frame"),
    ("apart", at("Loading_img.png", 484, 121), at("loading-1.png", 599, 110),
     "loading: caption (484, 121) beside the animated figure (599, 110)"),
    ("same_size", ["loading-%d.png" % i for i in range(1, 31)], "loading: the 30 frames play on one sprite"),
    # -- level 1: the muddy room ----------------------------------------------------------------
    ("apart", at("book-self-1.png", 283, 407), at("lamp.png", 439, 428),
     "room story: taps on the bookshelf (283, 407) and the lamp (439, 428) are told apart"),
    ("apart", at("lamp.png", 439, 428), at("pillow-1.png", 571, 392),
     "room story: the lamp (439, 428) and the first pillow (571, 392)"),
    ("apart", at("pillow-1.png", 571, 392), at("pillow-2.png", 698, 386),
     "room story: the two pillows (571, 392) and (698, 386) are separate taps"),
    ("same_size", ["book-self-1.png", "book-self-2.png"], "room story: the shelf's picture swaps to the emptied one"),
    ("same_size", ["boy-run-1.png", "boy-run-2.png"], "room story: boy run frames"),
    ("same_size", ["mom-run-1.png", "mom-run-2.png"], "room story: mother run frames"),
    # -- level 1: the bath room -----------------------------------------------------------------
    ("covers_all", at("hanger-cloth.png", 530, 189), [(530, 256), (530, 122)],
     "bath room step 24: the clothes held at about (530, 189) cover (530, 256) and (530, 122)"),
    ("clear", at("hanger-cloth.png", 177, 188), [(530, 256), (530, 122)],
     "bath room step 24: the clothes on the hanger at (177, 188) are not yet on the boy"),
    ("meets", at("gel-bottle-1.png", 359, 483), at("gel-applied.png", 447, 490),
     "bath room step 3: the bottle over the hair (it is set at (359, 483)) meets the gel at (447, 490)"),
    ("apart", at("gel-bottle-1.png", 273, 475), at("gel-applied.png", 447, 490),
     "bath room step 3: the bottle at home (273, 475) does not meet the gel at (447, 490)"),
    ("apart", at("towel.png", 164, 158), at("shower-water.png", 484, 256),
     "bath room step 21: the towel at home (164, 158) is off the drops at (484, 256)"),
    ("meets", at("towel.png", 484, 256), at("shower-water.png", 484, 256),
     "bath room step 21: the towel over the boy meets the drops"),
    ("same_size", ["boy-in-cloth.png", "boy-without-cloth-muddy.png", "boy-without-cloth.png"],
     "bath room steps 0 and 21: the boy's picture swaps (undressed, then dried) on one sprite"),
    ("swap", at("boy-in-cloth.png", 441, 278), at("boy-without-cloth-muddy.png", 441, 278), 3,
     "bath room step 0: the muddy boy undresses at (441, 278)"),
    ("swap", at("boy-without-cloth-muddy.png", 441, 278), at("boy-without-cloth.png", 441, 278), 3,
     "bath room: the undressed muddy boy and the dried boy are one figure, but for the mud"),
    ("distinct", ["boy-without-cloth-muddy.png", "boy-without-cloth.png"],
     "bath room: the undressed boy keeps his mud until the shower; the dried boy has none"),
    ("covers_all", at("boy_hanger-cloth.png", 491, 171), [(365, 28), (601, 504)],
     "bath room step 24: the dressed boy at (491, 171) shows where the dried boy stood, 240 x 480 at (483, 266)"),
    ("swap", skel("boy", (337, 507), 0.6), at("boy-in-cloth.png", 441, 278), 3,
     "bath room at 3 s: the walking boy, stopped at (337, 507) at 0.6, becomes the boy in clothes at (441, 278)"),
    ("swap", at("boy-without-cloth-muddy.png", 441, 278), at("bath-view-character-1.png", 447, 278), 8,
     "bath room step 3: the undressed boy at (441, 278) becomes the shampoo boy at (447, 278)"),
    ("swap", at("bath-view-character-1.png", 447, 278), at("boy-bathing-bathview-boy-dancing_0.png", 435, 282), 8,
     "bath room step 5: the shampoo boy at (447, 278) dances at (435, 282) under the shower"),
    ("swap", at("boy-bathing-bathview-boy-brethimg_0.png", 475, 259), at("boy-without-cloth.png", 483, 266), 3,
     "bath room step 21: the boy drying at (475, 259) is shown dried at (483, 266)"),
    ("swap", at("boy-without-cloth.png", 483, 266), at("boy_hanger-cloth.png", 491, 171), 3,
     "bath room step 24: the dried boy at (483, 266) is dressed at (491, 171)"),
    ("swap", at("mom-run-2.png", 768, 375), skel("mother-talking", (661, 617)), 6,
     "muddy room at 4 s: the running mother at (768, 375) hands over to the talking mother at (661, 617) "
     "(running, she leans a little)"),
    ("in_view", at("lamp-2.png", 438, 288), [skel("boy", (325, 495), 0.32), at("bathview-room-bg-part.png", 512, 384)],
     0.9, "muddy room run_action 6: the toppled lamp at (438, 288) beside the boy standing at (325, 495)"),
    ("in_view", at("lamp-2.png", 438, 288), [skel("boy", (478, 512), 0.32)],
     0.9, "muddy room run_action 9: the toppled lamp beside the boy at (478, 512) and the fallen pillow"),
    ("in_view", at("pillow-1.png", 520, 302), [at("lamp-2.png", 438, 288), at("table.png", 628, 270),
                                               at("flower-vase-2.png", 614, 290),
                                               at("bathview-room-bg-part.png", 512, 384)],
     0.9, "muddy room run_action 9: the first pillow lands at (520, 302), between the toppled lamp and the table"),
    ("in_view", at("pillow-2.png", 800, 314), [at("table.png", 628, 270), at("bathview-room-bg-part.png", 512, 384),
                                               skel("boy", (578, 498), 0.32)],
     0.9, "muddy room run_action 11: the second pillow lands at (800, 314)"),
] + [
    ("in_view", at("shower-btn.png", 611, 409), [boy], 1.0,
     "bath room: the shower button at (611, 409) is not on the ear of %s" % who)
    for boy, who in ((at("boy-without-cloth-muddy.png", 441, 278), "the boy undressed at (441, 278)"),
                     (at("boy-bathing-bathview-boy-brethimg_0.png", 475, 259), "the boy drying at (475, 259)"),
                     (at("boy-without-cloth.png", 483, 266), "the dried boy at (483, 266)"),
                     (at("boy_hanger-cloth.png", 491, 171), "the dressed boy at (491, 171)"))
] + [
    ("on", at(gel, x, y), [at("bath-view-character-1.png", 447, 278)], least,
     "bath room step 3: %s at (%d, %d) lies on the shampoo boy's hair, not above his head" % (gel, x, y))
    for gel, x, y, least in (("gel-applied.png", 447, 490, 0.85), ("gel-bubble.png", 424, 476, 0.5),
                             ("gel-bubble.png", 458, 492, 0.5), ("gel-bubble.png", 507, 481, 0.5))
] + [
    # the shower's spray at (475, 567), turned by -30 and scaled about 1.1 (1.2 across, 1 up), its
    # drops living 0.6 s: they fall on the boy dancing under it
    ("pours_into", spray("shower_particle_final.plist", (475, 567), -30, 1.1, 0.6),
     at("boy-bathing-bathview-boy-dancing_0.png", 435, 282), "bath room step 5: the shower's water falls on the boy"),
    ("tip_clear", (209, 380), 0, (0.4, 0.6), [at("chair.png", 198, 341)],
     "muddy room: the first hint points at the bookshelf, not at the chair (198, 341) in front of it"),
    ("opaque", "bathview-home-outside-bg.png", "walk home: the street picture has no hole to draw black"),
] + [
    ("uncut", sk, "the %s skeleton's parts are whole: no shape is cut straight at a region's edge" % sk)
    for sk in ("boy", "boy-walk-2", "bathtub", "mother-talking", "mother-sitting", "doctor-view-mother",
               "main-screen-mother")
] + [
    ("uncut", btn, "%s is whole: its disc and shadow end inside the picture" % btn)
    for btn in ("level-btn.png", "more-games-btn.png", "next-btn.png", "done-btn.png", "reset-btn.png", "yes.png",
                "no.png", "play-btn.png", "CloseNormal.png", "Loading_Screen_More_Games_Button.png",
                "Loading_Screen_play_button.png")
] + [
    ("opaque", "bathview-room-bg.png", "muddy room: the room picture has no hole"),
    ("opaque", "bathview-bathroom-bg.png", "bath room: the bathroom picture has no hole"),
    ("same_size", ["bath-view-character-1.png", "bath-view-character-2.png"], "bath room: shampoo frames"),
    ("same_size", ["boy-bathing-bathview-boy-dancing_%d.png" % i for i in (0, 3, 6, 10, 11, 12, 13, 15, 17, 20)],
     "bath room: dancing frames"),
    ("same_size", ["boy-bathing-bathview-boy-brethimg_%d.png" % i for i in range(31)], "bath room: breathing frames"),
    ("same_size", ["bathtub-0%d.png" % i for i in range(1, 6)], "bath room: the tub blows up frame by frame"),
    ("same_size", ["air-pump-1.png", "air-pump-2.png"], "bath room: pump frames"),
    ("same_size", ["water-hose-water-1.png", "water-hose-water-2.png"], "bath room: hose water frames"),
    ("same_size", ["bath-foam-1.png", "bath-foam-2.png"], "bath room: foam bottle frames"),
    ("size", "bathtub-01.png", (300, 560, 120, 270), "bath room: the tub at (565, 135) stands on the floor in view"),
    ("size", "hanger-cloth.png", (120, 500, 150, 300), "bath room step 24: tall enough for both test points"),
    ("hangs", at("hanger-cloth.png", 177, 188), at("hanger.png", 175, 355), 8,
     "bath room step 22: the clothes at (177, 188) hang from the hanger's bar at (175, 355)"),
    # -- level 2: room cleaning -----------------------------------------------------------------
    ("size", "room-cleaning-book-self.png", (418, 426, 628, 636),
     "room cleaning: book slots (551, 594), (411, 351), (388, 478) are the shadows at (251, 525), (110, 283), "
     "(87, 410) of the shelf at (512, 384): its lower left corner is (301, 68)"),
    ("covers_any", at("bookself-obb-2.png", 551, 594), [(511, 598), (561, 624)], "room cleaning: book 2 in its slot"),
    ("covers_any", at("bookself-obb-4.png", 411, 351), [(381, 382), (416, 327)], "room cleaning: book 4 in its slot"),
    ("covers_any", at("bookself-obb-3.png", 388, 478), [(359, 500), (398, 459)], "room cleaning: book 3 in its slot"),
    ("clear", FALLEN_BOOKS[0], [(511, 598), (561, 624)], "room cleaning: book 2 at home"),
    ("clear", FALLEN_BOOKS[1], [(381, 382), (416, 327)], "room cleaning: book 4 at home"),
    ("clear", FALLEN_BOOKS[2], [(359, 500), (398, 459)], "room cleaning: book 3 at home"),
    ("same_size", ["bookself-obb-2.png", "bookself-obb-2-shadow.png"], "room cleaning: book 2 fills shadow 2"),
    ("same_size", ["bookself-obb-3.png", "bookself-obb-1-shadow.png"], "room cleaning: book 3 fills shadow 1"),
    ("same_size", ["bookself-obb-4.png", "bookself-obb-3-shadow.png"], "room cleaning: book 4 fills shadow 3"),
    ("covers_any", at("pillow-1.png", 571, 392), [(562, 406), (585, 381)], "room cleaning step 19: pillow 1 in place"),
    ("clear", at("pillow-1.png", 520, 302), [(562, 406), (585, 381)], "room cleaning step 19: pillow 1 at home"),
    ("covers_any", at("pillow-2.png", 698, 386), [(676, 404), (698, 386)], "room cleaning step 22: pillow 2 in place"),
    ("clear", at("pillow-2.png", 800, 314), [(676, 404), (698, 386)], "room cleaning step 22: pillow 2 at home"),
    ("clear", at("lamp-up.png", 758, 224), [(397, 655), (537, 663)], "room cleaning: the new lamp top at home"),
    ("covers_any", at("lamp-up.png", 512, 512), [(397, 655), (537, 663)],
     "room cleaning: the new lamp top dropped on the pole, where it is fitted at (512, 512), is fitted"),
    ("covers_any", at("lamp-up.png", 484, 546), [(397, 655), (537, 663)],
     "room cleaning: the new lamp top dropped where the old top sat (484, 546) is fitted"),
    ("same_size", ["lamp-up.png", "lamp-up-2.png"], "room cleaning: the new top takes the old top's place on the pole"),
    ("size", "book-self-1.png", (209, 213, 314, 318),
     "room cleaning: the tidy shelf, at u, replaces the untidy one (422 x 632 at 0.5 u) at the same size"),
    ("apart", at("polish-brush.png", 585, 216), at("polish-dirt.png", 495, 414),
     "room cleaning step 14: the brush at (585, 216) is off the shoe's coat at (495, 414)"),
    ("apart", at("polish-towel.png", 805, 210), at("shoe-dust-4.png", *SHOE_DUST_AT[3]),
     "room cleaning step 11: the towel at (805, 210) is off dust 4 at %s" % (SHOE_DUST_AT[3],)),
    # (the breathing boy, placed at (992, 417), shows his legs at x 860 to 950 below y 170)
    ("drawn_above", at("story-panel.png", 517, 47), [(at("story-panel.png", 517, 47), 1), (area(860, 0, 950, 170), 0)],
     0.995, "room cleaning at 3 s: the story panel (z 1) and its words lie over the standing boy's legs"),
    ("on", at("polish-dirt.png", 495, 414), [at("shoe.png", 494, 394)], 0.98,
     "room cleaning step 14: the polish coat at (495, 414) lies on the shoe at (494, 394)"),
] + [
    ("on", at("shoe-dust-%d.png" % k, x, y), [at("shoe.png", 494, 394)], 0.9,
     "room cleaning step 11: dust %d at (%d, %d) lies on the shoe" % (k, x, y))
    for k, (x, y) in enumerate(SHOE_DUST_AT, 1)
] + [
    # the lamp close-up's frame ("chain-popup.png", 820 x 620 at (512, 384)) has its top border
    # from y 668 to 688 (and the top keeps 6 points off it)
    ("clear_of", at("lamp-up.png", 512, 512), [area(102, 662, 922, 688)], 0.0,
     "room cleaning lamp close-up: the new top fitted at (512, 512) stays inside the frame"),
    ("rests_on", at("flower-vase.png", 580, 340), at("table.png", 628, 270), 3,
     "room cleaning step 20: the vase set up at (580, 340) stands on the table at (628, 270)"),
    ("same_size", ["mop-1.png", "mop-2.png"], "room cleaning step 1: mop frames"),
    ("same_size", ["popup-lamp-wire-1.png", "popup-lamp-wire-2.png"], "room cleaning: the wire's picture swaps"),
] + [
    # The close-up shelf at (512, 384), 422 x 632: its lower left corner is (301, 68). Books put
    # back (the slots' shadows are their outlines at the same places) and the two books that stay
    # stand on its boards.
    ("rests_on", at(book, x, y), shelf_board(board), 3, "room cleaning: %s at (%d, %d) on board %d" % (book, x, y, board))
    for book, (x, y), board in (("bookself-obb-2.png", (551, 594), 1),
                                ("bookself-obb-1.png", (409, 594), 1),
                                ("bookself-obb-3.png", (388, 478), 2),
                                ("bookself-obb-4.png", (411, 351), 3),
                                ("bookself-obb-5.png", (537, 351), 3))
] + [
    # the three fallen books lie on their sides on the bottom board, apart
    ("rests_on", book, shelf_board(4), 3, "room cleaning: fallen %s lies on the bottom board" % book[1][0])
    for book in FALLEN_BOOKS
] + [
    ("clear_of", FALLEN_BOOKS[k], [FALLEN_BOOKS[j] for j in range(3) if j != k], 0.0,
     "room cleaning: fallen %s lies beside the other fallen books" % FALLEN_BOOKS[k][1][0])
    for k in range(3)
] + [
    # -- level 3: doctor ------------------------------------------------------------------------
] + [
    # The lens lies 40 left of and 100 above the picture's centre (props.LENS_OFFSET): with the
    # lens on the rash at (455, 405), or up to 30 off it either way, the box holds both points.
    ("covers_all", at("drawer-magnifying-glass.png", 495 + dx, 305 + dy), [(505, 270), (529, 264)],
     "doctor step 4: the glass with its lens %+d, %+d off the rash (455, 405) covers (505, 270) and (529, 264)"
     % (dx, dy))
    for dx in (-30, 30) for dy in (-30, 30)
] + [
] + [
    ("skel_covers_any", "boy-itching", (191, 494), 1.0, [point],
     "doctor step 0: a tap on the itching boy's %s at %s lands on his pose box at (191, 494)" % (part, point))
    for part, point in (("head", (280, 370)), ("t-shirt", (280, 250)), ("shorts", (280, 150)))
] + [
    # the boy standing at (204, 490) at 1.3 and itching at (191, 494): feet on the screen, one the
    # same size as the other (and as the boy sitting down next)
    ("in_view", skel("boy-walk-2", (204, 490), 1.3), [], 0.99, "doctor at 0 s: the standing boy is in view"),
    ("in_view", skel("boy-itching", (191, 494)), [], 0.99, "doctor step 0: the itching boy's legs are in view"),
    ("swap", skel("boy-walk-2", (204, 490), 1.3), skel("boy-itching", (191, 494)), 12,
     "doctor at 1.1 s: the standing boy gives way to the itching one"),
    ("size", "drawer-magnifying-glass.png", (150, 170, 270, 290),
     "doctor step 4: the lens 100 above and 40 left of the finger fits in the picture"),
    ("meets", at("straw-use.png", 393, 369), at("glass.png", 285, 244),
     "doctor step 28: the straw put at (393, 369) stands in the glass at (285, 244)"),
    ("meets", at("juice-jug-Ani-5.png", 485, 396), at("glass.png", 285, 244),
     "doctor step 25: the jug pouring at (485, 396) reaches the glass at (285, 244) with its stream"),
    ("clear", GLASS_IN_DRAWER, [(505, 270), (529, 264)], "doctor step 4: glass at home"),
    ("on", GLASS_IN_DRAWER, [at("drawer-open-2-back.png", 237, 216), at("drawer-open-2-front.png", 238, 192)], 0.97,
     "doctor step 3: the glass at home lies in open drawer 2, not over the closed drawer above it"),
    ("apart", at("powder-1.png", 265, 277, 0.3), at("tinea-2.png", 455, 405, 0.5),
     "doctor step 9: the powder in its drawer (265, 277) at 0.3 is off the rash (455, 405) at 0.5"),
    ("apart", at("powder-1.png", 891, 442), at("tinea-3.png", 675, 398),
     "doctor step 12: the puff at home (891, 442) is off spot 3 at (675, 398)"),
    ("apart", at("syrup-bottle.png", 369, 302), at("spoon.png", 510, 271),
     "doctor step 17: the bottle (369, 302) does not meet the spoon (510, 271) before it is moved"),
    ("covers_all", at("spoon.png", 561, 426), [(505, 408), (520, 415)],
     "doctor step 20: the spoon at the mouth (it is set at (561, 426)) covers (505, 408) and (520, 415)"),
    ("clear", at("spoon.png", 510, 271), [(505, 408), (520, 415)], "doctor step 20: the spoon at home"),
    ("apart", at("juice-jug.png", 761, 332), at("glass.png", 285, 244), "doctor step 25: the jug at home"),
    ("clear", at("straw-use.png", 640, 244), [(350, 333), (355, 316)], "doctor step 28: the straw at home"),
    ("clear", at("orange.png", 640, 244), [(211, 316), (212, 331)], "doctor step 30: the orange at home"),
    ("covers_all", at("magnifying-glass.png", 528, 327),
     [(400, 377), (574, 496), (682, 377), (552, 247), (542, 385)], "doctor: the five germs sit in the lens"),
    ("covers_all", at("magnifying-glass.png", 528, 327), [(394, 382), (511, 519), (675, 398), (526, 229)],
     "doctor: the four skin spots sit in the lens"),
] + [
    ("contact", "powder-1.png", "bottom", [dab], at("tinea-%d.png" % k, *spot), 3,
     "doctor step 12: the puff dabbed at %s powders skin spot %d at %s" % (dab, k, spot))
    for k, spot, dab in ((1, (394, 382), (455, 441)), (2, (511, 519), (585, 585)), (3, (675, 398), (738, 470)),
                         (4, (526, 229), (583, 295)))
] + [
    ("pours_into", at("syrup-bottle-Ani-%d.png" % k, 410, 301), at("syrup.png", 466, 273),
     "doctor step 17: the bottle tipped at (410, 301) pours into the spoon's bowl at (466, 273) "
     "(the spoon at (510, 271), its syrup 21 and 22 points in from its lower left corner)")
    for k in (4, 5)
] + [
    ("pours_into", at("juice-jug-Ani-%d.png" % k, 485, 396), at("glass.png", 285, 244),
     "doctor step 25: the jug pouring at (485, 396) pours into the glass at (285, 244)")
    for k in range(4, 11)
] + [
    # the drink stands on the small table in front of the boy, the orange slice on the glass's rim
    ("rests_on", at("glass.png", 555, 348, 0.4), at("drink-table.png", 555, 209), 3,
     "doctor step 30: the glass at (555, 348) stands on the drink table at (555, 209)"),
    ("rests_on", at("drink-table.png", 555, 209), area(0, 90, 1024, 102), 3,
     "doctor step 30: the drink table stands on the floor where the boy's chair stands"),
    ("on", at("orange-use.png", 568, 376, 0.4), [at("glass.png", 555, 348, 0.4)], 0.4,
     "doctor step 30: the orange slice at (568, 376) sits on the glass's rim"),
    # the drink by the boy's mouth: the glass (0.4 at (555, 348)) has its inside's bottom at y 316
    ("clear_of", at("juice.png", 553, 316, 0.4, (0.5, 0)), [area(500, 250, 610, 316)], 0.0,
     "doctor step 30: the juice, anchored by its bottom at (553, 316), fills the glass from its bottom"),
    ("same_size", ["powder-1.png", "powder-2.png"] + ["powder-Ani-%d.png" % i for i in range(1, 9)],
     "doctor: puff frames"),
    ("same_size", ["syrup-bottle-Ani-%d.png" % i for i in range(1, 6)], "doctor: syrup frames"),
    ("same_size", ["juice-jug-Ani-%d.png" % i for i in range(1, 11)], "doctor: jug frames"),
    ("same_size", ["orange.png", "orange-use.png"], "doctor step 30: the orange's picture swaps"),
    # -- level 4: cycle -------------------------------------------------------------------------
    ("same_size", ["cycle.png", "stearing.png", "cycle-chain-1.png", "cycle-chain-2.png", "tyres-disk.png",
                   "dust.png"] + ["color-%d.png" % i for i in range(1, 6)] + ["pattern-%d.png" % i for i in range(1, 6)],
     "cycle: the bicycle's layers lie on each other"),
    ("same_size", ["puncture-tyre-1.png", "puncture-tyre-2.png", "tyre.png"], "cycle: tyre frames"),
    ("meets", at("CloseNormal.png", 400, 288), at("dust.png", 552, 316),
     "cycle step 3: the probe 30 left of and 250 above the nozzle (x 430) meets the dust"),
    ("meets", at("CloseNormal.png", 689, 288), at("dust.png", 552, 316),
     "cycle step 3: the probe with the nozzle at x 719 meets the dust"),
    ("apart", at("chain-part.png", 246, 122), at("popup-chain-1.png", 514, 448), "cycle: chain link 1 at home"),
    ("apart", at("chain-part.png", 416, 122), at("popup-chain-1.png", 514, 448), "cycle: chain link 2 at home"),
    ("clear", at("tube-1.png", 179, 237), [(373, 447), (332, 430), (520, 524), (518, 489)], "cycle: tube at home"),
    ("clear", at("oil-bottle.png", 810, 228), [(617, 214), (650, 210), (286, 243), (315, 223)],
     "cycle: oil bottle at home"),
    ("apart", at("pattern-btn.png", 66, 524), at("color-btn.png", 66, 366), "cycle: decoration buttons"),
    ("apart", at("color-btn.png", 66, 366), at("trolly-btn.png", 66, 208), "cycle: decoration buttons"),
    ("same_size", ["clock-%d.png" % i for i in range(13)], "cycle: clock frames"),
    ("same_size", ["pump-use-1.png", "pump-use-2.png"], "cycle: pump frames"),
    ("same_size", ["faucet-1.png", "faucet-2.png"], "cycle: the faucet's picture swaps"),
    ("covers_all", at("tube-1.png", 419, 388), [(373, 447), (332, 430)],
     "cycle seat: the tube held over crack 2 at (419, 388) holds both of its points"),
    ("covers_all", at("tube-1.png", 600, 502), [(520, 524), (518, 489)],
     "cycle seat: the tube held over crack 1 at (600, 502) holds both of its points"),
    ("same_size", ["tube-1.png", "tube-2.png"], "cycle seat: the tube squeezes on one sprite"),
    ("distinct", ["color-%d.png" % i for i in range(1, 6)], "cycle: each colour press paints the frame anew"),
    ("distinct", ["pattern-%d.png" % i for i in range(1, 6)], "cycle: each pattern press shows a new pattern"),
    ("distinct", ["trolly-item-%d.png" % i for i in range(1, 6)], "cycle: each carrier press shows a new toy"),
] + [
    # the chain close-up (520 x 260 at (514, 448)): its gaps in the top run, at x 488 and 576, y 547
    ("contact", None, None, [(488, 547)], at("popup-chain-1.png", 514, 448), 20,
     "cycle chain close-up: the first link's sparkle on the first gap"),
    ("contact", None, None, [(576, 547)], at("popup-chain-2.png", 514, 448), 20,
     "cycle chain close-up: the second link's sparkle on the gap that is left"),
    ("clear_of", at("next-btn.png", 980, 583, 0.6), [at("faucet-1.png", 930, 444), at("water-hose-pipe-1.png", 934, 326)],
     0.0, "cycle: the next button at (980, 583) at 0.6 lies off the faucet and its hose"),
    ("drawn_above", CYCLE_BOY, CYCLE_STACK, 0.99, "cycle step 0: the boy beside the bicycle, his legs not under its wheel"),
    ("in_view", at("puncture-tyre-2.png", 639, 202), [at("trolly-.png", 795, 258)], 0.99,
     "cycle: the carrier at (795, 258), hitched behind the rear wheel (moved left to (639, 202)), leaves it in view"),
] + [
    # the carrier's box is open above its rim (its top edge at y 303, its right end at x 925)
    rule
    for k in range(1, 6)
    for rule in (("rests_on", at("trolly-item-%d.png" % k, 877, 275), at("trolly-.png", 795, 258), 3,
                  "cycle: toy %d at (877, 275) stands in the carrier" % k),
                 ("clear_of", at("trolly-item-%d.png" % k, 877, 275), [area(926, 0, 1024, 768)], 0.005,
                  "cycle: toy %d at (877, 275) does not hang over the carrier's right end" % k))
] + [
    # the tilted oil can is held 67 right of and 78 above where each drop starts
    ("contact", "oil-bottle-use.png", "bottom", [can], at("oil-drop.png", *drop), 6,
     "cycle: the oil can tilted at %s has its spout at the drop starting at %s" % (can, drop))
    for can, drop in (((707, 321), (640, 243)), ((365, 316), (297, 243)))
] + [
    # the pump at each tyre: the end of its hose (32 right of and 3 below its middle) on the valve
    ("contact", "pump-use-%d.png" % n, PUMP_HOSE_END, [pump], at("tyre.png", *wheel), 2,
     "cycle: the pump at %s, stroke frame %d, has its hose on the valve of the wheel at %s" % (pump, n, wheel))
    for n in (1, 2) for pump, wheel in (((758, 231), (639, 202)), ((411, 230), (292, 202)))
] + [
    # -- level 5: homework ----------------------------------------------------------------------
    ("apart", at("CloseNormal.png", 37, 579), at("CloseNormal.png", 37, 507), "homework: swatches 1 and 2 apart"),
    ("apart", at("CloseNormal.png", 37, 356), at("CloseNormal.png", 137, 356), "homework: swatches 4 and 10 apart"),
    ("covers_all", at("color-panel.png", 90, 396), [(37, 579), (137, 206)], "homework: the panel holds the swatches"),
    ("same_size", ["white-part.png", "outline.png"], "homework: the outline lies on the page"),
    ("covers_all", at("tree.png", 573, 387), [(584, 571), (717, 487), (419, 522), (328, 374), (816, 366), (629, 290),
                                           (452, 277)], "homework: the seven slots sit on the tree"),
    ("clear", at("tree.png", 105, 433, 0.2), [(550, 428), (607, 423), (566, 369)], "homework: small tree at home"),
    ("covers_all", at("frame-panel.png", 105, 394), [(105, 605), (105, 178)], "homework: frame homes in the panel"),
    ("covers_any", at("frame-1.png", 584, 571), [(602, 586), (600, 546)], "homework: frame 1 on its slot"),
    ("covers_any", at("frame-2.png", 717, 487), [(735, 510), (740, 466)], "homework: frame 2 on its slot"),
    ("covers_any", at("frame-3.png", 419, 522), [(446, 558), (441, 499)], "homework: frame 3 on its slot"),
    ("covers_any", at("frame-4.png", 328, 374), [(363, 421), (342, 358)], "homework: frame 4 on its slot"),
    ("covers_any", at("frame-5.png", 816, 366), [(847, 392), (846, 344)], "homework: frame 5 on its slot"),
    ("covers_any", at("frame-6.png", 629, 290), [(659, 314), (657, 270)], "homework: frame 6 on its slot"),
    ("covers_any", at("frame-7.png", 452, 277), [(484, 301), (485, 256)], "homework: frame 7 on its slot"),
    ("apart", at("frame-1.png", 105, 605), at("frame-2.png", 105, 462), "homework: frames 1 and 2 at home"),
    ("same_size", ["tv-scr-1.png", "tv-scr-2.png"], "homework: tv frames"),
    ("apart", at("reset-btn.png", 901, 610, 0.6), at("next-btn.png", 901, 518, 0.6),
     "homework: reset (901, 610) and back (901, 518) at 0.6"),
    ("apart", at("done-btn.png", 901, 420, 0.6), at("next-btn.png", 896, 328, 0.6),
     "homework: done (901, 420) and next (896, 328) at 0.6"),
    ("apart", at("next-btn.png", 896, 328, 0.6), at("white-part.png", 542, 373),
     "homework: a stroke begun at the page's right edge does not press the next button at (896, 328)"),
    ("apart", at("done-btn.png", 901, 420, 0.6), at("white-part.png", 542, 373),
     "homework: nor the colouring done button at (901, 420)"),
    ("apart", at("next-btn.png", 901, 518, 0.6), at("white-part.png", 542, 373),
     "homework: nor the colouring back button at (901, 518)"),
    ("apart", at("reset-btn.png", 901, 610, 0.6), at("white-part.png", 542, 373),
     "homework: nor the reset button at (901, 610)"),
    ("apart", at("CloseNormal.png", 137, 356), at("white-part.png", 542, 373),
     "homework: the right column of swatches (x 137) lies beside the page, not on it"),
    ("covers_any", at("tree.png", 566, 400, 0.2), [(550, 428), (607, 423), (566, 369)],
     "homework: the small tree at 0.2 held over the middle of the page lands"),
    ("apart", at("next-btn.png", 911, 640, 0.6), at("tree.png", 573, 387),
     "homework: the tree page's back button (911, 640) at 0.6 lies off the grown tree"),
    ("apart", at("done-btn.png", 246, 634, 0.6), at("frame-1.png", 105, 605),
     "homework: the tree's done button (246, 634) at 0.6 beside frame 1's home"),
    ("apart", at("frame-4.png", 105, 178), at("frame-3.png", 105, 322),
     "homework: frames 3 and 4 at home are separate touches"),
    ("same_size", ["frame-%d.png" % k for k in range(1, 8)],
     "homework: the seven frames share the slot size the targets are measured for"),
] + [
    ("in_view", at("color-panel.png", 90, 396), [], 0.995, "homework: the colour panel at (90, 396) lies on the screen"),
] + [
    ("in_view", at(button, x, 43, 0.5), [at(board, 512, 384)], 0.99,
     "homework: the %s at (%d, 43) at 0.5 shows beside %s, drawn over it" % (button, x, board))
    for button, x in (("level-btn.png", 51), ("more-games-btn.png", 980))
    for board in ("color-book-popup.png", "family-tree-popup.png")
] + [
    # -- level 6: robot -------------------------------------------------------------------------
    ("covers_any", at("left-horn.png", 427, 458), [(441, 454), (449, 409)], "robot: the horn on its shadow"),
    ("clear", at("left-horn.png", 274, 223), [(441, 454), (449, 409)], "robot: the horn at home"),
    ("covers_any", at("robot-hand.png", 625, 235), [(600, 280), (620, 223)], "robot: the hand on its shadow"),
    ("clear", at("robot-hand.png", 773, 132), [(600, 280), (620, 223)], "robot: the hand at home"),
    ("covers_any", at("obb1-2.png", 662, 274), [(587, 273), (743, 250)], "robot: new bulb 1 (set at (662, 274))"),
    ("covers_any", at("obb2-2.png", 496, 566), [(444, 597), (438, 537)], "robot: new bulb 2 (set at (496, 566))"),
    ("clear", at("obb1-2.png", 512, 66), [(587, 273), (743, 250)], "robot: new bulb 1 on the tray"),
    ("covers_any", at("cell-1.png", 563, 417), [(526, 549), (525, 312)], "robot: fresh cell 1 in its bay"),
    ("covers_any", at("cell-2.png", 435, 417), [(408, 547), (385, 290)], "robot: fresh cell 2 in its bay"),
    ("clear", at("cell-1.png", 827, 393), [(526, 549), (525, 312), (408, 547), (385, 290)],
     "robot: a fresh cell at home (827, 393)"),
    ("apart", at("robot_towel.png", 850, 369), at("cell-circuit-dust-3.png", 502, 506), "robot: towel at home"),
    ("same_size", ["obb1-1.png", "obb1-2.png", "obb2-1.png", "obb2-2.png"], "robot: bulbs"),
    ("same_size", ["blue-wire-1.png", "blue-wire-2.png"], "robot: the blue wire's picture swaps"),
    ("same_size", ["red-wire-1.png", "red-wire-2.png"], "robot: the red wire's picture swaps"),
    ("same_size", ["robot-hammer-1.png", "robot-hammer-2.png"], "robot: hammer frames"),
    ("size", "bg-1-robot-1.png", (137, 600, 67, 640),
     "robot: the toppled robot, turned 90 degrees about (0.8, 0) at (380, 176), lies over x 380..380+h and y "
     "176-0.2w..176+0.8w: its box holds the hand's point (447, 285) when w >= 137 and h >= 67"),
    ("clear", at("cell-1.png", 435, 417), [(526, 549), (525, 312)],
     "robot: fresh cell 1 carried over bay 2 (435, 417) does not snap into bay 1"),
    ("clear", at("cell-2.png", 563, 417), [(408, 547), (385, 290)],
     "robot: fresh cell 2 carried over bay 1 (563, 417) does not snap into bay 2"),
    ("clear", at("obb2-2.png", 512, 66), [(444, 597), (438, 537)], "robot: new bulb 2 on the tray"),
    ("skel_covers_any", "robot", (362, 517), 1.0, [(490, 110)],
     "robot: the robot standing up at (362, 517) has the workbench robot's foot line (its feet at 106)"),
    ("skel_covers_any", "robot", (362, 517), 1.0, [(490, 482)],
     "robot: the robot standing up is as tall as the workbench robot (its horns at 486)"),
    ("skel_clear", "robot", (362, 517), 1.0, [(490, 100), (490, 492), (376, 300), (604, 300)],
     "robot: the robot standing up is no bigger than the workbench robot (382..598 x 106..486)"),
] + [
    ("clear_of", at("robot-hand.png", 625, 235), [area(618, 0, 1024, 768)], 0.0,
     "robot workbench: the hand put at (625, 235) hangs down from the arm's end at x 565..590, not out sideways"),
] + [
    ("contact", None, None, [sparks], at(wire, *place), 12,
     "robot circuit: the sparks of the %s at %s are at the break of the wire at %s" % (wire, sparks, place))
    for wire, place, sparks in (("blue-wire-1.png", (314, 386), (316, 385)), ("blue-wire-1.png", (314, 386), (317, 385)),
                                ("red-wire-1.png", (489, 333), (490, 333)), ("red-wire-1.png", (489, 333), (491, 333)))
] + [
    # -- level 7: playground --------------------------------------------------------------------
] + [
    ("apart", at("swing-part-%d.png" % k, *home), at("swing-part-%d-shadow.png" % k, *target),
     "playground swing: piece %d waiting at %s does not meet its outline at %s" % (k, home, target))
    for k, home, target in ((1, (170, 340), (364, 356)), (2, (170, 340), (867, 356)), (3, (170, 340), (839, 388)),
                            (4, (170, 340), (392, 387)), (6, (170, 340), (531, 436)), (7, (170, 340), (704, 438)))
] + [
    ("covers_any", at("swing-part-5.png", 617, 625), [(521, 660), (709, 657)], "playground swing: the top bar"),
    ("clear", at("swing-part-5.png", 568, 42), [(521, 660), (709, 657)], "playground swing: the top bar waiting"),
    ("covers_any", at("swing-part-8.png", 618, 242), [(686, 253), (678, 228)], "playground swing: the seat"),
    ("clear", at("swing-part-8.png", 232, 172), [(686, 253), (678, 228)], "playground swing: the seat waiting"),
    ("covers_all", at("slider-part-1.png", 778, 400), [(806, 484), (851, 328)], "playground slide: piece 1"),
    ("covers_all", at("slider-part-2.png", 717, 412), [(756, 472), (796, 291)], "playground slide: piece 2"),
    ("covers_all", at("slider-part-3.png", 691, 573), [(673, 577), (716, 565)], "playground slide: piece 3"),
    ("covers_any", at("slider-part-10.png", 612, 496), [(676, 536), (620, 475)], "playground slide: piece 10"),
    ("covers_any", at("slider-part-11.png", 539, 330), [(612, 415), (579, 271)], "playground slide: piece 11"),
    ("covers_any", at("slider-part-12.png", 431, 174), [(559, 190), (515, 128), (445, 87)],
     "playground slide: piece 12"),
    # The finished slide ("bg-slider.png" and the ride are the pieces put together) is one chute
    # from the platform to the ground: its three pieces join, and both nail holes lie on it.
    ("meets", at("slider-part-3.png", 691, 573), at("slider-part-10.png", 612, 496),
     "playground slide: the chute's top piece starts at the platform"),
    ("meets", at("slider-part-10.png", 612, 496), at("slider-part-11.png", 539, 330),
     "playground slide: the chute's top and middle pieces join"),
    ("meets", at("slider-part-11.png", 539, 330), at("slider-part-12.png", 431, 174),
     "playground slide: the chute's middle and bottom pieces join"),
    ("covers_any", at("slider-part-11.png", 539, 330), [(623, 418)], "playground slide: nail hole 1 on the chute"),
    ("covers_any", at("slider-part-12.png", 431, 174), [(572, 207)], "playground slide: nail hole 2 on the chute"),
] + [
    ("spans", at("slider-part-%d.png" % k, *SLIDE_AT[k]), [at("slider-part-%d.png" % r, *SLIDE_AT[r]) for r in (1, 2)],
     10, "playground slide: rung %d at %s reaches from rail to rail, no further" % (k, SLIDE_AT[k]))
    for k in range(4, 10)
] + [
    ("clear", at("slider-part-%d.png" % k, 263, 369), pts, "playground slide: piece %d waiting at (263, 369)" % k)
    for k, pts in ((1, [(806, 484), (851, 328)]), (2, [(756, 472), (796, 291)]), (10, [(676, 536), (620, 475)]),
                   (11, [(612, 415), (579, 271)]), (12, [(559, 190), (515, 128), (445, 87)]))
] + [
    ("apart", at("slider-part-%d.png" % k, 263, 309), at("slider-part-%d-shadow.png" % k, *target),
     "playground slide: piece %d waiting at (263, 369) - 60 px does not meet its outline" % k)
    for k, target in ((4, (740, 544)), (5, (770, 489)), (6, (798, 430)), (7, (813, 368)), (8, (822, 301)),
                      (9, (825, 235)))
] + [
    ("covers_any", at("tent-part-%d.png" % k, x, y, 0.5), pts,
     "playground tent: piece %d, dragged at half size, over its place (%d, %d)" % (k, x, y))
    for k, (x, y), pts in ((1, (513, 186), [(596, 160), (559, 175)]), (2, (513, 411), [(570, 331), (502, 370)]),
                           (3, (513, 363), [(612, 481), (650, 390)]), (4, (513, 546), [(634, 588), (624, 514)]),
                           (5, (513, 253), [(606, 291), (549, 355)]), (6, (513, 412), [(537, 411), (512, 400)]))
] + [
    ("clear", at("tent-part-3.png", 158, 385, 0.5), [(612, 481), (650, 390)], "playground tent: piece 3 waiting"),
    ("clear", at("tent-part-4.png", 158, 385, 0.5), [(634, 588), (624, 514)], "playground tent: piece 4 waiting"),
    ("covers_any", at("tent-pillow.png", 502, 202, 0.7), [(573, 224), (514, 188)], "playground tent: the pillow"),
    ("clear", at("tent-pillow.png", 173, 94, 0.7), [(573, 224), (514, 188)], "playground tent: the pillow waiting"),
    ("covers_any", at("nail-1.png", 633, 416), [(622, 415), (627, 410)], "playground slide: nail 1 in its hole"),
    ("covers_any", at("nail-1.png", 583, 204), [(577, 201), (568, 205)], "playground slide: nail 2 in its hole"),
    ("clear", at("nail-1.png", 813, 54), [(622, 415), (627, 410), (577, 201), (568, 205)],
     "playground slide: a nail waiting at (813, 54)"),
    ("same_size", ["nail-1.png", "nail-2.png", "nail-3.png"], "playground slide: nail frames"),
    # the boy who walks in stands at (237, 490) at 1.3 in full view, the ride popup (shown at
    # (760, 600)) off him
    ("in_view", skel("boy-walk-2", (237, 490), 1.3), [], 0.99, "playground: the boy who walks in stands in view"),
    ("clear_of", at("swing-popup.png", 760, 600), [skel("boy-walk-2", (237, 490), 1.3)], 0.0,
     "playground: the ride popup at (760, 600) leaves the boy's head in view"),
    ("same_size", ["hammer-1.png", "hammer-2.png"], "playground slide: hammer frames"),
] + [
    # each stroke brings the head's face (the striking frame's leftmost pixels) down on the nail's
    # head as it stands before the blow (nail 1 at (624, 417), nail 2 at (575, 204))
    ("contact", "hammer-2.png", "left", [stroke], at(nail, *at_), 3,
     "playground slide: the hammer at %s strikes %s at %s" % (stroke, nail, at_))
    for stroke, nail, at_ in (((684, 436), "nail-1.png", (624, 417)), ((684, 417), "nail-2.png", (624, 417)),
                              ((635, 223), "nail-1.png", (575, 204)), ((635, 204), "nail-2.png", (575, 204)))
] + [
    # The finished swing, slide and tent fade in over their pieces as the pieces fade out: each
    # shows the pieces at the same place and size.
    ("hand_over", [at("%s-part-%d.png" % (kind, k), *xy) for k, xy in sorted(places.items())], at(done, *centre), 2,
     "playground: the %s's pieces at their places fade into %s at %s" % (ride, done, centre))
    for kind, places, done, centre, ride in (("swing", SWING_AT, "bg-swing.png", (616, 383), "swing"),
                                             ("slider", SLIDE_AT, "bg-slider.png", (571, 348), "slide"),
                                             ("tent", TENT_AT, "bg-tent.png", (513, 382), "tent"))
] + [
    # The pillow and the dog are put in the tent after its six parts: the parts drawn over them
    # (z 2 and 3 against their 0 and 1) leave them in view through the doorway.
    ("drawn_above", item, TENT_STACK, least, "playground tent: %s in the tent" % what)
    for item, least, what in ((at("tent-pillow.png", 502, 202), 0.9, "the pillow dropped at (502, 202)"),
                              (at("tent-dog.png", 540, 273), 0.75, "the dog lying at (540, 273)"))
] + [
    ("size", bg, FULL, "backgrounds fill the design space")
    for bg in ("Loding_Screen_Landscape_Bg.png", "main-screen-bg.png", "level-screen-bg.png", "loading-screen-bg.png",
               "bathview-home-outside-bg.png", "bathview-room-bg.png", "bathview-room-bg-part.png",
               "bathview-bathroom-bg.png", "doctor-view-bg.png", "cycle-repaire-bg.png", "homework-view-bg-1.png",
               "homework-view-bg-2.png", "robot-repaire-view-bg-1.png", "robot-repaire-view-bg-2.png",
               "playground-view-bg.png")
] + [
    # level icons: (skeleton, origin, grey cover and its place, tap sparkle); level 1 has no cover
    ("skel_covers_any", "tree_ani", (514, 150), 0.2, [(573, 224), (514, 188)],
     "playground tent: the tree skeleton held just below its test point (514, 188)"),
    ("skel_clear", "tree_ani", (351, 70), 0.2, [(573, 224), (514, 188)],
     "playground tent: the tree skeleton waiting at (351, 70)"),
    ("skel_apart", "main-screen-boy", (138, 351), 1.0, at("main-screen-ball.png", 396, 64),
     "main menu: the boy's toy car at (138, 351) leaves the bouncing ball at (396, 64) in view"),
    ("icon", "level-screen-bath-view", (160, 350), None, (161, 507), "level screen: level 1"),
    ("icon", "level-screen-cleaning-view", (515, 331), ("Grey_Scale_Img_Lv_2.png", (517, 496)), (525, 480),
     "level screen: level 2"),
    ("icon", "level-screen-doctor-view", (853, 319), ("Grey_Scale_Img_Lv_3.png", (861, 489)), (875, 486),
     "level screen: level 3"),
    ("icon", "level-screen-cycle-repair-view", (126, -15), ("Grey_Scale_Img_Lv_4.png", (136, 169)), (116, 161),
     "level screen: level 4"),
    ("icon", "level-screen-homework-view", (396, -15), ("Grey_Scale_Img_Lv_5.png", (383, 165)), (379, 165),
     "level screen: level 5"),
    ("icon", "level-screen-robot-repaire-view", (635, -15), ("Grey_Scale_Img_Lv_6.png", (643, 158)), (632, 147),
     "level screen: level 6"),
    ("icon", "level-screen-playground-view", (891, -10), ("Grey_Scale_Img_Lv_7.png", (897, 156)), (890, 163),
     "level screen: level 7"),
] + (LEVEL1_HINTS := [
    # -- hints: the hand's fingertip on what each hint points at, at both ends of its pulse -----
    # level 1, the muddy room (the hand pulses between 0.4 and 0.6)
    hint(209, 380, 0, (0.4, 0.6), at("book-self-1.png", 283, 407), "muddy room: first tap, the bookshelf"),
    hint(439, 515, 100, (0.4, 0.6), at("lamp.png", 439, 428), "muddy room: second tap, the lamp"),
    hint(574, 467, 100, (0.4, 0.6), at("pillow-1.png", 571, 392), "muddy room: third tap, the first pillow"),
    hint(632, 399, 0, (0.4, 0.6), at("pillow-2.png", 698, 386), "muddy room: fourth tap, the second pillow"),
    # level 1, the bath room (0.6 to 0.8)
    hint(305, 214, 0, (0.6, 0.8), at("boy-in-cloth.png", 441, 278), "bath room step 0: the boy in clothes"),
    hint(161, 456, 0, (0.6, 0.8), at("gel-bottle-1.png", 273, 475),
         "bath room step 2: the gel bottle (and after it is let go before the hair)"),
    hint(454, 555, 100, (0.6, 0.8), at("gel-applied.png", 447, 490), "bath room step 3: the hair"),
    hint(617, 488, 100, (0.6, 0.8), at("shower-btn.png", 611, 409), "bath room step 5: the shower button"),
    hint(960, 366, 100, (0.6, 0.8), at("air-pump-1.png", 896, 154), "bath room step 7: the air pump, each stroke"),
    hint(274, 277, 100, (0.6, 0.8), at("water-hose.png", 47, 123), "bath room step 9: the water hose"),
    hint(330, 292, 0, (0.6, 0.8), at("bath-foam-1.png", 442, 319), "bath room step 12: the foam bottle"),
    hint(69, 195, 0, (0.6, 0.8), at("boy-bathing-bathview-boy-brethimg_0.png", 132, 313),
         "bath room step 14: the boy waiting for his bath"),
    hint(163, 222, 100, (0.6, 0.8), at("ball.png", 146, 97), "bath room step 16: the ball"),
    hint(163, 222, 100, (0.6, 0.8), at("duck.png", 146, 97), "bath room step 18: the duck"),
    hint(163, 316, 100, (0.6, 0.8), at("towel.png", 164, 158),
         "bath room step 20: the towel (and after the drying is interrupted)"),
    hint(342, 276, 0, (0.6, 0.8), at("shower-water.png", 484, 256), "bath room step 21: the drops on the boy"),
    hint(51, 183, 0, (0.6, 0.8), at("hanger-cloth.png", 177, 188), "bath room step 23: the clothes on the hanger"),
    hint(324, 190, 0, (0.6, 0.8), at("boy-without-cloth.png", 483, 266), "bath room step 24: the dried boy"),
]) + [
    # level 1's hints also land on what is drawn, not only inside the target's box (the hair, before
    # the gel is on it, and the drops are the boy's); the dressing hint at (324, 190) ends beside the
    # boy's legs, in his box but in the air, and is left to its box
    ("tip_on",) + h[1:4] + (over.get(h[-1], h[4]), 8, h[-1])
    for over in [{"bath room step 3: the hair": at("boy-without-cloth-muddy.png", 441, 278),
                  "bath room step 21: the drops on the boy": at("boy-bathing-bathview-boy-brethimg_0.png", 475, 259)}]
    for h in LEVEL1_HINTS if h[1] != (324, 190)
] + [
    # levels 2 to 7 (0.6 to 0.8; the playground's hints run the hand at 0.6 from the waiting piece,
    # where the hint starts, to the piece's place, where it ends and waits while the piece is dragged)
    hint(543, 232, 0, (0.6, 0.8), at("mop-1.png", 600, 246), "room cleaning step 0: the mop"),
    hint(184, 190, 0, (0.6, 0.8), [at("shoe-print.png", x, y) for x, y in ((140, 216), (172, 181), (265, 200), (294,
         159), (385, 189), (408, 151))],
         "room cleaning step 1: the shoe prints"),
    hint(182, 416, 0, (0.6, 0.8), at("room-cleaning-book-self.png", 283, 407, 0.5),
         "room cleaning step 3: the bookshelf"),
    hint(316, 110, 0, (0.6, 0.8), FALLEN_BOOKS[2],
         "room cleaning step 4: book 3 (and after it is let go)"),
    hint(289, 472, 0, (0.6, 0.8), at("bookself-obb-1-shadow.png", 388, 478), "room cleaning step 4: book 3's slot"),
    hint(72, 390, 100, (0.6, 0.8), at("room-cleaning-shoe-rack.png", 54, 285, 0.2),
         "room cleaning step 6: the shoe rack"),
    hint(512, 286, 0, (0.6, 0.8), at("dirty-shoes.png", 626, 286), "room cleaning step 8: the dirty shoes"),
    hint(651, 217, 0, (0.6, 0.8), at("polish-towel.png", 805, 210),
         "room cleaning step 10: the towel (and after it is let go)"),
    hint(350, 318, 0, (0.6, 0.8), [at("shoe-dust-%d.png" % (i + 1), x, y) for i, (x, y) in enumerate(SHOE_DUST_AT)],
         "room cleaning step 11: the dust on the shoe"),
    hint(617, 340, 100, (0.6, 0.8), at("polish-brush.png", 585, 216),
         "room cleaning step 13: the brush (and after it is let go)"),
    hint(336, 350, 0, (0.6, 0.8), at("polish-dirt.png", 495, 414), "room cleaning step 14: the shoe's coat"),
    hint(438, 363, 100, (0.6, 0.8), at("lamp-2.png", 438, 288), "room cleaning step 16: the broken lamp"),
    hint(320, 573, 0, (0.6, 0.8), at("lamp-up-2.png", 484, 546), "room cleaning lamp close-up: the old top"),
    hint(514, 218, 0, (0.6, 0.8), at("lamp-up.png", 758, 224),
         "room cleaning lamp close-up: the new top (and after it is let go)"),
    hint(464, 393, 0, (0.6, 0.8), at("popup-lamp-wire-1.png", 520, 442), "room cleaning lamp close-up: the wire"),
    hint(393, 601, 0, (0.6, 0.8), at("popup-lamp.png", 512, 384),
         "room cleaning lamp close-up: where the new top goes"),
    hint(521, 382, 100, (0.6, 0.8), at("pillow-1.png", 520, 302),
         "room cleaning step 18: pillow 1 (and after it is let go)"),
    hint(581, 480, 100, (0.6, 0.8), at("pillow-2-shadow.png", 571, 392), "room cleaning step 19: pillow 1's place"),
    hint(612, 351, 100, (0.6, 0.8), at("flower-vase-2.png", 614, 290), "room cleaning step 20: the knocked vase"),
    hint(807, 405, 100, (0.6, 0.8), at("pillow-2.png", 800, 314),
         "room cleaning step 21: pillow 2 (and after it is let go)"),
    hint(704, 472, 100, (0.6, 0.8), at("pillow-2-shadow.png", 698, 386), "room cleaning step 22: pillow 2's place"),
    hint(173, 183, 0, (0.6, 0.8), skel("boy-itching", (191, 494)), "doctor step 0: the itching boy"),
    hint(161, 213, 0, (0.6, 0.8), at("drawer-open-2-back.png", 237, 216), "doctor step 2: drawer 2"),
    hint(371, 376, 0, (0.6, 0.8), at("tinea-2.png", 455, 405, 0.5), "doctor step 4: the glass over the rash"),
    hint(227, 285, 100, (0.6, 0.8), GLASS_IN_DRAWER,
         "doctor step 3: the magnifying glass (and after it is let go)"),
    hint(291, 396, 0, (0.6, 0.8), [at("germ-%d.png" % (i + 1), x, y) for i, (x, y) in enumerate(((400, 377), (574,
         496), (682, 377), (552, 247), (542, 385)))],
         "doctor step 6: the germs"),
    hint(155, 268, 0, (0.6, 0.8), at("drawer-open-1-back.png", 237, 259), "doctor steps 7 and 14: drawer 1"),
    hint(269, 369, 100, (0.6, 0.8), at("powder-1.png", 265, 277, 0.3),
         "doctor step 8: the powder (and after it is let go)"),
    hint(784, 434, 0, (0.6, 0.8), at("powder-1.png", 891, 442),
         "doctor step 11: the powder puff (and after it is let go)"),
    hint(591, 396, 0, (0.6, 0.8), [at("tinea-%d.png" % (i + 1), x, y) for i, (x, y) in enumerate(((394, 382), (511,
         519), (675, 398), (526, 229)))],
         "doctor step 12: the skin spots"),
    hint(224, 356, 100, (0.6, 0.8), at("drawer-syrup-bottle.png", 219, 268),
         "doctor step 15: the syrup in the drawer"),
    hint(283, 289, 0, (0.6, 0.8), at("syrup-bottle.png", 369, 302),
         "doctor step 16: the syrup bottle (and after it is let go)"),
    hint(446, 406, 0, (0.6, 0.8), skel("doctor-view-boy", (357, 584)), "doctor step 20: the boy's mouth"),
    hint(605, 625, 0, (0.6, 0.8), at("popup-juice.png", 716, 618), "doctor step 22: the juice in the thought bubble"),
    hint(292, 398, 100, (0.6, 0.8), at("glass.png", 285, 244), "doctor step 25: the glass"),
    hint(644, 331, 100, (0.6, 0.8), at("straw-use.png", 640, 244),
         "doctor step 27: the straw (and after it is let go)"),
    hint(353, 390, 100, (0.6, 0.8), at("glass.png", 285, 244), "doctor step 28: into the glass"),
    hint(646, 334, 100, (0.6, 0.8), at("orange.png", 640, 244),
         "doctor step 29: the orange slice (and after it is let go)"),
    hint(216, 386, 100, (0.6, 0.8), at("glass.png", 285, 244), "doctor step 30: onto the glass"),
    hint(886, 363, 100, (0.6, 0.8), at("water-hose-pipe-1.png", 934, 326), "cycle state 0: the hose pipe"),
    hint(936, 529, 100, (0.6, 0.8), at("faucet-1.png", 930, 444), "cycle state 1: the faucet"),
    hint(471, 216, 0, (0.6, 0.8), at("cycle_water-hose.png", 569, 38), "cycle state 2: the nozzle"),
    hint(831, 184, 0, (0.6, 0.8), at("cycle_towel.png", 923, 202),
         "cycle state 5: the towel (and after it is let go)"),
    hint(408, 318, 0, (0.6, 0.8), at("water.png", 559, 286), "cycle state 6: the wet bicycle"),
    hint(505, 228, 0, (0.6, 0.8), at("cycle-chain-1.png", 552, 316), "cycle state 8: the chain"),
    hint(407, 531, 0, (0.6, 0.8), at("popup-chain-1.png", 514, 448), "cycle chain close-up: the chain's gaps"),
    hint(349, 112, 0, (0.6, 0.8), at("chain-part.png", 416, 122),
         "cycle chain close-up: the second link (and after it is let go)"),
    hint(442, 380, 0, (0.6, 0.8), at("seat-crack.png", 530, 382), "cycle state 11: the cracked seat"),
    hint(87, 220, 0, (0.6, 0.8), at("tube-1.png", 179, 237),
         "cycle seat close-up: the cream tube (both times, and after it is let go)"),
    hint(284, 416, 0, (0.6, 0.8), at("popup-seat-crack-2.png", 419, 388), "cycle seat close-up: the first crack"),
    hint(450, 500, 0, (0.6, 0.8), at("popup-seat-crack-1.png", 600, 502), "cycle seat close-up: the second crack"),
    hint(723, 198, 0, (0.6, 0.8), at("oil-bottle.png", 810, 228),
         "cycle: the oil bottle (both times, and after it is let go)"),
    hint(571, 204, 0, (0.6, 0.8), at("puncture-tyre-2.png", 639, 202), "cycle: oil on the right wheel"),
    hint(220, 202, 0, (0.6, 0.8), at("puncture-tyre-1.png", 292, 202), "cycle: oil on the left wheel"),
    hint(741, 175, 0, (0.6, 0.8), at("pump.png", 808, 214), "cycle: the pump"),
    hint(347, 138, 0, (0.6, 0.8), at("pump.png", 419, 168), "cycle: the pump again"),
    hint(776, 432, 100, (0.6, 0.8), at("pump-use-1.png", 758, 231),
         "cycle: the pump at the right tyre, both strokes"),
    hint(426, 424, 100, (0.6, 0.8), at("pump-use-1.png", 411, 230), "cycle: the pump at the left tyre, both strokes"),
    hint(112, 558, 100, (0.6, 0.8), at("tree.png", 105, 433, 0.2),
         "homework family tree: the small tree (and after it is let go)"),
    hint(584, 441, 100, (0.6, 0.8), drop("tree.png", [(550, 428), (607, 423), (566, 369)], 0.2),
         "homework family tree: the page"),
    hint(505, 262, 100, (0.6, 0.8), at("book.png", 497, 201), "homework: the book (and after it is closed)"),
    hint(447, 285, 50, (0.6, 0.8), turned(at("bg-1-robot-1.png", 380, 176, 1, (0.8, 0)), 90),
         "robot: the toppled robot"),
    hint(222, 249, 50, (0.6, 0.8), at("left-horn-dropped.png", 271, 198),
         "robot workbench: the dropped horn (and after it is let go)"),
    hint(571, 284, 50, (0.6, 0.8), at("robot-hand-shadow.png", 625, 235), "robot workbench: the hand's place"),
    hint(701, 154, 50, (0.6, 0.8), at("robot-hand-dropped.png", 761, 124),
         "robot workbench: the dropped hand (and after it is let go)"),
    hint(442, 357, 50, (0.6, 0.8), at("bg-2-robot-part.png", 497, 321), "robot workbench: the chest"),
    hint(349, 134, 50, (0.6, 0.8), at("robot-hammer-1.png", 402, 122), "robot workbench: the hammer"),
    hint(191, 534, 50, (0.6, 0.8), at("popup-circuit-board.png", 312, 392), "robot chest: the circuit board"),
    hint(154, 489, 50, (0.6, 0.8), at("robot-popup-part.png", 512, 384), "robot chest: the cover part"),
    hint(570, 298, 50, (0.6, 0.8), at("obb1-1.png", 658, 243), "robot circuit: the first old bulb"),
    hint(405, 120, 50, (0.6, 0.8), at("obb1-2.png", 512, 66),
         "robot circuit: a new bulb on the tray (both, and after it is let go)"),
    hint(549, 309, 50, (0.6, 0.8), drop("obb1-2.png", [(587, 273), (743, 250)]),
         "robot circuit: the first bulb's socket"),
    hint(405, 578, 50, (0.6, 0.8), at("obb2-1.png", 498, 535), "robot circuit: the second old bulb"),
    hint(393, 630, 50, (0.6, 0.8), drop("obb2-2.png", [(444, 597), (438, 537)]),
         "robot circuit: the second bulb's socket"),
    hint(247, 528, 50, (0.6, 0.8), at("blue-wire-1.png", 314, 386), "robot circuit: the blue wire"),
    hint(457, 429, 50, (0.6, 0.8), at("red-wire-1.png", 489, 333), "robot circuit: the red wire"),
    hint(623, 529, 50, (0.6, 0.8), at("popup-cell-circuit.png", 696, 392), "robot chest: the battery compartment"),
    hint(731, 486, 50, (0.6, 0.8), at("robot_towel.png", 850, 369),
         "robot battery: the towel (and after it is let go)"),
    hint(531, 524, 50, (0.6, 0.8), at("empty-cell-1.png", 563, 417), "robot battery: the first empty cell"),
    hint(185, 554, 50, (0.6, 0.8), [at("cell-circuit-dust-%d.png" % (i + 1), x, y) for i, (x, y) in enumerate(((270,
         534), (225, 250), (502, 506), (497, 282)))],
         "robot battery: the dust"),
    hint(376, 544, 50, (0.6, 0.8), at("empty-cell-2.png", 435, 417), "robot battery: the second empty cell"),
    hint(758, 475, 50, (0.6, 0.8), at("cell-1.png", 827, 393),
         "robot battery: a fresh cell (both, and after it is let go)"),
    hint(112, 386, 30, (0.6, 0.6), at("swing-part-1.png", 170, 340), "playground swing: piece 1 waiting"),
    hint(306, 386, 30, (0.6, 0.6), at("swing-part-1-shadow.png", 364, 356), "playground swing: piece 1's place"),
    hint(112, 386, 30, (0.6, 0.6), at("swing-part-2.png", 170, 340), "playground swing: piece 2 waiting"),
    hint(807, 386, 30, (0.6, 0.6), at("swing-part-2-shadow.png", 867, 356), "playground swing: piece 2's place"),
    hint(112, 386, 30, (0.6, 0.6), at("swing-part-3.png", 170, 340), "playground swing: piece 3 waiting"),
    hint(778, 405, 30, (0.6, 0.6), at("swing-part-3-shadow.png", 839, 388), "playground swing: piece 3's place"),
    hint(112, 386, 30, (0.6, 0.6), at("swing-part-4.png", 170, 340), "playground swing: piece 4 waiting"),
    hint(338, 301, 30, (0.6, 0.6), at("swing-part-4-shadow.png", 392, 387), "playground swing: piece 4's place"),
    hint(264, 69, 30, (0.6, 0.6), at("swing-part-5.png", 568, 42), "playground swing: piece 5 waiting"),
    hint(401, 670, 30, (0.6, 0.6), at("swing-part-5-shadow.png", 617, 625), "playground swing: piece 5's place"),
    hint(112, 386, 30, (0.6, 0.6), at("swing-part-6.png", 170, 340), "playground swing: piece 6 waiting"),
    hint(473, 444, 30, (0.6, 0.6), at("swing-part-6-shadow.png", 531, 436), "playground swing: piece 6's place"),
    hint(112, 386, 30, (0.6, 0.6), at("swing-part-7.png", 170, 340), "playground swing: piece 7 waiting"),
    hint(648, 444, 30, (0.6, 0.6), at("swing-part-7-shadow.png", 704, 438), "playground swing: piece 7's place"),
    hint(91, 192, 30, (0.6, 0.6), at("swing-part-8.png", 232, 172), "playground swing: piece 8 waiting"),
    hint(558, 261, 30, (0.6, 0.6), at("swing-part-8-shadow.png", 618, 242), "playground swing: piece 8's place"),
    hint(543, 535, 30, (0.6, 0.6), at("welder.png", 595, 525), "playground swing: the welder"),
    hint(320, 595, 30, (0.6, 0.6), at("welding-part-1.png", 380, 576), "playground swing: the first joint"),
    hint(520, 448, 30, (0.6, 0.6), at("welder.png", 612, 422), "playground swing: the welder again"),
    hint(783, 602, 30, (0.6, 0.6), at("welding-part-2.png", 852, 576), "playground swing: the second joint"),
    hint(756, 468, 30, (0.6, 0.6), at("slider-part-1-shadow.png", 778, 400), "playground slide: piece 1's place"),
    hint(259, 381, 30, (0.6, 0.6), at("slider-part-2.png", 263, 369), "playground slide: piece 2 waiting"),
    hint(697, 471, 30, (0.6, 0.6), at("slider-part-2-shadow.png", 717, 412), "playground slide: piece 2's place"),
    hint(148, 331, 30, (0.6, 0.6), at("slider-part-3.png", 263, 309), "playground slide: piece 3 waiting"),
    hint(619, 591, 30, (0.6, 0.6), at("slider-part-3-shadow.png", 691, 573), "playground slide: piece 3's place"),
    hint(169, 325, 30, (0.6, 0.6), at("slider-part-4.png", 263, 309), "playground slide: piece 4 waiting"),
    hint(661, 554, 30, (0.6, 0.6), at("slider-part-4-shadow.png", 740, 544), "playground slide: piece 4's place"),
    hint(169, 325, 30, (0.6, 0.6), at("slider-part-5.png", 263, 309), "playground slide: piece 5 waiting"),
    hint(687, 500, 30, (0.6, 0.6), at("slider-part-5-shadow.png", 770, 489), "playground slide: piece 5's place"),
    hint(169, 325, 30, (0.6, 0.6), at("slider-part-6.png", 263, 309), "playground slide: piece 6 waiting"),
    hint(708, 445, 30, (0.6, 0.6), at("slider-part-6-shadow.png", 798, 430), "playground slide: piece 6's place"),
    hint(169, 325, 30, (0.6, 0.6), at("slider-part-7.png", 263, 309), "playground slide: piece 7 waiting"),
    hint(722, 386, 30, (0.6, 0.6), at("slider-part-7-shadow.png", 813, 368), "playground slide: piece 7's place"),
    hint(169, 325, 30, (0.6, 0.6), at("slider-part-8.png", 263, 309), "playground slide: piece 8 waiting"),
    hint(740, 321, 30, (0.6, 0.6), at("slider-part-8-shadow.png", 822, 301), "playground slide: piece 8's place"),
    hint(169, 325, 30, (0.6, 0.6), at("slider-part-9.png", 263, 309), "playground slide: piece 9 waiting"),
    hint(746, 252, 30, (0.6, 0.6), at("slider-part-9-shadow.png", 825, 235), "playground slide: piece 9's place"),
    hint(129, 410, 30, (0.6, 0.6), at("slider-part-10.png", 263, 369), "playground slide: piece 10 waiting"),
    hint(512, 559, 30, (0.6, 0.6), at("slider-part-10-shadow.png", 612, 496), "playground slide: piece 10's place"),
    hint(149, 432, 30, (0.6, 0.6), at("slider-part-11.png", 263, 369), "playground slide: piece 11 waiting"),
    hint(455, 398, 30, (0.6, 0.6), at("slider-part-11-shadow.png", 539, 330), "playground slide: piece 11's place"),
    hint(116, 404, 30, (0.6, 0.6), at("slider-part-12.png", 263, 369), "playground slide: piece 12 waiting"),
    hint(400, 184, 30, (0.6, 0.6), at("slider-part-12-shadow.png", 431, 174), "playground slide: piece 12's place"),
    hint(735, 81, 30, (0.6, 0.6), at("nail-1.png", 813, 54), "playground slide: nails 1 and 2"),
    hint(545, 445, 30, (0.6, 0.6), at("nailhole-1.png", 623, 418), "playground slide: nail hole 1"),
    hint(494, 234, 30, (0.6, 0.6), at("nailhole-2.png", 572, 207), "playground slide: nail hole 2"),
    hint(617, 432, 30, (0.6, 0.6), at("hammer-2.png", 684, 436), "playground slide: the hammer, first stroke"),
    hint(610, 399, 30, (0.6, 0.6), at("hammer-2.png", 684, 417), "playground slide: the hammer, second stroke"),
    hint(569, 220, 30, (0.6, 0.6), at("hammer-2.png", 635, 223), "playground slide: the hammer, third stroke"),
    hint(559, 197, 30, (0.6, 0.6), at("hammer-2.png", 635, 204), "playground slide: the hammer, fourth stroke"),
    hint(441, 193, 30, (0.6, 0.6), at("tent-part-1-shadow.png", 513, 186), "playground tent: piece 1's place"),
    hint(48, 414, 30, (0.6, 0.6), at("tent-part-2.png", 158, 385, 0.5), "playground tent: piece 2 waiting"),
    hint(482, 369, 30, (0.6, 0.6), at("tent-part-2-shadow.png", 513, 411), "playground tent: piece 2's place"),
    hint(68, 439, 30, (0.6, 0.6), at("tent-part-3.png", 158, 385, 0.5), "playground tent: piece 3 waiting"),
    hint(445, 423, 30, (0.6, 0.6), at("tent-part-3-shadow.png", 513, 363), "playground tent: piece 3's place"),
    hint(63, 417, 30, (0.6, 0.6), at("tent-part-4.png", 158, 385, 0.5), "playground tent: piece 4 waiting"),
    hint(454, 657, 30, (0.6, 0.6), at("tent-part-4-shadow.png", 513, 546), "playground tent: piece 4's place"),
    hint(68, 439, 30, (0.6, 0.6), at("tent-part-5.png", 158, 385, 0.5), "playground tent: piece 5 waiting"),
    hint(436, 386, 30, (0.6, 0.6), at("tent-part-5-shadow.png", 513, 253), "playground tent: piece 5's place"),
    hint(83, 306, 30, (0.6, 0.6), at("tent-part-6.png", 158, 285, 0.5), "playground tent: piece 6 waiting"),
    hint(83, 406, 30, (0.6, 0.6), at("tent-part-6.png", 158, 285, 0.5),
         "playground tent: piece 6 waiting, from the loop's start"),
    hint(444, 414, 30, (0.6, 0.6), at("tent-part-6-shadow.png", 513, 412), "playground tent: piece 6's place"),
    hint(143, 133, 30, (0.6, 0.6), at("tent-pillow.png", 173, 94, 0.7), "playground tent: the pillow waiting"),
    hint(475, 210, 30, (0.6, 0.6), drop("tent-pillow.png", [(573, 224), (514, 188)], 0.7),
         "playground tent: the pillow's place"),
    hint(264, 181, 30, (0.6, 0.6), skel("tree_ani", (351, 70), 0.2, mirrored=True),
         "playground tent: the tree waiting"),
    hint(475, 210, 30, (0.6, 0.6), drop(skel("tree_ani", (0, 0), 0.2, mirrored=True), [(573, 224), (514, 188)], 0.2),
         "playground tent: the tree in the tent"),
    hint(556, 555, 30, (0.6, 0.8), at("bg-swing.png", 616, 383), "playground ride popup: the swing"),
    hint(769, 306, 30, (0.6, 0.8), at("bg-slider.png", 571, 348), "playground ride popup: the slide"),
]

# Hints of levels 2 to 7 whose fingertip misses its target with the hand that lands every hint of
# level 1, and that no honest picture of the target can reach: the hint point is off the thing
# the child is shown, or a picture reaching it would be mostly empty or no longer look like the
# thing. They are kept out of RULES (the suite checks that they still miss, so that one that lands
# is moved in); `python3 constraints.py PACK` lists how far each one misses.
KNOWN_MISSES = [
    # the tip is 60 and 110 points (in the picture, which is shown at half size) right of the rash's
    # middle: the rash, which is also one of the four spots in the lens, would be twice as wide
    hint(403, 400, 0, (0.6, 0.8), at("tinea-2.png", 455, 405, 0.5), "doctor step 9: the rash"),
    # the tips are up to 47 points below the lying spoon's picture, under its middle; the spoon is
    # the same picture that is held at the boy's mouth: it would be a spoon in a picture three times
    # as tall
    hint(483, 314, 100, (0.6, 0.8), at("spoon.png", 510, 271), "doctor step 17: the spoon"),
    hint(516, 338, 100, (0.6, 0.8), at("spoon.png", 510, 271), "doctor step 19: the spoon (and after it is let go)"),
    # the tips are 33 to 60 points left of the jug's lip: only a spout half as long as the jug is
    # wide would reach, and the pouring frames, drawn from the same jug and its lip, would lose it
    hint(543, 378, 0, (0.6, 0.8), at("juice-jug.png", 761, 332), "doctor step 24: the jug (and after it is let go)"),
    # the tips are 20 to 38 points below the horn's outline, on the robot's head: the outline is
    # the horn's own at its place
    hint(393, 460, 50, (0.6, 0.8), at("left-horn-shadow.png", 427, 458), "robot workbench: the horn's place"),
    # the bays are where a fresh cell lets go: they would reach the tips with cells 150 wide (drawn
    # 112), whose touch boxes would then hold the empty space beside them and part of the other bay
    hint(507, 457, 50, (0.6, 0.8), drop("cell-1.png", [(526, 549), (525, 312)]),
         "robot battery: the first cell's bay"),
    hint(374, 440, 50, (0.6, 0.8), drop("cell-2.png", [(408, 547), (385, 290)]),
         "robot battery: the second cell's bay"),
]

# Rules the pictures cannot meet where the scenes place them now (a position in a level's layout
# would have to move); kept out of RULES, the suite checks that they still fail, so that one that
# starts to hold is moved in.
KNOWN_FAULTS = []

# Spoken lines end before the next line starts or the music is restarted (seconds).
VOICE_LIMITS = {
    "stop_stop.mp3": 5.9,  # muddy room: spoken at 4.1 s, the music restarts at 10.1 s
    "bath_view_.mp3": 4.9,  # muddy room: 0.1 s after the fourth tap's 2.4 s, the music restarts at 7.5 s
    "cleaning_room.mp3": 6.8,  # room cleaning: 3.1 s to 10 s
    "doctor_view_boy_.mp3": 6.8,  # doctor: 1.1 s to the mother's line at 8.1 s
    "doctor_view_mommy_.mp3": 3.8,  # doctor: 8.1 s to the music at 12 s
    "cycle_view.mp3": 4.8,  # cycle: 4.1 s to 9 s
    "cycle_decoration.mp3": 7.8,  # cycle: 2.1 s to 10 s after the tyres are done
    "homeworkview_.mp3": 7.0,  # homework: 1.9 s to 9 s
    "afterrepairingbaby1.mp3": 2.7,  # robot story: 1.2 s to the robot's line at 4.1 s
    "robot1.mp3": 2.8,  # 4.1 s to 7.1 s
    "afterrepairingbaby2.mp3": 9.3,  # 7.1 s to 16.6 s
    "robot2.mp3": 4.3,  # 16.6 s to 21.1 s
    "robot3.mp3": 2.9,  # 21.1 s to the music at 24.1 s
}
PRAISE_LIMIT = 2.5

# The game plays the story lines on the music channel at this volume and the praise lines as
# effects at full volume; heard, a story line's level is within LOUDNESS_TOLERANCE dB of the
# praise lines' median (their active levels, sounds.active_level).
MUSIC_VOLUME = 0.4
LOUDNESS_TOLERANCE = 2.5


def voice_limits():
    from manifest import voices

    limits = dict(VOICE_LIMITS)
    for name, speaker, _ in voices():
        if speaker == "praise":
            limits[name] = PRAISE_LIMIT
    return limits



def mp3_level(path):
    """A clip's active level (dB below full scale), decoded with sox."""
    import array

    from assetgen import sounds

    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(sounds.RATE), "-e", "signed", "-b", "16", "-c", "1", "-"],
                         check=True, capture_output=True).stdout
    return sounds.active_level(array.array("h", raw))


def voice_loudness(folder):
    """Every story line heard quieter or louder than the praise lines, as readable lines."""
    from manifest import voices

    praise = sorted(mp3_level(os.path.join(folder, n)) for n, speaker, _ in voices() if speaker == "praise")
    median = praise[len(praise) // 2]
    faults = []
    for name, speaker, _ in voices():
        if speaker == "praise":
            continue
        heard = mp3_level(os.path.join(folder, name)) + 20 * math.log10(MUSIC_VOLUME)
        if abs(heard - median) > LOUDNESS_TOLERANCE:
            faults.append("%s is heard at %.1f dB at the music volume %.1f, the praise lines at %.1f dB" % (
                name, heard, MUSIC_VOLUME, median))
    return faults


# -- support, pouring, contact and depth -------------------------------------------------------
OFF = 512  # how far off the screen a picture's pixels are still counted (as out of view)
REST_SHARE = 0.75  # of a thing's foot that rests on what holds it
POUR_SHARE = 0.8  # of a stream's end that lies in what it pours into
GAP_SEARCH = 200  # how far below a foot a support is looked for
CONTACT_SEARCH = 400  # how far from a working point the target's pixels are looked for


def spray_path(pack, placed):
    """Where a spray's drops go on average: the path from its emitter along its emission
    direction under its gravity, through the drops' lifespan, in design points."""
    import plistlib

    _, plist, (ox, oy), rotation, scale, life = placed
    with open(os.path.join(pack.folder, plist), "rb") as f:
        d = plistlib.load(f)
    a = math.radians(d["angle"])
    vx, vy = d["speed"] * math.cos(a), d["speed"] * math.sin(a)
    gx, gy = d.get("gravityx", 0.0), d.get("gravityy", 0.0)
    turn = math.radians(-rotation)  # clockwise rotation turns the effect's space the other way
    c, s = math.cos(turn), math.sin(turn)
    path = []
    for i in range(21):
        t = life * i / 20.0
        x, y = vx * t + gx * t * t / 2, vy * t + gy * t * t / 2
        path.append((ox + scale * (x * c - y * s), oy + scale * (x * s + y * c)))
    return path


def label(placed):
    if isinstance(placed, list):
        return " + ".join(label(p) for p in placed)
    if placed[0] == "skeleton":
        return placed[1]
    if placed[0] == "area":
        return "the area %s" % fmt(placed[1])
    if placed[0] == "turned":
        return "%s turned %g" % (label(placed[1]), placed[2])
    return placed[0]


def drawn_box(pack, placed):
    """The box of the drawn pixels (alpha 128 and up) in design points, y up, those off the screen
    included; None when nothing is drawn."""
    b = pack.mask(placed, OFF).getbbox()
    if b is None:
        return None
    l, t, r, btm = b
    return (l - OFF, 768 + OFF - btm, r - OFF, 768 + OFF - t)


def drawn_shares(pack, item, covers):
    """(drawn pixels, those on the screen, those on the screen under `covers`) of a placed item."""
    from PIL import ImageChops

    total = pack.mask(item, OFF).histogram()[-1]
    own = pack.mask(item)
    on_screen = own.histogram()[-1]
    under = ImageChops.logical_and(own, pack.mask(covers)).histogram()[-1] if covers else 0
    return total, on_screen, under


def foot_line(pack, item, tol):
    """The thing's foot, in canvas pixels (y down): the lowest drawn pixel of every column whose
    lowest pixel lies within `tol` of the thing's lowest row (a round bottom stands on its middle)."""
    m = pack.mask(item)
    b = m.getbbox()
    if b is None:
        return []
    l, t, r, bottom = b
    px = m.load()
    lows = []
    for x in range(l, r):
        y = next((y for y in range(bottom - 1, t - 1, -1) if px[x, y]), None)
        if y is not None:
            lows.append((x, y))
    lowest = max(y for _, y in lows)
    return [(x, y) for x, y in lows if y >= lowest - tol]


def support_gap(under, x, y):
    """How far below the foot pixel (x, y) the first pixel of the support lies (0 when the foot
    is on it), GAP_SEARCH when there is none within reach."""
    px = under.load()
    for d in range(GAP_SEARCH):
        if y + d >= under.size[1]:
            break
        if px[x, y + d]:
            return d
    return GAP_SEARCH


def stream_end(pack, pourer):
    """The drawn pixels of a stream's lowest 4 rows, in design points (a pouring picture's stream
    hangs below what pours it)."""
    m = pack.mask(pourer, OFF)
    b = m.getbbox()
    if b is None:
        return []
    l, _, r, bottom = b
    px = m.load()
    return [(x - OFF, 768 + OFF - y) for y in range(bottom - 4, bottom) for x in range(l, r) if px[x, y]]


def working_point(pack, tool, part, x, y):
    """Where a tool's working part lies when the scene holds the tool's centre at (x, y): `part`
    is the middle of its drawn pixels' "left", "right", "top" or "bottom" edge, or an offset (dx,
    dy) in points from its centre; without a tool (x, y) is the point itself (a sparkle)."""
    if tool is None:
        return x, y
    if not isinstance(part, str):
        return x + part[0], y + part[1]
    w, h = pack.size(tool)
    a = pack.alpha(tool).point(lambda v: 255 if v >= 128 else 0)
    l, t, r, b = a.getbbox()
    if part in ("left", "right"):
        col = l if part == "left" else r - 1
        rows = [v for v in range(h) if a.getpixel((col, v))]
        u, v = col + 0.5, sum(rows) / len(rows) + 0.5
    else:
        row = t if part == "top" else b - 1
        cols = [u for u in range(w) if a.getpixel((u, row))]
        u, v = sum(cols) / len(cols) + 0.5, row + 0.5
    return x + u - w / 2.0, y + h / 2.0 - v


def distance_to(drawn, x, y, near):
    """About how far (in whole points, the larger of the two axes) the design point (x, y) lies
    from the nearest drawn pixel; CONTACT_SEARCH when none lies within it."""
    u, v = int(x), int(768 - y)
    for d in [near] + list(range(near + 5, CONTACT_SEARCH, 5)):
        if drawn.crop((u - d, v - d, u + d + 1, v + d + 1)).getbbox():
            return d
    return CONTACT_SEARCH

# -- checking ----------------------------------------------------------------------------------
def box(pack, placed):
    if placed[0] == "turned":
        return target_boxes(pack, placed)[0]
    name, (x, y), scale, (ax, ay) = placed
    w, h = pack.size(name)
    w, h = w * scale, h * scale
    return (x - ax * w, y - ay * h, x + (1 - ax) * w, y + (1 - ay) * h)


def contains(b, p):
    return b[0] <= p[0] <= b[2] and b[1] <= p[1] <= b[3]


def intersects(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def fingertip(pack, x, y, rotation, scale):
    """Where the hand's fingertip lies on screen when the hand is at (x, y), turned and scaled."""
    dx, dy = pack.fingertip("pointer-hand.png")
    a = math.radians(rotation)
    return (x + scale * (dx * math.cos(a) + dy * math.sin(a)), y + scale * (dy * math.cos(a) - dx * math.sin(a)))


def target_boxes(pack, target):
    """The boxes a hint's fingertip may lie in (one, except for a drop that takes any point)."""
    if isinstance(target, list):
        boxes = [box(pack, t) for t in target]
        return [(min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                 max(b[3] for b in boxes))]
    if target[0] == "skeleton":
        _, name, (ox, oy), s, mirrored = target
        x0, y0, x1, y1 = pack.skeleton_box(name)
        if mirrored:
            x0, x1 = -x1, -x0
        return [(ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s)]
    if target[0] == "turned":
        _, (name, (x, y), s, (ax, ay)), deg = target
        w, h = pack.size(name)
        a = math.radians(deg)
        corners = [((u - ax) * w * s, (v - ay) * h * s) for u in (0, 1) for v in (0, 1)]
        pts = [(x + cx * math.cos(a) + cy * math.sin(a), y + cy * math.cos(a) - cx * math.sin(a)) for cx, cy in corners]
        return [(min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))]
    if target[0] == "drop":
        _, item, s, points, every = target
        if isinstance(item, tuple):  # a skeleton dragged by its origin
            (x0, y0, x1, y1), = target_boxes(pack, item[:2] + ((0, 0), s) + item[4:])
        else:
            w, h = pack.size(item)
            x0, y0, x1, y1 = -w * s / 2.0, -h * s / 2.0, w * s / 2.0, h * s / 2.0
        zones = [(px - x1, py - y1, px - x0, py - y0) for px, py in points]
        if every:
            return [(max(z[0] for z in zones), max(z[1] for z in zones), min(z[2] for z in zones),
                     min(z[3] for z in zones))]
        return zones
    return [box(pack, target)]


def figure_box(pack, placed):
    """The box of a placed picture's or skeleton's opaque pixels, in design points."""
    if placed[0] == "skeleton":
        _, name, (ox, oy), s, _ = placed
        x0, y0, x1, y1 = pack.skeleton_figure(name)
        return (ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s)
    name, (x, y), s, (ax, ay) = placed
    w, h = pack.size(name)
    l, t, r, b = pack.opaque_box(name)
    left, top = x - ax * w * s, y + (1 - ay) * h * s
    return (left + l * s, top - b * s, left + r * s, top - t * s)


class Pack:
    """Reads picture sizes, opaque pixels and skeleton poses from a generated pack."""

    def __init__(self, folder):
        self.folder = folder
        self._sizes = {}
        self._alpha = {}
        self._masks = {}

    def alpha(self, name):
        if name not in self._alpha:
            from PIL import Image

            with Image.open(os.path.join(self.folder, name)) as im:
                self._alpha[name] = im.convert("RGBA").getchannel("A")
        return self._alpha[name]

    def opaque_box(self, name):
        """(left, top, right, bottom) in pixels (y down) of the pixels at least half opaque."""
        return self.alpha(name).point(lambda a: 255 if a >= 128 else 0).getbbox()

    def fingertip(self, name):
        """The tip of a hand that points right: the middle of its rightmost opaque column, as an
        offset from the picture's centre in points, y up."""
        a = self.alpha(name)
        w, h = a.size
        right = self.opaque_box(name)[2] - 1
        rows = [y for y in range(h) if a.getpixel((right, y)) >= 128]
        return (right + 0.5 - w / 2.0, h / 2.0 - (sum(rows) / len(rows) + 0.5))

    def transparent_pixels(self, name):
        return sum(self.alpha(name).point(lambda a: 1 if a < 255 else 0).histogram()[1:2])

    def mask(self, placed, margin=0):
        """The opaque pixels (alpha >= 128) of a placed picture or skeleton (setup pose), of an
        `area` or of a list of them, on the 1024 x 768 design space grown by `margin` on every
        side (what lies off the screen), as a 1-bit picture with y pointing down."""
        key = (repr(placed), margin)
        if key not in self._masks:
            self._masks[key] = self._draw_mask(placed, margin)
        return self._masks[key]

    def _draw_mask(self, placed, margin):
        from PIL import Image, ImageChops

        m = margin
        canvas = Image.new("L", (1024 + 2 * m, 768 + 2 * m), 0)
        if isinstance(placed, list):
            out = canvas.point(lambda v: 0, "1")
            for p in placed:
                out = ImageChops.logical_or(out, self.mask(p, margin))
            return out
        if placed[0] == "area":
            x0, y0, x1, y1 = placed[1]
            canvas.paste(255, (int(round(x0)) + m, int(round(768 - y1)) + m, int(round(x1)) + m, int(round(768 - y0)) + m))
            return canvas.point(lambda v: 255 if v else 0, "1")
        if placed[0] == "turned":
            # turned clockwise about its anchor, which must be its middle
            _, (name, (x, y), s, anchor), deg = placed
            assert anchor == (0.5, 0.5), "a turned picture turns about its middle"
            w, h = self.size(name)
            a = self.alpha(name)
            if s != 1.0:
                a = a.resize((max(1, int(round(w * s))), max(1, int(round(h * s)))))
            a = a.rotate(-deg, resample=Image.BILINEAR, expand=True).point(lambda v: 255 if v >= 128 else 0)
            canvas.paste(a, (int(round(x - a.width / 2.0)) + m, int(round(768 - y - a.height / 2.0)) + m))
            return canvas.point(lambda v: 255 if v >= 128 else 0, "1")
        if placed[0] == "skeleton":
            _, name, (ox, oy), s, mirrored = placed
            ox, oy = ox + m, oy - m  # the canvas's (u, v) is the design space's (u - m, v - m)
            with open(os.path.join(self.folder, name + ".json")) as f:
                doc = json.load(f)
            with open(os.path.join(self.folder, name + ".atlas")) as f:
                page, regions = read_atlas(f.read())
            with Image.open(os.path.join(self.folder, page)) as im:
                alpha = im.convert("RGBA").getchannel("A")
            fx = -1 if mirrored else 1
            for m, region, w, h in setup_regions(doc):
                x, y, pw, ph = regions[region]
                part = alpha.crop((x, y, x + pw, y + ph))
                # canvas (u, v) -> design (X, Y) -> skeleton (sx, sy) -> region (lx, ly) -> its pixel
                a, b, c, d, e, f = m
                det = a * e - b * d
                ia, ib, id_, ie = e / det, -b / det, -d / det, a / det
                # skeleton (px, py) = ((u - ox) / (fx s), (768 - v - oy) / s), u and v continuous
                # (the transform samples each output pixel at its centre)
                k1, k2 = 1.0 / (fx * s), -1.0 / s
                c1, c2 = -ox / (fx * s), (768.0 - oy) / s
                # lx = ia (px - c) + ib (py - f), ly = id (px - c) + ie (py - f)
                lx = (ia * k1, ib * k2, ia * (c1 - c) + ib * (c2 - f))
                ly = (id_ * k1, ie * k2, id_ * (c1 - c) + ie * (c2 - f))
                rx, ry = pw / float(w), ph / float(h)
                coeffs = (lx[0] * rx, lx[1] * rx, (lx[2] + w / 2.0) * rx,
                          -ly[0] * ry, -ly[1] * ry, (h / 2.0 - ly[2]) * ry)
                layer = part.transform(canvas.size, Image.AFFINE, coeffs, resample=Image.BILINEAR)
                canvas.paste(255, (0, 0), layer.point(lambda v: 255 if v >= 128 else 0))
            return canvas.point(lambda v: 255 if v else 0, "1")
        name, (x, y), s, (ax, ay) = placed
        w, h = self.size(name)
        a = self.alpha(name).point(lambda v: 255 if v >= 128 else 0)
        if s != 1.0:
            a = a.resize((max(1, int(round(w * s))), max(1, int(round(h * s)))))
        canvas.paste(a, (int(round(x - ax * w * s)) + m, int(round(768 - (y + (1 - ay) * h * s))) + m))
        return canvas.point(lambda v: 255 if v >= 128 else 0, "1")

    def cut_regions(self, name):
        """The atlas regions of a skeleton with opaque pixels in their outermost rows or columns
        (for a picture, its own name when it has)."""
        from PIL import Image

        if name.endswith(".png"):
            b = self.alpha(name).point(lambda v: 255 if v >= 128 else 0)
            w, h = b.size
            edges = ((0, 0, w, 1), (0, h - 1, w, h), (0, 0, 1, h), (w - 1, 0, w, h))
            return [name] if any(b.crop(e).getbbox() for e in edges) else []

        with open(os.path.join(self.folder, name + ".atlas")) as f:
            page, regions = read_atlas(f.read())
        with Image.open(os.path.join(self.folder, page)) as im:
            alpha = im.convert("RGBA").getchannel("A")
        cut = []
        for region, (x, y, w, h) in sorted(regions.items()):
            b = alpha.crop((x, y, x + w, y + h)).point(lambda v: 255 if v >= 128 else 0)
            edges = ((0, 0, w, 1), (0, h - 1, w, h), (0, 0, 1, h), (w - 1, 0, w, h))
            if any(b.crop(e).getbbox() for e in edges):
                cut.append(region)
        return cut

    def skeleton_figure(self, name):
        """The setup pose's box of opaque pixels: each region's opaque part through its bone."""
        with open(os.path.join(self.folder, name + ".json")) as f:
            doc = json.load(f)
        with open(os.path.join(self.folder, name + ".atlas")) as f:
            page, regions = read_atlas(f.read())
        from PIL import Image

        with Image.open(os.path.join(self.folder, page)) as im:
            alpha = im.convert("RGBA").getchannel("A")
        crops = {}
        for region, (x, y, w, h) in regions.items():
            b = alpha.crop((x, y, x + w, y + h)).point(lambda v: 255 if v >= 128 else 0).getbbox()
            crops[region] = (b, w, h)
        return setup_bounds(doc, crops)

    def size(self, name):
        if name not in self._sizes:
            from PIL import Image

            with Image.open(os.path.join(self.folder, name)) as im:
                self._sizes[name] = im.size
        return self._sizes[name]

    def pixels(self, name):
        from PIL import Image

        with Image.open(os.path.join(self.folder, name)) as im:
            return im.size, im.convert("RGBA").tobytes()

    def skeleton_box(self, name):
        with open(os.path.join(self.folder, name + ".json")) as f:
            return setup_bounds(json.load(f))


def read_atlas(text):
    """(page name, {region: (x, y, w, h)}) of a one-page libGDX atlas without rotated regions."""
    lines = [line.rstrip() for line in text.splitlines() if line.strip()]
    page, regions, current = lines[0].strip(), {}, None
    for line in lines[1:]:
        if not line.startswith(" ") and ":" not in line:
            current = line.strip()
            regions[current] = {}
        elif current is not None:
            key, _, value = line.strip().partition(":")
            regions[current][key] = [int(v) for v in value.split(",")] if key in ("xy", "size") else value
    return page, {n: tuple(r["xy"] + r["size"]) for n, r in regions.items()}


def setup_regions(doc):
    """(matrix, region name, width, height) of every attached region of a Spine skeleton's setup
    pose; the matrix maps the region's centred, y-up coordinates to skeleton space."""
    world = {}
    for b in doc["bones"]:
        a = math.radians(b.get("rotation", 0))
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        local = (math.cos(a) * sx, -math.sin(a) * sy, b.get("x", 0), math.sin(a) * sx, math.cos(a) * sy, b.get("y", 0))
        world[b["name"]] = mul(world[b["parent"]], local) if "parent" in b else local
    skins = doc["skins"]
    default = skins["default"] if isinstance(skins, dict) else next(s for s in skins if s["name"] == "default")["attachments"]
    for slot in doc["slots"]:
        att = slot.get("attachment")
        if not att:
            continue
        r = default[slot["name"]][att]
        a = math.radians(r.get("rotation", 0))
        m = mul(world[slot["bone"]], (math.cos(a) * r.get("scaleX", 1), -math.sin(a) * r.get("scaleY", 1), r.get("x", 0),
                                      math.sin(a) * r.get("scaleX", 1), math.cos(a) * r.get("scaleY", 1), r.get("y", 0)))
        yield m, r.get("name", att), r["width"], r["height"]


def setup_bounds(doc, crops=None):
    """The box of a Spine skeleton's setup pose: every region's corners through its bone (only
    its opaque part where `crops` gives each region's opaque box in its pixels)."""
    xs, ys = [], []
    for m, region, w, h in setup_regions(doc):
        hw, hh = w / 2.0, h / 2.0
        corners = ((-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh))
        if crops is not None:
            (l, t, rr, b), pw, ph = crops[region]
            sx, sy = w / float(pw), h / float(ph)
            corners = [(-hw + u * sx, hh - v * sy) for u, v in ((l, b), (rr, b), (rr, t), (l, t))]
        for cx, cy in corners:
            xs.append(m[0] * cx + m[1] * cy + m[2])
            ys.append(m[3] * cx + m[4] * cy + m[5])
    return min(xs), min(ys), max(xs), max(ys)


def mul(p, q):
    a, b, c, d, e, f = p
    g, h, i, j, k, l = q
    return (a * g + b * j, a * h + b * k, a * i + b * l + c, d * g + e * j, d * h + e * k, d * i + e * l + f)


def mp3_seconds(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def check_rule(pack, rule):
    """None when the rule holds, else what is wrong."""
    kind = rule[0]
    why = rule[-1]
    if kind in ("covers_all", "covers_any", "clear"):
        b = box(pack, rule[1])
        inside = [contains(b, p) for p in rule[2]]
        ok = all(inside) if kind == "covers_all" else any(inside) if kind == "covers_any" else not any(inside)
        return None if ok else "%s: box %s vs points %s (%s)" % (rule[1][0], fmt(b), rule[2], why)
    if kind in ("apart", "meets"):
        a, b = box(pack, rule[1]), box(pack, rule[2])
        ok = intersects(a, b) == (kind == "meets")
        return None if ok else "%s %s and %s %s should %s (%s)" % (rule[1][0], fmt(a), rule[2][0], fmt(b),
                                                                   "meet" if kind == "meets" else "not meet", why)
    if kind == "same_size":
        sizes = {n: pack.size(n) for n in rule[1]}
        return None if len(set(sizes.values())) == 1 else "sizes differ: %s (%s)" % (sizes, why)
    if kind == "distinct":
        seen = {}
        for n in rule[1]:
            seen.setdefault(pack.pixels(n), []).append(n)
        alike = [names for names in seen.values() if len(names) > 1]
        return None if not alike else "the same picture: %s (%s)" % (alike, why)
    if kind == "size":
        w, h = pack.size(rule[1])
        lo_w, hi_w, lo_h, hi_h = rule[2]
        ok = lo_w <= w <= hi_w and lo_h <= h <= hi_h
        return None if ok else "%s is %dx%d, wanted w %d..%d h %d..%d (%s)" % (rule[1], w, h, lo_w, hi_w, lo_h, hi_h, why)
    if kind.startswith("skel_"):
        _, skel, (ox, oy), scale, other, _ = rule
        x0, y0, x1, y1 = pack.skeleton_box(skel)
        b = (ox + x0 * scale, oy + y0 * scale, ox + x1 * scale, oy + y1 * scale)
        if kind == "skel_apart":
            ok = not intersects(b, box(pack, other))
        else:
            inside = [contains(b, p) for p in other]
            ok = any(inside) if kind == "skel_covers_any" else not any(inside)
        return None if ok else "%s: pose box %s against %s (%s)" % (skel, fmt(b), other, why)
    if kind == "icon":
        _, skel, (ox, oy), grey, sparkle, _ = rule
        x0, y0, x1, y1 = pack.skeleton_box(skel)
        b = (ox + x0, oy + y0, ox + x1, oy + y1)
        if not contains(b, sparkle):
            return "%s: pose box %s misses its sparkle %s (%s)" % (skel, fmt(b), sparkle, why)
        if grey:
            gb = box(pack, at(grey[0], *grey[1]))
            if max(abs(u - v) for u, v in zip(b, gb)) > 3:
                return "%s: grey cover %s does not lie on the icon %s (%s)" % (grey[0], fmt(gb), fmt(b), why)
        return None
    if kind == "hint":
        _, (x, y), rotation, pulse, target, _ = rule
        boxes = target_boxes(pack, target)
        for s in pulse:
            tip = fingertip(pack, x, y, rotation, s)
            if not any(contains(b, tip) for b in boxes):
                return "the hand at (%d, %d), rotation %s, scale %s points at (%.0f, %.0f), off the target %s (%s)" % (
                    x, y, rotation, s, tip[0], tip[1], " or ".join(fmt(b) for b in boxes), why)
        return None
    if kind == "opaque":
        holes = pack.transparent_pixels(rule[1])
        return None if holes == 0 else "%s has %d see-through pixels (%s)" % (rule[1], holes, why)
    if kind == "uncut":
        cut = pack.cut_regions(rule[1])
        return None if not cut else "%s: %s reach their edges (%s)" % (rule[1], ", ".join(cut), why)
    if kind == "tip_on":
        _, (x, y), rotation, pulse, target, near, _ = rule
        from PIL import ImageFilter

        grown = pack.mask(target).convert("L").filter(ImageFilter.MaxFilter(2 * near + 1))
        for s in pulse:
            tx, ty = fingertip(pack, x, y, rotation, s)
            if not grown.getpixel((int(tx), int(768 - ty))):
                return "the hand at (%d, %d), scale %s points at (%.0f, %.0f), more than %d points off %s (%s)" % (
                    x, y, s, tx, ty, near, target[0], why)
        return None
    if kind == "tip_clear":
        _, (x, y), rotation, pulse, covers, _ = rule
        for s in pulse:
            tx, ty = fingertip(pack, x, y, rotation, s)
            for c in covers:
                if pack.mask(c).getpixel((int(tx), int(768 - ty))):
                    return "the hand at (%d, %d), scale %s points at (%.0f, %.0f), on %s drawn over its target (%s)" % (
                        x, y, s, tx, ty, c[1] if c[0] == "skeleton" else c[0], why)
        return None
    if kind in ("in_view", "on", "clear_of"):
        _, item, covers, share, _ = rule
        total, on_screen, under = drawn_shares(pack, item, covers)
        if kind == "in_view":
            seen = on_screen - under
            wanted = "in view (on the screen%s)" % (", not under " + label(covers) if covers else "")
            ok = total and seen >= share * total
        elif kind == "on":
            seen, wanted = under, "on %s" % label(covers)
            ok = total and seen >= share * total
        else:
            seen, wanted = under, "on %s" % label(covers)
            ok = total and seen <= share * total
        if ok:
            return None
        return "%s: %.0f%% of it %s, wanted %s %.0f%% (%s)" % (
            label(item), 100.0 * seen / max(total, 1), wanted, "at most" if kind == "clear_of" else "at least",
            100 * share, why)
    if kind == "drawn_above":
        _, item, stack, share, _ = rule
        order = sorted(range(len(stack)), key=lambda i: (stack[i][1], i))
        mine = next(i for i, (p, _) in enumerate(stack) if p == item)
        over = [stack[i][0] for i in order[order.index(mine) + 1:]]
        total, on_screen, under = drawn_shares(pack, item, over)
        if total and on_screen - under >= share * total:
            return None
        return "%s at z %d: %.0f%% of it shows under %s drawn over it, wanted %.0f%% (%s)" % (
            label(item), stack[mine][1], 100.0 * (on_screen - under) / max(total, 1), label(over) or "nothing",
            100 * share, why)
    if kind == "rests_on":
        _, item, support, tol, _ = rule
        feet = foot_line(pack, item, tol)
        under = pack.mask(support)
        gaps = [support_gap(under, x, y) for x, y in feet]
        resting = sum(1 for g in gaps if g <= tol)
        if feet and resting >= REST_SHARE * len(feet):
            return None
        hanging = sorted(g for g in gaps if g > tol)
        return "%s: %.0f%% of its foot rests on %s, the rest %s (%s)" % (
            label(item), 100.0 * resting / max(len(feet), 1), label(support),
            "over nothing" if not hanging or hanging[len(hanging) // 2] >= GAP_SEARCH
            else "%d points above it" % hanging[len(hanging) // 2], why)
    if kind == "pours_into" and rule[1][0] == "spray":
        _, pourer, target, _ = rule
        drawn = pack.mask(target)
        path = spray_path(pack, pourer)
        hits = [p for p in path if 0 <= p[0] < 1024 and 0 < p[1] <= 768 and drawn.getpixel((int(p[0]), int(768 - p[1])))]
        if len(hits) >= 0.3 * len(path):
            return None
        return "%s: its drops go from (%.0f, %.0f) to (%.0f, %.0f), %d%% of the way on %s (%s)" % (
            pourer[1], path[0][0], path[0][1], path[-1][0], path[-1][1], 100 * len(hits) // len(path), label(target),
            why)
    if kind == "pours_into":
        _, pourer, target, _ = rule
        end = stream_end(pack, pourer)
        tb = drawn_box(pack, target)
        inside = [p for p in end if tb and contains(tb, p)]
        if end and len(inside) >= POUR_SHARE * len(end):
            return None
        mx = sum(p[0] for p in end) / max(len(end), 1)
        my = sum(p[1] for p in end) / max(len(end), 1)
        return "%s: the stream ends at (%.0f, %.0f), %s %s %s (%s)" % (
            label(pourer), mx, my, "outside" if end else "nowhere near", label(target), fmt(tb) if tb else "", why)
    if kind == "contact":
        _, tool, part, places, target, near, _ = rule
        drawn = pack.mask(target)
        for x, y in places:
            px, py = working_point(pack, tool, part, x, y)
            d = distance_to(drawn, px, py, near)
            if d > near:
                return "%s at (%.0f, %.0f) is %s from %s, wanted within %d (%s)" % (
                    "%s's %s" % (tool, part if isinstance(part, str) else "working part") if tool else "the point",
                    px, py, "%d points" % d if d < CONTACT_SEARCH else "far", label(target), near, why)
        return None
    if kind == "spans":
        _, item, rails, overhang, _ = rule
        own, between = pack.mask(item), pack.mask(rails)
        b = own.getbbox()
        if b is None:
            return "%s draws nothing (%s)" % (label(item), why)
        worst = 0
        for v in range(b[1], b[3]):
            row = own.crop((0, v, 1024, v + 1)).getbbox()
            span = between.crop((0, v, 1024, v + 1)).getbbox()
            if row is None:
                continue
            if span is None:
                return "%s: its row at y %d has no %s beside it (%s)" % (label(item), 768 - v, label(rails), why)
            worst = max(worst, span[0] - row[0], row[2] - span[2])
        if worst <= overhang:
            return None
        return "%s sticks %d points out of %s, wanted at most %d (%s)" % (label(item), worst, label(rails), overhang, why)
    if kind == "hand_over":
        _, a, b, tol, _ = rule
        ba, bb = drawn_box(pack, a), drawn_box(pack, b)
        if ba and bb and max(abs(u - v) for u, v in zip(ba, bb)) <= tol:
            return None
        if not (ba and bb):
            return "%s or %s draws nothing (%s)" % (label(a), label(b), why)
        return "%s %s hands over to %s %s: it moves by (%.0f, %.0f) and changes size by (%.0f, %.0f) (%s)" % (
            label(a), fmt(ba), label(b), fmt(bb), (bb[0] + bb[2] - ba[0] - ba[2]) / 2, (bb[1] + bb[3] - ba[1] - ba[3]) / 2,
            (bb[2] - bb[0]) - (ba[2] - ba[0]), (bb[3] - bb[1]) - (ba[3] - ba[1]), why)
    if kind == "hangs":
        _, clothes, hanger, tol, _ = rule
        gap = figure_box(pack, hanger)[1] - figure_box(pack, clothes)[3]
        if abs(gap) <= tol:
            return None
        return "%s hangs %.0f points %s %s (%s)" % (clothes[0], abs(gap), "below" if gap > 0 else "into", hanger[0], why)
    if kind == "swap":
        _, a, b, tol, _ = rule
        fa, fb = figure_box(pack, a), figure_box(pack, b)
        feet, height = abs(fa[1] - fb[1]), abs((fa[3] - fa[1]) - (fb[3] - fb[1]))
        if feet <= tol and height <= tol:
            return None
        return "%s %s and %s %s: feet %.0f apart, heights differ by %.0f (%s)" % (
            a[1] if a[0] == "skeleton" else a[0], fmt(fa), b[1] if b[0] == "skeleton" else b[0], fmt(fb), feet, height,
            why)
    raise ValueError("unknown rule kind %r" % kind)


def icon_overlaps(pack):
    """Icons must not overlap: a tap would open two levels at once."""
    boxes = []
    for rule in RULES:
        if rule[0] == "icon":
            x0, y0, x1, y1 = pack.skeleton_box(rule[1])
            ox, oy = rule[2]
            boxes.append((rule[1], (ox + x0, oy + y0, ox + x1, oy + y1)))
    faults = []
    for i, (a, ba) in enumerate(boxes):
        for b, bb in boxes[i + 1:]:
            if intersects(ba, bb):
                faults.append("level icons %s %s and %s %s overlap" % (a, fmt(ba), b, fmt(bb)))
    return faults


def fmt(b):
    return "(%.0f, %.0f)-(%.0f, %.0f)" % tuple(b)


def check(folder):
    """Every fault of the pack against the table, as readable lines (empty when all hold)."""
    pack = Pack(folder)
    faults = [f for f in (check_rule(pack, r) for r in RULES) if f]
    faults += icon_overlaps(pack)
    faults += voice_loudness(folder)
    for name, longest in voice_limits().items():
        seconds = mp3_seconds(os.path.join(folder, name))
        if seconds > longest + 0.15:  # the encoder pads a frame or two
            faults.append("%s lasts %.2f s, longer than the %.1f s before the next line" % (name, seconds, longest))
    return faults


if __name__ == "__main__":
    import sys

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    misses = [f for f in (check_rule(Pack(sys.argv[1]), r) for r in KNOWN_MISSES + KNOWN_FAULTS) if f]
    for m in misses:
        print("known miss: " + m)
    print("%d rules, %d faults; %d of %d known misses and faults still fail" % (
        len(RULES), len(problems), len(misses), len(KNOWN_MISSES) + len(KNOWN_FAULTS)))
    sys.exit(1 if problems else 0)
