// PNG decoding: every colour type the pack may hold comes out as straight RGBA, and broken files
// answer false with a reason instead of crashing.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/assets/png_decode.h"
#include "tests/support/temp_dir.h"

namespace pw {
namespace {

// Each test is a process of its own; its folder goes when the process ends.
std::filesystem::path scratch(const std::string& name) {
  static pwtest::TempDir dir;
  return dir.path() / name;
}

TEST(PngDecode, EveryColourTypeBecomesRgba) {
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<uint8_t> stored;  // two pixels in the file's own layout
    std::vector<uint8_t> want;    // the same two pixels as RGBA
  };
  const Case cases[] = {
      {"grey", PNG_FORMAT_GRAY, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
      {"grey and alpha", PNG_FORMAT_GA, {10, 0, 200, 128}, {10, 10, 10, 0, 200, 200, 200, 128}},
      {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 250, 128, 0}, {1, 2, 3, 255, 250, 128, 0, 255}},
      {"rgba", PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"palette", PNG_FORMAT_RGB_COLORMAP, {1, 0}, {0, 0, 255, 255, 255, 0, 0, 255}},
  };
  const uint8_t palette[] = {255, 0, 0, 0, 0, 255};  // entry 0 red, entry 1 blue
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = scratch(std::string(c.name) + ".png").string();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = 2;
    img.height = 1;
    img.format = c.format;
    img.colormap_entries = 2;
    ASSERT_TRUE(png_image_write_to_file(&img, file.c_str(), 0, c.stored.data(), 0,
                                        c.format & PNG_FORMAT_FLAG_COLORMAP ? palette : nullptr))
        << img.message;
    PngPixels out;
    std::string error;
    ASSERT_TRUE(decodePng(file, out, &error)) << error;
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 1);
    EXPECT_EQ(out.rgba, c.want);
    std::filesystem::remove(file);
  }
}

TEST(PngDecode, BrokenFilesAnswerFalseWithAReason) {
  // A real picture's first bytes, then the file cut short or its data overwritten.
  std::string good = scratch("good.png").string(), error;
  const uint8_t rgba[16 * 16 * 4] = {};
  ASSERT_TRUE(encodePng(good, 16, 16, rgba, &error)) << error;
  std::ifstream in(good, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 50u);

  struct Case {
    const char* name;
    std::vector<char> content;
  };
  std::vector<char> scrambled = bytes;
  for (size_t i = 41; i < scrambled.size() - 12; ++i) scrambled[i] = static_cast<char>(i * 7);
  const Case cases[] = {
      {"empty", {}},
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}},
      {"cut after the header", std::vector<char>(bytes.begin(), bytes.begin() + 33)},
      {"scrambled data", scrambled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = scratch("broken.png").string();
    std::ofstream(file, std::ios::binary)
        .write(c.content.data(), static_cast<std::streamsize>(c.content.size()));
    PngPixels out;
    error.clear();
    EXPECT_FALSE(decodePng(file, out, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(file);
  }
  PngPixels out;
  EXPECT_FALSE(decodePng(scratch("nowhere.png").string(), out, &error));
  std::filesystem::remove(good);
}

}  // namespace
}  // namespace pw
