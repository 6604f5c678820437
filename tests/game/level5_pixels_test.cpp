// The colouring page as the renderer draws it: paint shows over the white page, under the black
// lines of the outline, and nowhere off the strokes; nothing of the close-up's board hides it.
// Drawn by the GL renderer into a headless context (skipped, with the reason, where there is
// none).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/png_decode.h"
#include "engine/render/gl_renderer.h"
#include "tests/game/level5_fixture.h"

namespace level5test {
namespace {

constexpr int kW = 1024, kH = 768;
// The outline picture lies centred on (542, 373) at its own size once the page is open.
constexpr pw::Vec2 kPageCentre{542, 373};

class PaintPixels : public HomeworkTest {
 public:
  void SetUp() override {
    HomeworkTest::SetUp();
    if (IsSkipped() || HasFatalFailure() || !hw) return;
    std::string error;
    gl = pw::HeadlessGl::create(kW, kH, &error);
    if (!gl) GTEST_SKIP() << "no headless GL, drawing is not checked: " << error;
    const std::string path = std::string(std::getenv("PEBBLEWICK_ASSETS")) + "/outline.png";
    ASSERT_TRUE(pw::decodePng(path, outline, &error)) << error;
  }

  void draw() {
    gl->makeCurrent();
    pw::GlRenderer& r = gl->renderer();
    r.beginFrame(pw::Size(kW, kH), pw::Size(kW, kH));
    pw::Director::instance().drawScene(r);
    r.endFrame();
    pixels = r.readPixels(kW, kH);
  }
  // The drawn pixel whose bottom-left corner is the design point (x, y).
  pw::Color4B at(int x, int y) const {
    const size_t i = (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // The outline's alpha over the design pixel (x, y) (-1 off the picture).
  int outlineAlpha(int x, int y) const {
    const int ix = x - static_cast<int>(kPageCentre.x) + outline.width / 2;
    const int iy = static_cast<int>(kPageCentre.y) + outline.height / 2 - 1 - y;
    if (ix < 0 || iy < 0 || ix >= outline.width || iy >= outline.height) return -1;
    return outline.rgba[(static_cast<size_t>(iy) * outline.width + ix) * 4 + 3];
  }
  // Whether the outline is solid (alpha 250 or more) or clear (0) over (x, y) and every pixel
  // within `margin` of it.
  bool outlineAround(int x, int y, bool solid, int margin) const {
    for (int dy = -margin; dy <= margin; ++dy)
      for (int dx = -margin; dx <= margin; ++dx) {
        const int a = outlineAlpha(x + dx, y + dy);
        if (solid ? a < 250 : a != 0) return false;
      }
    return true;
  }

  std::unique_ptr<pw::HeadlessGl> gl;
  pw::PngPixels outline;
  std::vector<uint8_t> pixels;
};

static bool near(pw::Color4B got, pw::Color4B want, int tolerance = 6) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  return d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
         d(got.b, want.b) <= tolerance;
}

TEST_F(PaintPixels, PaintLiesOverThePageAndUnderTheOutline) {
  PW_REQUIRE_ASSETS();
  openColoring();
  pick(8);  // red (255, 0, 11)
  step(0.6);
  // A band of paint 40 points high across the whole page.
  for (int y = 120; y <= 620; y += 250)
    for (float row = -10; row <= 10; row += 10) stroke({230, y + row}, {850, y + row}, 62);
  step(0.1);
  draw();

  const pw::Color4B red{255, 0, 11, 255};
  int under = 0, over = 0;
  for (int y : {120, 370, 620}) {
    for (int x = 240; x <= 840; ++x) {
      if (outlineAround(x, y, true, 1)) {
        ++under;
        EXPECT_LT(at(x, y).r, 90) << "the outline's line is drawn over the paint at " << x << ", "
                                  << y;
      } else if (outlineAround(x, y, false, 2)) {
        ++over;
        EXPECT_TRUE(near(at(x, y), red))
            << "paint over the page at " << x << ", " << y << ": " << int(at(x, y).r) << " "
            << int(at(x, y).g) << " " << int(at(x, y).b);
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(under, 10) << "the band crosses some of the outline's lines";
  EXPECT_GT(over, 1000);
  // Off the strokes the page shows, white (a warm white) and unpainted.
  for (pw::Vec2 p : {pw::Vec2{300, 250}, pw::Vec2{700, 500}}) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (outlineAround(x, y, false, 2)) {
      const pw::Color4B c = at(x, y);
      EXPECT_TRUE(c.r > 230 && c.g > 230 && c.b > 220)
          << x << ", " << y << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
  }
}

// Across a lost GL context (a phone pausing the app) pictures from the pack, the typed line's
// glyphs and the page's paint all come back: the frame after the loss is the frame before it.
TEST_F(PaintPixels, EveryStageDrawsTheSameFrameAfterALostContext) {
  PW_REQUIRE_ASSETS();
  auto sameAfterALoss = [this](const char* moment) {
    SCOPED_TRACE(moment);
    draw();
    const std::vector<uint8_t> before = pixels;
    std::string error;
    ASSERT_TRUE(gl->remakeContext(&error)) << error;
    draw();
    EXPECT_TRUE(pixels == before) << "the frame after the loss differs";
  };
  step(3);  // the mother's typed line and the characters
  sameAfterALoss("the story's opening");
  openColoring();
  pick(8);
  step(0.6);
  for (float y = 150; y <= 600; y += 150) stroke({260, y}, {820, y + 40}, 40);
  step(0.2);
  sameAfterALoss("the painted page");
  // Paint after the loss goes onto the tiles the new context uploaded.
  stroke({300, 620}, {800, 130}, 40);
  step(0.2);
  sameAfterALoss("more paint after a loss");
}

}  // namespace
}  // namespace level5test
