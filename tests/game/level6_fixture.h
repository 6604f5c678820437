// What the level 6 tests share: the robot repair made on the fixed clock, its tasks played by
// touches in play order up to any of them (each waits for the marker that arms it, as a player
// waits for the hand), drags through the dispatcher, and the dusting rubbed one counted rub at a
// time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/progress_bar.h"
#include "levels/robot/robot_view.h"
#include "tests/game/level_fixture.h"

namespace level6test {

// The tasks in play order.
enum Task : int {
  kWorkbench,
  kHorn,
  kHand,
  kHammer,
  kChest,
  kCover,
  kBoard,
  kOldBulbOne,
  kNewBulbOne,
  kOldBulbTwo,
  kNewBulbTwo,
  kBlueWire,
  kRedWire,
  kBattery,
  kDusting,
  kEmptyCellOne,
  kEmptyCellTwo,
  kFreshCellOne,
  kFreshCellTwo,
};

class RobotTest : public leveltest::SceneTest<robot_view> {
 protected:
  RobotTest() : SceneTest("robot_view") {}
  robot_view*& robot = scene;  // the scene under test

  void restart() {
    robot = LevelTest::restart<robot_view>("robot_view");
    ASSERT_TRUE(robot);
  }
  static int opacity(const pw::Node* n) { return n->opacity(); }
  float u() const { return kit::uniform(robot->m); }
  // Down at `from`, `steps` moves along the line to `to` (no frame between them), up there.
  void drag(pw::Vec2 from, pw::Vec2 to, int steps = 10, bool release = true) {
    slide(from, to, steps, release);
  }
  // Waits (on the clock) until `pred` holds; fails the test if it never does.
  void waitFor(const std::function<bool()>& pred, const char* what) {
    ASSERT_TRUE(until(pred, 10)) << what << " never came";
  }
  void waitReady(const pw::Node* piece, const char* what) {
    waitFor([piece] { return piece->opacity() == kit::kReady; }, what);
  }

  // Counted rubs with the towel held: each move sits on one dust image (the four are far enough
  // apart that the towel covers one at a time).
  void rub(int image, int rubs) {
    const pw::Vec2 p = at(robot->dust[image]);
    for (int i = 0; i < rubs; ++i) move(p.x + (i % 2 ? 3.0f : -3.0f), p.y);
  }
  float percent() const { return robot->m.progress_bar->percentage(); }

  // Plays one task, waiting first for what arms it.
  void play(Task task) {
    robot_view* r = robot;
    switch (task) {
      case kWorkbench:
        waitReady(r->bg1_robot, "the toppled robot");
        return tapAt({447, 285});
      case kHorn:
        waitReady(r->left_horn_dropped, "the dropped horn");
        return drag(at(r->left_horn_dropped), at(r->left_horn_shadow));
      case kHand:
        waitReady(r->hand_dropped, "the dropped hand");
        return drag(at(r->hand_dropped), at(r->hand_shadow));
      case kHammer:
        waitReady(r->hammer, "the hammer");
        return tapAt(at(r->hammer));
      case kChest:
        waitReady(r->bg2_robot_part, "the chest");
        return tapAt(at(r->bg2_robot_part));
      case kCover:
        waitFor([&] { return r->popup_part->scale() == u(); }, "the full-size chest");
        return tapAt(at(r->popup_part));
      case kBoard:
        waitFor([&] { return opacity(r->popup_part) == robot_view::kDone; }, "the cover off");
        return tapAt(at(r->popup_board));
      case kOldBulbOne:
        waitFor([&] { return r->bulb_1_old->scale() == u(); }, "the full-size board");
        return tapAt(at(r->bulb_1_old));
      case kNewBulbOne:
        waitReady(r->bulb_1_new, "the first new bulb");
        return drag(at(r->bulb_1_new), {662, 274});
      case kOldBulbTwo:
        return tapAt(at(r->bulb_2_old));
      case kNewBulbTwo:
        waitReady(r->bulb_2_new, "the second new bulb");
        return drag(at(r->bulb_2_new), {496, 566});
      case kBlueWire:
        return tapAt(at(r->blue_wire));
      case kRedWire:
        return tapAt(at(r->red_wire));
      case kBattery:
        waitFor([&] { return opacity(r->red_wire) == robot_view::kPlaced; }, "the board closed");
        return tapAt(at(r->popup_cell));
      case kDusting: {
        takeTowel();
        for (int image = 0; image < robot_view::kDusts; ++image) rub(image, 125);
        const pw::Vec2 end = at(r->towel);
        return up(end.x, end.y);
      }
      case kEmptyCellOne:
        waitReady(r->empty_cell_1, "the first empty cell");
        return tapAt(at(r->empty_cell_1));
      case kEmptyCellTwo:
        waitReady(r->empty_cell_2, "the second empty cell");
        return tapAt(at(r->empty_cell_2));
      case kFreshCellOne:
        waitReady(r->cell1, "the first fresh cell");
        return drag(at(r->cell1), {563, 417});
      case kFreshCellTwo:
        waitReady(r->cell2, "the second fresh cell");
        return drag(at(r->cell2), {435, 417});
    }
  }
  // The towel picked up once it has arrived and the battery box is ready (touch held down).
  void takeTowel() {
    waitFor(
        [&] {
          return opacity(robot->cell_circuit) == kit::kReady &&
                 robot->towel->numberOfRunningActions() == 0;
        },
        "the towel");
    const pw::Vec2 towel = at(robot->towel);
    down(towel.x, towel.y);
  }
  // Plays every task in order from the start until `last` is done.
  void playThrough(Task last) {
    for (int i = 0; i <= last; ++i) {
      SCOPED_TRACE(testing::Message() << "task " << i);
      play(static_cast<Task>(i));
      if (testing::Test::HasFatalFailure()) return;
    }
  }
};

}  // namespace level6test
