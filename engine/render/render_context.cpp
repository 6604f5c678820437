#include "engine/render/render_context.h"

namespace pw {

void makeQuad(Vertex out[4], const Affine& world, const Rect& local, const Rect& uvPixels,
              float imageW, float imageH, bool flipX, bool flipY, Color4B color) {
  // A picture's own edges (a whole sprite, the common case) need no division: 0 / w and w / w
  // are 0 and 1 exactly.
  auto along = [](float at, float size, float fallback) {
    return size <= 0 ? fallback : at == 0 ? 0.0f : at == size ? 1.0f : at / size;
  };
  float u0 = along(uvPixels.minX(), imageW, 0), u1 = along(uvPixels.maxX(), imageW, 1);
  // Texture rows run downwards while design y runs upwards: the bottom of the quad samples maxY.
  float vTop = along(uvPixels.minY(), imageH, 0), vBottom = along(uvPixels.maxY(), imageH, 1);
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const Vec2 corners[4] = {{local.minX(), local.minY()},
                           {local.maxX(), local.minY()},
                           {local.minX(), local.maxY()},
                           {local.maxX(), local.maxY()}};
  const float us[4] = {u0, u1, u0, u1};
  const float vs[4] = {vBottom, vBottom, vTop, vTop};
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.apply(corners[i]);
    out[i] = Vertex{p.x, p.y, us[i], vs[i], color};
  }
}

}  // namespace pw
