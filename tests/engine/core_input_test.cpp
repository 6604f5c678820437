// Touch and key delivery: topmost listener first, claiming and swallowing, moves and ends going
// only to the claimants, listeners dying with their node, fingers of their own ids, a node's
// touches cancelled, and window-to-design conversion.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/input_router.h"
#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

class Input : public EngineTest {
 protected:
  EventDispatcher& events() { return director().eventDispatcher(); }
  // A listener on a node at z that logs "<name>:<phase>" and claims when told to.
  Node* listen(const std::string& name, int z, bool claims, bool swallow) {
    Node* n = Node::create();
    scene->addChild(n, z);
    TouchListener l;
    l.began = [this, name, claims](Touch&) {
      log.push_back(name + ":began");
      return claims;
    };
    l.moved = [this, name](Touch&) { log.push_back(name + ":moved"); };
    l.ended = [this, name](Touch&) { log.push_back(name + ":ended"); };
    l.swallow = swallow;
    events().addTouchListener(n, l);
    return n;
  }
  // Like listen(), with a cancelled handler that logs "<name>:cancelled".
  Node* listenCancels(const std::string& name, int z, bool swallow, Node* parent = nullptr) {
    Node* n = listen(name, z, true, swallow);
    if (parent) {
      n->retain();
      n->removeFromParent();
      parent->addChild(n);
      n->release();
    }
    return n;
  }
  void gesture() {
    events().touchBegan(0, {10, 758});
    events().touchMoved(0, {20, 748});
    events().touchEnded(0, {20, 748});
  }
  std::vector<std::string> log;
};

TEST_F(Input, TopmostFirstAndASwallowingClaimHidesTheRest) {
  listen("back", 0, true, false);
  listen("hud", 5, true, true);
  gesture();
  EXPECT_EQ(log, (std::vector<std::string>{"hud:began", "hud:moved", "hud:ended"}));
}

TEST_F(Input, NonSwallowingClaimsShareTheTouch) {
  listen("back", 0, true, false);
  // Refusing the touch costs it the move and the end, though top lets began through to it.
  listen("middle", 1, false, false);
  listen("top", 2, true, false);
  gesture();
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "back:began", "top:moved",
                                           "back:moved", "top:ended", "back:ended"}));
}

TEST_F(Input, ListenersDieWithTheirNode) {
  Node* gone = listen("gone", 3, true, true);
  listen("stays", 0, true, false);
  // This node is topmost and swallows, so if its listener outlived it, "stays" would log nothing.
  gone->removeFromParent();
  frames(1);
  gesture();
  EXPECT_EQ(log, (std::vector<std::string>{"stays:began", "stays:moved", "stays:ended"}));
}

