// What the engine benchmarks share: a fresh director running an empty scene on a 1024 x 768
// view, and a render context that only counts what it is asked to draw (the CPU side of a frame).
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/director.h"
#include "engine/render/render_context.h"
#include "engine/scene/scene.h"

namespace pw::bench {

inline Scene* freshScene() {
  Director& d = Director::instance();
  d.reset();
  auto view = std::make_unique<View>("bench", Size(1024, 768));
  view->setDesignResolution({1024, 768});
  d.setView(std::move(view));
  Scene* s = Scene::create();
  d.runWithScene(s);
  d.tick(0);  // the scene leaves the release pool
  return s;
}

// Points the asset root at a scratch folder holding the system's Liberation Sans as "arial.ttf";
// false when that font is not installed (fonts-liberation).
inline bool useFont() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "pebblewick-bench-font";
  std::filesystem::create_directories(dir);
  std::error_code ec;
  std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                             dir / "arial.ttf", std::filesystem::copy_options::skip_existing, ec);
  Assets::setRoot(dir.string());
  return std::filesystem::exists(dir / "arial.ttf");
}

struct CountingContext : RenderContext {
  void drawQuads(const Image&, const Vertex* v, size_t n, Blend) override {
    benchmark::DoNotOptimize(v);
    quads += n;
    ++calls;
  }
  size_t quads = 0, calls = 0;
};

}  // namespace pw::bench
