// The Android asset unpack on the desktop, through a stand-in for the NDK's asset manager and
// write hooks that run the disk full or stop the app between any two file calls. Whatever
// happens, a start either gets a whole, correct copy of the pack or an error, and a later start
// with room gets the whole copy; packs of other keys do not stay behind.
#include "platform/android/jni/android_assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "tests/jni/asset_manager_standin.h"
#include "tests/support/temp_dir.h"

namespace pwtest {
namespace {

namespace fs = std::filesystem;
using android_glue::UnpackIo;

const std::string kHashA(64, 'a'), kHashB = std::string(63, 'b') + "F";

// What the disk does when it runs out of room: refuse the write, or take it and report the loss
// when the file is synced or closed (as delayed allocation does).
class FullDisk : public UnpackIo {
 public:
  enum Where { kAtWrite, kAtSync, kAtClose };
  FullDisk(size_t room, Where where) : room_(room), where_(where) {}

  ssize_t write(int fd, const void* data, size_t size) override {
    if (where_ == kAtWrite) {
      const size_t fit = std::min(size, room_ - used_);
      if (fit == 0) {
        errno = ENOSPC;
        return -1;
      }
      used_ += fit;
      return ::write(fd, data, fit);
    }
    used_ += size;
    if (used_ > room_) lost_.insert(fd);
    return ::write(fd, data, size);
  }
  int fsync(int fd) override {
    return where_ == kAtSync && lost_.count(fd) ? noRoom() : ::fsync(fd);
  }
  int close(int fd) override {
    const bool lost = lost_.erase(fd) > 0 && where_ == kAtClose;
    const int r = ::close(fd);
    return lost ? noRoom() : r;
  }

 private:
  static int noRoom() {
    errno = ENOSPC;
    return -1;
  }
  size_t room_, used_ = 0;
  Where where_;
  std::set<int> lost_;
};

// The app killed just before its n-th file call (a close still closes: the kernel does that).
struct Killed {};
class KillAt : public UnpackIo {
 public:
  explicit KillAt(int n) : left_(n) {}
  ssize_t write(int fd, const void* data, size_t size) override {
    step();
    return UnpackIo::write(fd, data, size);
  }
  int fsync(int fd) override {
    step();
    return UnpackIo::fsync(fd);
  }
  int close(int fd) override {
    if (left_ == 0) ::close(fd);
    step();
    return UnpackIo::close(fd);
  }
  int rename(const char* from, const char* to) override {
    step();
    return UnpackIo::rename(from, to);
  }

 private:
  void step() {
    if (left_-- == 0) throw Killed{};
  }
  int left_;
};

// Counts the writes, to tell a reused copy from a fresh one.
class CountingIo : public UnpackIo {
 public:
  ssize_t write(int fd, const void* data, size_t size) override {
    ++writes;
    return UnpackIo::write(fd, data, size);
  }
  int writes = 0;
};

class AndroidAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    dest = tmp.path() / "files";
    // A small pack whose files cross 4 KiB steps at odd places, one empty, plus its hash.
    apk.put("title.png", std::string(5000, 'T'));
    apk.put("Button_Pick_Up_Sound].mp3", std::string(13000, '\x01'));
    apk.put("empty.plist", "");
    apk.put("arial.ttf", std::string(9000, 'f'));
    apk.put(android_glue::kPackHashFile, kHashA + "\n");
    apk.put("bath.json", std::string(12288, '{'));
  }

