// The settings reader, and a write over what it read (unknown values are written back as they
// are).
#include "engine/storage/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::asFile("settings.json", data, size);
  pw::Settings s;
  s.open(path);
  (void)s.getBool("level2");
  s.setBool("level3", true);
  std::error_code ec;
  std::filesystem::remove(path + ".bad", ec);
  return 0;
}
