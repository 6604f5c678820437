#include "engine/bridge/jni/jni_bridge.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace pw {

namespace {

// Detaches a thread that the bridge attached, when that thread ends (a thread that exits while
// still attached keeps the JVM from shutting down).
struct AttachedThread {
  // Stays null on threads the JVM already knew, which the bridge must not detach.
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};
// Thread-local because DetachCurrentThread acts on the calling thread, so the destructor has to
// run on the thread that was attached.
thread_local AttachedThread t_attached;

// UTF-8 text as a Java string (null, with an exception pending, when the JVM has no memory).
jstring toJava(JNIEnv* e, std::string_view text) {
  std::vector<jchar> units;
  units.reserve(text.size());
  for (char32_t c : decodeUtf8(text)) {
    if (c < 0x10000) {
      units.push_back(static_cast<jchar>(c));
    } else {
      c -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
    }
  }
  return e->NewString(units.data(), static_cast<jsize>(units.size()));
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A Java string as UTF-8; nothing when it is longer than `cap` UTF-16 units (it is not read).
std::optional<std::string> fromJava(JNIEnv* e, jstring str, size_t cap) {
  const jsize n = e->GetStringLength(str);
  if (n < 0 || static_cast<size_t>(n) > cap) return std::nullopt;
  std::vector<jchar> units(static_cast<size_t>(n));
  e->GetStringRegion(str, 0, n, units.data());
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a surrogate without its other half
    }
    appendUtf8(out, c);
  }
  return out;
}

// FindClass takes java/lang/String, while ClassLoader.loadClass takes java.lang.String.
std::string dotted(std::string cls) {
  for (char& c : cls)
    if (c == '/') c = '.';
  return cls;
}

}  // namespace

// A failed step leaves loader_ null, and findClass() then has FindClass alone. Construct it on a
// thread whose FindClass can see anchorClass.
JniBridge::JniBridge(JavaVM* vm, JNIEnv* env, const char* anchorClass) : vm_(vm) {
  if (!env || !anchorClass) return;
  jclass anchor = env->FindClass(anchorClass);
  if (clearException(env, std::string("FindClass ") + anchorClass) || !anchor) return;
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getLoader =
      classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                 : nullptr;
  jobject loader = getLoader ? env->CallObjectMethod(anchor, getLoader) : nullptr;
  if (!clearException(env, "getClassLoader") && loader) {
    jclass loaderClass = env->GetObjectClass(loader);
    loadClass_ =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // The local reference ends with the native call or the thread, so the loader needs a global
    // one to serve later calls on other threads. The method id is not a reference and needs no
    // release.
    if (!clearException(env, "ClassLoader.loadClass") && loadClass_)
      loader_ = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loaderClass);
  }
  if (loader) env->DeleteLocalRef(loader);
  if (classClass) env->DeleteLocalRef(classClass);
  env->DeleteLocalRef(anchor);
}

// May run on any thread, since a global reference is not tied to the one that made it; env()
// attaches this thread if necessary.
JniBridge::~JniBridge() {
  if (!loader_) return;
  if (JNIEnv* e = env()) e->DeleteGlobalRef(loader_);
}

JNIEnv* JniBridge::env() {
  void* e = nullptr;
  jint got = vm_->GetEnv(&e, JNI_VERSION_1_6);
  if (got == JNI_OK) return static_cast<JNIEnv*>(e);
  if (got != JNI_EDETACHED) {
    logLine("JNI bridge: GetEnv failed (" + std::to_string(got) + ")");
    return nullptr;
  }
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("pebblewick-native"), nullptr};
  JNIEnv* attached = nullptr;
#ifdef __ANDROID__
  // Android's jni.h declares the first parameter as JNIEnv**, a desktop JDK's as void**.
  jint ok = vm_->AttachCurrentThread(&attached, &args);
#else
  jint ok = vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args);
#endif
  if (ok != JNI_OK || !attached) {
    logLine("JNI bridge: this thread could not be attached to the JVM");
    return nullptr;
  }
  // Set only after a successful attach; this arms the detach at thread end.
  t_attached.vm = vm_;
  return attached;
}

