// The navigation table: every class present is made by its own factory, announced before its
// creation step runs, and named after itself; absent classes make nothing.
#include <gtest/gtest.h>

#include "app/entry.h"
#include "app/kit.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

class SceneTableTest : public SceneHarness {};

TEST_F(SceneTableTest, EachClassIsMadeByItsOwnFactory) {
  const char* classes[] = {
      "lodingscreen",   "main_screen",    "level_screen",       "Loading_AD",  "home_outside_view",
      "room_view",      "bath_room_view", "room_cleaning_view", "doctor_view", "cycle_view",
      "Home_work_view", "robot_view",     "play_area_view"};
  for (const char* name : classes) {
    SCOPED_TRACE(name);
    clearEvents();
    pw::Scene* scene = pebblewick_create_scene(name);
    if (!kit::hasScene(name)) {
      EXPECT_EQ(scene, nullptr);
      continue;
    }
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), name);
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_EQ(scene->children()[0]->name(), name);
    // The trace names the class first, so that its creation's calls follow it.
    ASSERT_FALSE(log().events.empty());
    EXPECT_EQ(log().events[0].kind, "scene");
    EXPECT_EQ(log().events[0].name, name);
    stepFrames(1);
  }
}

TEST_F(SceneTableTest, ThePopupIsALayerOnlyAndUnknownNamesMakeNothing) {
  EXPECT_EQ(pebblewick_create_scene("Exit_PopUp_Ad_View"), nullptr);
  pw::Layer* popup = kit::createLayerByName("Exit_PopUp_Ad_View");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->name(), "Exit_PopUp_Ad_View");
  EXPECT_EQ(pebblewick_create_scene("no_such_view"), nullptr);
  EXPECT_EQ(kit::createLayerByName("no_such_view"), nullptr);
  EXPECT_EQ(pebblewick_create_scene(""), nullptr);
}

}  // namespace
}  // namespace pwtest
