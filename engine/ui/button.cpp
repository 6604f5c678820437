/*
 * Turns touches into button events and draws the matching picture. The listener's handlers
 * hit-test the touch, update pressed_ and then report to the callback; draw picks its picture from
 * enabled_ and pressed_ each time, so a state change needs no further call. Changing the swallow
 * setting registers the listener again.
 */
#include "engine/ui/button.h"

#include "engine/core/director.h"
#include "engine/render/render_context.h"

namespace pw {

namespace {
ImagePtr picture(const std::string& name) {
  return name.empty() ? nullptr : ImageCache::instance().get(name, "button");
}
bool usable(const ImagePtr& img) {
  return img && img->valid;
}
}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  auto* b = new Button();
  b->setAnchorPoint({0.5f, 0.5f});
  b->normalName_ = normal;
  b->normal_ = picture(normal);
  b->pressed_image_ = picture(pressed);
  b->disabled_ = picture(disabled);
  if (b->normal_)
    b->setContentSize(
        Size(static_cast<float>(b->normal_->width), static_cast<float>(b->normal_->height)));
  b->listen();
  return b;
}

void Button::listen() {
  EventDispatcher& events = Director::instance().eventDispatcher();
  // Drops the earlier registration first, so one touch is not reported twice; 0 means none yet.
  if (listener_) events.removeListener(listener_);
  TouchListener l;
  l.swallow = swallow_;
  l.began = [this](Touch& t) {
    if (!enabled_ || !hit(t.location())) return false;
    pressed_ = true;
    report(TouchEventType::Began);
    return true;
  };
  l.moved = [this](Touch& t) {
    // Sliding off the box clears the highlight and sliding back restores it, while Moved is
    // reported either way.
    pressed_ = enabled_ && hit(t.location());
    report(TouchEventType::Moved);
  };
  l.ended = [this](Touch& t) {
    // Cleared before reporting, so the callback already sees isHighlighted() as false.
    pressed_ = false;
    report(hit(t.location()) ? TouchEventType::Ended : TouchEventType::Canceled);
  };
  l.cancelled = [this](Touch&) {
    pressed_ = false;
    report(TouchEventType::Canceled);
  };
  listener_ = events.addTouchListener(this, std::move(l));
}

void Button::report(TouchEventType type) {
  if (!callback_) return;
  // A copy: the callback may replace it or remove the button (the exit popup's Yes empties the
  // popup). The dispatcher keeps the button itself alive until its handler returns.
  ButtonCallback cb = callback_;
  cb(this, type);
}

void Button::setEnabled(bool e) {
  enabled_ = e;
  if (!e) pressed_ = false;
}

// The listener holds its own copy of the flag, taken in listen(), so a change only takes effect by
// registering anew.
void Button::setSwallowTouches(bool s) {
  if (s == swallow_) return;
  swallow_ = s;
  listen();
}

// The point is taken into node space, so the box can be tested as a plain rectangle from the
// origin.
bool Button::hit(Vec2 world) const {
  for (const Node* n = this; n; n = n->parent())
    if (!n->isVisible()) return false;
  const Size s = contentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

// Disabled wins over pressed, and an unusable picture falls through to the normal one, which may
// itself be null or invalid; draw checks for that.
const ImagePtr& Button::currentImage() const {
  if (!enabled_ && usable(disabled_)) return disabled_;
  if (pressed_ && usable(pressed_image_)) return pressed_image_;
  return normal_;
}

void Button::draw(RenderContext& ctx, const DrawState& st) {
  const ImagePtr& img = currentImage();
  if (!usable(img) || st.opacity == 0) return;
  const Size s = contentSize();
  const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  Vertex v[4];
  // The whole picture is stretched over the content size, which may differ from the picture's own.
  makeQuad(v, st.world, Rect(0, 0, s.width, s.height), Rect(0, 0, w, h), w, h, false, false,
           Color4B{st.color.r, st.color.g, st.color.b, st.opacity});
  ctx.drawQuads(*img, v, 1);
}

}  // namespace pw