bool JniBridge::clearException(JNIEnv* e, const std::string& where) {
  if (!e->ExceptionCheck()) return false;
  jthrowable ex = e->ExceptionOccurred();
  e->ExceptionClear();
  std::string text = "(no description)";
  if (ex) {
    jclass throwable = e->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? e->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    auto str = toString ? static_cast<jstring>(e->CallObjectMethod(ex, toString)) : nullptr;
    if (e->ExceptionCheck()) {
      e->ExceptionClear();
    } else if (str) {
      text = fromJava(e, str, kMaxAnswerLength).value_or("(a description too long to read)");
    }
    if (str) e->DeleteLocalRef(str);
    if (throwable) e->DeleteLocalRef(throwable);
    e->DeleteLocalRef(ex);
  }
  logLine("JNI bridge: " + where + " threw " + text);
  return true;
}

jclass JniBridge::findClass(JNIEnv* e, const std::string& cls) {
  jclass c = e->FindClass(cls.c_str());
  if (c && !e->ExceptionCheck()) return c;
  e->ExceptionClear();
  if (loader_) {
    jstring name = toJava(e, dotted(cls));
    c = name ? static_cast<jclass>(e->CallObjectMethod(loader_, loadClass_, name)) : nullptr;
    if (name) e->DeleteLocalRef(name);
    if (c && !e->ExceptionCheck()) return c;
  }
  clearException(e, "class " + cls);
  return nullptr;
}

bool JniBridge::callStaticVoid(const std::string& cls, const std::string& method,
                               const std::string& sig, const std::vector<BridgeArg>& args) {
  JNIEnv* e = env();
  if (!e) return false;
  jclass c = findClass(e, cls);
  if (!c) return false;
  jmethodID m = e->GetStaticMethodID(c, method.c_str(), sig.c_str());
  // A failed lookup leaves NoSuchMethodError pending: clear it before anything else.
  if (clearException(e, cls + "." + method + sig) || !m) {
    e->DeleteLocalRef(c);
    return false;
  }
  std::vector<jvalue> values(args.size());
  std::vector<jstring> strings;
  bool made = true;
  for (size_t i = 0; i < args.size() && made; ++i) {
    if (auto* n = std::get_if<int>(&args[i])) {
      values[i].i = *n;
    } else if (auto* f = std::get_if<float>(&args[i])) {
      values[i].f = *f;
    } else {
      values[i].l = toJava(e, std::get<std::string>(args[i]));
      made = values[i].l != nullptr;
      if (made) strings.push_back(static_cast<jstring>(values[i].l));
    }
  }
  if (made) {
    e->CallStaticVoidMethodA(c, m, values.data());
    clearException(e, cls + "." + method);
  } else {
    clearException(e, "a string argument of " + cls + "." + method);
  }
  for (jstring s : strings) e->DeleteLocalRef(s);
  e->DeleteLocalRef(c);
  return made;
}

std::optional<std::string> JniBridge::callStaticString(const std::string& cls,
                                                       const std::string& method,
                                                       const std::string& sig) {
  // Only a method declared to return a string may be read as one.
  static const std::string kReturnsString = ")Ljava/lang/String;";
  if (sig.size() < kReturnsString.size() ||
      sig.compare(sig.size() - kReturnsString.size(), kReturnsString.size(), kReturnsString) != 0) {
    logLine("JNI bridge: " + cls + "." + method + sig + " does not return a string");
    return std::nullopt;
  }
  JNIEnv* e = env();
  if (!e) return std::nullopt;
  jclass c = findClass(e, cls);
  if (!c) return std::nullopt;
  jmethodID m = e->GetStaticMethodID(c, method.c_str(), sig.c_str());
  // A failed lookup leaves NoSuchMethodError pending: clear it before anything else.
  if (clearException(e, cls + "." + method + sig) || !m) {
    e->DeleteLocalRef(c);
    return std::nullopt;
  }
  auto str = static_cast<jstring>(e->CallStaticObjectMethod(c, m));
  std::string out;
  if (!clearException(e, cls + "." + method) && str) {
    std::optional<std::string> answer = fromJava(e, str, kMaxAnswerLength);
    if (answer) {
      out = std::move(*answer);
    } else {
      logLine("JNI bridge: " + cls + "." + method + " answered " +
              std::to_string(e->GetStringLength(str)) + " characters, more than the " +
              std::to_string(kMaxAnswerLength) + " an answer may have; it is not read");
    }
  }
  if (str) e->DeleteLocalRef(str);
  e->DeleteLocalRef(c);
  return out;
}

}  // namespace pw
