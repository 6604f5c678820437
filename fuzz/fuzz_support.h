// What the fuzz targets share: a folder of the process's own for the readers that take a file
// (under $TMPDIR, removed at exit), quiet logs, and a way to hand the input to such a reader.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"

namespace fuzz {

inline const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "pw-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder(), ec);
    });
    pw::setLogQuiet(true);
    pw::Assets::setRoot(pattern);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Writes the input as `name` in the folder (the asset root) and returns its path.
inline std::string asFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = (folder() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Forgets what the last input left behind, so that memory stays flat over millions of runs.
inline void forget() {
  pw::Assets::clearProblems();
  pw::ImageCache::instance().purge();
}

}  // namespace fuzz