  std::string unpack(UnpackIo* io = nullptr, const std::string& version = "1.0-1") {
    error.clear();
    return android_glue::unpackAssets(&apk, dest.string(), version, &error, io);
  }
  // The pack's files as the APK holds them (without the hash file).
  std::map<std::string, std::string> packFiles() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, content] : apk.files)
      if (name != android_glue::kPackHashFile) out[name] = content;
    return out;
  }
  // The files of an unpacked folder, without the marker.
  static std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename() == android_glue::kCompleteMarker) continue;
      std::ifstream in(e.path(), std::ios::binary);
      out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
  }
  // The names in the destination folder.
  std::set<std::string> folders() const {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dest, ec)) out.insert(e.path().filename().string());
    return out;
  }
  void expectWholePack(const std::string& got, const std::string& key) {
    ASSERT_EQ(got, (dest / ("assets-" + key)).string()) << error;
    EXPECT_EQ(filesIn(got), packFiles());
    EXPECT_EQ(folders(), std::set<std::string>{"assets-" + key});
  }

  TempDir tmp;
  fs::path dest;
  AAssetManager apk;
  std::string error;
};

TEST_F(AndroidAssets, UnpackedOnceAndThenReused) {
  CountingIo first, second;
  expectWholePack(unpack(&first), kHashA);
  EXPECT_GT(first.writes, 0);
  expectWholePack(unpack(&second), kHashA);
  EXPECT_EQ(second.writes, 0);
}

TEST_F(AndroidAssets, KeyedOnThePackHashOrElseTheVersion) {
  struct Case {
    const char* name;
    std::optional<std::string> hashFile;  // nothing: the APK has none
    std::string key;
  };
  const Case cases[] = {
      {"the hash", kHashA + "\n", kHashA},
      {"the hash in capitals, no line end", kHashB, kHashB},
      {"no hash file", std::nullopt, "1.0-1"},
      {"a hash file that holds no hash", std::string("../../etc\n"), "1.0-1"},
      {"a hash too short", std::string(63, 'a'), "1.0-1"},
  };
  pw::setLogQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::erase_if(apk.files, [](const auto& f) { return f.first == android_glue::kPackHashFile; });
    if (c.hashFile) apk.put(android_glue::kPackHashFile, *c.hashFile);
    expectWholePack(unpack(), c.key);
  }
  pw::setLogQuiet(false);
}

TEST_F(AndroidAssets, AChangedPackIsUnpackedAgainAndTheOldOneGoes) {
  expectWholePack(unpack(), kHashA);
  // A new debug build: the same version, another pack.
  apk.put("title.png", std::string(4000, 'N'));
  apk.put(android_glue::kPackHashFile, kHashB);
  expectWholePack(unpack(), kHashB);
  // The same pack under another version is not unpacked again.
  CountingIo io;
  expectWholePack(unpack(&io, "2.0-7"), kHashB);
  EXPECT_EQ(io.writes, 0);
  // An APK without a hash, keyed on its version: a new version is a new pack.
  std::erase_if(apk.files, [](const auto& f) { return f.first == android_glue::kPackHashFile; });
  expectWholePack(unpack(nullptr, "2.0-7"), "2.0-7");
  apk.put("arial.ttf", "new font");
  expectWholePack(unpack(nullptr, "2.0-8"), "2.0-8");
}

TEST_F(AndroidAssets, ACopyWithABadMarkerIsMadeAgain) {
  const fs::path done = dest / ("assets-" + kHashA);
  const std::string markers[] = {"", kHashB + "\n", kHashA, kHashA + "\nmore"};
  for (const std::string& marker : markers) {
    SCOPED_TRACE("marker \"" + marker + "\"");
    fs::remove_all(dest);
    fs::create_directories(done);
    std::ofstream(done / "title.png") << "";  // empty, as a full disk left it
    std::ofstream(done / android_glue::kCompleteMarker) << marker;
    expectWholePack(unpack(), kHashA);
  }
}

