// Persistent booleans by key, false when absent. Kept in one small JSON file in the user's data
// folder ($XDG_DATA_HOME/pebblewick/settings.json, else ~/.local/share/pebblewick/).
//
// Every write is a read-modify-write under an advisory lock (on the file's folder): the file is
// read again, the keys this run has set are put over it and the result goes to a temporary file of
// its own (fsync, rename), so two games on one file never tear it and the last complete write of a
// key wins. Temporary files a killed write left behind are removed when the store is opened. A
// settings path that is a symbolic link is written through the link (the link stays). Only "no
// such file" means nothing is stored. A file that exists but cannot be read (no permission, an
// I/O error) or is not a regular file (a folder, a FIFO, a device) is logged and never written
// over or moved: this run keeps its values in memory. A regular file that is not valid JSON reads
// as empty, is logged and is kept as "<file>.bad" (then "<file>.bad.1", ...) when the next write
// replaces it. Keys whose values are not booleans are logged, read as false and written back
// unchanged, unless they are nested more than kMaxNesting deep (dropped, logged) or would make
// the file larger than the read accepts (left out, logged). The file is written compactly, this
// run's keys first, then the other booleans, then the rest, so the unlock flags always fit.
#pragma once

#include <map>
#include <set>
#include <string>

namespace pw {

class Settings {
 public:
  static Settings& instance();
  static std::string defaultPath();
  // Larger files are not settings files, and a write never makes a larger one.
  static constexpr size_t kMaxBytes = 1 << 20;
  // A value nested deeper is refused when read (and so never written back).
  static constexpr int kMaxNesting = 64;

  // Opens (reads) the store at path; later writes go there.
  void open(const std::string& path);
  const std::string& path() const { return path_; }

  bool getBool(const std::string& key, bool fallback = false);
  void setBool(const std::string& key, bool value);
  void flush();

 private:
  enum class Disk { Absent, Read, Corrupt, Blocked };
  // Reads the file's text; logs what it cannot read when `report` is set.
  Disk readDisk(std::string* text, bool report);
  void load();
  bool save();
  void removeStaleTemporaries();
  std::string writeTarget() const;

  std::string path_;
  std::map<std::string, bool> values_;
  std::set<std::string> changed_;  // keys this run has set: they go over the file on each write
  bool loaded_ = false;
  bool blocked_ = false;  // the file must not be written over (see the top)
  bool blockedLogged_ = false;
};

}  // namespace pw
