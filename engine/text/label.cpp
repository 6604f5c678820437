/*
 * Lays text out as one child sprite per visible character, so that letters can be coloured and
 * faded one by one. A change of text, alignment or box runs layout(), which decodes the text,
 * breaks it into lines, walks a pen along each line and builds new letters. When drawn, the label
 * only records its state, and the letters read it back. Setting a letter's opacity while the
 * label's own is 0 switches to a typed mode, in which revealed letters show and the rest stay
 * hidden.
 */
#include "engine/text/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/text/font.h"
#include "engine/text/utf8.h"

namespace pw {

// A letter draws its glyph's rectangle of the font atlas. Its colour and opacity are its own; the
// label's displayed state (recorded in Label::draw, which runs just before its children) and the
// typed-line rule decide how much of it shows.
class Label::Letter : public Sprite {
 public:
  Letter(Label* label, const ImagePtr& atlas, const Glyph& g)
      : label_(label), atlas_(atlas), g_(g) {
    setContentSize(Size(static_cast<float>(g.w), static_cast<float>(g.h)));
  }
  const char* typeName() const override { return "letter"; }

  // Each call, even with 0, marks the letter as revealed; its own opacity then sets how much of it
  // shows.
  void setOpacity(uint8_t o) override {
    Node::setOpacity(o);
    revealed_ = true;
    if (label_) label_->letterRevealed();
  }

  void draw(RenderContext& ctx, const DrawState& st) override {
    if (!label_ || g_.w == 0 || g_.h == 0) return;
    const DrawState& ls = label_->shown_;
    int factor = label_->typed_ ? (revealed_ ? label_->revealLevel_ : 0) : ls.opacity;
    // Integer steps on a 0 to 255 scale: a letter at 128 with a factor of 128 gives 64 under an
    // opaque text colour.
    int a = opacity() * factor / 255 * label_->textColor_.a / 255;
    if (a == 0) return;
    Color3B c = color();
    Color4B col{static_cast<uint8_t>(c.r * ls.color.r / 255),
                static_cast<uint8_t>(c.g * ls.color.g / 255),
                static_cast<uint8_t>(c.b * ls.color.b / 255), static_cast<uint8_t>(a)};
    Vertex v[4];
    // The atlas size is read at each draw because its height can grow after the letter was made,
    // which changes the texture coordinates.
    makeQuad(v, st.world, Rect(0, 0, static_cast<float>(g_.w), static_cast<float>(g_.h)),
             Rect(static_cast<float>(g_.x), static_cast<float>(g_.y), static_cast<float>(g_.w),
                  static_cast<float>(g_.h)),
             static_cast<float>(atlas_->width), static_cast<float>(atlas_->height), isFlippedX(),
             isFlippedY(), col);
    ctx.drawQuads(*atlas_, v, 1);
  }

  // The label is going away or laying out anew: this letter no longer belongs to it.
  void detach() { label_ = nullptr; }

