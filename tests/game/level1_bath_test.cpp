// The bath room on the fixed clock: the opening to the frame, the whole task machine played by
// touches in order, and the edges of its drags and counters (the gel released early, the pump
// touched mid-stroke, the hose band, the towel meter, the hanger clothes' two test points).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/core/ref.h"
#include "engine/ui/progress_bar.h"
#include "levels/bath_room/bath_room_view.h"
#include "tests/game/level_fixture.h"

namespace level1test {
namespace {

using Step = bath_room_view::BathStep;

class BathRoomTest : public leveltest::StepTest<bath_room_view> {
 protected:
  BathRoomTest() : StepTest("bath_room_view") {}
  bath_room_view*& bath = scene;  // the scene under test

  // Towel moves over the shower drops, alternating between two points on them.
  void rub(int moves) { StepTest::rub({485, 250}, moves, -15); }

  // Plays every task in order from where the scene is until `step` is `target`.
  void playTo(int target) {
    const Task tasks[] = {
        {Step::kUndress, [&] { tapAt(at(bath->boy_in_cloth)); }},
        {Step::kTouchGel,
         [&] {
           press(at(bath->gel_bottle));
           drag(at(bath->gel_on_hair));
           release(at(bath->gel_on_hair));
         }},
        {Step::kTouchShower, [&] { tapAt(at(bath->shower_button)); }},
        {Step::kPumpStrokes,
         [&] {
           for (int level : {0, 2, 4, 6}) {
             if (level < bath->pump_level) continue;
             ASSERT_TRUE(until([&] { return bath->pump_level == level; })) << level;
             tapAt(at(bath->air_pump));
           }
         }},
        {Step::kTouchHose, [&] { tapAt(at(bath->water_hose)); }},
        {Step::kTouchFoam, [&] { tapAt(at(bath->foam_bottle)); }},
        {Step::kIntoTub, [&] { tapAt(at(bath->breathing_boy)); }},
        {Step::kTouchBall, [&] { tapAt(at(bath->ball)); }},
        {Step::kTouchDuck, [&] { tapAt(at(bath->duck)); }},
        {Step::kTouchTowel,
         [&] {
           press(at(bath->towel));
           rub(238);
           release({500, 250});
         }},
        {Step::kTouchClothes,
         [&] {
           press(at(bath->hanger_clothes));
           drag({530, 190});
           release({530, 190});
         }},
    };
    playTasks(tasks, Step::kWalkingIn, target);
  }
};

TEST_F(BathRoomTest, TheOpeningHandsOverToTheFirstTaskAtFourPointTwoSeconds) {
  PW_REQUIRE_ASSETS();
  // The previous scene's sounds stop before the footsteps start.
  expectTimeline(
      {{0, "effect", "stop_all", ""}, {0, "effect", "play", "Button_Pick_Up_Sound].mp3"}});
  stepTo(3.5);
  tapAt(at(bath->boy_in_cloth));  // visible, but no task is open yet
  EXPECT_EQ(bath->step, Step::kWalkingIn);
  EXPECT_FALSE(bath->cloth->isVisible());
  expectInFrame(
      4.2, [&] { return bath->step == Step::kUndress; }, "the first task");
  EXPECT_TRUE(bath->m.pointer_hand->isVisible());
  EXPECT_EQ(at(bath->cloth_tub), pw::Vec2(730, 158));
  stepTo(30);
  expectTimeline({{0.2, "music", "play", "background2_2final.mp3"},
                  {3, "effect", "stop_all", ""},
                  {15, "effect", "play", "laughs-50.mp3"},
                  {30, "effect", "play", "laughs-50.mp3"}});
  EXPECT_TRUE(findEvents("setting").empty());  // this scene unlocks nothing
}

TEST_F(BathRoomTest, EveryStepIsEnteredOnceInPlayOrderUpToTheFinish) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kFinished);
  std::vector<int> order = {Step::kWalkingIn};
  for (int s = Step::kUndress; s <= Step::kFinished; ++s) order.push_back(s);
  EXPECT_EQ(steps, order);

