// The bicycle's repairs on the fixed clock: the chain links (the close-up must have opened, either
// may go first, one let go goes home), the seat close-up and its cream (opened once, closed by
// itself after the clock), the second go of the tube and the bottle (only once back home), the
// pump's strokes (each waits for the fade that arms the next), and where the hint hand points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/level4_fixture.h"

namespace level4test {
namespace {

using State = cycle_view::CycleState;
using Sounds = std::vector<std::string>;

// Which link goes into the chain first (0: the left one, 1: the right one).
class ChainOrder : public CycleTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChainOrder, TheLinksWaitForTheCloseUpAndTheFirstOneInMendsTheFirstGap) {
  PW_REQUIRE_ASSETS();
  playTo(kChain);
  mark();
  EXPECT_EQ(playedBy([&] {
              tapAt({552, 316});
            }),
            (Sounds{"Button_Drop_Sound.mp3", "pop_up_open.mp3"}));
  pw::Sprite* first = GetParam() == 0 ? cycle->chain_part_1 : cycle->chain_part_2;
  pw::Sprite* second = GetParam() == 0 ? cycle->chain_part_2 : cycle->chain_part_1;
  const pw::Vec2 home = GetParam() == 0 ? pw::Vec2(246, 122) : pw::Vec2(416, 122);

  // A frame before the close-up has fully opened the link is as good as home, but not taken.
  stepTo(1 - kOneFrame);
  ASSERT_LT(cycle->chain_popup->scale(), 1);
  down(first->positionX(), first->positionY());
  EXPECT_EQ(first->opacity(), kit::kReady);
  up(first->positionX(), first->positionY());
  stepTo(1);
  EXPECT_EQ(cycle->chain_popup->scale(), 1);
  EXPECT_EQ(at(first), home);

  dragAlong(home, {{514, 448}});
  EXPECT_EQ(first->opacity(), cycle_view::kLinkPlaced);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(cycle->popup_chain->imageName(), "popup-chain-2.png");
  EXPECT_EQ(at(cycle->star_particle.get()), pw::Vec2(488, 547));
  EXPECT_FLOAT_EQ(cycle->star_particle->scale(), 0.3f);
  EXPECT_EQ(cycle->cycle_state, State::kChainOpen);

