/*
 * Draws one picture as a single quad. setImage fetches the picture from the image cache and makes
 * the content size follow it, and draw later lays the whole picture over that size, tinted and
 * faded by the draw state.
 */
#include "engine/scene/sprite.h"

#include "engine/render/render_context.h"

namespace pw {

Sprite::Sprite() {
  setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
  return new Sprite();
}

Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite();
  s->setImage(file);
  return s;
}

void Sprite::setImage(const std::string& file) {
  imageName_ = file;
  image_ = ImageCache::instance().get(file);
  setContentSize(Size(static_cast<float>(image_->width), static_cast<float>(image_->height)));
}

Color4B Sprite::displayColor(const DrawState& st) const {
  return Color4B{st.color.r, st.color.g, st.color.b, st.opacity};
}

void Sprite::draw(RenderContext& ctx, const DrawState& st) {
  // A sprite created without a file has no image yet.
  if (!image_ || !image_->valid || st.opacity == 0) return;
  Vertex v[4];
  Size s = contentSize();
  makeQuad(v, st.world, Rect(0, 0, s.width, s.height), Rect(0, 0, s.width, s.height), s.width,
           s.height, flipX_, flipY_, displayColor(st));
  ctx.drawQuads(*image_, v, 1);
}

}  // namespace pw
