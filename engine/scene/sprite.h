// A picture from the pack. Its content size is the picture's size; swapping the picture by file
// name makes the size follow. Horizontal flip mirrors the picture inside its box.
#pragma once

#include <string>

#include "engine/assets/image_cache.h"
#include "engine/scene/node.h"

namespace pw {

class Sprite : public Node {
 public:
  static Sprite* create(const std::string& file);
  static Sprite* create();
  const char* typeName() const override { return "sprite"; }

  void setImage(const std::string& file);
  const std::string& imageName() const { return imageName_; }
  const ImagePtr& image() const { return image_; }
  void setFlippedX(bool f) { flipX_ = f; }
  bool isFlippedX() const { return flipX_; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedY() const { return flipY_; }
  Color4B displayColor(const DrawState& st) const;

  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  Sprite();

 private:
  ImagePtr image_;
  std::string imageName_;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace pw
