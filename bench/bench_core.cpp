// The engine core's per-frame costs: stepping actions and servicing timers for many nodes, and
// replacing a scene full of nodes. Targets: an action step under 100 ns, a timer under 50 ns.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_support.h"
#include "engine/actions/action.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace {

using namespace pw;
using pw::bench::CountingContext;
using pw::bench::freshScene;

// Each node runs the kind of timeline the levels use: a looping eased move, fade and callback.
void BM_ActionStep(benchmark::State& state) {
  Scene* s = freshScene();
  const int nodes = static_cast<int>(state.range(0));
  int calls = 0;
  for (int i = 0; i < nodes; ++i) {
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(repeatForever(sequence(backOut(moveBy(0.5f, {10, 0})), fadeTo(0.3f, 128),
                                        callback([&calls] { ++calls; }), moveBy(0.5f, {-10, 0}),
                                        fadeTo(0.3f, 255))));
  }
  for (auto _ : state) Director::instance().tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * nodes);
  state.counters["ns_per_action"] =
      benchmark::Counter(static_cast<double>(state.iterations() * nodes),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Director::instance().reset();
}
BENCHMARK(BM_ActionStep)->Arg(100)->Arg(10000);

void BM_TimerService(benchmark::State& state) {
  Scene* s = freshScene();
  const int timers = static_cast<int>(state.range(0));
  static const char keys[4] = {};
  int fired = 0;
  for (int i = 0; i < timers; ++i) {
    Node* n = Node::create();
    s->addChild(n);
    n->schedule(
        &keys[i % 4], [&fired](float) { ++fired; }, 0.1f * (1 + i % 4));
  }
  for (auto _ : state) Director::instance().tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * timers);
  state.counters["ns_per_timer"] =
      benchmark::Counter(static_cast<double>(state.iterations() * timers),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Director::instance().reset();
}
BENCHMARK(BM_TimerService)->Arg(100)->Arg(10000);

// A level's worth of nodes (a few hundred with actions) built and then released by a scene change.
void BM_SceneReplace(benchmark::State& state) {
  freshScene();
  for (auto _ : state) {
    Scene* next = Scene::create();
    for (int i = 0; i < 300; ++i) {
      Node* n = Node::create();
      next->addChild(n, i % 7);
      n->runAction(moveBy(1, {1, 1}));
    }
    Director::instance().replaceScene(next);
    Director::instance().tick(1.0 / 60);
  }
  Director::instance().reset();
}
BENCHMARK(BM_SceneReplace);

}  // namespace

BENCHMARK_MAIN();