  const Sounds mended = playedBy([&] { dragAlong(at(second), {{514, 448}}); });
  EXPECT_EQ(mended,
            (Sounds{"Button_Drop_Sound.mp3", "praise", "starTouch.mp3", "coloring_selected.mp3"}));
  EXPECT_EQ(cycle->popup_chain->imageName(), "popup-chain-3.png");
  EXPECT_EQ(at(cycle->star_particle.get()), pw::Vec2(576, 547));
  EXPECT_EQ(cycle->cycle_state, State::kChainRepaired);
  EXPECT_EQ(cycle->chain_part_1->opacity(), cycle_view::kChainMended);
  EXPECT_EQ(cycle->chain_sprite->imageName(), "cycle-chain-2.png");
  EXPECT_TRUE(cycle->trolly->isVisible());
  EXPECT_FALSE(cycle->m.popup_dimmer->isVisible());
  // The bicycle has moved left at once, every layer with it.
  const struct {
    const pw::Node* node;
    pw::Vec2 at;
  } moved[] = {{cycle->cycle_sprite, {470, 316}},    {cycle->stearing_sprite, {470, 316}},
               {cycle->chain_sprite, {470, 316}},    {cycle->tyres_disk, {470, 316}},
               {cycle->puncture_tyre_1, {292, 202}}, {cycle->puncture_tyre_2, {639, 202}},
               {cycle->seat_crack, {530, 382}},      {cycle->m.pointer_hand, {442, 380}}};
  for (const auto& row : moved) EXPECT_EQ(at(row.node), row.at);
  mark();
  expectInFrame(
      1, [&] { return cycle->cycle_state == State::kSeatReady; }, "the seat's turn");
  expectInFrame(
      2.5, [&] { return cycle->seat_crack->opacity() == kit::kReady; }, "the seat crack");
}

INSTANTIATE_TEST_SUITE_P(EitherLinkFirst, ChainOrder, ::testing::Values(0, 1));

TEST_F(CycleTest, ALinkLetGoAwayFromTheChainGoesHomeAndCanBeTakenAgain) {
  PW_REQUIRE_ASSETS();
  playTo(kLinks);
  down(416, 122);
  EXPECT_EQ(at(cycle->m.pointer_hand), pw::Vec2(407, 531));
  move(150, 200);
  EXPECT_EQ(playedBy([&] { up(150, 200); }), Sounds{"woosh.mp3"});
  EXPECT_EQ(at(cycle->chain_part_2), pw::Vec2(416, 122));
  EXPECT_EQ(cycle->chain_part_2->opacity(), kit::kReady);
  EXPECT_EQ(at(cycle->m.pointer_hand), pw::Vec2(349, 112));
  EXPECT_EQ(cycle->popup_chain->imageName(), "popup-chain-1.png");
  down(416, 122);
  EXPECT_EQ(cycle->chain_part_2->opacity(), kit::kDragged);
}

// The tube and the bottle come back from their first go fading to 253; only then are they taken
// again. On the way back no frame reads as "held".
TEST_F(CycleTest, TheTubeAndTheBottleTakeTheirSecondGoOnlyOnceBackHome) {
  PW_REQUIRE_ASSETS();
  const struct {
    int firstGo;
    pw::Sprite* cycle_view::*tool;
    pw::Vec2 home, target;
    double back;  // seconds from the first go's hit until the tool is ready again
  } rows[] = {
      {kCreamLower, &cycle_view::cream_tube, {179, 237}, {419, 388}, 2.2},
      {kOilRight, &cycle_view::oil_bottle, {810, 228}, {630, 212}, 3.6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "task " << row.firstGo);
    playTo(row.firstGo);
    pw::Sprite* tool = cycle->*row.tool;
    down(row.home.x, row.home.y);
    move(row.target.x, row.target.y);  // the hit
    up(row.target.x, row.target.y);
    did(row.firstGo);
    mark();
    bool heldOnTheWay = false;
    while (sinceMark() + 1e-9 < row.back - kOneFrame) {
      stepFrames(1);
      heldOnTheWay |= tool->opacity() == kit::kDragged || tool->opacity() == 252;
    }
    EXPECT_FALSE(heldOnTheWay);
    EXPECT_EQ(playedBy([&] { tapAt(row.home); }), Sounds{});
    stepTo(row.back);
    EXPECT_EQ(tool->opacity(), cycle_view::kSecondReady);
    EXPECT_EQ(playedBy([&] { down(row.home.x, row.home.y); }), Sounds{"Button_Drop_Sound.mp3"});
    EXPECT_EQ(tool->opacity(), cycle_view::kSecondDragged);
    // Let go away from the bicycle, it goes home and waits for its second go again.
    move(900, 650);
    EXPECT_EQ(playedBy([&] { up(900, 650); }), Sounds{"woosh.mp3"});
    EXPECT_EQ(at(tool), row.home);
    EXPECT_EQ(tool->opacity(), cycle_view::kSecondReady);
  }
}

// The second crack starts the clock: 2 s later it ticks, the cracks and creams fade for 2 s, and
// 4.8 s after the cream the close-up closes by itself and the oil bottle comes in.
TEST_F(CycleTest, TheSeatOpensOnceAndClosesByItselfAfterTheClock) {
  PW_REQUIRE_ASSETS();
  playTo(kSeat);
  EXPECT_EQ(playedBy([&] { tapAt(at(cycle->seat_crack)); }), Sounds{"pop_up_open.mp3"});
  did(kSeat);
  EXPECT_TRUE(cycle->m.popup_dimmer->isVisible());
  stepFrames(120);
  EXPECT_EQ(playedBy([&] { tapAt(at(cycle->seat_crack)); }), Sounds{});  // it opens once
  const struct {
    const pw::Node* node;
    pw::Vec2 at;
    float scale;
  } open[] = {{cycle->chain_popup, {512, 384}, 1},
              {cycle->seat_popup, {523, 481}, 1},
              {cycle->popup_seat_crack_1, {600, 502}, 1},
              {cycle->popup_seat_crack_2, {419, 388}, 1},
              {cycle->cream_1, {502, 508}, 0},
              {cycle->cream_2, {338, 410}, 0},
              {cycle->cream_clock, {806, 188}, 0.8f},
              {cycle->cream_tube, {179, 237}, 1}};
  for (const auto& row : open) {
    EXPECT_EQ(at(row.node), row.at);
    EXPECT_FLOAT_EQ(row.node->scale(), row.scale);
  }

  playTo(kCreamUpper);
  EXPECT_FLOAT_EQ(cycle->cream_2->scale(), 1);
  dragAlong(at(cycle->cream_tube), {{600, 502}});
  did(kCreamUpper);
  EXPECT_EQ(cycle->cream_tube->opacity(), cycle_view::kApplying);
  mark();
  expectInFrame(
      2, [&] { return countEvents("effect", "play", "NFF-clock-tick.mp3") == 1; }, "the tick");
  expectInFrame(
      4.8, [&] { return !cycle->m.popup_dimmer->isVisible(); }, "the close-up closing");
  EXPECT_EQ(cycle->cream_clock->imageName(), "clock-12.png");
  EXPECT_EQ(cycle->popup_seat_crack_1->opacity(), 0);
  EXPECT_FALSE(cycle->seat_crack->isVisible());
  EXPECT_EQ(cycle->cream_tube->opacity(), cycle_view::kDone);
  expectInFrame(
      6.8, [&] { return ready(kOilRight); }, "the oil bottle");
}

// The pump's strokes, in order, each armed by the fade that follows the one before: a touch
// while that fade runs does nothing.
TEST_F(CycleTest, EachPumpStrokeWaitsForTheFadeThatArmsIt) {
  PW_REQUIRE_ASSETS();
  playTo(kPump);
  const struct {
    int task;
    pw::Vec2 where;
    double arms;  // seconds until the next stroke is armed
    Sounds sounds;
  } rows[] = {
      {kPump, {808, 214}, 0.5, {"Button_Drop_Sound.mp3", "praise"}},
      {kStrokeOne, {758, 231}, 1.1, {"pumping_air.mp3"}},
      {kStrokeTwo, {758, 231}, 0.7, {"pumping_air.mp3"}},
      {kPumpLeft, {419, 168}, 0.5, {"Button_Drop_Sound.mp3", "praise"}},
      {kStrokeThree, {411, 230}, 1, {"pumping_air.mp3"}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(testing::Message() << "task " << row.task);
    ASSERT_TRUE(ready(row.task));
    EXPECT_EQ(playedBy([&] { down(row.where.x, row.where.y); }), row.sounds);
    up(row.where.x, row.where.y);
    mark();
    const int next = i + 1 < std::size(rows) ? rows[i + 1].task : kStrokeFour;
    const pw::Vec2 nextAt = i + 1 < std::size(rows) ? rows[i + 1].where : pw::Vec2(411, 230);
    stepTo(row.arms - kOneFrame);
    EXPECT_FALSE(ready(next));
    EXPECT_EQ(playedBy([&] { tapAt(nextAt); }), Sounds{});
    stepTo(row.arms);
    EXPECT_TRUE(ready(next));
  }
  EXPECT_EQ(at(cycle->pump_use), pw::Vec2(411, 230));
  EXPECT_EQ(playedBy([&] { tapAt({411, 230}); }), Sounds{"pumping_air.mp3"});
  mark();
  stepTo(1.6);
  EXPECT_TRUE(cycle->isScheduled<&cycle_view::story_method_second>());
  EXPECT_EQ(at(cycle->pump_use), pw::Vec2(-200, 230));
}

// The pump slides in after the oil as the bottle did: it takes no touch on its way, so no second
// pick-up comes of a touch mid-slide, and it is taken once, at its place, and comes back for the
// left tyre where it was put down.
TEST_F(CycleTest, ThePumpTakesNoTouchWhileItSlidesIn) {
  PW_REQUIRE_ASSETS();
  playTo(kOilLeft);
  play(kOilLeft);
  did(kOilLeft);
  ASSERT_TRUE(until([&] { return at(cycle->pump).x < 1200; }, 10));
  int taps = 0;
  while (at(cycle->pump) != pw::Vec2(808, 214)) {
    const pw::Vec2 p = at(cycle->pump);
    if (p.x >= 1024) {
      stepFrames(1);
      continue;
    }
    ASSERT_EQ(playedBy([&] { tapAt(p); }), Sounds{}) << "at x " << p.x;
    ++taps;
  }
  EXPECT_GT(taps, 20);
  playTo(kPump);
  clearEvents();
  EXPECT_EQ(playedBy([&] { tapAt(at(cycle->pump)); }), (Sounds{"Button_Drop_Sound.mp3", "praise"}));
  did(kPump);
  step(1.5);
  EXPECT_EQ(cycle->pump->opacity(), kit::kDragged) << "taken, and nothing arms it again";
  EXPECT_FALSE(cycle->pump->isVisible());
  playTo(kPumpLeft);
  EXPECT_EQ(at(cycle->pump), pw::Vec2(419, 168));
  EXPECT_EQ(countEvents("effect", "play", "Button_Drop_Sound.mp3"), 1);
}

// Where the hint hand stands, and how it is turned, when each task opens.
TEST_F(CycleTest, TheHandPointsAtEachTaskAsItOpens) {
  PW_REQUIRE_ASSETS();
  const struct {
    int task;
    pw::Vec2 hand;
    float rotation;
  } rows[] = {
      {kHosePipe, {886, 363}, 100},    {kFaucet, {936, 529}, 100},     {kNozzle, {471, 216}, 0},
      {kTowel, {831, 184}, 0},         {kChain, {505, 228}, 0},        {kLinks, {349, 112}, 0},
      {kSeat, {442, 380}, 0},          {kCreamLower, {87, 220}, 0},    {kCreamUpper, {87, 220}, 0},
      {kOilRight, {723, 198}, 0},      {kOilLeft, {723, 198}, 0},      {kPump, {741, 175}, 0},
      {kStrokeOne, {776, 432}, 100},   {kStrokeTwo, {776, 432}, 100},  {kPumpLeft, {347, 138}, 0},
      {kStrokeThree, {426, 424}, 100}, {kStrokeFour, {426, 424}, 100},
  };
  for (const auto& row : rows) {
    playTo(row.task);
    SCOPED_TRACE(testing::Message() << "task " << row.task);
    EXPECT_TRUE(cycle->m.pointer_hand->isVisible());
    EXPECT_EQ(at(cycle->m.pointer_hand), row.hand);
    EXPECT_EQ(cycle->m.pointer_hand->rotation(), row.rotation);
  }
}

// Where the hand points at a tool or a place, its fingertip lies on it at both ends of the hand's
// pulse, and a finger put at the fingertip does the task: the towel taken (when it opens, and
// again after one was let go), the right link dropped into the chain (after the left one).
TEST_F(CycleTest, TheFingertipLandsOnTheTowelAndTheChain) {
  PW_REQUIRE_ASSETS();
  const struct {
    const char* what;
    int task;
    std::function<void()> before;     // what brings the hint
    pw::Sprite* cycle_view::*target;  // what the fingertip must lie on
    std::function<bool(pw::Vec2)> does;
  } rows[] = {
      {"the towel", kTowel, [] {}, &cycle_view::towel,
       [&](pw::Vec2 tip) {
         down(tip.x, tip.y);
         return cycle->cycle_state == State::kTowelHeld;
       }},
      {"the towel after a let-go", kTowel,
       [&] {
         down(923, 202);
         up(100, 700);
       },
       &cycle_view::towel,
       [&](pw::Vec2 tip) {
         down(tip.x, tip.y);
         return cycle->cycle_state == State::kTowelHeld;
       }},
      {"the chain for the right link", kLinks,
       [&] {
         dragAlong(at(cycle->chain_part_1), {{514, 448}});
         down(416, 122);
       },
       &cycle_view::popup_chain,
       [&](pw::Vec2 tip) {
         move(tip.x, tip.y);
         return cycle->cycle_state == State::kChainRepaired;
       }},
  };
  for (const auto& row : rows) {
    for (float pulse : {0.6f, 0.8f}) {
      SCOPED_TRACE(testing::Message() << row.what << ", the hand at " << pulse);
      cycle = restart<cycle_view>("cycle_view");
      ASSERT_TRUE(cycle);
      next_ = kHosePipe;
      playTo(row.task);
      row.before();
      const pw::Vec2 tip = fingertip(cycle->m.pointer_hand, pulse * kit::uniform(cycle->m));
      EXPECT_TRUE((cycle->*row.target)->boundingBox().containsPoint(tip))
          << "the fingertip at (" << tip.x << ", " << tip.y << ") is off it";
      EXPECT_TRUE(row.does(tip)) << "a finger at the fingertip";
    }
  }
}

}  // namespace
}  // namespace level4test
