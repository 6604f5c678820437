// The homework's colouring page painted for ten minutes of game time: the real scene, opened by
// touches, with a finger going back and forth over the page at 300 points a second (five dots a
// frame), every frame delivered, ticked and drawn as the game runs. It reports the frame time of
// the second and the last minute (the CPU side, through a counting context), the whole GL frame
// (where a headless GL context can be had) over the first ten seconds, once the page is covered
// and over the last ten seconds, and the paint layer's memory on the way: from the moment the
// page is covered both must stay flat. The reset case measures the
// touch on the reset button of a page painted all over, and the first stroke after it.
//
// It needs the asset pack: PEBBLEWICK_ASSETS, else the build's own pack.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "bench/bench_support.h"
#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/storage/settings.h"
#include "levels/homework/Home_work_view.h"

namespace {

using namespace pw;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr int kMinute = 60 * 60;
constexpr int kSession = 10 * kMinute;
constexpr int kGlSample = 10 * 60;

void frames(int n) {
  for (int i = 0; i < n; ++i) Director::instance().tick(kFrame);
}
EventDispatcher& input() {
  return Director::instance().eventDispatcher();
}
Vec2 view(Vec2 design) {
  return Director::instance().convertToUI(design);
}
void tap(Vec2 p) {
  input().touchBegan(1, view(p));
  frames(1);
  input().touchEnded(1, view(p));
}

// The finger's path: back and forth across the page (x 227..857, y 93..653) in rows 20 points
// apart, at 300 points a second (5 points, so 5 dots, a frame), down the page and up again. It
// covers the page in about a minute; the rest of the session paints over paint.
Vec2 finger(int frame) {
  static const std::vector<Vec2> path = [] {
    std::vector<Vec2> corners;
    for (int pass = 0; pass < 2; ++pass)
      for (int row = 0; row <= 26; ++row) {
        const float y = 113 + 20.0f * static_cast<float>(pass ? 26 - row : row);
        const bool right = row % 2 == 0;
        corners.push_back({right ? 242.0f : 842.0f, y});
        corners.push_back({right ? 842.0f : 242.0f, y});
      }
    std::vector<Vec2> points;  // 5 points apart along the corners, one lap
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      const Vec2 a = corners[i], b = corners[i + 1];
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      for (float d = 0; d < len; d += 5)
        points.push_back({a.x + (b.x - a.x) * d / len, a.y + (b.y - a.y) * d / len});
    }
    return points;
  }();
  return path[static_cast<size_t>(frame) % path.size()];
}

// A fresh director, the test-style recording audio, settings in a file of this run's own and the
// homework scene with its colouring page open and a colour picked.
struct Session {
  std::filesystem::path settings = std::filesystem::temp_directory_path() /
                                   ("pw_bench_paint_" + std::to_string(getpid()) + ".json");
  Home_work_view* page = nullptr;

  Session() {
    if (const char* dir = std::getenv("PEBBLEWICK_ASSETS")) Assets::setRoot(dir);
    setLogQuiet(true);
    Settings::instance().open(settings.string());
    Director& d = Director::instance();
    d.reset();
    ImageCache::instance().purge();
    Audio::setBackend(std::make_unique<RecordingAudioBackend>());
    auto v = std::make_unique<View>("bench", Size(1024, 768));
    v->setDesignResolution({1024, 768});
    d.setView(std::move(v));
    Scene* scene = pebblewick_create_scene("Home_work_view");
    if (!scene) return;
    d.runWithScene(scene);
    frames(1);
    page = dynamic_cast<Home_work_view*>(scene->children().at(0));
    frames(11 * 60);
    tap({497, 201});  // the book
    frames(66);
    tap({304, 381});  // the colouring page
    frames(66);
    tap({37, 430});  // a blue
    input().touchBegan(1, view(finger(0)));
  }
  ~Session() {
    Director::instance().reset();
    std::error_code ec;
    std::filesystem::remove(settings, ec);
  }
  // One frame of painting: the finger's move, then the frame's tick.
  void paintFrame(int i) {
    input().touchMoved(1, view(finger(i)));
    frames(1);
  }
};