  // Half a second after the clothes are on, the hanger leaves and the finish follows a second on.
  EXPECT_EQ(next_level, 0);
  mark();
  expectInFrame(
      1.5, [&] { return next_level == 1; }, "the finish");
  // The next button's pulse, started by the finish, shows it in the frame after.
  EXPECT_FALSE(bath->m.next_button->isVisible());
  frames(1);
  EXPECT_TRUE(bath->m.next_button->isVisible());
  EXPECT_TRUE(bath->dressed_boy->isVisible());
  const double clap = eventTime("effect", "play", "Claping.mp3");
  EXPECT_GE(eventTime("effect", "play", "cheer.mp3", clap), clap);
  // Once finished only the HUD reacts: the next button leads to the loading screen.
  pw::RefPtr<bath_room_view> keep(bath);
  frames(30);
  tapAt(at(bath->m.next_button));
  frames(1);
  EXPECT_EQ(runningClass(), "Loading_AD");
}

// Where the hand points and the tools stand in the frame each step opens, as the routines that
// link the tasks leave them. (Tools a routine starts moving as it opens the step, such as the gel
// bottle and the towel, are still on their way then and are left out.)
TEST_F(BathRoomTest, EachStepOpensWithTheHandAndToolsInPlace) {
  PW_REQUIRE_ASSETS();
  struct Place {
    const char* what;
    const pw::Node* node;
    pw::Vec2 at;
  };
  const struct {
    int step;
    pw::Vec2 hand;
    float rotation;
    std::vector<Place> places;
  } rows[] = {
      {Step::kUndress, {305, 214}, 0, {{"cloth tub", bath->cloth_tub, {730, 158}}}},
      {Step::kTouchGel, {161, 456}, 0, {{"cloth tub", bath->cloth_tub, {1200, 158}}}},
      {Step::kTouchShower, {617, 488}, 100, {{"gel bottle", bath->gel_bottle, {-100, 483}}}},
      {Step::kPumpStrokes,
       {960, 366},
       100,
       {{"bathtub", bath->bathtub, {565, 135}}, {"air pump", bath->air_pump, {896, 154}}}},
      {Step::kTouchHose,
       {274, 277},
       100,
       {{"air pump", bath->air_pump, {1200, 154}}, {"water hose", bath->water_hose, {47, 123}}}},
      {Step::kTouchFoam, {330, 292}, 0, {{"water hose", bath->water_hose, {-300, 123}}}},
      {Step::kIntoTub, {69, 195}, 0, {}},
      {Step::kTouchBall, {163, 222}, 100, {{"ball", bath->ball, {146, 97}}}},
      {Step::kTouchDuck,
       {163, 222},
       100,
       {{"ball", bath->ball, {672, 180}}, {"duck", bath->duck, {146, 97}}}},
      {Step::kTouchTowel,
       {163, 316},
       100,
       {{"breathing boy", bath->breathing_boy, {475, 259}},
        {"progress bar back", bath->m.progress_back, {40, 387}},
        {"progress bar", bath->m.progress_bar, {20, 198}}}},
      {Step::kTouchClothes,
       {51, 183},
       0,
       {{"hanger", bath->hanger, {175, 355}},
        {"hanger clothes", bath->hanger_clothes, {177, 188}},
        {"boy in clothes", bath->boy_in_cloth, {483, 266}},
        {"progress bar back", bath->m.progress_back, {-50, 387}},
        {"progress bar", bath->m.progress_bar, {-50, 198}}}},
  };
  for (const auto& row : rows) {
    playTo(row.step);
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    EXPECT_TRUE(bath->m.pointer_hand->isVisible());
    EXPECT_EQ(at(bath->m.pointer_hand), row.hand);
    EXPECT_EQ(bath->m.pointer_hand->rotation(), row.rotation);
    for (const Place& p : row.places) EXPECT_EQ(at(p.node), p.at) << p.what;
  }
}

// One sprite shows the boy in clothes, undressed and dried: undressed he is still muddy (the mud
// goes under the shower), dried he is clean.
TEST_F(BathRoomTest, TheUndressedBoyKeepsHisMudUntilTheShower) {
  PW_REQUIRE_ASSETS();
  const struct {
    int step;
    const char* picture;
  } rows[] = {
      {Step::kUndress, "boy-in-cloth.png"},
      {Step::kTouchGel, "boy-without-cloth-muddy.png"},
      {Step::kTouchClothes, "boy-without-cloth.png"},
  };
  for (const auto& row : rows) {
    playTo(row.step);
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    EXPECT_TRUE(bath->boy_in_cloth->isVisible());
    EXPECT_EQ(bath->boy_in_cloth->imageName(), row.picture);
  }
}

