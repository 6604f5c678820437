/*
 * Turns the bytes of an XML property list into a flat map of typed values. parsePlist walks the
 * children of the root dictionary as key and value pairs, passing number text through parseNumber,
 * and the first mistake in that structure ends the parse with a message and no dictionary.
 */
#include "engine/formats/plist.h"

#include <cstdlib>
#include <pugixml.hpp>

namespace pw {

// Null also stands for a key whose value had an unsupported type. The pointer leads into the map,
// so it must not outlive the dictionary.
const PlistValue* PlistDict::get(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

namespace {

// strtod stops at the first character it cannot use: "12 " passes, while "12px" and an empty text
// fail.
bool parseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0';
}

}  // namespace

std::optional<PlistDict> parsePlist(const std::vector<uint8_t>& bytes, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
  if (!r) {
    error = std::string("is not well-formed XML (") + r.description() + " at byte " +
            std::to_string(r.offset) + ")";
    return std::nullopt;
  }
  pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) root = doc.child("dict");
  if (!root) {
    error = "is not a property list (no <plist><dict> root)";
    return std::nullopt;
  }
  PlistDict dict;
  // Keys and values alternate; a key must be followed by its value.
  for (pugi::xml_node k = root.first_child(); k; k = k.next_sibling()) {
    if (k.type() != pugi::node_element) continue;
    if (std::string(k.name()) != "key") {
      error = std::string("has a <") + k.name() + "> where a <key> was expected";
      return std::nullopt;
    }
    pugi::xml_node v = k.next_sibling();
    while (v && v.type() != pugi::node_element) v = v.next_sibling();
    std::string key = k.child_value();
    if (!v) {
      error = "has no value for key \"" + key + "\"";
      return std::nullopt;
    }
    std::string type = v.name();
    if (type == "real" || type == "integer") {
      double d = 0;
      if (!parseNumber(v.child_value(), d)) {
        error = "has a bad number \"" + std::string(v.child_value()) + "\" for key \"" + key + "\"";
        return std::nullopt;
      }
      // A repeated key overwrites the earlier value.
      dict.values[key] = d;
    } else if (type == "true" || type == "false") {
      dict.values[key] = type == "true";
    } else if (type == "string") {
      dict.values[key] = std::string(v.child_value());
    }
    // Moves on to the value, so that the loop's own step lands after it, where the next key is
    // due.
    k = v;
  }
  return dict;
}

}  // namespace pw