std::unique_ptr<HeadlessGl>& headless() {
  static std::string error;
  static std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(1024, 768, &error);
  return gl;
}

// Mean microseconds of `n` painting frames from frame `from`, drawn with `draw`.
template <class Draw>
double meanFrameUs(Session& s, int from, int n, Draw&& draw) {
  const auto start = Clock::now();
  for (int i = from; i < from + n; ++i) {
    s.paintFrame(i);
    draw();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
}

void BM_PaintTenMinutes(benchmark::State& state) {
  for (auto _ : state) {
    Session s;
    if (!s.page) {
      state.SkipWithError("the homework scene could not be made (no asset pack?)");
      return;
    }
    pw::bench::CountingContext count;
    auto cpu = [&] { Director::instance().drawScene(count); };
    auto gl = [&] {
      HeadlessGl& g = *headless();
      g.makeCurrent();
      GlRenderer& r = g.renderer();
      r.beginFrame(Size(1024, 768), Size(1024, 768));
      Director::instance().drawScene(r);
      r.endFrame();
      glFinish();
    };
    // The frames run in order, 10 minutes in all; the samples are taken on the way.
    int f = 1;
    auto run = [&](int until) {
      while (f < until) s.paintFrame(f++);
    };
    auto glSample = [&] {
      const double us = headless() ? meanFrameUs(s, f, kGlSample, gl) : 0;
      f += kGlSample;
      return us;
    };
    auto cpuSample = [&] {
      const double us = meanFrameUs(s, f, kMinute, cpu);
      f += kMinute;
      return us;
    };
    auto kib = [&] { return static_cast<double>(s.page->draw_node->paintBytes()) / 1024; };
    const double glStart = glSample();
    const double kibStart = kib();
    run(kMinute);
    const double glCovered = glSample();
    const double cpuSecondMinute = cpuSample();
    const double kibCovered = kib();
    run(kSession - kMinute - kGlSample);
    const double cpuLastMinute = cpuSample();
    const double glEnd = glSample();
    state.counters["gl_frame_us_0_to_10s"] = glStart;
    state.counters["gl_frame_us_60_to_70s"] = glCovered;
    state.counters["gl_frame_us_last_10s"] = glEnd;
    state.counters["cpu_frame_us_minute_2"] = cpuSecondMinute;
    state.counters["cpu_frame_us_minute_10"] = cpuLastMinute;
    state.counters["paint_kib_at_10s"] = kibStart;
    state.counters["paint_kib_at_70s"] = kibCovered;
    state.counters["paint_kib_at_10min"] = kib();
    state.counters["dots_at_10min"] = static_cast<double>(s.page->draw_node->dotCount());
    state.counters["game_seconds"] = f * kFrame;
  }
}
BENCHMARK(BM_PaintTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// The reset touch on a page painted all over (two minutes of painting), and the first painting
// frame after it, which makes the paint pictures again.
void BM_ResetAPaintedPage(benchmark::State& state) {
  Session s;
  if (!s.page) {
    state.SkipWithError("the homework scene could not be made (no asset pack?)");
    return;
  }
  int f = 1;
  double resetUs = 0, firstStrokeUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 2 * kMinute; ++i) s.paintFrame(f++);
    input().touchEnded(1, view(finger(f)));
    frames(31);  // the reset button takes touches again
    state.ResumeTiming();
    const auto t0 = Clock::now();
    input().touchBegan(1, view({901, 610}));
    const auto t1 = Clock::now();
    state.PauseTiming();
    input().touchEnded(1, view({901, 610}));
    input().touchBegan(1, view(finger(f - 1)));
    const auto t2 = Clock::now();
    s.paintFrame(f++);
    const auto t3 = Clock::now();
    resetUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    firstStrokeUs += std::chrono::duration<double, std::micro>(t3 - t2).count();
    if (s.page->draw_node->dotCount() > 10) state.SkipWithError("reset did not clear the page");
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["reset_touch_us"] = resetUs / n;
  state.counters["first_frame_after_reset_us"] = firstStrokeUs / n;
}
BENCHMARK(BM_ResetAPaintedPage)->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
