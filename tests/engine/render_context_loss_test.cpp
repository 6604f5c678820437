// A GL context that goes away mid-run (a phone pausing the app) takes every texture, shader and
// buffer with it. After the context is made anew the renderer builds its programs again and
// every picture uploads again: a picture file from its file, a glyph atlas and a paint layer
// from the pixels they keep. The frame after the loss shows exactly what the frame before did.

#include <filesystem>

#include "engine/text/label.h"
#include "engine/ui/draw_node.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

class ContextLoss : public RenderTest {
 protected:
  static constexpr int kTw = 160, kTh = 100;

  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                               dir / "arial.ttf");
    // A file picture, a label (its glyphs in an atlas made in memory) and a paint layer with
    // dots added in several frames (its tiles uploaded in parts).
    picture("face.png", 24, 20, [](int x, int y) {
      return Color4B{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 12), 90,
                     static_cast<uint8_t>(x < 4 ? 0 : 255)};
    });
    sprite("face.png", {6, 70});
    Label* l = Label::createWithTTF("Mud!", "arial.ttf", 28);
    l->setAnchorPoint({0, 0});
    l->setPosition({40, 60});
    scene->addChild(l);
    paint = DrawNode::create();
    scene->addChild(paint);
    paint->drawDot({30, 30}, 12, {1, 0.5f, 0, 1});
    frame();
    paint->drawDot({70, 25}, 9, {0, 0.4f, 1, 0.6f});
    frame();
  }

  std::vector<uint8_t> frame() {
    draw(kTw, kTh, Size(kTw, kTh));
    return pixels;
  }
  // The same frame drawn in a context of its own that never lost anything.
  std::vector<uint8_t> frameInAFreshContext() {
    std::string error;
    std::unique_ptr<HeadlessGl> fresh = HeadlessGl::create(kTw, kTh, &error);
    EXPECT_TRUE(fresh) << error;
    if (!fresh) return {};
    std::swap(gl, fresh);
    std::vector<uint8_t> out = frame();
    std::swap(gl, fresh);
    return out;
  }
  // How many pixels are not the clear colour: a picture that failed to come back shows less.
  static size_t inked(const std::vector<uint8_t>& px) {
    size_t n = 0;
    for (size_t i = 0; i < px.size(); i += 4)
      if (px[i] || px[i + 1] || px[i + 2]) ++n;
    return n;
  }

  DrawNode* paint = nullptr;
};

TEST_F(ContextLoss, TheFrameAfterTheLossEqualsTheFrameBefore) {
  const std::vector<uint8_t> before = frame();
  ASSERT_GT(inked(before), 1000u) << "the scene should show its three kinds of picture";
  const size_t textures = gl->renderer().textureCount();
  for (int loss = 1; loss <= 2; ++loss) {
    SCOPED_TRACE("loss " + std::to_string(loss));
    std::string error;
    ASSERT_TRUE(gl->remakeContext(&error)) << error;
    EXPECT_EQ(frame(), before);
    // The old context's textures are not counted (nor deleted) as the new one's.
    EXPECT_EQ(gl->renderer().textureCount(), textures);
  }
}

TEST_F(ContextLoss, PicturesThatChangeAfterTheLossShowTheirNewPixels) {
  std::string error;
  ASSERT_TRUE(gl->remakeContext(&error)) << error;
  // A small change to a tile the new context has not seen yet must not go up alone over an
  // empty texture: the whole tile goes up.
  paint->drawDot({30, 30}, 3, {1, 1, 1, 1});
  const std::vector<uint8_t> afterLoss = frame();

  EXPECT_EQ(frameInAFreshContext(), afterLoss);
}

}  // namespace
}  // namespace pw::testing
