#include "engine/ui/draw_node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/image_cache.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/render_context.h"

namespace pw {

namespace {
constexpr int kMaxCanvasSide = 4096;
constexpr float kMaxDensity = 4;
constexpr int kTile = 256;  // canvas pixels per side of one tile picture
}  // namespace

// The paint is kept premultiplied (so the renderer uploads it as it is) at the window's pixel
// density, in tile pictures of 256 x 256 pixels made when paint first reaches them. Dots are
// blended in on the CPU as they come ("over", in the order added). A tile's version is bumped once
// per drawn frame after it changed, so painting re-uploads only the tiles the finger touched, at
// most once a frame; and a frame draws only the painted part of each tile, since blending a whole
// window of empty paint costs the rasteriser as much as a background picture.
struct DrawNode::Impl {
  struct Tile {
    ImagePtr img;                                  // null until painted
    int x = 0, y = 0, w = 0, h = 0;                // canvas pixels, rows from the top
    int minX = 0, minY = 0, maxX = -1, maxY = -1;  // painted pixels in the tile, inclusive
    bool dirty = false;
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = -1, dirtyY1 = -1;  // painted since the last frame
  };
  Rect area;          // node space; empty before the first dot
  float density = 1;  // canvas pixels per point
  int canvasW = 0, canvasH = 0, tilesX = 0;
  std::vector<Tile> tiles;
  size_t dots = 0;

  bool ensureCanvas(const DrawNode& node) {
    if (!tiles.empty()) return true;
    Size s = node.contentSize();
    if (s.width <= 0 || s.height <= 0) s = Director::instance().winSize();
    if (s.width <= 0 || s.height <= 0) return false;
    density = 1;
    if (const View* v = Director::instance().view(); v && v->hasDesignResolution())
      density = std::clamp(std::max(v->scaleX(), v->scaleY()), 1.0f, kMaxDensity);
    density = std::min({density, kMaxCanvasSide / s.width, kMaxCanvasSide / s.height});
    canvasW = std::max(1, static_cast<int>(std::ceil(s.width * density)));
    canvasH = std::max(1, static_cast<int>(std::ceil(s.height * density)));
    if (canvasW > kMaxCanvasSide || canvasH > kMaxCanvasSide) {
      logLine("draw node: an area of " + std::to_string(s.width) + " x " +
              std::to_string(s.height) + " points is too big to paint on; dots are dropped");
      return false;
    }
    area = Rect(0, 0, static_cast<float>(canvasW) / density, static_cast<float>(canvasH) / density);
    tilesX = (canvasW + kTile - 1) / kTile;
    const int tilesY = (canvasH + kTile - 1) / kTile;
    tiles.assign(static_cast<size_t>(tilesX) * tilesY, Tile{});
    for (int ty = 0; ty < tilesY; ++ty)
      for (int tx = 0; tx < tilesX; ++tx) {
        Tile& t = tiles[ty * tilesX + tx];
        t.x = tx * kTile;
        t.y = ty * kTile;
        t.w = std::min(kTile, canvasW - t.x);
        t.h = std::min(kTile, canvasH - t.y);
      }
    return true;
  }

