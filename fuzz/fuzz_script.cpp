// The runner's script reader, and where each screenshot it accepts would be written: below the
// screenshot folder, or nowhere.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/runner/runner.h"
#include "engine/runner/script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pw::runner::ParseError error;
  auto script = pw::runner::parseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                        "fuzz.txt", &error);
  if (!script) return 0;
  const std::string folder = fuzz::folder().string();
  for (const pw::runner::Command& c : script->commands) {
    if (c.op != pw::runner::Op::Screenshot) continue;
    std::string path, why;
    if (!pw::runner::shotPath(folder, c.arg, &path, &why)) continue;
    // Below the folder, with no way back out of it.
    if (path.rfind(folder + "/", 0) != 0) std::abort();
    for (size_t b = folder.size() + 1; b <= path.size();) {
      const size_t e = std::min(path.find('/', b), path.size());
      if (path.compare(b, e - b, "..") == 0 && e - b == 2) std::abort();
      b = e + 1;
    }
  }
  return 0;
}
