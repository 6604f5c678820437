// The paint layer: dots are baked into tile pictures of the node's area, so any number of them
// draws as a handful of quads; what is drawn holds each dot's colour where it lies, later dots over
// earlier ones; only painted parts are drawn and only changed tiles go up again; clear forgets all.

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
  // The premultiplied paint drawn at design point p: the texel its quad samples there, or
  // nothing where no quad lies.
  static Color4B drawnAt(const std::vector<UiQuad>& quads, Vec2 p) {
    for (const UiQuad& q : quads) {
      const Rect r = q.rect();
      if (p.x < r.minX() || p.x >= r.maxX() || p.y < r.minY() || p.y >= r.maxY()) continue;
      const float u = q.v[0].u + (p.x - r.minX()) / r.size.width * (q.v[3].u - q.v[0].u);
      const float v = q.v[0].v + (p.y - r.minY()) / r.size.height * (q.v[3].v - q.v[0].v);
      const Image& img = *q.image;
      const int px = static_cast<int>(u * img.width), py = static_cast<int>(v * img.height);
      const uint8_t* c = img.pixels->data() + (static_cast<size_t>(py) * img.width + px) * 4;
      return {c[0], c[1], c[2], c[3]};
    }
    return {0, 0, 0, 0};
  }
  static float area(const std::vector<UiQuad>& quads) {
    float a = 0;
    for (const UiQuad& q : quads) a += q.rect().size.width * q.rect().size.height;
    return a;
  }
  DrawNode* paint = nullptr;
};

TEST_F(DrawNodeTest, ManyDotsDrawAsAFewQuadsShowingTheirColours) {
  for (int i = 0; i < 5000; ++i)
    paint->drawDot(Vec2(static_cast<float>(100 + i % 500), 300), 10, Color4F{0, 1, 0, 1});
  paint->drawDot({50, 50}, 10, Color4F{1, 0, 0, 1});
  paint->drawDot({50, 50}, 5, Color4F{0, 0, 1, 1});
  paint->drawDot({900, 700}, 10, Color4F{1, 0, 0, 0.5f});
  paint->drawDot({256, 600}, 10, Color4F{1, 1, 1, 1});  // across a tile border
  EXPECT_EQ(paint->dotCount(), 5004u);
  EXPECT_EQ(paint->canvasRect(), Rect(0, 0, 1024, 768)) << "the window, for a node without a size";

  auto q = drawFrame();
  EXPECT_LE(q.size(), 12u) << "at most one quad per 256-pixel tile of the window";
  EXPECT_EQ(drawnAt(q, {300, 300}), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(drawnAt(q, {599, 309}), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(drawnAt(q, {50, 50}), (Color4B{0, 0, 255, 255})) << "the later dot lies on top";
  EXPECT_EQ(drawnAt(q, {57, 50}), (Color4B{255, 0, 0, 255})) << "round, radius 10";
  EXPECT_EQ(drawnAt(q, {50, 62}).a, 0);
  EXPECT_EQ(drawnAt(q, {58, 58}).a, 0) << "a corner of the dot's box stays clear";
  EXPECT_EQ(drawnAt(q, {900, 700}), (Color4B{128, 0, 0, 128})) << "kept premultiplied";
  EXPECT_EQ(drawnAt(q, {250, 600}), (Color4B{255, 255, 255, 255}));
  EXPECT_EQ(drawnAt(q, {262, 600}), (Color4B{255, 255, 255, 255}));
  EXPECT_LT(area(q), 1024 * 768 / 4) << "empty parts of the window are not drawn";
}

TEST_F(DrawNodeTest, OnlyChangedTilesAreUploadedAgainAndOnceAFrame) {
  paint->drawDot({10, 10}, 4, Color4F{});
  paint->drawDot({1000, 700}, 4, Color4F{});
  auto first = drawFrame();
  ASSERT_EQ(first.size(), 2u);
  const bool nearFirst = first[0].rect().minX() < 100;
  const Image* near = first[nearFirst ? 0 : 1].image;
  const Image* far = first[nearFirst ? 1 : 0].image;
  const uint32_t nearVersion = near->version, farVersion = far->version;
  drawFrame();
  EXPECT_EQ(near->version, nearVersion) << "nothing changed, nothing to upload";
  for (int i = 0; i < 10; ++i) paint->drawDot({20, 20}, 4, Color4F{});
  drawFrame();
  EXPECT_EQ(near->version, nearVersion + 1) << "one upload for the frame, however many dots";
  EXPECT_EQ(far->version, farVersion) << "an untouched tile stays as it was";
}

TEST_F(DrawNodeTest, ClearForgetsEveryDot) {
  paint->drawDot({100, 100}, 10, Color4F{1, 0, 0, 1});
  drawFrame();
  paint->clear();
  EXPECT_EQ(paint->dotCount(), 0u);
  EXPECT_TRUE(drawFrame().empty());
  paint->drawDot({120, 120}, 10, Color4F{0, 0, 1, 1});
  auto q = drawFrame();
  EXPECT_EQ(drawnAt(q, {100, 100}).a, 0) << "the dot before the clear is gone";
  EXPECT_EQ(drawnAt(q, {120, 120}), (Color4B{0, 0, 255, 255}));
}

// However long a page is painted, it holds at most one tile picture per tile of its area.
TEST_F(DrawNodeTest, PaintMemoryGrowsWithThePaintedAreaNotTheDots) {
  constexpr size_t kTileBytes = 256 * 256 * 4;
  EXPECT_EQ(paint->paintBytes(), 0u);
  paint->drawDot({100, 100}, 10, Color4F{1, 0, 0, 1});
  EXPECT_EQ(paint->paintBytes(), kTileBytes);
  for (int i = 0; i < 20000; ++i)
    paint->drawDot(Vec2(static_cast<float>(20 + i % 200), 50), 10, Color4F{0, 0, 1, 1});
  EXPECT_EQ(paint->paintBytes(), kTileBytes) << "the same tile, whatever the number of dots";
  for (int i = 0; i < 100000; ++i)
    paint->drawDot(Vec2(static_cast<float>(i % 1024), static_cast<float>((i * 7) % 768)), 10,
                   Color4F{0, 1, 0, 1});
  EXPECT_LE(paint->paintBytes(), 4 * 3 * kTileBytes) << "the whole window: 4 x 3 tiles at most";
  paint->clear();
  EXPECT_EQ(paint->paintBytes(), 0u);
}

TEST_F(DrawNodeTest, SizedNodePaintsItsOwnAreaAndTintsWithItsOpacity) {
  paint->setContentSize(Size(200, 100));
  paint->setPosition(10, 20);
  paint->setOpacity(100);
  paint->drawDot({190, 5}, 10, Color4F{1, 1, 1, 1});    // partly outside: cut at the edge
  paint->drawDot({500, 500}, 10, Color4F{1, 1, 1, 1});  // outside: nothing to see
  auto q = drawFrame();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(paint->canvasRect(), Rect(0, 0, 200, 100));
  EXPECT_EQ(q[0].rect(), Rect(10 + 179, 20, 21, 16)) << "the painted part, cut at the edge";
  EXPECT_EQ(q[0].alpha(), 100);
  EXPECT_EQ(drawnAt(q, {10 + 195, 20 + 2}).a, 255);
}

}  // namespace
}  // namespace pw::testing
