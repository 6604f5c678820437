// Action timing on the fixed clock: ends land on their exact frame and values, sequences hand the
// rest of a frame to the next action, and containers, eases and fades keep their contracts.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/action.h"
#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

// Steps actions on a hand-driven clock of 60 frames a second: a test starts an action on a node,
// advances whole frames with frames(), then reads the node's properties or what callbacks
// recorded. Where frame numbers are checked, markStart() comes before the first frames() call,
// since elapsedFrames() counts from it. Callbacks add 1 to that count because the director's frame
// number has not yet moved on while a tick is running.
class Actions : public EngineTest {
 protected:
  // Frames counted from the moment an action is started (the first tick is frame 1).
  int elapsedFrames() const { return static_cast<int>(director().frame() - start_); }
  // Called again for each case in a loop, since the director's frame number keeps growing for the
  // whole test.
  void markStart() { start_ = director().frame(); }
  uint64_t start_ = 0;
};

TEST_F(Actions, IntervalActionsEndExactlyOnTheirFrame) {
  struct Case {
    const char* name;
    float duration;
    int lastFrame;
  };
  // 0.11 s is 6.6 frames, so it ends on the 7th. 9.1f is slightly more than 546 / 60, and plain
  // rounding up would give 547; 2.8f is slightly less than 168 / 60.
  const Case cases[] = {{"half second", 0.5f, 30},
                        {"one second", 1.0f, 60},
                        {"a tenth", 0.1f, 6},
                        {"five seconds", 5.0f, 300},
                        {"not a frame multiple", 0.11f, 7},
                        {"float above a frame time", 9.1f, 546},
                        {"float below a frame time", 2.8f, 168}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    int doneAt = -1;
    markStart();
    n->runAction(
        sequence(moveTo(c.duration, {100, 50}), callback([&] { doneAt = elapsedFrames() + 1; })));
    // Stops one frame short, so the two halves together catch an action that ends early as well as
    // one that ends late.
    frames(c.lastFrame - 1);
    EXPECT_LT(n->positionX(), 100.0f);
    frames(1);
    EXPECT_EQ(doneAt, c.lastFrame);
    EXPECT_FLOAT_EQ(n->positionX(), 100.0f);
    EXPECT_FLOAT_EQ(n->positionY(), 50.0f);
  }
}

TEST_F(Actions, SequencedCallbacksFireAtTheirBoundariesInOrder) {
  Node* n = addNode();
  std::vector<std::pair<char, int>> fired;
  markStart();
  auto mark = [&](char c) {
    // c is captured by value because mark's parameter is gone by the time the callback runs; fired
    // outlives the frames and can stay a reference.
    return callback([&, c] { fired.push_back({c, elapsedFrames() + 1}); });
  };
  // Three callbacks fall into one frame at 0.25 s; their order must survive.
  n->runAction(
      sequence(delay(0.25f), mark('a'), mark('b'), delay(0), mark('c'), delay(0.5f), mark('d')));
  frames(60);
  const std::vector<std::pair<char, int>> expected = {{'a', 15}, {'b', 15}, {'c', 15}, {'d', 45}};
  EXPECT_EQ(fired, expected);
}

