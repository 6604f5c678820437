// Persistent booleans by key, false when absent. Kept in one small JSON file in the user's data
// folder ($XDG_DATA_HOME/pebblewick/settings.json, else ~/.local/share/pebblewick/), rewritten
// atomically (temporary file, fsync, rename) on every write and on flush, so a crash or power cut
// leaves the old or the new content, never a torn file. An unreadable or corrupt file reads as
// empty, is reported once, and is kept as "<file>.bad" when the next write replaces it.
#pragma once

#include <map>
#include <string>

namespace pw {

class Settings {
 public:
  static Settings& instance();
  static std::string defaultPath();

  // Opens (reads) the store at path; later writes go there.
  void open(const std::string& path);
  const std::string& path() const { return path_; }

  bool getBool(const std::string& key, bool fallback = false);
  void setBool(const std::string& key, bool value);
  void flush();

 private:
  void load();
  bool save();

  std::string path_;
  std::map<std::string, bool> values_;
  bool loaded_ = false;
  bool unreadable_ = false;  // the file on disk could not be read: keep it aside before a write
};

}  // namespace pw
