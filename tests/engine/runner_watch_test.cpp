// The watch of monkey and --watch runs: each fault it must name, and the states it must let be.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/scheduler.h"
#include "engine/runner/monkey.h"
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

}  // namespace
}  // namespace pw::testing
