// What a node needs to draw itself: textured quads in design space. The GL renderer implements
// it; a counting context serves tests. Quads of one picture that follow each other are batched.
#pragma once

#include <cstddef>

#include "engine/core/math.h"

namespace pw {

struct Image;

struct Vertex {
  float x, y;     // design points
  float u, v;     // texture coordinates, (0, 0) top left of the picture
  Color4B color;  // tint and opacity, not premultiplied
};

enum class Blend { Alpha, Additive };

class RenderContext {
 public:
  virtual ~RenderContext() = default;
  // Four vertices per quad: bottom-left, bottom-right, top-left, top-right.
  virtual void drawQuads(const Image& image, const Vertex* vertices, size_t quads,
                         Blend blend = Blend::Alpha) = 0;
};

// Fills the four vertices of a picture's sub-rectangle drawn at `local` under `world`.
// uv is in picture pixels (origin top left); flipX mirrors the texture coordinates.
void makeQuad(Vertex out[4], const Affine& world, const Rect& local, const Rect& uvPixels,
              float imageW, float imageH, bool flipX, bool flipY, Color4B color);

}  // namespace pw
