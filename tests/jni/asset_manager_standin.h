// The stand-in APK behind tests/jni/standin/android/asset_manager.h: the files at the root of
// its assets folder, listed in order, some of which can be made to fail their reads.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "android/asset_manager.h"

struct AAssetManager {
  std::vector<std::pair<std::string, std::string>> files;  // name, content
  std::set<std::string> unreadable;                        // every read fails

  void put(const std::string& name, std::string content) {
    for (auto& f : files)
      if (f.first == name) {
        f.second = std::move(content);
        return;
      }
    files.emplace_back(name, std::move(content));
  }
};
