#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <map>
#include <set>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/startup_clock.h"

namespace pw {

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasStartHeight = 128;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding a neighbour into a glyph

// A failed start is remembered as null, and fonts asked for afterwards come out null too.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      logLine("text: FreeType could not be initialised; labels stay empty");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// The pack file a font name stands for, or nothing (reported) when none matches.
std::optional<std::string> resolve(const std::string& name) {
  if (auto p = Assets::find(name)) return p;
  // Only a name without a dot gets the extra tries: "Arial" is looked up as it is, then as
  // "Arial.ttf", then as "arial.ttf".
  if (name.find('.') == std::string::npos) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string& candidate : {name + ".ttf", lower + ".ttf"})
      if (auto p = Assets::find(candidate)) return p;
  }
  return Assets::require(name, "label");
}

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  bool kerning = false;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::~Font() = default;

namespace {

// Failures are cached too, so a missing font is reported once and not looked for again. The pack
// folder is part of the key: tests point it at folders of their own.
std::map<std::pair<std::string, int>, std::shared_ptr<Font>>& fontCache() {
  static auto* cache = new std::map<std::pair<std::string, int>, std::shared_ptr<Font>>();
  return *cache;
}

// Characters that draw nothing: white space and the invisible spaces and joiners.
bool blank(char32_t c) {
  return std::iswspace(static_cast<wint_t>(c)) || c < 0x20 || c == 0xA0 ||
         (c >= 0x2000 && c <= 0x200F) || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::string codePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

std::shared_ptr<Font> Font::get(const std::string& name, float pixelSize) {
  auto& cache = fontCache();
  const int size26 = static_cast<int>(std::lround(pixelSize * 64));
  auto key = std::make_pair(Assets::root() + "/" + name, size26);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Font>& slot = cache[key];

  if (size26 <= 0) {
    Assets::reportProblem(name, "font size " + std::to_string(pixelSize) + " is not positive");
    return nullptr;
  }
  StartupSpan span("font-face");
  std::optional<std::string> path = resolve(name);
  FT_Library lib = library();
  if (!path || !lib) return nullptr;
  auto face = std::make_unique<Face>();
  if (FT_Error e = FT_New_Face(lib, path->c_str(), 0, &face->face); e != 0) {
    face->face = nullptr;
    Assets::reportProblem(
        name, "is not a readable TrueType font (FreeType error " + std::to_string(e) + ")");
    return nullptr;
  }
  if (FT_Error e = FT_Set_Char_Size(face->face, 0, size26, 72, 72); e != 0) {
    Assets::reportProblem(name, "cannot be set to size " + std::to_string(pixelSize) +
                                    " (FreeType error " + std::to_string(e) + ")");
    return nullptr;
  }
  face->kerning = FT_HAS_KERNING(face->face);

  std::shared_ptr<Font> font(new Font());
  const FT_Size_Metrics& m = face->face->size->metrics;
  font->name_ = name;
  font->path_ = *path;
  font->size_ = pixelSize;
  font->ascender_ = static_cast<float>(m.ascender) / 64.0f;
  font->lineHeight_ = static_cast<float>(m.height) / 64.0f;
  font->face_ = std::move(face);
  std::vector<uint8_t> blank(static_cast<size_t>(kAtlasWidth) * kAtlasStartHeight * 4, 0);
  font->atlas_ = Image::fromPixels("font " + name + " " + std::to_string(pixelSize), kAtlasWidth,
                                   kAtlasStartHeight, std::move(blank));
  font->atlas_->premultiplied = true;
  slot = font;
  return font;
}

// Shelf packing: glyphs go left to right on rows as tall as their tallest glyph; the atlas grows
// downwards (new rows appended, so placed glyphs keep their pixel rectangles).
bool Font::place(int w, int h, int& x, int& y) {
  // In 512 columns a glyph 511 wide still fits with its padding; one of 512 does not.
  if (w + kPadding > kAtlasWidth) return false;
  if (shelfX_ + w + kPadding > kAtlasWidth) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  // A glyph 20 high on a shelf at y 120 needs 141 rows, so a height of 128 doubles to 256.
  while (shelfY_ + h + kPadding > atlas_->height) {
    if (atlas_->height * 2 > kAtlasMaxHeight) return false;
    atlas_->height *= 2;
    atlas_->pixels->resize(static_cast<size_t>(kAtlasWidth) * atlas_->height * 4, 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfH_ = std::max(shelfH_, h + kPadding);
  return true;
}

const Glyph& Font::glyph(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  StartupSpan span("glyphs");
  Glyph& g = glyphs_[c];
  FT_Face face = face_->face;
  g.index = FT_Get_Char_Index(face, c);
  // A damaged font (cut short, bytes flipped) loads but fails glyph by glyph: its text would show
  // with letters missing, so the first failure of each font goes on the problem list.
  if (g.index == 0 && !blank(c)) glyphProblem("has no glyph for " + codePoint(c));
  if (FT_Error e = FT_Load_Glyph(face, g.index, FT_LOAD_RENDER); e != 0) {
    glyphProblem("cannot render the glyph for " + codePoint(c) + " (FreeType error " +
                 std::to_string(e) + "); its letters are left out");
    return g;
  }
  FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  const FT_Bitmap& bm = slot->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // FreeType gives a glyph whose outline lies past the end of a cut file as an empty one.
  if ((w == 0 || h == 0) && g.index != 0 && !blank(c))
    glyphProblem("has an empty glyph for " + codePoint(c) + " (the font is cut short or damaged)");
  if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  if (!place(w, h, g.x, g.y)) {
    if (!atlasFull_)
      logLine("text: the glyph atlas of \"" + name_ + "\" at size " + std::to_string(size_) +
              " is full; further characters are left out");
    atlasFull_ = true;
    return g;
  }
  g.w = w;
  g.h = h;
  std::vector<uint8_t>& px = *atlas_->pixels;
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    uint8_t* dst = px.data() + (static_cast<size_t>(g.y + row) * kAtlasWidth + g.x) * 4;
    for (int col = 0; col < w; ++col, dst += 4) dst[0] = dst[1] = dst[2] = dst[3] = src[col];
  }
  atlas_->markChanged(g.x, g.y, w, h);
  return g;
}

void Font::glyphProblem(const std::string& what) {
  // Once per file: its fonts of other sizes (or other spellings of its name) fail alike.
  static auto* reported = new std::set<std::string>();
  if (glyphReported_) return;
  glyphReported_ = true;
  if (reported->insert(path_).second) Assets::reportProblem(name_, what);
}

void Font::renderEveryGlyph(std::u32string_view extra) {
  // What any font was asked for, then the extra characters (those a font has at all).
  std::u32string chars(extra);
  for (auto& [key, font] : fontCache())
    if (font)
      for (auto& [c, g] : font->glyphs_) chars.push_back(c);
  for (auto& [key, font] : fontCache()) {
    if (!font) continue;
    for (char32_t c : chars)
      if (!font->glyphs_.count(c) && FT_Get_Char_Index(font->face_->face, c) != 0) font->glyph(c);
  }
}

float Font::kerning(unsigned leftIndex, unsigned rightIndex) const {
  // Index 0 stands for a character the font lacks, so it is not kerned.
  if (!face_->kerning || leftIndex == 0 || rightIndex == 0) return 0;
  FT_Vector k{};
  if (FT_Get_Kerning(face_->face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &k) != 0) return 0;
  return static_cast<float>(k.x) / 64.0f;
}

}  // namespace pw
