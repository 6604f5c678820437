"""Every file of the asset pack, by the name the game reads it under.

PICTURES rows: name | width height | painter | options. The painter is a function of
assetgen.painters (a registry keyed by these names); options are key=value words handed to
it. Numbered families are written once with a {range} (`loading-{1..30}.png`) and expanded
by `expand`. Skeletons, particles and sounds have their own tables below; the skeleton's
atlas page picture is named after the skeleton (`boy.json` -> `boy.atlas` -> `boy.png`).

Sizes are design points (one pixel each at the launch resolution). Where a scene's hit tests
depend on a size, the row's numbers come from constraints.py, which checks them.
"""

import re

PICTURES = r"""
# kit: HUD, pointer hand, story panel, progress bar, dimmer
level-btn.png                      | 120 120 | button      | icon=level colour=orange
more-games-btn.png                 | 120 120 | button      | icon=more colour=purple
next-btn.png                       | 120 120 | button      | icon=next colour=green
done-btn.png                       | 120 120 | button      | word=DONE colour=green
reset-btn.png                      | 120 120 | button      | icon=reset colour=blue
yes.png                            | 120 120 | button      | word=YES colour=green
no.png                             | 120 120 | button      | word=NO colour=red
play-btn.png                       | 170 170 | button      | icon=play colour=orange
CloseNormal.png                    | 60 60   | button      | icon=close colour=red
Frame_.png                         | 124 144 | adframe     |
pointer-hand.png                   | 278 120 | hand        | tip=135,26
story-panel.png                    | 900 130 | panel       | kind=story
progress-bar-back.png              | 64 410  | meter       | part=back
progress-bar-up.png                | 40 378  | meter       | part=fill
trans-bg.png                       | 1024 768 | dimmer     | alpha=120
Exit_trans-bg.png                  | 1024 768 | dimmer     | alpha=170

# title screen
Loding_Screen_Landscape_Bg.png     | 1024 768 | scene      | kind=title
Loading_Screen_Portrait_Pic.png    | 520 600 | portrait    |
Loading_Screen_Portrait_Tittle.png | 470 250 | logo        |
Loading_Screen_More_Games_Button.png | 150 150 | button    | icon=more colour=purple
Loading_Screen_play_button.png     | 190 190 | button      | icon=play colour=orange

# main menu
main-screen-bg.png                 | 1024 768 | scene      | kind=menu
main-screen-table.png              | 420 190 | table       | kind=round
main-screen-ball.png               | 72 72   | ball        | colours=red,yellow,blue

# level selection (the grey pictures are painted from the icon skeletons)
level-screen-bg.png                | 1024 768 | scene      | kind=levels
Grey_Scale_Img_Lv_{2..7}.png       | 0 0     | grey_icon   |
lock-sign.png                      | 70 84   | lock_sign   |

# loading screen
loading-screen-bg.png              | 1024 768 | scene      | kind=loading
progress-back-loading.png          | 640 70  | hbar        | part=back
progress-up-loading.png            | 598 40  | hbar        | part=fill
Loading_img.png                    | 160 50  | caption     | text=Loading
loading-{1..30}.png                | 64 76   | loading_figure | frames=30

# level 1: walk home and the muddy room
bathview-home-outside-bg.png       | 1024 768 | scene      | kind=outside
bathview-room-bg.png               | 1024 768 | scene      | kind=room
bathview-room-bg-part.png          | 1024 768 | scene      | kind=room_front
mop-{1..2}.png                     | 140 230 | mop         |
shoe-rack.png                      | 70 130  | shoe_rack   | shoes=0
shoes.png                          | 60 40   | shoes       | mud=1
pillow-1.png                       | 110 80  | pillow      | colour=orange
pillow-2.png                       | 110 80  | pillow      | colour=teal
pillow-2-shadow.png                | 110 80  | pillow      | colour=teal shadow=1
frame.png                          | 110 90  | wall_picture |
lamp.png                           | 90 260  | lamp        | state=up
lamp-2.png                         | 240 100 | lamp        | state=down
lamp-shadow.png                    | 90 260  | lamp        | state=shadow
book-self-1.png                    | 211 316 | bookshelf   | books=all
book-self-2.png                    | 211 316 | bookshelf   | books=none
room-cleaning-book-self.png        | 422 632 | bookshelf   | books=gaps
chair.png                          | 140 170 | chair       |
shoe-print.png                     | 36 22   | shoe_print  |
boy-run-{1..2}.png                 | 240 290 | boy_sprite  | pose=run outfit=muddy
mom-run-{1..2}.png                 | 280 550 | mom_sprite  | pose=run scale=0.79 feet=5
table.png                          | 200 140 | table       | kind=low
flower-vase.png                    | 60 110  | vase        | state=up shift=8,-6
flower-vase-2.png                  | 120 100 | vase        | state=down

# level 1: bath room
bathview-bathroom-bg.png           | 1024 768 | scene      | kind=bathroom
shower.png                         | 200 170 | shower_head |
shower-btn.png                     | 70 70   | wall_button | icon=drop colour=blue r=32
clothtub.png                       | 180 150 | basket      |
cloth.png                          | 140 90  | clothes     |
boy-in-cloth.png                   | 240 480 | boy_sprite  | pose=stand outfit=muddy scale=1.047 feet=23
boy-without-cloth.png              | 240 480 | boy_sprite  | pose=stand outfit=bare scale=1.047 feet=23
boy-without-cloth-muddy.png        | 240 480 | boy_sprite  | pose=stand outfit=muddy_bare scale=1.047 feet=23
boy_hanger-cloth.png               | 256 670 | boy_sprite  | pose=stand outfit=clothes figure=240,480 shift=-8,95 scale=1.047 feet=23
bath-view-character-{1..2}.png     | 240 480 | boy_sprite  | pose=shampoo outfit=muddy_bare scale=1.047 feet=23
boy-bathing-bathview-boy-dancing_{0,3,6,10,11,12,13,15,17,20}.png | 240 480 | boy_sprite | pose=dance outfit=bare scale=1.047 feet=23
boy-bathing-bathview-boy-brethimg_{0..30}.png | 240 494 | boy_sprite | pose=breathe outfit=bare scale=1.047 feet=37 nudge=8
bathtub-0{1..5}.png                | 480 230 | bathtub     |
bathtub-water-1.png                | 420 120 | tub_water   |
gel-bottle-1.png                   | 70 130  | bottle      | colour=pink kind=gel
gel.png                            | 110 40  | squirt      | colour=pink
gel-applied.png                    | 150 100 | foam_cap    | colour=pink
gel-bubble.png                     | 40 40   | bubble      |
air-pump-{1..2}.png                | 150 280 | foot_pump   |
water-hose.png                     | 607 154 | bath_hose   |
water-hose-water-{1..2}.png        | 300 180 | water_arc   |
bath-foam-{1..2}.png               | 90 150  | bottle      | colour=purple kind=foam
liquid-drop.png                    | 30 40   | drop        | colour=purple
bath-foam-bubble.png               | 160 100 | foam_heap   |
popup.png                          | 300 220 | thought     |
ball.png                           | 90 90   | ball        | colours=red,white,blue
duck.png                           | 100 90  | duck        |
towel.png                          | 150 170 | towel       | colour=yellow
shower-water.png                   | 240 300 | drops       |
hanger.png                         | 200 90  | hanger      |
hanger-cloth.png                   | 200 270 | hanger_clothes |

# level 2: room cleaning
room-cleaning-shoe-rack.png        | 480 560 | shoe_rack   | shoes=1
small-shoe.png                     | 50 34   | shoes       | mud=1
bookself-droped-obb-{1..3}.png     | 120 60  | book        | lying=1
bookself-obb-{1..5}.png            | 45 100  | book        |
bookself-obb-{1..3}-shadow.png     | 45 100  | book        | shadow=1
bookself-popup.png                 | 760 700 | popup       | colour=wood
shoe-polish-popup.png              | 900 680 | popup       | colour=cream
dirty-shoes.png                    | 200 120 | shoes       | mud=2
shoe.png                           | 420 260 | big_shoe    |
shoe-dust-{1..4}.png               | 80 60   | mud_spot    |
polish-towel.png                   | 160 100 | towel       | colour=blue
polish-cream.png                   | 90 60   | polish_tin  |
polish-brush.png                   | 140 84  | brush       |
polish-dirt.png                    | 400 240 | shine       |
chain-popup.png                    | 820 620 | popup       | colour=sky
popup-lamp.png                     | 300 560 | lamp        | state=closeup
popup-lamp-wire-{1..2}.png         | 120 160 | lamp_wire   |
lamp-up-2.png                      | 340 330 | lamp_shade  | broken=1
lamp-up.png                        | 340 330 | lamp_shade  |

# level 3: doctor
doctor-view-bg.png                 | 1024 768 | scene      | kind=doctor
drawer-open-{1..2}-back.png        | 180 70  | drawer      | part=back
drawer-open-{1..2}-front.png       | 200 50  | drawer      | part=front
drawer-magnifying-glass.png        | 160 280 | magnifier   | small=1
drawer-syrup-bottle.png            | 40 70   | bottle      | colour=red kind=syrup
powder-{1..2}.png                  | 160 140 | powder_puff |
powder-Ani-{1..8}.png              | 160 140 | powder_puff | cloud=1
tinea-{1..4}.png                   | 110 90  | rash        |
magnifying-glass.png               | 620 600 | magnifier   |
germ-{1..5}.png                    | 90 90   | germ        |
doctor-view-character.png          | 0 0     | skeleton_sprite | skeleton=doctor-view-boy origin=357,584 centre=516,403 slots=mouth:mouth_open
spoon.png                          | 130 40  | spoon       |
syrup.png                          | 40 24   | drop        | colour=red flat=1
syrup-bottle.png                   | 90 150  | bottle      | colour=red kind=syrup
syrup-bottle-Ani-{1..5}.png        | 150 150 | pour_bottle | colour=red
popup-juice.png                    | 120 120 | glass       | juice=1
juice-popup.png                    | 820 620 | popup       | colour=orange
juice-jug.png                      | 160 200 | jug         |
juice-jug-Ani-{1..10}.png          | 420 200 | pour_jug    |
drink-table.png                    | 120 222 | table       | kind=stand
glass.png                          | 150 170 | glass       | rim=6 foot=26
juice.png                          | 130 130 | juice_fill  |
straw.png                          | 60 200  | straw       |
straw-use.png                      | 230 250 | straw       | leaning=1
orange.png                         | 90 90   | orange      | slice=0
orange-use.png                     | 90 90   | orange      | slice=1

# level 4: cycle
cycle-repaire-bg.png               | 1024 768 | scene      | kind=garage
water-hose-pipe-{1..2}.png         | 150 200 | hose_coil   |
trolly-rope.png                    | 120 40  | rope        |
puncture-tyre-{1..2}.png           | 200 200 | tyre        | flat=1
tyre.png                           | 200 200 | tyre        |
cycle.png                          | 560 380 | cycle       | layer=frame
stearing.png                       | 560 380 | cycle       | layer=handlebar
color-{1..5}.png                   | 560 380 | cycle       | layer=colour
pattern-{1..5}.png                 | 560 380 | cycle       | layer=pattern
cycle-chain-{1..2}.png             | 560 380 | cycle       | layer=chain
tyres-disk.png                     | 560 380 | cycle       | layer=spokes
dust.png                           | 560 380 | cycle       | layer=dust
water.png                          | 520 300 | cycle       | layer=water
seat-crack.png                     | 80 40   | crack       |
faucet-{1..2}.png                  | 100 80  | faucet      |
cycle_water-hose.png               | 180 480 | spray_gun   |
cycle_water-hose-water-{1..2}.png  | 220 200 | spray       |
cycle_towel.png                    | 130 100 | towel       | colour=green
trolly-.png                        | 300 150 | trolley     |
trolly-item-{1..5}.png             | 100 100 | toy         |
popup-chain-{1..3}.png             | 520 260 | chain       |
chain-part.png                     | 90 60   | chain_link  |
pattern-btn.png                    | 110 110 | button      | icon=pattern colour=pink
color-btn.png                      | 110 110 | button      | icon=palette colour=yellow
trolly-btn.png                     | 110 110 | button      | icon=basket colour=teal
popup-seat.png                     | 460 300 | seat        |
popup-seat-crack-{1..2}.png        | 140 100 | crack       | big=1
cream-{1..2}.png                   | 180 60  | cream       |
tube-{1..2}.png                    | 220 180 | tube        |
clock-{0..12}.png                  | 140 140 | clock       |
oil-bottle.png                     | 80 140  | oil_can     |
oil-bottle-use.png                 | 120 140 | oil_can     | tilted=1
oil-drop.png                       | 20 28   | drop        | colour=oil
pump.png                           | 100 200 | floor_pump  |
pump-use-{1..2}.png                | 160 240 | floor_pump  | use=1 hose=up

# level 5: homework
homework-view-bg-1.png             | 1024 768 | scene      | kind=living
homework-view-bg-2.png             | 1024 768 | scene      | kind=study
homework-view-character.png        | 300 500 | boy_sprite  | pose=wave outfit=clothes
book-2.png                         | 80 30   | book        | lying=1 colour=red
tv-scr-{1..2}.png                  | 180 160 | tv          |
homework-view-table.png            | 700 250 | desk        |
book.png                           | 140 110 | school_book |
book-popup.png                     | 900 640 | open_book   |
color-book.png                     | 300 380 | activity    | kind=colour
family-tree.png                    | 300 380 | activity    | kind=tree
white-part.png                     | 630 560 | page        |
outline.png                        | 630 560 | colouring   |
color-book-popup.png               | 960 720 | colouring_board | colour=cream window=199,95,821,647 hud=1
color-panel.png                    | 200 500 | palette_panel |
swatch-ring.png                    | 76 76   | swatch_ring |
family-tree-popup.png              | 960 720 | popup       | colour=green hud=1
frame-panel.png                    | 200 620 | panel       | kind=side
tree.png                           | 600 560 | family_tree |
frame-{1..7}.png                   | 100 110 | photo       |

# level 6: robot
robot-repaire-view-bg-1.png        | 1024 768 | scene      | kind=yard
robot-repaire-view-bg-2.png        | 1024 768 | scene      | kind=workshop
bg-1-robot-1.png                   | 200 300 | robot_sprite | pose=stand
bg-2-robot-2.png                   | 360 420 | robot_sprite | pose=bench
bg-2-robot-part.png                | 120 100 | chest_plate |
left-horn-dropped.png              | 76 60   | horn        | dropped=1
left-horn-shadow.png               | 70 60   | horn        | shadow=1 x=427 y=458
left-horn.png                      | 70 60   | horn        | x=427 y=458
robot-hand-dropped.png             | 90 84   | robot_hand  | dropped=1
robot-hand-shadow.png              | 90 70   | robot_hand  | shadow=1
robot-hand.png                     | 90 70   | robot_hand  |
robot-leg-1.png                    | 90 110  | robot_leg   | bent=1 x=448 y=146
robot-leg-2.png                    | 80 120  | robot_leg   | x=449 y=154
robot-hammer-{1..2}.png            | 130 120 | hammer      |
robot-popup.png                    | 900 660 | popup       | colour=metal
popup-circuit-board.png            | 240 260 | board_door  | kind=board
popup-cell-circuit.png             | 240 260 | board_door  | kind=battery
robot-popup-part.png               | 600 320 | cover_plate |
circuit-board.png                  | 700 500 | circuit     |
robot-frame-panel.png              | 400 110 | panel       | kind=tray
obb{1..2}-1.png                    | 180 110  | bulb        | broken=1
obb{1..2}-2.png                    | 180 110  | bulb        |
blue-wire-{1..2}.png               | 140 180 | wire        | colour=blue end=0.48
red-wire-{1..2}.png                | 140 90  | wire        | colour=red end=0.72
cell-circuit.png                   | 520 340 | battery_box |
empty-cell-{1..2}.png              | 112 270 | cell        | empty=1
cell-{1..2}.png                    | 112 270 | cell        |
cell-circuit-dust-{1..4}.png       | 120 100 | mud_spot    | colour=dust
robot_towel.png                    | 130 150 | towel       | colour=pink

# level 7: playground
playground-view-bg.png             | 1024 768 | scene      | kind=park
swing-part-{1..8}.png              | 0 0     | swing_part  |
swing-part-{1..8}-shadow.png       | 0 0     | swing_part  | shadow=1
welding-part-{1..2}.png            | 60 60   | weld_spot   |
welder.png                         | 200 120 | welder      |
welder-fire.png                    | 70 70   | flame       |
swing-shadow.png                   | 220 80  | swing_seat  | shadow=1
bg-swing.png                       | 0 0     | swing_set   | at=616,383
slider-part-{1..12}.png            | 0 0     | slide_part  |
slider-part-{1..12}-shadow.png     | 0 0     | slide_part  | shadow=1
nailhole-{1..2}.png                | 30 30   | nail_hole   |
nail-{1..3}.png                    | 40 70   | nail        |
hammer-{1..2}.png                  | 130 100 | hammer      |
bg-slider.png                      | 0 0     | slide_set   | at=571,348
tent-part-{1..6}.png               | 0 0     | tent_part   |
tent-part-{1..6}-shadow.png        | 0 0     | tent_part   | shadow=1
tent-pillow.png                    | 160 90  | pillow      | colour=purple
tent-dog.png                       | 160 140 | dog_in_tent |
bg-tent.png                        | 0 0     | tent_set    | at=513,382
swing-popup.png                    | 300 220 | ride_card   | ride=swing
slider-popup.png                   | 300 220 | ride_card   | ride=slide

# particle textures (named by the particle files)
particle-star.png                  | 32 32   | particle    | shape=star
particle-spark.png                 | 32 32   | particle    | shape=spark
particle-round.png                 | 32 32   | particle    | shape=round
particle-drop.png                  | 24 32   | particle    | shape=drop
particle-tick.png                  | 64 64   | particle    | shape=tick
particle-heart.png                 | 32 32   | particle    | shape=heart
"""

