// A tiny activity scene for the kit and popup tests: a layer that follows the kit's creation
// steps for a given scene row (banner fit, ads, HUD, icon-ad slot) and counts the touches its
// own task handling would see after the HUD checks.
#pragma once

#include <string>
#include <vector>

#include "app/kit.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"

namespace pwtest {

class kit_probe : public pw::Layer {
 public:
  // Runs a probe as the scene, laid out with the kit rows of sceneRow.
  static kit_probe* runAs(const std::string& sceneRow) {
    row_ = sceneRow;
    kit_probe* layer = kit::createLayer<kit_probe>("kit_probe");
    pw::Director::instance().runWithScene(kit::sceneWith(layer, "kit_probe"));
    return layer;
  }

  bool init() override {
    if (!pw::Layer::init()) return false;
    kit::startBannerFit(this);
    kit::levelAds();
    kit::readWindow(m);
    kit::listenTouches(this, &kit_probe::began, &kit_probe::moved, &kit_probe::ended);
    kit::listenKeys(this, &kit_probe::released);
    kit::addHudButtons(this, m, row_);
    kit::iconAdSlot(this, m, row_);
    return true;
  }

  bool began(pw::Touch& t) {
    kit::storeTouch(this, m, t);
    if (!kit::hudChecks(this, m)) return true;
    ++touchesBegan;
    seen.push_back("began " + std::to_string(t.id()));
    return true;
  }
  void moved(pw::Touch& t) {
    kit::storeTouch(this, m, t);
    seen.push_back("moved " + std::to_string(t.id()));
  }
  void ended(pw::Touch& t) {
    kit::storeTouch(this, m, t);
    seen.push_back("ended " + std::to_string(t.id()));
  }
  // What the followed finger holds, as a level says it (true: a piece, as for a level that does
  // not say).
  bool holdsPiece() const { return holding; }
  void released(pw::KeyCode) { kit::backKey(this); }

  // Children at the exit popup's z-order.
  int popups() const {
    int n = 0;
    for (auto* c : children())
      if (c->localZOrder() == kit::kExitPopupZ) ++n;
    return n;
  }

  kit::ActivityMembers m;
  int touchesBegan = 0;
  std::vector<std::string> seen;  // "began 1", "moved 2"...: the touches the handlers got
  bool holding = true;

 private:
  static inline std::string row_;
};

}  // namespace pwtest
