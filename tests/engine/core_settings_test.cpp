// The settings store: values survive a reopen, absent keys read false, a corrupt or half-written
// file never crashes and never takes good values with it, and writes are reported.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/observer.h"
#include "engine/storage/settings.h"
#include "tests/support/temp_dir.h"

namespace pw::testing {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<pwtest::TempDir>();
    dir = scratch_->path();
    path = (dir / "settings.json").string();
    Observers::add(&log);
  }
  void TearDown() override {
    Observers::remove(&log);
    fs::remove_all(dir);
  }
  void write(const std::string& p, const std::string& text) { std::ofstream(p) << text; }

  struct Log : EngineObserver {
    std::vector<std::string> lines, writes;
    void onLog(const std::string& m) override { lines.push_back(m); }
    void onSetting(const std::string& op, const std::string& key, bool v) override {
      writes.push_back(op + " " + key + (v ? "=1" : "=0"));
    }
  } log;
  std::unique_ptr<pwtest::TempDir> scratch_;
  fs::path dir;
  std::string path;
};

TEST_F(SettingsTest, ValuesSurviveAReopenAndAbsentKeysAreFalse) {
  Settings a;
  a.open(path);
  EXPECT_FALSE(a.getBool("level2"));
  a.setBool("level2", true);
  a.setBool("level5", true);
  a.setBool("level5", false);
  Settings b;
  b.open(path);
  EXPECT_TRUE(b.getBool("level2"));
  EXPECT_FALSE(b.getBool("level5"));
  EXPECT_FALSE(b.getBool("level7"));
  EXPECT_EQ(log.writes, (std::vector<std::string>{"set level2=1", "set level5=1", "set level5=0"}));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsTest, CorruptFilesReadAsEmptyAndAreKeptAside) {
  const std::string bad[] = {"{\"level2\": tru", "", "[true]", "\x89PNG garbage",
                             "{\"level2\": 1}"};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    write(path, text);
    setLogQuiet(true);
    Settings s;
    s.open(path);
    EXPECT_FALSE(s.getBool("level2"));
    s.setBool("level3", true);
    setLogQuiet(false);
    Settings again;
    again.open(path);
    EXPECT_TRUE(again.getBool("level3"));
    // What could not be read is not silently destroyed.
    if (!text.empty() && text != "{\"level2\": 1}") {
      ASSERT_TRUE(fs::exists(path + ".bad"));
      std::ifstream in(path + ".bad");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }
    fs::remove(path + ".bad");
  }
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.front().find(path), std::string::npos);
}

TEST_F(SettingsTest, AWriteCutOffMidwayLeavesTheOldValues) {
  Settings a;
  a.open(path);
  a.setBool("level2", true);
  // A crash between writing the temporary file and renaming it leaves a torn .tmp behind.
  write(path + ".tmp", "{\"level2\": false, \"lev");
  Settings b;
  b.open(path);
  EXPECT_TRUE(b.getBool("level2"));
  b.setBool("level3", true);
  Settings c;
  c.open(path);
  EXPECT_TRUE(c.getBool("level2"));
  EXPECT_TRUE(c.getBool("level3"));
}

TEST_F(SettingsTest, AProcessKilledWhileWritingLeavesAReadableFile) {
  // The child rewrites the store as fast as it can; once it has written a few times it says so
  // and is killed at whatever point of a write it has reached.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    setLogQuiet(true);
    Settings s;
    s.open(path);
    s.setBool("level2", true);
    for (unsigned i = 0;; ++i) {
      s.setBool("level" + std::to_string(3 + i % 5), i % 2 == 0);
      if (i == 20) (void)!::write(ready[1], "x", 1);
    }
  }
  ::close(ready[1]);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);

  setLogQuiet(true);
  Settings after;
  after.open(path);
  setLogQuiet(false);
  EXPECT_TRUE(after.getBool("level2"));  // written first, present in every later version
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_FALSE(fs::exists(path + ".bad"));
}

TEST_F(SettingsTest, AnUnwritableFolderIsReportedNotFatal) {
  // A folder that is a regular file cannot be created, even by root.
  const std::string blocked = (dir / "file" / "settings.json").string();
  write((dir / "file").string(), "x");
  setLogQuiet(true);
  Settings s;
  s.open(blocked);
  s.setBool("level2", true);
  setLogQuiet(false);
  EXPECT_TRUE(s.getBool("level2"));  // kept in memory for this run
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("settings"), std::string::npos);
}

