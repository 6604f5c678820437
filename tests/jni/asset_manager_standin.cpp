#include "tests/jni/asset_manager_standin.h"

#include <algorithm>
#include <cstring>

#include "android/asset_manager_jni.h"

struct AAssetDir {
  const AAssetManager* mgr;
  size_t next = 0;
};

struct AAsset {
  std::string data;
  size_t pos = 0;
  bool failing = false;
};

extern "C" {

AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName) {
  return std::strcmp(dirName, "") == 0 ? new AAssetDir{mgr} : nullptr;
}

const char* AAssetDir_getNextFileName(AAssetDir* d) {
  return d->next < d->mgr->files.size() ? d->mgr->files[d->next++].first.c_str() : nullptr;
}

void AAssetDir_close(AAssetDir* d) {
  delete d;
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
  for (const auto& [name, content] : mgr->files)
    if (name == filename) return new AAsset{content, 0, mgr->unreadable.count(name) > 0};
  return nullptr;
}

int AAsset_read(AAsset* a, void* buf, size_t count) {
  if (a->failing) return -1;
  const size_t n = std::min(count, a->data.size() - a->pos);
  std::memcpy(buf, a->data.data() + a->pos, n);
  a->pos += n;
  return static_cast<int>(n);
}

void AAsset_close(AAsset* a) {
  delete a;
}

AAssetManager* AAssetManager_fromJava(JNIEnv*, jobject) {
  return nullptr;
}

}  // extern "C"
