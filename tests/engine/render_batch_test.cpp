// What the renderer does with pictures: one draw call per run of quads of one picture and blend
// mode, textures that go when nothing draws their picture, pixel pictures uploaded again when
// they change, and a broken PNG that is reported once by name and drawn as nothing.

#include "engine/core/observer.h"
#include "engine/render/quad_batcher.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

using Batching = RenderTest;

TEST_F(Batching, OneDrawCallPerRunOfPictureAndBlend) {
  struct Case {
    const char* name;
    const char* pictures;  // a quad per letter: a and b are pictures, x is a missing file
    const char* additive;  // '+' where that quad blends additively
    int calls;
  };
  const Case cases[] = {
      {"one picture", "aaaaaaaa", "", 1},
      {"alternating pictures", "abababab", "", 8},
      {"two runs", "aaaabbbb", "", 2},
      {"a blend change breaks the run", "aaaa", " ++ ", 3},
      {"a missing picture draws nothing and breaks nothing", "aaxaa", "", 1},
  };
  solid("a.png", 4, 4, kRed);
  solid("b.png", 4, 4, kGreen);
  ImagePtr a = ImageCache::instance().get("a.png"), b = ImageCache::instance().get("b.png");
  ImagePtr x = ImageCache::instance().get("x.png");
  GlRenderer& r = gl->renderer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.beginFrame(Size(kW, kH), Size(kW, kH));
    std::string additive = c.additive;
    for (size_t i = 0; c.pictures[i]; ++i) {
      const Image& img = c.pictures[i] == 'a' ? *a : c.pictures[i] == 'b' ? *b : *x;
      bool add = i < additive.size() && additive[i] == '+';
      drawAt(r, img, 4.0f * i, add ? Blend::Additive : Blend::Alpha);
    }
    r.endFrame();
    EXPECT_EQ(r.drawCalls(), c.calls);
  }
}

TEST_F(Batching, ALongRunIsDrawnInChunksThatEachStartAtTheirOwnQuad) {
  // 64 x 48 one-pixel quads, one picture: more than fit in one draw call. Quad i lights pixel
  // (i % 64, i / 64) with a colour of its own, so a chunk that started at the wrong vertex would
  // show in the wrong place or colour.
  GlRenderer& r = gl->renderer();
  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  auto white = Image::fromPixels("white", 1, 1, {255, 255, 255, 255});
  const int n = kW * kH;
  for (int i = 0; i < n; ++i) {
    Vertex v[4];
    makeQuad(v, Affine::identity(), Rect(i % kW, i / kW, 1, 1), Rect(0, 0, 1, 1), 1, 1, false,
             false, Color4B{static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 251), 7, 255});
    r.drawQuads(*white, v, 1);
  }
  r.endFrame();
  EXPECT_GT(r.drawCalls(), 1);
  grab();
  for (int i = 0; i < n; ++i) {
    Color4B want{static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 251), 7, 255};
    ASSERT_TRUE(near(at(i % kW, i / kW), want)) << "quad " << i;
  }
}

TEST_F(Batching, AdditiveQuadsAddTheirLightScaledByOpacity) {
  auto glow = Image::fromPixels("glow", 1, 1, {200, 0, 100, 255});
  auto blue = Image::fromPixels("blue", 1, 1, {0, 0, 200, 255});
  GlRenderer& r = gl->renderer();
  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  drawAt(r, *blue, 0);
  drawAt(r, *blue, 8);
  drawAt(r, *glow, 0, Blend::Additive);
  Vertex v[4];
  makeQuad(v, Affine::identity(), Rect(8, 0, 4, 4), Rect(0, 0, 1, 1), 1, 1, false, false,
           Color4B{255, 255, 255, 128});
  r.drawQuads(*glow, v, 1, Blend::Additive);
  r.endFrame();
  grab();
  EXPECT_TRUE(near(at(1, 1), {200, 0, 255, 255})) << "full light, clamped at white";
  EXPECT_TRUE(near(at(9, 1), {100, 0, 250, 255})) << "half the light at half opacity";
}

