// The settings reader, and a write over what it read (unknown values are written back as they
// are). The first byte shapes the file, so that short inputs reach what a plain file of them
// could not: 0 the rest as it is; 1 the rest inside a value nested as deep as the next two bytes
// say (up to 196,605); 2 the rest repeated to the size the next two bytes say (up to 1.25 MiB,
// past the read limit). After the write the file must be one the read accepts, with the key this
// run set in it.
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/storage/settings.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string shaped(const uint8_t* data, size_t size) {
  if (size < 3) return std::string(reinterpret_cast<const char*>(data), size);
  const size_t n = size_t{data[1]} << 8 | data[2];
  std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  switch (data[0] % 3) {
    case 1: {
      const size_t depth = n * 3;
      return "{\"level2\": true, \"deep\": " + std::string(depth, '[') + rest +
             std::string(depth, ']') + "}";
    }
    case 2: {
      const size_t target = n * 20;
      std::string out = "{\"level2\": true, \"pad\": [";
      if (rest.empty()) rest = "0,";
      while (out.size() < target) out += rest;
      return out + "0]}";
    }
    default:
      return std::string(reinterpret_cast<const char*>(data), size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = shaped(data, size);
  std::string path =
      fuzz::asFile("settings.json", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  pw::Settings s;
  s.open(path);
  (void)s.getBool("level2");
  s.setBool("level3", true);
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) > pw::Settings::kMaxBytes) std::abort();
  pw::Settings again;
  again.open(path);
  if (!again.getBool("level3")) std::abort();
  for (const auto& e : std::filesystem::directory_iterator(fuzz::folder(), ec))
    if (e.path().filename().string().rfind("settings.json.", 0) == 0)
      std::filesystem::remove(e.path(), ec);
  return 0;
}
