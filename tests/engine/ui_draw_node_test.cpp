// The paint layer: dots are baked into one picture of the node's area, so any number of them
// draws in one call; the picture holds each dot's colour where it lies, later dots over earlier
// ones; only the parts with paint are drawn; clear forgets them all.

#include "engine/ui/draw_node.h"
#include "tests/engine/ui_fixture.h"

namespace pw::testing {
namespace {

class DrawNodeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    paint = DrawNode::create();
    scene->addChild(paint);
  }
  // The baked pixel under the node-space point (x, y), premultiplied.
  Color4B pixelAt(const Image& img, float x, float y) const {
    const Rect r = paint->canvasRect();
    int px = static_cast<int>((x - r.minX()) / r.size.width * img.width);
    int py = static_cast<int>((r.maxY() - y) / r.size.height * img.height);
    const uint8_t* p = img.pixels->data() + (static_cast<size_t>(py) * img.width + px) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  static float area(const std::vector<UiQuad>& quads) {
    float a = 0;
    for (const UiQuad& q : quads) a += q.rect().size.width * q.rect().size.height;
    return a;
  }
  DrawNode* paint = nullptr;
};

TEST_F(DrawNodeTest, ManyDotsDrawInOneCallHoldingTheirColours) {
  for (int i = 0; i < 5000; ++i)
    paint->drawDot(Vec2(static_cast<float>(100 + i % 500), 300), 10, Color4F{0, 1, 0, 1});
  paint->drawDot({50, 50}, 10, Color4F{1, 0, 0, 1});
  paint->drawDot({50, 50}, 5, Color4F{0, 0, 1, 1});
  paint->drawDot({900, 700}, 10, Color4F{1, 0, 0, 0.5f});
  EXPECT_EQ(paint->dotCount(), 5003u);
  EXPECT_EQ(paint->canvasRect(), Rect(0, 0, 1024, 768)) << "the window, for a node without a size";

  auto quads = drawFrame();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(drawCalls, 1);
  const Image& img = *quads[0].image;
  EXPECT_EQ(pixelAt(img, 300, 300), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(pixelAt(img, 50, 50), (Color4B{0, 0, 255, 255})) << "the later dot lies on top";
  EXPECT_EQ(pixelAt(img, 57, 50), (Color4B{255, 0, 0, 255})) << "round, radius 10";
  EXPECT_EQ(pixelAt(img, 50, 62).a, 0);
  EXPECT_EQ(pixelAt(img, 58, 58).a, 0) << "a corner of the dot's box stays clear";
  EXPECT_EQ(pixelAt(img, 900, 700), (Color4B{128, 0, 0, 128})) << "kept premultiplied";

  // Every dot lies inside a drawn quad, and the quads sample the picture where they stand.
  for (Vec2 p : {Vec2(50, 50), Vec2(300, 300), Vec2(599, 309), Vec2(900, 700)}) {
    bool covered = false;
    for (const UiQuad& q : quads)
      if (q.rect().containsPoint(p)) {
        covered = true;
        EXPECT_FLOAT_EQ(q.v[0].u, q.rect().minX() / 1024);
        EXPECT_FLOAT_EQ(q.v[0].v, (768 - q.rect().minY()) / 768);
      }
    EXPECT_TRUE(covered) << p.x << ", " << p.y;
  }
  EXPECT_LT(area(quads), 1024 * 768 / 4) << "empty parts of the window are not drawn";
}

TEST_F(DrawNodeTest, PictureIsUploadedAgainOnlyAfterAChange) {
  paint->drawDot({10, 10}, 4, Color4F{});
  const Image* img = drawFrame()[0].image;
  const uint32_t v = img->version;
  drawFrame();
  EXPECT_EQ(img->version, v);
  for (int i = 0; i < 10; ++i) paint->drawDot({20, 20}, 4, Color4F{});
  drawFrame();
  EXPECT_EQ(img->version, v + 1) << "one upload for the frame, however many dots came";
}

TEST_F(DrawNodeTest, ClearForgetsEveryDot) {
  paint->drawDot({100, 100}, 10, Color4F{1, 0, 0, 1});
  drawFrame();
  paint->clear();
  EXPECT_EQ(paint->dotCount(), 0u);
  EXPECT_TRUE(drawFrame().empty());
  paint->drawDot({300, 300}, 10, Color4F{0, 0, 1, 1});
  auto quads = drawFrame();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(pixelAt(*quads[0].image, 100, 100).a, 0) << "the dot before the clear is gone";
  EXPECT_EQ(pixelAt(*quads[0].image, 300, 300), (Color4B{0, 0, 255, 255}));
  for (const UiQuad& q : quads) EXPECT_FALSE(q.rect().containsPoint({100, 100}));
}

TEST_F(DrawNodeTest, SizedNodePaintsItsOwnAreaAndTintsWithItsOpacity) {
  paint->setContentSize(Size(200, 100));
  paint->setPosition(10, 20);
  paint->setOpacity(100);
  paint->drawDot({190, 5}, 10, Color4F{1, 1, 1, 1});    // partly outside: cut at the edge
  paint->drawDot({500, 500}, 10, Color4F{1, 1, 1, 1});  // outside: nothing to see
  auto quads = drawFrame();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].rect(), Rect(10 + 128, 20, 200 - 128, 100 - 64)) << "the tile with paint";
  EXPECT_EQ(quads[0].alpha(), 100);
  EXPECT_EQ(quads[0].image->width, 200);
  EXPECT_EQ(pixelAt(*quads[0].image, 195, 2).a, 255);
}

}  // namespace
}  // namespace pw::testing
