// The parental gate: a grown-up's question in front of the more-apps page, so that a child does
// not leave the game for a store page. Off unless the stored setting "parental_gate" is true or
// the platform turned it on (Android always does; the desktop with --parental-gate); while off,
// more games opens the page at once.
//
// The gate is a layer over the whole running scene. It asks for a number from 21 to 99 written in
// words ("forty-seven"), typed on a keypad of ten digits, then a press on OK held for two seconds
// and let go on it. A pre-reader cannot read the number, a random tap gets the two digits right
// once in a hundred, and no quick tap or swipe counts as the hold. A wrong answer locks the keypad
// for ten seconds of game time, also for a gate opened again in that time. The close button only
// closes it. It swallows every touch while it is up and runs no actions or timers (the hold is
// timed from the press to the release), so it works over a paused scene (the exit popup's more
// button) too. Its controls stay in the middle of the screen, clear of every ad rectangle.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/scene.h"

namespace pw {
class Label;
class Sprite;
class Touch;
}  // namespace pw

namespace kit {

inline constexpr const char* kParentalGateSetting = "parental_gate";
inline constexpr int kParentalGateZ = 200;
inline constexpr double kParentalGateHoldSeconds = 2;
inline constexpr double kParentalGateLockSeconds = 10;

// The platform's switch for this run (the stored setting is read as well).
void setParentalGateForced(bool on);
bool parentalGateOn();
// The more-games action of every screen: the more-apps page, behind the gate when it is on
// (then put over the whole scene that `from` is in).
void moreApps(pw::Node* from);
// Anything else that is for grown-ups only (their page): the gate over the whole scene that
// `from` is in, whatever the switch says; `passed` runs when a grown-up has answered it.
void askGrownUp(pw::Node* from, std::function<void()> passed);
// The number 21 to 99 in words, as the gate asks for it ("forty-seven").
std::string numberInWords(int n);
// Forgets a lock left by a wrong answer (a fresh engine in the tests).
void clearParentalGateLock();
// Locks the keypad of every gate for kParentalGateLockSeconds from now (a wrong answer).
void lockParentalGate();

}  // namespace kit

class parental_gate : public pw::Layer {
 public:
  static parental_gate* create();
  bool init() override;

  int rightAnswer() const { return right_; }
  // What a right answer opens (the more-apps page unless told otherwise).
  void onPassed(std::function<void()> passed) { passed_ = std::move(passed); }
  const std::string& typed() const { return typed_; }
  bool locked() const;

 private:
  bool onTouchBegan(pw::Touch& t);
  void onTouchMoved(pw::Touch& t);
  void onTouchEnded(pw::Touch& t);
  void type(int digit);
  void submit();
  void showEntry();
  void close();

  static constexpr int kDigits = 10;
  pw::Sprite* close_button = nullptr;
  pw::Sprite* ok_key = nullptr;
  pw::Sprite* digit_keys[kDigits] = {};
  pw::Label* entry_label = nullptr;
  pw::Label* hint_label = nullptr;
  int right_ = 0;
  std::function<void()> passed_;
  std::string typed_;
  double holdFrom_ = -1;  // game time of a press on OK still held on it; -1: none
};
