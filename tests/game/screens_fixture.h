// What the front-end screen tests share on top of the scene harness (and running_scene.h):
// absolute game times, and the ad calls as a list of method names.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/running_scene.h"
#include "tests/game/scene_harness.h"

namespace pwtest {

class ScreenTest : public SceneHarness {
 protected:
  static constexpr double kOneFrame = 1.0 / 60;

  // Runs frames until `seconds` of game time have gone since the start.
  void stepTo(double seconds) {
    const long target = std::lround(seconds * 60);
    const long now = static_cast<long>(pw::Director::instance().frame());
    if (target > now) stepFrames(static_cast<int>(target - now));
  }
  double now() const { return pw::Director::instance().time(); }

  // Runs frame by frame until cond holds and returns the game time then (-1 if not by `limit`).
  // A stated moment T holds to the frame when this returns within one frame of T.
  double timeWhen(const std::function<bool()>& cond, double limit) {
    while (!cond()) {
      if (now() > limit) return -1;
      stepFrames(1);
    }
    return now();
  }

  // The bridge's void calls since the last clearEvents(), by method name (queries left out).
  std::vector<std::string> adCalls() {
    std::vector<std::string> out;
    for (const auto& e : log().events)
      if (e.kind == "ad" && e.op.back() == 'V') out.push_back(e.name);
    return out;
  }
  // What was heard and asked for since the last clearEvents(), in order: the sound effects
  // played, the bridge's void calls and the scenes made, by name.
  std::vector<std::string> soundsAdsAndScenes() {
    std::vector<std::string> out;
    for (const auto& e : log().events)
      if ((e.kind == "effect" && e.op == "play") || (e.kind == "ad" && e.op.back() == 'V') ||
          e.kind == "scene")
        out.push_back(e.name);
    return out;
  }
  // Game time of the first ad call of a method, or -1.
  double adTime(const std::string& method) {
    for (const auto& e : log().events)
      if (e.kind == "ad" && e.name == method) return e.time;
    return -1;
  }

  // Taps the middle of a node's current box.
  void tapNode(const pw::Node* node) {
    const pw::Rect box = node->boundingBox();
    tap(box.midX(), box.midY());
  }
};

}  // namespace pwtest
