// Pictures by file name. The cache reads a PNG's header for its size when a sprite first asks for
// it; the renderer decodes the pixels and keeps its texture in the image the first time the
// picture is drawn. Purging forgets every cached picture: sprites keep the ones they show, and a
// picture's texture goes when the last node using it does (even while the cache still holds it).
// Pictures can be decoded ahead on threads of their own: the first screen's while the window
// opens (prefetch), the next scene's while the one before it runs (prepare, uploaded ahead too).
// Where there are no threads (the web), the next scene's are decoded in slices instead: a picture
// at a time, within a budget per frame, by decodeAhead on the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/assets/png_decode.h"

namespace pw {

struct Image {
  std::string name;  // file name in the pack
  std::string path;  // full path; empty when the file is missing
  int width = 0, height = 0;
  bool valid = false;
  // The renderer's texture for this picture, made on first draw. Dropping it frees the texture
  // (the renderer deletes it at its next frame).
  mutable std::shared_ptr<void> gpu;
  // Pictures made in memory (glyph atlases, baked paint dots) carry their RGBA pixels here, rows
  // from the top; bump `version` after changing them so the renderer uploads them again.
  std::shared_ptr<std::vector<uint8_t>> pixels;
  uint32_t version = 0;
  // Straight alpha unless this is set; the renderer premultiplies on upload. Producers that
  // re-upload big pictures often can keep them premultiplied and skip that pass.
  bool premultiplied = false;
  // The part of `pixels` changed since version `changedFrom` (x, y from the top); empty means
  // the whole picture. Producers that change a small part call markChanged (it also bumps the
  // version): the renderer then uploads just that part, and empties it again.
  void markChanged(int x, int y, int w, int h);
  mutable int changedX = 0, changedY = 0, changedW = 0, changedH = 0;
  mutable uint32_t changedFrom = 0;

  static std::shared_ptr<Image> fromPixels(std::string name, int w, int h,
                                           std::vector<uint8_t> rgba);
};
using ImagePtr = std::shared_ptr<Image>;

// Reads width and height from a PNG file's header; false if it is not a PNG or its size is beyond
// what a picture of the game can be (pngPixelsFit).
bool readPngSize(const std::string& path, int& width, int& height);

class ImageCache {
 public:
  static ImageCache& instance();
  ~ImageCache();
  // Never null: a missing or broken picture is reported and comes back as an empty image.
  ImagePtr get(const std::string& name, const std::string& asker = "sprite");
  void purge();
  size_t size() const { return images_.size(); }
  // Frees the textures of cached pictures no node holds any more; the renderer calls it once a
  // frame. The pictures stay cached (their size is known) and upload again when drawn.
  void releaseUnusedTextures();
  // Asset checks: every picture is decoded in full when first asked for (headless, without
  // drawing), so that a file cut short is reported like a missing one.
  void setDecodeEveryPicture(bool on) { decodeEvery_ = on; }

  // Starts decoding these pictures on a thread of its own (the first screen's, while the window
  // opens), so that their first draw finds the pixels ready. Names that are not in the pack are
  // skipped here and reported as usual when a sprite asks for them.
  void prefetch(const std::vector<std::string>& names);
  // The pixels of a picture file: taken from a prefetch or a preparation (waiting for it when it
  // is still being decoded) or decoded now. A picture decoded ahead is handed out once; later
  // calls decode again. With `premultiplied` the pixels may come premultiplied (a preparation
  // does that on its thread too), and *premultiplied says whether they are. A picture of one
  // colour comes as one pixel of it (1 x 1), which draws the same over the picture's box.
  bool decode(const Image& img, PngPixels& out, std::string* error, bool* premultiplied = nullptr);

  // Makes ready the pictures of the scene that comes next (while a loading screen or a story
  // scene runs): they are decoded on a thread of their own and then go up to the GPU a few a
  // frame (the renderer asks for them with nextUploadable), so that the scene's first frame finds
  // their textures made. Prepared pictures outlive purge() (a scene purges as it opens) and the
  // first get() of each name takes it; the next prepare() drops what the last one left untaken.
  // Names not in the pack are skipped. Ignored unless preparing is on: only a window that draws
  // wants it (headless runs would decode for nothing).
  void prepare(const std::vector<std::string>& names);
  // How prepare() decodes: on a thread of its own, or in slices on the frame loop (decodeAhead).
  enum class Ahead { kOnThread, kInSlices };
  void setPreparing(bool on, Ahead ahead = Ahead::kOnThread);
  // In slices: decodes prepared pictures one at a time, in the order asked, until `budgetSeconds`
  // have gone (at least one, if any is left; a picture is never cut in two). Returns how many.
  int decodeAhead(double budgetSeconds);
  // A prepared picture that is decoded and has no texture yet, in the order asked, or null.
  // Never waits for the decoding thread.
  ImagePtr nextUploadable();
  // Whether the last preparation holds this picture, not yet taken by get().
  bool isPrepared(const std::string& name) const;
  // While set, the name of every picture asked for (get) is appended to *names (null: off).
  void recordAsked(std::vector<std::string>* names) { asked_ = names; }

 private:
  struct Prefetched;
  struct Decoder {
    std::shared_ptr<Prefetched> state;
    std::thread thread;
    // No thread: the paths wait in `state` for decodeAhead.
    void start(const std::vector<std::string>& paths, bool premultiply, bool sliced = false);
    void end();
  };
  ImagePtr makeImage(const std::string& name, const std::string& asker);
  // Takes a decoding thread's result for the path (waiting for it when it is on its way) into
  // out, *error and *ok; false when the thread has none to give.
  static bool take(Prefetched& state, const std::string& path, PngPixels& out, std::string* error,
                   bool* premultiplied, bool* ok);

  std::unordered_map<std::string, ImagePtr> images_;
  bool decodeEvery_ = false;
  Decoder prefetch_, prepare_;
  bool preparing_ = false;
  Ahead ahead_ = Ahead::kOnThread;
  std::vector<ImagePtr> prepared_;          // not yet taken by get(), in the order asked
  std::vector<std::string> preparedNames_;  // what the last prepare() asked for
  size_t preparedCount_ = 0;                // prepared_'s size when it was asked
  std::vector<std::string>* asked_ = nullptr;
};

}  // namespace pw
