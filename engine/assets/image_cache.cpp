#include "engine/assets/image_cache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/assets/assets.h"
#include "engine/assets/png_decode.h"
#include "engine/core/startup_clock.h"
#include "engine/core/std_shims.h"

namespace pw {

bool readPngSize(const std::string& path, int& width, int& height) {
  StartupSpan span("png-header");
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, kSig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  uint32_t w = be32(h + 16), hh = be32(h + 20);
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

namespace {
// A picture of one colour all over (a popup's dimmer) keeps just one pixel of it: stretched over
// the picture's box it draws the same, and it needs no texture of the picture's size.
void keepOnePixelOfOneColour(PngPixels& px) {
  // Every pixel equals the one before it when the pixels equal themselves moved by one.
  if (px.rgba.size() <= 4 || std::memcmp(px.rgba.data(), px.rgba.data() + 4, px.rgba.size() - 4))
    return;
  px.rgba.resize(4);
  px.rgba.shrink_to_fit();
  px.width = px.height = 1;
}
}  // namespace

// Decoded pictures by path, filled in by a decoding thread in the order asked.
struct ImageCache::Prefetched {
  struct Entry {
    bool done = false, ok = false, premultiplied = false;
    PngPixels pixels;
    std::string error;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::unordered_map<std::string, Entry> byPath;
  std::atomic<bool> cancelled{false};
  // Decoded in slices: the paths in the order asked, the next one to decode, and whether the
  // pixels are premultiplied. Nothing waits for a slice (there is no thread to wait for).
  bool sliced = false, premultiply = false;
  std::vector<std::string> queue;
  size_t next = 0;
  // Decodes one path into its entry (if it is still wanted).
  void decode(const std::string& path) {
    PngPixels px;
    std::string error;
    const bool ok = decodePng(path, px, &error);
    if (ok) keepOnePixelOfOneColour(px);
    if (ok && premultiply) premultiplyAlpha(px.rgba.data(), px.rgba.size() / 4);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = byPath.find(path);
    if (it == byPath.end()) return;
    Entry& e = it->second;
    e.ok = ok;
    e.premultiplied = ok && premultiply;
    e.pixels = std::move(px);
    e.error = std::move(error);
    e.done = true;
    ready.notify_all();
  }
};

ImageCache& ImageCache::instance() {
  static ImageCache cache;
  return cache;
}

ImageCache::~ImageCache() {
  prefetch_.end();
  prepare_.end();
}

void ImageCache::Decoder::start(const std::vector<std::string>& paths, bool premultiply,
                                bool sliced) {
  end();
  if (paths.empty()) return;
  state = std::make_shared<Prefetched>();
  for (const std::string& path : paths) state->byPath[path];
  state->premultiply = premultiply;
  state->sliced = sliced;
  if (sliced) {
    state->queue = paths;
    return;
  }
  thread = std::thread([s = state, paths] {
    lowerThreadPriority();
    for (const std::string& path : paths) {
      if (s->cancelled) return;
      s->decode(path);
    }
  });
}

// Stops after the picture being decoded (nobody waits for the rest) and drops the pixels.
void ImageCache::Decoder::end() {
  if (state) state->cancelled = true;
  if (thread.joinable()) thread.join();
  state.reset();
}

namespace {
// The paths of the names that are in the pack, each once, in the order asked.
std::vector<std::string> packPaths(const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    auto path = Assets::find(name);
    if (path && std::find(paths.begin(), paths.end(), *path) == paths.end()) paths.push_back(*path);
  }
  return paths;
}
}  // namespace

void ImageCache::prefetch(const std::vector<std::string>& names) {
  prefetch_.start(packPaths(names), false);
}

void ImageCache::setPreparing(bool on, Ahead ahead) {
  if (ahead != ahead_) {
    prepare_.end();
    preparedNames_.clear();  // asked again, the pictures are decoded the new way
  }
  preparing_ = on;
  ahead_ = ahead;
  if (!on) {
    prepare_.end();
    prepared_.clear();
    preparedNames_.clear();
  }
}

void ImageCache::prepare(const std::vector<std::string>& names) {
  if (!preparing_) return;
  // The same pictures asked again while all are still held (a button raised twice) keep the
  // preparation under way rather than decode them again.
  if (names == preparedNames_ && prepared_.size() == preparedCount_) return;
  prepare_.end();
  prepared_.clear();
  std::vector<std::string> wanted;
  for (const std::string& name : names) {
    auto taken = [&](const ImagePtr& p) { return p->name == name; };
    if (std::find_if(prepared_.begin(), prepared_.end(), taken) != prepared_.end()) continue;
    // A picture the running screen shows already keeps its texture across the next purge.
    if (auto it = images_.find(name); it != images_.end()) {
      prepared_.push_back(it->second);
      continue;
    }
    if (!Assets::find(name)) continue;
    ImagePtr img = makeImage(name, "sprite");
    if (!img->valid) continue;
    wanted.push_back(name);
    prepared_.push_back(std::move(img));
  }
  preparedNames_ = names;
  preparedCount_ = prepared_.size();
  prepare_.start(packPaths(wanted), true, ahead_ == Ahead::kInSlices);
}

int ImageCache::decodeAhead(double budgetSeconds) {
  Prefetched* s = prepare_.state.get();
  if (!s || !s->sliced) return 0;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int decoded = 0;
  while (s->next < s->queue.size()) {
    if (decoded > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds)
      break;
    const std::string& path = s->queue[s->next++];
    // A picture asked for before its slice came was decoded then (and is no longer wanted).
    if (!s->byPath.count(path)) continue;
    s->decode(path);
    ++decoded;
  }
  return decoded;
}

ImagePtr ImageCache::nextUploadable() {
  if (!prepare_.state) return nullptr;
  std::unique_lock<std::mutex> lock(prepare_.state->mutex, std::try_to_lock);
  if (!lock.owns_lock()) return nullptr;
  for (const ImagePtr& img : prepared_) {
    if (img->gpu) continue;
    auto it = prepare_.state->byPath.find(img->path);
    if (it != prepare_.state->byPath.end() && it->second.done) return img;
  }
  return nullptr;
}

bool ImageCache::isPrepared(const std::string& name) const {
  return std::any_of(prepared_.begin(), prepared_.end(),
                     [&](const ImagePtr& p) { return p->name == name; });
}

bool ImageCache::take(Prefetched& state, const std::string& path, PngPixels& out,
                      std::string* error, bool* premultiplied, bool* ok) {
  std::unique_lock<std::mutex> lock(state.mutex);
  auto it = state.byPath.find(path);
  if (it == state.byPath.end()) return false;
  if (state.sliced && !it->second.done) {
    // Its slice has not come yet: the caller decodes it now, and the slices skip it.
    state.byPath.erase(it);
    return false;
  }
  state.ready.wait(lock, [&] { return it->second.done; });
  Prefetched::Entry e = std::move(it->second);
  state.byPath.erase(it);
  // Whoever wants straight pixels decodes them again (the renderer takes either).
  if (e.premultiplied && !premultiplied) return false;
  if (premultiplied) *premultiplied = e.premultiplied;
  out = std::move(e.pixels);
  if (error) *error = std::move(e.error);
  *ok = e.ok;
  return true;
}

bool ImageCache::decode(const Image& img, PngPixels& out, std::string* error, bool* premultiplied) {
  StartupSpan span("pixels-for-upload");
  if (premultiplied) *premultiplied = false;
  bool ok = false;
  for (const Decoder* d : {&prepare_, &prefetch_})
    if (d->state && take(*d->state, img.path, out, error, premultiplied, &ok)) return ok;
  ok = decodePng(img.path, out, error);
  if (ok) keepOnePixelOfOneColour(out);
  return ok;
}

ImagePtr ImageCache::makeImage(const std::string& name, const std::string& asker) {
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
  return img;
}

ImagePtr ImageCache::get(const std::string& name, const std::string& asker) {
  if (asked_) asked_->push_back(name);
  auto it = images_.find(name);
  if (it != images_.end()) return it->second;
  ImagePtr img;
  auto ready = std::find_if(prepared_.begin(), prepared_.end(),
                            [&](const ImagePtr& p) { return p->name == name; });
  if (ready != prepared_.end()) {
    img = std::move(*ready);
    prepared_.erase(ready);
  } else {
    img = makeImage(name, asker);
  }
  images_.emplace(name, img);
  return img;
}

void ImageCache::purge() {
  prefetch_.end();
  images_.clear();
}

// A use count of 1 means that only the map still holds the picture.
void ImageCache::releaseUnusedTextures() {
  for (auto& [name, img] : images_)
    if (img->gpu && img.use_count() == 1) img->gpu.reset();
}

}  // namespace pw
