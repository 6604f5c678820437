// The robot repair's scene on the fixed clock: its creation calls, the opening to the frame, the
// toppled robot's box (its anchor and rotation), the step dispatcher, the apology's five lines
// and the finish with the next button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "engine/particles/particle_system.h"
#include "tests/game/level6_fixture.h"

namespace level6test {
namespace {

TEST_F(RobotTest, CreationUnlocksLevelSevenAndRestartsTheMusic) {
  PW_REQUIRE_ASSETS();
  stepTo(1);
  expectTimeline({{0, "scene", "", "robot_view"},
                  {0, "setting", "set", "level7"},
                  {0.2, "music", "stop", ""},
                  {0.2, "music", "play", "background2_2final.mp3"},
                  {0.2, "music", "volume", ""},
                  {0.2, "effect", "volume", ""}});
  EXPECT_TRUE(pw::Settings::instance().getBool("level7", false));
  const std::vector<std::string> ads = bridge().methods();
  const std::vector<std::string> levelAds = {"rectangleBannerHide", "bannerAdTop"};
  EXPECT_NE(std::search(ads.begin(), ads.end(), levelAds.begin(), levelAds.end()), ads.end());
  EXPECT_EQ(StoreiconadX, 943);
  EXPECT_EQ(StoreiconadY, 617);
  // No effect is stopped or preloaded on the way in.
  EXPECT_EQ(countEvents("effect", "stop_all", ""), 0);
}

TEST_F(RobotTest, TheRobotToppleAndTheBoysWalkRunToTheFrame) {
  PW_REQUIRE_ASSETS();
  expectInFrame(
      2.8, [&] { return countEvents("effect", "play", "buy_more_info_menu.mp3") == 1; },
      "the toppling sound");
  expectInFrame(
      3.3, [&] { return robot->bg1_robot->rotation() == 90; }, "the robot lying");
  // The boy arrives at 5 s, turns round and sits breathing a step further on.
  expectInFrame(
      5, [&] { return robot->boy_walk->currentAnimation() == "cleaning-view-boy-brething"; },
      "the boy breathing");
  EXPECT_EQ(at(robot->boy_walk), pw::Vec2(784, 411));
  EXPECT_EQ(robot->boy_walk->rotationY(), 180);
  EXPECT_FLOAT_EQ(robot->boy_walk->timeScale(), 0.1f);
  // Before its fade ends the robot is not touchable; at 5.1 s it is and the hand shows over it.
  stepTo(5.1 - 2 * kOneFrame);
  tapAt({447, 285});
  EXPECT_LE(opacity(robot->bg1_robot), robot_view::kOnItsWay)
      << "still fading (never by way of a marker): the touch did nothing";
  EXPECT_EQ(opacity(robot->bg2), 0);
  EXPECT_FALSE(robot->m.pointer_hand->isVisible());
  stepTo(5.1);
  EXPECT_EQ(opacity(robot->bg1_robot), kit::kReady);
  EXPECT_TRUE(robot->m.pointer_hand->isVisible());
  EXPECT_EQ(at(robot->m.pointer_hand), pw::Vec2(447, 285));
  EXPECT_EQ(robot->m.pointer_hand->rotation(), 50);
}

// The back key and the level button both open the exit popup over the level; the opening stands
// still while it is open and goes on from where it was after No.
TEST_F(RobotTest, TheExitPopupHoldsTheOpeningUntilNo) {
  PW_REQUIRE_ASSETS();
  double paused = 0;
  ASSERT_NO_FATAL_FAILURE(openExitPopupBothWays(
      1,
      [&](const char* how) {
        EXPECT_EQ(countEvents("effect", "play", "buy_more_info_menu.mp3"), 0) << how;
      },
      paused));
  expectInFrame(
      2.8 + paused, [&] { return countEvents("effect", "play", "buy_more_info_menu.mp3") == 1; },
      "the toppling sound");
}

// The robot turns 90 degrees clockwise about a point 0.8 along its bottom edge, so it lies from
// x 380 to 680 and from y 136 to 336: the hand's point is on it, its standing place is not.
struct RobotTouch {
  pw::Vec2 touch;
  bool opens;
};
class ToppledRobot : public RobotTest, public testing::WithParamInterface<RobotTouch> {};

TEST_P(ToppledRobot, IsTouchedWhereItLies) {
  PW_REQUIRE_ASSETS();
  const RobotTouch& c = GetParam();
  stepTo(5.2);
  tapAt(c.touch);
  EXPECT_EQ(opacity(robot->bg1_robot), c.opens ? robot_view::kDone : kit::kReady);
  stepTo(7.3);
  EXPECT_EQ(opacity(robot->bg2), c.opens ? 255 : 0);
  EXPECT_EQ(opacity(robot->hand_dropped), c.opens ? robot_view::kDormant : 0);
}
INSTANTIATE_TEST_SUITE_P(Points, ToppledRobot,
                         testing::Values(RobotTouch{{447, 285}, true},     // the hint point
                                         RobotTouch{{670, 150}, true},     // its head, far end
                                         RobotTouch{{300, 300}, false},    // left of its feet
                                         RobotTouch{{380, 420}, false}));  // where its head was

TEST_F(RobotTest, StepsOutsideOneToEightDoNothing) {
  PW_REQUIRE_ASSETS();
  stepTo(6);
  for (int n : {0, 9, -1}) {
    clearEvents();
    const size_t actions = robot->numberOfRunningActions();
    robot->circuit_manage(n);
    stepFrames(1);
    EXPECT_TRUE(log().events.empty()) << n;
    EXPECT_EQ(robot->numberOfRunningActions(), actions) << n;
  }
}

// From the second fresh cell: everything closes after 0.5 s, the story after 1.5 s, each line's
// voice and typing on its timer, and the finish at 24.1 s after the story starts.
TEST_F(RobotTest, TheApologyPlaysItsFiveLinesThenTheFinish) {
  PW_REQUIRE_ASSETS();
  playThrough(kFreshCellTwo);
  mark();
  clearEvents();
  expectInFrame(
      0.5, [&] { return robot->robot_skeleton->isVisible(); }, "the robot standing");
  EXPECT_TRUE(robot->boy_skeleton->isVisible());
  EXPECT_FALSE(robot->bg2_robot->isVisible());
  EXPECT_FALSE(robot->m.popup_dimmer->isVisible());
  stepTo(2.6);
  EXPECT_EQ(at(robot->m.story_panel), pw::Vec2(517, 47));
  EXPECT_EQ(robot->boy_skeleton->currentAnimation(), "animation");
  // Line 1, 21 letters a tenth of a second each from 2.5 s: done by 4.6 s, its index back at 0
  // and its typing step gone.
  stepTo(4.55);
  EXPECT_EQ(robot->type_index, 20);
  stepTo(4.7);
  EXPECT_EQ(robot->type_index, 0);
  EXPECT_FALSE(robot->isScheduled<&robot_view::type>());
  // Line 2 types every 0.2 s from 5.5 s while the robot talks; the boy has stopped and line 1
  // has faded out.
  stepTo(6.45);
  EXPECT_EQ(robot->type_index_second, 4);
  EXPECT_TRUE(robot->isScheduled<&robot_view::type_second>());
  EXPECT_EQ(robot->robot_skeleton->currentAnimation(), "animation");
  EXPECT_EQ(robot->boy_skeleton->currentAnimation(), "");
  stepTo(6.5);
  EXPECT_EQ(robot->story_labels[0]->opacity(), 0);

  expectInFrame(
      25.6, [&] { return next_level == 6; }, "the finish");
  EXPECT_EQ(countEvents("music", "play", "background2_2final.mp3"), 1);
  EXPECT_EQ(countEvents("effect", "play", "Claping.mp3"), 1);
  EXPECT_EQ(countEvents("effect", "play", "cheer.mp3"), 1);
  std::vector<std::string> plists;
  for (pw::Node* child : robot->children())
    if (auto* p = dynamic_cast<pw::ParticleSystem*>(child)) plists.push_back(p->file());
  for (const char* celebration :
       {"okicon.plist", "effect_juqing01_star01.plist", "effect_juqing03_star01.plist"})
    EXPECT_NE(std::find(plists.begin(), plists.end(), celebration), plists.end()) << celebration;
  stepTo(27);
  EXPECT_TRUE(robot->m.next_button->isVisible());
  EXPECT_EQ(robot->story_labels[4]->opacity(), 0);
  EXPECT_EQ(at(robot->m.story_panel), pw::Vec2(517, -100));
  EXPECT_LE(robot->m.level_button->scale(), 0.6f * u());
  EXPECT_GE(robot->m.level_button->scale(), 0.5f * u()) << "the level button pulses too";
  // Each voice 0.1 s after its line's start (the first 0.2 s), the fourth after a music pause.
  expectTimeline({{0.5, "effect", "play", "pop_up_close.mp3"},
                  {2.7, "music", "play", "afterrepairingbaby1.mp3"},
                  {5.6, "music", "play", "robot1.mp3"},
                  {8.6, "music", "play", "afterrepairingbaby2.mp3"},
                  {18, "music", "pause", ""},
                  {18.1, "music", "play", "robot2.mp3"},
                  {22.6, "music", "play", "robot3.mp3"}});
}

// The chest may be repaired before the body. Whichever way, when the robot stands up repaired
// the bench is cleared (no dropped horn or hand, no bent leg, no hammer), and after the finish
// nothing but the HUD answers a tap or a drag anywhere, even from where the bench pieces lay.
TEST_F(RobotTest, TheRepairedRobotLeavesNothingOnTheBench) {
  PW_REQUIRE_ASSETS();
  const struct {
    const char* way;
    std::vector<Task> tasks;
  } ways[] = {
      {"body first", {kWorkbench, kHorn, kHand, kHammer}},
      {"chest first", {kWorkbench}},
      {"horn, then the chest", {kWorkbench, kHorn}},
      {"horn and hand, then the chest", {kWorkbench, kHorn, kHand}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    restart();
    const pw::Vec2 horn = at(robot->left_horn_dropped), hornPlace = at(robot->left_horn_shadow);
    const pw::Vec2 hand = at(robot->hand_dropped), handPlace = at(robot->hand_shadow);
    const pw::Vec2 leg = at(robot->leg_bent);
    for (Task t : way.tasks) play(t);
    for (int t = kChest; t <= kFreshCellTwo; ++t) play(static_cast<Task>(t));
    ASSERT_FALSE(HasFatalFailure());
    stepTo(sinceMark() + 0.6);
    ASSERT_TRUE(robot->robot_skeleton->isVisible());
    auto seen = [](const pw::Sprite* s) {
      return s->isVisible() && s->opacity() > 0 && s->scale() > 0 && s->positionX() > -50 &&
             s->positionX() < 1074;
    };
    for (const pw::Sprite* s : {robot->left_horn_dropped, robot->left_horn, robot->hand_dropped,
                                robot->robot_hand, robot->leg_bent, robot->leg_straight,
                                robot->hammer, robot->left_horn_shadow, robot->hand_shadow})
      EXPECT_FALSE(seen(s)) << s->imageName();

    stepTo(sinceMark() + 26);
    ASSERT_EQ(next_level, 6);
    clearEvents();
    const pw::Sprite* const hud[] = {robot->m.level_button, robot->m.more_games_button,
                                     robot->m.next_button};
    for (float x = 10; x < 1024; x += 40)
      for (float y = 10; y < 768; y += 40) {
        if (std::any_of(std::begin(hud), std::end(hud), [&](const pw::Sprite* b) {
              return b->boundingBox().containsPoint({x, y});
            }))
          continue;
        tapAt({x, y});
      }
    for (const auto& [from, to] : {std::pair{horn, hornPlace}, {hand, handPlace}, {leg, leg}})
      drag(from, to);
    stepFrames(60);
    EXPECT_TRUE(
        findEvents("effect", [](const pwtest::Event& e) { return e.op == "play"; }).empty());
    EXPECT_EQ(runningClass(), "robot_view");
  }
}

TEST_F(RobotTest, TheNextButtonLeadsOnOnlyAfterTheFinish) {
  PW_REQUIRE_ASSETS();
  playThrough(kFreshCellTwo);
  mark();
  stepTo(25);
  tapAt({51, 138});
  EXPECT_EQ(runningClass(), "robot_view") << "hidden and at scale 0";
  EXPECT_EQ(robot->m.next_button->scale(), 0);
  stepTo(26);
  tapAt({51, 138});
  stepFrames(1);
  EXPECT_EQ(runningClass(), "Loading_AD");
  EXPECT_EQ(next_level, 6);
}

}  // namespace
}  // namespace level6test