 private:
  Label* label_;
  ImagePtr atlas_;
  Glyph g_;
  bool revealed_ = false;
};

namespace {

struct Placed {
  size_t index;  // character index in the text
  float x, y;    // bottom-left corner of the glyph's bitmap in label space
  const Glyph* glyph;
};

struct Line {
  size_t begin, end;  // character range, blanks at a wrap left out
  float width = 0;    // without trailing blanks
};

// Breaks the text into lines at line feeds and, within `maxWidth` (0: no limit), at the last blank
// that keeps a line inside the width; a word wider than the width is broken between characters.
std::vector<Line> breakLines(Font& font, const std::vector<char32_t>& codes, float maxWidth) {
  std::vector<Line> lines;
  auto advance = [&](size_t i) {
    const Glyph& g = font.glyph(codes[i]);
    float k = 0;
    if (i > 0 && codes[i - 1] != U'\n') k = font.kerning(font.glyph(codes[i - 1]).index, g.index);
    return g.advance + k;
  };
  auto measure = [&](size_t b, size_t e) {
    while (e > b && isBlank(codes[e - 1])) --e;
    float w = 0;
    for (size_t i = b; i < e; ++i) w += i == b ? font.glyph(codes[i]).advance : advance(i);
    return w;
  };
  size_t start = 0;
  // The loop runs one past the end to close the last paragraph, so empty text gives one empty line
  // and "a\n" gives two.
  for (size_t p = 0; p <= codes.size(); ++p) {
    if (p < codes.size() && codes[p] != U'\n') continue;
    // One paragraph: [start, p).
    size_t lineStart = start, lastBlank = SIZE_MAX;
    float x = 0;
    for (size_t i = start; i < p; ++i) {
      float a = i == lineStart ? font.glyph(codes[i]).advance : advance(i);
      if (isBlank(codes[i])) {
        lastBlank = i;
        x += a;
        continue;
      }
      // With a width of 50, advances of 10 and no kerning, "aaa bbb" overflows at the second b (50
      // + 10): the line ends at the blank, 30 wide, and the first b moves down. The test on
      // lineStart keeps at least one character on a line, however narrow the width.
      if (maxWidth > 0 && x + a > maxWidth && i > lineStart) {
        size_t next;
        if (lastBlank != SIZE_MAX && lastBlank >= lineStart) {
          lines.push_back({lineStart, lastBlank, measure(lineStart, lastBlank)});
          next = lastBlank + 1;
          while (next < i && isBlank(codes[next])) ++next;
        } else {
          lines.push_back({lineStart, i, measure(lineStart, i)});
          next = i;
        }
        lineStart = next;
        lastBlank = SIZE_MAX;
        // Characters between the break and i already belong to the new line, so their width is
        // counted before i is added.
        x = next < i ? measure(next, i) : 0;
        a = i == lineStart ? font.glyph(codes[i]).advance : advance(i);
      }
      x += a;
    }
    lines.push_back({lineStart, p, measure(lineStart, p)});
    start = p + 1;
  }
  return lines;
}

}  // namespace

Label::Label() {
  setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() {
  // A letter that outlives the label must not reach back through its pointer.
  for (Letter* l : letters_)
    if (l) l->detach();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            Size dimensions, TextHAlign h, TextVAlign v) {
  auto* label = new Label();
  label->text_ = text;
  label->fontFile_ = fontFile;
  label->size_ = size;
  label->dimensions_ = dimensions;
  label->h_ = h;
  label->v_ = v;
  label->font_ = Font::get(fontFile, size);
  label->layout();
  return label;
}

void Label::setString(const std::string& text) {
  text_ = text;
  layout();
}
const std::string& Label::string() const {
  return text_;
}
void Label::setAlignment(TextHAlign h, TextVAlign v) {
  h_ = h;
  v_ = v;
  layout();
}
void Label::setDimensions(Size d) {
  dimensions_ = d;
  layout();
}
Size Label::dimensions() const {
  return dimensions_;
}
int Label::stringLength() const {
  return static_cast<int>(codes_.size());
}
bool Label::hasFont() const {
  return font_ != nullptr;
}
Color4B Label::textColor() const {
  return textColor_;
}

// Overwrites colours given to single letters. The alpha needs no copy, since letters read it from
// the label when drawn.
void Label::setTextColor(Color4B c) {
  textColor_ = c;
  for (Letter* l : letters_)
    if (l) l->setColor(Color3B{c.r, c.g, c.b});
}

// The index counts characters, not bytes. Blanks and line feeds keep their index but give null.
Sprite* Label::letterAt(int i) {
  if (i < 0 || static_cast<size_t>(i) >= letters_.size()) return nullptr;
  return letters_[i];
}

// Letters are thrown away and made again, so pointers from letterAt() must be fetched anew and
// changes to single letters are lost.
void Label::layout() {
  for (Letter* l : letters_)
    if (l) {
      l->detach();
      removeChild(l);
    }
  letters_.clear();
  typed_ = false;
  revealLevel_ = 255;
  codes_ = decodeUtf8(text_);
  if (!font_) {
    setContentSize(dimensions_);
    return;
  }

  Font& font = *font_;
  std::vector<Line> lines = breakLines(font, codes_, dimensions_.width);
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const float lineH = font.lineHeight();
  const float textH = lineH * static_cast<float>(lines.size());
  const Size box(dimensions_.width > 0 ? dimensions_.width : std::ceil(widest),
                 dimensions_.height > 0 ? dimensions_.height : std::ceil(textH));
  setContentSize(box);

  // y counts upwards: with a box 100 high and 40 of text, the first line's top is at 100, 70 or 40
  // for top, centre and bottom.
  float top = box.height;  // top of the first line
  if (v_ == TextVAlign::Center) top = box.height - (box.height - textH) / 2;
  if (v_ == TextVAlign::Bottom) top = textH;
  std::vector<Placed> placed;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float pen = 0;
    if (h_ == TextHAlign::Center) pen = (box.width - line.width) / 2;
    if (h_ == TextHAlign::Right) pen = box.width - line.width;
    const float baseline = std::round(top - font.ascender() - lineH * static_cast<float>(li));
    unsigned prev = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = font.glyph(codes_[i]);
      if (i > line.begin) pen += font.kerning(prev, g.index);
      prev = g.index;
      if (!isBlank(codes_[i]))
        placed.push_back({i, std::round(pen) + static_cast<float>(g.left),
                          baseline + static_cast<float>(g.top - g.h), &g});
      // The pen keeps its fraction and only the placed position is rounded, so rounding errors do
      // not add up along a line.
      pen += g.advance;
    }
  }

  letters_.assign(codes_.size(), nullptr);
  for (const Placed& p : placed) {
    auto* letter = new Letter(this, font.atlas(), *p.glyph);
    letter->setPosition(p.x + static_cast<float>(p.glyph->w) / 2,
                        p.y + static_cast<float>(p.glyph->h) / 2);
    letter->setColor(Color3B{textColor_.r, textColor_.g, textColor_.b});
    addChild(letter);
    letters_[p.index] = letter;
  }
}

// Typed mode starts only while the label itself is at 0, and lasts until the next layout().
void Label::letterRevealed() {
  if (!typed_ && opacity() == 0) {
    typed_ = true;
    revealLevel_ = 255;
  }
}

void Label::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  if (typed_) revealLevel_ = o;
}

// A label that has just become typed still has opacity 0 while its revealed letters show at 255,
// so a fade has to start from their level.
uint8_t Label::opacityForFade() const {
  return typed_ ? revealLevel_ : opacity();
}

void Label::draw(RenderContext&, const DrawState& st) {
  shown_ = st;
}

}  // namespace pw
