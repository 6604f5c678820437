// Pixel pictures that change in part (glyph atlases, paint tiles) upload only the changed
// rectangle: after any series of changes the screen shows what a fresh upload of the same
// pixels shows, trimming of clear margins included.

#include "engine/render/render_context.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

// Draws `img` texel for pixel with its bottom-left corner at (4, 4).
struct PictureNode : Node {
  ImagePtr img;
  void draw(RenderContext& ctx, const DrawState& st) override {
    Vertex v[4];
    const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    makeQuad(v, st.world, Rect(4, 4, w, h), Rect(0, 0, w, h), w, h, false, false, Color4B{});
    ctx.drawQuads(*img, v, 1);
  }
};

class PartialUpload : public RenderTest {
 protected:
  static constexpr int kPw = 40, kPh = 30;

  // Paints a w x h block at (x, y), rows from the top, in straight alpha.
  static void paint(Image& img, int x, int y, int w, int h, Color4B c) {
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) {
        uint8_t* p = img.pixels->data() + (static_cast<size_t>(row) * kPw + col) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  }
};

TEST_F(PartialUpload, ScreenMatchesAFreshUploadAfterEveryChange) {
  struct Step {
    const char* name;
    std::function<void(Image&)> change;
  };
  const Step steps[] = {
      {"a block inside the covered part",
       [](Image& i) {
         paint(i, 12, 10, 4, 3, {10, 200, 30, 255});
         i.markChanged(12, 10, 4, 3);
       }},
      {"two changes before one frame, one far out in the clear margin",
       [](Image& i) {
         paint(i, 0, 0, 3, 2, {250, 10, 10, 160});
         i.markChanged(0, 0, 3, 2);
         paint(i, 35, 26, 5, 4, {20, 20, 250, 255});
         i.markChanged(35, 26, 5, 4);
       }},
      {"a change cleared back to nothing",
       [](Image& i) {
         paint(i, 35, 26, 5, 4, {0, 0, 0, 0});
         i.markChanged(35, 26, 5, 4);
       }},
      {"a whole-picture change by version alone",
       [](Image& i) {
         paint(i, 20, 20, 10, 5, {90, 90, 90, 255});
         ++i.version;
       }},
      {"then a small change again",
       [](Image& i) {
         paint(i, 1, 28, 2, 2, {255, 255, 0, 255});
         i.markChanged(1, 28, 2, 2);
       }},
  };
  // A mostly clear picture with one soft block: its clear margins are trimmed.
  ImagePtr live = Image::fromPixels("paint", kPw, kPh, std::vector<uint8_t>(kPw * kPh * 4, 0));
  paint(*live, 14, 8, 8, 6, {200, 120, 40, 200});
  auto* node = new PictureNode();
  node->img = live;
  scene->addChild(node);
  draw();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change(*live);
    node->img = live;
    draw();
    const std::vector<uint8_t> partial = pixels;
    node->img = Image::fromPixels("fresh", kPw, kPh, *live->pixels);
    draw();
    EXPECT_TRUE(partial == pixels);
  }
}

}  // namespace
}  // namespace pw::testing
