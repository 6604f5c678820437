// Round paint dots of a radius and an RGBA colour, drawn in the order added, and clear. Each dot is
// rasterised as it comes into pictures covering the node's area (its content size, or the window
// when it has none; paint outside is cut off), drawn as one quad per painted 256-pixel tile, so a
// frame costs the same with 200,000 dots as with ten.
#pragma once

#include "engine/scene/node.h"

namespace pw {

class DrawNode : public Node {
 public:
  static DrawNode* create();
  const char* typeName() const override { return "draw"; }
  // centre and radius in node space; the colour's components are 0..1, straight alpha.
  void drawDot(Vec2 center, float radius, Color4F color);
  // Forgets every dot. The area is measured again at the next dot.
  void clear();
  size_t dotCount() const;
  // The bytes of paint pictures held now: one 256 x 256 RGBA tile for each part of the area that
  // has been painted, however many dots lie there; 0 after clear.
  size_t paintBytes() const;
  // The node-space rectangle the dots are kept in (empty before the first dot).
  Rect canvasRect() const;
  // The node's colour and opacity tint the paint.
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  DrawNode();
  ~DrawNode() override;
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace pw
