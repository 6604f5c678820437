// A bar-type progress bar around a sprite: it draws the part of the sprite that the percentage
// reveals. midpoint is where the bar grows from (0..1 in each axis; values outside are clamped),
// changeRate says which axes grow (1) and which are drawn whole (0): midpoint (0, y) with rate
// (1, 0) fills left to right, midpoint (x, 0) with rate (0, 1) fills bottom up. The percentage is
// a 32-bit float, stored and read back exactly as given, clamped to 0..100.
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
