// The pictures the navigation table lists for each scene (what the screen before it decodes and
// uploads ahead) are the ones the scene asks for as it is made and in its first frame, in that
// order: a list that falls behind its scene's layout brings back the freeze on entering it. A
// failure prints the table's rows as they should read (game/scene_pictures.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/entry.h"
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

}  // namespace
}  // namespace pwtest
