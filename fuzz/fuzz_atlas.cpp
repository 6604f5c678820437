// The texture atlas reader.
#include <string>

#include "engine/formats/texture_atlas.h"

// The copy is made by length, so zero bytes in the input reach the parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  (void)pw::parseAtlas(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
