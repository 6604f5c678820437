// The doctor's layout on a 2048 x 768 window (x 2, y 1, uniform 1.5), where a node placed by the
// wrong factor, scaled by u where it should not be, added out of order or at the wrong z shows:
// every row of the layout table in drawing order (by z, then as added), with its picture, place,
// scale, z and start state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/level3_fixture.h"

namespace level3test {
namespace {

// Checks the doctor scene's opening state by listing the expected nodes in one table and comparing
// the started scene against it. Each design point is multiplied by sx across and sy up, while
// sizes use their mean u, so here sx is 2, sy is 1 and u is 1.5. The spoon's syrup is checked
// apart from the table because it is a child of the spoon, and the skeletons get a second pass for
// their animations. No touch is played and no time is stepped in this test, so the values are
// those the scene has right after it starts.
constexpr float sx = leveltest::kWideW / 1024, sy = leveltest::kWideH / 768, u = (sx + sy) / 2;

// Rows are filled by position, so a new field belongs at the end with a default; one put in the
// middle would shift the values of the existing rows.
struct Row {
  const char* what;
  const pw::Node* node;
  std::string picture;  // a sprite's image, a skeleton's .json, a label's text
  pw::Vec2 at;          // design point (the spoon's syrup: its place in the spoon)
  float scale;          // the node's own scale factor, u included
  int z = 0;
  bool visible = true;
  // Opacity is more than looks here: the doctor fixture compares it with kit::kReady to tell
  // whether a piece can be used, so a changed start value can change play.
  uint8_t opacity = 255;
  pw::Vec2 anchor{0.5f, 0.5f};
};

class DoctorLayout : public leveltest::WideWindowTest {
 protected:
  // The place comes separately from r.at because the caller decides the space: scaled design
  // points for the scene's own children, raw local ones for a child of another node.
  static void expectRow(const Row& r, pw::Vec2 place) {
    SCOPED_TRACE(r.what);
    pwtest::expectNode(r.node, {.picture = r.picture,
                                .at = place,
                                .scaleX = r.scale,
                                .scaleY = r.scale,
                                .z = r.z,
                                .visible = r.visible,
                                .opacity = r.opacity,
                                .anchor = r.anchor});
  }
};

TEST_F(DoctorLayout, EveryRowInDrawingOrderWithItsPlaceScaleAndStartState) {
  PW_REQUIRE_ASSETS();
  auto* d = start<doctor_view>("doctor_view");
  ASSERT_TRUE(d);
  constexpr bool hidden = false;
  const std::string boyLine = "oh no! Mom! Its itching badly. Something is wrong.";
  const std::string motherLine = "Come i will give you some medicine.";
  const pw::Vec2 lens{528, 327};
  const std::vector<Row> rows = {
      {"background", d->background, "doctor-view-bg.png", {512, 384}, u},
      {"boy", d->boy_skeleton, "boy-walk-2.json", {204, 490}, 1},
      {"itching boy", d->itching_boy_skeleton, "boy-itching.json", {191, 494}, 1, 0, hidden},
      {"mother", d->mother_skeleton, "doctor-view-mother.json", {819, 678}, 1},
      {"boy treated", d->doctor_boy_skeleton, "doctor-view-boy.json", {357, 584}, 1, 0, hidden},
      {"drawer 2 back", d->drawer_2_back, "drawer-open-2-back.png", {237, 216}, u, 0, hidden},
      {"magnifier", d->drawer_magnifier, "drawer-magnifying-glass.png", {224, 226}, u, 0, hidden},
      {"drawer 2 front", d->drawer_2_front, "drawer-open-2-front.png", {238, 192}, u, 0, hidden},
      {"story panel", d->m.story_panel, "story-panel.png", {517, -100}, u},
      {"rash", d->body_rash, "tinea-2.png", {455, 405}, 0.5f * u, 0, hidden},
      {"dimmer", d->m.popup_dimmer, "trans-bg.png", {512, 384}, u, 0, hidden},
      {"close-up", d->magnifier_view, "magnifying-glass.png", lens, 0},
      {"germ 1", d->germs[0], "germ-1.png", lens, 0},
      {"germ 2", d->germs[1], "germ-2.png", lens, 0},
      {"germ 3", d->germs[2], "germ-3.png", lens, 0},
      {"germ 4", d->germs[3], "germ-4.png", lens, 0},
      {"germ 5", d->germs[4], "germ-5.png", lens, 0},
      {"drawer 1 back", d->drawer_1_back, "drawer-open-1-back.png", {237, 259}, u, 0, hidden},
      {"drawer syrup", d->drawer_syrup, "drawer-syrup-bottle.png", {219, 268}, u, 0, hidden},
      {"drawer powder", d->drawer_powder, "powder-1.png", {265, 277}, 0.3f * u, 0, hidden},
      {"drawer 1 front", d->drawer_1_front, "drawer-open-1-front.png", {238, 259}, u, 0, hidden},
      {"spot 1", d->skin_spots[0], "tinea-1.png", lens, 0},
      {"spot 2", d->skin_spots[1], "tinea-2.png", lens, 0},
      {"spot 3", d->skin_spots[2], "tinea-3.png", lens, 0},
      {"spot 4", d->skin_spots[3], "tinea-4.png", lens, 0},
      {"puff", d->powder_puff, "powder-1.png", {1200, 442}, u},
      {"medicine boy", d->medicine_boy, "doctor-view-character.png", {516, 403}, u, 0, hidden},
      {"spoon", d->spoon, "spoon.png", {1100, 271}, u},
      {"syrup bottle", d->syrup_bottle, "syrup-bottle.png", {-100, 302}, u, 0, true, 250},
      {"thought bubble", d->thought_bubble, "popup.png", {540, 517}, 0, 0, true, 255, {0, 0}},
      {"bubble juice", d->bubble_juice, "popup-juice.png", {551, 534}, 0},
      {"drink table", d->drink_table, "drink-table.png", {555, 209}, u, 0, hidden},
      {"table straw", d->table_straw, "straw.png", {535, 379}, 0.4f * u, 0, hidden},
      {"table juice", d->table_juice, "juice.png", {553, 316}, 0.4f * u, 0, hidden, 255, {0.5f, 0}},
      {"table glass", d->table_glass, "glass.png", {555, 348}, 0.4f * u, 0, hidden},
      {"table orange", d->table_orange, "orange-use.png", {568, 376}, 0.4f * u, 0, hidden},
      {"juice popup", d->juice_popup, "juice-popup.png", {512, 384}, 0},
      {"jug", d->juice_jug, "juice-jug.png", {1200, 332}, u},
      {"glass juice", d->glass_juice, "juice.png", {283, 250}, u, 0, true, 0},
      {"straw", d->popup_straw, "straw-use.png", {1200, 244}, u, 0, true, 250},
      {"glass", d->popup_glass, "glass.png", {1200, 244}, u},
      {"orange", d->popup_orange, "orange.png", {1200, 244}, u, 0, true, 250},
      {"level button", d->m.level_button, "level-btn.png", {51, 43}, 0.6f * u},
      {"more games", d->m.more_games_button, "more-games-btn.png", {980, 43}, 0.6f * u},
      {"next button", d->m.next_button, "next-btn.png", {51, 138}, 0, 0, hidden},
      {"boy's line", d->m.story_label, boyLine, {540, 40}, 1, 1, true, 0},
      {"mother's line", d->story_label_second, motherLine, {540, 40}, 1, 1, true, 0},
      {"pointer hand", d->m.pointer_hand, "pointer-hand.png", {173, 183}, 0.8f * u, 2, hidden},
      {"icon-ad frame", d->m.icon_ad_frame, "Frame_.png", {76, 602}, u, 10},
  };
  pwtest::expectRows(d, rows, [](const Row& r) { expectRow(r, {sx * r.at.x, sy * r.at.y}); });
  EXPECT_TRUE(d->m.pointer_hand->rotation() == 0 && !d->popup_orange->isFlippedX() &&
              d->popup_straw->isFlippedX());

  // The syrup hangs on the spoon, placed in the spoon's own space.
  ASSERT_EQ(d->spoon_syrup->parent(), d->spoon);
  expectRow({"spoon syrup", d->spoon_syrup, "syrup.png", {}, u, 0, true, 0}, {21, 22});

  // The skeletons' own time scale and the animation each loops from the start.
  const struct {
    const pw::SkeletonNode* skeleton;
    const char* animation;
  } loops[] = {{d->boy_skeleton, "cleaning-view-boy-brething"},
               {d->itching_boy_skeleton, "boy-itching"},
               {d->mother_skeleton, "doctor-view-mother-brething"},
               {d->doctor_boy_skeleton, "doctor-view-boy-brething"}};
  for (const auto& loop : loops) {
    EXPECT_EQ(loop.skeleton->currentAnimation(), loop.animation);
    EXPECT_FLOAT_EQ(loop.skeleton->timeScale(), 0.2f) << loop.animation;
  }
}

}  // namespace
}  // namespace level3test
