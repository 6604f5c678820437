// The trace's JSON text: strings escaped so every line parses (log lines carry line feeds, file
// names carry ’), and numbers in their shortest exact form.
#include <gtest/gtest.h>

#include <limits>

#include "engine/runner/json_text.h"

namespace pw::json {
namespace {

TEST(RunnerJson, StringsAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab\r", R"("line\nnext\ttab\r")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"it\xE2\x80\x99s", "\"it\xE2\x80\x99s\""},    // ’ stays as it is
      {"\xff", "\"\xEF\xBF\xBD\""},                  // not UTF-8: U+FFFD
      {"\xE2\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // cut short
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong NUL
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xF0\x9F\x8E\x88", "\"\xF0\x9F\x8E\x88\""},                  // a balloon
  };
  for (const auto& [in, want] : cases) {
    std::string out;
    appendString(out, in);
    EXPECT_EQ(out, want);
  }
}

TEST(RunnerJson, NumbersInShortestForm) {
  const std::pair<float, const char*> cases[] = {
      {0.4f, "0.4"},
      {1.2f, "1.2"},
      {-0.0f, "0"},
      {512.0f, "512"},
      {1e-7f, "1e-07"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& [v, want] : cases) {
    std::string out;
    appendNumber(out, v);
    EXPECT_EQ(out, want) << v;
  }
  std::string obj = "{";
  fieldNumber(obj, "a", 1LL);
  fieldBool(obj, "b", false);
  fieldString(obj, "c", "x");
  EXPECT_EQ(obj, R"({"a":1,"b":false,"c":"x")");
}

}  // namespace
}  // namespace pw::json
