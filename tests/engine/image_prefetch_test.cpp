// Pictures decoded ahead on a thread of their own: the first draw gets the same pixels, or the
// same error, as decoding them then; names not in the pack are left to the sprite that asks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/assets/png_decode.h"
#include "tests/support/temp_dir.h"

namespace pw {
namespace {

class Prefetch : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::setRoot(dir_.path().string());
    Assets::clearProblems();
    ImageCache::instance().purge();
  }
  void TearDown() override { ImageCache::instance().purge(); }
  // A w x h picture whose pixels depend on `seed`.
  void picture(const std::string& name, int w, int h, int seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * seed + i / 7);
    std::string error;
    ASSERT_TRUE(encodePng((dir_.path() / name).string(), w, h, rgba.data(), &error)) << error;
  }
  PngPixels decodeNow(const std::string& name) {
    PngPixels px;
    std::string error;
    EXPECT_TRUE(decodePng((dir_.path() / name).string(), px, &error)) << error;
    return px;
  }

  pwtest::TempDir dir_;
};

TEST_F(Prefetch, TheFirstDecodeTakesThePrefetchedPixelsAndLaterOnesDecodeAgain) {
  picture("a.png", 64, 48, 3);
  picture("b.png", 300, 200, 5);
  ImageCache& cache = ImageCache::instance();
  cache.prefetch({"b.png", "a.png", "b.png"});
  for (const char* name : {"a.png", "b.png", "a.png"}) {
    SCOPED_TRACE(name);
    PngPixels px;
    std::string error;
    ASSERT_TRUE(cache.decode(*cache.get(name), px, &error)) << error;
    PngPixels want = decodeNow(name);
    EXPECT_EQ(px.width, want.width);
    EXPECT_EQ(px.height, want.height);
    EXPECT_EQ(px.rgba, want.rgba);
  }
  EXPECT_TRUE(Assets::problems().empty());
}

