// The pictures the navigation table lists for each scene (what the screen before it decodes and
// uploads ahead) are the ones the scene asks for as it is made and in its first frame, in that
// order: a list that falls behind its scene's layout brings back the freeze on entering it. A
// failure prints the table's rows as they should read (game/scene_pictures.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/entry.h"
#include "app/kit.h"
#include "engine/assets/image_cache.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

class ScenePicturesTest : public SceneHarness {
 protected:
  // What the class asks the picture cache for while it is made and in its first frame, each
  // name once, in the order first asked.
  std::vector<std::string> askedBy(const std::string& className) {
    pw::Director::instance().reset();
    pw::ImageCache::instance().purge();
    setWindow(1024, 768);
    std::vector<std::string> asked;
    pw::ImageCache::instance().recordAsked(&asked);
    const bool made = run(className);
    if (made) stepFrames(1);
    pw::ImageCache::instance().recordAsked(nullptr);
    std::vector<std::string> once;
    for (const std::string& name : asked)
      if (std::find(once.begin(), once.end(), name) == once.end()) once.push_back(name);
    return once;
  }
};

TEST_F(ScenePicturesTest, EachSceneListsThePicturesItOpensWith) {
  std::ostringstream rows;
  bool stale = false;
  for (const std::string& name : pebblewick_scene_classes()) {
    const std::vector<std::string> asked = askedBy(name);
    ASSERT_FALSE(asked.empty()) << name << " shows no picture";
    stale |= pebblewick_scene_pictures(name) != asked;
    rows << "    \"" << name << "\",\n";
    for (const std::string& picture : asked) rows << "        \"" << picture << "\",\n";
    rows << "        nullptr,\n";
  }
  EXPECT_FALSE(stale) << "the scenes' picture lists are out of date; their rows should read:\n"
                      << rows.str();
}

// A scene that knows what comes after it readies that scene's pictures, but not in its own first
// frame: a preparation started then would drop the scene's own prepared pictures that are not
// uploaded yet, and read the next scene's picture headers in the frame that is already the
// heaviest.
TEST_F(ScenePicturesTest, TheNextScenesPicturesGetReadyOnceTheSceneHasOpened) {
  PW_REQUIRE_ASSETS();
  struct Case {
    const char* scene;
    int nextLevel;
    const char* next;
  };
  const Case cases[] = {{"home_outside_view", 0, "room_view"},
                        {"room_view", 0, "bath_room_view"},
                        {"Loading_AD", 1, "room_cleaning_view"},
                        {"Loading_AD", 5, "robot_view"}};
  pw::ImageCache& cache = pw::ImageCache::instance();
  const PreparingPictures preparing;
  for (const Case& c : cases) {
    const std::vector<std::string> pictures = pebblewick_scene_pictures(c.next);
    auto prepared = [&] {
      return std::all_of(pictures.begin(), pictures.end(),
                         [&](const std::string& p) { return cache.isPrepared(p); });
    };
    pw::Director::instance().reset();
    setWindow(1024, 768);
    cache.prepare({});
    next_level = c.nextLevel;
    ASSERT_TRUE(run(c.scene)) << c.scene;
    stepFrames(1);
    EXPECT_FALSE(prepared()) << c.scene << " prepares " << c.next << " in its first frame";
    step(kit::kPrepareNextDelay);
    EXPECT_TRUE(prepared()) << c.scene << " has not prepared " << c.next;
  }
}

}  // namespace
}  // namespace pwtest
