#include "platform/web/web_settings.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <tuple>

#include "engine/storage/settings.h"

namespace {

// Every write replaces the file by renaming a new one over it: a new inode each time.
using Stamp = std::tuple<bool, ino_t, long long, long long, off_t>;
Stamp g_stored{};

Stamp stamp() {
  struct stat st {};
  if (stat(web::kSettingsPath, &st) != 0) return {};
  return {true, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

}  // namespace

namespace web {

void syncSettingsIfChanged() {
  Stamp now = stamp();
  if (now == g_stored) return;
  g_stored = now;
  EM_ASM({ Module.pebblewickSyncSettings(); });
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void pebblewick_settings_merge() {
  pw::Settings::instance().flush();
  // The merged file is about to be stored: no change of the game's that needs storing again.
  g_stored = stamp();
}
