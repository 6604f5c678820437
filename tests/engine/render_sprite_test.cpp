// Sprites drawn by the GL renderer, checked pixel by pixel: placement under anchor, scale and
// rotation with the picture the right way up, flips and the vertical-axis mirror, tint and
// opacity blending, drawing order, and the exact fit onto a target of another shape.

#include "engine/assets/png_decode.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

using SpriteDrawing = RenderTest;

struct Probe {
  int x, y;
  Color4B want;
};

// A 4 x 4 picture with a colour per quarter: red top left, green top right, blue bottom left,
// white bottom right; anything drawn upside down or mirrored shows at once.
Color4B quarters(int x, int y) {
  if (y < 2) return x < 2 ? kRed : kGreen;
  return x < 2 ? kBlue : kWhite;
}

TEST_F(SpriteDrawing, LandsWhereItsTransformSays) {
  struct Pose {
    Vec2 pos{20, 30}, anchor{0, 0};
    float scale = 1, rotation = 0, rotationY = 0;
    bool flipX = false;
  };
  struct Case {
    const char* name;
    Pose pose;
    Probe probes[5];
  };
  const Vec2 kMiddle{0.5f, 0.5f};
  // clang-format off
  const Case cases[] = {
      {"centre anchor covers 18..22 x 28..32", {.anchor = kMiddle},
       {{18, 31, kRed}, {21, 31, kGreen}, {18, 28, kBlue}, {21, 28, kWhite}, {22, 30, kBlack}}},
      {"bottom-left anchor covers 20..24 x 30..34", {},
       {{20, 33, kRed}, {23, 33, kGreen}, {20, 30, kBlue}, {23, 30, kWhite}, {19, 30, kBlack}}},
      {"scale 2 about the corner", {.pos = {10, 10}, .scale = 2},
       {{13, 16, {191, 64, 0, 255}}, {16, 16, kGreen}, {11, 11, kBlue}, {16, 11, kWhite},
        {18, 11, kBlack}}},  // scaled pictures are filtered: a quarter green at the seam
      {"a fractional position lands crisp on whole pixels", {.pos = {20.4f, 29.6f}},
       {{22, 33, kGreen}, {21, 33, kRed}, {20, 30, kBlue}, {23, 30, kWhite}, {24, 31, kBlack}}},
      {"90 degrees turns clockwise", {.anchor = kMiddle, .rotation = 90},
       {{21, 31, kRed}, {21, 28, kGreen}, {18, 31, kBlue}, {18, 28, kWhite}, {17, 30, kBlack}}},
      {"flipX mirrors inside the box", {.flipX = true},
       {{20, 33, kGreen}, {23, 33, kRed}, {20, 30, kWhite}, {23, 30, kBlue}, {19, 30, kBlack}}},
      {"rotationY 180 mirrors about the anchor", {.rotationY = 180},
       {{16, 33, kGreen}, {19, 33, kRed}, {16, 30, kWhite}, {19, 30, kBlue}, {20, 30, kBlack}}},
      {"flipX and rotationY 180 cancel out", {.rotationY = 180, .flipX = true},
       {{16, 33, kRed}, {19, 33, kGreen}, {16, 30, kBlue}, {19, 30, kWhite}, {20, 33, kBlack}}},
  };
  // clang-format on
  picture("quarters.png", 4, 4, quarters);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* s = sprite("quarters.png", c.pose.pos, c.pose.anchor);
    s->setScale(c.pose.scale);
    s->setRotation(c.pose.rotation);
    s->setRotationY(c.pose.rotationY);
    s->setFlippedX(c.pose.flipX);
    draw();
    for (const Probe& p : c.probes)
      EXPECT_TRUE(near(at(p.x, p.y), p.want)) << "at (" << p.x << ", " << p.y << ")";
    s->removeFromParent();
  }
}

TEST_F(SpriteDrawing, TintAndOpacityBlendOverWhatIsBelow) {
  struct Case {
    const char* name;
    Color4B texel;
    Color3B color;
    uint8_t opacity;
    Color4B want;  // over an opaque blue backdrop
  };
  const Case cases[] = {
      {"tint multiplies", kWhite, {255, 0, 0}, 255, kRed},
      {"tint of a grey picture", {128, 128, 128, 255}, {255, 255, 0}, 255, {128, 128, 0, 255}},
      {"half opacity mixes with the backdrop", kWhite, {255, 255, 255}, 128, {128, 128, 255, 255}},
      {"half-transparent picture",
       {255, 255, 255, 128},
       {255, 255, 255},
       255,
       {128, 128, 255, 255}},
      {"transparent texels add nothing", {255, 0, 0, 0}, {255, 255, 255}, 255, kBlue},
      {"opacity 0 draws nothing", kWhite, {255, 255, 255}, 0, kBlue},
  };
  solid("backdrop.png", 8, 8, kWhite);
  sprite("backdrop.png", {0, 0})->setColor({0, 0, 255});
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = "texel" + std::to_string(i++) + ".png";
    solid(file, 4, 4, c.texel);
    Sprite* s = sprite(file, {2, 2}, {0, 0}, 1);
    s->setColor(c.color);
    s->setOpacity(c.opacity);
    draw();
    EXPECT_TRUE(near(at(3, 3), c.want));
    EXPECT_TRUE(near(at(7, 7), kBlue)) << "outside the sprite";
    s->removeFromParent();
  }
}

TEST_F(SpriteDrawing, CascadedOpacityReachesChildren) {
  solid("white.png", 8, 8, kWhite);
  Sprite* parent = sprite("white.png", {0, 0});
  parent->setColor({0, 0, 255});
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(0);
  sprite("white.png", {0, 0}, {0, 0}, 1, parent)->setOpacity(128);
  draw();
  EXPECT_TRUE(near(at(3, 3), kBlack)) << "a hidden parent hides its cascading children";
  parent->setOpacity(255);
  draw();
  EXPECT_TRUE(near(at(3, 3), {128, 128, 255, 255}));
}

