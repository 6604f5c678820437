// The window across a lost GL context, as SDL reports it on a phone: the context the window made
// is gone, SDL has made a new one current and sends SDL_RENDER_DEVICE_RESET. The window's next
// frame shows what the frame before the loss showed. Runs on SDL's offscreen video driver (GL
// through EGL, no display); skipped, with the reason, where that driver has no GL.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/png_decode.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/text/label.h"
#include "engine/ui/draw_node.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

class WindowContextLoss : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver) chosenDriver = driver;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = SdlWindow::open("context loss", kW, kH, &error);
    if (!window) GTEST_SKIP() << "no offscreen SDL window with GL: " << error;
    // The design space is the window's pixels, so that every point of the scene is a pixel.
    auto view = std::make_unique<View>("window", window->pixelSize());
    view->setDesignResolution(window->pixelSize());
    director().setView(std::move(view));
  }
  void TearDown() override {
    ImageCache::instance().purge();
    RenderTest::TearDown();
    window.reset();
    if (chosenDriver)
      ::setenv("SDL_VIDEODRIVER", chosenDriver->c_str(), 1);
    else
      ::unsetenv("SDL_VIDEODRIVER");
  }
  PngPixels shot(const std::string& name) {
    std::string error;
    const std::string path = (dir / name).string();
    EXPECT_TRUE(window->screenshot(path, &error)) << error;
    PngPixels px;
    EXPECT_TRUE(decodePng(path, px, &error)) << error;
    return px;
  }

  std::unique_ptr<SdlWindow> window;
  std::optional<std::string> chosenDriver;
};

TEST_F(WindowContextLoss, TheFrameAfterADeviceResetEqualsTheFrameBefore) {
  picture("face.png", 24, 20, [](int x, int y) {
    return Color4B{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 12), 90, 255};
  });
  sprite("face.png", {6, 20});
  DrawNode* paint = DrawNode::create();
  scene->addChild(paint);
  paint->drawDot({40, 20}, 10, {1, 0.5f, 0, 1});
  const PngPixels before = shot("before.png");
  size_t inked = 0;
  for (size_t i = 0; i < before.rgba.size(); i += 4) inked += before.rgba[i] || before.rgba[i + 1];
  ASSERT_GT(inked, 400u) << "the picture and the paint should show";

  // What SDL does on a phone whose context went: a new one made current, the old one gone.
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  SDL_GLContext old = SDL_GL_GetCurrentContext();
  ASSERT_TRUE(w && old);
  SDL_GLContext fresh = SDL_GL_CreateContext(w);
  ASSERT_TRUE(fresh) << SDL_GetError();
  SDL_GL_DeleteContext(old);
  SDL_GL_MakeCurrent(w, fresh);
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&reset);
  window->run([] { return false; });  // takes the window's events, draws nothing

  const PngPixels after = shot("after.png");
  EXPECT_EQ(after.width, before.width);
  EXPECT_TRUE(after.rgba == before.rgba) << "the frame after the reset differs";
}

}  // namespace
}  // namespace pw::testing
