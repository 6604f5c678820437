// The renderer's fill cuts (quads trimmed to the part of their picture that shows anything,
// opaque quads drawn without blending, fully clear quads dropped) leave the screen exactly as
// drawing every quad whole and blended does.

#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

class FillCuts : public RenderTest {
 protected:
  static constexpr int kBigW = 160, kBigH = 120;

  void SetUp() override {
    RenderTest::SetUp();
    if (!gl) return;
    // A soft disc with clear margins of different widths on each side, an opaque tile and a
    // fully clear picture.
    picture("disc.png", 24, 20, [](int x, int y) -> Color4B {
      float dx = x - 13.5f, dy = y - 8.5f;
      float d = dx * dx + dy * dy;
      uint8_t a = d < 16 ? 255 : d < 30 ? 100 : 0;
      return {static_cast<uint8_t>(40 + x * 8), static_cast<uint8_t>(200 - y * 6), 90, a};
    });
    picture("tile.png", 8, 8, [](int x, int y) -> Color4B {
      return {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 200, 255};
    });
    solid("clear.png", 6, 6, {255, 255, 255, 0});
  }

  // Draws the scene with the cuts off, then on, and expects the same pixels.
  void expectSameBothWays() {
    GlRenderer& r = gl->renderer();
    r.setFillCuts(false);
    draw(kBigW, kBigH, Size(kBigW, kBigH));
    const std::vector<uint8_t> whole = pixels;
    r.setFillCuts(true);
    draw(kBigW, kBigH, Size(kBigW, kBigH));
    ASSERT_EQ(pixels.size(), whole.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
      if (pixels[i] != whole[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4 % kBigW << ", row " << first / 4 / kBigW
                          << " from the top";
  }
};

TEST_F(FillCuts, TrimmedAndUnblendedQuadsDrawTheSamePixels) {
  struct Case {
    const char* name;
    std::function<void(Sprite*)> pose;
  };
  const Case cases[] = {
      {"texel for pixel", [](Sprite*) {}},
      {"between pixels", [](Sprite* s) { s->setPosition(s->position() + Vec2(0.4f, 0.3f)); }},
      {"scaled up", [](Sprite* s) { s->setScale(2.5f, 1.75f); }},
      {"scaled down", [](Sprite* s) { s->setScale(0.6f); }},
      {"rotated", [](Sprite* s) { s->setRotation(33); }},
      {"mirrored",
       [](Sprite* s) {
         s->setFlippedX(true);
         s->setFlippedY(true);
       }},
      {"tinted and faded",
       [](Sprite* s) {
         s->setColor({200, 120, 255});
         s->setOpacity(140);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    // Pictures over pictures, so that blending what is under them shows.
    Sprite* floor = sprite("tile.png", {10, 10});
    floor->setScale(12);
    c.pose(floor);
    c.pose(sprite("disc.png", {30, 25}));
    c.pose(sprite("disc.png", {70, 60}, {0.5f, 0.5f}));
    c.pose(sprite("tile.png", {100, 20}));
    c.pose(sprite("clear.png", {5, 90}));
    expectSameBothWays();
  }
}

}  // namespace
}  // namespace pw::testing
