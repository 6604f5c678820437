// A particle effect drawn by the GL renderer: it shows while it runs and leaves nothing on screen
// once its duration is over and its particles have died.
#include "engine/particles/particle_system.h"
#include "tests/engine/render_fixture.h"

namespace pw::testing {
namespace {

using ParticleDrawing = RenderTest;

TEST_F(ParticleDrawing, ShowsWhileRunningAndNothingAfterItsDuration) {
  solid("spark.png", 4, 4, kWhite);
  ParticleConfig c;
  c.texture = "spark.png";
  c.maxParticles = 10;
  c.emissionRate = 60;
  c.speed = 0;
  c.startSize = 12;
  c.startColor = c.endColor = {1, 0, 0, 1};
  c.duration = 0.5f;
  c.life = 0.25f;
  for (bool additive : {false, true}) {
    SCOPED_TRACE(additive ? "additive" : "alpha");
    c.additive = additive;
    ParticleSystem* ps = ParticleSystem::create(c, "red dots");
    ps->setPosition(32, 24);
    scene->addChild(ps);
    frames(10);
    draw();
    EXPECT_TRUE(near(at(32, 24), kRed));
    EXPECT_TRUE(near(at(24, 24), kBlack));  // 12 wide: 26..38
    frames(40);
    draw();
    EXPECT_TRUE(near(at(32, 24), kBlack));
    ps->removeFromParent();
  }
}

}  // namespace
}  // namespace pw::testing