// Paths that exist but are no settings file this run may write: each is read as empty, logged by
// name, and left exactly as it was after a write (nothing renamed, replaced or written into).
TEST_F(SettingsTest, WhatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* log;  // part of the first log line
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
      {"a FIFO (must not block the start)",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular"},
      {"a link to the zero device (reads for ever)",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular"},
      {"a link to the null device",
       [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "not a regular"},
      {"a link that loops (cannot be opened)",
       [](const std::string& p) { fs::create_symlink(p, p); }, "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = (dir / "odd.json").string();
    c.make(p);
    auto before = fs::symlink_status(p).type();
    log.lines.clear();
    setLogQuiet(true);
    Settings s;
    s.open(p);
    EXPECT_FALSE(s.getBool("level2"));
    s.setBool("level2", true);
    s.flush();
    setLogQuiet(false);
    EXPECT_TRUE(s.getBool("level2"));  // kept for this run
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().find(p), std::string::npos) << log.lines.front();
    EXPECT_NE(log.lines.front().find(c.log), std::string::npos) << log.lines.front();
    EXPECT_EQ(fs::symlink_status(p).type(), before);
    EXPECT_FALSE(fs::exists(p + ".bad"));
    for (auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
    fs::remove_all(p);
  }
}

// Contents the store does not understand: values that are not booleans are logged by key and
// written back as they are; a file far too large for settings is not read into memory.
TEST_F(SettingsTest, ValuesItCannotReadAreKeptAndLogged) {
  write(path, R"({"level2": "yes", "level3": true, "volume": [1, 2]})");
  setLogQuiet(true);
  Settings s;
  s.open(path);
  setLogQuiet(false);
  EXPECT_FALSE(s.getBool("level2"));
  EXPECT_TRUE(s.getBool("level3"));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("\"level2\" is not true or false"), std::string::npos);
  EXPECT_NE(log.lines[1].find("\"volume\""), std::string::npos);
  s.setBool("level4", true);
  std::ifstream in(path);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j, nlohmann::json::parse(
                   R"({"level2": "yes", "level3": true, "level4": true, "volume": [1, 2]})"));

  log.lines.clear();
  write(path, std::string(Settings::kMaxBytes + 1, ' ') + "{}");
  setLogQuiet(true);
  Settings big;
  big.open(path);
  setLogQuiet(false);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find("larger than"), std::string::npos) << log.lines[0];
}

// Two games on one file: each write reads the file again under the lock and puts its own keys
// over it, so a reader never sees a torn file and both games' last values are there at the end.
TEST_F(SettingsTest, TwoWritersNeverTearTheFile) {
  constexpr int kWrites = 150;
  auto writer = [&](const std::string& prefix) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    setLogQuiet(true);
    Settings s;
    s.open(path);
    for (int i = 0; i < kWrites; ++i) s.setBool(prefix + std::to_string(i % 10), i % 2 == 0);
    ::_exit(0);
  };
  const pid_t a = writer("a"), b = writer("b");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int torn = 0, reads = 0;
  for (int alive = 2; alive > 0;) {
    for (pid_t p : {a, b}) {
      int status = 0;
      if (::waitpid(p, &status, WNOHANG) == p) --alive;
    }
    std::ifstream in(path);
    if (!in) continue;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ++reads;
    if (nlohmann::json::parse(text, nullptr, false).is_discarded()) ++torn;
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  Settings after;
  after.open(path);
  for (const char* prefix : {"a", "b"})
    for (int k = 0; k < 10; ++k)  // the last write of key k was i = 140 + k
      EXPECT_EQ(after.getBool(prefix + std::to_string(k)), k % 2 == 0) << prefix << k;
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// Files a write must not turn into something the next start refuses: a value nested far too deep
// (its pretty-printed write used to overflow the stack), and values whose written form grows past
// the read limit. Each such value is logged and kept out of the write; the booleans survive.
TEST_F(SettingsTest, WritesNeverOutgrowTheRead) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  auto list = [](const char* item, size_t bytes) {
    std::string s = "[";
    while (s.size() < bytes) s += std::string(item) + ",";
    s.back() = ']';
    return s;
  };
  struct Case {
    const char* name;
    std::string value;  // of "pad", beside "level2": true
    bool kept;
    const char* log;  // part of a log line, when the value is refused
  };
  const Case cases[] = {
      {"150,000 deep, 300 KB", nested(150000), false, "nested more than 64 deep"},
      {"20,000 deep, 40 KB", nested(20000), false, "nested more than 64 deep"},
      {"60 deep", nested(60), true, nullptr},
      {"flat, 770 KB (over 1 MiB indented)", list("0", 770000), true, nullptr},
      {"flat, 900 KB that writes back larger", list("1E2", 900000), false, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(path, "{\"level2\": true, \"pad\": " + c.value + "}");
    log.lines.clear();
    setLogQuiet(true);
    Settings s;
    s.open(path);
    EXPECT_TRUE(s.getBool("level2"));
    s.setBool("level3", true);
    s.flush();
    setLogQuiet(false);
    EXPECT_LE(fs::file_size(path), Settings::kMaxBytes);
    Settings again;
    again.open(path);
    EXPECT_TRUE(again.getBool("level2"));
    EXPECT_TRUE(again.getBool("level3"));
    std::ifstream in(path);
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.contains("pad"), c.kept);
    if (c.log) {
      bool found = false;
      for (const std::string& l : log.lines)
        found |= l.find("\"pad\"") != std::string::npos && l.find(c.log) != std::string::npos;
      EXPECT_TRUE(found) << (log.lines.empty() ? "no log" : log.lines.front());
    }
    EXPECT_FALSE(fs::exists(path + ".bad"));
  }
}

