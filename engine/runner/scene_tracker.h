// Which scene class is running. A scene made by the game's scene factory carries its class as its
// name; for one that does not, the class is the last one whose layer factory announced itself
// (through the observers) before the running scene changed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/observer.h"

namespace pw::runner {

class SceneTracker : public EngineObserver {
 public:
  SceneTracker();
  ~SceneTracker() override;
  SceneTracker(const SceneTracker&) = delete;
  SceneTracker& operator=(const SceneTracker&) = delete;

  // The running scene's class ("" when nothing runs or nothing was announced).
  std::string current();
  void onScene(const std::string& className) override;

 private:
  // Notices a change of the running scene since the last look.
  void refresh();
  std::string announced_, current_;
  uint64_t sceneId_ = 0;
};

}  // namespace pw::runner
