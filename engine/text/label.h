// Text label from a TrueType font at a pixel size, with a letter node for each character except
// white space (index = character position in the UTF-8 text, a multi-byte character such as ’
// counted once), each colourable and fadeable on its own. A missing or unreadable font is
// reported once, naming the file; the label keeps its text and length but has no letters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"

namespace pw {

class Font;
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
 public:
  // dimensions 0 x 0 sizes the label to its text; a fixed width wraps lines at blanks (a word
  // longer than the width is broken between characters). Either side 0 fits that side alone.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                              Size dimensions = Size(), TextHAlign h = TextHAlign::Left,
                              TextVAlign v = TextVAlign::Top);
  const char* typeName() const override { return "label"; }

  // Setting the text, alignment or dimensions lays the letters out anew (fresh letter nodes).
  void setString(const std::string& text);
  const std::string& string() const;
  void setAlignment(TextHAlign h, TextVAlign v);
  void setDimensions(Size d);
  Size dimensions() const;
  // Colours every letter (each can be coloured on its own afterwards); the alpha scales the
  // whole text.
  void setTextColor(Color4B c);
  Color4B textColor() const;
  // Number of characters (UTF-8 code points, white space included) in the text.
  int stringLength() const;
  // The letter sprite of character index i, or null for white space and out-of-range indices.
  Sprite* letterAt(int i);
  // False when the font could not be had.
  bool hasFont() const;

  // Letters are drawn with their own opacity times the label's, except on a typed line: once a
  // letter of a label at opacity 0 has been given its own opacity (letterAt()->setOpacity), the
  // label shows exactly its revealed letters; from then on the label's opacity scales only those
  // (a fade starts from fully visible and takes them down with it) and letters never revealed
  // stay hidden, until the text is set again.
  void setOpacity(uint8_t o) override;
  uint8_t opacityForFade() const override;
  void draw(RenderContext& ctx, const DrawState& st) override;

 protected:
  Label();
  ~Label() override;

 private:
  class Letter;
  friend class Letter;
  void layout();
  void letterRevealed();

  std::string text_, fontFile_;
  std::vector<char32_t> codes_;
  float size_ = 0;
  Size dimensions_;
  TextHAlign h_ = TextHAlign::Left;
  TextVAlign v_ = TextVAlign::Top;
  Color4B textColor_;
  std::shared_ptr<Font> font_;
  std::vector<Letter*> letters_;  // by character index; null for blanks
  // Typed mode (see setOpacity): revealed letters are drawn at revealLevel_, the others not.
  bool typed_ = false;
  uint8_t revealLevel_ = 255;
  DrawState shown_;  // the label's displayed state, recorded for its letters as it is drawn
};

}  // namespace pw