# name: the animations the game sets on it
SKELETONS = {
    "boy": ["boy-walking", "boy-brething"],
    "boy-walk-2": ["cleaning-view-boy-walk", "cleaning-view-boy-brething"],
    "boy-itching": ["boy-itching"],
    "bathtub": ["bathtub-normal", "bathtub-ball", "bathtub-toy"],
    "bool-self": ["animation"],
    "mother-sitting": ["animation"],
    "mother-talking": ["mother-talking", "mother-brething"],
    "main-screen-mother": ["main-screen-mother"],
    "main-screen-boy": ["main-screen-car"],
    "doctor-view-mother": ["doctor-view-mother-brething", "doctor-view-mother-talking"],
    "doctor-view-boy": ["doctor-view-boy-brething"],
    "homework-view-boy": ["animation"],
    "robot": ["animation"],
    "robot-view-boy": ["animation"],
    "dog_walk_ani": ["walk"],
    "tree_ani": ["Normal_animation"],
    "swing": ["animation"],
    "slider": ["animation"],
    "level-screen-bath-view": ["animation"],
    "level-screen-cleaning-view": ["animation"],
    "level-screen-doctor-view": ["animation"],
    "level-screen-cycle-repair-view": ["animation"],
    "level-screen-homework-view": ["animation"],
    "level-screen-robot-repaire-view": ["animation"],
    "level-screen-playground-view": ["animation"],
}

