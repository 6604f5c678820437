// The stand-in's half of the NDK's asset_manager_jni.h: there is no Java asset manager on the
// desktop, so this answers null.
#pragma once

#include <jni.h>

#include "android/asset_manager.h"

#ifdef __cplusplus
extern "C" {
#endif

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);

#ifdef __cplusplus
}
#endif
