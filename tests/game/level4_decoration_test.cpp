// The decoration and the level's end on the fixed clock: the buttons out of reach until the second
// story ends, one press a tick, the five pictures of a button and the wrap to the first, the end
// in the touch that uses the last button, and what every later touch does (the sound and
// next_level again, the pattern count back to 3, and still one pulse on the next button).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "tests/game/level4_fixture.h"

namespace level4test {
namespace {

using Sounds = std::vector<std::string>;

class DecorationTest : public CycleTest {
 protected:
  // Presses a button once the last press has been let through by a tick.
  Sounds press(pw::Sprite* button) {
    EXPECT_TRUE(until([&] { return cycle->decoration_lock == 0; }, 2));
    return playedBy([&] { tapAt(at(button)); });
  }
  int particles() const {
    int n = 0;
    for (const pw::Node* child : cycle->children())
      if (dynamic_cast<const pw::ParticleSystem*>(child)) ++n;
    return n;
  }
};

TEST_F(DecorationTest, TheButtonsSlideInOnlyWhenTheSecondStoryEnds) {
  PW_REQUIRE_ASSETS();
  playTo(kStrokeFour);
  mark();
  tapAt(at(cycle->pump_use));
  // The last stroke ends 1.6 s later; the line is spoken 2.1 s after that, and ends at 11.6 s.
  stepTo(11.5);
  EXPECT_EQ(cycle->pattern_button->positionX(), -100);
  EXPECT_EQ(playedBy([&] { tapAt({66, 524}); }), Sounds{});
  EXPECT_EQ(cycle->pattern_count, 1);
  EXPECT_EQ(cycle->decoration_lock, 0);
  expectInFrame(
      12.6, [&] { return ready(kDecoration); }, "the buttons in place");
  EXPECT_EQ(at(cycle->pattern_button), pw::Vec2(66, 524));
  EXPECT_EQ(at(cycle->color_button), pw::Vec2(66, 366));
  expectTimeline({{3.7, "music", "play", "cycle_decoration.mp3"},
                  {11.6, "music", "play", "background2_2final.mp3"}});
  EXPECT_EQ(at(cycle->m.story_panel), pw::Vec2(517, -100));
  EXPECT_EQ(cycle->story_label_second->stringLength(), 74);
  EXPECT_TRUE(cycle->isScheduled<&cycle_view::Touch_Method>());
}

// The buttons in the order they are first pressed: the first press of the third one ends the
// level in that same touch.
class EndOrder : public DecorationTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(EndOrder, TheFirstPressOfTheLastButtonEndsTheLevel) {
  PW_REQUIRE_ASSETS();
  playTo(kDecoration);
  pw::Sprite* buttons[] = {cycle->pattern_button, cycle->color_button, cycle->trolly_button};
  const std::vector<int>& order = GetParam();
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    const Sounds sounds = press(buttons[order[i]]);
    EXPECT_EQ(sounds, (Sounds{"starTouch.mp3", "coloring_selected.mp3"}));
    EXPECT_EQ(next_level, 0);
  }
  EXPECT_FALSE(cycle->m.next_button->isVisible());
  const Sounds last = press(buttons[order.back()]);
  EXPECT_EQ(last, (Sounds{"starTouch.mp3", "coloring_selected.mp3", "pop_up_open.mp3"}));
  EXPECT_EQ(next_level, 4);
  EXPECT_EQ(cycle->pattern_count, 3);
  EXPECT_EQ(cycle->color_count, 2);
  EXPECT_EQ(cycle->trolly_count, 2);
  EXPECT_TRUE(cycle->m.next_button->isVisible());  // the pulse's show, in the tap's frame
  EXPECT_EQ(cycle->pattern_sprite->imageName(), "pattern-1.png");
  EXPECT_EQ(cycle->color_sprite->imageName(), "color-1.png");
  EXPECT_EQ(cycle->trolly_item->imageName(), "trolly-item-1.png");
  for (const pw::Sprite* picture : {cycle->pattern_sprite, cycle->color_sprite, cycle->trolly_item})
    EXPECT_TRUE(picture->isVisible());
  // The level has no celebration of its own: no clapping, no cheering, no tick.
  EXPECT_EQ(countEvents("effect", "play", "Claping.mp3"), 0);
  EXPECT_EQ(countEvents("effect", "play", "cheer.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, EndOrder,
                         ::testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{2, 1, 0},
                                           std::vector<int>{1, 2, 0}));

// After the end every touch is the end again: the sound and next_level, and the pattern count
// back to 3 (so a pattern press always shows pattern 3). The next button keeps one pulse.
TEST_F(DecorationTest, EveryTouchAfterTheEndEndsItAgainButTheNextButtonPulsesOnce) {
  PW_REQUIRE_ASSETS();
  playTo(kFinished);
  did(kFinished);
  stepFrames(12);  // the last press's praise
  for (int i = 0; i < 20; ++i) {
    next_level = 0;
    EXPECT_EQ(playedBy([&] { tapAt({700, 650}); }), Sounds{"pop_up_open.mp3"});
    EXPECT_EQ(next_level, 4);
  }
  EXPECT_EQ(cycle->m.next_button->numberOfRunningActions(), 1u);
  EXPECT_EQ(cycle->pattern_count, 3);
  press(cycle->pattern_button);
  EXPECT_EQ(cycle->pattern_sprite->imageName(), "pattern-3.png");
  EXPECT_EQ(cycle->pattern_count, 3);
  // The pulse goes on between 0.5 and 0.6 of the button's size.
  float lo = 1, hi = 0;
  for (int f = 0; f < 30; ++f) {
    stepFrames(1);
    lo = std::min(lo, cycle->m.next_button->scale());
    hi = std::max(hi, cycle->m.next_button->scale());
  }
  EXPECT_FLOAT_EQ(lo, 0.5f);
  EXPECT_FLOAT_EQ(hi, 0.6f);
}

// One press a tick: a second press before the tick does nothing; a press reschedules the tick to
// every second, and the tick lets the next press through.
TEST_F(DecorationTest, OnePressATick) {
  PW_REQUIRE_ASSETS();
  playTo(kDecoration);
  // Right after a tick, a press locks the buttons for the whole second to the next one.
  press(cycle->color_button);
  ASSERT_TRUE(until([&] { return cycle->decoration_lock == 0; }, 1.2));
  mark();
  press(cycle->color_button);
  EXPECT_EQ(cycle->decoration_lock, 1);
  stepTo(0.9);
  EXPECT_EQ(playedBy([&] { tapAt(at(cycle->pattern_button)); }), Sounds{});
  EXPECT_EQ(cycle->pattern_count, 1);
  EXPECT_FALSE(cycle->pattern_sprite->isVisible());
  EXPECT_EQ(cycle->color_count, 3);
  EXPECT_TRUE(until([&] { return cycle->decoration_lock == 0; }, 0.2));
  // Within the frame the tick's exact cadence carries over.
  EXPECT_NEAR(sinceMark(), 1, kOneFrame + 1e-6);
  press(cycle->pattern_button);
  EXPECT_EQ(cycle->pattern_sprite->imageName(), "pattern-1.png");
}

// A button shows its five pictures in turn, then wraps to the first at the tick.
TEST_F(DecorationTest, FivePicturesThenTheFirstAgain) {
  PW_REQUIRE_ASSETS();
  playTo(kDecoration);
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    press(cycle->color_button);
    shown.push_back(cycle->color_sprite->imageName());
    if (i == 4) {
      EXPECT_EQ(cycle->color_count, 6);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"color-1.png", "color-2.png", "color-3.png",
                                             "color-4.png", "color-5.png", "color-1.png"}));
  EXPECT_EQ(next_level, 0);  // the other two were never used
  EXPECT_EQ(cycle->color_count, 2);
}

// Every press sparkles; finished sparkles leave the layer, so a child pressing on and on does
// not pile them up.
TEST_F(DecorationTest, FinishedSparklesLeaveTheLayer) {
  PW_REQUIRE_ASSETS();
  playTo(kDecoration);
  const int before = particles();
  for (int i = 0; i < 15; ++i) {
    press(cycle->trolly_button);
    press(cycle->color_button);
  }
  stepFrames(5 * 60);
  EXPECT_LE(particles(), before);
  ASSERT_TRUE(cycle->star_particle);
  ASSERT_TRUE(cycle->trolly_particle);
  EXPECT_EQ(cycle->trolly_particle->file(), "progressDoneParticles_final_edit.plist");
  EXPECT_EQ(at(cycle->trolly_particle.get()), pw::Vec2(932, 224));
}

}  // namespace
}  // namespace level4test
