#include "engine/storage/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/observer.h"
#include "engine/core/std_shims.h"
#include "engine/storage/regular_file.h"

namespace pw {

namespace {

using Json = nlohmann::json;

// Holds the advisory lock for one read-modify-write of a settings file: a lock on the folder that
// holds it (the file itself is replaced by each write, and a lock file would be one more file
// left lying about). A lock that cannot be taken does not stop the write: the rename keeps the
// file whole anyway.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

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
  changed_.clear();
  loaded_ = false;
  blocked_ = blockedLogged_ = false;
  load();
}

Settings::Disk Settings::readDisk(std::string* text, bool report) {
  std::string why;
  switch (readRegularFile(path_, kMaxBytes, text, &why)) {
    case ReadResult::Ok:
      return Disk::Read;
    case ReadResult::Missing:
      return Disk::Absent;
    case ReadResult::TooLarge:
      if (report) logLine("settings: " + path_ + " is " + why + "; reading it as empty");
      return Disk::Corrupt;
    case ReadResult::NotRegular:
    case ReadResult::Failed:
      break;
  }
  if (report)
    logLine("settings: cannot read " + path_ + " (" + why +
            "); it is left as it is and not written, settings are kept for this run only");
  return Disk::Blocked;
}

void Settings::load() {
  if (loaded_) return;
  loaded_ = true;
  if (path_.empty()) path_ = defaultPath();
  std::string text;
  Disk disk = readDisk(&text, true);
  if (disk == Disk::Blocked) {
    blocked_ = blockedLogged_ = true;
    return;
  }
  if (disk != Disk::Read) return;
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    logLine("settings: " + path_ + " is not a valid settings file; reading it as empty");
    return;
  }
  for (auto& [k, v] : j.items()) {
    if (v.is_boolean()) {
      values_[k] = v.get<bool>();
    } else {
      logLine("settings: " + path_ + ": \"" + k +
              "\" is not true or false; it reads as false and is kept as it is");
    }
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
  changed_.insert(key);
  Observers::setting("set", key, value);
  save();
}

void Settings::flush() {
  load();
  Observers::setting("flush", "", false);
  save();
}

bool Settings::save() {
  if (blocked_) {
    if (!blockedLogged_) logLine("settings: " + path_ + " is not written (it could not be read)");
    blockedLogged_ = true;
    return false;
  }
  std::error_code ec;
  std::filesystem::path target(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  FileLock lock(path_);

  // What is on disk now (another game may have written since), with this run's keys over it.
  std::string text;
  Json j = Json::object();
  switch (readDisk(&text, false)) {
    case Disk::Blocked:
      blocked_ = true;
      logLine("settings: " + path_ + " can no longer be read; it is not written over");
      blockedLogged_ = true;
      return false;
    case Disk::Absent:
      break;
    case Disk::Read:
    case Disk::Corrupt: {
      Json disk = Json::parse(text, nullptr, /*allow_exceptions=*/false);
      if (!text.empty() && !disk.is_discarded() && disk.is_object()) {
        j = std::move(disk);
      } else {
        // Whatever was in the unreadable file stays on disk for a person to look at.
        std::filesystem::rename(path_, path_ + ".bad", ec);
      }
      break;
    }
  }
  for (auto& [k, v] : j.items())
    if (v.is_boolean() && !changed_.count(k)) values_[k] = v.get<bool>();
  for (const std::string& k : changed_) j[k] = values_[k];

  // A temporary file of this write's own: two writers never share one.
  std::string tmp = path_ + ".tmp.XXXXXX";
  int fd = makeTempFile(tmp);
  if (fd < 0) {
    logLine("settings: cannot write next to " + path_ + ": " + std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0644);
  bool ok = writeAll(fd, j.dump(2) + "\n") && ::fsync(fd) == 0;
  int err = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
    if (ok) err = errno;
    logLine("settings: cannot replace " + path_ + ": " + std::strerror(err));
    ::unlink(tmp.c_str());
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
