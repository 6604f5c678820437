// The one place through which the engine reports what it did: scene changes, audio calls,
// settings writes, director state and log lines. The runner writes these into its trace and
// tests assert on them. Observers are called synchronously on the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pw {

struct AudioEvent {
  std::string channel;  // "music" or "effect"
  std::string op;    // play, stop, pause, resume, volume, stop_all, pause_all, resume_all, preload
  std::string file;  // empty where it does not apply
  std::optional<bool> loop;
  std::optional<unsigned> id;
  std::optional<float> value;
};

class EngineObserver {
 public:
  virtual ~EngineObserver() = default;
  virtual void onScene(const std::string& /*className*/) {}
  virtual void onAudio(const AudioEvent& /*e*/) {}
  virtual void onSetting(const std::string& /*op*/, const std::string& /*key*/, bool /*value*/) {}
  virtual void onDirector(const std::string& /*op*/) {}
  virtual void onLog(const std::string& /*msg*/) {}
  // A call across the native bridge. args is a JSON array text; ret is the answer of a query
  // (empty for void calls); found is false when the method could not be looked up.
  virtual void onAd(const std::string& /*method*/, const std::string& /*sig*/,
                    const std::string& /*argsJson*/, const std::optional<std::string>& /*ret*/,
                    bool /*found*/) {}
};

// Registry of observers; the engine's subsystems call the notify functions.
class Observers {
 public:
  static void add(EngineObserver* o);
  static void remove(EngineObserver* o);
  static void scene(const std::string& className);
  static void audio(const AudioEvent& e);
  static void setting(const std::string& op, const std::string& key, bool value);
  static void director(const std::string& op);
  static void log(const std::string& msg);
  static void ad(const std::string& method, const std::string& sig, const std::string& argsJson,
                 const std::optional<std::string>& ret, bool found);
};

}  // namespace pw
