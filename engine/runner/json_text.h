// Small writers for the JSON text of trace lines and bridge arguments. Numbers come out in their
// shortest exact form (a float 0.4 as 0.4, not 0.4000000059604645), so traces read like the code
// that made them and compare byte for byte between runs.
#pragma once

#include <string>
#include <string_view>

namespace pw::json {

// Appends s as a quoted JSON string; bytes that are not valid UTF-8 become U+FFFD.
void appendString(std::string& out, std::string_view s);
void appendNumber(std::string& out, float v);
void appendNumber(std::string& out, double v);
void appendNumber(std::string& out, long long v);
inline void appendBool(std::string& out, bool v) {
  out += v ? "true" : "false";
}

// Appends ,"key": to out (the comma only when out does not end an opening brace or bracket).
void appendKey(std::string& out, std::string_view key);

// A whole ,"key":value pair.
void fieldString(std::string& out, std::string_view key, std::string_view value);
void fieldNumber(std::string& out, std::string_view key, float value);
void fieldNumber(std::string& out, std::string_view key, long long value);
void fieldBool(std::string& out, std::string_view key, bool value);

}  // namespace pw::json