TEST_F(Batching, SpritesOfOnePictureAreOneDrawCall) {
  solid("a.png", 4, 4, kRed);
  solid("b.png", 4, 4, kGreen);
  for (int i = 0; i < 10; ++i) sprite("a.png", {4.0f * i, 0});
  draw();
  EXPECT_EQ(gl->renderer().drawCalls(), 1);
  EXPECT_TRUE(near(at(1, 1), kRed));
  EXPECT_TRUE(near(at(38, 2), kRed));

  for (int i = 0; i < 10; ++i) sprite("b.png", {4.0f * i, 10});
  scene->children()[3]->addChild(Sprite::create("b.png"));  // a child in the middle of the run
  draw();
  EXPECT_EQ(gl->renderer().drawCalls(), 4) << "a run of a, one b, the rest of the a, the bs";
}

// A quad that reaches no pixel of the target (outside it, or flat: a title card turned edge-on)
// is not drawn and its picture not uploaded; one that reaches a pixel over the edge is drawn, and
// with the fill cuts off every quad is.
TEST_F(Batching, QuadsThatReachNoPixelAreLeftOut) {
  struct Case {
    const char* name;
    Rect at;
    bool cuts;
    int calls;
  };
  const Case cases[] = {
      {"below the target", Rect(8, -10, 4, 4), true, 0},
      {"beyond its right edge, touching it", Rect(kW, 8, 4, 4), true, 0},
      {"before its left edge, touching it", Rect(-4, 8, 4, 4), true, 0},
      {"above it", Rect(8, kH, 4, 4), true, 0},
      {"flat", Rect(8, 8, 0, 4), true, 0},
      {"one pixel in over the edge", Rect(-3, 8, 4, 4), true, 1},
      {"below the target, cuts off", Rect(8, -10, 4, 4), false, 1},
  };
  GlRenderer& r = gl->renderer();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string name = "p" + std::to_string(i) + ".png";
    solid(name, 4, 4, kRed);
    ImagePtr img = ImageCache::instance().get(name);
    r.setFillCuts(c.cuts);
    r.beginFrame(Size(kW, kH), Size(kW, kH));
    const size_t textures = r.textureCount();
    Vertex v[4];
    makeQuad(v, Affine::identity(), c.at, Rect(0, 0, 4, 4), 4, 4, false, false, Color4B{});
    r.drawQuads(*img, v, 1);
    r.endFrame();
    EXPECT_EQ(r.drawCalls(), c.calls);
    EXPECT_EQ(r.textureCount(), textures + static_cast<size_t>(c.calls));
    grab();
    EXPECT_EQ(near(at(0, 9), kRed), c.at.origin.x == -3) << "the quad over the edge shows";
  }
  r.setFillCuts(true);
}

TEST_F(Batching, AlternatingPicturesBreakTheBatchWithoutGl) {
  // The CPU half alone: what the benchmarks measure and the renderer builds on.
  auto a = Image::fromPixels("a", 1, 1, {255, 0, 0, 255});
  auto b = Image::fromPixels("b", 1, 1, {0, 255, 0, 255});
  QuadBatcher q;
  for (int i = 0; i < 6; ++i) drawAt(q, i % 2 ? *b : *a, 0);
  drawAt(q, *b, 0);
  EXPECT_EQ(q.batches().size(), 6u);
  EXPECT_EQ(q.batches().back().count, 2u);
  EXPECT_EQ(q.quadCount(), 7u);
  EXPECT_EQ(q.vertices().size(), 28u);
}

