/*
 * Turns a picture's sub-rectangle into four coloured vertices: corners go through the world
 * transform, and pixel edges become fractions of the picture's size.
 */
#include "engine/render/render_context.h"

namespace pw {

void makeQuad(Vertex out[4], const Affine& world, const Rect& local, const Rect& uvPixels,
              float imageW, float imageH, bool flipX, bool flipY, Color4B color) {
  // A size of 0 would divide by zero, so the full 0 to 1 range stands in; pixels 32 to 64 of 128
  // give 0.25 to 0.5.
  float u0 = imageW > 0 ? uvPixels.minX() / imageW : 0,
        u1 = imageW > 0 ? uvPixels.maxX() / imageW : 1;
  // Texture rows run downwards while design y runs upwards: the bottom of the quad samples maxY.
  float vTop = imageH > 0 ? uvPixels.minY() / imageH : 0,
        vBottom = imageH > 0 ? uvPixels.maxY() / imageH : 1;
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  // Same order as us and vs below, which are matched to the corners by index.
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
