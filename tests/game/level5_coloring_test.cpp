// The colouring page: where strokes leave paint and how much, the paint sound that follows the
// finger, reset (also in the middle of a stroke), the swatch markers across back and done, and
// the page that takes no touch while it closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "tests/game/level5_fixture.h"

namespace level5test {
namespace {

using Coloring = HomeworkTest;

// The page lies at (542, 373), 630 x 560: x 227..857, y 93..653. A move paints one dot per unit
// of its length while its current point is over the page, wherever the dots fall.
TEST_F(Coloring, StrokesPaintOnlyOverThePageAndOnlyWithAColour) {
  PW_REQUIRE_ASSETS();
  openColoring();
  stroke({300, 300}, {400, 300});
  EXPECT_EQ(dots(), 0u) << "no colour picked yet";
  EXPECT_EQ(countEvents("effect", "play", "paint_sound.mp3"), 0);

  pick(2);
  const struct {
    const char* what;
    pw::Vec2 from, to;
    int moves;
    size_t dots;
  } cases[] = {
      {"across the page, ten moves of 10", {300, 300}, {400, 300}, 10, 100},
      {"a move of 2.5 leaves three", {300, 300}, {302.5f, 300}, 1, 3},
      {"wholly outside the page", {900, 700}, {1000, 700}, 10, 0},
      {"leaving it: the moves ending at x 810..850", {800, 300}, {900, 300}, 10, 50},
      {"coming in: the moves ending at x 230..300", {150, 320}, {300, 320}, 15, 80},
      {"a finger that does not move", {400, 400}, {400, 400}, 3, 0},
  };
  for (const auto& c : cases) {
    const size_t before = dots();
    stroke(c.from, c.to, c.moves);
    EXPECT_EQ(dots() - before, c.dots) << c.what;
  }
}

TEST_F(Coloring, ThePaintSoundRunsWhileTheFingerPaints) {
  PW_REQUIRE_ASSETS();
  openColoring();
  pick(0);
  const unsigned id = hw->paint_sound_id;
  ASSERT_NE(id, 0u);
  // Started paused, and paused again as the finger leaves the swatch.
  EXPECT_EQ(opsOn(id), (std::vector<std::string>{"play", "pause", "pause"}));
  clearEvents();
  stroke({900, 700}, {1000, 700}, 2);
  EXPECT_EQ(opsOn(id), (std::vector<std::string>{"pause"})) << "off the page";
  clearEvents();
  stroke({300, 300}, {320, 300}, 2);
  EXPECT_EQ(opsOn(id), (std::vector<std::string>{"resume", "resume", "pause"}));

  // Another colour stops the loop of the one before: one paint loop at a time.
  pick(5);
  EXPECT_NE(hw->paint_sound_id, id);
  EXPECT_EQ(opsOn(id).back(), "stop");
  EXPECT_EQ(opsOn(hw->paint_sound_id), (std::vector<std::string>{"play", "pause", "pause"}));
}

// The paint loop belongs to the open page: back, done and the scene's going each stop it, so
// the exit popup's No, which resumes every paused effect, cannot wake it on the desk or in the
// next level. A page reopened after back paints with the kept colour and starts a loop again.
TEST_F(Coloring, NoPaintLoopOutlivesThePage) {
  PW_REQUIRE_ASSETS();
  pw::RefPtr<Home_work_view> keep;  // the layer outlives the scene change for the checks below
  const struct {
    const char* how;
    std::function<void()> close;
  } closes[] = {
      {"back", [&] { tapAt(kColoringBack); }},
      {"done", [&] { tapAt(kColoringDone); }},
      {"the next button",
       [&] {
         keep = hw;
         tapAt(kNextOnPage);
         step(0.1);
         ASSERT_EQ(runningClass(), "Loading_AD");
         keep = nullptr;  // the scene's last reference: the layer goes
       }},
  };
  for (const auto& c : closes) {
    restart();
    openColoring();
    pick(2);
    stroke({300, 300}, {400, 300});
    pick(7);
    step(0.6);
    ASSERT_EQ(livePaintLoops().size(), 1u) << c.how;
    c.close();
    EXPECT_TRUE(livePaintLoops().empty()) << c.how;
    if (runningClass() == "Home_work_view") {
      EXPECT_EQ(hw->paint_sound_id, 0u) << c.how;
    }
  }

  restart();
  openColoring();
  pick(4);
  tapAt(kColoringBack);
  step(1.2);
  tapAt(kColorChoice);
  step(1.1);
  clearEvents();
  stroke({300, 300}, {320, 300}, 2);
  ASSERT_NE(hw->paint_sound_id, 0u);
  EXPECT_EQ(livePaintLoops(), std::vector<unsigned>{hw->paint_sound_id});
  EXPECT_EQ(opsOn(hw->paint_sound_id).back(), "pause") << "paused when the finger lifts";
  EXPECT_EQ(dots(), 20u);
}

TEST_F(Coloring, ResetClearsThePaintAndThenWaitsHalfASecond) {
  PW_REQUIRE_ASSETS();
  openColoring();
  pick(8);
  stroke({300, 300}, {400, 300});
  ASSERT_GT(dots(), 0u);
  mark();
  EXPECT_EQ(playsOf([&] { press(kReset); }), std::vector<std::string>{"coloring_selected.mp3"});
  EXPECT_EQ(dots(), 0u);
  stepFrames(1);
  release(kReset);
  stepTo(0.25);
  EXPECT_TRUE(playsOf([&] { tapAt(kReset); }).empty()) << "locked";
  stepTo(0.5 - kOneFrame);
  EXPECT_TRUE(playsOf([&] { tapAt(kReset); }).empty()) << "still locked a frame before";
  EXPECT_EQ(playsOf([&] { tapAt(kReset); }), std::vector<std::string>{"coloring_selected.mp3"});

  // A second finger resets in the middle of a stroke: what was painted goes, the stroke goes on.
  step(0.6);
  press({300, 500}, 2);
  drag({350, 500}, 2);
  ASSERT_EQ(dots(), 50u);
  tapAt(kReset);
  EXPECT_EQ(dots(), 0u);
  drag({380, 500}, 2);
  release({380, 500}, 2);
  EXPECT_EQ(dots(), 30u);
}

// After back the same colour paints at once on the reopened page, while done and next wait at
// scale 0 for a touch on a swatch; after done the swatch in use cannot be picked first.
TEST_F(Coloring, TheSwatchMarkersAcrossBackAndDone) {
  PW_REQUIRE_ASSETS();
  openColoring();
  pick(3);
  EXPECT_EQ(hw->swatches[3]->opacity(), View::kSelected);
  step(0.6);
  tapAt(kColoringBack);
  step(1.2);
  ASSERT_EQ(hw->book_state, View::kBookOpen);
  tapAt(kColorChoice);
  step(1.1);
  stroke({300, 300}, {310, 300}, 1);
  EXPECT_EQ(dots(), 10u) << "painting with the colour from before, no swatch touched";
  EXPECT_EQ(hw->color_done_button->scale(), 0);
  EXPECT_EQ(hw->m.next_button->scale(), 0);
  tapAt(kColoringDone);
  EXPECT_EQ(hw->coloring_state, View::kColoringOpen) << "a done button at scale 0 takes no touch";

  pick(3);  // already selected: nothing new
  EXPECT_EQ(hw->color_done_button->scale(), 0);
  pick(6);
  step(0.6);
  EXPECT_EQ(hw->swatches[3]->opacity(), 255);
  tapAt(kColoringDone);
  EXPECT_EQ(hw->swatches[6]->opacity(), View::kPlaced);
  step(1.2);
  tapAt(kColorChoice);
  step(1.1);
  EXPECT_TRUE(playsOf([&] { pick(6); }).empty()) << "the used swatch waits";
  pick(1);
  EXPECT_EQ(hw->swatches[6]->opacity(), 255) << "picking another frees it";
  EXPECT_EQ(hw->swatches[1]->opacity(), View::kSelected);
}

// The chosen colour is ringed on the panel: the ring sits on the swatch picked last, also on a
// page reopened after back, and goes away with the panel.
TEST_F(Coloring, TheChosenColourIsRinged) {
  PW_REQUIRE_ASSETS();
  openColoring();
  EXPECT_FALSE(hw->swatch_ring->isVisible()) << "no colour chosen yet";
  const auto ringAt = [&] {
    const pw::Size s = hw->swatch_ring->contentSize();
    return hw->swatch_ring->convertToWorldSpace({s.width / 2, s.height / 2});
  };
  const auto expectRingOn = [&](int swatch) {
    EXPECT_TRUE(hw->swatch_ring->isVisible());
    const pw::Vec2 c = ringAt(), want = View::kSwatchTable[swatch].at;
    EXPECT_NEAR(c.x, want.x, 0.5f) << "swatch " << swatch;
    EXPECT_NEAR(c.y, want.y, 0.5f) << "swatch " << swatch;
  };
  for (int swatch : {0, 6, 11, 3}) {
    pick(swatch);
    expectRingOn(swatch);
  }
  tapAt(kColoringBack);
  step(0.5);
  EXPECT_LT(hw->color_panel->scale(), 1) << "the ring closes with the panel";
  step(0.7);
  tapAt(kColorChoice);
  step(1.1);
  expectRingOn(3);
}

// Back clears the paint at once; for the second it takes the page to shrink away, neither its
// swatches nor the finger do anything there, so nothing is left over the open book.
TEST_F(Coloring, AClosingPageTakesNoColourAndNoPaint) {
  PW_REQUIRE_ASSETS();
  openColoring();
  pick(4);
  step(0.6);
  stroke({300, 300}, {400, 300});
  tapAt(kColoringBack);
  EXPECT_EQ(dots(), 0u);
  step(0.3);
  EXPECT_TRUE(playsOf([&] { tapAt(View::kSwatchTable[9].at); }).empty());
  stroke({500, 380}, {540, 380}, 4);
  EXPECT_EQ(dots(), 0u);
  step(1);
  EXPECT_EQ(hw->m.next_button->scale(), 0);
  EXPECT_EQ(at(hw->m.next_button), pw::Vec2(98, 678));
  EXPECT_EQ(hw->swatches[4]->opacity(), View::kSelected) << "the colour is kept";
}

}  // namespace
}  // namespace level5test
