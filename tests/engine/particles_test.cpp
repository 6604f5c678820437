// Particle effects: reading .plist files (defaults, every key, malformed files), emission driven
// by the fixed clock, the end of an effect, settings changed after loading, where particles stay
// when things move, and the single batched draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/particles_fixture.h"

namespace pw::testing {
namespace {

using Quad = std::array<Vertex, 4>;

// Averages corners 0 and 3, which lie diagonally opposite each other, so the result is the middle
// of the quad however it is scaled or rotated.
Vec2 centre(const Quad& q) {
  return {(q[0].x + q[3].x) / 2, (q[0].y + q[3].y) / 2};
}

class ParticlesTest : public TestDataTest {
 protected:
  // The base set-up comes first because it starts the scene and points the pack at the test data.
  // The fixed seed then gives each test the same random sequence, whatever ran before it.
  void SetUp() override {
    TestDataTest::SetUp();
    Random::seed(7);
  }

  // A still effect: particles sit where they are born, 10 points wide, opaque.
  static ParticleConfig still() {
    ParticleConfig c;
    c.texture = "particles/spark.png";
    c.speed = 0;
    c.startSize = 10;
    // With equal colours at both ends a particle does not fade as it ages, so its drawn colour can
    // be compared at any moment.
    c.endColor = c.startColor;
    return c;
  }
  // One particle, born on the first frame.
  static ParticleConfig single() {
    ParticleConfig c = still();
    c.maxParticles = 1;
    // Sixty a second is one per 1/60 s frame, so the particle exists after frames(1). The maximum
    // of one then blocks further births while it lives, which lets tests follow the same particle
    // over several frames.
    c.emissionRate = 60;
    return c;
  }
  // Draws the scene and copies the first four vertices of the first draw call. If nothing was
  // drawn, at(0) throws and the test fails there instead of reading past the end.
  static Quad firstQuad() {
    RecordingContext ctx = drawn();
    Quad q;
    std::copy_n(ctx.calls.at(0).vertices.begin(), 4, q.begin());
    return q;
  }
  // Builds the effect from a config in memory, so no .plist is read. Without a parent it goes
  // straight under the scene, where `pos` is also its place on screen.
  ParticleSystem* add(const ParticleConfig& c, Vec2 pos = {512, 384}, Node* parent = nullptr) {
    ParticleSystem* ps = ParticleSystem::create(c, "test effect");
    ps->setPosition(pos);
    (parent ? parent : scene)->addChild(ps);
    return ps;
  }
};

TEST_F(ParticlesTest, ReadsEveryDocumentedKeyAndDefaultsTheRest) {
  auto full = loadParticleConfig("particles/full.plist");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->texture, "particles/spark.png");  // found beside the file
  EXPECT_EQ(full->maxParticles, 250);
  EXPECT_FLOAT_EQ(full->duration, 2.5f);
  EXPECT_FLOAT_EQ(full->emissionRate, 40);
  EXPECT_FLOAT_EQ(full->life, 1.5f);
  EXPECT_FLOAT_EQ(full->lifeVar, 0.25f);
  EXPECT_FLOAT_EQ(full->angle, 45);
  EXPECT_FLOAT_EQ(full->angleVar, 10);
  EXPECT_FLOAT_EQ(full->speed, 80);
  EXPECT_EQ(full->gravity, Vec2(3, -20));
  EXPECT_FLOAT_EQ(full->radialAccel, 7);
  EXPECT_FLOAT_EQ(full->tangentialAccelVar, 2);
  EXPECT_EQ(full->sourceVar, Vec2(12, 6));
  EXPECT_FLOAT_EQ(full->startSize, 24);
  EXPECT_FLOAT_EQ(full->endSize, 8);
  EXPECT_FLOAT_EQ(full->endSizeVar, 2);
  EXPECT_FLOAT_EQ(full->startSpin, 15);
  EXPECT_FLOAT_EQ(full->endSpinVar, 30);
  EXPECT_EQ(full->startColor, (Color4F{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_FLOAT_EQ(full->startColorVar.r, 0.1f);
  EXPECT_EQ(full->endColor, (Color4F{0, 0, 1, 0.5f}));
  EXPECT_TRUE(full->additive);
  EXPECT_EQ(full->positionType, ParticlePositionType::Grouped);

  // Each expectation from here on is the value the loader fills in for a key this file leaves out.
  auto minimal = loadParticleConfig("particles/minimal.plist");
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->maxParticles, 100);
  EXPECT_FLOAT_EQ(minimal->duration, -1);
  EXPECT_FLOAT_EQ(minimal->life, 1);
  // The default rate is the maximum divided by the life: 100 particles over 1 s gives 100 a
  // second.
  EXPECT_FLOAT_EQ(minimal->emissionRate, 100);  // keeps the maximum alive
  EXPECT_FLOAT_EQ(minimal->angle, 90);
  EXPECT_FLOAT_EQ(minimal->startSize, 32);
  EXPECT_FLOAT_EQ(minimal->endSize, -1);
  EXPECT_EQ(minimal->endColor, (Color4F{1, 1, 1, 0}));
  EXPECT_FALSE(minimal->additive);
  EXPECT_EQ(minimal->positionType, ParticlePositionType::Relative);
  // The list was emptied in SetUp, so this covers both files above: neither the full set of keys
  // nor the left-out ones may count as a problem.
  EXPECT_TRUE(Assets::problems().empty());

  auto gl = loadParticleConfig("particles/gl_blend.plist");
  ASSERT_TRUE(gl);
  EXPECT_TRUE(gl->additive);  // a destination factor of GL_ONE
}

// There are two outcomes. A file that cannot be used still gives a node that can be added to the
// scene but never emits or draws, while a file with one unusable value is reported and runs all
// the same.
TEST_F(ParticlesTest, BadFilesAreReportedByNameAndGiveAQuietEffect) {
  struct Case {
    const char* file;
    const char* problem;
    bool loads;  // usable with the default for the bad key
  } cases[] = {
      {"particles/broken.plist", "not well-formed XML", false},
      {"particles/not_plist.plist", "not a property list", false},
      {"particles/no_texture.plist", "textureFileName", false},
      {"particles/bad_number.plist", "bad number \"fast\"", false},
      {"particles/absent.plist", "missing asset", false},
      {"particles/wrong_type.plist", "\"maxParticles\" should be a number", true},
      {"particles/huge_rate.plist", "\"emissionRate\" is out of range", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ParticleSystem* ps = ParticleSystem::create(c.file);
    scene->addChild(ps);
    // Problems pile up over the cases, since the list is not cleared between them. Matching the
    // file name and the text within one message keeps an earlier case from satisfying a later one.
    EXPECT_TRUE(reported(c.file, c.problem));
    EXPECT_EQ(ps->isLoaded(), c.loads);
    EXPECT_EQ(ps->isActive(), c.loads);
    frames(10);
    EXPECT_EQ(ps->particleCount() > 0, c.loads);
    EXPECT_EQ(drawn().calls.size(), c.loads ? 1u : 0u);
    ps->removeFromParent();
  }
}

TEST_F(ParticlesTest, EmitsAtItsRateUpToItsMaximumAndForItsDuration) {
  struct Case {
    float rate;
    int max;
    float life, duration;
    int frames;
    // `emitted` counts births since the start and `alive` the particles left at the end. They
    // differ once particles die: at 60 a second for 120 frames with 31-frame lives, 120 were born
    // and 30 remain.
    size_t emitted, alive;
    bool active;
  } cases[] = {
      {30, 100, 10, -1, 60, 30, 30, true},  // half a particle a frame
      {60, 100, 10, -1, 90, 90, 90, true},  // one a frame, sums of 1/60 do not drop one
      {600, 50, 10, -1, 60, 50, 50, true},  // capped by the maximum
      {60, 100, 10, 0.5f, 120, 30, 30, false},   {100, 100, 10, 0.25f, 60, 25, 25, false},
      {60, 100, 0.505f, -1, 120, 120, 30, true},  // each lives 31 frames: a steady 30 after a step
      {600, 20, 0.1f, -1, 60, 0, 20, true},       // refills as they die, no catch-up burst
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rate " << c.rate << " max " << c.max << " duration " << c.duration);
    ParticleConfig cfg = still();
    cfg.emissionRate = c.rate;
    cfg.maxParticles = c.max;
    cfg.life = c.life;
    cfg.duration = c.duration;
    ParticleSystem* ps = add(cfg);
    frames(c.frames);
    // Zero marks a case whose total is not checked, only how many are alive.
    if (c.emitted) {
      EXPECT_EQ(ps->emittedTotal(), c.emitted);
    }
    EXPECT_EQ(ps->particleCount(), c.alive);
    EXPECT_EQ(ps->isActive(), c.active);
    ps->removeFromParent();
  }
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameEffect) {
  ParticleConfig cfg = still();
  cfg.speed = 50;
  cfg.speedVar = 40;
  cfg.angleVar = 180;
  cfg.sourceVar = {20, 20};
  cfg.startSizeVar = 5;
  auto run = [&] {
    // Seeding inside the lambda starts both runs at the same point of the random sequence. Seeding
    // once outside would let the second run carry on where the first stopped.
    Random::seed(99);
    ParticleSystem* ps = add(cfg);
    frames(30);
    auto calls = drawn().calls;
    // The first effect must be gone before the second run, or it would go on drawing random
    // numbers and could supply the first draw call.
    ps->removeFromParent();
    return calls.at(0).vertices;
  };
  std::vector<Vertex> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // Compared exactly, not within a tolerance: the same seed and the same fixed steps must repeat
    // the same arithmetic.
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
  }
}

TEST_F(ParticlesTest, AFinishedEffectStopsUpdatingAndDrawsNothing) {
  ParticleConfig cfg = still();
  cfg.duration = 0.5f;
  cfg.life = 0.25f;
  cfg.emissionRate = 60;
  cfg.additive = true;
  ParticleSystem* ps = add(cfg);
  // A third of a second in, emission is still on but the earliest particles, with lives of 0.25 s,
  // have already died. The vertex count below therefore has to match the living particles, not the
  // total emitted.
  frames(20);
  ASSERT_TRUE(ps->isUpdateEnabled());
  auto live = drawn();
  ASSERT_EQ(live.calls.size(), 1u);  // every particle in one call
  EXPECT_EQ(live.calls[0].vertices.size(), ps->particleCount() * 4);
  EXPECT_EQ(live.calls[0].blend, Blend::Additive);

  frames(30);  // 0.83 s: emission ended at 0.5 s, the last particle died at 0.75 s
  EXPECT_TRUE(ps->isFinished());
  EXPECT_FALSE(ps->isUpdateEnabled());
  EXPECT_TRUE(drawn().calls.empty());
  EXPECT_EQ(ps->parent(), scene);  // the game still holds it and runs actions on it

  // A reset must switch updates back on and count from zero again: five frames at one particle a
  // frame give a total of exactly 5.
  ps->resetSystem();
  frames(5);
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->emittedTotal(), 5u);

  ParticleSystem* removing = add(cfg);
  removing->setAutoRemoveOnFinish(true);
  // Once the effect removes itself the scene no longer holds it. This extra reference keeps the
  // object alive so that parent() can be read afterwards, and the release() below balances it.
  removing->retain();
  frames(50);
  EXPECT_EQ(removing->parent(), nullptr);
  removing->release();
}

TEST_F(ParticlesTest, DurationAndLifeSetAfterLoadingTakeEffect) {
  ParticleSystem* ps = ParticleSystem::create("particles/minimal.plist");  // for ever, 1 s lives
  scene->addChild(ps);
  ps->setDuration(0.5f);
  ps->setLife(0.25f);
  // Without a spread each life is exactly 0.25 s, so the last particle is gone by 0.75 s and the
  // check at 0.78 s holds.
  ps->setLifeVar(0);
  EXPECT_FLOAT_EQ(ps->duration(), 0.5f);
  EXPECT_FLOAT_EQ(ps->life(), 0.25f);
  // 31 frames are 0.52 s, just past the new duration: emission has stopped, but the latest
  // particles are still within their 0.25 s.
  frames(31);
  EXPECT_FALSE(ps->isActive());
  EXPECT_GT(ps->particleCount(), 0u);
  frames(16);  // 0.78 s: the last ones were born just before 0.5 s
  EXPECT_TRUE(ps->isFinished());

  ParticleSystem* endless = ParticleSystem::create("particles/full.plist");
  scene->addChild(endless);
  endless->setDuration(ParticleSystem::kDurationInfinity);
  // Ten seconds, well past the 2.5 s duration given in the file, so the effect is still active
  // only if the setter replaced that value.
  frames(600);
  EXPECT_TRUE(endless->isActive());
}

// One particle is born, then either the emitter or its parent moves 100 points to the right, and
// the same particle is measured again. Relative particles follow the parent but not the emitter,
// grouped ones follow the emitter, and free ones stay put on screen.
TEST_F(ParticlesTest, ParticlesStayInTheSpaceTheirPositionTypeNames) {
  struct Case {
    ParticlePositionType type;
    bool moveParent;  // else the emitter itself moves
    Vec2 shift;       // how far the particle born before the move travels on screen
  } cases[] = {
      {ParticlePositionType::Relative, false, {0, 0}},
      {ParticlePositionType::Relative, true, {100, 0}},
      {ParticlePositionType::Grouped, false, {100, 0}},
      {ParticlePositionType::Free, true, {0, 0}},
      {ParticlePositionType::Free, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "type " << int(c.type) << " parent moves " << c.moveParent);
    ParticleConfig cfg = single();
    cfg.positionType = c.type;
    Node* holder = addNode({10, 20});
    ParticleSystem* ps = add(cfg, {200, 100}, holder);
    frames(1);
    Vec2 before = centre(firstQuad());
    // The parent's (10, 20) plus the emitter's (200, 100). The offset parent makes a position
    // worked out in the wrong space show up even before the move.
    EXPECT_EQ(before, Vec2(210, 120));
    (c.moveParent ? static_cast<Node*>(holder) : ps)
        ->setPosition((c.moveParent ? Vec2(110, 20) : Vec2(300, 100)));
    frames(1);
    Vec2 after = centre(firstQuad());
    EXPECT_NEAR(after.x - before.x, c.shift.x, 1e-3);
    EXPECT_NEAR(after.y - before.y, c.shift.y, 1e-3);
    holder->removeFromParent();
  }
}

TEST_F(ParticlesTest, AccelerationsBendThePath) {
  struct Case {
    const char* what;
    float angle, speed;
    Vec2 gravity;
    float radial, tangential;
    // The boxes surround distance = speed * t + acceleration * t * t / 2 at t = 1, with room for
    // stepwise integration. Gravity gives -60 / 2 = -30, the outward push 10 + 20 / 2 = 20 and the
    // inward pull 10 - 10 = 0. The tangential box is wide because that force changes direction
    // along the way.
    Vec2 lo, hi;  // where the particle is after one second
  } cases[] = {
      {"gravity pulls down", 0, 0, {0, -60}, 0, 0, {-0.01f, -31}, {0.01f, -29}},
      {"radial pushes away from the emitter", 0, 10, {}, 20, 0, {19, -0.01f}, {21, 0.01f}},
      {"radial pulls back", 0, 10, {}, -20, 0, {-1, -0.01f}, {1, 0.01f}},
      {"tangential turns counter-clockwise", 0, 10, {}, 0, 20, {3, 3}, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleConfig cfg = single();
    // Long enough for the particle to outlive the 60 frames; a replacement born midway would have
    // travelled for less than a second.
    cfg.life = 10;
    cfg.angle = c.angle;
    cfg.speed = c.speed;
    cfg.gravity = c.gravity;
    cfg.radialAccel = c.radial;
    cfg.tangentialAccel = c.tangential;
    // At the origin the quad's centre is itself the distance travelled, so it can be compared with
    // the box directly.
    ParticleSystem* ps = add(cfg, {0, 0});
    frames(60);
    Vec2 p = centre(firstQuad());
    EXPECT_GE(p.x, c.lo.x);
    EXPECT_LE(p.x, c.hi.x);
    EXPECT_GE(p.y, c.lo.y);
    EXPECT_LE(p.y, c.hi.y);
    ps->removeFromParent();
  }
}

TEST_F(ParticlesTest, TheNodesScaleRotationAndOpacityShapeTheQuads) {
  ParticleConfig cfg = single();
  cfg.speed = 60;
  cfg.angle = 0;  // one point a frame along the emitter's x axis
  cfg.startColor = cfg.endColor = {1, 0.5f, 0, 1};
  ParticleSystem* ps = add(cfg, {100, 100});
  ps->setScale(0.5f);
  ps->setRotation(90);  // clockwise: the emitter's x axis points down the screen
  ps->setOpacity(128);
  frames(1);
  Quad q = firstQuad();
  Vec2 c = centre(q);
  EXPECT_NEAR(c.x, 100, 1e-3);
  // A particle moves in the frame it is born: 60 / 60 = 1 point along the emitter's x axis, halved
  // by the scale and turned downwards by the rotation.
  EXPECT_NEAR(c.y, 100 - 0.5f, 1e-3);
  EXPECT_NEAR(std::fabs(q[3].x - q[0].x), 5, 1e-3);  // 10 points, halved
  EXPECT_NEAR(std::fabs(q[3].y - q[0].y), 5, 1e-3);
  // Green is 0.5 * 255 = 127.5, rounded up to 128. The node's opacity of 128 scales the particle's
  // full alpha and leaves the colour channels alone.
  EXPECT_EQ(q[0].color, (Color4B{255, 128, 0, 128}));
}

TEST_F(ParticlesTest, SpinTurnsEachQuadClockwise) {
  ParticleConfig cfg = single();
  // Equal spins at both ends hold the angle at 90 degrees for the whole life, so the particle's
  // age does not matter.
  cfg.startSpin = cfg.endSpin = 90;
  add(cfg, {100, 100});
  frames(1);
  Quad q = firstQuad();
  // A quarter turn clockwise takes the bottom-left corner to the top left.
  EXPECT_NEAR(q[0].x, 95, 1e-3);
  // A square turned by a quarter covers the same area, so only following one corner reveals the
  // spin: corner 0 goes from (95, 95) to (95, 105) around the centre (100, 100).
  EXPECT_NEAR(q[0].y, 105, 1e-3);
}

}  // namespace
}  // namespace pw::testing
