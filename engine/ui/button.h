// A button widget from normal, pressed and disabled pictures ("" for none). While it and its
// parents are visible and it is enabled it claims touches that begin on its box and swallows them
// (nothing drawn below sees them), shows the pressed picture while the finger is on it, and reports
// began, moved, ended (released on it) and cancelled (released off it) to its callback.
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
  // The content size is the normal picture's.
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");
  const char* typeName() const override { return "button"; }
  void addTouchEventListener(ButtonCallback cb) { callback_ = std::move(cb); }
  // A disabled button claims no touches and shows its disabled picture (the normal one if none).
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  void setSwallowTouches(bool s);
  bool isSwallowingTouches() const { return swallow_; }
  bool isHighlighted() const { return pressed_; }
  const std::string& normalImage() const { return normalName_; }
  // The picture drawn now: disabled, pressed or normal.
  const ImagePtr& currentImage() const;
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  Button() = default;

 private:
  bool hit(Vec2 world) const;
  void listen();
  void report(TouchEventType type);

  std::string normalName_;
  ImagePtr normal_, pressed_image_, disabled_;
  ButtonCallback callback_;
  int listener_ = 0;
  bool enabled_ = true, swallow_ = true, pressed_ = false;
};

}  // namespace pw
