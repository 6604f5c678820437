// Reads the root dictionary of an XML property list (the particle effect files). Values keep
// their plist type so callers can tell a number from a string; nested dictionaries and arrays are
// skipped, since no file the game reads uses them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pw {

// <real> and <integer> become double, <true/> and <false/> bool, <string> string.
using PlistValue = std::variant<double, bool, std::string>;

struct PlistDict {
  std::map<std::string, PlistValue> values;

  const PlistValue* get(const std::string& key) const;
};

// Parses `bytes`; on failure returns nothing and sets `error` to what is wrong (with the place).
std::optional<PlistDict> parsePlist(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace pw
