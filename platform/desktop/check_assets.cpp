#include "platform/desktop/check_assets.h"

#include <cstdio>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/assets.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace desktop {

namespace {

constexpr int kFramesPerScene = 30 * 60;

}  // namespace

int checkAssets() {
  pw::Director& d = pw::Director::instance();
  int made = 0;
  // Every scene class of the navigation table (the exit popup is a layer inside the levels).
  for (const std::string& name : pebblewick_scene_classes()) {
    // The loading screen opens the level after next_level; 1 is a level that exists early.
    next_level = 1;
    pw::Scene* s = pebblewick_create_scene(name);
    if (!s) continue;
    ++made;
    d.replaceScene(s);
    for (int i = 0; i < kFramesPerScene && !d.hasEnded() && d.isAnimating(); ++i) d.tick(1.0 / 60);
  }
  const auto& problems = pw::Assets::problems();
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  std::printf("%d scene classes run, %zu asset problem%s\n", made, problems.size(),
              problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}

}  // namespace desktop
