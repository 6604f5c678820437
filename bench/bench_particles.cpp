// Per-frame cost of particle effects and skeletons: a frame's update (the director's tick) plus
// its draw. The heaviest particle case is the finish celebration over a tap sparkle: four effects
// of 300 live particles each. Skeletons: a 10-bone chain animated on every bone, alone and seven
// at once (the level selection's icons). Drawing goes to a context that only counts quads, and,
// where a headless GL context can be had, through the real renderer as well.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "engine/assets/assets.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton_node.h"

namespace {

using namespace pw;
using pw::bench::CountingContext;

constexpr int kEffects = 4, kParticlesEach = 300, kBones = 10;

// A scratch pack with a particle picture and a 10-bone skeleton whose every bone swings.
const std::string& pack() {
  static const std::string dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("pw_bench_particles_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    std::vector<uint8_t> white(16 * 16 * 4, 255);
    std::string error;
    writePng((d / "spark.png").string(), 16, 16, white, &error);
    writePng((d / "chain.png").string(), 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200), &error);
    std::ofstream atlas(d / "chain.atlas");
    atlas << "\nchain.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
             "link\n  rotate: false\n  xy: 0, 0\n  size: 40, 12\n  orig: 40, 12\n"
             "  offset: 0, 0\n  index: -1\n";
    std::string bones = "{\"name\": \"b0\"}", slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
      std::string b = "b" + std::to_string(i);
      if (i > 0)
        bones += ", {\"name\": \"" + b + "\", \"parent\": \"b" + std::to_string(i - 1) +
                 "\", \"x\": 36, \"rotation\": 8, \"length\": 36}";
      slots += std::string(i ? ", " : "") + "{\"name\": \"s" + std::to_string(i) +
               "\", \"bone\": \"" + b + "\", \"attachment\": \"link\"}";
      skin += std::string(i ? ", " : "") + "\"s" + std::to_string(i) +
              "\": {\"link\": {\"x\": 18, \"width\": 40, \"height\": 12}}";
      timelines += std::string(i ? ", " : "") + "\"" + b +
                   "\": {\"rotate\": [{\"time\": 0, \"angle\": 0, \"curve\": [0.25, 0, 0.75, 1]},"
                   " {\"time\": 1, \"angle\": 20}, {\"time\": 2, \"angle\": 0}],"
                   " \"translate\": [{\"time\": 0, \"x\": 0}, {\"time\": 2, \"x\": 4}]}";
    }
    std::ofstream json(d / "chain.json");
    json << "{\"bones\": [" << bones << "], \"slots\": [" << slots
         << "], \"skins\": {\"default\": {" << skin
         << "}}, \"animations\": {\"wave\": {\"bones\": {" << timelines << "}}}}";
    return d.string();
  }();
  return dir;
}

// A fresh scene reading the scratch pack, with the random source at a known seed.
Scene* packScene() {
  Assets::setRoot(pack());
  Random::seed(1);
  return pw::bench::freshScene();
}

void addEffects(Scene* s) {
  ParticleConfig c;
  c.texture = "spark.png";
  c.maxParticles = kParticlesEach;
  c.life = 1.0f;
  c.lifeVar = 0.2f;
  c.emissionRate = kParticlesEach / c.life;
  c.angleVar = 180;
  c.speed = 120;
  c.speedVar = 40;
  c.gravity = {0, -60};
  c.radialAccel = 10;
  c.tangentialAccel = 20;
  c.startSize = 24;
  c.endSize = 4;
  c.startSpin = 0;
  c.endSpin = 360;
  c.additive = true;
  for (int i = 0; i < kEffects; ++i) {
    ParticleSystem* ps = ParticleSystem::create(c, "bench effect");
    ps->setPosition(200.0f + 200 * i, 384);
    s->addChild(ps, 10);
  }
  for (int i = 0; i < 120; ++i) Director::instance().tick(1.0 / 60);  // fill them up
}

void addSkeletons(Scene* s, int count) {
  for (int i = 0; i < count; ++i) {
    SkeletonNode* sk = SkeletonNode::create("chain.json", "chain.atlas", 1.0f);
    sk->setPosition(100.0f + 120 * i, 200);
    sk->setAnimation(0, "wave", true);
    s->addChild(sk);
  }
}

template <class Setup>
void runCounting(benchmark::State& state, Setup setup) {
  Scene* s = packScene();
  setup(s);
  CountingContext ctx;
  for (auto _ : state) {
    Director::instance().tick(1.0 / 60);
    Director::instance().drawScene(ctx);
  }
  state.counters["quads/frame"] =
      benchmark::Counter(static_cast<double>(ctx.quads) / state.iterations());
  Director::instance().reset();
}

template <class Setup>
void runGl(benchmark::State& state, Setup setup) {
  std::string error;
  static std::unique_ptr<HeadlessGl> gl = HeadlessGl::create(1024, 768, &error);
  if (!gl) {
    state.SkipWithError(("no headless GL: " + error).c_str());
    return;
  }
  gl->makeCurrent();
  Scene* s = packScene();
  setup(s);
  GlRenderer& r = gl->renderer();
  for (auto _ : state) {
    Director::instance().tick(1.0 / 60);
    r.beginFrame(Size(1024, 768), Size(1024, 768));
    Director::instance().drawScene(r);
    r.endFrame();
    // Waits for the rasteriser, so the frame's full cost is counted.
    benchmark::DoNotOptimize(r.readPixels(1, 1));
  }
  state.counters["draw calls"] = r.drawCalls();
  Director::instance().reset();
}

void BM_ParticleEffects(benchmark::State& state) {
  runCounting(state, addEffects);
}
void BM_ParticleEffectsGl(benchmark::State& state) {
  runGl(state, addEffects);
}

void BM_Skeletons(benchmark::State& state) {
  runCounting(state, [&](Scene* s) { addSkeletons(s, static_cast<int>(state.range(0))); });
}
void BM_SkeletonsGl(benchmark::State& state) {
  runGl(state, [&](Scene* s) { addSkeletons(s, static_cast<int>(state.range(0))); });
}

// Loading: the level selection makes seven icons at once.
void BM_SkeletonCreate(benchmark::State& state) {
  Scene* s = packScene();
  for (auto _ : state) {
    SkeletonNode* sk = SkeletonNode::create("chain.json", "chain.atlas", 1.0f);
    s->addChild(sk);
    sk->removeFromParent();
  }
  Director::instance().reset();
}

// Loading: every tap and placement makes an effect from its file.
void BM_ParticleCreate(benchmark::State& state) {
  Scene* s = packScene();
  std::ofstream(std::filesystem::path(pack()) / "sparkle.plist")
      << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
         "<key>textureFileName</key><string>spark.png</string>"
         "<key>maxParticles</key><integer>300</integer>"
         "<key>particleLifespan</key><real>0.5</real><key>speed</key><real>120</real>"
         "<key>angleVariance</key><real>180</real><key>startParticleSize</key><real>24</real>"
         "<key>finishParticleSize</key><real>4</real><key>blendAdditive</key><true/>"
         "</dict></plist>\n";
  for (auto _ : state) {
    ParticleSystem* ps = ParticleSystem::create("sparkle.plist");
    s->addChild(ps);
    ps->removeFromParent();
  }
  Director::instance().reset();
}

BENCHMARK(BM_ParticleEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleCreate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleEffectsGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skeletons)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonsGl)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonCreate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  pw::setLogQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(pack(), ec);
  return 0;
}