// The sounds each task's touch plays, in order, as the handler plays them ("praise" is any of
// the seven praise clips). Timed sounds (the shampoo, the popups) are left to the timelines.
TEST_F(BathRoomTest, EachTouchPlaysItsSoundsInOrder) {
  PW_REQUIRE_ASSETS();
  // The effects started while `touch` runs (it must not run a frame).
  auto soundsOf = [&](const std::function<void()>& touch) { return playedBy(touch); };
  using Sounds = std::vector<std::string>;
  auto tapOn = [&](const pw::Node* n) { return [&, n] { press(at(n)); }; };
  const struct {
    int step;
    std::function<void()> touch;
    Sounds sounds;
  } rows[] = {
      {Step::kUndress, tapOn(bath->boy_in_cloth), {"Button_Drop_Sound.mp3", "praise"}},
      {Step::kTouchGel, tapOn(bath->gel_bottle), {"general_click.mp3"}},
      {Step::kDragGel, [&] { drag(at(bath->gel_on_hair)); }, {}},
      {Step::kTouchShower, tapOn(bath->shower_button), {"shower.mp3 loop", "laughs-50.mp3 loop"}},
      {Step::kPumpStrokes, tapOn(bath->air_pump), {"pumping_air.mp3 loop"}},
      {Step::kTouchHose, tapOn(bath->water_hose), {"shower.mp3 loop"}},
      {Step::kTouchFoam, tapOn(bath->foam_bottle), {"general_click.mp3", "Milk.mp3"}},
      {Step::kIntoTub,
       tapOn(bath->breathing_boy),
       {"splash_on_water.mp3", "laughs-50.mp3", "praise"}},
      {Step::kTouchBall, tapOn(bath->ball), {"laughs-50.mp3", "praise"}},
      {Step::kTouchDuck, tapOn(bath->duck), {"laughs-50.mp3", "praise"}},
      {Step::kTouchTowel, tapOn(bath->towel), {"towel.mp3 loop"}},
      {Step::kDrying, [&] { rub(237); }, {}},
      {Step::kDrying, [&] { rub(1); }, {"laughs-50.mp3", "coloring_selected.mp3", "praise"}},
      {Step::kTouchClothes, tapOn(bath->hanger_clothes), {}},
      {Step::kDressing,
       [&] {
         drag({530, 190});
       },
       {"praise"}},
  };
  for (const auto& row : rows) {
    if (row.step == Step::kTouchHose) playTo(row.step);  // the three strokes still to come
    ASSERT_TRUE(reach(row.step)) << "step " << row.step;
    EXPECT_EQ(soundsOf(row.touch), row.sounds) << "step " << row.step;
    // The tap's finger comes up a frame later, except while something is being dragged.
    if (bath->step != Step::kDragGel && bath->step != Step::kDrying &&
        bath->step != Step::kDressing) {
      frames(1);
      release(pressed);
    }
  }
}

TEST_F(BathRoomTest, SoundNumbersRoutinesOutOfRangeAndThePraiseVoice) {
  PW_REQUIRE_ASSETS();
  using Files = std::vector<std::string>;
  expectSounds([&](int n) { bath->sound(n); }, {{0, {}},
                                                {1, {"shampoo.mp3"}},
                                                {2, {"pop_up_open.mp3"}},
                                                {3, {"pop_up_close.mp3"}},
                                                {4, {}}});
  // Routines without a row and pump numbers out of range leave the machine as it is.
  for (int n : {0, 5, 7, 8, 28, -1}) {
    EXPECT_EQ(effectsOf([&] { bath->boy_action(n); }), Files{}) << "boy_action " << n;
    EXPECT_EQ(bath->step, Step::kWalkingIn);
  }
  for (int n : {0, 5}) {
    bath->air_pump_manage(n);
    EXPECT_EQ(bath->pump_level, bath_room_view::kPumpIdle) << "air_pump_manage " << n;
    EXPECT_FALSE(bath->m.pointer_hand->isVisible());
  }
  // Each praise is one of the seven clips; seventy of them use all seven.
  const std::set<std::string> praise = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3",
                                        "awesome.mp3",   "amezing.mp3",   "perfect.mp3",
                                        "welldone.mp3"};
  std::set<std::string> heard;
  for (int i = 0; i < 70; ++i) {
    const Files played = effectsOf([&] { bath->random_sound_bathroom(); });
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(praise.count(played[0])) << played[0];
    heard.insert(played[0]);
  }
  EXPECT_EQ(heard, praise);
}

