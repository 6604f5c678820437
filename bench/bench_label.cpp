// A dialogue line as the game shows it: an 80-character label made from the TrueType font and
// typed in full (every letter revealed, then one frame drawn). Target: under 1 ms. The glyph
// atlas of the font and size is made once, like in a running game after the first line.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "engine/assets/assets.h"
#include "engine/text/label.h"

namespace {

using namespace pw;

const char* kLine =
    "Mom, look! The robot's hand is broken and its horn doesn't beep any more, help!";

void BM_TypedLine(benchmark::State& state) {
  if (!bench::useFont()) {
    state.SkipWithError("no font: install fonts-liberation");
    return;
  }
  Scene* s = bench::freshScene();
  bench::CountingContext ctx;
  for (auto _ : state) {
    Label* l = Label::createWithTTF(kLine, "arial.ttf", 28, Size(900, 100), TextHAlign::Center,
                                    TextVAlign::Center);
    l->setOpacity(0);
    s->addChild(l);
    for (int i = 0; i < l->stringLength(); ++i)
      if (Sprite* letter = l->letterAt(i)) letter->setOpacity(255);
    Director::instance().drawScene(ctx);
    l->removeFromParent();
    Director::instance().tick(1.0 / 60);
  }
  Director::instance().reset();
}
BENCHMARK(BM_TypedLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
