#include "platform/web/web_settings.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <tuple>

namespace web {

void syncSettingsIfChanged() {
  // Every write replaces the file by renaming a new one over it: a new inode each time.
  using Stamp = std::tuple<bool, ino_t, long long, long long, off_t>;
  static Stamp last{};
  struct stat st {};
  const bool exists = stat(kSettingsPath, &st) == 0;
  Stamp now =
      exists ? Stamp{true, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size} : Stamp{};
  if (now == last) return;
  last = now;
  EM_ASM({ Module.pebblewickSyncSettings(); });
}

}  // namespace web
