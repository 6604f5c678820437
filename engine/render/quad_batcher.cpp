#include "engine/render/quad_batcher.h"

#include <cstring>

namespace pw {

Vertex* QuadBatcher::add(const Image& image, uint32_t texture, const Vertex* v, size_t quads,
                         Blend blend, bool opaquePicture, const Color4B* solidTexel, bool apart) {
  if (quads == 0) return nullptr;
  if (apart || batches_.empty() || batches_.back().image != &image ||
      batches_.back().texture != texture || batches_.back().blend != blend)
    batches_.push_back(Batch{&image, texture, blend, quadCount(), 0, true, true, true,
                             solidTexel != nullptr, solidTexel ? *solidTexel : Color4B{}});
  Batch& b = batches_.back();
  b.count += quads;
  // Once a batch is neither white nor opaque, its colours no longer matter.
  if (b.white || b.opaque) {
    // Each colour compared whole: opaque white is all four bytes 255.
    bool white = true, solid = true;
    for (size_t i = 0; i < quads * 4; ++i) {
      uint32_t rgba;
      std::memcpy(&rgba, &v[i].color, sizeof rgba);
      white = white && rgba == 0xffffffffu;
      solid = solid && v[i].color.a == 255;
    }
    b.white = b.white && white;
    b.opaque = b.opaque && opaquePicture && solid && blend == Blend::Alpha;
  }
  const size_t at = vertices_.size();
  vertices_.insert(vertices_.end(), v, v + quads * 4);
  return vertices_.data() + at;
}

void QuadBatcher::clear() {
  vertices_.clear();
  batches_.clear();
}

}  // namespace pw