TEST_F(AndroidAssets, AFullDiskAtEvery4KiBStepFailsAndTheNextStartUnpacks) {
  size_t total = 0;
  for (const auto& [name, content] : packFiles()) total += content.size();
  const FullDisk::Where wheres[] = {FullDisk::kAtWrite, FullDisk::kAtSync, FullDisk::kAtClose};
  for (FullDisk::Where where : wheres) {
    for (size_t room = 0; room < total + 4096; room += 4096) {
      SCOPED_TRACE("where " + std::to_string(where) + ", room " + std::to_string(room));
      fs::remove_all(dest);
      FullDisk disk(room, where);
      const std::string got = unpack(&disk);
      if (room >= total + kHashA.size() + 1) {
        expectWholePack(got, kHashA);
        continue;
      }
      EXPECT_EQ(got, "");
      EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
      // Nothing is left to be taken for a pack, nor to fill the disk.
      EXPECT_EQ(folders(), std::set<std::string>{});
      expectWholePack(unpack(), kHashA);
    }
  }
}

TEST_F(AndroidAssets, AKillAtAnyStepLeavesAStartThatUnpacksAndRemovesTheOldPack) {
  // An earlier build's pack is there; the new build's first start is killed at step n.
  apk.put(android_glue::kPackHashFile, kHashB);
  for (int n = 0;; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    fs::remove_all(dest);
    apk.put(android_glue::kPackHashFile, kHashB);
    ASSERT_NE(unpack(), "") << error;
    apk.put(android_glue::kPackHashFile, kHashA);
    KillAt kill(n);
    bool killed = false;
    try {
      unpack(&kill);
    } catch (const Killed&) {
      killed = true;
    }
    expectWholePack(unpack(), kHashA);
    if (!killed) break;
    ASSERT_LT(n, 100) << "the unpack never ends";
  }
}

TEST_F(AndroidAssets, NamesAndVersionsThatWouldLeaveTheFolderAreRefused) {
  std::erase_if(apk.files, [](const auto& f) { return f.first == android_glue::kPackHashFile; });
  struct Case {
    const char* listed;  // an extra file the APK lists, or null
    const char* version;
    const char* named;  // what the error names
  };
  const Case cases[] = {
      {"../settings.json", "1", "../settings.json"},
      {"..", "1", ".."},
      {"sub/title.png", "1", "sub/title.png"},
      {".complete", "1", ".complete"},
      {"a..b.png", "1", "a..b.png"},
      {nullptr, "1.0/../..", "1.0/../.."},
      {nullptr, "x/y", "x/y"},
      {nullptr, "", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.listed ? c.listed : "") + " " + c.version);
    fs::remove_all(tmp.path());
    fs::create_directories(dest);
    std::ofstream(tmp.path() / "settings.json") << "{\"level2\": true}";
    AAssetManager withName = apk;
    if (c.listed) withName.put(c.listed, "x");
    error.clear();
    EXPECT_EQ(android_glue::unpackAssets(&withName, dest.string(), c.version, &error), "");
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // Nothing outside the destination changed; nothing inside is taken for a pack.
    std::ifstream settings(tmp.path() / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "{\"level2\": true}");
    EXPECT_EQ(folders(), std::set<std::string>{});
  }
}

TEST_F(AndroidAssets, ABadDestinationOrAReadErrorIsAnErrorNotAThrow) {
  fs::create_directory_symlink("loop", tmp.path() / "loop");
  const std::string badDests[] = {(tmp.path() / "loop" / "files").string(),
                                  (tmp.path() / std::string(300, 'd')).string()};
  for (const std::string& d : badDests) {
    error.clear();
    std::string got = "unset";
    EXPECT_NO_THROW(got = android_glue::unpackAssets(&apk, d, "1", &error));
    EXPECT_EQ(got, "");
    EXPECT_FALSE(error.empty());
  }
  apk.unreadable.insert("arial.ttf");
  EXPECT_EQ(unpack(), "");
  EXPECT_NE(error.find("arial.ttf"), std::string::npos) << error;
  EXPECT_EQ(folders(), std::set<std::string>{});
  apk.unreadable.clear();
  expectWholePack(unpack(), kHashA);
}

}  // namespace
}  // namespace pwtest
