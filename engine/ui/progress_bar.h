// A bar-type progress bar: it draws the part of its sprite that the percentage reveals, growing
// from the midpoint (0..1 per axis, clamped) along the axes whose change rate is 1: midpoint
// (0, y) with rate (1, 0) fills left to right, (x, 0) with (0, 1) bottom up. The percentage is a
// 32-bit float, stored and read back exactly as given, clamped to 0..100.
#pragma once

#include <string>

#include "engine/scene/sprite.h"

namespace pw {

class ProgressBar : public Node {
 public:
  // The bar keeps the sprite (it is not a child); its content size is the sprite's.
  static ProgressBar* create(Sprite* sprite);
  static ProgressBar* create(const std::string& file) { return create(Sprite::create(file)); }
  const char* typeName() const override { return "progress"; }

  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 midpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 barChangeRate() const { return rate_; }
  void setPercentage(float p);
  float percentage() const { return percent_; }
  Sprite* sprite() const { return sprite_; }
  // The revealed rectangle in the sprite's pixel space (origin bottom left).
  Rect revealedRect() const;

  // The sprite's colour and opacity are multiplied with the bar's.
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  ProgressBar() = default;
  ~ProgressBar() override;

 private:
  Sprite* sprite_ = nullptr;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percent_ = 0;
};

}  // namespace pw
