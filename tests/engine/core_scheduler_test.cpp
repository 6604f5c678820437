// Timers on the fixed clock: exact cadence, first delays, repeat counts, cancelling from inside
// a callback, and timers bound to a node dying with it.

#include <vector>

#include "engine/core/ref.h"
#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

using Timers = EngineTest;

TEST_F(Timers, FireOnTheirFramesWithExactCadence) {
  struct Case {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedFirings;
    int firstFrame;
  };
  const Case cases[] = {
      {"a tenth for a second", 0.1f, kRepeatForever, 0, 60, 10, 6},
      {"a third for three seconds", 1.0f / 3, kRepeatForever, 0, 180, 9, 20},
      {"once after half a second", 0, 0, 0.5f, 120, 1, 30},
      {"three firings after a delay", 0.25f, 2, 1.0f, 300, 3, 60},
      {"every frame", 0, kRepeatForever, 0, 10, 10, 1},
      {"once after 9.1 s", 0, 0, 9.1f, 600, 1, 546},
      {"every 2.8 s", 2.8f, kRepeatForever, 0, 600, 3, 168},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    std::vector<int> at;
    const uint64_t start = director().frame();
    n->schedule(
        &c, [&](float) { at.push_back(static_cast<int>(director().frame() - start) + 1); },
        c.interval, c.repeat, c.delay);
    frames(c.frames);
    ASSERT_EQ(static_cast<int>(at.size()), c.expectedFirings);
    EXPECT_EQ(at.front(), c.firstFrame);
    n->removeFromParent();
    frames(1);
  }
}

TEST_F(Timers, CallbacksGetTheElapsedTime) {
  Node* n = addNode();
  std::vector<float> dts;
  n->schedule(
      &dts, [&](float dt) { dts.push_back(dt); }, 0.5f, 1);
  frames(60);
  ASSERT_EQ(dts.size(), 2u);
  EXPECT_NEAR(dts[0], 0.5f, 1.0f / 60);
  EXPECT_NEAR(dts[1], 0.5f, 1.0f / 60);
}

TEST_F(Timers, CancellingFromInsideACallback) {
  Node* n = addNode();
  int self = 0, other = 0, late = 0;
  int kSelf, kOther, kLate;
  n->schedule(
      &kSelf,
      [&](float) {
        if (++self == 3) n->unschedule(&kSelf);
      },
      0.1f);
  n->schedule(
      &kOther, [&](float) { ++other; }, 0.1f);
  // Fires at the same frame as the others; cancels the second one and schedules a third that
  // must wait for the next frame before it counts time.
  n->scheduleOnce(
      &kLate,
      [&](float) {
        n->unschedule(&kOther);
        n->schedule(
            &kLate, [&](float) { ++late; }, 0, kRepeatForever);
      },
      0.2f);
  frames(60);
  EXPECT_EQ(self, 3);
  EXPECT_EQ(other, 2);
  EXPECT_EQ(late, 60 - 12);
}

TEST_F(Timers, TimersAndActionsDieWithTheirNode) {
  const int64_t before = Ref::liveCount();
  Node* n = addNode();
  int fired = 0;
  n->schedule(
      &fired, [&](float) { ++fired; }, 0.1f);
  frames(6);
  EXPECT_EQ(fired, 1);
  n->removeFromParent();
  frames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(director().scheduler().count(), 0u);
  EXPECT_EQ(Ref::liveCount(), before);
}

}  // namespace
}  // namespace pw::testing