PARTICLES = [
    "okicon.plist",
    "effect_juqing01_star01.plist",
    "effect_juqing03_star01.plist",
    "progressDoneParticles_final_edit.plist",
    "progressDoneParticles.plist",
    "shower_particle_final.plist",
    "ElectricEffect.plist",
    "hiddenobject.plist",
    "Eye_special.plist",
    "FINAL_DONUT_MAIN.plist",
    "start.plist",
]

# Spoken lines: name | speaker | words, as the story panel types them (the typed apostrophe
# written plainly, and a space after the full stop that the typed line lacks). The longest a
# clip may last (seconds) is the gap before the scene's next line or music change;
# constraints.py holds those limits.
VOICES = r"""
stop_stop.mp3               | mother | stop ! stop! u are so dirty. Don't mess the room.
bath_view_.mp3              | mother | What have you done ? Go to the bathroom and take a bath.
cleaning_room.mp3           | boy    | OMG ! I have messed up. Let me help my mommy in cleaning the room.
doctor_view_boy_.mp3        | boy    | oh no! Mom! Its itching badly. Something is wrong.
doctor_view_mommy_.mp3      | mother | Come i will give you some medicine.
cycle_view.mp3              | boy    | My cycle is so dirty. Please help me to clean it.
cycle_decoration.mp3        | boy    | Its cleaned now! But i don't like my cycle its pretty old. Lets modify it.
homeworkview_.mp3           | mother | Come on milo! Show me your school diary. Its time for homework now!
afterrepairingbaby1.mp3     | boy    | Hey robot! Are u ok ?
robot1.mp3                  | robot  | Yes i am ok.
afterrepairingbaby2.mp3     | boy    | Sorry for my misbehaviour. I understood that it was a bad manners to kick some one.
robot2.mp3                  | robot  | Its ok milo. Its good u understood.
robot3.mp3                  | robot  | Thank you for helping me.
wonderful.mp3               | praise | Wonderful!
fantastic.mp3               | praise | Fantastic!
beautyful.mp3               | praise | Beautiful!
awesome.mp3                 | praise | Awesome!
amezing.mp3                 | praise | Amazing!
perfect.mp3                 | praise | Perfect!
welldone.mp3                | praise | Well done!
Excellent.mp3               | praise | Excellent!
you are very telented.mp3   | praise | You are very talented!
"""