TEST_F(SpriteDrawing, LaterAndHigherDrawOnTop) {
  solid("white.png", 8, 8, kWhite);
  Sprite* red = sprite("white.png", {0, 0});
  red->setColor({255, 0, 0});
  Sprite* green = sprite("white.png", {4, 0});  // same z, added later: on top
  green->setColor({0, 255, 0});
  Sprite* blue = sprite("white.png", {2, 4}, {0, 0}, -1);  // lower z: below both
  blue->setColor({0, 0, 255});
  // Children at x 2 of their parents: a negative z draws under the parent, a positive one over.
  sprite("white.png", {2, 0}, {0, 0}, -1, red)->setColor({255, 255, 0});
  sprite("white.png", {2, 0}, {0, 0}, 1, green)->setColor({0, 255, 255});
  draw();
  EXPECT_TRUE(near(at(5, 1), kGreen));
  EXPECT_TRUE(near(at(3, 1), kRed));
  EXPECT_TRUE(near(at(3, 5), kRed));
  EXPECT_TRUE(near(at(3, 9), kBlue));
  EXPECT_TRUE(near(at(7, 1), {0, 255, 255, 255}));

  red->setLocalZOrder(1);
  draw();
  EXPECT_TRUE(near(at(5, 1), kRed)) << "raising the z-order brings it forward";
}

TEST_F(SpriteDrawing, ExactFitStretchesTheDesignSpaceOverTheTarget) {
  // 1024 x 768 onto 1280 x 720: x grows by 1.25, y shrinks by 0.9375, nothing is cropped.
  solid("white.png", 10, 10, kWhite);
  sprite("white.png", {100, 100});   // design 100..110 -> pixels 125..137.5, 93.75..103.1
  sprite("white.png", {1014, 758});  // the design space's top-right corner
  draw(1280, 720, Size(1024, 768));
  const Probe probes[] = {{126, 94, kWhite},   {136, 102, kWhite},  {124, 97, kBlack},
                          {138, 97, kBlack},   {130, 92, kBlack},   {130, 104, kBlack},
                          {1279, 719, kWhite}, {1268, 711, kWhite}, {1266, 709, kBlack}};
  for (const Probe& p : probes)
    EXPECT_TRUE(near(at(p.x, p.y), p.want)) << "at (" << p.x << ", " << p.y << ")";
}

// The renderer links a program the first time a frame draws with it, or at the end of a frame
// after the first one: a tinted picture, a one-colour picture and a tinted one-colour picture
// first drawn in a later frame, in another design space, land where that frame's space puts
// them, whether their programs were linked in that frame or frames before it.
class LaterKinds : public SpriteDrawing {
 protected:
  void drawKindsAfter(int plainFrames) {
    picture("quarters.png", 4, 4, quarters);
    solid("green.png", 4, 4, kGreen);
    solid("white.png", 4, 4, kWhite);
    sprite("quarters.png", {0, 0});
    for (int i = 0; i < plainFrames; ++i) draw();
    EXPECT_TRUE(near(at(0, 0), kBlue));

    sprite("quarters.png", {2, 14})->setColor({255, 0, 0});  // design 2..6 x 14..18
    sprite("green.png", {20, 4});                            // design 20..24 x 4..8
    sprite("white.png", {10, 14})->setColor({0, 0, 255});    // design 10..14 x 14..18
    draw(kW, kH, Size(kW / 2, kH / 2));
    const Probe probes[] = {
        {10, 29, kRed},   {5, 29, kBlack},  {13, 29, kBlack}, {41, 9, kGreen}, {47, 15, kGreen},
        {39, 9, kBlack},  {49, 9, kBlack},  {21, 29, kBlue},  {27, 35, kBlue}, {19, 29, kBlack},
        {29, 29, kBlack}, {21, 37, kBlack}, {1, 1, kBlue},
    };
    for (const Probe& p : probes)
      EXPECT_TRUE(near(at(p.x, p.y), p.want)) << "at (" << p.x << ", " << p.y << ")";
  }
};

TEST_F(LaterKinds, LinkedInTheFrameThatFirstDrawsThemUseThatFramesDesignSpace) {
  drawKindsAfter(1);
}

TEST_F(LaterKinds, LinkedAheadAtTheEndOfEarlierFramesUseTheLaterFramesDesignSpace) {
  drawKindsAfter(5);
}

TEST_F(SpriteDrawing, ScreenshotIsTheRunningSceneAtTheViewsFrameSize) {
  // The view of a 1280 x 720 window with the game's design resolution.
  director().view()->setFrameSize(Size(1280, 720));
  picture("quarters.png", 4, 4, quarters);
  sprite("quarters.png", {512, 384}, {0.5f, 0.5f})->setScale(10);
  std::string file = (dir / "shot.png").string(), error;
  ASSERT_TRUE(renderSceneToPng(file, &error)) << error;

  // Design (492..532) x (364..404) lands on pixels 615..665 across and 341.25..378.75 down.
  PngPixels shot;
  ASSERT_TRUE(decodePng(file, shot, &error)) << error;
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  auto top = [&](int x, int y) {
    const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * 1280 + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(top(620, 345), kRed));
  EXPECT_TRUE(near(top(660, 345), kGreen));
  EXPECT_TRUE(near(top(620, 375), kBlue));
  EXPECT_TRUE(near(top(660, 375), kWhite));
  EXPECT_TRUE(near(top(612, 360), kBlack));
  EXPECT_TRUE(near(top(640, 338), kBlack));
}

}  // namespace
}  // namespace pw::testing
