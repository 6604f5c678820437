// Level 1's layout tables on a window that is neither 4:3 nor the design size (2048 x 768: x 2,
// y 1, uniform 1.5), where a picture placed by the wrong factor, scaled by u where it should not
// be (or the other way round), added out of order or at the wrong z shows. Each row is one node as
// its scene's table gives it, in drawing order: by z, then as added. Skeletons are checked by
// their files, time scale and the animation they loop; labels by their text and box.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"
#include "levels/bath_room/bath_room_view.h"
#include "levels/story/home_outside_view.h"
#include "levels/story/room_view.h"
#include "tests/game/level_fixture.h"

namespace level1test {
namespace {

// u is the mean of the two factors, (2 + 1) / 2 = 1.5. It equals neither of them, so a node scaled
// by sx or sy instead of u is off by 0.5, far outside the 1e-5 tolerance of the scale check.
constexpr float sx = leveltest::kWideW / 1024, sy = leveltest::kWideH / 768, u = (sx + sy) / 2;

// Turns a design point into window points, each axis by its own factor: d(512, 384) is (1024,
// 384), the middle of the wide window.
pw::Vec2 d(float x, float y) {
  return {sx * x, sy * y};
}
// A picture's scale is the same on both axes, a multiple of u: k(1) is (1.5, 1.5) and k(0.9f) is
// (1.35, 1.35).
pw::Vec2 k(float k) {
  return {k * u, k * u};
}

// What a row is besides its place: a picture, a skeleton or a label.
struct Row {
  // Names the row in failure messages. expectRows reads `what` and `node` by these names, so both
  // must keep them.
  std::string what;
  const pw::Node* node;
  // Compared in every row. An empty picture means the node must be none of those kinds, as with
  // the shower spray, and it also turns the anchor check off.
  std::string picture;  // a sprite's or bar's image; a skeleton's .json; a label's text
  pw::Vec2 at;
  // The default suits skeletons and labels, whose node scale starts at 1 whatever the window;
  // pictures state theirs through k() or a literal.
  pw::Vec2 scale = {1, 1};
  int z = 0;
  // The node's own flag only. A row may be visible and still show nothing, because its opacity is
  // 0 or its scale is zero.
  bool visible = true;
  uint8_t opacity = 255;
  // Skeleton rows pass {} here only to reach the two fields after it; their anchor is not
  // compared.
  pw::Vec2 anchor{0.5f, 0.5f};  // of a picture
  // A skeleton row has to set this, since a skeleton is always compared and would be expected to
  // stand at 0.
  float timeScale = 0;          // of a skeleton
  const char* animation = "";   // looped by a skeleton from the start
};

// Matches the parent's children one to one with the rows, then checks each node in two steps: what
// all nodes share goes through expectNode, and what depends on the node's class is checked here. A
// child without a row changes the count and ends the comparison before any row is looked at, so a
// node added to a scene needs a row at its place in the drawing order.
void expectLayout(const pw::Node* parent, const std::vector<Row>& rows) {
  pwtest::expectRows(parent, rows, [](const Row& r) {
    // The anchor is left unset because expectNode would check it on sprites only; the last branch
    // below covers progress bars as well.
    pwtest::expectNode(r.node, {.picture = r.picture,
                                .at = r.at,
                                .scaleX = r.scale.x,
                                .scaleY = r.scale.y,
                                .z = r.z,
                                .visible = r.visible,
                                .opacity = r.opacity});
    // The node's real class picks the branch, not the row's fields, so time scale and animation
    // given for a plain picture would go unchecked.
    if (auto* sk = dynamic_cast<const pw::SkeletonNode*>(r.node)) {
      EXPECT_FLOAT_EQ(sk->timeScale(), r.timeScale);
      EXPECT_EQ(sk->currentAnimation(), r.animation);
    } else if (auto* label = dynamic_cast<const pw::Label*>(r.node)) {
      // The text box is expected at 800 x 80 as it is, with neither sx, sy nor u applied.
      EXPECT_EQ(label->dimensions().width, 800);
      EXPECT_EQ(label->dimensions().height, 80);
    } else if (!r.picture.empty()) {
      EXPECT_EQ(r.node->anchorPoint(), r.anchor);
    }
  });
}

// Adds checks at later moments to the start layout. A test first compares the whole table, before
// any frames are stepped here, and then follows single nodes as they move.
class Level1Layout : public leveltest::WideWindowTest {
 protected:
  // A node's place and scale at a moment after the mark.
  void expectAt(double at, const char* what, const pw::Node* n, pw::Vec2 p, pw::Vec2 s) {
    // Runs the scene on to that moment and leaves it there, so a test gives its times in rising
    // order.
    stepTo(at);
    SCOPED_TRACE(testing::Message() << what << " at " << at << " s");
    // Only place and scale are compared, so a node that is still hidden can be followed too.
    pwtest::expectPlaced(n, p, s);
  }
};

// The boy starts beyond the left edge, at x = 2 * -170 = -340, and has reached 2 * 213 = 426 after
// 2.5 s. His y and his scale stay as they were.
TEST_F(Level1Layout, WalkHome) {
  PW_REQUIRE_ASSETS();
  auto* s = start<home_outside_view>("home_outside_view");
  ASSERT_TRUE(s);
  expectLayout(s, {
                      {"outside_background", s->outside_background, "bathview-home-outside-bg.png",
                       d(512, 384), k(1)},
                      {"walking_boy",
                       s->walking_boy,
                       "boy.json",
                       d(-170, 374),
                       {1, 1},
                       0,
                       true,
                       255,
                       {},
                       0.5f,
                       "boy-walking"},
                      {"icon_ad_frame", s->m.icon_ad_frame, "Frame_.png", d(77, 89), k(1), 10},
                  });
  expectAt(2.5, "the boy half way", s->walking_boy, d(213, 374), {1, 1});
}

// Hidden nodes are children too, so the pictures that wait for their turn in the story, such as
// the fallen vase, have rows with visible set to false.
TEST_F(Level1Layout, RoomStory) {
  PW_REQUIRE_ASSETS();
  auto* s = start<room_view>("room_view");
  ASSERT_TRUE(s);
  const pw::Vec2 hud = {0.9f, 0.9f};  // (sx + sy) x 0.6 x 0.5
  // Design points, put through d() in the loop below: the first becomes (118, 222). The loop reads
  // one for each index under kShoePrints, so a further print needs a further point.
  const pw::Vec2 printAt[] = {{59, 222},  {101, 200}, {169, 213}, {223, 189},
                              {292, 216}, {356, 196}, {402, 216}};
  // Starts with the z 0 nodes and ends with the two labels at z 1; the prints at z 2 and the frame
  // at z 10 are appended after it to keep the drawing order.
  std::vector<Row> rows = {
      {"room_background", s->room_background, "bathview-room-bg.png", d(512, 384), k(1)},
      {"shoe_rack", s->shoe_rack, "shoe-rack.png", d(36, 281), k(1)},
      {"shoes", s->shoes, "shoes.png", d(32, 284), k(1)},
      {"pillow_one", s->pillow_one, "pillow-1.png", d(571, 392), k(1)},
      {"pillow_two", s->pillow_two, "pillow-2.png", d(698, 386), k(1)},
      {"wall_frame", s->wall_frame, "frame.png", d(835, 420), k(1)},
      {"lamp", s->lamp, "lamp.png", d(439, 428), k(1)},
      {"bookshelf", s->bookshelf, "book-self-1.png", d(283, 407), k(1)},
      {"bookshelf_fall",
       s->bookshelf_fall,
       "bool-self.json",
       d(185, 553),
       {1, 1},
       0,
       false,
       255,
       {},
       0.3f,
       "animation"},
      {"chair", s->chair, "chair.png", d(198, 341), k(1)},
      {"room_boy",
       s->room_boy,
       "boy.json",
       d(-170, 380),
       {1, 1},
       0,
       true,
       255,
       {},
       0.5f,
       "boy-walking"},
      {"mother_sitting",
       s->mother_sitting,
       "mother-sitting.json",
       d(604, 516),
       {1, 1},
       0,
       true,
       255,
       {},
       0.1f,
       "animation"},
      {"running_boy", s->running_boy, "boy-run-2.png", d(418, 310), k(0.9f), 0, false},
      {"table", s->table, "table.png", d(628, 270), k(1)},
      {"flower_vase", s->flower_vase, "flower-vase.png", d(580, 340), k(1)},
      {"fallen_vase", s->fallen_vase, "flower-vase-2.png", d(614, 290), k(1), 0, false},
      {"room_foreground", s->room_foreground, "bathview-room-bg-part.png", d(512, 384), k(1)},
      {"running_mother", s->running_mother, "mom-run-2.png", d(825, 466), k(1), 0, false},
      {"story_panel", s->m.story_panel, "story-panel.png", d(517, -70), k(1)},
      {"mother_talking",
       s->mother_talking,
       "mother-talking.json",
       d(661, 617),
       {1, 1},
       0,
       false,
       255,
       {},
       0.5f,
       "mother-talking"},
      {"pointer_hand", s->m.pointer_hand, "pointer-hand.png", d(209, 380), hud, 0, false},
      {"level_button", s->m.level_button, "level-btn.png", d(51, 43), hud},
      {"more_games_button", s->m.more_games_button, "more-games-btn.png", d(980, 43), hud},
      {"first_line",
       s->first_line,
       "stop ! stop! u are so dirty. Don\u2019t mess the room.",
       d(540, 40),
       {1, 1},
       1,
       true,
       0},
      {"second_line",
       s->second_line,
       "What have you done ? Go to the bathroom and take a bath.",
       d(540, 40),
       {1, 1},
       1,
       true,
       0},
  };
  for (int i = 0; i < room_view::kShoePrints; ++i)
    rows.push_back({"shoe print " + std::to_string(i), s->shoe_prints[i], "shoe-print.png",
                    d(printAt[i].x, printAt[i].y), k(1), 2, false});
  rows.push_back({"icon_ad_frame", s->m.icon_ad_frame, "Frame_.png", d(71, 605), k(1), 10});
  expectLayout(s, rows);
  // Row has no rotation, so the hand's is checked apart.
  EXPECT_EQ(s->m.pointer_hand->rotation(), 0);

  // The boy's node scale grows to (scaleX + scaleY) x 0.8 over his 3 s walk-in; the hand pulses
  // between 0.4 u and 0.6 u.
  expectAt(0.2, "the hand at its low", s->m.pointer_hand, d(209, 380), {0.6f, 0.6f});
  // One whole pulse takes 0.4 s: from 0.9 down to 0.6 and back to the scale the hand started with.
  expectAt(0.4, "and back up", s->m.pointer_hand, d(209, 380), hud);
  // (2 + 1) x 0.8 = 2.4 on both axes, while his place still uses a factor for each axis: (778,
  // 432).
  expectAt(3, "the boy in the room", s->room_boy, d(389, 432), {2.4f, 2.4f});
  expectAt(4, "the panel up", s->m.story_panel, d(517, 47), k(1));
  // The panel comes to rest at -50, not at the -70 it started from.
  expectAt(12, "and down", s->m.story_panel, d(517, -50), k(1));
}

TEST_F(Level1Layout, BathRoom) {
  PW_REQUIRE_ASSETS();
  auto* s = start<bath_room_view>("bath_room_view");
  ASSERT_TRUE(s);
  // The spray is scaled by (1.2 scaleX + scaleY) / 2, the hand by 0.8 u and the buttons 0.6 u.
  const pw::Vec2 hud = {0.9f, 0.9f}, zero = {0, 0}, corner = {0, 0};
  const pw::Vec2 gelBubbles[] = {{424, 476}, {458, 492}, {507, 481}};
  const pw::Vec2 foamBubbles[] = {{647, 150}, {535, 146}, {440, 151}};
  std::vector<Row> rows = {
      {"background", s->background, "bathview-bathroom-bg.png", d(512, 384), k(1)},
      {"level_button", s->m.level_button, "level-btn.png", d(984, 573), hud},
      {"more_games_button", s->m.more_games_button, "more-games-btn.png", d(984, 484), hud},
      {"walking_boy",
       s->walking_boy,
       "boy.json",
       d(-170, 507),
       {1, 1},
       0,
       true,
       255,
       {},
       0.5f,
       "boy-walking"},
      {"shower", s->shower, "shower.png", d(491, 601), k(1)},
      {"shower_button", s->shower_button, "shower-btn.png", d(611, 409), k(1)},
      {"cloth_tub", s->cloth_tub, "clothtub.png", d(1200, 158), k(1)},
      {"cloth", s->cloth, "cloth.png", d(699, 159), k(1), 0, false},
      {"boy_in_cloth", s->boy_in_cloth, "boy-in-cloth.png", d(441, 278), k(1), 0, false},
      {"air_pump", s->air_pump, "air-pump-1.png", d(1200, 154), k(1)},
      {"popup", s->popup, "popup.png", d(610, 404), zero, 0, true, 255, corner},
      {"popup_ball", s->popup_ball, "ball.png", d(585, 406), zero, 0, true, 255, corner},
      {"popup_duck", s->popup_duck, "duck.png", d(590, 411), zero, 0, true, 255, corner},
      {"popup_towel", s->popup_towel, "towel.png", d(569, 397), zero, 0, true, 255, corner},
      {"progress_back", s->m.progress_back, "progress-bar-back.png", d(-40, 387), k(1)},
      {"progress_bar",
       s->m.progress_bar,
       "progress-bar-up.png",
       d(20, 198),
       k(1),
       0,
       true,
       255,
       {0.1f, 0}},
      {"next_button", s->m.next_button, "next-btn.png", d(984, 395), zero, 0, false},
      {"bathtub", s->bathtub, "bathtub-01.png", d(1350, 135), k(1), 2},
      {"shampoo_boy", s->shampoo_boy, "bath-view-character-1.png", d(447, 278), k(1), 2, false},
      {"dancing_boy", s->dancing_boy, "boy-bathing-bathview-boy-dancing_0.png", d(435, 282), k(1),
       2, false},
      {"breathing_boy", s->breathing_boy, "boy-bathing-bathview-boy-brethimg_0.png", d(132, 313),
       k(1), 2, false},
      {"gel_bottle", s->gel_bottle, "gel-bottle-1.png", d(-100, 475), k(1), 2},
      {"gel", s->gel, "gel.png", d(391, 529), zero, 2, true, 255, {0, 0.8f}},
      {"gel_on_hair", s->gel_on_hair, "gel-applied.png", d(447, 490), k(1), 2, true, 0},
  };
  for (int i = 0; i < bath_room_view::kBubbles; ++i)
    rows.push_back({"gel bubble " + std::to_string(i), s->gel_bubbles[i], "gel-bubble.png",
                    d(gelBubbles[i].x, gelBubbles[i].y), k(1), 2, true, 0});
  const std::vector<Row> rest = {
      {"shower_spray", s->shower_spray, "", d(475, 567), {1.7f, 1.7f}, 2, false},
      {"tub_water", s->tub_water, "bathtub-water-1.png", d(556, 156), zero, 2},
      {"water_hose", s->water_hose, "water-hose.png", d(-300, 123), k(1), 2},
      {"foam_bottle", s->foam_bottle, "bath-foam-1.png", d(-100, 319), k(1), 2},
      {"bathtub_boy",
       s->bathtub_boy,
       "bathtub.json",
       d(342, 496),
       {1, 1},
       2,
       false,
       255,
       {},
       0.1f,
       "bathtub-normal"},
      {"pointer_hand", s->m.pointer_hand, "pointer-hand.png", d(305, 214), {1.2f, 1.2f}, 2, false},
      {"ball", s->ball, "ball.png", d(-100, 98), k(1), 2},
      {"duck", s->duck, "duck.png", d(-100, 92), k(1), 2},
      {"hanger", s->hanger, "hanger.png", d(-200, 355), k(1), 2},
      {"hanger_clothes", s->hanger_clothes, "hanger-cloth.png", d(-200, 188), k(1), 2},
      {"dressed_boy", s->dressed_boy, "boy_hanger-cloth.png", d(491, 171), k(1), 2, false},
      {"shower_drops", s->shower_drops, "shower-water.png", d(484, 256), k(1), 5, true, 0},
      {"towel", s->towel, "towel.png", d(-200, 158), k(1), 5},
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  for (int i = 0; i < bath_room_view::kBubbles; ++i)
    rows.push_back({"foam bubble " + std::to_string(i), s->foam_bubbles[i], "bath-foam-bubble.png",
                    d(foamBubbles[i].x, foamBubbles[i].y), k(1), 10, true, 0});
  // Higher than the table's (72, 613), clear of the towel meter's star.
  rows.push_back({"icon_ad_frame", s->m.icon_ad_frame, "Frame_.png", d(72, 670), k(1), 10});
  expectLayout(s, rows);

  // The hose water and the foam drop hang on their tools, placed in the tool's own space.
  expectLayout(
      s->water_hose,
      {{"hose_water", s->hose_water, "water-hose-water-1.png", {757, 154}, k(1), 2, false}});
  expectLayout(s->foam_bottle,
               {{"foam_drop", s->foam_drop, "liquid-drop.png", {146, 26}, k(1), 2, true, 0}});

  expectAt(3, "the boy walked in", s->walking_boy, d(337, 507), {1, 1});
  expectAt(4.2, "the cloth tub arrived", s->cloth_tub, d(730, 158), k(1));
}

}  // namespace
}  // namespace level1test
