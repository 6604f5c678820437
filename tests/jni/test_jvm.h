// The JVM of a JNI test process (a process has one at most): the given class path, the JVM's
// own signal handlers off (-Xrs, the sanitizers keep theirs) and every JNI call checked.
#pragma once

#include <jni.h>

#include <string>

namespace pwtest {

// The main thread's environment in *env; null when the JVM cannot be made.
inline JavaVM* makeTestJvm(const std::string& classPath, JNIEnv** env) {
  std::string path = "-Djava.class.path=" + classPath;
  JavaVMOption options[] = {{const_cast<char*>(path.c_str()), nullptr},
                            {const_cast<char*>("-Xrs"), nullptr},
                            {const_cast<char*>("-Xcheck:jni"), nullptr}};
  JavaVMInitArgs args{JNI_VERSION_1_8, 3, options, JNI_FALSE};
  JavaVM* vm = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(env), &args) != JNI_OK) return nullptr;
  return vm;
}

}  // namespace pwtest
