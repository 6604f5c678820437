// Level 1's story scenes on the fixed clock: the walk home and its hand-over to the room story,
// the room story's opening timeline to the frame, which taps count, and the closing that leads
// to the bath room.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "engine/core/ref.h"
#include "levels/story/home_outside_view.h"
#include "levels/story/room_view.h"
#include "tests/game/level_fixture.h"

namespace level1test {
namespace {

pw::Vec2 pos(const pw::Node* n) {
  return n->position();
}

class WalkHomeTest : public leveltest::LevelTest {};

TEST_F(WalkHomeTest, TheBoyArrivesAsTheRoomStoryReplacesTheWalkAtFiveSeconds) {
  PW_REQUIRE_ASSETS();
  auto* walk = start<home_outside_view>("home_outside_view");
  ASSERT_TRUE(walk);
  pw::RefPtr<pw::SkeletonNode> boy(walk->walking_boy);
  stepTo(5 - kOneFrame);
  EXPECT_EQ(runningClass(), "home_outside_view");
  EXPECT_LT(boy->positionX(), 596);
  stepFrames(1);
  EXPECT_EQ(runningClass(), "room_view");
  EXPECT_EQ(pos(boy.get()), pw::Vec2(596, 374));
  expectTimeline({{0, "effect", "play", "Button_Pick_Up_Sound].mp3"},
                  {0, "effect", "play", "laughs-50.mp3"},
                  {5, "effect", "stop_all", ""},
                  {5, "scene", "", "room_view"}});
  for (const char* loop : {"Button_Pick_Up_Sound].mp3", "laughs-50.mp3"})
    EXPECT_TRUE(findEvents("effect",
                           [&](const pwtest::Event& e) { return e.name == loop && e.loop == true; })
                    .size() == 1)
        << loop;
}

TEST_F(WalkHomeTest, TheExitPopupPausesTheWalkAndNoResumesItWhereItStood) {
  PW_REQUIRE_ASSETS();
  ASSERT_TRUE(start<home_outside_view>("home_outside_view"));
  stepTo(2);
  keyBack();
  EXPECT_EQ(open_check, 1);
  EXPECT_GE(eventTime("effect", "pause_all", "", 2), 0);
  stepFrames(600);  // ten seconds with the engine paused: nothing moves on
  EXPECT_EQ(runningClass(), "home_outside_view");
  down(907, 487);  // No
  up(907, 487);
  EXPECT_EQ(open_check, 0);
  const double resumed = sinceMark();
  stepFrames(3 * 60 + 2);
  EXPECT_NEAR(eventTime("scene", "", "room_view") - resumed, stamped(3), kSameFrame);
}

class RoomStoryTest : public leveltest::SceneTest<room_view> {
 protected:
  RoomStoryTest() : SceneTest("room_view") {}
  room_view*& room = scene;  // the scene under test
  void tapOn(const pw::Node* n) { tap(n->positionX(), n->positionY()); }
  // The four things in tap order, each tapped as soon as it is awaited: taps first to last - 1.
  void tapThrough(int first, int last) {
    const std::pair<int, pw::Sprite * room_view::*> order[] = {
        {room_view::kAwaitBookshelf, &room_view::bookshelf},
        {room_view::kAwaitLamp, &room_view::lamp},
        {room_view::kAwaitPillowOne, &room_view::pillow_one},
        {room_view::kAwaitPillowTwo, &room_view::pillow_two}};
    for (int i = first; i < last; ++i) {
      ASSERT_TRUE(until([&] { return room->room_state == order[i].first; })) << "tap " << i;
      tapOn(room->*order[i].second);
    }
  }
};

TEST_F(RoomStoryTest, TheOpeningRunsToTheFrameWithoutInput) {
  PW_REQUIRE_ASSETS();
  // The shoe prints appear one by one; each is still hidden one frame before its time.
  for (int i = 0; i < room_view::kShoePrints; ++i)
    expectInFrame(
        1.0 + 0.3 * i, [&] { return room->shoe_prints[i]->isVisible(); },
        "shoe print " + std::to_string(i));
  expectInFrame(
      4, [&] { return room->mother_talking->isVisible(); }, "the mother talking");
  EXPECT_EQ(pos(room->m.story_panel), pw::Vec2(517, 47));
  EXPECT_FALSE(room->running_mother->isVisible());
  expectInFrame(
      9, [&] { return room->room_state == room_view::kAwaitBookshelf; }, "the first tap open");
  EXPECT_FALSE(room->m.pointer_hand->isVisible());
  expectInFrame(
      9.1, [&] { return room->m.pointer_hand->isVisible(); }, "the pointer hand");
  stepTo(12);
  EXPECT_EQ(room->first_line->opacity(), 0);
  EXPECT_EQ(pos(room->m.story_panel), pw::Vec2(517, -50));

  expectTimeline({{0, "setting", "set", "level2"},
                  {0.2, "music", "play", "background2_2final.mp3"},
                  {0.6, "effect", "play", "Button_Pick_Up_Sound].mp3"},
                  {2.8, "effect", "play", "woosh.mp3"},
                  {2.8, "effect", "play", "laughs-50.mp3"},
                  {3, "effect", "stop_all", ""},
                  {4.1, "music", "play", "stop_stop.mp3"},
                  {10.1, "music", "play", "background2_2final.mp3"}});
  EXPECT_TRUE(pw::Settings::instance().getBool("level2"));
}

// The back key and the level button both open the exit popup over the story; its timeline
// stands still while the popup is open and goes on from where it was after No.
TEST_F(RoomStoryTest, TheExitPopupStopsTheTimelineUntilNo) {
  PW_REQUIRE_ASSETS();
  double paused = 0;
  ASSERT_NO_FATAL_FAILURE(openExitPopupBothWays(
      2, [&](const char* how) { EXPECT_EQ(room->room_state, room_view::kOpening) << how; },
      paused));
  // Nine seconds of running time: the pauses do not count.
  expectInFrame(
      9 + paused, [&] { return room->room_state == room_view::kAwaitBookshelf; },
      "the first tap open");
}

TEST_F(RoomStoryTest, SoundNumbersAndStepsOutOfRange) {
  PW_REQUIRE_ASSETS();
  using Files = std::vector<std::string>;
  expectSounds(
      [&](int n) { room->sound(n); },
      {{0, {}}, {1, {"woosh.mp3", "laughs-50.mp3"}}, {2, {"buy_more_info_menu.mp3"}}, {3, {}}});
  for (int n : {0, 17, -1}) {
    EXPECT_EQ(effectsOf([&] { room->run_action(n); }), Files{}) << "run_action " << n;
    EXPECT_EQ(room->room_state, room_view::kOpening);
  }
}

TEST_F(RoomStoryTest, TapsBeforeNineSecondsDoNothing) {
  PW_REQUIRE_ASSETS();
  // The last touch goes down in the frame before the one that opens the first tap.
  for (double at : {0.5, 4.0, 9 - kOneFrame}) {
    stepTo(at);
    down(room->bookshelf->positionX(), room->bookshelf->positionY());
    EXPECT_EQ(room->room_state, room_view::kOpening) << at;
    EXPECT_FALSE(room->running_boy->isVisible()) << at;
    stepFrames(1);
    up(room->bookshelf->positionX(), room->bookshelf->positionY());
  }
  // From 9 s on the bookshelf counts, before the hand has shown.
  stepTo(9);
  tapOn(room->bookshelf);
  EXPECT_EQ(room->room_state, room_view::kRunning);
  EXPECT_TRUE(room->running_boy->isVisible());
}

TEST_F(RoomStoryTest, OnlyTheAwaitedThingCountsAndNothingDuringARun) {
  PW_REQUIRE_ASSETS();
  stepTo(9 + kOneFrame);
  const int whooshes = countEvents("effect", "play", "woosh.mp3");
  tapOn(room->lamp);  // the bookshelf is awaited
  EXPECT_EQ(room->room_state, room_view::kAwaitBookshelf);
  tapOn(room->bookshelf);
  EXPECT_EQ(room->room_state, room_view::kRunning);
  stepFrames(1);
  // While the boy runs, neither the same thing nor the next one starts another run.
  struct {
    const char* what;
    pw::Sprite* room_view::*target;
  } const during[] = {{"bookshelf", &room_view::bookshelf}, {"lamp", &room_view::lamp}};
  for (const auto& t : during) {
    tapOn(room->*t.target);
    EXPECT_EQ(room->room_state, room_view::kRunning) << t.what;
  }
  stepFrames(20);
  EXPECT_EQ(countEvents("effect", "play", "woosh.mp3"), whooshes + 1);
  ASSERT_TRUE(until([&] { return room->room_state == room_view::kAwaitLamp; }));
  EXPECT_EQ(room->bookshelf->imageName(), "book-self-2.png");
}

// Each tap of the four, taken as soon as it is awaited: where the boy is put and runs to, where
// the mother runs (not after the last tap) and talks again, and where the hand then points.
TEST_F(RoomStoryTest, EachTapRunsTheBoyAndTheMotherToTheirPoints) {
  PW_REQUIRE_ASSETS();
  const struct {
    int state;
    pw::Sprite* room_view::*target;
    pw::Vec2 boy, run;
    bool motherRuns;
    pw::Vec2 mother, talking;
    int next;
    pw::Vec2 hand;
    float handRotation;
  } taps[] = {
      {room_view::kAwaitBookshelf,
       &room_view::bookshelf,
       {213, 495},
       {242, 371},
       true,
       {569, 372},
       {464, 609},
       room_view::kAwaitLamp,
       {439, 515},
       100},
      {room_view::kAwaitLamp,
       &room_view::lamp,
       {325, 495},
       {354, 371},
       true,
       {210, 428},
       {316, 666},
       room_view::kAwaitPillowOne,
       {574, 467},
       100},
      {room_view::kAwaitPillowOne,
       &room_view::pillow_one,
       {478, 512},
       {507, 389},
       true,
       {329, 439},
       {435, 681},
       room_view::kAwaitPillowTwo,
       {632, 399},
       0},
      {room_view::kAwaitPillowTwo,
       &room_view::pillow_two,
       {578, 498},
       {606, 378},
       false,
       {},
       {},
       room_view::kClosing,
       {632, 399},
       0},
  };
  for (const auto& t : taps) {
    SCOPED_TRACE(testing::Message() << "tap in state " << t.state);
    ASSERT_TRUE(until([&] { return room->room_state == t.state; }));
    const pw::Vec2 talkingBefore = pos(room->mother_talking);
    tapOn(room->*t.target);  // down, one frame, up
    EXPECT_EQ(room->room_state, room_view::kRunning);
    EXPECT_FALSE(room->room_boy->isVisible());
    EXPECT_EQ(pos(room->room_boy), t.boy);
    stepFrames(23);  // the run takes 0.4 s
    EXPECT_EQ(pos(room->running_boy), t.run);
    if (t.motherRuns) {
      EXPECT_EQ(pos(room->running_mother), t.mother);
      EXPECT_FALSE(room->running_mother->isVisible());
      EXPECT_EQ(pos(room->mother_talking), t.talking);
      EXPECT_TRUE(room->mother_talking->isVisible());
    } else {
      EXPECT_EQ(pos(room->mother_talking), talkingBefore);
    }
    // The boy's first run scales him to 0.9; the others keep that scale.
    EXPECT_FLOAT_EQ(room->running_boy->scale(), 0.9f);
    ASSERT_TRUE(until([&] { return room->room_state == t.next; }));
    EXPECT_EQ(pos(room->m.pointer_hand), t.hand);
    EXPECT_EQ(room->m.pointer_hand->rotation(), t.handRotation);
    // After the fourth tap the hand still shows over the second pillow until run_action(7).
    EXPECT_TRUE(room->m.pointer_hand->isVisible());
  }
}

// What the characters do, checked in the frame each change is due: the boy's walk-in ends in his
// breathing, the mother's line in hers; after the fourth tap she speaks again and he walks off.
TEST_F(RoomStoryTest, TheCharactersChangeWhatTheyDoOnTime) {
  PW_REQUIRE_ASSETS();
  struct Change {
    double at;
    pw::SkeletonNode* room_view::*who;
    const char* animation;
    float timeScale;
  };
  auto expectChanges = [&](std::initializer_list<Change> changes) {
    for (const Change& c : changes) {
      pw::SkeletonNode* who = room->*c.who;
      expectInFrame(
          c.at,
          [&] { return who->currentAnimation() == c.animation && who->timeScale() == c.timeScale; },
          std::string(c.animation) + " at time scale " + std::to_string(c.timeScale));
    }
  };
  expectChanges({{3, &room_view::room_boy, "boy-brething", 0.1f},
                 {9, &room_view::mother_talking, "mother-brething", 0.1f}});
  EXPECT_EQ(pos(room->room_boy), pw::Vec2(389, 432));
  tapThrough(0, 3);
  ASSERT_TRUE(until([&] { return room->room_state == room_view::kAwaitPillowTwo; }));
  mark();
  tapOn(room->pillow_two);
  // A sequence that a step starts runs from the frame after the step's, so its opening change
  // comes a frame late; the delays after it still count from the step.
  expectChanges({{2.4 + kOneFrame, &room_view::mother_talking, "mother-talking", 0.3f},
                 {7.4, &room_view::mother_talking, "mother-brething", 0.1f},
                 {7.5 + kOneFrame, &room_view::room_boy, "boy-walking", 0.3f}});
}

TEST_F(RoomStoryTest, TheMotherTurnsAtTheLampAndStaysTurned) {
  PW_REQUIRE_ASSETS();
  tapThrough(0, 1);
  ASSERT_TRUE(until([&] { return room->room_state == room_view::kAwaitLamp; }));
  EXPECT_GT(room->mother_talking->scaleX(), 0);
  EXPECT_FALSE(room->running_mother->isFlippedX());
  tapThrough(1, 3);
  ASSERT_TRUE(until([&] { return room->room_state == room_view::kAwaitPillowTwo; }));
  EXPECT_EQ(room->mother_talking->scaleX(), -1);
  EXPECT_TRUE(room->running_mother->isFlippedX());
  EXPECT_EQ(pos(room->pillow_one), pw::Vec2(520, 302));
  EXPECT_TRUE(room->fallen_vase->isVisible());
  EXPECT_FALSE(room->flower_vase->isVisible());
}

TEST_F(RoomStoryTest, TheClosingAfterTheFourthTapEndsInTheBathRoom) {
  PW_REQUIRE_ASSETS();
  tapThrough(0, 3);
  ASSERT_TRUE(until([&] { return room->room_state == room_view::kAwaitPillowTwo; }));
  pw::RefPtr<room_view> keep(room);
  mark();
  tapOn(room->pillow_two);
  expectInFrame(
      0.5, [&] { return room->room_state == room_view::kClosing; }, "the last pillow landing");
  EXPECT_EQ(pos(room->pillow_two), pw::Vec2(800, 314));
  expectInFrame(
      1.5, [&] { return room->room_boy->rotationY() == 180; }, "the boy turning round");
  expectInFrame(
      7.5, [&] { return room->room_boy->rotationY() == 0; }, "the boy walking off");
  stepTo(9.5);
  EXPECT_EQ(runningClass(), "bath_room_view");
  expectTimeline({{0, "effect", "play", "woosh.mp3"},
                  {0.4, "effect", "play", "buy_more_info_menu.mp3"},
                  // The runs of run_action(12) and (13) start in their frame and whoosh in the
                  // next, as every action a callback starts.
                  {1.5 + kOneFrame, "effect", "play", "woosh.mp3"},
                  {2.0 + kOneFrame, "effect", "play", "woosh.mp3"},
                  {2.5, "music", "play", "bath_view_.mp3"},
                  {7.5, "music", "play", "background2_2final.mp3"},
                  {9.5, "scene", "", "bath_room_view"}});
}

}  // namespace
}  // namespace level1test
