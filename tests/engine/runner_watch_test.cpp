// The watch of monkey and --watch runs: each fault it must name, and the states it must let be.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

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
