// What the front-end screen tests share on top of the scene harness: the running screen's layer
// by class, absolute game times, and the ad calls as a list of method names.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/scene_harness.h"

namespace pwtest {

class ScreenTest : public SceneHarness {
 protected:
  static constexpr double kOneFrame = 1.0 / 60;

  // The running scene's layer as its class, or null when another class is running.
  template <class T>
  T* screen() const {
    pw::Scene* s = pw::Director::instance().runningScene();
    if (!s) return nullptr;
    for (pw::Node* child : s->children())
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }

  // A window of w x h pixels with no design resolution, so the screens see w x h themselves: on
  // one that is not 4:3 a picture placed or scaled by the wrong factor shows.
  void bareWindow(float w, float h) {
    pw::Director::instance().setView(std::make_unique<pw::View>("test", pw::Size(w, h)));
    Device_Resosultion_Height = h;
  }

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
