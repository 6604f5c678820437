// The asset pack inside the APK. The engine reads its files by path (libpng, FreeType and
// SDL_mixer all open files themselves), so the pack is copied out of the APK's assets into a
// folder of the app's own storage once for each pack, and the engine's pack folder points there.
//
// The folder is named after the pack: "assets-<hash>", the hex SHA-256 the build writes into
// "pack-hash.txt" at the root of the APK's assets, so that a changed pack is unpacked again even
// when the app's version stays the same (as it does for every debug build). An APK without that
// file is keyed on the app's version string instead.
//
// A copy is used only when it is whole: every file is written, checked as it is closed and
// synced, then a marker holding the key is written and synced last, the folder is synced and
// renamed into place, and the marker is read back. A copy cut short (a full disk, the app
// killed) is never used and is made again at the next start. Packs of other keys, finished or
// not, are removed at every start. A listed name that could leave the folder (a "/", a "..", a
// leading dot) and a version string with a "/" are refused.
#pragma once

#include <android/asset_manager.h>
#include <jni.h>
#include <sys/types.h>

#include <string>

namespace android_glue {

// The file calls through which the unpack writes (the real ones by default), so that a test can
// run the disk full or stop the app between any two of them.
class UnpackIo {
 public:
  virtual ~UnpackIo() = default;
  virtual ssize_t write(int fd, const void* data, size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
};

// The folder that holds the unpacked pack, unpacking it first into `destDir` when needed; empty
// (with *error) when it cannot.
std::string unpackAssets(JNIEnv* env, jobject activity, const std::string& destDir,
                         const std::string& version, std::string* error);
// The same with the asset manager at hand.
std::string unpackAssets(AAssetManager* mgr, const std::string& destDir, const std::string& version,
                         std::string* error, UnpackIo* io = nullptr);

// The file at the root of the APK's assets that names the pack, and the marker of a whole copy.
inline constexpr const char* kPackHashFile = "pack-hash.txt";
inline constexpr const char* kCompleteMarker = ".complete";

}  // namespace android_glue
