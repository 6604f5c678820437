// The JNI bridge the way Android runs it: the app's classes (the ad bridge and the test's
// providers) are visible only through a class loader of their own, the JVM's class path holds
// none of them. The bridge is made inside a native method of a class from that loader (as
// SDL_main runs inside SDL's activity), and the ad calls come from a thread that native code
// started, whose JNI FindClass sees only the system classes. Without the loader the bridge
// keeps, such a thread finds nothing.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/Tavrix.h"
#include "engine/bridge/jni/jni_bridge.h"
#include "engine/bridge/native_bridge.h"
#include "engine/core/log.h"
#include "tests/jni/test_jvm.h"

namespace pwtest {
namespace {

constexpr const char* kProvider = "org/pebblewick/test/RecordingProvider";
constexpr const char* kQuirks = "org/pebblewick/test/Quirks";

// What the native method runs this time.
std::function<void(JNIEnv*)> g_main;

void JNICALL runMain(JNIEnv* env, jclass) {
  g_main(env);
}

// Clears and reports a pending Java exception.
::testing::AssertionResult noException(JNIEnv* env, const char* where) {
  if (!env->ExceptionCheck()) return ::testing::AssertionSuccess();
  env->ExceptionDescribe();
  env->ExceptionClear();
  return ::testing::AssertionFailure() << where << " threw";
}

class JniLoaderTest : public ::testing::Test {
 protected:
  // One JVM for the process, with an empty class path, and the launcher class loaded from the
  // test's classes folder by a URLClassLoader, its native method registered.
  static void SetUpTestSuite() {
    vm_ = makeTestJvm(PEBBLEWICK_EMPTY_CLASS_PATH, &env_);
    if (vm_) launcher_ = loadLauncher(env_);
  }

  static jclass loadLauncher(JNIEnv* env) {
    // new URLClassLoader(new URL[] {new File(classes).toURI().toURL()})
    //     .loadClass("org.pebblewick.test.Launcher"), every step checked (as checked JNI wants).
    auto failed = [env] { return !noException(env, "making the launcher's class loader"); };
    jclass file = env->FindClass("java/io/File");
    jobject dir = env->NewObject(file, env->GetMethodID(file, "<init>", "(Ljava/lang/String;)V"),
                                 env->NewStringUTF(PEBBLEWICK_TEST_CLASSES));
    if (failed()) return nullptr;
    jobject uri = env->CallObjectMethod(dir, env->GetMethodID(file, "toURI", "()Ljava/net/URI;"));
    if (failed()) return nullptr;
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url =
        env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    if (failed()) return nullptr;
    jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jobject loader = env->NewObject(
        loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    if (failed()) return nullptr;
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    auto cls = static_cast<jclass>(env->CallObjectMethod(
        loader, loadClass, env->NewStringUTF("org.pebblewick.test.Launcher")));
    if (failed() || !cls) return nullptr;
    JNINativeMethod natives[] = {
        {const_cast<char*>("runMain"), const_cast<char*>("()V"), reinterpret_cast<void*>(runMain)}};
    if (env->RegisterNatives(cls, natives, 1) != JNI_OK || failed()) return nullptr;
    return static_cast<jclass>(env->NewGlobalRef(cls));
  }

  void SetUp() override {
    ASSERT_NE(vm_, nullptr) << "the JVM could not be created";
    ASSERT_NE(launcher_, nullptr) << "the launcher class did not load from its own loader";
    // The app's classes really are out of the system class path's reach.
    ASSERT_EQ(env_->FindClass(Tavrix::kBridgeClass), nullptr);
    env_->ExceptionClear();
  }
  void TearDown() override { pw::NativeBridge::install(std::make_unique<pw::NoneBridge>()); }

  // Runs `main` inside the launcher's native method, on this thread.
  static void runInsideTheNativeMethod(std::function<void(JNIEnv*)> main) {
    g_main = std::move(main);
    env_->CallStaticVoidMethod(launcher_, env_->GetStaticMethodID(launcher_, "runMain", "()V"));
    EXPECT_TRUE(noException(env_, "Launcher.runMain"));
  }

  // What a native thread started from the main function gets from the bridge.
  struct FromTheThread {
    bool installed = false;
    int bannerHeight = -1;
    std::optional<std::string> calls, thread;
  };
  static FromTheThread callFromANativeThread() {
    FromTheThread got;
    std::thread t([&] {
      auto& bridge = pw::NativeBridge::instance();
      got.installed = bridge.callStaticVoid(kProvider, "install", "(II)V", {1, 90});
      got.bannerHeight = Tavrix::getBannerHeight();
      Tavrix::showMoreApps();
      got.calls = bridge.callStaticString(kProvider, "calls", "()Ljava/lang/String;");
      bridge.callStaticString(kQuirks, "answer", "()Ljava/lang/String;");
      got.thread = bridge.callStaticString(kQuirks, "lastThread", "()Ljava/lang/String;");
    });
    t.join();
    return got;
  }

  static inline JavaVM* vm_ = nullptr;
  static inline JNIEnv* env_ = nullptr;
  static inline jclass launcher_ = nullptr;
};

TEST_F(JniLoaderTest, ABridgeMadeInTheNativeMethodServesNativeThreads) {
  FromTheThread got;
  runInsideTheNativeMethod([&](JNIEnv* env) {
    pw::NativeBridge::install(std::make_unique<pw::JniBridge>(vm_, env, Tavrix::kBridgeClass));
    got = callFromANativeThread();
  });
  EXPECT_TRUE(got.installed);
  EXPECT_EQ(got.bannerHeight, 90);
  EXPECT_EQ(got.calls, std::string("bannerHeight\nshowMoreApps\n"));
  EXPECT_EQ(got.thread, std::string("pebblewick-native"));
  // The loader stays with the bridge after the native method has returned: the main thread,
  // outside any native method now, finds the classes through it too.
  EXPECT_EQ(Tavrix::getBannerHeight(), 90);
  EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JniLoaderTest, WithoutAKeptLoaderANativeThreadFindsNothing) {
  pw::setLogQuiet(true);
  FromTheThread got;
  bool foundInTheMethod = false;
  runInsideTheNativeMethod([&](JNIEnv*) {
    pw::NativeBridge::install(std::make_unique<pw::JniBridge>(vm_));
    // Inside the native method itself JNI still finds them.
    foundInTheMethod = pw::NativeBridge::instance()
                           .callStaticString(kQuirks, "lastThread", "()Ljava/lang/String;")
                           .has_value();
    got = callFromANativeThread();
  });
  pw::setLogQuiet(false);
  EXPECT_TRUE(foundInTheMethod);
  EXPECT_FALSE(got.installed);
  EXPECT_EQ(got.bannerHeight, 0);
  EXPECT_EQ(got.calls, std::nullopt);
  EXPECT_FALSE(env_->ExceptionCheck());
}

}  // namespace
}  // namespace pwtest
