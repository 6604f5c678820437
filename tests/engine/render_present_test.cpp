// A window's renderer shows a finished frame only when the next frame is about to draw (or when
// asked): the next frame's update and walk run while GL fills the last one. Whatever the order,
// the frame shown is always whole, shown once, and never touched by the next frame before it is.

#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

class Presenting : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    // What a window would swap to the screen: the framebuffer at the moment of presenting.
    gl->renderer().setPresent([this] {
      grab();
      shown.push_back({at(1, 1), at(9, 1)});
    });
  }
  void TearDown() override {
    if (gl) gl->renderer().setPresent(nullptr);
    RenderTest::TearDown();
  }
  std::vector<std::pair<Color4B, Color4B>> shown;  // pixels (1, 1) and (9, 1) of each frame
};

TEST_F(Presenting, AFinishedFrameIsShownWholeJustBeforeTheNextOneDrawsAndOnlyOnce) {
  solid("red.png", 4, 4, kRed);
  solid("green.png", 4, 4, kGreen);
  ImagePtr red = ImageCache::instance().get("red.png");
  ImagePtr green = ImageCache::instance().get("green.png");
  auto canvas = Image::fromPixels("canvas", 2, 2, std::vector<uint8_t>(16, 255));
  GlRenderer& r = gl->renderer();

  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  drawAt(r, *red, 0);
  drawAt(r, *canvas, 8);
  r.endFrame();
  EXPECT_TRUE(shown.empty()) << "a finished frame waits for the next one";

  // The next frame's walk: a picture that changed since the last frame goes up while another
  // picture's quads wait (a label typing a line), and nothing reaches the framebuffer yet.
  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  drawAt(r, *green, 0);
  for (size_t i = 0; i < 16; i += 4) (*canvas->pixels)[i] = 0;  // cyan
  ++canvas->version;
  drawAt(r, *canvas, 8);
  EXPECT_TRUE(shown.empty());
  grab();
  EXPECT_TRUE(near(at(1, 1), kRed)) << "the last frame is still whole in the framebuffer";
  EXPECT_TRUE(near(at(9, 1), kWhite));

  r.endFrame();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(near(shown[0].first, kRed)) << "shown before the next frame cleared it";
  EXPECT_TRUE(near(shown[0].second, kWhite)) << "with the picture as that frame drew it";
  EXPECT_EQ(r.drawCalls(), 2) << "the changed picture did not draw the frame in two parts";
  grab();
  EXPECT_TRUE(near(at(1, 1), kGreen));
  EXPECT_TRUE(near(at(9, 1), {0, 255, 255, 255}));

  r.presentNow();
  r.presentNow();
  ASSERT_EQ(shown.size(), 2u) << "a frame is shown once";
  EXPECT_TRUE(near(shown[1].first, kGreen));
  EXPECT_TRUE(near(shown[1].second, {0, 255, 255, 255}));

  // A frame without any quad still clears, after the last one is shown.
  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  r.endFrame();
  r.presentNow();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(near(shown[2].first, kBlack));
}

TEST_F(Presenting, APictureChangedBetweenTwoOfItsDrawsShowsTheLastFrameBeforeDrawingItsFirst) {
  solid("red.png", 4, 4, kRed);
  ImagePtr red = ImageCache::instance().get("red.png");
  auto canvas = Image::fromPixels("canvas", 2, 2, std::vector<uint8_t>(16, 255));
  GlRenderer& r = gl->renderer();
  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  drawAt(r, *red, 0);
  r.endFrame();

  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  drawAt(r, *canvas, 0);
  for (size_t i = 0; i < 16; i += 4) (*canvas->pixels)[i + 1] = 0;  // magenta
  ++canvas->version;
  drawAt(r, *canvas, 8);  // the white quad must be drawn before the picture goes up again
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(near(shown[0].first, kRed)) << "the last frame was shown before this one drew";
  r.endFrame();
  EXPECT_EQ(shown.size(), 1u);
  grab();
  EXPECT_TRUE(near(at(1, 1), kWhite)) << "the first quad shows the picture as it was";
  EXPECT_TRUE(near(at(9, 1), {255, 0, 255, 255}));
}

}  // namespace
}  // namespace pw::testing
