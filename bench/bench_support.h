// What the engine benchmarks share: a fresh director running an empty scene on a 1024 x 768
// view, and a render context that only counts what it is asked to draw (the CPU side of a frame).
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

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

struct CountingContext : RenderContext {
  void drawQuads(const Image&, const Vertex* v, size_t n, Blend) override {
    benchmark::DoNotOptimize(v);
    quads += n;
    ++calls;
  }
  size_t quads = 0, calls = 0;
};

}  // namespace pw::bench
