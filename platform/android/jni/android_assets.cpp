/*
 * Copies the files at the top of the APK's assets into a folder named after the app version and
 * returns that folder's path. A `.complete` marker inside the folder decides whether the copy can
 * be skipped. Otherwise the files are streamed into a `.partial` sibling, which gets the marker
 * and then the final name, and only after that are the folders of other versions deleted. A
 * failure returns an empty string with the reason in *error.
 */
#include "platform/android/jni/android_assets.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace android_glue {

namespace fs = std::filesystem;

namespace {

// The pack is flat: every file sits at the top of the APK's assets folder.
bool copyAll(AAssetManager* mgr, const fs::path& to, std::string* error) {
  AAssetDir* dir = AAssetManager_openDir(mgr, "");
  if (!dir) {
    *error = "the APK has no assets folder";
    return false;
  }
  std::vector<char> buf(1 << 16);
  int copied = 0;
  while (const char* name = AAssetDir_getNextFileName(dir)) {
    AAsset* a = AAssetManager_open(mgr, name, AASSET_MODE_STREAMING);
    if (!a) continue;
    std::ofstream out(to / name, std::ios::binary | std::ios::trunc);
    int n;
    while ((n = AAsset_read(a, buf.data(), buf.size())) > 0) out.write(buf.data(), n);
    AAsset_close(a);
    // The read loop leaves n at 0 at the end of the file and below 0 on a read error; a stream
    // that failed to open also lands here.
    if (n < 0 || !out) {
      *error = std::string("could not copy ") + name;
      AAssetDir_close(dir);
      return false;
    }
    ++copied;
  }
  AAssetDir_close(dir);
  if (copied == 0) {
    *error = "the APK's assets folder is empty";
    return false;
  }
  return true;
}

}  // namespace

std::string unpackAssets(JNIEnv* env, jobject activity, const std::string& internalDir,
                         const std::string& version, std::string* error) {
  fs::path done = fs::path(internalDir) / ("assets-" + version);
  if (fs::exists(done / ".complete")) return done.string();

  jclass cls = env->GetObjectClass(activity);
  jmethodID getAssets = env->GetMethodID(cls, "getAssets", "()Landroid/content/res/AssetManager;");
  jobject javaMgr = getAssets ? env->CallObjectMethod(activity, getAssets) : nullptr;
  env->DeleteLocalRef(cls);
  // A pending Java exception would make most later JNI calls invalid, so it is cleared before
  // returning.
  if (env->ExceptionCheck() || !javaMgr) {
    env->ExceptionClear();
    *error = "no asset manager";
    return {};
  }
  AAssetManager* mgr = AAssetManager_fromJava(env, javaMgr);

  std::error_code ec;
  fs::path partial = fs::path(internalDir) / ("assets-" + version + ".partial");
  // Leftovers of an interrupted copy must not mix with the new files. The next call overwrites ec,
  // so only its result is tested.
  fs::remove_all(partial, ec);
  fs::create_directories(partial, ec);
  bool ok = !ec && copyAll(mgr, partial, error);
  env->DeleteLocalRef(javaMgr);
  if (!ok) {
    // With ec set copyAll never ran; otherwise it has already filled *error.
    if (ec) *error = "cannot make " + partial.string() + ": " + ec.message();
    fs::remove_all(partial, ec);
    return {};
  }
  std::ofstream(partial / ".complete") << version << "\n";
  // A directory cannot be renamed onto one that still has files, so an unmarked `done` is cleared
  // first.
  fs::remove_all(done, ec);
  fs::rename(partial, done, ec);
  if (ec) {
    *error = "cannot rename " + partial.string() + ": " + ec.message();
    return {};
  }
  // Packs of earlier versions go.
  for (const auto& entry : fs::directory_iterator(internalDir, ec))
    if (entry.path().filename().string().rfind("assets-", 0) == 0 && entry.path() != done)
      fs::remove_all(entry.path(), ec);
  return done.string();
}

}  // namespace android_glue
