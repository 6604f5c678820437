// Reads a texture atlas in the libGDX text layout (the Spine export): pages, each a picture with
// its size and sampling options, and named regions of them. Parsing only reads the text; the
// caller loads the page pictures.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pw {

struct AtlasPage {
  std::string file;  // picture name as written, relative to the atlas
  int width = 0, height = 0;
  std::string format = "RGBA8888";
  std::string minFilter = "Nearest", magFilter = "Nearest";
  std::string repeat = "none";
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;                   // top-left corner in the page, pixels
  int width = 0, height = 0;          // packed size, before the packer's rotation
  int origWidth = 0, origHeight = 0;  // size before whitespace was stripped
  int offsetX = 0, offsetY = 0;       // packed part's place in the original, from its bottom left
  bool rotate = false;                // stored turned 90 degrees counter-clockwise
  int index = -1;
};

struct TextureAtlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;

  const AtlasRegion* find(const std::string& name) const;
};

// On failure returns nothing and sets `error` (with the line number).
std::optional<TextureAtlas> parseAtlas(const std::string& text, std::string& error);

}  // namespace pw
