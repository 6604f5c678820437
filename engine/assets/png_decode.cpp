#include "engine/assets/png_decode.h"

#include <png.h>

#include <fstream>
#include <iterator>

#include "engine/core/startup_clock.h"

namespace pw {

namespace {

// libpng's simplified API reports problems in png_image::message instead of longjmp-ing through
// our frames, which keeps the C++ side free of setjmp.
// libpng's wording, made plainer where it is cryptic.
std::string reason(const png_image& img) {
  std::string m = img.message;
  if (m.find("beyond end of data") != std::string::npos) return "the file ends too early";
  return m;
}

bool finishRead(png_image& img, PngPixels& out, std::string* error) {
  // Comes before the allocation, so a header claiming a huge size costs no memory. The output is
  // written only after a complete read.
  if (!pngPixelsFit(img.width, img.height)) {
    if (error)
      *error = "unsupported picture size " + std::to_string(img.width) + " x " +
               std::to_string(img.height);
    png_image_free(&img);
    return false;
  }
  // Makes libpng convert any colour type to RGBA; it must be set first, because PNG_IMAGE_SIZE
  // depends on it.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
    if (error) *error = reason(img);
    png_image_free(&img);
    return false;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba = std::move(pixels);
  png_image_free(&img);
  return true;
}

}  // namespace

// Both the sides and the area are limited: 8192 x 2048 is exactly 16777216 pixels and fits, 8192 x
// 2049 does not.
bool pngPixelsFit(uint32_t width, uint32_t height) {
  constexpr uint64_t kMaxSide = 8192, kMaxPixels = 16u << 20;
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         uint64_t(width) * height <= kMaxPixels;
}

bool decodePngMemory(const uint8_t* data, size_t size, PngPixels& out, std::string* error) {
  // libpng needs the structure zeroed and its version set before reading begins.
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    if (error) *error = reason(img);
    png_image_free(&img);
    return false;
  }
  return finishRead(img, out, error);
}

bool decodePng(const std::string& path, PngPixels& out, std::string* error) {
  StartupSpan span("png-decode");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be opened";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return decodePngMemory(bytes.data(), bytes.size(), out, error);
}

bool encodePng(const std::string& path, int width, int height, const uint8_t* rgba,
               std::string* error) {
  if (width <= 0 || height <= 0 || !rgba) {
    if (error) *error = "nothing to write";
    return false;
  }
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, rgba, 0, nullptr)) {
    if (error) *error = path + ": " + img.message;
    png_image_free(&img);
    return false;
  }
  return true;
}

// Works in place on straight alpha; a second pass would darken the colours again.
void premultiplyAlpha(uint8_t* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    unsigned a = p[3];
    if (a == 255) continue;
    // c * a / 255, rounded, without a division.
    auto mul = [a](unsigned c) {
      // For c = 200 and a = 128, t is 25728 and the result 100, matching 100.39 rounded.
      unsigned t = c * a + 128;
      return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    p[0] = mul(p[0]);
    p[1] = mul(p[1]);
    p[2] = mul(p[2]);
  }
}

}  // namespace pw
