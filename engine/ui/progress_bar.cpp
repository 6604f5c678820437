#include "engine/ui/progress_bar.h"

#include <algorithm>

#include "engine/render/render_context.h"

namespace pw {

ProgressBar* ProgressBar::create(Sprite* sprite) {
  auto* bar = new ProgressBar();
  bar->setAnchorPoint({0.5f, 0.5f});
  if (sprite) {
    sprite->retain();
    bar->sprite_ = sprite;
    bar->setContentSize(sprite->contentSize());
  }
  return bar;
}

ProgressBar::~ProgressBar() {
  if (sprite_) sprite_->release();
}

void ProgressBar::setPercentage(float p) {
  // Assigned as given (no arithmetic): the game's thresholds rely on the exact float it adds up.
  percent_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressBar::revealedRect() const {
  if (!sprite_) return Rect();
  const Size s = sprite_->contentSize();
  const float f = percent_ / 100.0f;
  // Along an axis that grows, the shown fraction is the percentage; along one that does not, it
  // is whole. The shown part keeps the midpoint where it is: it starts at midpoint x (1 - shown).
  auto axis = [f](float mid, float rate, float& start, float& shown) {
    rate = std::clamp(rate, 0.0f, 1.0f);
    shown = 1 - rate + rate * f;
    start = std::clamp(mid, 0.0f, 1.0f) * (1 - shown);
  };
  float x0, w, y0, h;
  axis(midpoint_.x, rate_.x, x0, w);
  axis(midpoint_.y, rate_.y, y0, h);
  return Rect(x0 * s.width, y0 * s.height, w * s.width, h * s.height);
}

void ProgressBar::draw(RenderContext& ctx, const DrawState& st) {
  if (!sprite_ || !sprite_->image() || !sprite_->image()->valid) return;
  const Rect r = revealedRect();
  if (r.size.width <= 0 || r.size.height <= 0) return;
  const Size s = sprite_->contentSize();
  const Color3B c = sprite_->color();
  const Color4B col{static_cast<uint8_t>(c.r * st.color.r / 255),
                    static_cast<uint8_t>(c.g * st.color.g / 255),
                    static_cast<uint8_t>(c.b * st.color.b / 255),
                    static_cast<uint8_t>(sprite_->opacity() * st.opacity / 255)};
  if (col.a == 0) return;
  // Picture pixels run from the top; a flipped sprite shows the mirrored part of its picture.
  float ux = sprite_->isFlippedX() ? s.width - r.maxX() : r.minX();
  float uy = sprite_->isFlippedY() ? r.minY() : s.height - r.maxY();
  Vertex v[4];
  makeQuad(v, st.world, r, Rect(ux, uy, r.size.width, r.size.height), s.width, s.height,
           sprite_->isFlippedX(), sprite_->isFlippedY(), col);
  ctx.drawQuads(*sprite_->image(), v, 1);
}

}  // namespace pw
