// Drawing tests: the running scene of EngineTest drawn by the GL renderer into a headless
// context, with small pictures written as PNG files into a scratch pack folder. Skips (with the
// reason) where no EGL context can be had, so the suite stays green on such machines.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_context.h"
#include "engine/scene/sprite.h"
#include "tests/engine/core_fixture.h"
#include "tests/engine/pack_root.h"
#include "tests/support/temp_dir.h"

namespace pw::testing {

class RenderTest : public EngineTest {
 protected:
  static constexpr int kW = 64, kH = 48;
  static constexpr Color4B kClear{0, 0, 0, 255};

  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    gl = HeadlessGl::create(kW, kH, &error);
    if (!gl) GTEST_SKIP() << "no headless GL, drawing is not checked: " << error;
    scratch_ = std::make_unique<pwtest::TempDir>();
    dir = scratch_->path();
    pack_ = std::make_unique<PackRoot>(dir.string());
  }
  void TearDown() override {
    EngineTest::TearDown();
    ImageCache::instance().purge();  // while the context the textures belong to still lives
    pack_.reset();
    gl.reset();
    scratch_.reset();
  }

  // Writes a w x h picture whose pixel (x, y), y from the top, is f(x, y).
  void picture(const std::string& name, int w, int h, std::function<Color4B(int, int)> f) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color4B c = f(x, y);
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
      }
    std::string error;
    ASSERT_TRUE(writePng((dir / name).string(), w, h, rgba, &error)) << error;
  }
  void solid(const std::string& name, int w, int h, Color4B c) {
    picture(name, w, h, [c](int, int) { return c; });
  }
  Sprite* sprite(const std::string& file, Vec2 pos, Vec2 anchor = {0, 0}, int z = 0,
                 Node* parent = nullptr) {
    Sprite* s = Sprite::create(file);
    s->setPosition(pos);
    s->setAnchorPoint(anchor);
    (parent ? parent : scene)->addChild(s, z);
    return s;
  }

  // Draws the running scene into a target of w x h pixels; the design space is the target's
  // size unless given. Pixels come back rows from the top.
  void draw(int w = kW, int h = kH, Size design = Size(kW, kH)) {
    gl->resize(w, h);
    gl->makeCurrent();
    GlRenderer& r = gl->renderer();
    r.beginFrame(Size(static_cast<float>(w), static_cast<float>(h)), design, kClear);
    director().drawScene(r);
    r.endFrame();
    grab(w, h);
  }
  // Reads back what the renderer drew last, for at().
  void grab(int w = kW, int h = kH) { grab(gl->renderer(), w, h); }
  void grab(GlRenderer& r, int w = kW, int h = kH) {
    pixels = r.readPixels(w, h);
    drawnW = w;
    drawnH = h;
  }
  // The pixel whose bottom-left corner is (x, y), y counted upwards like design points.
  Color4B at(int x, int y) const {
    size_t i = (static_cast<size_t>(drawnH - 1 - y) * drawnW + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  std::unique_ptr<HeadlessGl> gl;
  std::unique_ptr<pwtest::TempDir> scratch_;
  std::filesystem::path dir;
  std::unique_ptr<PackRoot> pack_;
  std::vector<uint8_t> pixels;
  int drawnW = 0, drawnH = 0;
};

// Channels within 2 of each other: filtering and 8-bit blending round a little.
inline ::testing::AssertionResult near(Color4B got, Color4B want) {
  auto d = [](uint8_t a, uint8_t b) { return a > b ? a - b : b - a; };
  if (d(got.r, want.r) <= 2 && d(got.g, want.g) <= 2 && d(got.b, want.b) <= 2 &&
      d(got.a, want.a) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
         << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ", "
         << int(want.a) << ")";
}

// A 4 x 4 quad at (x, 0) showing the whole picture.
inline void drawAt(RenderContext& ctx, const Image& img, float x, Blend blend = Blend::Alpha) {
  Vertex v[4];
  makeQuad(v, Affine::identity(), Rect(x, 0, 4, 4), Rect(0, 0, img.width, img.height), img.width,
           img.height, false, false, Color4B{});
  ctx.drawQuads(img, v, 1, blend);
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace pw::testing
