// The PNG decoder, and the header reader the image cache uses.
#include "engine/assets/png_decode.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pw::PngPixels out;
  std::string error;
  (void)pw::decodePngMemory(data, size, out, &error);
  int w = 0, h = 0;
  (void)pw::readPngSize(fuzz::asFile("f.png", data, size), w, h);
  return 0;
}
