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
constexpr int kTile = 64;  // canvas pixels; only tiles with paint are drawn
}  // namespace

// The paint is kept premultiplied (so the renderer uploads it as it is) in a picture of the
// node's area at the window's pixel density. Dots are blended into it on the CPU as they come
// ("over", in the order added); the picture's version is bumped once per drawn frame that follows
// a change, so painting re-uploads it at most once a frame. The canvas is split into tiles, and a
// frame draws only the tiles that hold paint (a row's neighbouring tiles as one quad): blending a
// whole window of mostly empty paint would cost the rasteriser as much as a background picture.
struct DrawNode::Impl {
  ImagePtr canvas;
  Rect area;          // node space
  float density = 1;  // canvas pixels per point
  size_t dots = 0;
  bool dirty = false;
  int tilesX = 0, tilesY = 0;
  std::vector<uint8_t> painted;  // per tile, rows from the top
  std::vector<Rect> runs;        // canvas pixel rectangles to draw, rebuilt after a change
  std::vector<Vertex> vertices;  // kept between frames to spare the allocation

  bool ensureCanvas(const DrawNode& node) {
    if (canvas) return true;
    Size s = node.contentSize();
    if (s.width <= 0 || s.height <= 0) s = Director::instance().winSize();
    if (s.width <= 0 || s.height <= 0) return false;
    density = 1;
    if (const View* v = Director::instance().view(); v && v->hasDesignResolution())
      density = std::clamp(std::max(v->scaleX(), v->scaleY()), 1.0f, kMaxDensity);
    density = std::min({density, kMaxCanvasSide / s.width, kMaxCanvasSide / s.height});
    const int w = std::max(1, static_cast<int>(std::ceil(s.width * density)));
    const int h = std::max(1, static_cast<int>(std::ceil(s.height * density)));
    if (w > kMaxCanvasSide || h > kMaxCanvasSide) {
      logLine("draw node: an area of " + std::to_string(s.width) + " x " +
              std::to_string(s.height) + " points is too big to paint on; dots are dropped");
      return false;
    }
    area = Rect(0, 0, static_cast<float>(w) / density, static_cast<float>(h) / density);
    canvas = Image::fromPixels("draw node paint", w, h,
                               std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0));
    canvas->premultiplied = true;
    tilesX = (w + kTile - 1) / kTile;
    tilesY = (h + kTile - 1) / kTile;
    painted.assign(static_cast<size_t>(tilesX) * tilesY, 0);
    runs.clear();
    return true;
  }

  void markTiles(int x0, int y0, int x1, int y1) {
    for (int ty = y0 / kTile; ty <= y1 / kTile; ++ty)
      for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx) painted[ty * tilesX + tx] = 1;
  }

  void buildRuns() {
    runs.clear();
    const int w = canvas->width, h = canvas->height;
    for (int ty = 0; ty < tilesY; ++ty)
      for (int tx = 0; tx < tilesX; ++tx) {
        if (!painted[ty * tilesX + tx]) continue;
        int end = tx;
        while (end + 1 < tilesX && painted[ty * tilesX + end + 1]) ++end;
        const int px = tx * kTile, py = ty * kTile;
        runs.push_back(Rect(static_cast<float>(px), static_cast<float>(py),
                            static_cast<float>(std::min(w, (end + 1) * kTile) - px),
                            static_cast<float>(std::min(h, py + kTile) - py)));
        tx = end;
      }
  }

  void blendDot(Vec2 center, float radius, Color4F color) {
    const int w = canvas->width, h = canvas->height;
    const float cx = (center.x - area.minX()) * density;
    const float cy = (area.maxY() - center.y) * density;  // rows run from the top
    const float r = radius * density;
    const float outer = r + 0.5f, inner = std::max(0.0f, r - 0.5f);
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - outer)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + outer)));
    const int bx0 = std::max(0, static_cast<int>(std::floor(cx - outer)));
    const int bx1 = std::min(w - 1, static_cast<int>(std::ceil(cx + outer)));
    if (y0 > y1 || bx0 > bx1) return;  // wholly outside the canvas
    markTiles(bx0, y0, bx1, y1);
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    const float pr = std::clamp(color.r, 0.0f, 1.0f) * a * 255;
    const float pg = std::clamp(color.g, 0.0f, 1.0f) * a * 255;
    const float pb = std::clamp(color.b, 0.0f, 1.0f) * a * 255;
    const uint8_t solid[4] = {static_cast<uint8_t>(pr + 0.5f), static_cast<uint8_t>(pg + 0.5f),
                              static_cast<uint8_t>(pb + 0.5f),
                              static_cast<uint8_t>(a * 255 + 0.5f)};
    const bool opaque = solid[3] == 255;
    uint8_t* px = canvas->pixels->data();
    for (int y = y0; y <= y1; ++y) {
      const float dy = static_cast<float>(y) + 0.5f - cy;
      const float span2 = outer * outer - dy * dy;
      if (span2 <= 0) continue;
      const float span = std::sqrt(span2);
      const int x0 = std::max(0, static_cast<int>(std::floor(cx - span)));
      const int x1 = std::min(w - 1, static_cast<int>(std::ceil(cx + span)));
      uint8_t* p = px + (static_cast<size_t>(y) * w + x0) * 4;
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
  impl_->dirty = true;
}

void DrawNode::clear() {
  // The picture goes with the dots: the next dot measures the area again, and a cleared page
  // holds no memory.
  impl_->canvas.reset();
  impl_->area = Rect();
  impl_->painted.clear();
  impl_->runs.clear();
  impl_->dots = 0;
  impl_->dirty = false;
}

size_t DrawNode::dotCount() const {
  return impl_->dots;
}
Rect DrawNode::canvasRect() const {
  return impl_->area;
}

void DrawNode::draw(RenderContext& ctx, const DrawState& st) {
  Impl& m = *impl_;
  if (!m.canvas || m.dots == 0 || st.opacity == 0) return;
  if (m.dirty) {
    ++m.canvas->version;
    m.buildRuns();
    m.dirty = false;
  }
  if (m.runs.empty()) return;
  const Image& img = *m.canvas;
  const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
  const Color4B col{st.color.r, st.color.g, st.color.b, st.opacity};
  std::vector<Vertex>& v = m.vertices;
  v.resize(m.runs.size() * 4);
  for (size_t i = 0; i < m.runs.size(); ++i) {
    const Rect& px = m.runs[i];
    // Canvas rows run from the top of the area downwards.
    const Rect local(m.area.minX() + px.minX() / m.density, m.area.maxY() - px.maxY() / m.density,
                     px.size.width / m.density, px.size.height / m.density);
    makeQuad(&v[i * 4], st.world, local, px, w, h, false, false, col);
  }
  ctx.drawQuads(img, v.data(), m.runs.size());
}

}  // namespace pw
