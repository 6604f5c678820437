/*
 * Keeps one shared Image per name and decodes PNG pixels, either on request or ahead of time on a
 * prefetch thread. get reads only the header unless every picture is to be decoded; decode later
 * delivers the pixels, first looking in the prefetch results. The prefetch state is shared with
 * the thread and guarded by its own mutex, while the image map has no lock.
 */
#include "engine/assets/image_cache.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/assets/assets.h"
#include "engine/assets/png_decode.h"

namespace pw {

// The 24 bytes read are the 8-byte signature, the IHDR chunk's length and type, then width and
// height, big-endian. On failure width and height stay untouched.
bool readPngSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, kSig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  uint32_t w = be32(h + 16), hh = be32(h + 20);
  // Checked while still unsigned, so the casts to int below cannot overflow.
  if (!pngPixelsFit(w, hh)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(hh);
  return true;
}

std::shared_ptr<Image> Image::fromPixels(std::string name, int w, int h,
                                         std::vector<uint8_t> rgba) {
  auto img = std::make_shared<Image>();
  img->name = std::move(name);
  img->width = w;
  img->height = h;
  img->valid = w > 0 && h > 0;
  img->pixels = std::make_shared<std::vector<uint8_t>>(std::move(rgba));
  return img;
}

void Image::markChanged(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  if (changedW <= 0 || changedH <= 0) {
    changedX = x, changedY = y, changedW = w, changedH = h;
    // Taken before the version bump and only for the first change of a batch; later changes just
    // widen the box. Parts of 10 x 10 at (0, 0) and 5 x 5 at (20, 20) become one of 25 x 25.
    changedFrom = version;
  } else {
    const int x1 = std::max(changedX + changedW, x + w), y1 = std::max(changedY + changedH, y + h);
    changedX = std::min(changedX, x), changedY = std::min(changedY, y);
    changedW = x1 - changedX, changedH = y1 - changedY;
  }
  ++version;
}

// Decoded pictures by path, filled in by the prefetch thread in the order asked.
struct ImageCache::Prefetched {
  struct Entry {
    bool done = false, ok = false;
    PngPixels pixels;
    std::string error;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::unordered_map<std::string, Entry> byPath;
};

ImageCache& ImageCache::instance() {
  static ImageCache cache;
  return cache;
}

ImageCache::~ImageCache() {
  endPrefetch();
}

void ImageCache::endPrefetch() {
  // A joinable std::thread may be neither overwritten nor destroyed, so prefetch and the
  // destructor come through here first. The join waits until the whole list is decoded.
  if (prefetcher_.joinable()) prefetcher_.join();
  prefetched_.reset();
}

void ImageCache::prefetch(const std::vector<std::string>& names) {
  endPrefetch();
  auto state = std::make_shared<Prefetched>();
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    auto path = Assets::find(name);
    if (!path || state->byPath.count(*path)) continue;
    // Creates the entry before the thread starts, so decode can tell a pending picture from one
    // never asked for.
    state->byPath[*path];
    paths.push_back(*path);
  }
  if (paths.empty()) return;
  prefetched_ = state;
  prefetcher_ = std::thread([state, paths = std::move(paths)] {
    for (const std::string& path : paths) {
      PngPixels px;
      std::string error;
      const bool ok = decodePng(path, px, &error);
      // Locked only after decoding, so finished pictures can be collected while the next is in
      // work.
      std::lock_guard<std::mutex> lock(state->mutex);
      auto& e = state->byPath[path];
      e.ok = ok;
      e.pixels = std::move(px);
      e.error = std::move(error);
      e.done = true;
      state->ready.notify_all();
    }
  });
}

bool ImageCache::decode(const Image& img, PngPixels& out, std::string* error) {
  if (prefetched_) {
    std::unique_lock<std::mutex> lock(prefetched_->mutex);
    auto it = prefetched_->byPath.find(img.path);
    if (it != prefetched_->byPath.end()) {
      // Waiting releases the mutex, yet the iterator stays valid: the thread only fills existing
      // entries, and so never makes the map rehash.
      prefetched_->ready.wait(lock, [&] { return it->second.done; });
      const bool ok = it->second.ok;
      out = std::move(it->second.pixels);
      if (error) *error = std::move(it->second.error);
      prefetched_->byPath.erase(it);
      return ok;
    }
  }
  return decodePng(img.path, out, error);
}

ImagePtr ImageCache::get(const std::string& name, const std::string& asker) {
  auto it = images_.find(name);
  if (it != images_.end()) return it->second;
  auto img = std::make_shared<Image>();
  img->name = name;
  if (auto p = Assets::require(name, asker)) {
    img->path = *p;
    PngPixels png;
    std::string error;
    if (!readPngSize(*p, img->width, img->height))
      Assets::reportProblem(name, "is not a readable PNG picture (needed by " + asker + ")");
    else if (decodeEvery_ && !decodePng(*p, png, &error))
      Assets::reportProblem(name,
                            "is a broken PNG picture (" + error + ", needed by " + asker + ")");
    else
      img->valid = true;
  }
  // Failed pictures are cached too, so later requests get the same empty image without another
  // disk read.
  images_.emplace(name, img);
  return img;
}

void ImageCache::purge() {
  endPrefetch();
  images_.clear();
}

// A use count of 1 means that only the map still holds the picture.
void ImageCache::releaseUnusedTextures() {
  for (auto& [name, img] : images_)
    if (img->gpu && img.use_count() == 1) img->gpu.reset();
}

}  // namespace pw
