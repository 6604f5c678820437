// The asset pack inside the APK. The engine reads its files by path (libpng, FreeType and
// SDL_mixer all open files themselves), so on the first start of each installed version the
// pack is copied out of the APK's assets into the app's internal storage, and the engine's pack
// folder points there. A copy cut short (the app killed midway) is never used: the folder is
// written under a temporary name and renamed once complete.
#pragma once

#include <jni.h>

#include <string>

namespace android_glue {

// The folder that holds the unpacked pack for this version of the app, unpacking it first when
// needed; empty (with *error) when it cannot.
std::string unpackAssets(JNIEnv* env, jobject activity, const std::string& internalDir,
                         const std::string& version, std::string* error);

}  // namespace android_glue
