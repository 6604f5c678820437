// Round paint dots of a radius and an RGBA colour, drawn in the order added, and clear. Built for
// hundreds of thousands of dots: they are baked into a texture as they come, so drawing costs the
// same whatever their number.
#pragma once

#include "engine/scene/node.h"

namespace pw {

class DrawNode : public Node {
 public:
  static DrawNode* create();
  const char* typeName() const override { return "draw"; }
  void drawDot(Vec2 center, float radius, Color4F color);
  void clear();
  size_t dotCount() const;
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  DrawNode();
  ~DrawNode() override;
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace pw
