// Widgets as they come out of the renderer, where quad-level checks can hide faults: the side a
// progress bar reveals from, and a typed line that shows exactly its revealed letters and fades
// them smoothly.

#include <filesystem>

#include "engine/actions/action.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

using WidgetPixels = RenderTest;

TEST_F(WidgetPixels, ProgressBarsRevealFromTheSideTheyAreSetTo) {
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    Vec2 lit, dark;  // a point inside the revealed half and one outside it
  };
  const Case cases[] = {
      {"filling bottom-up", {0, 0}, {0, 1}, {10, 5}, {10, 35}},
      {"filling left to right", {0, 0}, {1, 0}, {5, 20}, {15, 20}},
      {"revealing a picture from the bottom", {1, 0}, {0, 1}, {10, 15}, {10, 25}},
  };
  solid("bar.png", 20, 40, kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressBar* bar = ProgressBar::create("bar.png");
    bar->setAnchorPoint({0, 0});
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(50);
    scene->addChild(bar);
    draw();
    EXPECT_TRUE(near(at(int(c.lit.x), int(c.lit.y)), kRed));
    EXPECT_TRUE(near(at(int(c.dark.x), int(c.dark.y)), kClear));
    bar->removeFromParent();
  }
}

class TypedLinePixels : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                               dir / "arial.ttf");
  }
  // What the last frame shows inside letter i's box on a 200 x 60 target: how many pixels are
  // lit and how bright the brightest is.
  struct Ink {
    int lit = 0, brightest = 0;
  };
  Ink inkIn(Label* l, int i) {
    Sprite* letter = l->letterAt(i);
    const Vec2 a = letter->convertToWorldSpace({0, 0});
    const Vec2 b =
        letter->convertToWorldSpace({letter->contentSize().width, letter->contentSize().height});
    Ink ink;
    for (int y = std::max(0, int(std::min(a.y, b.y))); y < std::min(60, int(std::max(a.y, b.y)));
         ++y)
      for (int x = std::max(0, int(std::min(a.x, b.x))); x < std::min(200, int(std::max(a.x, b.x)));
           ++x) {
        const int r = at(x, y).r;
        ink.lit += r > 100 ? 1 : 0;
        ink.brightest = std::max(ink.brightest, r);
      }
    return ink;
  }
  int litIn(Label* l, int i) { return inkIn(l, i).lit; }
  int brightestIn(Label* l, int i) { return inkIn(l, i).brightest; }
};

TEST_F(TypedLinePixels, ShowsExactlyTheRevealedLettersAndFadesThemOut) {
  Label* l = Label::createWithTTF("HHHH", "arial.ttf", 40);
  ASSERT_NE(l, nullptr);
  l->setAnchorPoint({0, 0});
  l->setPosition(10, 5);
  l->setOpacity(0);
  scene->addChild(l);
  draw(200, 60, Size(200, 60));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(litIn(l, i), 0) << "letter " << i;

  l->letterAt(0)->setOpacity(255);
  l->letterAt(1)->setOpacity(255);
  draw(200, 60, Size(200, 60));
  EXPECT_GT(litIn(l, 0), 20);
  EXPECT_GT(litIn(l, 1), 20);
  EXPECT_EQ(litIn(l, 2), 0);
  EXPECT_EQ(litIn(l, 3), 0);
  const int full = brightestIn(l, 0);
  EXPECT_GT(full, 240);

  // Half way through a one-second fade the revealed letters are at about half strength, and
  // the hidden ones stay hidden.
  l->runAction(fadeOut(1.0f));
  frames(30);
  draw(200, 60, Size(200, 60));
  EXPECT_NEAR(brightestIn(l, 0), 128, 16);
  EXPECT_EQ(litIn(l, 2), 0);
  frames(30);
  draw(200, 60, Size(200, 60));
  EXPECT_EQ(litIn(l, 0), 0);
  EXPECT_EQ(litIn(l, 1), 0);
}

}  // namespace
}  // namespace pw::testing
