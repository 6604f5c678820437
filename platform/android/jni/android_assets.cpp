#include "platform/android/jni/android_assets.h"

#include <android/asset_manager_jni.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace android_glue {

namespace fs = std::filesystem;

ssize_t UnpackIo::write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}
int UnpackIo::fsync(int fd) {
  return ::fsync(fd);
}
int UnpackIo::close(int fd) {
  return ::close(fd);
}
int UnpackIo::rename(const char* from, const char* to) {
  return ::rename(from, to);
}

namespace {

constexpr const char* kPrefix = "assets-";
constexpr size_t kMaxKeyLength = 128;  // the folder's name stays far below a file name's limit

struct AssetCloser {
  void operator()(AAsset* a) const { AAsset_close(a); }
};
struct AssetDirCloser {
  void operator()(AAssetDir* d) const { AAssetDir_close(d); }
};
using AssetPtr = std::unique_ptr<AAsset, AssetCloser>;

// A descriptor that is closed on every path out; close() hands it to the caller's check.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

std::string fail(std::string* error, std::string what) {
  *error = std::move(what);
  return {};
}

std::string why(const fs::path& path, const char* doing, int err) {
  return "cannot " + std::string(doing) + " " + path.string() + ": " + std::strerror(err);
}

// A listed file name that stays inside the folder and is not one of the unpack's own names.
bool safeName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// A key that makes one folder name below destDir.
bool safeKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (unsigned char c : key)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return key != "." && key != "..";
}

bool isHexSha256(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The pack's hash from the APK, or the version string when the APK has none (or a bad one).
std::string packKey(AAssetManager* mgr, const std::string& version) {
  AssetPtr a(AAssetManager_open(mgr, kPackHashFile, AASSET_MODE_BUFFER));
  if (!a) return version;
  char buf[160];
  int n = AAsset_read(a.get(), buf, sizeof buf);
  std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (isHexSha256(text)) return text;
  pw::logLine(std::string("asset unpack: ") + kPackHashFile +
              " holds no SHA-256 in hex; the pack is keyed on the app's version");
  return version;
}

// Writes a new file from `next` (which fills a buffer and answers how many bytes, 0 at the end,
// below 0 on a read error), syncs it and checks its close.
bool writeDurably(UnpackIo& io, const fs::path& path, const std::function<int(char*, size_t)>& next,
                  std::string* error) {
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
  if (f.fd < 0) {
    *error = why(path, "create", errno);
    return false;
  }
  std::vector<char> buf(1 << 16);
  for (;;) {
    const int got = next(buf.data(), buf.size());
    if (got < 0) {
      *error = "cannot read " + path.filename().string() + " from the APK";
      return false;
    }
    if (got == 0) break;
    for (const char* p = buf.data(); p < buf.data() + got;) {
      const ssize_t w = io.write(f.fd, p, static_cast<size_t>(buf.data() + got - p));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        *error = why(path, "write", w < 0 ? errno : ENOSPC);
        return false;
      }
      p += w;
    }
  }
  if (io.fsync(f.fd) != 0) {
    *error = why(path, "sync", errno);
    return false;
  }
  if (io.close(f.release()) != 0) {
    *error = why(path, "close", errno);
    return false;
  }
  return true;
}

bool syncFolder(UnpackIo& io, const fs::path& dir, std::string* error) {
  Fd f{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (f.fd < 0 || io.fsync(f.fd) != 0 || io.close(f.release()) != 0) {
    *error = why(dir, "sync", errno);
    return false;
  }
  return true;
}

// True when `dir` holds a whole copy of the pack of this key.
bool isComplete(const fs::path& dir, const std::string& key) {
  std::ifstream in(dir / kCompleteMarker, std::ios::binary);
  char text[kMaxKeyLength + 2];
  in.read(text, sizeof text);
  return std::string(text, static_cast<size_t>(in.gcount())) == key + "\n";
}

// Packs of other keys go, finished or not (one a kill stopped before it could remove them, one
// of the APK before an update); so does a copy of this key that was never finished.
void removeOtherPacks(const fs::path& destDir, const fs::path& keep) {
  std::error_code ec;
  fs::directory_iterator it(destDir, ec), end;
  std::vector<fs::path> gone;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kPrefix, 0) == 0 && it->path() != keep) gone.push_back(it->path());
  }
  for (const fs::path& p : gone) {
    fs::remove_all(p, ec);
    if (ec) pw::logLine("asset unpack: " + why(p, "remove", ec.value()));
  }
}

