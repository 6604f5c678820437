// The bicycle level's opening and its first half on the fixed clock: the entrance and the first
// story line to the frame, the tools that wait during it, the whole machine played in order, and
// the counted moves of the wash and the towel (the float sums, the nozzle's band, a towel let go).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/core/ref.h"
#include "tests/game/level4_fixture.h"

namespace level4test {
namespace {

using State = cycle_view::CycleState;
using Sounds = std::vector<std::string>;

TEST_F(CycleTest, TheEntranceAndFirstLineRunToTheFrameAndTheHosePipeOpensAtTenSeconds) {
  PW_REQUIRE_ASSETS();
  expectTimeline({{0, "effect", "preload", "cheer.mp3"},
                  {0, "effect", "preload", "Claping.mp3"},
                  {0, "effect", "preload", "NFF-clock-tick.mp3"},
                  {0, "effect", "preload", "Button_Pick_Up_Sound].mp3"},
                  {0, "setting", "set", "level5"},
                  {0, "effect", "play", "Button_Pick_Up_Sound].mp3"}});
  EXPECT_TRUE(pw::Settings::instance().getBool("level5", false));

  // What the entrance and the story leave in view takes no touch: the faucet and seat crack wait
  // at 250, the bicycle waits for the wash, and the hose pipe, on its way in, waits for the end
  // of its fade.
  stepTo(8);
  for (const pw::Sprite* n : {cycle->faucet, cycle->seat_crack, cycle->chain_sprite}) tapAt(at(n));
  stepTo(9.9);
  tapAt(at(cycle->hose_pipe));
  EXPECT_EQ(cycle->cycle_state, State::kWaitHosePipe);
  EXPECT_EQ(cycle->faucet->opacity(), cycle_view::kWaiting);
  EXPECT_EQ(cycle->m.popup_dimmer->isVisible(), false);
  EXPECT_EQ(countEvents("effect", "play", "Button_Drop_Sound.mp3"), 0);

  expectInFrame(
      10, [&] { return cycle->hose_pipe->opacity() == kit::kReady; }, "the hose pipe ready");
  EXPECT_EQ(at(cycle->hose_pipe), pw::Vec2(934, 326));
  EXPECT_TRUE(cycle->m.pointer_hand->isVisible());
  expectTimeline({{0.2, "music", "play", "background2_2final.mp3"},
                  {3, "effect", "stop_all", ""},
                  {4.1, "music", "play", "cycle_view.mp3"},
                  {9, "music", "play", "background2_2final.mp3"}});
  EXPECT_EQ(at(cycle->boy_skeleton), pw::Vec2(153, 604));
  EXPECT_EQ(cycle->boy_skeleton->currentAnimation(), "cleaning-view-boy-brething");
  EXPECT_EQ(at(cycle->m.story_panel), pw::Vec2(517, -100));
}

// The boy who walks in stands in front of the bicycle's pictures (the front wheel would hide his
// legs) and behind the faucet, the hose, the close-ups' dimmer and the tools.
TEST_F(CycleTest, TheBoyIsDrawnOverTheBicycleAndUnderTheTools) {
  PW_REQUIRE_ASSETS();
  const auto& order = cycle->children();
  auto drawnAt = [&](const pw::Node* node) {
    return std::find(order.begin(), order.end(), node) - order.begin();
  };
  const auto boy = drawnAt(cycle->boy_skeleton);
  for (const pw::Node* under :
       {cycle->puncture_tyre_1, cycle->puncture_tyre_2, cycle->cycle_sprite, cycle->stearing_sprite,
        cycle->chain_sprite, cycle->tyres_disk, cycle->dust_sprite, cycle->water_sprite})
    EXPECT_LT(drawnAt(under), boy);
  for (const pw::Node* over : {cycle->faucet, cycle->water_hose, cycle->m.popup_dimmer,
                               cycle->trolly_item, cycle->pump, cycle->oil_bottle})
    EXPECT_GT(drawnAt(over), boy);
}

// The more-games button asks for the page before its sound; the level button pauses the level
// under the exit popup, and a back key then adds no second one.
TEST_F(CycleTest, TheHudButtons) {
  PW_REQUIRE_ASSETS();
  clearEvents();
  tapAt({980, 43});
  std::vector<std::string> order;
  for (const pwtest::Event& e : log().events)
    if ((e.kind == "ad" && e.name == "moreApps") || (e.kind == "effect" && e.op == "play"))
      order.push_back(e.name);
  EXPECT_EQ(order, (std::vector<std::string>{"moreApps", "button_touch.mp3"}));

  tapAt({51, 43});
  EXPECT_NE(open_check, 0);
  EXPECT_TRUE(pw::Director::instance().isPaused());
  const size_t children = cycle->children().size();
  keyBack();
  EXPECT_EQ(cycle->children().size(), children);
}

// One tick a character, spaces included: the first line's 50 characters (its trailing blank too)
// take 5 s from 4 s on; its last letter shows at 8.9 s.
TEST_F(CycleTest, TheFirstLineIsTypedOneCharacterATick) {
  PW_REQUIRE_ASSETS();
  pw::Label* line = cycle->m.story_label;
  ASSERT_EQ(line->stringLength(), 50);
  const int last = 48;  // the full stop; the blank after it has no letter
  ASSERT_TRUE(line->letterAt(0) && line->letterAt(last));
  EXPECT_EQ(line->letterAt(last + 1), nullptr);
  // Typing turns a letter black; start them white to see which were typed.
  for (int i = 0; i <= last; ++i)
    if (pw::Sprite* s = line->letterAt(i)) s->setColor({255, 255, 255});
  auto typed = [&](int i) { return line->letterAt(i)->color() == pw::Color3B{0, 0, 0}; };
  expectInFrame(
      4.1, [&] { return typed(0); }, "the first letter");
  expectInFrame(
      8.9, [&] { return typed(last); }, "the last letter");
  stepTo(9.1);
  EXPECT_FALSE(cycle->isScheduled<&cycle_view::type>());
  EXPECT_EQ(cycle->type_index, 0);
}

TEST_F(CycleTest, EveryStateIsEnteredOnceInPlayOrderAndTheNextButtonLeadsOn) {
  PW_REQUIRE_ASSETS();
  std::vector<int> states = {cycle->cycle_state};
  for (int t = kHosePipe; t < kFinished; ++t) {
    ASSERT_TRUE(until(
        [&] {
          if (states.back() != cycle->cycle_state) states.push_back(cycle->cycle_state);
          return ready(t);
        },
        40))
        << "task " << t;
    play(t);
    if (states.back() != cycle->cycle_state) states.push_back(cycle->cycle_state);
  }
  // Spraying and holding the towel last only while the finger is down (their own tests).
  const std::vector<int> order = {State::kWaitHosePipe, State::kWaitFaucet, State::kWaitNozzle,
                                  State::kWashed,       State::kTowelReady, State::kDried,
                                  State::kChainReady,   State::kChainOpen,  State::kChainRepaired,
                                  State::kSeatReady};
  EXPECT_EQ(states, order);
  EXPECT_EQ(next_level, 4);
  EXPECT_EQ(cycle->pattern_count, 3);
  for (const pw::Sprite* tyre : {cycle->puncture_tyre_1, cycle->puncture_tyre_2})
    EXPECT_EQ(tyre->imageName(), "tyre.png");
  EXPECT_EQ(cycle->popup_chain->imageName(), "popup-chain-3.png");
  EXPECT_EQ(cycle->chain_sprite->imageName(), "cycle-chain-2.png");
  EXPECT_EQ(cycle->cream_clock->imageName(), "clock-12.png");
  pw::RefPtr<cycle_view> keep(cycle);
  tapAt({980, 583});
  stepFrames(1);
  EXPECT_EQ(runningClass(), "Loading_AD");
}

// 238 counted moves: the percentage adds 0.4 in double and is stored as a float each time, so it
// reaches 95 (95.2) on the 238th; the dust has gone one step lower each time, the water up.
TEST_F(CycleTest, TheWashCountsEveryMoveOnTheDustAndEndsOnTheTwoHundredAndThirtyEighth) {
  PW_REQUIRE_ASSETS();
  playTo(kNozzle);
  down(569, 100);
  EXPECT_EQ(cycle->cycle_state, State::kSpraying);
  float expected = 0;
  for (int i = 0; i < 237; ++i) expected = static_cast<float>(expected + 0.4);
  sweep(237, 100);
  EXPECT_EQ(progress(), expected);
  EXPECT_LT(progress(), 95);
  EXPECT_EQ(cycle->dust_sprite->opacity(), 255 - 237);
  EXPECT_EQ(cycle->water_sprite->opacity(), 237);
  EXPECT_EQ(cycle->cycle_state, State::kSpraying);

  const Sounds last = playedBy([&] { move(640, 100); });
  EXPECT_EQ(last, (Sounds{"praise", "star.mp3"}));
  EXPECT_EQ(cycle->cycle_state, State::kWashed);
  EXPECT_EQ(progress(), 0);
  EXPECT_EQ(cycle->dust_sprite->opacity(), 0);
  EXPECT_EQ(cycle->water_sprite->opacity(), 255);
  EXPECT_FALSE(cycle->water_hose->isVisible());
  EXPECT_EQ(cycle->faucet->imageName(), "faucet-1.png");
  // The spray sound: started paused, resumed by the first contact, stopped at the end.
  const auto effects = findEvents("effect", [&](const pwtest::Event& e) {
    return e.args == std::to_string(cycle->shower_sound_id) && e.op != "play";
  });
  ASSERT_GE(effects.size(), 3u);
  EXPECT_EQ(effects.front().op, "pause");
  EXPECT_EQ(effects[1].op, "resume");
  EXPECT_EQ(effects.back().op, "stop");
  // The hose pipe leaves and brings the towel and the bar back, 2 s after the last move.
  mark();
  expectInFrame(
      2, [&] { return ready(kTowel); }, "the towel");
  EXPECT_EQ(at(cycle->m.progress_back), pw::Vec2(40, 387));
}

// The nozzle follows the finger sideways only inside [430, 721]: past the right end it stops at
// 719, and from there a drag to 720 is still taken; at the left end it stops at 430.
TEST_F(CycleTest, TheNozzleStaysInsideItsBand) {
  PW_REQUIRE_ASSETS();
  playTo(kNozzle);
  down(569, 100);
  const struct {
    float touchX, nozzleX;
  } rows[] = {{600, 600}, {900, 719}, {720, 720}, {721, 719}, {300, 430},
              {200, 430}, {429, 430}, {431, 431}, {500, 500}};
  for (const auto& row : rows) {
    move(row.touchX, 300);
    EXPECT_EQ(cycle->water_hose->positionX(), row.nozzleX) << "touch at x " << row.touchX;
    EXPECT_EQ(cycle->water_hose->positionY(), 38);
  }
  // The nozzle stays where it was let go, and a touch on it there sprays on.
  up(500, 300);
  EXPECT_EQ(cycle->water_hose->positionX(), 500);
  const float before = progress();
  down(500, 100);
  move(520, 700);
  EXPECT_EQ(cycle->water_hose->positionX(), 520);
  EXPECT_GT(progress(), before);
}

// However the finger leaves the nozzle mid-wash (lifted, or its touch ended by the exit popup
// that the back key or a second finger on the level button opens), the spray and its loop stop
// there; a drag that does not start on the nozzle sprays nothing, and a touch on the nozzle
// starts a new loop that washes on from where the bar was.
TEST_F(CycleTest, TheSprayStopsWhenTheNozzleIsLetGo) {
  PW_REQUIRE_ASSETS();
  const struct {
    const char* how;
    std::function<void()> leave;
  } ways[] = {
      {"lifted", [&] { up(640, 100); }},
      {"the back key mid-drag", [&] { keyBack(); }},
      {"a second finger on the level button", [&] { down(51, 43, 2); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    cycle = restart<cycle_view>("cycle_view");
    next_ = kHosePipe;
    playTo(kNozzle);
    down(569, 100);
    sweep(100, 100);  // the last move leaves the nozzle at 480
    const unsigned firstLoop = cycle->shower_sound_id;
    const float halfway = progress();
    way.leave();
    if (open_check != 0) {
      up(640, 100);
      down(907, 487);  // No
      up(907, 487);
      up(51, 43, 2);
    }
    ASSERT_EQ(open_check, 0);
    EXPECT_EQ(cycle->cycle_state, State::kWaitNozzle);
    EXPECT_EQ(cycle->hose_water->numberOfRunningActions(), 0u);
    EXPECT_EQ(findEvents("effect",
                         [&](const pwtest::Event& e) {
                           return e.op == "stop" && e.args == std::to_string(firstLoop);
                         })
                  .size(),
              1u);
    stepFrames(30);
    down(100, 700);
    sweep(20, 700);
    up(640, 700);
    EXPECT_EQ(progress(), halfway);
    EXPECT_EQ(cycle->water_hose->positionX(), 480);

    const Sounds again = playedBy([&] { down(480, 100); });
    EXPECT_EQ(again, (Sounds{"Button_Drop_Sound.mp3", "shower.mp3 loop"}));
    EXPECT_NE(cycle->shower_sound_id, firstLoop);
    EXPECT_EQ(cycle->hose_water->numberOfRunningActions(), 1u);
    sweep(138, 100);
    EXPECT_EQ(cycle->cycle_state, State::kWashed);
  }
}

TEST_F(CycleTest, TheTowelDriesFromFullWetnessAndGoesBackWhenLetGo) {
  PW_REQUIRE_ASSETS();
  playTo(kTowel);
  // Let go before it is dry (even away from the water): it goes home and the rub sound stops.
  down(923, 202);
  const unsigned firstRub = cycle->towel_sound_id;
  sweep(100, 300);
  const float halfway = progress();
  const Sounds letGo = playedBy([&] { up(100, 700); });
  EXPECT_EQ(letGo, Sounds{"woosh.mp3"});
  EXPECT_EQ(cycle->cycle_state, State::kTowelReady);
  EXPECT_EQ(at(cycle->towel), pw::Vec2(923, 202));
  EXPECT_EQ(at(cycle->m.pointer_hand), pw::Vec2(831, 184));
  EXPECT_EQ(findEvents("effect",
                       [&](const pwtest::Event& e) {
                         return e.op == "stop" && e.args == std::to_string(firstRub);
                       })
                .size(),
            1u);
  // The bar and the water keep what was done; the next touch starts a new rub sound.
  EXPECT_EQ(progress(), halfway);
  EXPECT_EQ(cycle->water_sprite->opacity(), 255 - 100);
  down(923, 202);
  EXPECT_NE(cycle->towel_sound_id, firstRub);
  sweep(137, 300);
  EXPECT_EQ(cycle->cycle_state, State::kTowelHeld);
  EXPECT_EQ(cycle->water_sprite->opacity(), 255 - 237);
  move(640, 300);
  EXPECT_EQ(cycle->cycle_state, State::kDried);
  EXPECT_EQ(cycle->water_sprite->opacity(), 0);
  EXPECT_EQ(at(cycle->towel), pw::Vec2(923, 202));
  mark();
  expectInFrame(
      1, [&] { return cycle->cycle_state == State::kChainReady; }, "the chain");
}

}  // namespace
}  // namespace level4test