TEST_F(Actions, SpawnEndsWithItsLongestMemberAndRepeatCountsRounds) {
  Node* n = addNode();
  int rounds = 0, spawnDone = -1;
  markStart();
  // The move is done at frame 30 but the scale needs 60, so the callback after the spawn waits for
  // frame 60.
  n->runAction(sequence(spawn(moveTo(0.5f, {10, 0}), scaleTo(1.0f, 2.0f)),
                        callback([&] { spawnDone = elapsedFrames() + 1; })));
  Node* m = addNode();
  // Three rounds of 0.2 s take 36 frames; running 120 leaves room for extra rounds, which would
  // push the count past 3.
  m->runAction(repeat(sequence(delay(0.2f), callback([&] { ++rounds; })), 3));
  frames(120);
  EXPECT_EQ(spawnDone, 60);
  EXPECT_FLOAT_EQ(n->scaleX(), 2.0f);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(m->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverKeepsItsCadence) {
  Node* n = addNode();
  int ticks = 0;
  n->runAction(repeatForever(sequence(delay(0.1f), callback([&] { ++ticks; }))));
  // 600 frames hold exactly 100 rounds of 6, so a single frame lost between rounds would leave the
  // count at 99.
  frames(600);
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(Actions, FadesTruncateAndEndExactly) {
  Node* n = addNode();
  n->setOpacity(255);
  n->runAction(fadeTo(1.0f, 0));
  frames(30);
  EXPECT_EQ(n->opacity(), 127);  // 255 - 127.5, truncated
  frames(30);
  EXPECT_EQ(n->opacity(), 0);
  n->runAction(fadeIn(0.5f));
  frames(30);
  EXPECT_EQ(n->opacity(), 255);
  n->runAction(fadeTo(0.2f, 254));
  frames(12);
  EXPECT_EQ(n->opacity(), 254);  // a marker value survives the fade exactly
}

TEST_F(Actions, JumpsRiseAndLandOnTheTarget) {
  Node* n = addNode({0, 100});
  // Start and target share the height 100, so halfway through the jump the node is at its peak,
  // 100 + 80 = 180, and halfway across.
  n->runAction(jumpTo(1.0f, {200, 100}, 80, 1));
  frames(30);
  EXPECT_NEAR(n->positionX(), 100, 0.5);
  EXPECT_NEAR(n->positionY(), 180, 0.5);
  frames(30);
  EXPECT_FLOAT_EQ(n->positionX(), 200);
  EXPECT_FLOAT_EQ(n->positionY(), 100);
}

TEST_F(Actions, EasesFixTheirEndsAndOvershootWhereTheyShould) {
  const Ease all[] = {Ease::Linear,       Ease::BackIn,    Ease::BackOut,
                      Ease::BackInOut,    Ease::ElasticIn, Ease::ElasticOut,
                      Ease::ElasticInOut, Ease::SineInOut, Ease::QuadInOut};
  for (Ease e : all) {
    // Checked with a tolerance, since the curves are computed in floating point and need not give
    // exactly 0 and 1.
    EXPECT_NEAR(easeValue(e, 0), 0, 1e-6) << static_cast<int>(e);
    EXPECT_NEAR(easeValue(e, 1), 1, 1e-6) << static_cast<int>(e);
  }
  float maxBackOut = 0, minBackIn = 0;
  for (int i = 1; i < 100; ++i) {
    maxBackOut = std::max(maxBackOut, easeValue(Ease::BackOut, i / 100.0f));
    minBackIn = std::min(minBackIn, easeValue(Ease::BackIn, i / 100.0f));
  }
  EXPECT_GT(maxBackOut, 1.05f);
  EXPECT_LT(minBackIn, -0.05f);
  // An eased move and scale overshoot on the way and still end exactly where they were sent.
  Node* n = addNode();
  n->runAction(spawn(backOut(moveTo(0.5f, {300, 0})), elasticInOut(scaleTo(0.5f, 2.0f))));
  float maxX = 0, maxScale = 0;
  // Samples after each frame because the overshoot happens on the way and is gone by the end.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    maxX = std::max(maxX, n->positionX());
    maxScale = std::max(maxScale, n->scaleX());
  }
  EXPECT_GT(maxX, 310);
  EXPECT_GT(maxScale, 2.05f);
  EXPECT_FLOAT_EQ(n->positionX(), 300);
  EXPECT_FLOAT_EQ(n->scaleX(), 2.0f);
}

TEST_F(Actions, RotationsAndInstantActions) {
  Node* n = addNode();
  n->setRotation(350);
  // The three actions after the rotation take no time, so they run in the frame where it ends,
  // frame 30. The angle is not wrapped: 350 + 20 stays 370.
  n->runAction(sequence(rotateBy(0.5f, 20), hide(), place({5, 6}), flipX(true)));
  frames(30);
  EXPECT_FLOAT_EQ(n->rotation(), 370);
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(n->position(), Vec2(5, 6));
  n->runAction(sequence(show(), rotateTo(0.5f, 90)));
  frames(30);
  EXPECT_TRUE(n->isVisible());
  // Folds the angle into one turn, so 90, 450 or -270 all count as facing 90, whichever way the
  // rotation went.
  EXPECT_NEAR(std::fmod(n->rotation() + 360.0f, 360.0f), 90, 1e-3);
}

TEST_F(Actions, StoppingAndReleasingTheTargetEndsItsActions) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(sequence(delay(0.5f), callback([&] { ++calls; })));
  n->stopAllActions();
  // Twice the length of the delay, so a sequence that survived the stop would have fired by now.
  frames(60);
  EXPECT_EQ(calls, 0);

  // A callback that removes its own node from the scene: the sequence must not run on.
  Node* m = addNode();
  // The removal happens while the sequence that asked for it is still being stepped, so the engine
  // must cope with losing the target in mid-update.
  m->runAction(
      sequence(delay(0.1f), callback([&] { m->removeFromParent(); }), callback([&] { ++calls; })));
  frames(12);
  EXPECT_LE(calls, 1);  // whether the tail runs is the engine's choice; it must not crash
  // Runs on so that anything still held for the removed node would be stepped again.
  frames(60);
}

TEST_F(Actions, PauseFreezesActionsAndTimersButNotInput) {
  Node* n = addNode();
  n->runAction(moveTo(1.0f, {60, 0}));
  int timer = 0;
  n->schedule(
      &timer, [&](float) { ++timer; }, 0.1f);
  frames(30);
  director().pause();
  // Snapshots taken after the pause; the 120 frames that follow would be enough to finish the move
  // and fire the 0.1 s timer many times.
  const float x = n->positionX();
  const int t = timer;
  frames(120);
  EXPECT_FLOAT_EQ(n->positionX(), x);
  EXPECT_EQ(timer, t);

  bool touched = false;
  TouchListener l;
  l.began = [&](Touch&) { return touched = true; };
  director().eventDispatcher().addTouchListener(n, l);
  // Sent straight to the dispatcher while the director is still paused, with no frame stepped in
  // between.
  director().eventDispatcher().touchBegan(0, {10, 10});
  director().eventDispatcher().touchEnded(0, {10, 10});
  EXPECT_TRUE(touched);

  director().resume();
  // The move had 30 of its 60 frames left, so it finishes here only if the paused frames did not
  // count and none of its progress was lost.
  frames(30);
  EXPECT_FLOAT_EQ(n->positionX(), 60);
}

}  // namespace
}  // namespace pw::testing
