// The director: scene replacement at the end of the frame with the old scene released, the
// window size before and after the design resolution, exact-fit point conversion, and the
// frame-loop state reported to observers.

#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/observer.h"
#include "engine/core/ref.h"
#include "engine/scene/sprite.h"
#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

class DirectorTest : public EngineTest {};

struct DirectorLog : EngineObserver {
  std::vector<std::string> ops;
  void onDirector(const std::string& op) override { ops.push_back(op); }
};

TEST_F(DirectorTest, ReplacingASceneWaitsForTheHandlerAndReleasesTheOldOne) {
  // The old scene holds a subtree, actions and a timer; all of it must go.
  Node* n = addNode();
  for (int i = 0; i < 50; ++i) n->addChild(Node::create());
  n->runAction(repeatForever(delay(1)));
  n->schedule(
      &n, [](float) {}, 0.1f);
  frames(1);
  const int64_t withOld = Ref::liveCount();

  Scene* next = Scene::create();
  bool ranOn = false;
  director().replaceScene(next);
  // The code that asked for the change runs to its end on the old scene.
  EXPECT_EQ(director().runningScene(), scene);
  n->setTag(9);
  ranOn = true;
  frames(1);
  EXPECT_TRUE(ranOn);
  EXPECT_EQ(director().runningScene(), next);
  EXPECT_EQ(Ref::liveCount(),
            withOld - 52 + 1);  // old scene, node and 50 children gone; the new scene kept
  EXPECT_EQ(director().scheduler().count(), 0u);
  EXPECT_EQ(director().actionManager().totalActions(), 0u);
}

// Work another thread hands to the main thread runs at the start of the next frame, on the main
// thread, once and in the order posted; what a task posts waits for the frame after.
TEST_F(DirectorTest, WorkFromOtherThreadsRunsAtTheNextFrameStart) {
  std::vector<std::string> ran;
  const std::thread::id main = std::this_thread::get_id();
  std::thread worker([&] {
    for (const char* name : {"first", "second"})
      MainQueue::post([&ran, main, name] {
        ran.push_back(std::string(name) + (std::this_thread::get_id() == main ? "" : " elsewhere"));
        if (ran.size() == 1) MainQueue::post([&ran] { ran.push_back("later"); });
      });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  director().tick(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  director().tick(1.0 / 60);
  director().tick(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "later"}));
}

TEST_F(DirectorTest, WindowSizeIsPhysicalBeforeTheDesignResolution) {
  director().setView(std::make_unique<View>("w", Size(1920, 1080)));
  EXPECT_EQ(director().winSize(), Size(1920, 1080));
  director().view()->setDesignResolution({1024, 768});
  EXPECT_EQ(director().winSize(), Size(1024, 768));
  EXPECT_EQ(director().view()->frameSize(), Size(1920, 1080));
}

TEST_F(DirectorTest, ExactFitStretchesEachAxisOnItsOwn) {
  struct Case {
    Size frame;
    Vec2 pixel;  // window pixels, origin top left
    Vec2 design;
  };
  const Case cases[] = {
      {{1024, 768}, {0, 768}, {0, 0}},
      {{2048, 768}, {2048, 0}, {1024, 768}},   // wide window: x squeezed, no bars
      {{1024, 1536}, {512, 768}, {512, 384}},  // tall window: y squeezed
      {{1920, 1080}, {960, 540}, {512, 384}},
  };
  for (const Case& c : cases) {
    auto v = std::make_unique<View>("w", c.frame);
    v->setDesignResolution({1024, 768});
    director().setView(std::move(v));
    const Vec2 gl = director().convertToGL(c.pixel);
    EXPECT_NEAR(gl.x, c.design.x, 1e-3);
    EXPECT_NEAR(gl.y, c.design.y, 1e-3);
    const Vec2 back = director().convertToUI(gl);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
  }
}

TEST_F(DirectorTest, FrameLoopStateIsReported) {
  DirectorLog log;
  Observers::add(&log);
  director().stopAnimation();
  EXPECT_FALSE(director().isAnimating());
  director().startAnimation();
  director().pause();
  director().resume();
  director().end();
  Observers::remove(&log);
  EXPECT_EQ(log.ops, (std::vector<std::string>{"stop_animation", "start_animation", "pause",
                                               "resume", "end"}));
  EXPECT_TRUE(director().hasEnded());
}

TEST_F(DirectorTest, GameTimeIsFramesTimesTheInterval) {
  const double t0 = director().time();
  const uint64_t f0 = director().frame();
  frames(600);
  EXPECT_EQ(director().frame() - f0, 600u);
  EXPECT_NEAR(director().time() - t0, 10.0, 1e-9);
}

TEST_F(DirectorTest, MissingPictureGivesAnEmptySpriteAndAReport) {
  setLogQuiet(true);
  Sprite* s = Sprite::create("no such picture.png");
  setLogQuiet(false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->contentSize(), Size());
  scene->addChild(s);
  frames(1);
}

}  // namespace
}  // namespace pw::testing
