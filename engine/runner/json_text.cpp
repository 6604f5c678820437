#include "engine/runner/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/std_shims.h"

namespace pw::json {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one. Overlong forms,
// surrogates and code points past U+10FFFF are not valid: a JSON reader would refuse them.
size_t utf8Length(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = byte(i);
  if (c < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms, so
  // they all end up as 0 here.
  size_t n = c >= 0xC2 && c <= 0xDF   ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  uint8_t c1 = byte(i + 1);
  // Limits on the second byte: E0 80 and F0 80 would be overlong, ED A0 a surrogate, F4 90 past
  // U+10FFFF.
  if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
      (c == 0xF4 && c1 > 0x8F))
    return 0;
  return n;
}

template <class T>
void appendFloating(std::string& out, T v) {
  // JSON has no infinities or NaN; a trace must stay parseable whatever the game computed.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0) v = 0;  // -0 reads as 0
  char buf[64];
  auto r = pw::toChars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

void appendString(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = utf8Length(s, i);
    if (n == 0) {
      // One bad byte gives one replacement and the scan resumes at the next byte, so a cut-off E2
      // 82 at the end gives two.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(s.substr(i, n));
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
    i += n;
  }
  out += '"';
}

void appendNumber(std::string& out, float v) {
  appendFloating(out, v);
}
void appendNumber(std::string& out, double v) {
  appendFloating(out, v);
}
void appendNumber(std::string& out, long long v) {
  out += std::to_string(v);
}

void appendKey(std::string& out, std::string_view key) {
  // A finished string value ends in a quote, so a brace inside its text is not mistaken for an
  // opening one.
  if (!out.empty() && out.back() != '{' && out.back() != '[') out += ',';
  appendString(out, key);
  out += ':';
}

void fieldString(std::string& out, std::string_view key, std::string_view value) {
  appendKey(out, key);
  appendString(out, value);
}
void fieldNumber(std::string& out, std::string_view key, float value) {
  appendKey(out, key);
  appendNumber(out, value);
}
void fieldNumber(std::string& out, std::string_view key, long long value) {
  appendKey(out, key);
  appendNumber(out, value);
}
void fieldBool(std::string& out, std::string_view key, bool value) {
  appendKey(out, key);
  appendBool(out, value);
}

}  // namespace pw::json
