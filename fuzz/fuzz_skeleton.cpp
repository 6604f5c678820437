// The skeleton reader: the input is the skeleton JSON, read with a small fixed atlas.
#include "engine/skeleton/skeleton_data.h"
#include "fuzz/fuzz_support.h"

namespace {
const char kAtlas[] =
    "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "body\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n"
    "  index: -1\nhead\n  rotate: true\n  xy: 32, 0\n  size: 16, 16\n  orig: 16, 16\n"
    "  offset: 0, 0\n  index: -1\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::asFile("f.atlas", reinterpret_cast<const uint8_t*>(kAtlas), sizeof kAtlas - 1);
    return true;
  }();
  (void)ready;
  fuzz::asFile("f.json", data, size);
  (void)pw::loadSkeletonData("f.json", "f.atlas", 0.5f);
  fuzz::forget();
  return 0;
}
