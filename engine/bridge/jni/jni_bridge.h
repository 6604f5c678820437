// The JNI implementation of the native bridge: static methods of a Java class called by class,
// method name and signature. Every call looks the class and the method up afresh and releases
// the class's local reference afterwards, so nothing goes stale across activity restarts.
//
// A Java exception raised by a lookup or by the method itself is logged and cleared before the
// call returns (the JVM would abort on the next JNI call otherwise); a failed lookup makes the
// call report "not found", a method that throws counts as called with an empty answer. A thread
// the JVM does not know is attached on its first call and detached when it ends.
//
// Strings cross as UTF-16 (NewString, GetStringRegion) both ways, never as JNI's modified UTF-8:
// a NUL or an emoji arrives whole, a byte that is not UTF-8 arrives as U+FFFD, and so does a
// lone surrogate on the way back. An answer longer than kMaxAnswerLength UTF-16 units is not
// read (it is logged and counts as empty).
//
// Built only where a JNI header exists (Android, or a desktop JDK for the tests).
#pragma once

#include <jni.h>

#include "engine/bridge/native_bridge.h"

namespace pw {

class JniBridge : public NativeBridge {
 public:
  // `vm` must outlive the bridge. When `env` (the calling thread's environment) is given, the
  // class loader of `anchorClass` is kept, so that threads attached from native code (whose
  // FindClass sees only the system classes) still find the application's classes.
  explicit JniBridge(JavaVM* vm, JNIEnv* env = nullptr, const char* anchorClass = nullptr);
  static constexpr size_t kMaxAnswerLength = 4096;
  ~JniBridge() override;

  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                      const std::vector<BridgeArg>& args) override;
  std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                              const std::string& sig) override;

  // The calling thread's environment, attaching the thread when it is not attached yet; null
  // when the JVM refuses.
  JNIEnv* env();

 private:
  // The class by its slash-separated name as a local reference, or null (exception cleared).
  jclass findClass(JNIEnv* e, const std::string& cls);
  // Logs and clears a pending exception; true when there was one.
  bool clearException(JNIEnv* e, const std::string& where);

  JavaVM* vm_;
  jobject loader_ = nullptr;  // global reference, may be null
  jmethodID loadClass_ = nullptr;
};

}  // namespace pw
