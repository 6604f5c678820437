/*
 * Passes each engine report to the registered observers in the order they were added, before the
 * reporting call returns. The notify functions share one list and differ only in the hook they
 * call. Log lines take the same route after standard error.
 */
#include "engine/core/observer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"

namespace pw {

namespace {
std::vector<EngineObserver*>& list() {
  static std::vector<EngineObserver*> v;
  return v;
}
bool g_quiet = false;

template <class F>
void each(F&& f) {
  // Copy: an observer may unregister itself while being notified.
  auto copy = list();
  // An observer added during the pass is not in the copy, while one removed during it is still
  // called and so must stay alive until the pass ends.
  for (auto* o : copy) f(o);
}
}  // namespace

void Observers::add(EngineObserver* o) {
  list().push_back(o);
}
void Observers::remove(EngineObserver* o) {
  // Removes every matching entry, so an observer added twice is gone after one call.
  std::erase(list(), o);
}
void Observers::scene(const std::string& n) {
  each([&](auto* o) { o->onScene(n); });
}
void Observers::audio(const AudioEvent& e) {
  each([&](auto* o) { o->onAudio(e); });
}
void Observers::setting(const std::string& op, const std::string& k, bool v) {
  each([&](auto* o) { o->onSetting(op, k, v); });
}
void Observers::director(const std::string& op) {
  each([&](auto* o) { o->onDirector(op); });
}
void Observers::log(const std::string& m) {
  each([&](auto* o) { o->onLog(m); });
}

void Observers::ad(const std::string& method, const std::string& sig, const std::string& args,
                   const std::optional<std::string>& ret, bool found) {
  each([&](auto* o) { o->onAd(method, sig, args, ret, found); });
}

void logLine(const std::string& msg) {
  // Quiet mode affects standard error only; observers still get the line.
  if (!g_quiet) std::fprintf(stderr, "%s\n", msg.c_str());
  Observers::log(msg);
}
void setLogQuiet(bool quiet) {
  g_quiet = quiet;
}

}  // namespace pw
