// What the ad stand-in draws, through the director's overlay into a headless GL target: each ad
// lands at its window-pixel rectangle (origin top left) whatever the design space. Skips where no
// headless GL context can be had.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene.h"
#include "platform/desktop/ad_standin.h"

namespace desktop {
namespace {

constexpr int kW = 200, kH = 150;

class AdStandinDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    gl = pw::HeadlessGl::create(kW, kH, &error);
    if (!gl) GTEST_SKIP() << "no headless GL: " << error;
    pw::Director& d = pw::Director::instance();
    d.reset();
    auto view = std::make_unique<pw::View>("test", pw::Size(kW, kH));
    view->setDesignResolution(pw::Size(1024, 768));
    d.setView(std::move(view));
    d.runWithScene(pw::Scene::create());
    ads.attach();
  }
  void TearDown() override { pw::Director::instance().reset(); }

  void call(const std::string& method, const std::string& sig = "()V",
            std::vector<pw::BridgeArg> args = {}) {
    ASSERT_TRUE(ads.callStaticVoid(AdStandin::kBridgeClass, method, sig, args)) << method;
  }
  void draw() {
    gl->makeCurrent();
    pw::GlRenderer& r = gl->renderer();
    r.beginFrame(pw::Size(kW, kH), pw::Size(1024, 768));
    pw::Director::instance().drawScene(r);
    r.endFrame();
    pixels = r.readPixels(kW, kH);
  }
  // Pixel (x, y), y from the top.
  pw::Color4B at(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  static bool black(pw::Color4B c) { return c.r < 8 && c.g < 8 && c.b < 8; }

  std::unique_ptr<pw::HeadlessGl> gl;
  AdStandin ads{AdStandinConfig{50, 0, true, 3}};
  std::vector<uint8_t> pixels;
};

TEST_F(AdStandinDrawTest, AdsLandOnTheirPixelRectangles) {
  call("bannerAdTop");
  call("showIconAd", "(IIII)V", {10, 100, 30, 30});
  draw();
  pw::Color4B banner = at(100, 3), icon = at(25, 115);
  EXPECT_TRUE(banner.b > 120 && banner.r < 90) << int(banner.r) << "," << int(banner.b);
  EXPECT_TRUE(icon.r > 120 && icon.b < 60) << int(icon.r) << "," << int(icon.b);
  EXPECT_TRUE(black(at(100, 60)));  // below the 50-pixel banner
  EXPECT_TRUE(black(at(45, 115)));  // right of the icon
  EXPECT_TRUE(black(at(25, 95)));   // above the icon

  call("showIconAd", "(IIII)V", {0, kH, 0, 0});
  call("hideBanner");
  call("interstitialAd");
  draw();
  EXPECT_FALSE(black(at(100, 60)));
  EXPECT_FALSE(black(at(3, 146)));  // the whole window, down to its bottom-left corner
}

}  // namespace
}  // namespace desktop
