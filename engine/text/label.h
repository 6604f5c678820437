// Text label from a TrueType font at a pixel size. Each character except white space has its own
// letter node (index = character position in the UTF-8 text, counting a multi-byte character such
// as ’ once; a space or line feed has none). Letters can be coloured and faded one by one.
//
// Opacity: a label's letters are drawn with their own opacity times the label's. One exception
// makes typed lines work: once a letter has been given its own opacity (letterAt()->setOpacity),
// the label's opacity of 0 no longer hides the revealed letters; a fade run on the label then
// starts from fully visible and takes the revealed letters down with it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/sprite.h"

namespace pw {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
 public:
  // dimensions 0 x 0 sizes the label to its text.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                              Size dimensions = Size(), TextHAlign h = TextHAlign::Left,
                              TextVAlign v = TextVAlign::Top);
  const char* typeName() const override { return "label"; }

  void setString(const std::string& text);
  const std::string& string() const;
  void setAlignment(TextHAlign h, TextVAlign v);
  void setDimensions(Size d);
  void setTextColor(Color4B c);
  // Number of characters (UTF-8 code points, white space included) in the text.
  int stringLength() const;
  // The letter sprite of character index i, or null for white space and out-of-range indices.
  Sprite* letterAt(int i);

  void setOpacity(uint8_t o) override;
  uint8_t opacityForFade() const override;
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  Label();
  struct Impl;
  Impl* impl_ = nullptr;

 public:
  ~Label() override;
};

}  // namespace pw
