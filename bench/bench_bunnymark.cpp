// Headless bunnymark: N bouncing, alpha-blended 32 x 32 sprites of one picture, each a sprite node
// moved every frame in a 1024 x 768 scene, drawn by the GL renderer into the offscreen context.
// A frame is the move, the director's tick, the scene-graph walk, the batching and the draw, with
// glFinish so llvmpipe's rasterising counts. BM_BunnymarkCpu is the same frame without GL: the
// walk and the batching alone. The windowed variant beside a raw GL loop is bench/bunnymark/.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/bunnymark/bunny_common.h"
#include "engine/assets/assets.h"
#include "engine/core/director.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/quad_batcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

using bunnymark::kHeight;
using bunnymark::kSize;
using bunnymark::kWidth;

// A scene of n bunny sprites on a fresh director; the picture is a PNG in a scratch pack.
class BunnyScene {
 public:
  explicit BunnyScene(int n) : bunnies_(bunnymark::makeBunnies(n)) {
    auto dir =
        std::filesystem::temp_directory_path() / ("pw_bench_bunnymark_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    ok_ =
        pw::writePng((dir / "bunny.png").string(), kSize, kSize, bunnymark::bunnyPixels(), &error);
    error_ = error;
    pw::Assets::setRoot(dir.string());

    pw::Director& d = pw::Director::instance();
    d.reset();
    auto view = std::make_unique<pw::View>("bench", pw::Size(kWidth, kHeight));
    view->setDesignResolution(pw::Size(kWidth, kHeight));
    d.setView(std::move(view));
    pw::Scene* scene = pw::Scene::create();
    d.runWithScene(scene);
    for (int i = 0; i < n; ++i) {
      pw::Sprite* s = pw::Sprite::create("bunny.png");
      s->setAnchorPoint({0, 0});
      scene->addChild(s);
      sprites_.push_back(s);
    }
    d.tick(0);
  }
  ~BunnyScene() { pw::Director::instance().reset(); }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // One frame of game logic: every bunny moves, then the director ticks.
  void step() {
    bunnymark::move(bunnies_);
    for (size_t i = 0; i < sprites_.size(); ++i)
      sprites_[i]->setPosition(bunnies_[i].x, bunnies_[i].y);
    pw::Director::instance().tick(1.0 / 60);
  }

 private:
  std::vector<bunnymark::Bunny> bunnies_;
  std::vector<pw::Sprite*> sprites_;
  bool ok_ = false;
  std::string error_;
};

// Runs frame() for the warm-up, then once per measured iteration, in a fresh headless context
// that makeFrame(renderer) sets up; skips when there is no GL. main_ns_per_sprite is the CPU time
// of the calling thread (the walk, the batching, the upload and what the driver does there, not
// the rasteriser's own threads) per frame and sprite.
template <class MakeFrame>
void timeFrames(benchmark::State& state, MakeFrame makeFrame) {
  std::string error;
  auto gl = pw::HeadlessGl::create(kWidth, kHeight, &error);
  if (!gl) {
    state.SkipWithError(("no headless GL: " + error).c_str());
    return;
  }
  pw::GlRenderer& r = gl->renderer();
  auto frame = makeFrame(r);
  auto drawn = [&] {
    frame();
    glFinish();
  };
  for (int i = 0; i < bunnymark::kWarmup; ++i) drawn();
  const double cpu0 = bunnymark::threadCpuMs();
  for (auto _ : state) drawn();
  const double cpuMs = bunnymark::threadCpuMs() - cpu0;
  state.counters["draw_calls"] = r.drawCalls();
  state.counters["main_ns_per_sprite"] =
      cpuMs * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
}

void BM_Bunnymark(benchmark::State& state) {
  BunnyScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) {
    state.SkipWithError(scene.error().c_str());
    return;
  }
  timeFrames(state, [&](pw::GlRenderer& r) {
    return [&] {
      scene.step();
      r.beginFrame(pw::Size(kWidth, kHeight), pw::Size(kWidth, kHeight));
      pw::Director::instance().drawScene(r);
      r.endFrame();
    };
  });
}

// The floor for the numbers above: the same bunnies' quads written straight into one array and
// handed to the renderer in one call, with no nodes, no walk and no per-sprite batching.
void BM_OneCallQuads(benchmark::State& state) {
  auto n = static_cast<size_t>(state.range(0));
  auto bunnies = bunnymark::makeBunnies(static_cast<int>(n));
  pw::ImagePtr img = pw::Image::fromPixels("bunny", kSize, kSize, bunnymark::bunnyPixels());
  std::vector<pw::Vertex> quads(n * 4);
  timeFrames(state, [&](pw::GlRenderer& r) {
    return [&] {
      bunnymark::move(bunnies);
      for (size_t i = 0; i < n; ++i) {
        const auto& b = bunnies[i];
        pw::Vertex* v = &quads[i * 4];
        v[0] = {b.x, b.y, 0, 1, {}};
        v[1] = {b.x + kSize, b.y, 1, 1, {}};
        v[2] = {b.x, b.y + kSize, 0, 0, {}};
        v[3] = {b.x + kSize, b.y + kSize, 1, 0, {}};
      }
      r.beginFrame(pw::Size(kWidth, kHeight), pw::Size(kWidth, kHeight));
      r.drawQuads(*img, quads.data(), n);
      r.endFrame();
    };
  });
}

void BM_BunnymarkCpu(benchmark::State& state) {
  BunnyScene scene(static_cast<int>(state.range(0)));
  pw::QuadBatcher batch;
  for (auto _ : state) {
    scene.step();
    batch.clear();
    pw::Director::instance().drawScene(batch);
    benchmark::DoNotOptimize(batch.vertices().data());
  }
  state.counters["batches"] = static_cast<double>(batch.batches().size());
}

// The mean over 300 frames after 60 of warm-up, like the windowed bunnymark.
void frameTimes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 5000, 20000, 50000}) b->Arg(n);
  b->Iterations(bunnymark::kMeasured)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_Bunnymark)->Apply(frameTimes);
BENCHMARK(BM_OneCallQuads)->Apply(frameTimes);
BENCHMARK(BM_BunnymarkCpu)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
