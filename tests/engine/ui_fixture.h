// Widget and text tests: the running scene of EngineTest with a scratch pack folder (the game's
// "arial.ttf" is a copy of Liberation Sans, pictures are written as PNG files) and a render
// context that records every quad drawn, so tests check what a node emits rather than pixels.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_context.h"
#include "tests/engine/core_fixture.h"
#include "tests/engine/pack_root.h"
#include "tests/support/temp_dir.h"

namespace pw::testing {

struct UiQuad {
  const Image* image;
  Vertex v[4];  // bottom-left, bottom-right, top-left, top-right
  Rect rect() const { return Rect(v[0].x, v[0].y, v[3].x - v[0].x, v[3].y - v[0].y); }
  uint8_t alpha() const { return v[0].color.a; }
};

class UiQuadRecorder : public RenderContext {
 public:
  void drawQuads(const Image& image, const Vertex* vertices, size_t quads, Blend) override {
    ++calls;
    for (size_t q = 0; q < quads; ++q) {
      UiQuad d{&image, {}};
      for (int i = 0; i < 4; ++i) d.v[i] = vertices[q * 4 + i];
      drawn.push_back(d);
    }
  }
  std::vector<UiQuad> drawn;
  int calls = 0;
};

class UiTest : public EngineTest {
 protected:
  static constexpr const char* kFontSource =
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

  void SetUp() override {
    EngineTest::SetUp();
    scratch_ = std::make_unique<pwtest::TempDir>();
    dir = scratch_->path();
    pack_ = std::make_unique<PackRoot>(dir.string());
    if (std::filesystem::exists(kFontSource))
      std::filesystem::copy_file(kFontSource, dir / "arial.ttf");
  }
  void TearDown() override {
    EngineTest::TearDown();
    pack_.reset();
    scratch_.reset();
  }

  bool haveFont() const { return std::filesystem::exists(dir / "arial.ttf"); }

  void solid(const std::string& name, int w, int h, Color4B c) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    std::string error;
    ASSERT_TRUE(writePng((dir / name).string(), w, h, rgba, &error)) << error;
  }

  // Draws the running scene and returns its quads; drawCalls counts the calls that drew them.
  std::vector<UiQuad> drawFrame() {
    UiQuadRecorder ctx;
    director().drawScene(ctx);
    drawCalls = ctx.calls;
    return ctx.drawn;
  }

  // True when one reported problem names both.
  static bool reported(const std::string& file, const std::string& what) {
    for (const std::string& p : Assets::problems())
      if (p.find(file) != std::string::npos && p.find(what) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<pwtest::TempDir> scratch_;
  std::filesystem::path dir;
  std::unique_ptr<PackRoot> pack_;
  int drawCalls = 0;
};

}  // namespace pw::testing
