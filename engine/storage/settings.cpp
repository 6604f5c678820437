#include "engine/storage/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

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

// Parses a settings file's text, refusing on the way every top-level value nested deeper than
// the cap (such a value is dropped while it is parsed, so no later walk of it can exhaust the
// stack). The refused keys go to *deep. Discarded when the text is not JSON.
Json parseCapped(const std::string& text, std::vector<std::string>* deep) {
  std::string key;  // the top-level key whose value is being parsed
  bool refusing = false;
  Json j = Json::parse(
      text,
      [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key) {
          key = parsed.get<std::string>();
          refusing = false;
        }
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth > Settings::kMaxNesting) {
          if (!refusing) deep->push_back(key);
          refusing = true;
          return false;
        }
        return true;
      },
      /*allow_exceptions=*/false);
  if (j.is_object())
    for (const std::string& k : *deep) j.erase(k);
  return j;
}

// A file's name with a number when the plain one is taken: "<file>.bad", "<file>.bad.1", ...
std::string freeName(const std::string& base) {
  std::string name = base;
  struct stat st {};
  for (int n = 1; ::lstat(name.c_str(), &st) == 0; ++n) name = base + "." + std::to_string(n);
  return name;
}

// A key as it shows in a log line: quoted, escaped, and cut when long.
std::string quoted(const std::string& key) {
  std::string q = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
  return q.size() > 80 ? q.substr(0, 76) + "...\"" : q;
}

// The text of a write: compact (the size grows with the values, never with their depth), and
// never larger than the read accepts. The keys this run set go first, then the other booleans,
// then the values the store does not understand; whatever would push the file past the limit is
// left out and logged.
std::string compose(const Json& j, const std::set<std::string>& changed, const std::string& path) {
  struct Member {
    int rank;
    std::string key, text;
  };
  // (A key the game set is not checked for UTF-8 on its way in: replacing bad bytes keeps the
  // write from throwing.)
  auto dump = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::vector<Member> members;
  for (auto& [k, v] : j.items())
    members.push_back({changed.count(k) ? 0
                       : v.is_boolean() ? 1
                                        : 2,
                       k, dump(Json(k)) + ":" + dump(v)});
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return a.rank < b.rank; });
  std::string text = "{";
  const size_t closing = 2;  // "}\n"
  for (const Member& m : members) {
    const size_t comma = text.size() > 1 ? 1 : 0;
    if (text.size() + comma + m.text.size() + closing > Settings::kMaxBytes) {
      logLine("settings: " + path + ": " + quoted(m.key) + " would make the file larger than " +
              std::to_string(Settings::kMaxBytes) + " bytes; it is not written");
      continue;
    }
    if (comma) text += ',';
    text += m.text;
  }
  return text + "}\n";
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
  removeStaleTemporaries();
  if (disk != Disk::Read) return;
  std::vector<std::string> deep;
  Json j = parseCapped(text, &deep);
  if (j.is_discarded() || !j.is_object()) {
    logLine("settings: " + path_ + " is not a valid settings file; reading it as empty");
    return;
  }
  for (const std::string& k : deep)
    logLine("settings: " + path_ + ": " + quoted(k) + " is nested more than " +
            std::to_string(kMaxNesting) + " deep; it is dropped and not written back");
  for (auto& [k, v] : j.items()) {
    if (v.is_boolean()) {
      values_[k] = v.get<bool>();
    } else {
      logLine("settings: " + path_ + ": \"" + k +
              "\" is not true or false; it reads as false and is kept as it is");
    }
  }
}

void Settings::removeStaleTemporaries() {
  // A write killed before its rename leaves its temporary file behind. Writers hold the folder's
  // lock while theirs exists, so under the lock every one left is stale.
  const std::string file = writeTarget();
  if (file.empty()) return;
  std::filesystem::path target(file);
  std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + ".tmp.";
  FileLock lock(file);
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        it->is_regular_file(ec) && !it->is_symlink(ec))
      stale.push_back(it->path());
  }
  for (const auto& p : stale) std::filesystem::remove(p, ec);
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

// Where a write goes: the file itself, or, when the path is a symbolic link, the file it leads to
// (the link is kept). Empty when the link leads nowhere a file can be written.
std::string Settings::writeTarget() const {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path_;
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::canonical(path_, ec);
  return ec ? std::string() : resolved.string();
}

bool Settings::save() {
  if (blocked_) {
    if (!blockedLogged_) logLine("settings: " + path_ + " is not written (it could not be read)");
    blockedLogged_ = true;
    return false;
  }
  const std::string file = writeTarget();
  if (file.empty()) {
    logLine("settings: " + path_ + " is a link to nowhere; it is not written over");
    blocked_ = blockedLogged_ = true;
    return false;
  }
  std::error_code ec;
  std::filesystem::path target(file);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  FileLock lock(file);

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
      std::vector<std::string> deep;
      Json disk = text.empty() ? Json(Json::value_t::discarded) : parseCapped(text, &deep);
      if (!disk.is_discarded() && disk.is_object()) {
        j = std::move(disk);
      } else {
        // Whatever was in the unreadable file stays on disk for a person to look at, beside any
        // earlier copy.
        std::filesystem::rename(file, freeName(file + ".bad"), ec);
      }
      break;
    }
  }
  for (auto& [k, v] : j.items())
    if (v.is_boolean() && !changed_.count(k)) values_[k] = v.get<bool>();
  for (const std::string& k : changed_) j[k] = values_[k];
  const std::string out = compose(j, changed_, path_);

  // A temporary file of this write's own: two writers never share one.
  std::string tmp = file + ".tmp.XXXXXX";
  int fd = makeTempFile(tmp);
  if (fd < 0) {
    logLine("settings: cannot write next to " + file + ": " + std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0644);
  bool ok = writeAll(fd, out) && ::fsync(fd) == 0;
  int err = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
    if (ok) err = errno;
    logLine("settings: cannot replace " + file + ": " + std::strerror(err));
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
