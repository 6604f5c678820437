// The renderer's fill cuts (quads trimmed to the part of their picture that shows anything,
// opaque quads and the opaque middles of pictures drawn without blending, fully clear quads
// dropped, what a full-screen opaque
// picture hides left out, one-colour pictures drawn untextured) leave the screen exactly as
// drawing every quad whole, blended and textured does.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
    // A panel: clear margins, a soft rim and an opaque middle of varied colours.
    picture("panel.png", 40, 30, [](int x, int y) -> Color4B {
      const int edge = std::min(std::min(x, 39 - x), std::min(y, 29 - y));
      const uint8_t a = edge < 3 ? 0 : edge < 5 ? 120 : 255;
      return {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(250 - y * 7),
              static_cast<uint8_t>((x * y) % 256), a};
    });
    // A frame: an opaque rim with soft edges round a clear hole.
    picture("frame.png", 40, 30, [](int x, int y) -> Color4B {
      const int edge = std::min(std::min(x, 39 - x), std::min(y, 29 - y));
      const uint8_t a = edge < 2 ? 90 : edge < 5 ? 255 : edge < 6 ? 60 : 0;
      return {static_cast<uint8_t>(200 - x * 3), static_cast<uint8_t>(y * 8), 120, a};
    });
  }

  // Draws the scene with the cuts off, then on, and expects the same pixels; answers the screens
  // filled each way (off, on).
  std::pair<GlRenderer::Fill, GlRenderer::Fill> expectSameBothWays() {
    GlRenderer& r = gl->renderer();
    r.setMeasureFill(true);
    r.setFillCuts(false);
    draw(kBigW, kBigH, Size(kBigW, kBigH));
    const std::vector<uint8_t> whole = pixels;
    const GlRenderer::Fill off = r.fill();
    r.setFillCuts(true);
    draw(kBigW, kBigH, Size(kBigW, kBigH));
    const GlRenderer::Fill on = r.fill();
    r.setMeasureFill(false);
    EXPECT_EQ(pixels.size(), whole.size());
    if (pixels.size() != whole.size()) return {off, on};
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
      if (pixels[i] != whole[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4 % kBigW << ", row " << first / 4 / kBigW
                          << " from the top: " << int(whole[first]) << " drawn whole, "
                          << int(pixels[first]) << " cut";
    return {off, on};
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
    c.pose(sprite("panel.png", {60, 40}));
    c.pose(sprite("frame.png", {50, 45}));
    expectSameBothWays();
  }
}

// A scene behind a second full-screen picture, under a dimmer of one colour and a popup: the
// hidden picture is left out only while the one over it is opaque all over, the dimmer, drawn
// without its texture, tints the same pixels whatever its colour and opacity, and the panel's
// opaque middle is drawn unblended.
TEST_F(FillCuts, HiddenBackgroundsAndOneColourDimmersDrawTheSamePixels) {
  solid("dim.png", 16, 12, {20, 10, 60, 150});
  struct Case {
    const char* name;
    uint8_t coverOpacity;
    Color3B dimColor;
    uint8_t dimOpacity;
    bool hidden;  // the first background is out of sight
  };
  const Case cases[] = {
      {"opaque cover, plain dimmer", 255, {255, 255, 255}, 255, true},
      {"opaque cover, tinted faded dimmer", 255, {120, 255, 40}, 90, true},
      {"cover fading in", 200, {255, 255, 255}, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    sprite("tile.png", {0, 0})->setScale(21);
    sprite("disc.png", {30, 25});
    Sprite* cover = sprite("tile.png", {-3, -2});
    cover->setScale(22, 16);
    cover->setFlippedX(true);
    cover->setOpacity(c.coverOpacity);
    Sprite* dimmer = sprite("dim.png", {0, 0});
    dimmer->setScale(10);
    dimmer->setColor(c.dimColor);
    dimmer->setOpacity(c.dimOpacity);
    sprite("disc.png", {70, 60}, {0.5f, 0.5f})->setScale(2);
    Sprite* panel = sprite("panel.png", {20, 15});
    panel->setScale(3);  // its opaque middle is a fifth of the screen
    const GlRenderer::Fill on = expectSameBothWays().second;
    panel->setVisible(false);
    const auto [offWithout, without] = expectSameBothWays();
    if (c.hidden)
      EXPECT_LT(without.total, offWithout.total - 0.99) << "the hidden background is still drawn";
    else
      EXPECT_GT(without.total, 2.99) << "both backgrounds and the dimmer show";
    // The panel fills 0.38 screens; the dimmer is not drawn under its opaque middle (a quarter of
    // the screen). The scaled backgrounds are filtered, and kept whole.
    EXPECT_LT(on.total, without.total + 0.38 - 0.2) << "the dimmer is drawn under the panel";
  }
  // Alone, the panel draws its opaque middle unblended.
  scene->removeAllChildren();
  sprite("panel.png", {20, 15})->setScale(3);
  const GlRenderer::Fill alone = expectSameBothWays().second;
  EXPECT_LT(alone.blended, alone.total - 0.2) << "the panel's opaque middle is blended";
}

// Quads under an opaque panel or an opaque picture drawn later lose what it covers, in every
// pose: moved between pixels, scaled, turned (then kept whole unless covered whole), faded,
// mirrored; quads drawn over the panel keep all of theirs.
TEST_F(FillCuts, WhatAnOpaquePictureCoversIsNotDrawnUnderIt) {
  struct Case {
    const char* name;
    std::function<void(Sprite*)> pose;
  };
  const Case cases[] = {
      {"as drawn", [](Sprite*) {}},
      {"between pixels", [](Sprite* s) { s->setPosition(s->position() + Vec2(0.37f, 0.61f)); }},
      {"scaled", [](Sprite* s) { s->setScale(s->scaleX() * 1.3f, s->scaleY() * 0.9f); }},
      {"turned", [](Sprite* s) { s->setRotation(20); }},
      {"faded and tinted",
       [](Sprite* s) {
         s->setOpacity(170);
         s->setColor({255, 200, 120});
       }},
      {"mirrored", [](Sprite* s) { s->setFlippedX(true); }},
  };
  solid("dim.png", 16, 12, {20, 10, 60, 150});
  picture("floor.png", kBigW, kBigH, [](int x, int y) -> Color4B {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(x ^ y), 255};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    sprite("floor.png", {0, 0});
    sprite("dim.png", {0, 0})->setScale(10);
    Sprite* under[] = {sprite("disc.png", {60, 50}), sprite("disc.png", {30, 40}),
                       sprite("panel.png", {100, 70})};
    under[1]->setScale(3);
    for (Sprite* s : under) c.pose(s);
    Sprite* panel = sprite("panel.png", {20, 15});
    panel->setScale(3);
    Sprite* tile = sprite("tile.png", {110, 10});
    tile->setScale(5);                     // an opaque picture a sixteenth of the screen
    c.pose(sprite("disc.png", {70, 50}));  // over the panel
    const GlRenderer::Fill on = expectSameBothWays().second;
    panel->setVisible(false);
    tile->setVisible(false);
    const GlRenderer::Fill without = expectSameBothWays().second;
    // The panel and the tile fill 0.47 screens; the floor and the dimmer are not drawn under
    // the panel's middle (a quarter of the screen) nor under the tile.
    EXPECT_LT(on.total, without.total + 0.47 - 0.5) << "what the panel covers is still drawn";
  }
}

// A large frame leaves its clear hole out, faded or not, and the pictures under the hole show
// through as before.
TEST_F(FillCuts, AFramesClearHoleIsNotDrawn) {
  for (uint8_t opacity : {255, 160}) {
    SCOPED_TRACE(opacity);
    scene->removeAllChildren();
    sprite("tile.png", {0, 0})->setScale(21);
    sprite("disc.png", {70, 60}, {0.5f, 0.5f})->setScale(2);
    Sprite* frame = sprite("frame.png", {20, 15});
    frame->setScale(3);
    frame->setOpacity(opacity);
    const GlRenderer::Fill with = expectSameBothWays().second;
    frame->setVisible(false);
    const GlRenderer::Fill without = expectSameBothWays().second;
    // The frame's quad is 0.56 screens, its hole 0.2.
    EXPECT_LT(with.total - without.total, 0.56 - 0.15) << "the hole is still drawn";
  }
}

// A large picture with clear parts drawn texel for pixel leaves out its clear cells (an eighth of
// it across and down); moved between pixels, mirrored or faded it still does; scaled (filtered)
// it keeps them. The pixels are the same every way.
TEST_F(FillCuts, ClearCellsOfALargePictureAreLeftOut) {
  // A soft ring, clear inside and out, and a blob in one corner.
  picture("ring.png", 96, 72, [](int x, int y) -> Color4B {
    const float dx = x - 40.5f, dy = y - 36.5f, d = std::sqrt(dx * dx + dy * dy);
    const uint8_t ring = d > 22 && d < 30 ? (d > 23 && d < 29 ? 255 : 120) : 0;
    const uint8_t blob = x > 84 && y > 60 ? 200 : 0;
    return {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3), 70, std::max(ring, blob)};
  });
  struct Case {
    const char* name;
    std::function<void(Sprite*)> pose;
    bool cut;
  };
  const Case cases[] = {
      {"texel for pixel", [](Sprite*) {}, true},
      {"between pixels", [](Sprite* s) { s->setPosition(s->position() + Vec2(0.3f, 0.7f)); }, true},
      {"mirrored", [](Sprite* s) { s->setFlippedX(true); }, true},
      {"faded", [](Sprite* s) { s->setOpacity(120); }, true},
      {"scaled", [](Sprite* s) { s->setScale(1.25f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    sprite("tile.png", {0, 0})->setScale(21);
    Sprite* ring = sprite("ring.png", {30, 20});
    c.pose(ring);
    const GlRenderer::Fill on = expectSameBothWays().second;
    ring->setVisible(false);
    const GlRenderer::Fill without = expectSameBothWays().second;
    const double ringFill = on.total - without.total, box = 96.0 * 72 / (kBigW * kBigH);
    if (c.cut) {
      EXPECT_LT(ringFill, box * 0.8) << "the clear cells are drawn";
    }
  }
}

// A picture of one colour decodes to one pixel of it, and drawn over its box in every pose it
// paints what the same picture at its full size paints.
TEST_F(FillCuts, OneColourPicturesKeepOnePixelAndDrawAsTheWholePicture) {
  const Color4B colour{20, 10, 60, 150};
  solid("flat.png", 30, 20, colour);
  ImagePtr flat = ImageCache::instance().get("flat.png");
  PngPixels px;
  std::string error;
  ASSERT_TRUE(ImageCache::instance().decode(*flat, px, &error)) << error;
  EXPECT_EQ(px.width * px.height, 1);
  ImagePtr whole = Image::fromPixels("whole", 30, 20, std::vector<uint8_t>(30 * 20 * 4, 0));
  for (size_t i = 0; i < whole->pixels->size(); i += 4)
    std::copy_n(&colour.r, 4, whole->pixels->data() + i);
  struct Case {
    const char* name;
    Rect box;
    float turn;
    uint8_t opacity;
  };
  const Case cases[] = {
      {"texel for pixel, half a pixel off", {10.5f, 7.5f, 30, 20}, 0, 255},
      {"stretched over the screen", {-3, -2, 170, 130}, 0, 255},
      {"scaled down and faded", {50.5f, 40.25f, 17, 11}, 0, 90},
      {"turned", {40, 30, 30, 20}, 25, 255},
  };
  GlRenderer& r = gl->renderer();
  for (bool cuts : {false, true}) {
    r.setFillCuts(cuts);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (cuts ? ", fill cuts on" : ", fill cuts off"));
      std::vector<uint8_t> drawn[2];
      for (int i = 0; i < 2; ++i) {
        const Image& img = i == 0 ? *whole : *flat;
        gl->resize(kBigW, kBigH);
        gl->makeCurrent();
        r.beginFrame(Size(kBigW, kBigH), Size(kBigW, kBigH), {200, 180, 40, 255});
        const float a = degToRad(c.turn);
        const Affine turn{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
        Vertex v[4];
        makeQuad(v, turn, c.box, Rect(0, 0, 30, 20), 30, 20, false, false,
                 Color4B{255, 255, 255, c.opacity});
        r.drawQuads(img, v, 1);
        r.endFrame();
        drawn[i] = r.readPixels(kBigW, kBigH);
      }
      EXPECT_TRUE(drawn[0] == drawn[1]) << "the one-pixel picture paints other pixels";
    }
  }
  r.setFillCuts(true);
}

}  // namespace
}  // namespace pw::testing
