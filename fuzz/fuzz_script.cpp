// The runner's script reader.
#include <string_view>

#include "engine/runner/script.h"

// The bytes go in as a view with an explicit length, since the input has no terminating zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pw::runner::ParseError error;
  (void)pw::runner::parseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                "fuzz.txt", &error);
  return 0;
}
