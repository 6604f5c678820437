// The renderer on a desktop GL context (what the desktop window draws with where the driver has
// one): its shaders build there, and a scene of every kind of quad comes out byte for byte as on
// GL ES 2.

#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

using DesktopGl = RenderTest;

Color4B quarters(int x, int y) {
  if (y < 2) return x < 2 ? kRed : kGreen;
  return x < 2 ? kBlue : kWhite;
}

TEST_F(DesktopGl, DrawsTheSameFrameAsGlEs) {
  picture("quarters.png", 4, 4, quarters);
  picture("soft.png", 8, 8, [](int x, int y) {
    return Color4B{200, static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30),
                   static_cast<uint8_t>(40 + x * 25)};
  });
  solid("dim.png", 4, 4, Color4B{10, 20, 30, 255});
  // Plain, filtered (scaled and turned), tinted and faded, on a fractional position, and a
  // one-colour picture faded over the rest: each of the renderer's programs.
  sprite("quarters.png", {3, 30});
  Sprite* turned = sprite("quarters.png", {30, 24}, {0.5f, 0.5f});
  turned->setScale(2.5f);
  turned->setRotation(30);
  Sprite* tinted = sprite("soft.png", {40.4f, 5.6f});
  tinted->setColor(Color3B{255, 128, 64});
  tinted->setOpacity(180);
  Sprite* dim = sprite("dim.png", {0, 0});
  dim->setScale(16, 6);
  dim->setOpacity(100);
  draw();
  const std::vector<uint8_t> es = pixels;

  ImageCache::instance().purge();  // the textures belong to the context that goes
  std::string error;
  gl = HeadlessGl::create(kW, kH, &error, HeadlessGl::Api::Desktop);
  // A driver without desktop GL is no fault of ours; shaders that do not build there are.
  ASSERT_TRUE(gl || error.find("shader") == std::string::npos) << error;
  if (!gl) GTEST_SKIP() << "no desktop GL context, not compared: " << error;
  draw();
  ASSERT_EQ(pixels.size(), es.size());
  size_t differing = 0;
  for (size_t i = 0; i < es.size(); ++i) differing += pixels[i] != es[i];
  EXPECT_EQ(differing, 0u) << "bytes that differ from the GL ES frame";
  EXPECT_EQ(at(4, 31), kBlue);  // the frame is really drawn
}

}  // namespace
}  // namespace pw::testing
