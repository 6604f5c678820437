/*
 * Parses atlas text line by line into pages and regions. What a line means depends on the lines
 * before it: the first one after a blank names a page, one without a colon starts a region, and a
 * "key: value" line belongs to the current region or, before the page has one, to the page. A
 * region is checked once it ends, at the next page, the next region or the end of the text.
 */
#include "engine/formats/texture_atlas.h"

#include <charconv>
#include <sstream>
#include <tuple>

namespace pw {

// The first of several regions with the same name wins. The pointer leads into `regions`, so
// changing that vector may invalidate it.
const AtlasRegion* TextureAtlas::find(const std::string& name) const {
  for (const AtlasRegion& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

namespace {

// Stripping \r as well lets files with Windows line ends parse like others.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "12, 34" -> {12, 34}; exactly `count` integers or false.
bool parseInts(const std::string& value, int* out, size_t count) {
  std::stringstream ss(value);
  std::string part;
  size_t n = 0;
  while (std::getline(ss, part, ',')) {
    part = trim(part);
    // Tested before the write, so a surplus number cannot land beyond the end of `out`.
    if (n == count) return false;
    // from_chars does not skip leading spaces, hence the trim above. The comparison of `end` below
    // rejects a part with a tail, such as "12px".
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out[n]);
    if (ec != std::errc() || end != part.data() + part.size()) return false;
    ++n;
  }
  return n == count;
}

// A single value serves for both halves: "Linear" gives {"Linear", "Linear"}.
std::pair<std::string, std::string> splitPair(const std::string& value) {
  size_t comma = value.find(',');
  if (comma == std::string::npos) return {trim(value), trim(value)};
  return {trim(value.substr(0, comma)), trim(value.substr(comma + 1))};
}

}  // namespace

std::optional<TextureAtlas> parseAtlas(const std::string& text, std::string& error) {
  TextureAtlas atlas;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool expectPage = true;
  // Points at the last element of atlas.regions. push_back may move the elements, so it is set
  // again after every push.
  AtlasRegion* region = nullptr;
  bool regionHasPlace = false, regionHasSize = false;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  auto finishRegion = [&]() -> bool {
    if (!region) return true;
    if (!regionHasPlace || !regionHasSize) return false;
    // Without an original size nothing was stripped, so the packed size stands in: a 30 x 40
    // region gets 30 x 40.
    if (region->origWidth == 0 && region->origHeight == 0) {
      region->origWidth = region->width;
      region->origHeight = region->height;
    }
    return true;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = trim(raw);
    if (line.empty()) {
      expectPage = true;
      continue;
    }
    const size_t colon = line.find(':');
    // Comes before the colon test, so a page name may itself contain a colon.
    if (expectPage) {
      if (!finishRegion()) return fail("region \"" + region->name + "\" has no xy or size");
      atlas.pages.push_back(AtlasPage{line});
      region = nullptr;
      expectPage = false;
      continue;
    }
    if (colon == std::string::npos) {
      if (!finishRegion()) return fail("region \"" + region->name + "\" has no xy or size");
      atlas.regions.push_back(AtlasRegion{line});
      region = &atlas.regions.back();
      region->page = static_cast<int>(atlas.pages.size()) - 1;
      regionHasPlace = regionHasSize = false;
      continue;
    }
    const std::string key = trim(line.substr(0, colon));
    const std::string value = trim(line.substr(colon + 1));
    int v[4] = {0, 0, 0, 0};
    // A page exists by now: expectPage starts out true, so the first line with text has already
    // added one.
    if (!region) {
      AtlasPage& page = atlas.pages.back();
      if (key == "size") {
        if (!parseInts(value, v, 2)) return fail("bad page size \"" + value + "\"");
        page.width = v[0];
        page.height = v[1];
      } else if (key == "format") {
        page.format = value;
      } else if (key == "filter") {
        std::tie(page.minFilter, page.magFilter) = splitPair(value);
      } else if (key == "repeat") {
        page.repeat = value;
      }
      continue;
    }
    bool ok = true;
    if (key == "rotate") {
      ok = value == "true" || value == "false" || value == "90" || value == "0";
      region->rotate = value == "true" || value == "90";
    } else if (key == "xy") {
      ok = parseInts(value, v, 2);
      region->x = v[0], region->y = v[1];
      regionHasPlace = true;
    } else if (key == "size") {
      ok = parseInts(value, v, 2);
      region->width = v[0], region->height = v[1];
      regionHasSize = true;
    } else if (key == "bounds") {  // newer exports: xy and size in one line
      // "10, 20, 30, 40" places the region at 10, 20 with size 30 x 40.
      ok = parseInts(value, v, 4);
      region->x = v[0], region->y = v[1], region->width = v[2], region->height = v[3];
      regionHasPlace = regionHasSize = true;
    } else if (key == "orig") {
      ok = parseInts(value, v, 2);
      region->origWidth = v[0], region->origHeight = v[1];
    } else if (key == "offset") {
      ok = parseInts(value, v, 2);
      region->offsetX = v[0], region->offsetY = v[1];
    } else if (key == "offsets") {  // newer exports: offset and orig in one line
      ok = parseInts(value, v, 4);
      region->offsetX = v[0], region->offsetY = v[1];
      region->origWidth = v[2], region->origHeight = v[3];
    } else if (key == "index") {
      ok = parseInts(value, v, 1);
      region->index = v[0];
    }
    // The fields may already hold half-parsed numbers here, which does no harm because failing
    // drops the whole atlas. Unknown keys leave `ok` true and are ignored.
    if (!ok)
      return fail("bad \"" + key + "\" value \"" + value + "\" in region \"" + region->name + "\"");
    if (region->width < 0 || region->height < 0)
      return fail("negative size in region \"" + region->name + "\"");
  }
  // No later line closes the last region, so it is checked here.
  if (!finishRegion()) return fail("region \"" + region->name + "\" has no xy or size");
  if (atlas.pages.empty()) {
    error = "has no page";
    return std::nullopt;
  }
  return atlas;
}

}  // namespace pw
