// Progress bars: the percentage is the float the game adds up (its thresholds depend on it), and
// the bar draws the part of its picture that the midpoint and change rate reveal: bottom-up for
// the task bars, left to right for the loading bar, from the bottom for the title picture.

#include "engine/ui/progress_bar.h"
#include "tests/engine/ui_fixture.h"

namespace pw::testing {
namespace {

using ProgressBarTest = UiTest;

TEST_F(ProgressBarTest, PercentageAddsUpInFloatAsTheGameExpects) {
  ProgressBar* bar = ProgressBar::create(Sprite::create());
  // The game adds a double step to the float it reads back; the sum is stored as a float.
  for (int i = 0; i < 500; ++i) bar->setPercentage(bar->percentage() + 0.19);
  EXPECT_GE(bar->percentage(), 95.0f);
  double exact = 0;
  for (int i = 0; i < 500; ++i) exact += 0.19;
  EXPECT_LT(exact, 95.0) << "in doubles the same additions stop short of the threshold";

  bar->setPercentage(0);
  for (int i = 0; i < 237; ++i) bar->setPercentage(bar->percentage() + 0.4);
  EXPECT_LT(bar->percentage(), 95.0f);
  bar->setPercentage(bar->percentage() + 0.4);
  EXPECT_GE(bar->percentage(), 95.0f) << "238 wiping moves fill the bar";

  bar->setPercentage(33.3f);
  EXPECT_EQ(bar->percentage(), 33.3f);
  bar->setPercentage(150);
  EXPECT_EQ(bar->percentage(), 100.0f);
  bar->setPercentage(-5);
  EXPECT_EQ(bar->percentage(), 0.0f);
}

TEST_F(ProgressBarTest, DrawsTheRevealedPartOfItsPicture) {
  solid("bar.png", 40, 20, {255, 0, 0, 255});
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    float percent;
    Rect revealed;                // picture pixels, origin bottom left
    float u0, u1, vTop, vBottom;  // texture coordinates, v from the top
  };
  // clang-format off
  const Case cases[] = {
      {"task bar fills bottom-up", {1, 0}, {0, 1}, 25, {0, 0, 40, 5}, 0, 1, 0.75f, 1},
      {"loading bar fills left to right", {0, 1}, {1, 0}, 25, {0, 0, 10, 20}, 0, 0.25f, 0, 1},
      {"title picture, midpoint clamped", {1, -1}, {0, 1}, 50, {0, 0, 40, 10}, 0, 1, 0.5f, 1},
      {"grows from the right", {1, 1}, {1, 0}, 25, {30, 0, 10, 20}, 0.75f, 1, 0, 1},
      {"grows both ways from the middle", {0.5f, 0.5f}, {1, 1}, 50, {10, 5, 20, 10},
       0.25f, 0.75f, 0.25f, 0.75f},
      {"full", {1, 0}, {0, 1}, 100, {0, 0, 40, 20}, 0, 1, 0, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressBar* bar = ProgressBar::create("bar.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition(100, 200);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    scene->addChild(bar);
    EXPECT_EQ(bar->contentSize(), Size(40, 20));
    EXPECT_EQ(bar->revealedRect(), c.revealed);

    auto quads = drawFrame();
    ASSERT_EQ(quads.size(), 1u);
    const Rect want(100 + c.revealed.minX(), 200 + c.revealed.minY(), c.revealed.size.width,
                    c.revealed.size.height);
    EXPECT_EQ(quads[0].rect(), want);
    EXPECT_FLOAT_EQ(quads[0].v[0].u, c.u0);
    EXPECT_FLOAT_EQ(quads[0].v[3].u, c.u1);
    EXPECT_FLOAT_EQ(quads[0].v[3].v, c.vTop);
    EXPECT_FLOAT_EQ(quads[0].v[0].v, c.vBottom);
    bar->removeFromParent();
  }
}

TEST_F(ProgressBarTest, EmptyOrMissingPictureDrawsNothing) {
  solid("bar.png", 40, 20, {255, 0, 0, 255});
  ProgressBar* empty = ProgressBar::create("bar.png");
  empty->setMidpoint({1, 0});
  empty->setBarChangeRate({0, 1});
  empty->setPercentage(0);
  scene->addChild(empty);
  ProgressBar* missing = ProgressBar::create("nosuch.png");
  missing->setPercentage(50);
  scene->addChild(missing);
  EXPECT_TRUE(drawFrame().empty());
  EXPECT_TRUE(reported("nosuch.png", "missing"));
}

}  // namespace
}  // namespace pw::testing
