// What changing pictures cost the GL renderer per frame: a dialogue line whose letters are new to
// the font's glyph atlas (each new glyph changes a few hundred atlas pixels), drawn headless and
// finished. Only the changed part of a picture goes up to the GPU, not the whole atlas. The
// paint layer's counterpart is BM_DrawNodePaintingFrameGl in bench_drawnode.cpp.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "engine/assets/assets.h"
#include "engine/render/gl_renderer.h"
#include "engine/text/label.h"

namespace {

using namespace pw;

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Letters the atlas has not seen yet: Latin, Latin extended, Greek and Cyrillic.
std::string newLetters(char32_t& next, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (next == 0x250) next = 0x391;
    if (next == 0x3CA) next = 0x410;
    s += utf8(next++);
  }
  return s;
}

void BM_NewGlyphsFrameGl(benchmark::State& state) {
  static std::string error;
  static auto gl = HeadlessGl::create(1024, 768, &error);
  if (!gl || !bench::useFont()) {
    state.SkipWithError("no headless GL or no font (fonts-liberation)");
    return;
  }
  Scene* s = bench::freshScene();
  gl->makeCurrent();
  GlRenderer& r = gl->renderer();
  char32_t next = 0x21;
  // One frame showing a line of `letters` new letters.
  auto frame = [&](int letters) {
    Label* l = Label::createWithTTF(newLetters(next, letters), "arial.ttf", 40, Size(900, 100),
                                    TextHAlign::Center, TextVAlign::Center);
    s->addChild(l);
    r.beginFrame({1024, 768}, {1024, 768});
    Director::instance().drawScene(r);
    r.endFrame();
    glFinish();
    l->removeFromParent();
    Director::instance().tick(1.0 / 60);
  };
  // A full atlas first, like a game that has shown many lines: the atlas is tall by now.
  for (int i = 0; i < 60; ++i) frame(6);
  for (auto _ : state) frame(2);
  Director::instance().reset();
}
BENCHMARK(BM_NewGlyphsFrameGl)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
