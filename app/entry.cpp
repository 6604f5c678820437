#include "app/entry.h"

#include <memory>

#include "app/game_application.h"
#include "app/globals.h"
#include "engine/assets/image_cache.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace {
// The one owning slot of the application object.
std::unique_ptr<GameApplication> g_application;
}  // namespace

void pebblewick_entry_hook() {
  pw::logLine("D/main: Pebblewick native library loaded");
  // The new object is made before the earlier one goes, so the engine's instance stays the newest.
  g_application = std::make_unique<GameApplication>();
}

pw::Application* pebblewick_application() {
  return g_application.get();
}

pw::Application* pebblewick_relaunch() {
  pw::Director::instance().reset();
  pw::ImageCache::instance().purge();
  resetGlobals();
  g_application = std::make_unique<GameApplication>();
  return g_application.get();
}
