// UTF-8 text as code points. A byte that does not start a well-formed sequence becomes one
// U+FFFD, so a broken string still has a length and never reads past its end.
#pragma once

#include <string_view>
#include <vector>

namespace pw {

std::vector<char32_t> decodeUtf8(std::string_view text);

// Blanks have no letter node: space, tab, line feed, carriage return and the no-break space.
inline bool isBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

}  // namespace pw
