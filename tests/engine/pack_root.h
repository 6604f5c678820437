// The asset pack pointed at another folder for one test: from now on the pack is read from
// `root`, with an empty problem list (and, unless asked otherwise, a quiet log); when it goes, the
// image cache is purged and the root, the problem list and the log are as they were.
#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"

namespace pw::testing {

class PackRoot {
 public:
  explicit PackRoot(const std::string& root, bool quiet = true)
      : old_(Assets::root()), quiet_(quiet) {
    Assets::setRoot(root);
    Assets::clearProblems();
    if (quiet_) setLogQuiet(true);
  }
  ~PackRoot() {
    ImageCache::instance().purge();
    Assets::setRoot(old_);
    Assets::clearProblems();
    if (quiet_) setLogQuiet(false);
  }
  PackRoot(const PackRoot&) = delete;
  PackRoot& operator=(const PackRoot&) = delete;

 private:
  std::string old_;
  bool quiet_;
};

}  // namespace pw::testing