TEST_F(Prefetch, ABrokenPictureGivesTheErrorItsDecodeWouldAndMissingNamesAreSkipped) {
  std::ofstream(dir_.path() / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
  PngPixels px;
  std::string direct, prefetched;
  ASSERT_FALSE(decodePng((dir_.path() / "broken.png").string(), px, &direct));
  ImageCache& cache = ImageCache::instance();
  cache.prefetch({"broken.png", "missing.png"});
  EXPECT_TRUE(Assets::problems().empty()) << "a missing name is reported by whoever asks for it";
  Image broken;
  broken.path = (dir_.path() / "broken.png").string();
  EXPECT_FALSE(cache.decode(broken, px, &prefetched));
  EXPECT_EQ(prefetched, direct);
}

TEST_F(Prefetch, PurgingWhileDecodingWaitsForTheThread) {
  picture("big.png", 1024, 1024, 7);
  for (int i = 0; i < 3; ++i) {
    ImageCache::instance().prefetch({"big.png"});
    ImageCache::instance().purge();  // the pixels are dropped, nothing is left running
  }
  ImageCache::instance().prefetch({"big.png"});
  ImageCache::instance().prefetch({"big.png"});  // a second prefetch replaces the first
  PngPixels px;
  std::string error;
  EXPECT_TRUE(ImageCache::instance().decode(*ImageCache::instance().get("big.png"), px, &error));
  EXPECT_EQ(px.rgba, decodeNow("big.png").rgba);
}

// The next scene's pictures, made ready while the screen before it runs: decoded (premultiplied)
// on their own thread only where a renderer uploads them, kept across the purge the next scene
// opens with, and dropped by the next preparation.
TEST_F(Prefetch, PreparedPicturesOutliveAPurgeUntilTheNextPreparation) {
  picture("a.png", 64, 48, 3);
  picture("b.png", 32, 32, 5);
  ImageCache& cache = ImageCache::instance();
  auto decodedAhead = [&](const char* name) {
    PngPixels px;
    std::string error;
    bool premultiplied = false;
    EXPECT_TRUE(cache.decode(*cache.get(name), px, &error, &premultiplied)) << error;
    std::vector<uint8_t> want = decodeNow(name).rgba;
    if (premultiplied) premultiplyAlpha(want.data(), want.size() / 4);
    EXPECT_EQ(px.rgba, want) << name;
    return premultiplied;
  };
  cache.prepare({"a.png", "b.png"});
  EXPECT_EQ(cache.nextUploadable(), nullptr);
  EXPECT_FALSE(decodedAhead("a.png")) << "without a renderer nothing is decoded ahead";

  cache.purge();
  cache.setPreparing(true);
  cache.prepare({"a.png", "missing.png", "b.png"});
  cache.purge();
  EXPECT_TRUE(decodedAhead("b.png"));
  EXPECT_TRUE(decodedAhead("a.png"));
  EXPECT_TRUE(Assets::problems().empty()) << "a missing name is reported by whoever asks for it";

  cache.purge();
  cache.prepare({"a.png"});
  cache.prepare({"b.png"});
  EXPECT_FALSE(decodedAhead("a.png"));
  EXPECT_TRUE(decodedAhead("b.png"));
  cache.setPreparing(false);
}

// A button raised again asks for the same pictures again: what is decoded and uploaded of them
// stays, and nothing is decoded twice.
TEST_F(Prefetch, TheSamePreparationAskedAgainKeepsItsWork) {
  picture("a.png", 64, 48, 3);
  picture("b.png", 32, 32, 5);
  ImageCache& cache = ImageCache::instance();
  cache.setPreparing(true);
  cache.prepare({"a.png", "b.png"});
  ImagePtr uploaded;
  while (!(uploaded = cache.nextUploadable())) std::this_thread::yield();
  uploaded->gpu = std::make_shared<int>(1);  // as the renderer's upload leaves it
  cache.prepare({"a.png", "b.png"});
  EXPECT_EQ(cache.get(uploaded->name), uploaded);
  EXPECT_NE(uploaded->gpu, nullptr);
  // Once one is taken the same list is prepared afresh (the taken one is shown already).
  cache.prepare({"a.png", "b.png"});
  EXPECT_TRUE(cache.isPrepared("a.png") && cache.isPrepared("b.png"));
  cache.setPreparing(false);
}

// Without threads (the web) the next scene's pictures are decoded in slices on the frame loop:
// nothing before the first slice, a picture at a time within the budget, and a picture asked for
// before its slice is decoded then (never waited for) and skipped by the slices.
TEST_F(Prefetch, WithoutThreadsPreparedPicturesAreDecodedInSlices) {
  picture("a.png", 64, 48, 3);
  picture("b.png", 32, 32, 5);
  picture("c.png", 40, 20, 9);
  ImageCache& cache = ImageCache::instance();
  cache.setPreparing(true, ImageCache::Ahead::kInSlices);
  cache.prepare({"a.png", "b.png", "missing.png", "c.png"});
  EXPECT_EQ(cache.nextUploadable(), nullptr) << "nothing is decoded before a slice";
  EXPECT_EQ(cache.decodeAhead(0), 1) << "a slice decodes at least one picture";
  ImagePtr first = cache.nextUploadable();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "a.png");

  cache.purge();  // the next scene opens and asks for c before its slice came
  PngPixels px;
  std::string error;
  bool premultiplied = true;
  ASSERT_TRUE(cache.decode(*cache.get("c.png"), px, &error, &premultiplied)) << error;
  EXPECT_FALSE(premultiplied);
  EXPECT_EQ(px.rgba, decodeNow("c.png").rgba);
  EXPECT_EQ(cache.decodeAhead(60), 1) << "only b was left";
  EXPECT_EQ(cache.decodeAhead(60), 0);
  for (const char* name : {"a.png", "b.png"}) {
    ASSERT_TRUE(cache.decode(*cache.get(name), px, &error, &premultiplied)) << error;
    std::vector<uint8_t> want = decodeNow(name).rgba;
    premultiplyAlpha(want.data(), want.size() / 4);
    EXPECT_TRUE(premultiplied) << name;
    EXPECT_EQ(px.rgba, want) << name;
  }
  EXPECT_TRUE(Assets::problems().empty());

  cache.purge();
  cache.setPreparing(true);  // on a thread again: slices have nothing to do
  cache.prepare({"a.png"});
  EXPECT_EQ(cache.decodeAhead(60), 0);
  cache.setPreparing(false);
}

}  // namespace
}  // namespace pw
