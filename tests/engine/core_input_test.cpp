// Touch and key delivery: topmost listener first, claiming and swallowing, moves and ends going
// only to the claimants, listeners dying with their node, and window-to-design conversion.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

// Sends touches and key releases to the director's event dispatcher and checks which callbacks ran
// and in what order. Listeners from listen() append to the shared log, gesture() plays one touch
// from began to ended, and the whole log is compared, so an extra call fails like a missing one.
// Listeners must be added before the touch begins, since a claim in began earns the later phases.
class Input : public EngineTest {
 protected:
  EventDispatcher& events() { return director().eventDispatcher(); }
  // A listener on a node at z that logs "<name>:<phase>" and claims when told to.
  Node* listen(const std::string& name, int z, bool claims, bool swallow) {
    Node* n = Node::create();
    scene->addChild(n, z);
    TouchListener l;
    // The lambdas copy name because they run after listen() has returned.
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
  void gesture() {
    // Window pixels count down from the top: on the 768-high view (10, 758) is design point (10,
    // 10).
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
