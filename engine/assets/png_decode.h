// PNG files to and from 8-bit RGBA pixels (rows from the top, straight alpha). Grey, palette and
// RGB pictures, 16-bit channels and tRNS transparency all come out as RGBA. Errors never throw:
// the functions answer false and say what is wrong in *error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw {

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// The largest picture the game reads: 8192 on a side and 16 million pixels (64 MiB of RGBA), so
// that a header claiming more is refused before its pixels are allocated.
bool pngPixelsFit(uint32_t width, uint32_t height);

bool decodePng(const std::string& path, PngPixels& out, std::string* error);
bool decodePngMemory(const uint8_t* data, size_t size, PngPixels& out, std::string* error);
bool encodePng(const std::string& path, int width, int height, const uint8_t* rgba,
               std::string* error);

// Multiplies colour by alpha in place: the renderer keeps every texture premultiplied.
void premultiplyAlpha(uint8_t* rgba, size_t pixels);

}  // namespace pw
