// A TrueType font at one pixel size, with its glyphs rendered on demand into one atlas picture
// (white, coverage in alpha, premultiplied). Fonts are cached per file and size for the life of
// the process; a missing or unreadable file is reported once, naming it, and yields no font.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/image_cache.h"

namespace pw {

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas, pixels, y from the top
  int left = 0, top = 0;           // bitmap offset from the pen position, top counted upwards
  float advance = 0;
  unsigned index = 0;  // the font's glyph index, for kerning
};

class Font {
 public:
  // The font "name" of the pack at `pixelSize`. A name without an extension also finds
  // "<name>.ttf" and its lower-case spelling ("Arial" finds "arial.ttf").
  static std::shared_ptr<Font> get(const std::string& name, float pixelSize);
  ~Font();

  const std::string& name() const { return name_; }
  float pixelSize() const { return size_; }
  float lineHeight() const { return lineHeight_; }
  float ascender() const { return ascender_; }
  // Renders the glyph into the atlas the first time it is asked for.
  const Glyph& glyph(char32_t c);
  float kerning(unsigned leftIndex, unsigned rightIndex) const;
  const ImagePtr& atlas() const { return atlas_; }
  // Asset checks: renders, in every font made so far, every character any of them was asked for
  // and each character of `extra` the font has, so that a glyph that cannot be rendered (a font
  // cut short or damaged) is on the problem list even where no text has shown it yet. Each font
  // file reports its first glyph problem (a glyph that fails, or a character it has no glyph
  // for).
  static void renderEveryGlyph(std::u32string_view extra);

 private:
  Font() = default;
  bool place(int w, int h, int& x, int& y);
  void glyphProblem(const std::string& what);

  struct Face;
  std::unique_ptr<Face> face_;
  std::string name_, path_;
  float size_ = 0, lineHeight_ = 0, ascender_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  ImagePtr atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  bool atlasFull_ = false;
  bool glyphReported_ = false;
};

}  // namespace pw