  void blendDot(Vec2 center, float radius, Color4F color) {
    const float cx = (center.x - area.minX()) * density;
    const float cy = (area.maxY() - center.y) * density;  // rows run from the top
    const float r = radius * density, outer = r + 0.5f;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - outer)));
    const int x1 = std::min(canvasW - 1, static_cast<int>(std::ceil(cx + outer)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - outer)));
    const int y1 = std::min(canvasH - 1, static_cast<int>(std::ceil(cy + outer)));
    if (x0 > x1 || y0 > y1) return;  // wholly outside the canvas
    for (int ty = y0 / kTile; ty <= y1 / kTile; ++ty)
      for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) {
        Tile& t = tiles[ty * tilesX + tx];
        const int bx0 = std::max(x0, t.x) - t.x, bx1 = std::min(x1, t.x + t.w - 1) - t.x;
        const int by0 = std::max(y0, t.y) - t.y, by1 = std::min(y1, t.y + t.h - 1) - t.y;
        if (!t.img) {
          t.img = Image::fromPixels("draw node paint", t.w, t.h,
                                    std::vector<uint8_t>(static_cast<size_t>(t.w) * t.h * 4, 0));
          t.img->premultiplied = true;
          t.minX = bx0, t.minY = by0, t.maxX = bx1, t.maxY = by1;
        }
        blendInto(t, cx - static_cast<float>(t.x), cy - static_cast<float>(t.y), r, color, by0,
                  by1);
        t.minX = std::min(t.minX, bx0), t.maxX = std::max(t.maxX, bx1);
        t.minY = std::min(t.minY, by0), t.maxY = std::max(t.maxY, by1);
        if (!t.dirty) t.dirtyX0 = bx0, t.dirtyY0 = by0, t.dirtyX1 = bx1, t.dirtyY1 = by1;
        t.dirtyX0 = std::min(t.dirtyX0, bx0), t.dirtyX1 = std::max(t.dirtyX1, bx1);
        t.dirtyY0 = std::min(t.dirtyY0, by0), t.dirtyY1 = std::max(t.dirtyY1, by1);
        t.dirty = true;
      }
  }

  // The dot of radius r at (cx, cy) in the tile's pixels, rows y0..y1, one pixel of smoothing.
  static void blendInto(Tile& t, float cx, float cy, float r, Color4F color, int y0, int y1) {
    const float outer = r + 0.5f, inner = std::max(0.0f, r - 0.5f);
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    const float pr = std::clamp(color.r, 0.0f, 1.0f) * a * 255;
    const float pg = std::clamp(color.g, 0.0f, 1.0f) * a * 255;
    const float pb = std::clamp(color.b, 0.0f, 1.0f) * a * 255;
    const uint8_t solid[4] = {static_cast<uint8_t>(pr + 0.5f), static_cast<uint8_t>(pg + 0.5f),
                              static_cast<uint8_t>(pb + 0.5f),
                              static_cast<uint8_t>(a * 255 + 0.5f)};
    const bool opaque = solid[3] == 255;
    uint8_t* px = t.img->pixels->data();
    for (int y = y0; y <= y1; ++y) {
      const float dy = static_cast<float>(y) + 0.5f - cy;
      const float span2 = outer * outer - dy * dy;
      if (span2 <= 0) continue;
      const float span = std::sqrt(span2);
      const int x0 = std::max(0, static_cast<int>(std::floor(cx - span)));
      const int x1 = std::min(t.w - 1, static_cast<int>(std::ceil(cx + span)));
      uint8_t* p = px + (static_cast<size_t>(y) * t.w + x0) * 4;
      for (int x = x0; x <= x1; ++x, p += 4) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float d2 = dx * dx + dy * dy;
        if (d2 >= outer * outer) continue;
        float cover = 1;
        if (d2 > inner * inner) cover = std::clamp(r + 0.5f - std::sqrt(d2), 0.0f, 1.0f);
        if (cover >= 1 && opaque) {
          std::memcpy(p, solid, 4);
          continue;
        }
        const float sa = a * cover, keep = 1 - sa;
        p[0] = static_cast<uint8_t>(pr * cover + p[0] * keep + 0.5f);
        p[1] = static_cast<uint8_t>(pg * cover + p[1] * keep + 0.5f);
        p[2] = static_cast<uint8_t>(pb * cover + p[2] * keep + 0.5f);
        p[3] = static_cast<uint8_t>(sa * 255 + p[3] * keep + 0.5f);
      }
    }
  }
};

DrawNode::DrawNode() : impl_(new Impl) {}
DrawNode::~DrawNode() {
  delete impl_;
}
DrawNode* DrawNode::create() {
  return new DrawNode();
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F color) {
  if (!(radius > 0) || !impl_->ensureCanvas(*this)) return;
  impl_->blendDot(center, radius, color);
  ++impl_->dots;
}

void DrawNode::clear() {
  // The tiles go with the dots: the next dot measures the area again, and a cleared page holds
  // no memory.
  impl_->tiles.clear();
  impl_->area = Rect();
  impl_->dots = 0;
}

size_t DrawNode::dotCount() const {
  return impl_->dots;
}
size_t DrawNode::paintBytes() const {
  size_t bytes = 0;
  for (const Impl::Tile& t : impl_->tiles)
    if (t.img) bytes += t.img->pixels->size();
  return bytes;
}

Rect DrawNode::canvasRect() const {
  return impl_->area;
}

void DrawNode::draw(RenderContext& ctx, const DrawState& st) {
  Impl& m = *impl_;
  if (m.dots == 0 || st.opacity == 0) return;
  const Color4B col{st.color.r, st.color.g, st.color.b, st.opacity};
  for (Impl::Tile& t : m.tiles) {
    if (!t.img) continue;
    if (t.dirty) {
      t.img->markChanged(t.dirtyX0, t.dirtyY0, t.dirtyX1 - t.dirtyX0 + 1,
                         t.dirtyY1 - t.dirtyY0 + 1);
      t.dirty = false;
    }
    // The painted part of the tile, in canvas pixels, and where it lies in node space.
    const Rect px(static_cast<float>(t.minX), static_cast<float>(t.minY),
                  static_cast<float>(t.maxX - t.minX + 1), static_cast<float>(t.maxY - t.minY + 1));
    const Rect local(m.area.minX() + (static_cast<float>(t.x) + px.minX()) / m.density,
                     m.area.maxY() - (static_cast<float>(t.y) + px.maxY()) / m.density,
                     px.size.width / m.density, px.size.height / m.density);
    Vertex v[4];
    makeQuad(v, st.world, local, px, static_cast<float>(t.w), static_cast<float>(t.h), false, false,
             col);
    ctx.drawQuads(*t.img, v, 1);
  }
}

}  // namespace pw
