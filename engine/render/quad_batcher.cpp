#include "engine/render/quad_batcher.h"

namespace pw {

Vertex* QuadBatcher::add(const Image& image, uint32_t texture, const Vertex* v, size_t quads,
                         Blend blend) {
  if (quads == 0) return nullptr;
  if (batches_.empty() || batches_.back().image != &image || batches_.back().texture != texture ||
      batches_.back().blend != blend)
    batches_.push_back(Batch{&image, texture, blend, quadCount(), 0, true});
  batches_.back().count += quads;
  size_t at = vertices_.size();
  vertices_.insert(vertices_.end(), v, v + quads * 4);
  return vertices_.data() + at;
}

void QuadBatcher::clear() {
  vertices_.clear();
  batches_.clear();
}

}  // namespace pw
