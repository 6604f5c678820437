// Touch dispatch with many listeners: a tap (begin and end) over n nodes that each listen, none
// claiming it, so every listener is looked up and called. The cost must grow with n (times a
// logarithm), not with n squared: about 8 µs for 100 listeners and 0.2 to 0.3 ms for 2,000 on
// this machine (a linear look-up per handle took 1.8 ms for 2,000).

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"

namespace {

using namespace pw;

void BM_TouchDispatch(benchmark::State& state) {
  Scene* s = bench::freshScene();
  const int nodes = static_cast<int>(state.range(0));
  EventDispatcher& events = Director::instance().eventDispatcher();
  for (int i = 0; i < nodes; ++i) {
    Node* n = Node::create();
    s->addChild(n);
    TouchListener l;
    l.began = [](Touch&) { return false; };
    events.addTouchListener(n, std::move(l));
  }
  Director::instance().tick(1.0 / 60);
  for (auto _ : state) {
    events.touchBegan(0, {100, 100});
    events.touchEnded(0, {100, 100});
  }
  state.SetItemsProcessed(state.iterations() * nodes);
  Director::instance().reset();
}
BENCHMARK(BM_TouchDispatch)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
