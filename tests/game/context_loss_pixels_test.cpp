// The game's own scenes across a lost GL context: pictures from the pack, typed dialogue (glyph
// atlases), skeletons, sparkles and the colouring page's paint all come back, and the frame after
// the loss is the frame before it, pixel for pixel. Drawn by the GL renderer into a headless
// context (skipped, with the reason, where there is none).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/gl_renderer.h"
#include "tests/game/level5_fixture.h"

namespace level5test {
namespace {

constexpr int kW = 1024, kH = 768;

class ContextLossPixels : public HomeworkTest {
 public:
  void SetUp() override {
    HomeworkTest::SetUp();
    if (IsSkipped() || HasFatalFailure() || !hw) return;
    std::string error;
    gl = pw::HeadlessGl::create(kW, kH, &error);
    if (!gl) GTEST_SKIP() << "no headless GL, drawing is not checked: " << error;
  }
  void TearDown() override {
    HomeworkTest::TearDown();
    pw::ImageCache::instance().purge();  // while the context the textures belong to still lives
    gl.reset();
  }

  std::vector<uint8_t> draw() {
    gl->makeCurrent();
    pw::GlRenderer& r = gl->renderer();
    r.beginFrame(pw::Size(kW, kH), pw::Size(kW, kH));
    pw::Director::instance().drawScene(r);
    r.endFrame();
    return r.readPixels(kW, kH);
  }
  void expectTheSameFrameAfterALoss(const char* moment) {
    SCOPED_TRACE(moment);
    const std::vector<uint8_t> before = draw();
    std::string error;
    ASSERT_TRUE(gl->remakeContext(&error)) << error;
    EXPECT_TRUE(draw() == before) << "the frame after the loss differs";
  }

  std::unique_ptr<pw::HeadlessGl> gl;
};

TEST_F(ContextLossPixels, TheHomeworkSceneComesBackWholeAtEveryStage) {
  PW_REQUIRE_ASSETS();
  step(3);  // the mother's typed line and the characters
  draw();
  expectTheSameFrameAfterALoss("the story's opening");
  openColoring();
  pick(8);
  step(0.6);
  for (float y = 150; y <= 600; y += 150) stroke({260, y}, {820, y + 40}, 40);
  step(0.2);
  draw();
  expectTheSameFrameAfterALoss("the painted page");
  // Paint after the loss goes onto the tiles the new context uploaded.
  stroke({300, 620}, {800, 130}, 40);
  step(0.2);
  expectTheSameFrameAfterALoss("more paint after a loss");
}

}  // namespace
}  // namespace level5test
