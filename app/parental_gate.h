// The parental gate: an optional grown-up's question in front of the more-apps page, so that a
// child does not leave the game for a store page by a stray tap. Off unless the stored setting
// "parental_gate" is true or the platform turned it on for the run (the desktop's
// --parental-gate); while off, more games opens the page at once, as it always has.
//
// The gate is a layer over the whole running scene: a sum of two numbers from 3 to 9 and three
// answers. The right one opens the page; a wrong one or the close button only closes the gate.
// It swallows every touch while it is up and runs no actions, so it works over a paused scene
// (the exit popup's more button) too.
#pragma once

#include <functional>

#include "engine/scene/scene.h"

namespace pw {
class Label;
class Sprite;
class Touch;
}  // namespace pw

namespace kit {

inline constexpr const char* kParentalGateSetting = "parental_gate";
inline constexpr int kParentalGateZ = 200;

// The platform's switch for this run (the stored setting is read as well).
void setParentalGateForced(bool on);
bool parentalGateOn();
// The more-games action of every screen: the more-apps page, behind the gate when it is on
// (then put over the whole scene that `from` is in).
void moreApps(pw::Node* from);
// Anything else that is for grown-ups only (their page): the gate over the whole scene that
// `from` is in, whatever the switch says; `passed` runs when a grown-up has answered it.
void askGrownUp(pw::Node* from, std::function<void()> passed);

}  // namespace kit

class parental_gate : public pw::Layer {
 public:
  static parental_gate* create();
  bool init() override;

  int rightAnswer() const { return right_; }
  // What a right answer opens (the more-apps page unless told otherwise).
  void onPassed(std::function<void()> passed) { passed_ = std::move(passed); }

 private:
  bool onTouchBegan(pw::Touch& t);
  void onTouchMoved(pw::Touch&) {}
  void onTouchEnded(pw::Touch&) {}
  void close();

  static constexpr int kChoices = 3;
  pw::Sprite* close_button = nullptr;
  pw::Sprite* answer_frames[kChoices] = {};
  int answers_[kChoices] = {};
  int right_ = 0;
  std::function<void()> passed_;
};