// A key with bytes that are not UTF-8 (JSON cannot hold them) does not stop the write: its bad
// bytes are replaced and the other keys are written as ever.
TEST_F(SettingsTest, AKeyThatIsNotUtf8DoesNotStopTheWrite) {
  Settings s;
  s.open(path);
  s.setBool("level2", true);
  EXPECT_NO_THROW(s.setBool("caf\xe9", true));
  Settings again;
  again.open(path);
  EXPECT_TRUE(again.getBool("level2"));
  EXPECT_TRUE(again.getBool("caf\xef\xbf\xbd"));
}

// What a run finds beside the file: temporary files of killed writes are removed at start, and a
// second corrupt file is kept aside beside the first instead of over it.
TEST_F(SettingsTest, LeftoversAreTidiedAndCorruptCopiesKept) {
  write(path + ".tmp.a1B2c3", "{\"level2\": fal");
  write(path + ".tmp.Zz9yY8", "");
  write((dir / "notes.tmp.a1B2c3").string(), "kept");
  setLogQuiet(true);
  for (const char* bad : {"first garbage", "second garbage", "third"}) {
    write(path, bad);
    Settings s;
    s.open(path);
    s.setBool("level2", true);
  }
  setLogQuiet(false);
  EXPECT_FALSE(fs::exists(path + ".tmp.a1B2c3"));
  EXPECT_FALSE(fs::exists(path + ".tmp.Zz9yY8"));
  EXPECT_TRUE(fs::exists(dir / "notes.tmp.a1B2c3"));
  auto read = [](const std::string& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(path + ".bad"), "first garbage");
  EXPECT_EQ(read(path + ".bad.1"), "second garbage");
  EXPECT_EQ(read(path + ".bad.2"), "third");
}

// A settings path that is a symbolic link: written through it, the link kept; a link that leads
// nowhere is left alone and the values are kept for the run.
TEST_F(SettingsTest, ALinkedFileIsWrittenThroughTheLink) {
  fs::create_directory(dir / "real");
  const std::string real = (dir / "real" / "settings.json").string();
  write(real, R"({"level4": true})");
  fs::create_symlink(real, path);
  Settings s;
  s.open(path);
  EXPECT_TRUE(s.getBool("level4"));
  s.setBool("level2", true);
  EXPECT_TRUE(fs::is_symlink(path));
  Settings r;
  r.open(real);
  EXPECT_TRUE(r.getBool("level2"));
  EXPECT_TRUE(r.getBool("level4"));
  for (auto& e : fs::directory_iterator(dir / "real"))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

  const std::string dangling = (dir / "dangling.json").string();
  fs::create_symlink(dir / "missing" / "settings.json", dangling);
  setLogQuiet(true);
  Settings d;
  d.open(dangling);
  d.setBool("level2", true);
  setLogQuiet(false);
  EXPECT_TRUE(d.getBool("level2"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace pw::testing
