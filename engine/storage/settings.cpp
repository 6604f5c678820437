#include "engine/storage/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/observer.h"

namespace pw {

Settings& Settings::instance() {
  static Settings* s = new Settings();
  return *s;
}

std::string Settings::defaultPath() {
  std::filesystem::path base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::filesystem::path(h) / ".local" / "share";
  } else {
    base = ".";
  }
  return (base / "pebblewick" / "settings.json").string();
}

void Settings::open(const std::string& path) {
  path_ = path;
  values_.clear();
  loaded_ = false;
  unreadable_ = false;
  load();
}

void Settings::load() {
  if (loaded_) return;
  loaded_ = true;
  if (path_.empty()) path_ = defaultPath();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: nothing stored
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    logLine("settings: " + path_ + " is not a valid settings file; reading it as empty");
    unreadable_ = true;
    return;
  }
  for (auto& [k, v] : j.items()) {
    if (v.is_boolean()) values_[k] = v.get<bool>();
  }
}

bool Settings::getBool(const std::string& key, bool fallback) {
  load();
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Settings::setBool(const std::string& key, bool value) {
  load();
  values_[key] = value;
  Observers::setting("set", key, value);
  save();
}

void Settings::flush() {
  load();
  Observers::setting("flush", "", false);
  save();
}

bool Settings::save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  std::error_code ec;
  std::filesystem::path target(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (unreadable_) {
    // Whatever was in the unreadable file stays on disk for a person to look at.
    std::filesystem::rename(path_, path_ + ".bad", ec);
    unreadable_ = false;
  }
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logLine("settings: cannot write " + tmp + ": " + std::strerror(errno));
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      logLine("settings: cannot write " + tmp + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
    logLine("settings: cannot replace " + path_ + ": " + std::strerror(errno));
    return false;
  }
  // Make the rename itself durable.
  if (target.has_parent_path()) {
    int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

}  // namespace pw