// In the tub the boy takes up the ball a second after it is touched, the duck at once; he keeps
// the slow time scale of his first animation.
TEST_F(BathRoomTest, TheBoyInTheTubPlaysWithTheBallThenTheDuck) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchBall);
  EXPECT_TRUE(bath->bathtub_boy->isVisible());
  EXPECT_EQ(bath->bathtub_boy->currentAnimation(), "bathtub-normal");
  mark();
  press(at(bath->ball));
  expectInFrame(
      1, [&] { return bath->bathtub_boy->currentAnimation() == "bathtub-ball"; }, "the ball");
  release(pressed);
  playTo(Step::kTouchDuck);
  press(at(bath->duck));
  EXPECT_EQ(bath->bathtub_boy->currentAnimation(), "bathtub-toy");
  EXPECT_FLOAT_EQ(bath->bathtub_boy->timeScale(), 0.1f);
}

TEST_F(BathRoomTest, TheNextButtonDoesNothingWhileHidden) {
  PW_REQUIRE_ASSETS();
  stepTo(5);
  tapAt({984, 395});
  frames(2);
  EXPECT_EQ(runningClass(), "bath_room_view");
}

TEST_F(BathRoomTest, ReleasingTheGelBottleEarlyReturnsIt) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchGel);
  // Releases short of the hair, each followed by a fresh pick-up.
  const pw::Vec2 releases[] = {{273, 475}, {300, 480}, {200, 300}};
  for (pw::Vec2 p : releases) {
    const int whooshes = countEvents("effect", "play", "woosh.mp3");
    press(at(bath->gel_bottle));
    EXPECT_EQ(bath->step, Step::kDragGel);
    drag(p);
    EXPECT_EQ(at(bath->gel_bottle), p);
    release(p);
    EXPECT_EQ(countEvents("effect", "play", "woosh.mp3"), whooshes + 1);
    EXPECT_EQ(bath->step, Step::kTouchGel);
    EXPECT_EQ(at(bath->gel_bottle), pw::Vec2(273, 475));
    EXPECT_EQ(at(bath->m.pointer_hand), pw::Vec2(161, 456));
    EXPECT_EQ(bath->m.pointer_hand->rotation(), 0);
    drag({447, 490});  // a move without a pick-up moves nothing
    EXPECT_EQ(at(bath->gel_bottle), pw::Vec2(273, 475));
  }
  press(at(bath->gel_bottle));
  drag(at(bath->gel_on_hair));
  EXPECT_EQ(bath->step, Step::kShampooing);
  EXPECT_EQ(at(bath->gel_bottle), pw::Vec2(359, 483));
  release(at(bath->gel_on_hair));  // after the drop the release does nothing
  EXPECT_EQ(bath->step, Step::kShampooing);
}

TEST_F(BathRoomTest, ThePumpTouchedMidStrokeStartsNoStroke) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kPumpStrokes);
  struct Stroke {
    int level;      // pump_level that accepts it
    int plays;      // "pumping_air.mp3" starts on the accepted touch
    double length;  // seconds until the next stroke is accepted
    const char* tub;
  };
  const Stroke strokes[] = {
      {0, 1, 1.8, "bathtub-02.png"}, {2, 2, 1.8, "bathtub-03.png"}, {4, 2, 2.6, "bathtub-04.png"}};
  for (const Stroke& s : strokes) {
    ASSERT_EQ(bath->pump_level, s.level);
    const int before = countEvents("effect", "play", "pumping_air.mp3");
    mark();
    tapAt(at(bath->air_pump));
    EXPECT_EQ(countEvents("effect", "play", "pumping_air.mp3"), before + s.plays) << s.level;
    EXPECT_EQ(bath->pump_level, s.level + 1);
    stepTo(0.5);
    bath->m.pointer_hand->setVisible(true);
    tapAt(at(bath->air_pump));  // mid-stroke
    EXPECT_EQ(countEvents("effect", "play", "pumping_air.mp3"), before + s.plays + 1);
    EXPECT_FALSE(bath->m.pointer_hand->isVisible());
    EXPECT_EQ(bath->pump_level, s.level + 1);
    expectInFrame(
        s.length, [&] { return bath->pump_level == s.level + 2; }, "the next stroke");
    // The looping pump sounds end with the stop 0.7 s after the stroke began.
    EXPECT_NEAR(eventTime("effect", "stop_all", ""), stamped(0.7), kSameFrame);
    EXPECT_EQ(bath->bathtub->imageName(), s.tub);
  }
  tapAt(at(bath->air_pump));
  EXPECT_EQ(bath->step, Step::kPumpLeaving);
  EXPECT_EQ(bath->pump_level, bath_room_view::kPumpDone);
}

