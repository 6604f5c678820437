// The robot repair's layout on a window that is neither 4:3 nor the design size (2048 x 768: x 2,
// y 1, uniform 1.5), where a piece placed by the wrong factor, scaled by u where it should not
// be (or the other way round), added out of order or with the wrong start state shows. Each row
// is one node in drawing order (by z, then as added).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/progress_bar.h"
#include "levels/robot/robot_view.h"
#include "tests/game/level_fixture.h"

namespace level6test {
namespace {

constexpr float sx = leveltest::kWideW / 1024, sy = leveltest::kWideH / 768, u = (sx + sy) / 2;

struct Row {
  const char* what;
  const pw::Node* node;
  pw::Vec2 at;  // design point
  float k = 1;  // scale k x u (skeletons: 1, their data is made at u)
  uint8_t opacity = 255;
  bool visible = true;
  int z = 0;
};

class Level6Layout : public leveltest::WideWindowTest {};

TEST_F(Level6Layout, EveryRowInPlaceAndInOrder) {
  PW_REQUIRE_ASSETS();
  auto* r = start<robot_view>("robot_view");
  ASSERT_TRUE(r);
  const uint8_t waiting = robot_view::kWaiting, dormant = robot_view::kDormant;
  std::vector<Row> rows = {
      {"bg1", r->bg1, {512, 384}},
      {"bg1_robot", r->bg1_robot, {380, 176}, 1, waiting},
      {"boy_walk", r->boy_walk, {-100, 411}, 1.0f / u},
      {"bg2", r->bg2, {512, 384}, 1, 0},
      {"bg2_robot", r->bg2_robot, {501, 308}, 1, 0},
      {"bg2_robot_part", r->bg2_robot_part, {497, 321}, 1, 0},
      {"left_horn_dropped", r->left_horn_dropped, {271, 198}, 1, 0},
      {"left_horn_shadow", r->left_horn_shadow, {427, 458}, 1, 255, false},
      {"left_horn", r->left_horn, {274, 223}, 1, 255, false},
      {"hand_dropped", r->hand_dropped, {761, 124}, 1, 0},
      {"hand_shadow", r->hand_shadow, {625, 235}, 1, 255, false},
      {"robot_hand", r->robot_hand, {773, 132}, 1, 255, false},
      {"leg_bent", r->leg_bent, {448, 146}, 1, 0},
      {"leg_straight", r->leg_straight, {449, 154}, 1, 0},
      {"hammer", r->hammer, {-100, 122}, 1, dormant},
      {"popup_dimmer", r->m.popup_dimmer, {512, 384}, 1, 255, false},
      {"robot_popup", r->robot_popup, {512, 384}, 0},
      {"popup_board", r->popup_board, {512, 384}, 0},
      {"popup_cell", r->popup_cell, {512, 384}, 0},
      {"popup_part", r->popup_part, {512, 384}, 0},
      {"robot_skeleton", r->robot_skeleton, {362, 517}, 1.0f / u, 255, false},
      {"boy_skeleton", r->boy_skeleton, {81, 567}, 1.0f / u, 255, false},
      {"chain_popup", r->chain_popup, {512, 384}, 0},
      {"circuit_board", r->circuit_board, {512, 384}, 0},
      {"frame_panel", r->frame_panel, {512, -100}},
      {"bulb_1_old", r->bulb_1_old, {658, 243}, 0},
      {"bulb_2_old", r->bulb_2_old, {498, 535}, 0},
      {"blue_wire", r->blue_wire, {314, 386}, 0},
      {"red_wire", r->red_wire, {489, 333}, 0},
      {"bulb_1_new", r->bulb_1_new, {512, -100}, 1, waiting},
      {"bulb_2_new", r->bulb_2_new, {512, -100}, 1, waiting},
      {"cell_circuit", r->cell_circuit, {512, 384}, 0, dormant},
      {"empty_cell_2", r->empty_cell_2, {512, 384}, 0, waiting},
      {"empty_cell_1", r->empty_cell_1, {512, 384}, 0, waiting},
  };
  for (int i = 0; i < robot_view::kDusts; ++i) rows.push_back({"dust", r->dust[i], {512, 384}, 0});
  std::vector<Row> rest = {
      {"cell1", r->cell1, {1200, 393}, 1, waiting},
      {"cell2", r->cell2, {1200, 393}, 1, waiting},
      {"progress_back", r->m.progress_back, {-40, 387}},
      {"progress_bar", r->m.progress_bar, {20, 198}},
      {"pointer_hand", r->m.pointer_hand, {447, 285}, 0.8f, 255, false},
      {"story_panel", r->m.story_panel, {517, -100}},
  };
  for (int i = 0; i < robot_view::kLines; ++i)
    rest.push_back({"story_label", r->story_labels[i], {540, 40}, 1.0f / u, 0});
  const Row hud[] = {
      {"level_button", r->m.level_button, {51, 43}, 0.6f},
      {"more_games_button", r->m.more_games_button, {980, 43}, 0.6f},
      {"next_button", r->m.next_button, {51, 138}, 0, 255, false},
  };
  rest.insert(rest.end(), std::begin(hud), std::end(hud));
  // the towel, while it rubs, is drawn over the hint hand that points at the dust
  rest.push_back({"towel", r->towel, {1200, 369}, 1, 255, true, 1});
  rows.insert(rows.end(), rest.begin(), rest.end());
  rows.push_back({"icon_ad_frame", r->m.icon_ad_frame, {943, 607}, 1, 255, true, 10});

  pwtest::expectRows(r, rows, [](const Row& row) {
    pwtest::expectNode(row.node, {.at = {sx * row.at.x, sy * row.at.y},
                                  .scaleX = row.k * u,
                                  .z = row.z,
                                  .visible = row.visible,
                                  .opacity = row.opacity});
  });
  EXPECT_EQ(r->bg1_robot->anchorPoint(), pw::Vec2(0.8f, 0));
  EXPECT_EQ(r->m.pointer_hand->rotation(), 50);

  // The opening in window points: the boy arrives at (684, 411) and sits a step further on.
  stepTo(5);
  EXPECT_NEAR(r->boy_walk->positionX(), sx * 784, 1e-3f);
  EXPECT_NEAR(r->boy_walk->positionY(), sy * 411, 1e-3f);
}

}  // namespace
}  // namespace level6test
