// The colouring page's paint layer after a long session: a draw node holding 200,000 dots must
// draw a frame in at most 2 ms. The dots are baked into one picture, so a frame is one quad; the
// cases measure that frame through a counting context (the CPU side) and through the headless GL
// renderer (skipped, with the reason, where no EGL context can be had), a painting frame that
// adds dots and so uploads the picture again, and the cost of adding one dot.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "engine/assets/image_cache.h"
#include "engine/core/director.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_context.h"
#include "engine/scene/scene.h"
#include "engine/ui/draw_node.h"

namespace {

using namespace pw;
using pw::bench::CountingContext;
using pw::bench::freshScene;

constexpr int kSessionDots = 200000;
constexpr float kDotRadius = 10;  // the colouring page's dots are 20 points across

// A long session's paint spread over the page.
Vec2 strokePoint(int i) {
  return {100 + static_cast<float>((i * 37) % 824), 100 + static_cast<float>((i * 91) % 568)};
}

// A finger going round a circle of 200 points, one dot per unit of travel as the page lays them.
Vec2 fingerPoint(int i) {
  const float t = static_cast<float>(i) / 200;
  return {512 + 200 * std::cos(t), 384 + 200 * std::sin(t)};
}

DrawNode* paintedPage(int dots) {
  Scene* s = freshScene();
  DrawNode* page = DrawNode::create();
  s->addChild(page);
  for (int i = 0; i < dots; ++i)
    page->drawDot(strokePoint(i), kDotRadius, Color4F{0.9f, 0.2f, 0.1f, 1});
  return page;
}

void BM_DrawNodeFrameCpu(benchmark::State& state) {
  paintedPage(kSessionDots);
  CountingContext ctx;
  for (auto _ : state) Director::instance().drawScene(ctx);
  state.counters["quads_per_frame"] =
      static_cast<double>(ctx.quads) / static_cast<double>(state.iterations());
  Director::instance().reset();
}
BENCHMARK(BM_DrawNodeFrameCpu)->Unit(benchmark::kMicrosecond);

std::unique_ptr<HeadlessGl>& headless() {
  static std::string error;
  static std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(1024, 768, &error);
  return gl;
}

// One whole GL frame of the running scene, finished (glFinish) so the rasteriser's work counts.
void glFrame(HeadlessGl& gl) {
  gl.makeCurrent();
  GlRenderer& r = gl.renderer();
  r.beginFrame(Size(1024, 768), Size(1024, 768));
  Director::instance().drawScene(r);
  r.endFrame();
  glFinish();
}

// dots = 0 is the empty frame the others compare with; `perFrame` dots are painted every frame.
void glCase(benchmark::State& state, int dots, int perFrame) {
  if (!headless()) {
    state.SkipWithError("no headless GL context on this machine");
    return;
  }
  DrawNode* page = paintedPage(dots);
  glFrame(*headless());  // the first upload is not a frame of the session
  int next = dots;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i)
      page->drawDot(fingerPoint(next++), kDotRadius, Color4F{0.1f, 0.4f, 0.9f, 1});
    glFrame(*headless());
  }
  Director::instance().reset();
}

void BM_GlEmptyFrame(benchmark::State& state) {
  glCase(state, 0, 0);
}
void BM_DrawNodeFrameGl(benchmark::State& state) {
  glCase(state, kSessionDots, 0);
}
// A finger moving 20 points a frame: 20 new dots, and the picture goes up again.
void BM_DrawNodePaintingFrameGl(benchmark::State& state) {
  glCase(state, kSessionDots, 20);
}
BENCHMARK(BM_GlEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawNodeFrameGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawNodePaintingFrameGl)->Unit(benchmark::kMicrosecond);

// For scale: what a level's full-window background picture costs to draw.
struct Background : Node {
  ImagePtr img = Image::fromPixels("bench background", 1024, 768,
                                   std::vector<uint8_t>(size_t{1024} * 768 * 4, 200));
  void draw(RenderContext& ctx, const DrawState& st) override {
    Vertex v[4];
    makeQuad(v, st.world, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), 1024, 768, false, false,
             Color4B{});
    ctx.drawQuads(*img, v, 1);
  }
};
void BM_BackgroundPictureGl(benchmark::State& state) {
  if (!headless()) {
    state.SkipWithError("no headless GL context on this machine");
    return;
  }
  freshScene()->addChild(new Background());
  glFrame(*headless());
  for (auto _ : state) glFrame(*headless());
  Director::instance().reset();
}
BENCHMARK(BM_BackgroundPictureGl)->Unit(benchmark::kMicrosecond);

void BM_DrawNodeAddDot(benchmark::State& state) {
  DrawNode* page = paintedPage(0);
  const float radius = static_cast<float>(state.range(0));
  int i = 0;
  for (auto _ : state) page->drawDot(strokePoint(i++), radius, Color4F{0.2f, 0.8f, 0.3f, 1});
  state.SetItemsProcessed(state.iterations());
  Director::instance().reset();
}
BENCHMARK(BM_DrawNodeAddDot)->Arg(5)->Arg(10)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