TEST_F(BathRoomTest, TheHoseStaysBetweenNinetyFiveAndOneFiftyFive) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchHose);
  press(at(bath->water_hose));
  ASSERT_EQ(bath->step, Step::kFilling);
  const float x = bath->water_hose->positionX();
  const struct {
    float touchY, hoseY;
  } moves[] = {{400, 155}, {156, 155}, {155, 155}, {154, 154}, {120, 120},
               {98, 98},   {97, 95},   {96, 95},   {20, 95},   {-50, 95}};
  for (const auto& mv : moves) {
    drag({300, mv.touchY});
    EXPECT_EQ(bath->water_hose->positionY(), mv.hoseY) << mv.touchY;
    EXPECT_EQ(bath->water_hose->positionX(), x);
  }
}

TEST_F(BathRoomTest, TheMeterCompletesOnThe238thCountedMoveAndKeepsItsValueWhenInterrupted) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchTowel);
  press(at(bath->towel));
  ASSERT_EQ(bath->step, Step::kDrying);
  drag({164, 600});  // off the drops: not counted
  rub(100);
  EXPECT_NEAR(bath->m.progress_bar->percentage(), 40, 0.01);
  EXPECT_EQ(bath->shower_drops->opacity(), 155);
  release({500, 250});
  EXPECT_EQ(bath->step, Step::kTouchTowel);
  EXPECT_EQ(at(bath->towel), pw::Vec2(164, 158));
  EXPECT_NEAR(bath->m.progress_bar->percentage(), 40, 0.01);

  // The next pick-up starts a new towel sound, paused until the first counted move.
  const unsigned first = bath->towel_sound_id;
  press(at(bath->towel));
  EXPECT_NE(bath->towel_sound_id, first);
  rub(137);
  EXPECT_EQ(bath->step, Step::kDrying);
  EXPECT_LT(bath->m.progress_bar->percentage(), bath_room_view::kDryEnough);
  EXPECT_EQ(bath->shower_drops->opacity(), 18);
  rub(1);
  EXPECT_EQ(bath->step, Step::kHangerComing);
  EXPECT_EQ(bath->m.progress_bar->percentage(), 100);
  EXPECT_EQ(bath->shower_drops->opacity(), 0);
  EXPECT_FALSE(bath->towel->isVisible());
  EXPECT_GE(eventTime("effect", "play", "coloring_selected.mp3"), 0);
  release({500, 250});  // the drying is over: no return
  EXPECT_EQ(countEvents("effect", "play", "woosh.mp3"), 1);
}

TEST_F(BathRoomTest, TheHangerClothesCountOnlyOverBothTestPoints) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchClothes);
  press(at(bath->hanger_clothes));
  ASSERT_EQ(bath->step, Step::kDressing);
  const pw::Size box = bath->hanger_clothes->boundingBox().size;
  // Drops whose box misses one point by one unit leave them where they are, still draggable.
  const float top = 256 - box.height / 2, bottom = 122 + box.height / 2;
  const float left = 530 + box.width / 2, right = 530 - box.width / 2;
  const pw::Vec2 misses[] = {{530, top - 1}, {530, bottom + 1}, {left + 1, 190}, {right - 1, 190}};
  for (pw::Vec2 p : misses) {
    drag(p);
    release(p);
    EXPECT_EQ(bath->step, Step::kDressing) << p.x << " " << p.y;
    EXPECT_EQ(at(bath->hanger_clothes), p);
    press(p);
  }
  drag({530, top});  // the box's lower edge on the upper point: both inside
  EXPECT_EQ(bath->step, Step::kFinished);
  EXPECT_FALSE(bath->hanger_clothes->isVisible());
  EXPECT_TRUE(bath->dressed_boy->isVisible());
}

}  // namespace
}  // namespace level1test
