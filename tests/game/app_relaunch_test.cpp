// A second launch in the same process (Android keeps the process after the game ends itself,
// and runs the platform's entry again at the next launch) starts the game anew.
#include <gtest/gtest.h>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/image_cache.h"
#include "engine/core/application.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

class RelaunchTest : public SceneHarness {
 protected:
  // What the platform does at each entry: a window (the view), the launch, then frames for as
  // long as the game has not ended, as the window's loop runs them.
  int launchAndRun(pw::Application* app, int frames) {
    setWindow(1280, 800);
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    pw::Director& d = pw::Director::instance();
    int ran = 0;
    for (; ran < frames && !d.hasEnded(); ++ran) d.tick(kFrame);
    return ran;
  }
};

TEST_F(RelaunchTest, ASecondEntryInOneProcessRunsFramesOfAFreshGame) {
  pebblewick_entry_hook();
  pw::Application* first = pebblewick_application();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(launchAndRun(first, 30), 30);
  // The game as the player leaves it: a popup open, a level finished, back on the menu.
  open_check = 1;
  next_level = 3;
  pw::Director::instance().end();
  EXPECT_EQ(launchAndRun(first, 30), 0) << "an ended game runs no frame";

  pw::Application* second = pebblewick_relaunch();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pebblewick_application(), second);
  EXPECT_EQ(pw::Application::instance(), second);
  EXPECT_FALSE(pw::Director::instance().hasEnded());
  EXPECT_EQ(pw::Director::instance().runningScene(), nullptr);
  EXPECT_EQ(pw::ImageCache::instance().size(), 0u);
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(next_level, 0);

  clearEvents();
  EXPECT_EQ(launchAndRun(second, 30), 30);
  EXPECT_EQ(pw::Director::instance().frame(), 30u);
  EXPECT_EQ(ResolutionSize, pw::Size(1280, 800));
  if (pebblewick_create_scene("lodingscreen")) {
    EXPECT_EQ(runningClass(), "lodingscreen");
  }
  bool music = false;
  for (const auto& e : log().events) music = music || (e.kind == "music" && e.op == "play");
  EXPECT_TRUE(music) << "the second launch starts the music again";
}

}  // namespace
}  // namespace pwtest
