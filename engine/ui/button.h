// A button widget from normal, pressed and disabled pictures ("" for none). It swallows every
// touch that begins on its box (while it is visible and enabled) and reports began, moved, ended
// and cancelled to its callback.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/sprite.h"

namespace pw {

class Button;
enum class TouchEventType { Began, Moved, Ended, Canceled };
using ButtonCallback = std::function<void(Button* sender, TouchEventType type)>;

class Button : public Node {
 public:
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");
  const char* typeName() const override { return "button"; }
  void addTouchEventListener(ButtonCallback cb) { callback_ = std::move(cb); }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isHighlighted() const { return pressed_; }
  const std::string& normalImage() const { return normal_; }
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  Button() = default;

 private:
  bool hit(Vec2 world) const;
  std::string normal_, pressed_image_, disabled_;
  ButtonCallback callback_;
  bool enabled_ = true, swallow_ = true, pressed_ = false;
};

}  // namespace pw