bool copyAll(AAssetManager* mgr, UnpackIo& io, const fs::path& to, std::string* error) {
  std::unique_ptr<AAssetDir, AssetDirCloser> dir(AAssetManager_openDir(mgr, ""));
  if (!dir) {
    *error = "the APK has no assets folder";
    return false;
  }
  int copied = 0;
  while (const char* listed = AAssetDir_getNextFileName(dir.get())) {
    const std::string name = listed;
    if (name == kPackHashFile) continue;  // names the pack, is not part of it
    if (!safeName(name)) {
      *error = "the APK's assets list a file named \"" + name + "\", which is refused";
      return false;
    }
    AssetPtr a(AAssetManager_open(mgr, name.c_str(), AASSET_MODE_STREAMING));
    if (!a) {
      *error = "cannot open " + name + " in the APK";
      return false;
    }
    auto next = [&a](char* buf, size_t n) { return AAsset_read(a.get(), buf, n); };
    if (!writeDurably(io, to / name, next, error)) return false;
    ++copied;
  }
  if (copied == 0) {
    *error = "the APK's assets folder is empty";
    return false;
  }
  return true;
}

}  // namespace

std::string unpackAssets(AAssetManager* mgr, const std::string& destDir, const std::string& version,
                         std::string* error, UnpackIo* io) {
  UnpackIo real;
  UnpackIo& files = io ? *io : real;
  const std::string key = packKey(mgr, version);
  if (!safeKey(key)) return fail(error, "the app's version \"" + key + "\" cannot name a folder");
  const fs::path root(destDir);
  const fs::path done = root / (kPrefix + key);
  const fs::path partial = root / (kPrefix + key + ".partial");
  removeOtherPacks(root, done);
  if (isComplete(done, key)) return done.string();

  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) return fail(error, why(root, "make", ec.value()));
  fs::remove_all(done, ec);  // a copy whose marker is missing or wrong
  if (ec) return fail(error, why(done, "remove", ec.value()));
  fs::create_directory(partial, ec);
  if (ec) return fail(error, why(partial, "make", ec.value()));

  const std::string marker = key + "\n";
  bool markerWritten = false;
  auto markerText = [&](char* buf, size_t n) {
    if (markerWritten || n < marker.size()) return 0;
    markerWritten = true;
    std::memcpy(buf, marker.data(), marker.size());
    return static_cast<int>(marker.size());
  };
  bool ok = copyAll(mgr, files, partial, error) &&
            writeDurably(files, partial / kCompleteMarker, markerText, error) &&
            syncFolder(files, partial, error);
  if (ok && files.rename(partial.c_str(), done.c_str()) != 0) {
    *error = why(partial, "rename", errno);
    ok = false;
  }
  if (!ok) {
    fs::remove_all(partial, ec);  // the next start tries again
    return {};
  }
  // The copy is whole and synced: if the rename itself does not last, the next start unpacks
  // again.
  std::string unsynced;
  if (!syncFolder(files, root, &unsynced)) pw::logLine("asset unpack: " + unsynced);
  if (!isComplete(done, key))
    return fail(error, "the unpacked pack's marker in " + done.string() + " does not read back");
  return done.string();
}

std::string unpackAssets(JNIEnv* env, jobject activity, const std::string& destDir,
                         const std::string& version, std::string* error) {
  jclass cls = env->GetObjectClass(activity);
  jmethodID getAssets = env->GetMethodID(cls, "getAssets", "()Landroid/content/res/AssetManager;");
  jobject javaMgr = getAssets ? env->CallObjectMethod(activity, getAssets) : nullptr;
  env->DeleteLocalRef(cls);
  if (env->ExceptionCheck() || !javaMgr) {
    env->ExceptionClear();
    *error = "no asset manager";
    return {};
  }
  std::string out = unpackAssets(AAssetManager_fromJava(env, javaMgr), destDir, version, error);
  env->DeleteLocalRef(javaMgr);
  return out;
}

}  // namespace android_glue
