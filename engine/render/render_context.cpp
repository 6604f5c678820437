#include "engine/render/render_context.h"

namespace pw {

void makeQuad(Vertex out[4], const Affine& world, const Rect& local, const Rect& uvPixels,
              float imageW, float imageH, bool flipX, bool flipY, Color4B color) {
  // A picture's own edges (a whole sprite, the common case) need no division: 0 / w and w / w
  // are 0 and 1 exactly.
  auto along = [](float at, float size, float fallback) {
    return !(size > 0) ? fallback : at == 0 ? 0.0f : at == size ? 1.0f : at / size;
  };
  float u0 = along(uvPixels.minX(), imageW, 0), u1 = along(uvPixels.maxX(), imageW, 1);
  // Texture rows run downwards while design y runs upwards: the bottom of the quad samples maxY.
  float vTop = along(uvPixels.minY(), imageH, 0), vBottom = along(uvPixels.maxY(), imageH, 1);
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  // The corners written one by one (bottom-left, bottom-right, top-left, top-right), each the
  // world transform's a x + c y + tx, b x + d y + ty.
  const float x0 = local.minX(), x1 = local.maxX(), y0 = local.minY(), y1 = local.maxY();
  const Affine& m = world;
  out[0] = Vertex{m.a * x0 + m.c * y0 + m.tx, m.b * x0 + m.d * y0 + m.ty, u0, vBottom, color};
  out[1] = Vertex{m.a * x1 + m.c * y0 + m.tx, m.b * x1 + m.d * y0 + m.ty, u1, vBottom, color};
  out[2] = Vertex{m.a * x0 + m.c * y1 + m.tx, m.b * x0 + m.d * y1 + m.ty, u0, vTop, color};
  out[3] = Vertex{m.a * x1 + m.c * y1 + m.tx, m.b * x1 + m.d * y1 + m.ty, u1, vTop, color};
}

}  // namespace pw
