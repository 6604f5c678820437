// Draws the busiest frame of every scene class headless and prints its milliseconds per frame.
// Each class of the navigation table runs untouched for up to 20 s of game time; the frame that
// covers the most pixels (the quads' summed area, overdraw included) is its busiest. The scene
// is then made again, stepped to that frame and drawn 40 times by the headless GL renderer (each
// draw finished with glFinish); the median is reported, beside the median of the same frame drawn
// without the renderer's fill cuts ("ms uncut": every quad whole and blended). llvmpipe gets two
// threads (what a 2-core phone or machine gives) unless LP_NUM_THREADS says otherwise. Usage:
// bench_scenes [--assets DIR] [--only CLASS]

#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/quad_batcher.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings.h"

namespace {

constexpr int kSearchFrames = 20 * 60;
constexpr int kTimedDraws = 40;
constexpr double kFrame = 1.0 / 60;

// Counts what a frame would fill: the area of every quad, in design points.
class AreaCounter : public pw::RenderContext {
 public:
  double area = 0;
  size_t quads = 0;
  void drawQuads(const pw::Image&, const pw::Vertex* v, size_t n, pw::Blend) override {
    for (size_t q = 0; q < n; ++q, v += 4) {
      float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y, fx = v[2].x - v[0].x, fy = v[2].y - v[0].y;
      area += std::fabs(ex * fy - ey * fx);
    }
    quads += n;
  }
};

// A fresh engine for one class, its scene running; false when the class does not exist.
bool start(const std::string& className, const std::string& settingsPath) {
  pw::Director& d = pw::Director::instance();
  d.reset();
  pw::Random::seed(1);
  pw::Settings::instance().open(settingsPath);
  auto view = std::make_unique<pw::View>("bench", pw::Size(1024, 768));
  view->setDesignResolution(pw::Size(1024, 768));
  d.setView(std::move(view));
  ResolutionSize = pw::Size();
  Device_Resosultion_Height = 768;
  next_level = 1;  // the loading screen opens the level after next_level
  open_check = 0;
  pw::Scene* s = pebblewick_create_scene(className);
  if (!s) return false;
  d.runWithScene(s);
  return true;
}

bool stillRunning(const std::string& className) {
  pw::Director& d = pw::Director::instance();
  return !d.hasEnded() && d.runningScene() && d.runningScene()->name() == className;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = PEBBLEWICK_ASSET_DIR, only;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0) assets = argv[i + 1];
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
  }
  setenv("LP_NUM_THREADS", "2", 0);
  pw::Assets::setRoot(assets);
  pw::Audio::setBackend(std::make_unique<pw::RecordingAudioBackend>());
  const auto scratch = std::filesystem::temp_directory_path() /
                       ("pebblewick-bench-scenes-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const std::string settingsPath = (scratch / "settings.json").string();

  std::string error;
  auto gl = pw::HeadlessGl::create(1024, 768, &error);
  if (!gl) {
    std::fprintf(stderr, "bench_scenes: %s\n", error.c_str());
    return 1;
  }
  std::printf("%-20s %7s %7s %9s %10s %10s\n", "scene", "frame", "quads", "overdraw", "ms uncut",
              "ms/frame");
  pw::Director& d = pw::Director::instance();
  for (const std::string& name : pebblewick_scene_classes()) {
    if (!only.empty() && only != name) continue;
    if (!start(name, settingsPath)) continue;
    int busiest = 0;
    double most = -1;
    size_t quads = 0;
    for (int f = 0; f < kSearchFrames && stillRunning(name); ++f) {
      AreaCounter c;
      d.drawScene(c);
      if (c.area > most) most = c.area, busiest = f, quads = c.quads;
      d.tick(kFrame);
    }
    start(name, settingsPath);
    for (int f = 0; f < busiest; ++f) d.tick(kFrame);
    gl->makeCurrent();
    pw::GlRenderer& r = gl->renderer();
    // Draws with the fill cuts (trimmed margins, unblended opaque quads) off and on in turn.
    std::vector<double> ms[2];
    for (int i = 0; i < 2 * (kTimedDraws + 5); ++i) {
      const bool cuts = i % 2 == 1;
      r.setFillCuts(cuts);
      auto t0 = std::chrono::steady_clock::now();
      r.beginFrame({1024, 768}, {1024, 768});
      d.drawScene(r);
      r.endFrame();
      glFinish();
      auto t1 = std::chrono::steady_clock::now();
      if (i >= 10) ms[cuts].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    for (auto& m : ms) std::sort(m.begin(), m.end());
    std::printf("%-20s %7d %7zu %9.2f %10.2f %10.2f\n", name.c_str(), busiest, quads,
                most / (1024.0 * 768.0), ms[0][ms[0].size() / 2], ms[1][ms[1].size() / 2]);
    std::fflush(stdout);
  }
  d.reset();
  pw::ImageCache::instance().purge();
  std::filesystem::remove_all(scratch);
  return 0;
}
