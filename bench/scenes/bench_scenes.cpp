// Draws the busiest frame of every scene class headless and prints its milliseconds per frame.
// Each class of the navigation table runs untouched for up to 20 s of game time; the frame that
// covers the most pixels (the quads' summed area, overdraw included) is its busiest. The scene
// is then made again, stepped to that frame and drawn 40 times by the headless GL renderer (each
// draw finished with glFinish); the median is reported, beside the median of the same frame drawn
// without the renderer's fill cuts ("ms uncut": every quad whole and blended). llvmpipe gets two
// threads (what a 2-core phone or machine gives) unless LP_NUM_THREADS says otherwise.
// Untouched, a scene shows no popup and no paint, so the level walkthroughs (tests/scripts) are
// played as well: each scene's busiest frame under play (a popup open, the page painted) is
// found and timed the same way, in rows marked "(play N)" for level N's walkthrough. Usage:
// bench_scenes [--assets DIR] [--only CLASS] [--walkthroughs DIR | --walkthroughs none]

#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/quad_batcher.h"
#include "engine/runner/runner.h"
#include "engine/runner/script.h"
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

pw::Size g_view(1024, 768);
std::unique_ptr<pw::View> benchView(const std::string& name) {
  return std::make_unique<pw::View>(name, g_view);
}

// Plays a walkthrough headless as the runner does (its "#!" line's --scene, --next-level and
// --seed), calling `frame` after every frame's tick.
void playWalkthrough(const pw::runner::Script& script, const std::string& settingsPath,
                     const std::function<void()>& frame) {
  std::string scene;
  int nextLevel = 0;
  uint64_t seed = 1;
  for (size_t i = 0; i + 1 < script.flags.size(); ++i) {
    const std::string& f = script.flags[i];
    if (f == "--scene") scene = script.flags[i + 1];
    if (f == "--next-level") nextLevel = std::atoi(script.flags[i + 1].c_str());
    if (f == "--seed") seed = std::strtoull(script.flags[i + 1].c_str(), nullptr, 10);
  }
  pw::Director& d = pw::Director::instance();
  d.reset();
  pw::ImageCache::instance().purge();
  pw::Director::setViewFactory(&benchView);
  pw::runner::HeadlessOptions h;
  h.script = &script;
  h.launch = [&] {
    pw::Random::seed(seed);
    pw::Settings::instance().open(settingsPath);
    next_level = nextLevel;
    open_check = 0;
    pebblewick_entry_hook();
    pw::Application* app = pebblewick_application();
    if (!app || !app->applicationDidFinishLaunching()) return pw::runner::kExitLaunchFailed;
    if (pw::Scene* s = scene.empty() ? nullptr : pebblewick_create_scene(scene)) d.replaceScene(s);
    return pw::runner::kExitOk;
  };
  h.frame = [&](double dt) {
    d.tick(dt);
    frame();
    return true;
  };
  pw::runner::runHeadless(h);
}

bool stillRunning(const std::string& className) {
  pw::Director& d = pw::Director::instance();
  return !d.hasEnded() && d.runningScene() && d.runningScene()->name() == className;
}

// The median milliseconds of drawing the running scene's frame with the fill cuts off and on.
struct Timed {
  double uncut, cut;
};
Timed timeDraws(pw::HeadlessGl& gl) {
  pw::Director& d = pw::Director::instance();
  gl.makeCurrent();
  pw::GlRenderer& r = gl.renderer();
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
  return {ms[0][ms[0].size() / 2], ms[1][ms[1].size() / 2]};
}

// Each scene's busiest frame while a walkthrough plays: found in one run, timed in a second.
void benchWalkthrough(const std::string& path, int level, const std::string& only,
                      const std::string& settingsPath, pw::HeadlessGl& gl) {
  pw::runner::ParseError perr;
  auto script = pw::runner::loadScript(path, &perr);
  if (!script) {
    std::fprintf(stderr, "bench_scenes: %s\n", perr.message().c_str());
    return;
  }
  struct Busiest {
    uint64_t frame = 0;
    double area = -1;
    size_t quads = 0;
  };
  std::map<std::string, Busiest> busiest;
  pw::Director& d = pw::Director::instance();
  auto scene = [&] { return d.runningScene() ? d.runningScene()->name() : std::string(); };
  playWalkthrough(*script, settingsPath, [&] {
    if (!only.empty() && scene() != only) return;
    AreaCounter c;
    d.drawScene(c);
    Busiest& b = busiest[scene()];
    if (c.area > b.area) b = {d.frame(), c.area, c.quads};
  });
  std::map<uint64_t, std::string> due;
  for (const auto& [name, b] : busiest) due[b.frame] = name;
  playWalkthrough(*script, settingsPath, [&] {
    auto it = due.find(d.frame());
    if (it == due.end()) return;
    const Busiest& b = busiest[it->second];
    const Timed t = timeDraws(gl);
    std::printf("%-26s %7llu %7zu %9.2f %10.2f %10.2f\n",
                (it->second + " (play " + std::to_string(level) + ")").c_str(),
                static_cast<unsigned long long>(b.frame), b.quads, b.area / (1024.0 * 768.0),
                t.uncut, t.cut);
    std::fflush(stdout);
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = PEBBLEWICK_ASSET_DIR, only;
  std::string walkthroughs = PEBBLEWICK_SOURCE_DIR "/tests/scripts";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0) assets = argv[i + 1];
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--walkthroughs") == 0) walkthroughs = argv[i + 1];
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
  std::printf("%-26s %7s %7s %9s %10s %10s\n", "scene", "frame", "quads", "overdraw", "ms uncut",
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
    const Timed t = timeDraws(*gl);
    std::printf("%-26s %7d %7zu %9.2f %10.2f %10.2f\n", name.c_str(), busiest, quads,
                most / (1024.0 * 768.0), t.uncut, t.cut);
    std::fflush(stdout);
  }
  if (walkthroughs != "none") {
    for (int level = 1; level <= 7; ++level)
      benchWalkthrough(walkthroughs + "/level" + std::to_string(level) + "_walkthrough.txt", level,
                       only, settingsPath, *gl);
  }
  d.reset();
  pw::ImageCache::instance().purge();
  std::filesystem::remove_all(scratch);
  return 0;
}