TEST_F(Batching, TexturesGoWhenNoNodeDrawsTheirPicture) {
  GlRenderer& r = gl->renderer();
  solid("a.png", 4, 4, kRed);
  solid("b.png", 4, 4, kGreen);
  Sprite* a = sprite("a.png", {0, 0});
  Sprite* b = sprite("b.png", {8, 0});
  draw();
  EXPECT_EQ(r.textureCount(), 2u);

  b->removeFromParent();  // still cached, but nothing uses it once the frame has let go of it
  frames(1);
  draw();
  EXPECT_EQ(r.textureCount(), 1u);

  ImageCache::instance().purge();  // a sprite keeps the picture it shows
  draw();
  EXPECT_EQ(r.textureCount(), 1u);
  EXPECT_TRUE(near(at(1, 1), kRed));

  a->setImage("b.png");
  draw();
  EXPECT_EQ(r.textureCount(), 1u);
  EXPECT_TRUE(near(at(1, 1), kGreen));
}

TEST_F(Batching, PixelPicturesUploadAgainWhenTheirVersionChanges) {
  GlRenderer& r = gl->renderer();
  auto img = Image::fromPixels("canvas", 2, 2, std::vector<uint8_t>(16, 255));
  auto frame = [&] {
    r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
    drawAt(r, *img, 0);
    r.endFrame();
    grab();
  };
  frame();
  EXPECT_TRUE(near(at(1, 1), kWhite));

  for (size_t i = 0; i < 16; i += 4) (*img->pixels)[i + 1] = 0;  // magenta, same version
  frame();
  EXPECT_TRUE(near(at(1, 1), kWhite)) << "unchanged version: the texture is reused";
  ++img->version;
  frame();
  EXPECT_TRUE(near(at(1, 1), {255, 0, 255, 255}));

  // Premultiplied pixels go up as they are: half-transparent red over black stays 128.
  auto pre = Image::fromPixels("pre", 1, 1, {128, 0, 0, 128});
  pre->premultiplied = true;
  r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
  drawAt(r, *pre, 0);
  r.endFrame();
  grab();
  EXPECT_TRUE(near(at(1, 1), {128, 0, 0, 255}));

  img->pixels->resize(3);  // no longer matches its size: reported, drawn as nothing
  ++img->version;
  frame();
  EXPECT_TRUE(near(at(1, 1), kBlack));
  EXPECT_EQ(r.drawCalls(), 0);
}

TEST_F(Batching, TwoContextsDrawingOnePictureEachHaveTheirOwnTexture) {
  // A window and the offscreen screenshot context may both draw the same cached picture.
  std::string error;
  auto other = HeadlessGl::create(kW, kH, &error);
  ASSERT_TRUE(other) << error;
  solid("a.png", 4, 4, kRed);
  sprite("a.png", {0, 0});
  for (HeadlessGl* ctx : {gl.get(), other.get(), gl.get()}) {
    ctx->makeCurrent();
    GlRenderer& r = ctx->renderer();
    r.beginFrame(Size(kW, kH), Size(kW, kH), kClear);
    director().drawScene(r);
    r.endFrame();
    grab(r);
    EXPECT_TRUE(near(at(1, 1), kRed));
  }
  other.reset();
  gl->makeCurrent();
}

struct LogLines : EngineObserver {
  std::vector<std::string> lines;
  void onLog(const std::string& msg) override { lines.push_back(msg); }
};

TEST_F(Batching, ABrokenPngIsReportedOnceByNameAndDrawsNothing) {
  // A good header (so the sprite has its size) over pixel data that is garbage.
  solid("good.png", 8, 8, kRed);
  std::ifstream in(dir / "good.png", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  for (size_t i = 41; i + 12 < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
  std::ofstream(dir / "broken.png", std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  LogLines log;
  Observers::add(&log);
  Sprite* s = sprite("broken.png", {0, 0});
  EXPECT_EQ(s->contentSize(), Size(8, 8));
  draw();
  draw();
  Observers::remove(&log);

  EXPECT_TRUE(near(at(2, 2), kBlack));
  EXPECT_EQ(gl->renderer().drawCalls(), 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("broken.png"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("broken PNG"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace pw::testing
