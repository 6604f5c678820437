// The Android side of the native library (libmain.so, loaded by SDL's Java activity).
//
// JNI_OnLoad is the library's entry hook: it keeps the JVM, routes the engine's log to logcat
// and calls the game's entry hook, which writes its one debug line (tag "main") and makes the
// one application object. SDL then calls SDL_main on its own Java thread: there the JNI ad
// bridge is installed, the asset pack is unpacked from the APK into the no-backup folder, the
// settings live in internal storage (and so in backups), and the application runs in SDL's
// window; a later entry in the same process starts the game anew. Touches and the back key arrive
// through SDL's events; pausing and resuming the activity are the application's background and
// foreground (SDL's window reports them as the window being hidden and shown again).
#include <SDL.h>
#include <android/log.h>
#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/Tavrix.h"
#include "app/entry.h"
#include "app/parental_gate.h"
#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/bridge/jni/jni_bridge.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/observer.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/storage/settings.h"
#include "platform/android/jni/android_assets.h"

namespace {

JavaVM* g_vm = nullptr;

// Engine log lines go to logcat. A line "D/<tag>: text" is written at debug priority under
// <tag>; every other line under "pebblewick" at info priority.
struct LogcatObserver : pw::EngineObserver {
  void onLog(const std::string& line) override {
    if (line.size() > 3 && line[0] == 'D' && line[1] == '/') {
      size_t colon = line.find(": ");
      if (colon != std::string::npos) {
        std::string tag = line.substr(2, colon - 2);
        __android_log_write(ANDROID_LOG_DEBUG, tag.c_str(), line.c_str() + colon + 2);
        return;
      }
    }
    __android_log_write(ANDROID_LOG_INFO, "pebblewick", line.c_str());
  }
};
LogcatObserver g_logcat;

void fail(const std::string& what) {
  __android_log_write(ANDROID_LOG_ERROR, "pebblewick", what.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pebblewick", what.c_str(), nullptr);
}

// The absolute path of a java.io.File the activity returns from a method taking no argument;
// empty when the call fails (its exception is cleared).
std::string activityFolder(JNIEnv* env, jobject activity, const char* method) {
  std::string out;
  jclass cls = env->GetObjectClass(activity);
  jmethodID get = cls ? env->GetMethodID(cls, method, "()Ljava/io/File;") : nullptr;
  jobject file = get ? env->CallObjectMethod(activity, get) : nullptr;
  if (file && !env->ExceptionCheck()) {
    jclass fileClass = env->GetObjectClass(file);
    jmethodID path = env->GetMethodID(fileClass, "getAbsolutePath", "()Ljava/lang/String;");
    auto text = path ? static_cast<jstring>(env->CallObjectMethod(file, path)) : nullptr;
    if (text && !env->ExceptionCheck()) {
      const char* chars = env->GetStringUTFChars(text, nullptr);
      if (chars) {
        out = chars;
        env->ReleaseStringUTFChars(text, chars);
      }
    }
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(fileClass);
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (file) env->DeleteLocalRef(file);
  if (cls) env->DeleteLocalRef(cls);
  return out;
}

// Packs unpacked by earlier versions into the backed-up internal folder go.
void removeBackedUpPacks(const std::string& internal) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(internal, ec)) {
    if (entry.path().filename().string().rfind("assets-", 0) == 0)
      std::filesystem::remove_all(entry.path(), ec);
  }
}

// Android keeps the process after the activity finishes (back on the main menu ends the game),
// and the next launch runs SDL_main again in it: from the second entry on the game starts anew.
int g_entries = 0;

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  g_vm = vm;
  pw::setLogQuiet(true);  // standard error goes nowhere on Android; logcat has the lines
  pw::Observers::add(&g_logcat);
  pebblewick_entry_hook();
  return JNI_VERSION_1_6;
}

extern "C" int SDL_main(int, char**) {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto* activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !activity) {
    fail("no Java environment");
    return 1;
  }
  // SDL_main runs on a Java thread, so the bridge class's loader can be kept here for threads
  // that are attached from native code later.
  pw::NativeBridge::install(std::make_unique<pw::JniBridge>(g_vm, env, Tavrix::kBridgeClass));

  std::string internal =
      SDL_AndroidGetInternalStoragePath() ? SDL_AndroidGetInternalStoragePath() : "";
  // The unpacked pack (13 MB) stays out of backups: the no-backup folder holds it.
  std::string noBackup = activityFolder(env, activity, "getNoBackupFilesDir");
  if (noBackup.empty()) noBackup = internal;
  std::string error;
  std::string pack =
      android_glue::unpackAssets(env, activity, noBackup, PEBBLEWICK_VERSION, &error);
  env->DeleteLocalRef(activity);
  if (noBackup != internal) removeBackedUpPacks(internal);
  if (pack.empty()) {
    fail("The game's pictures and sounds could not be unpacked: " + error);
    return 1;
  }
  pw::Assets::setRoot(pack);
  pw::Settings::instance().open(internal + "/settings.json");
  kit::setParentalGateForced(true);  // a children's app: no way out to a store page without it

  pw::Application* app = g_entries++ == 0 ? pebblewick_application() : pebblewick_relaunch();
  if (!app) {
    fail("the entry hook made no application");
    return 1;
  }
  app->initGLContextAttrs();
  // The first screen's pictures decode while the window and its GL context come up.
  pw::ImageCache::instance().prefetch(pebblewick_first_scene_pictures());
  // The size is the device's: SDL's Android window is always full screen.
  auto window = pw::SdlWindow::open("Pebblewick", 0, 0, &error);
  if (!window) {
    fail(error);
    return 1;
  }
  // The sound device opens in the background (SDL attaches that thread to the JVM); the music
  // starts once it is there.
  pw::Audio::setBackend(std::make_unique<pw::BackgroundMixer>());
  if (!app->applicationDidFinishLaunching()) {
    fail("the game's launch failed");
    return 1;
  }
  window->run([] { return true; });
  pw::Audio::setBackend(std::make_unique<pw::RecordingAudioBackend>());
  window.reset();
  return 0;
}
