// The room cleaning's layout on a 2048 x 768 window (x 2, y 1, uniform 1.5), where a node placed
// by the wrong factor, scaled by u where it should not be (or the other way round), added out of
// order or at the wrong z shows. The rows are the layer's children in drawing order: by z, then as
// added.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"
#include "levels/room_cleaning/room_cleaning_view.h"
#include "tests/game/level_fixture.h"

namespace level2test {
namespace {

// The mean of the window's two factors, (2 + 1) x 0.5 = 1.5. Pictures take it as their scale while
// positions take x 2 and y 1, so using one factor in place of another changes a number in the
// table.
constexpr float u = 1.5f;

// One expected child of the scene or of the shelf. The rows are filled in by position, so a new
// field belongs at the end, and a row must spell out the fields before the one it changes:
// polish_coat writes z 0 and visible true to reach its opacity 0.
struct Placed {
  const char* what;
  const pw::Node* node;
  std::string picture;  // a sprite's or bar's image, a skeleton's .json, a label's text
  pw::Vec2 design;      // design point (a child of the close-up shelf: its own space)
  // Compared as written, so a row whose picture grows with the window multiplies by u itself: 0.5f
  // * u expects 0.75 for the bookshelf. The close-up pieces with 0 are still closed.
  float scale;          // absolute
  int z = 0;
  bool visible = true;
  // Checked apart from visible: polish_coat counts as visible although its opacity is 0.
  uint8_t opacity = 255;
};

// Hands the rows, in their order, to the shared row check with a comparison for one row. Only x is
// multiplied by fx, because the window's y factor is 1: with fx 2 the mop's (1200, 246) is
// expected at (2400, 246). Children of a scaled parent pass fx 1, since their positions are in the
// parent's space.
void expectChildren(const pw::Node* parent, const std::vector<Placed>& rows, float fx) {
  pwtest::expectRows(parent, rows, [fx](const Placed& r) {
    pwtest::expectNode(r.node, {.picture = r.picture,
                                .at = {fx * r.design.x, r.design.y},
                                .scaleX = r.scale,
                                .scaleY = r.scale,
                                .z = r.z,
                                .visible = r.visible,
                                .opacity = r.opacity});
  });
}

class RoomCleaningLayout : public leveltest::WideWindowTest {};

TEST_F(RoomCleaningLayout, EveryRowInDrawingOrder) {
  PW_REQUIRE_ASSETS();
  auto* s = start<room_cleaning_view>("room_cleaning_view");
  ASSERT_TRUE(s);
  const float hud = (2 + 1) * 0.5f * 0.5f;  // (scaleX + scaleY) x 0.5 x k, k = 0.5
  const bool hidden = false;
  const uint8_t notYet = room_cleaning_view::kNotYet;
  std::vector<Placed> rows = {
      {"background", s->background, "bathview-room-bg.png", {512, 384}, u},
      {"shoe_rack", s->shoe_rack, "room-cleaning-shoe-rack.png", {54, 285}, 0.2f * u},
      {"small_shoe", s->small_shoe, "small-shoe.png", {72, 262}, u},
      {"pillow_1", s->pillow_1, "pillow-1.png", {520, 302}, u},
      {"pillow_2", s->pillow_2, "pillow-2.png", {800, 314}, u},
      {"photo_frame", s->photo_frame, "frame.png", {835, 420}, u},
      {"broken_lamp", s->broken_lamp, "lamp-2.png", {438, 288}, u},
      {"lamp", s->lamp, "lamp.png", {439, 428}, u, 0, hidden},
      {"pillow_1_shadow", s->pillow_1_shadow, "pillow-2-shadow.png", {571, 392}, u},
      {"pillow_2_shadow", s->pillow_2_shadow, "pillow-2-shadow.png", {698, 386}, u},
      {"lamp_shadow", s->lamp_shadow, "lamp-shadow.png", {439, 428}, u},
      {"table", s->table, "table.png", {628, 270}, u},
      {"background_front", s->background_front, "bathview-room-bg-part.png", {512, 384}, u},
      {"vase_upright", s->vase_upright, "flower-vase.png", {580, 340}, u, 0, hidden},
      {"vase_knocked", s->vase_knocked, "flower-vase-2.png", {614, 290}, u},
      {"bookshelf", s->bookshelf, "room-cleaning-book-self.png", {283, 407}, 0.5f * u},
      {"dropped 1", s->dropped_books[0], "bookself-droped-obb-1.png", {353, 284}, 0.5f * u},
      {"dropped 2", s->dropped_books[1], "bookself-droped-obb-2.png", {295, 272}, 0.5f * u},
      {"dropped 3", s->dropped_books[2], "bookself-droped-obb-3.png", {242, 300}, 0.5f * u},
      {"chair", s->chair, "chair.png", {198, 341}, u},
      {"boy_skeleton", s->boy_skeleton, "boy-walk-2.json", {1200, 417}, 1},
      {"mop", s->mop, "mop-1.png", {1200, 246}, u},
      {"popup_dimmer", s->m.popup_dimmer, "trans-bg.png", {512, 384}, 0},
      {"bookshelf_popup", s->bookshelf_popup, "bookself-popup.png", {512, 384}, 0},
      {"popup_bookshelf", s->popup_bookshelf, "room-cleaning-book-self.png", {512, 384}, 0},
  };
  for (int i = 0; i < room_cleaning_view::kBooksInPopup; ++i)
    rows.push_back({"popup book",
                    s->popup_books[i],
                    "bookself-obb-" + std::to_string(i + 1) + ".png",
                    {512, 384},
                    0});
  const std::vector<Placed> more = {
      {"polish_popup", s->polish_popup, "shoe-polish-popup.png", {512, 384}, 0},
      {"popup_shoe_rack", s->popup_shoe_rack, "room-cleaning-shoe-rack.png", {512, 384}, 0},
      {"dirty_shoes", s->dirty_shoes, "dirty-shoes.png", {512, 384}, 0},
      {"popup_shoe", s->popup_shoe, "shoe.png", {494, 394}, u, 0, hidden},
      {"dust 1", s->shoe_dust[0], "shoe-dust-1.png", {427, 283}, u, 0, hidden},
      {"dust 2", s->shoe_dust[1], "shoe-dust-2.png", {350, 339}, u, 0, hidden},
      {"dust 3", s->shoe_dust[2], "shoe-dust-3.png", {483, 475}, u, 0, hidden},
      {"dust 4", s->shoe_dust[3], "shoe-dust-4.png", {640, 463}, u, 0, hidden},
      {"polish_towel", s->polish_towel, "polish-towel.png", {1300, 210}, u},
      {"polish_cream", s->polish_cream, "polish-cream.png", {1200, 171}, u},
      {"polish_brush", s->polish_brush, "polish-brush.png", {1200, 216}, u},
      {"polish_coat", s->polish_coat, "polish-dirt.png", {495, 414}, u, 0, true, 0},
      {"progress_back", s->m.progress_back, "progress-bar-back.png", {-40, 387}, u},
      {"progress_bar", s->m.progress_bar, "progress-bar-up.png", {20, 198}, u},
      {"chain_popup", s->chain_popup, "chain-popup.png", {512, 384}, 0, 0, true, notYet},
      {"lamp_popup", s->lamp_popup, "popup-lamp.png", {512, 384}, 0, 0, true, notYet},
      {"lamp_wire", s->lamp_wire, "popup-lamp-wire-1.png", {520, 442}, 0, 0, true, notYet},
      {"old_lamp_top", s->old_lamp_top, "lamp-up-2.png", {512, 384}, 0, 0, true, notYet},
      {"new_lamp_top", s->new_lamp_top, "lamp-up.png", {1300, 224}, u, 0, true, notYet},
      {"level_button", s->m.level_button, "level-btn.png", {51, 43}, hud},
      {"more_games_button", s->m.more_games_button, "more-games-btn.png", {980, 43}, hud},
      {"next_button", s->m.next_button, "next-btn.png", {51, 138}, 0, 0, hidden},
      // the panel and its words lie over the boy standing beside them
      {"story_panel", s->m.story_panel, "story-panel.png", {517, -70}, u, 1},
      {"story_label",
       s->m.story_label,
       "OMG ! I have messed up. Let me help my mommy in cleaning the room.",
       {540, 40},
       1,
       2,
       true,
       0},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  const pw::Vec2 printAt[] = {{140, 216}, {172, 181}, {265, 200},
                              {294, 159}, {385, 189}, {408, 151}};
  for (int i = 0; i < room_cleaning_view::kPrints; ++i)
    rows.push_back({"shoe print", s->shoe_prints[i], "shoe-print.png", printAt[i], u, 2});
  rows.push_back({"pointer_hand",
                  s->m.pointer_hand,
                  "pointer-hand.png",
                  {543, 232},
                  (2 + 1) * 0.8f * 0.5f,
                  2,
                  hidden});
  rows.push_back({"icon_ad_frame", s->m.icon_ad_frame, "Frame_.png", {944, 600}, u, 10});
  expectChildren(s, rows, 2);

  // The empty slots sit on the close-up shelf, in its own space, at u.
  expectChildren(s->popup_bookshelf,
                 {{"slot 1", s->book_shadows[0], "bookself-obb-1-shadow.png", {87, 410}, u},
                  {"slot 2", s->book_shadows[1], "bookself-obb-2-shadow.png", {251, 525}, u},
                  {"slot 3", s->book_shadows[2], "bookself-obb-3-shadow.png", {110, 283}, u}},
                 1);
  auto* boy = s->boy_skeleton;
  EXPECT_EQ(boy->rotationY(), 180);
  EXPECT_FLOAT_EQ(boy->timeScale(), 0.5f);
  EXPECT_EQ(boy->currentAnimation(), "cleaning-view-boy-walk");
  EXPECT_EQ(s->m.story_label->dimensions(), pw::Size(800, 80));

  // The boy stops at (992, 417) at 2 s and breathes slowly; the mop and the meter are in at 11 s.
  stepTo(2);
  EXPECT_NEAR(boy->positionX(), 2 * 992, 1e-3f);
  EXPECT_EQ(boy->currentAnimation(), "cleaning-view-boy-brething");
  EXPECT_FLOAT_EQ(boy->timeScale(), 0.1f);
  stepTo(11);
  EXPECT_NEAR(s->mop->positionX(), 2 * 600, 1e-3f);
  EXPECT_NEAR(s->m.progress_back->positionX(), 2 * 40, 1e-3f);
  EXPECT_NEAR(s->m.story_panel->positionY(), 47, 1e-3f);
}

}  // namespace
}  // namespace level2test
