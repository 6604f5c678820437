#pragma once
// What a platform's standard library lacks, in one place. The Android NDK's libc++ has no
// std::jthread and no floating-point std::from_chars; bionic has mkostemp only from API 23.
// Code everywhere calls these names; each picks the standard call where the library has it and a
// fallback of the same contract where it does not. The fallbacks are always compiled (the
// `fallback` namespace), so the desktop tests hold them to the standard calls' results.

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <version>

namespace pw {

// A thread joined when it goes out of scope (std::jthread without the stop token). A
// default-made one holds no thread.
class JoiningThread {
 public:
  JoiningThread() = default;
  template <class F>
  explicit JoiningThread(F&& f) : thread_(std::forward<F>(f)) {}
  JoiningThread(JoiningThread&&) = default;
  JoiningThread& operator=(JoiningThread&& other) noexcept {
    if (this != &other) {
      if (thread_.joinable()) thread_.join();
      thread_ = std::move(other.thread_);
    }
    return *this;
  }
  ~JoiningThread() {
    if (thread_.joinable()) thread_.join();
  }

  bool joinable() const { return thread_.joinable(); }
  void join() { thread_.join(); }

 private:
  std::thread thread_;
};

namespace fallback {

// std::from_chars for a double in the general format, locale-free: an optional '-', digits with
// an optional point and an optional exponent, or "inf", "infinity", "nan" (any case). No leading
// '+' or space, as the standard call. A value out of range gives result_out_of_range and leaves
// `value` as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// std::to_chars for a float or double with no format: the shortest text that reads back as the
// same value, in fixed or scientific notation, whichever is shorter (fixed on a tie).
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

// mkostemp(path, O_CLOEXEC) from mkstemp and fcntl.
int makeTempFile(std::string& pathTemplate);

}  // namespace fallback

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
#else
inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return fallback::fromChars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
  return fallback::toChars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, float value) {
  return fallback::toChars(first, last, value);
}
#endif

// Opens a new file from a template ending in "XXXXXX" (replaced in place), close-on-exec;
// returns its descriptor, or -1 with errno set.
int makeTempFile(std::string& pathTemplate);

// Lowers the calling thread's scheduling priority (nice 10 on Linux and Android, where each
// thread has its own), so that work in the background takes the time the frame loop and the GL
// rasteriser leave; a no-op where threads have no priority of their own to set.
void lowerThreadPriority();

// Whole-text forms: true when all of `s` is one number.
inline bool parseWhole(std::string_view s, double& out) {
  auto r = fromChars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace pw
