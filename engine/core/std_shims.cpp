#include "engine/core/std_shims.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace pw {

namespace fallback {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithNoCase(const char* p, const char* last, std::string_view word) {
  if (static_cast<size_t>(last - p) < word.size()) return false;
  for (char w : word) {
    char c = *p++;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != w) return false;
  }
  return true;
}

// The end of the longest number in the general format starting at p, or p when there is none.
const char* scanDecimal(const char* p, const char* last) {
  const char* start = p;
  size_t digits = 0;
  while (p != last && isDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && isDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return start;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    if (e != last && isDigit(*e)) {
      while (e != last && isDigit(*e)) ++e;
      p = e;
    }
  }
  return p;
}

// Whether text reads back as exactly v (a text rounded past the largest value reads as none).
template <class T>
bool readsBackAs(const std::string& text, T v) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T back{};
  in >> back;
  return !in.fail() && back == v;
}

template <class T>
std::string written(T value, std::ios_base::fmtflags notation, int precision) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(notation, std::ios_base::floatfield);
  out << std::setprecision(precision) << value;
  return out.str();
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    // The fewest significant digits that read back as the same value, then whichever notation
    // is shorter with those digits.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    std::string sci;
    int digits = 1;
    for (; digits <= kMaxDigits; ++digits) {
      sci = written(value, std::ios_base::scientific, digits - 1);
      if (readsBackAs(sci, value)) break;
    }
    int exponent = std::stoi(sci.substr(sci.find('e') + 1));
    std::string fixed = written(value, std::ios_base::fixed, std::max(0, digits - 1 - exponent));
    text = fixed.size() <= sci.size() ? fixed : sci;
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

}  // namespace

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  const char* p = first;
  bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (startsWithNoCase(p, last, "inf")) {
    p += startsWithNoCase(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return {p, std::errc()};
  }
  if (startsWithNoCase(p, last, "nan")) {
    p += 3;
    // "nan(chars)" takes its parenthesised part only when it is closed.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last &&
             (isDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z')))
        ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<double>::quiet_NaN()
                     : std::numeric_limits<double>::quiet_NaN();
    return {p, std::errc()};
  }
  const char* end = scanDecimal(p, last);
  if (end == p) return {first, std::errc::invalid_argument};
  std::string text(first, end);
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || std::isinf(v)) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

std::to_chars_result toChars(char* first, char* last, double value) {
  return shortest(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value) {
  return shortest(first, last, value);
}

int makeTempFile(std::string& pathTemplate) {
  int fd = ::mkstemp(pathTemplate.data());
  if (fd < 0) return -1;
  if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(pathTemplate.c_str());
    errno = err;
    return -1;
  }
  return fd;
}

}  // namespace fallback

void lowerThreadPriority() {
#if defined(__linux__)
  // Below the frame loop's 0, well above idle: a preparation still ends within the time a
  // loading screen or a tap's sparkle gives it.
  constexpr int kBackgroundNice = 10;
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kBackgroundNice);
#endif
}

int makeTempFile(std::string& pathTemplate) {
#if defined(__ANDROID__) && __ANDROID_API__ < 23
  // bionic has mkostemp from API 23 only.
  return fallback::makeTempFile(pathTemplate);
#else
  return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
#endif
}

}  // namespace pw
