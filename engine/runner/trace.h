// The runner's trace: one JSON object a line, each starting with the game time ("t", seconds,
// 3 decimals), the frame ("f") and the kind ("ev"), then the event's fields (docs/runner.md).
// While it exists the writer hears every engine event through the observers; the runner adds
// touches, keys, script lines, dumps and the closing line. Lines are written in the order the
// events happen, so the trace of a run is the same byte for byte every time.
#pragma once

#include <ostream>
#include <string>

#include "engine/core/math.h"
#include "engine/core/observer.h"

namespace pw {
class Scene;
}

namespace pw::runner {

class TraceWriter : public EngineObserver {
 public:
  explicit TraceWriter(std::ostream& out);
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // `id` is written for every finger but the first (id 0).
  void touch(int id, const char* op, Vec2 designPoint, bool toGame);
  void key(const char* key, bool toGame);
  void script(int line, const std::string& text);
  // The running scene's node tree, in drawing order.
  void dump(const std::string& sceneClass, Scene* scene);
  void exit(int status, const std::string& reason);
  // A line could not be written (a full disk): what went wrong, "" while all is well.
  const std::string& writeError() const { return writeError_; }

  void onScene(const std::string& className) override;
  void onAudio(const AudioEvent& e) override;
  void onSetting(const std::string& op, const std::string& key, bool value) override;
  void onDirector(const std::string& op) override;
  void onLog(const std::string& msg) override;
  void onAd(const std::string& method, const std::string& sig, const std::string& argsJson,
            const std::optional<std::string>& ret, bool found) override;

 private:
  // Starts a line: {"t":...,"f":...,"ev":"<ev>"
  std::string begin(const char* ev) const;
  void end(std::string& line);

  std::ostream& out_;
  std::string writeError_;
};

}  // namespace pw::runner
