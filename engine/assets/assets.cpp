#include "engine/assets/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/log.h"
#include "engine/core/startup_clock.h"

#ifndef PEBBLEWICK_ASSET_DIR
#define PEBBLEWICK_ASSET_DIR "assets"
#endif

namespace pw {

namespace {
std::string& rootRef() {
  // The environment is read once, on first use; an empty variable counts as unset.
  static std::string r = [] {
    const char* env = std::getenv("PEBBLEWICK_ASSETS");
    return std::string(env && *env ? env : PEBBLEWICK_ASSET_DIR);
  }();
  return r;
}
std::vector<std::string>& problemList() {
  static std::vector<std::string> v;
  return v;
}
std::set<std::string>& reported() {
  static std::set<std::string> s;
  return s;
}
}  // namespace

void Assets::setRoot(std::string dir) {
  rootRef() = std::move(dir);
}
const std::string& Assets::root() {
  return rootRef();
}

std::optional<std::string> Assets::find(const std::string& name) {
  if (name.empty()) return std::nullopt;
  StartupSpan span("asset-lookup");
  std::filesystem::path p = std::filesystem::path(rootRef()) / name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec)) return p.string();
  return std::nullopt;
}

std::optional<std::string> Assets::require(const std::string& name, const std::string& asker) {
  auto p = find(name);
  if (!p) reportProblem(name, "missing asset (needed by " + asker + ") in " + rootRef());
  return p;
}

std::optional<std::vector<uint8_t>> Assets::readBytes(const std::string& name,
                                                      const std::string& asker) {
  auto p = require(name, asker);
  if (!p) return std::nullopt;
  StartupSpan span("asset-read");
  std::ifstream in(*p, std::ios::binary);
  if (!in) {
    reportProblem(name, "cannot be read (needed by " + asker + ")");
    return std::nullopt;
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Assets::reportProblem(const std::string& file, const std::string& what) {
  std::string line = "\"" + file + "\": " + what;
  // Duplicates are judged by the whole line, so the same missing file is reported again when a
  // different asker needs it.
  if (!reported().insert(line).second) return;
  problemList().push_back(line);
  logLine("asset error: " + line);
}

const std::vector<std::string>& Assets::problems() {
  return problemList();
}
// Both containers go together; otherwise a problem seen before could not be listed again.
void Assets::clearProblems() {
  problemList().clear();
  reported().clear();
}

}  // namespace pw