# Effects: name | recipe (a function of assetgen.sounds) | options
EFFECTS = r"""
background2_2final.mp3      | music     |
Button_Drop_Sound.mp3       | pop       | pitch=0.8
Button_Pick_Up_Sound].mp3   | footsteps |
button_touch.mp3            | click     | pitch=1.2
general_click.mp3           | click     | pitch=1.0
click_2.mp3                 | click     | pitch=0.7
coloring_selected.mp3       | chime     | notes=E5,G5,C6
particals sound 2_FINAL.mp3 | sparkle   |
star.mp3                    | sparkle   | notes=C6,E6,G6
starTouch.mp3               | sparkle   | notes=G6,C7
pop_up_open.mp3             | sweep     | up=1
pop_up_close.mp3            | sweep     | up=0
woosh.mp3                   | woosh     |
return_tool.mp3             | woosh     | low=1
category_change3.mp3        | chime     | notes=C5,E5,G5,C6
change2_2.mp3               | pop       | pitch=1.3
first_tune_up.mp3           | pop       | pitch=1.6
buy_more_info_menu.mp3      | crash     |
Claping.mp3                 | clapping  |
cheer.mp3                   | cheer     |
laughs-50.mp3               | laugh     |
shower.mp3                  | water     | kind=shower
splash_on_water.mp3         | splash    |
Milk.mp3                    | water     | kind=pour
sirap.mp3                   | water     | kind=glug
shampoo.mp3                 | bubbles   |
towel.mp3                   | rub       | kind=towel
salting.mp3                 | rub       | kind=scrub
paint_sound.mp3             | rub       | kind=brush
pawder.mp3                  | rub       | kind=puff
pumping_air.mp3             | pump      |
NFF-clock-tick.mp3          | tick      |
P031_drawer.mp3             | drawer    |
cable_repair.mp3            | zap       |
cleaneron.mp3               | zap       | kind=weld
hammer.mp3                  | hammer    | hits=3
Hammer (1).mp3              | hammer    | hits=1
Geams_Kill.mp3              | squish    | pitch=1.0
kill_blue.mp3               | squish    | pitch=0.8
kill_green.mp3              | squish    | pitch=1.2
kill_purple.mp3             | squish    | pitch=0.65
kill_yellow.mp3             | squish    | pitch=1.45
swing_sound.mp3             | creak     |
"""

