// The asset pack may arrive in parts after the game has started: the web page fetches each
// level's files when the level is first wanted. The platform that loads it so installs a gate;
// the game opens scenes through whenIn, so that a scene whose files are still on their way opens
// once they are in (the platform holds touches meanwhile). Without a gate every scene opens at
// once.
#pragma once

#include <functional>
#include <string>

namespace pw {

class PackParts {
 public:
  using Then = std::function<void()>;
  // Runs `then` at once when the scene class's files are in, else once they are (or never, when
  // they cannot be fetched: the gate reports that).
  using Gate = std::function<void(const std::string& sceneClass, Then then)>;
  static void setGate(Gate gate);
  static void whenIn(const std::string& sceneClass, Then then);
};

}  // namespace pw
