// The watch of monkey and --watch runs: each fault it must name, and the states it must let be.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "engine/actions/action.h"
#include "engine/core/scheduler.h"
#include "engine/platform/input_router.h"
#include "engine/runner/monkey.h"
#include "engine/runner/script.h"
#include "tests/engine/core_fixture.h"

namespace pw::testing {
namespace {

using runner::Watch;
using runner::WatchOptions;

class WatchTest : public EngineTest {};

TEST_F(WatchTest, NamesEachFault) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    bool popup;        // a popup is on screen
    const char* what;  // "" when the watch must not stop
  };
  const Case cases[] = {
      {"running", [] {}, false, ""},
      {"paused under a popup", [] { Director::instance().pause(); }, true, ""},
      {"paused with no popup", [] { Director::instance().pause(); }, false, "stuck: the game"},
      {"an exception out of a timer",
       [this] {
         static const char key = 0;
         director().scheduler().schedule(
             scene, &key, [](float) { throw std::runtime_error("boom"); }, 0, 0, 0.1f);
       },
       false, "an exception left frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.setUp();
    WatchOptions o;
    o.popupShown = [&] { return c.popup; };
    Watch watch(o);
    bool ok = true;
    for (int i = 0; i < 120 && ok; ++i) ok = watch.tick(1.0 / 60);
    EXPECT_EQ(ok, *c.what == '\0');
    EXPECT_NE(watch.what().find(c.what), std::string::npos) << watch.what();
  }
}

TEST_F(WatchTest, AFrameLoopStillStoppedAfterComingBackIsStuck) {
  Watch watch(WatchOptions{});
  EXPECT_TRUE(watch.afterForeground());
  director().stopAnimation();
  EXPECT_FALSE(watch.afterForeground());
  EXPECT_NE(watch.what().find("still stopped"), std::string::npos);
  EXPECT_FALSE(watch.tick(1.0 / 60));  // a fault once seen stays
}

// A node that goes from the drag marker to ready in a frame's actions showed the marker on its
// way (a return holding it at 254, a fade in passing it), where a finger could take it. One that
// stops at the marker, leaves it for another value, or is set ready by a touch is no fault.
TEST_F(WatchTest, ANodeShowingTheDragMarkerOnItsWayIsAFault) {
  struct Case {
    const char* name;
    uint8_t start;
    std::function<void(Node*)> run;
    bool fault;
  };
  const Case cases[] = {
      {"a return held at 254", 254, [](Node* n) { n->runAction(fadeTo(0.3f, 255)); }, true},
      {"a fade in passing 254", 250, [](Node* n) { n->runAction(fadeTo(1, 255)); }, true},
      {"a fade that stops at 254", 200, [](Node* n) { n->runAction(fadeTo(0.5f, 254)); }, false},
      {"254 left for a step below", 254, [](Node* n) { n->runAction(fadeTo(0.5f, 200)); }, false},
      {"ready at once", 254, [](Node* n) { n->setOpacity(255); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Node* n = addNode();
    n->setName("piece");
    n->setOpacity(c.start);
    c.run(n);
    WatchOptions o;
    o.passing = {254, 255};
    Watch watch(o);
    bool ok = true;
    for (int i = 0; i < 120 && ok; ++i) ok = watch.tick(1.0 / 60);
    EXPECT_EQ(ok, !c.fault) << watch.what();
    if (c.fault) {
      EXPECT_NE(watch.what().find("\"piece\" went from opacity 254 to 255"), std::string::npos)
          << watch.what();
    }
  }
}

// The monkey plays with several fingers: a second finger during a drag, and fingers left resting
// across events that a later event moves or lifts. Every event it writes reads back as a script.
TEST_F(WatchTest, TheMonkeyPlaysWithSeveralFingers) {
  runner::Monkey monkey(7);
  std::map<int, int> downs, ups;
  for (int i = 0; i < 3000; ++i) {
    if (i == 1500) InputRouter::touchDown(3, {5, 5});  // a finger resting from now on
    std::string text;
    for (const std::string& l : monkey.nextEvent()) text += l + "\n";
    runner::ParseError err;
    auto script = runner::parseScript(text, "monkey", &err);
    ASSERT_TRUE(script) << err.message();
    for (const runner::Command& c : script->commands) {
      if (c.op == runner::Op::Down) ++downs[c.finger];
      if (c.op == runner::Op::Up) ++ups[c.finger];
    }
  }
  InputRouter::reset();
  EXPECT_GT(downs[0], 0);
  EXPECT_GT(downs[1], 0);
  EXPECT_GT(ups[1], 0);
  EXPECT_TRUE(downs.count(2) || downs.count(3) || downs.count(4));
  EXPECT_GT(ups[3], 0) << "a resting finger is lifted in a later event";
}

}  // namespace
}  // namespace pw::testing
