// Collects a frame's quads into one vertex array and cuts it into batches: a batch is a run of
// consecutive quads of one picture and blend mode, which the GL renderer draws with one call.
// Used on its own it is the CPU half of drawing (the benchmarks, draw-call counts without GL).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_context.h"

namespace pw {

class QuadBatcher : public RenderContext {
 public:
  struct Batch {
    const Image* image;  // identifies the picture; only compared, never read
    uint32_t texture;    // the renderer's texture, 0 without GL
    Blend blend;
    size_t first, count;  // in quads
    bool pixelExact;      // every quad shows its picture texel for pixel (see GlRenderer)
    bool white;           // every vertex colour is opaque white: the texture alone
    bool opaque;          // every quad covers what is under it: no blending needed
    bool solid;           // the picture is one colour, `texel` (premultiplied)
    Color4B texel;
  };

  void drawQuads(const Image& image, const Vertex* vertices, size_t quads,
                 Blend blend = Blend::Alpha) override {
    add(image, 0, vertices, quads, blend);
  }
  // Appends the quads and answers where their copies are, for the renderer to adjust.
  // opaquePicture: every texel of the picture is opaque (then quads that are not faded need no
  // blending). solidTexel: the picture's one colour when all its texels are the same. apart:
  // the quads start a batch of their own even after quads of the same picture.
  Vertex* add(const Image& image, uint32_t texture, const Vertex* vertices, size_t quads,
              Blend blend, bool opaquePicture = false, const Color4B* solidTexel = nullptr,
              bool apart = false);
  // The quads just added are not all texel for pixel.
  void markInexact() {
    if (!batches_.empty()) batches_.back().pixelExact = false;
  }
  // Forgets the quads but keeps the memory, so a steady scene allocates nothing per frame.
  void clear();
  bool empty() const { return batches_.empty(); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace pw
