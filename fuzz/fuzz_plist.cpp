// The property-list reader.
#include <string>
#include <vector>

#include "engine/formats/plist.h"

// Rejected input is an ordinary outcome here, so the parse result is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  (void)pw::parsePlist(bytes, error);
  return 0;
}
