// Finds the game's files by name in the asset pack folder. A name that is not there is reported
// once, naming the file and what asked for it, and recorded so that an asset check can list every
// problem; callers then carry on with an empty stand-in instead of crashing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pw {

class Assets {
 public:
  // The pack folder: PEBBLEWICK_ASSETS from the environment, else the build's generated pack.
  static void setRoot(std::string dir);
  static const std::string& root();
  // The full path of a file of the pack, if it exists.
  static std::optional<std::string> find(const std::string& name);
  // Like find, but a missing file is reported ("missing asset ... needed by <asker>").
  static std::optional<std::string> require(const std::string& name, const std::string& asker);
  static std::optional<std::vector<uint8_t>> readBytes(const std::string& name,
                                                       const std::string& asker);
  // Records a problem with a file (missing, malformed) and logs it once.
  static void reportProblem(const std::string& file, const std::string& what);
  static const std::vector<std::string>& problems();
  static void clearProblems();
};

}  // namespace pw