TEST_F(Input, AListenerRemovedMidGestureGetsNoMore) {
  Node* n = listen("a", 0, true, false);
  events().touchBegan(0, {10, 10});
  events().removeListenersFor(n);
  events().touchMoved(0, {12, 12});
  events().touchEnded(0, {12, 12});
  EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

TEST_F(Input, TouchPointsAreDesignPointsWithHistory) {
  auto v = std::make_unique<View>("w", Size(2048, 1536));
  v->setDesignResolution({1024, 768});
  director().setView(std::move(v));
  std::vector<Vec2> seen;
  Node* n = addNode();
  TouchListener l;
  l.began = [&](Touch& t) {
    seen.push_back(t.location());
    return true;
  };
  l.moved = [&](Touch& t) {
    seen.push_back(t.location());
    seen.push_back(t.previousLocation());
    seen.push_back(t.startLocation());
  };
  events().addTouchListener(n, l);
  events().touchBegan(0, {200, 1536});
  events().touchMoved(0, {400, 1436});
  events().touchEnded(0, {400, 1436});
  // The view is twice the design size with y flipped: (400, 1436) gives (400 / 2, (1536 - 1436) /
  // 2) = (200, 50). After one move, previous and start are both the began point.
  EXPECT_EQ(seen, (std::vector<Vec2>{{100, 0}, {200, 50}, {100, 0}, {100, 0}}));
}

TEST_F(Input, EachFingerGoesToTheListenerThatClaimedIt) {
  int claims = 0;
  std::vector<std::string> got;
  Node* n = Node::create();
  TouchListener l;
  // Claims only its first touch, so the second finger goes to the listener below.
  l.began = [&](Touch& t) { return claims++ == 0 && t.id() == 3; };
  l.moved = [&](Touch& t) { got.push_back("top moved " + std::to_string(t.id())); };
  l.ended = [&](Touch& t) { got.push_back("top ended " + std::to_string(t.id())); };
  l.swallow = true;
  scene->addChild(n, 1);
  events().addTouchListener(n, l);
  listen("below", 0, true, false);
  events().touchBegan(3, {10, 10});
  events().touchBegan(4, {20, 20});
  events().touchMoved(4, {21, 21});
  events().touchMoved(3, {11, 11});
  events().touchEnded(3, {11, 11});
  events().touchEnded(4, {21, 21});
  EXPECT_EQ(got, (std::vector<std::string>{"top moved 3", "top ended 3"}));
  EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:moved", "below:ended"}));
}

// A popup opening over a level takes the level's fingers away: each touch the level's listeners
// hold ends once, as cancelled, and nothing more of it reaches them; other nodes keep theirs.
TEST_F(Input, CancellingANodesTouchesEndsThemOnceAndForAll) {
  Node* level = listenCancels("level", 0, false);
  listenCancels("piece", 0, false, level);  // a listener under the level's node
  listenCancels("other", 1, false);
  // The cancelled handler falls back to the ended one when empty: give the level one.
  TouchListener l;
  l.began = [this](Touch&) {
    log.push_back("own:began");
    return true;
  };
  l.ended = [this](Touch&) { log.push_back("own:ended"); };
  l.cancelled = [this](Touch& t) { log.push_back("own:cancelled " + std::to_string(t.id())); };
  events().addTouchListener(level, l);

  events().touchBegan(0, {10, 10});
  events().touchBegan(1, {20, 20});
  log.clear();
  events().cancelTouches(level);
  std::vector<std::string> once = log;
  std::sort(once.begin(), once.end());
  EXPECT_EQ(once, (std::vector<std::string>{"level:ended", "level:ended", "own:cancelled 0",
                                            "own:cancelled 1", "piece:ended", "piece:ended"}));
  log.clear();
  events().touchMoved(0, {12, 12});
  events().touchEnded(0, {12, 12});
  events().touchEnded(1, {22, 22});
  EXPECT_EQ(log, (std::vector<std::string>{"other:moved", "other:ended", "other:ended"}));
}

// The touch that opens the popup is the one whose began handler is running: the listener gets the
// cancel when it returns, does not claim the touch, and a swallowing one still hides it below.
TEST_F(Input, ATouchCancelledInItsOwnBeganIsNotClaimed) {
  listen("below", 0, true, false);
  Node* top = Node::create();
  scene->addChild(top, 1);
  TouchListener l;
  l.began = [&](Touch&) {
    log.push_back("top:began");
    events().cancelTouches(top);
    log.push_back("top:began returns");
    return true;
  };
  l.moved = [&](Touch&) { log.push_back("top:moved"); };
  l.ended = [&](Touch&) { log.push_back("top:ended"); };
  l.swallow = true;
  events().addTouchListener(top, l);
  gesture();
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:began returns", "top:ended"}));
}

// The router follows each finger on its own: its own point, down and up; an overlay that starts
// taking one finger's touch (an ad page opening under it) cancels that finger alone.
TEST_F(Input, TheRouterFollowsEachFingerAndCancelsOnlyTheOneAnOverlayTakes) {
  struct Overlay : InputOverlay {
    bool takesTouch(TouchPhase phase, Vec2 p) override {
      return phase == TouchPhase::Moved && p.x > 900;
    }
  } overlay;
  std::vector<std::string> got;
  Node* n = addNode();
  TouchListener l;
  auto note = [&](const char* what, Touch& t) {
    got.push_back(std::string(what) + " " + std::to_string(t.id()));
  };
  l.began = [&](Touch& t) {
    note("began", t);
    return true;
  };
  l.moved = [&](Touch& t) { note("moved", t); };
  l.ended = [&](Touch& t) { note("ended", t); };
  l.cancelled = [&](Touch& t) { note("cancelled", t); };
  events().addTouchListener(n, l);
  InputRouter::reset();
  InputRouter::setOverlay(&overlay);
  InputRouter::touchDown(0, {10, 10});
  InputRouter::touchDown(2, {20, 20});
  InputRouter::touchMove(2, {950, 20});  // taken: finger 2 is cancelled
  InputRouter::touchMove(0, {15, 15});
  InputRouter::touchMove(2, {30, 20});  // gone for the game until it lifts
  EXPECT_EQ(InputRouter::fingersDown(), (std::vector<int>{0, 2}));
  EXPECT_EQ(InputRouter::lastPoint(2), Vec2(30, 20));
  InputRouter::touchUp(2, {30, 20});
  InputRouter::touchUp(0, {15, 15});
  InputRouter::touchUp(0, {15, 15});  // an up without a down does nothing
  EXPECT_TRUE(InputRouter::fingersDown().empty());
  InputRouter::reset();
  EXPECT_EQ(got,
            (std::vector<std::string>{"began 0", "began 2", "cancelled 2", "moved 0", "ended 0"}));
}

TEST_F(Input, KeyReleasesReachEveryKeyListener) {
  std::vector<int> got;
  Node* a = addNode();
  Node* b = addNode();
  events().addKeyListener(a, KeyListener{[&](KeyCode k) { got.push_back(1 + int(k) * 10); }});
  events().addKeyListener(b, KeyListener{[&](KeyCode k) { got.push_back(2 + int(k) * 10); }});
  events().keyReleased(KeyCode::Back);
  // Sorting leaves the order between the two nodes untested; the units digit tells which listener
  // ran.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace pw::testing