FONTS = ["arial.ttf", "arial.ttf-LICENSE.txt"]


def _rows(text, ncols):
    for line in text.strip().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        cols = [c.strip() for c in line.split("|")]
        cols += [""] * (ncols - len(cols))
        yield cols


def expand(pattern):
    """`a-{1..3}.png` -> a-1.png, a-2.png, a-3.png; `{0,3,6}` lists; `0{1..5}` keeps the 0."""
    return [n for n, _ in _expand(pattern)]


def _expand(pattern):
    """(name, the value that stood in the first braces) for every name of a family."""
    m = re.search(r"\{([^}]*)\}", pattern)
    if not m:
        return [(pattern, "")]
    braces = m.group(1)
    if ".." in braces:
        lo, hi = braces.split("..")
        values = [str(v) for v in range(int(lo), int(hi) + 1)]
    else:
        values = [v.strip() for v in braces.split(",")]
    out = []
    for v in values:
        for n, _ in _expand(pattern[: m.start()] + v + pattern[m.end():]):
            out.append((n, v))
    return out


def options(text):
    out = {}
    for word in text.split():
        key, _, value = word.partition("=")
        out[key] = value
    return out


def pictures():
    """(name, width, height, painter, options) for every picture; options carry the family's
    number `n`, the position `index` in the family and the family's size `count`."""
    out = []
    for name, size, painter, opts in _rows(PICTURES, 4):
        w, h = (int(v) for v in size.split())
        family = _expand(name)
        for i, (n, value) in enumerate(family):
            o = options(opts)
            o.update(n=value, index=str(i), count=str(len(family)))
            out.append((n, w, h, painter, o))
    return out


def voices():
    return [(n, speaker, words) for n, speaker, words in _rows(VOICES, 3)]


def effects():
    return [(n, recipe, options(opts)) for n, recipe, opts in _rows(EFFECTS, 3)]


def skeleton_files():
    out = []
    for name in SKELETONS:
        out += [name + ".json", name + ".atlas", page_name(name)]
    return out


def page_name(skeleton):
    """The atlas page picture; a skeleton named like a sprite gets a distinct page name."""
    taken = {p[0] for p in pictures()}
    page = skeleton + ".png"
    return page if page not in taken else skeleton + "-atlas.png"


def all_files():
    names = [p[0] for p in pictures()]
    names += skeleton_files()
    names += PARTICLES
    names += [v[0] for v in voices()]
    names += [e[0] for e in effects()]
    names += FONTS
    return names


if __name__ == "__main__":
    files = all_files()
    assert len(files) == len(set(files)), "duplicate names"
    for f in files:
        print(f)
