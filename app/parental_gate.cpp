#include "app/parental_gate.h"

#include <string>

#include "app/Tavrix.h"
#include "app/kit.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/storage/settings.h"
#include "engine/text/label.h"

namespace {

// The panel and the keypad keep to the middle of the screen: clear of the top banner (at most
// 90 pixels), the rectangle banner in the bottom-right corner and the icon ads in the corners.
constexpr pw::Vec2 kQuestionAt{512, 600};
constexpr float kQuestionWidth = 0.75f;  // of the panel picture's width
constexpr pw::Vec2 kCloseAt{800, 600};
constexpr pw::Vec2 kEntryAt{512, 505};
constexpr pw::Vec2 kHintAt{470, 75};
// Keys are narrow cuts of the panel picture, in a phone's keypad order, OK beside the 0.
constexpr float kKeyWidth = 0.1f, kKeyHeight = 0.6f;
constexpr float kKeyX[] = {412, 512, 612};
constexpr float kKeyY[] = {420, 330, 240, 150};
constexpr pw::Vec2 kZeroAt{kKeyX[1], kKeyY[3]};
constexpr pw::Vec2 kOkAt{kKeyX[2], kKeyY[3]};
constexpr int kLowest = 21, kHighest = 99;

constexpr const char* kHint = "then hold OK for two seconds";
constexpr const char* kWrong = "Not quite. Wait a moment, then try again.";

pw::Vec2 keyAt(int digit) {
  if (digit == 0) return kZeroAt;
  return {kKeyX[(digit - 1) % 3], kKeyY[(digit - 1) / 3]};
}

double now() {
  return pw::Director::instance().time();
}

// Game time is a sum of frame steps: two seconds of 1/60 s frames may fall short of 2.0 by the
// sum's rounding.
constexpr double kSameTime = 1e-6;

}  // namespace

namespace kit {

namespace {
bool g_forced = false;
// Game time of the last wrong answer. A clock that went back (a fresh engine) leaves no lock.
double g_lockedFrom = -1;

pw::Node* sceneOf(pw::Node* node) {
  while (node && node->parent()) node = node->parent();
  return node;
}

bool lockedNow() {
  if (g_lockedFrom < 0) return false;
  double since = now() - g_lockedFrom;
  return since >= 0 && since < kParentalGateLockSeconds - kSameTime;
}
}  // namespace

void setParentalGateForced(bool on) {
  g_forced = on;
}

// The setting is read again on each call, so a change counts from the next request on.
bool parentalGateOn() {
  return g_forced || pw::Settings::instance().getBool(kParentalGateSetting);
}

void clearParentalGateLock() {
  g_lockedFrom = -1;
}

std::string numberInWords(int n) {
  static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                      "fifty", "sixty", "seventy", "eighty", "ninety"};
  static const char* const kOnes[] = {"",     "one", "two",   "three", "four",
                                      "five", "six", "seven", "eight", "nine"};
  if (n < 20 || n > 99) return std::to_string(n);
  std::string words = kTens[n / 10];
  if (n % 10) words = words + "-" + kOnes[n % 10];
  return words;
}

void moreApps(pw::Node* from) {
  if (!parentalGateOn() || !sceneOf(from)) {
    Tavrix::showMoreApps();
    return;
  }
  askGrownUp(from, [] { Tavrix::showMoreApps(); });
}

void askGrownUp(pw::Node* from, std::function<void()> passed) {
  pw::Node* scene = sceneOf(from);
  if (!scene || scene->childByName("parental_gate")) return;  // nowhere, or already asking
  if (parental_gate* gate = parental_gate::create()) {
    gate->onPassed(std::move(passed));
    scene->addChild(gate, kParentalGateZ);
  }
}

void lockParentalGate() {
  g_lockedFrom = now();
}

}  // namespace kit

parental_gate* parental_gate::create() {
  return kit::createLayer<parental_gate>("parental_gate");
}

bool parental_gate::locked() const {
  return kit::lockedNow();
}

bool parental_gate::init() {
  if (!pw::Layer::init()) return false;
  kit::ActivityMembers m;
  kit::readWindow(m);
  right_ = kLowest + static_cast<int>(pw::Random::next() % (kHighest - kLowest + 1));

  pw::Sprite* panel = nullptr;
  const kit::LayoutRow rows[] = {
      {nullptr, "Exit_trans-bg.png", {512, 384}},
      {&panel, "story-panel.png", kQuestionAt},
      {&close_button, "CloseNormal.png", kCloseAt},
      {&ok_key, "story-panel.png", kOkAt},
  };
  kit::buildLayout(this, m, rows);
  panel->setScaleX(kQuestionWidth * kit::uniform(m));
  auto shapeKey = [&](pw::Sprite* key) {
    key->setScale(kKeyWidth * kit::uniform(m), kKeyHeight * kit::uniform(m));
  };
  shapeKey(ok_key);
  for (int d = 0; d < kDigits; ++d) {
    const kit::LayoutRow key[] = {{&digit_keys[d], "story-panel.png", keyAt(d)}};
    kit::buildLayout(this, m, key);
    shapeKey(digit_keys[d]);
  }

  auto label = [&](const std::string& text, float size, pw::Vec2 at) {
    pw::Label* l = pw::Label::createWithTTF(text, "arial.ttf", size, pw::Size(),
                                            pw::TextHAlign::Center, pw::TextVAlign::Center);
    if (!l) return l;
    l->setPosition(kit::design(m, at));
    l->setScale(kit::uniform(m));
    l->setTextColor({0, 0, 0, 255});
    addChild(l, 1);
    return l;
  };
  label("Grown-ups: type " + kit::numberInWords(right_), 40, kQuestionAt);
  for (int d = 0; d < kDigits; ++d) label(std::to_string(d), 56, keyAt(d));
  label("OK", 44, kOkAt);
  entry_label = label("", 64, kEntryAt);
  if (entry_label) entry_label->setTextColor({255, 255, 255, 255});
  hint_label = label(locked() ? kWrong : kHint, 30, kHintAt);
  if (hint_label) hint_label->setTextColor({255, 255, 255, 255});
  showEntry();

  kit::listenTouches(this, &parental_gate::onTouchBegan, &parental_gate::onTouchMoved,
                     &parental_gate::onTouchEnded);
  return true;
}

bool parental_gate::onTouchBegan(pw::Touch& t) {
  pw::Vec2 p = kit::touchInLayer(this, t);
  holdFrom_ = -1;
  if (close_button->boundingBox().containsPoint(p)) {
    kit::effect(kit::kButtonTouch);
    close();
    return true;
  }
  if (locked()) return true;
  if (hint_label) hint_label->setString(kHint);
  if (ok_key->boundingBox().containsPoint(p)) {
    kit::effect(kit::kButtonTouch);
    holdFrom_ = now();
    return true;
  }
  for (int d = 0; d < kDigits; ++d) {
    if (!digit_keys[d]->boundingBox().containsPoint(p)) continue;
    kit::effect(kit::kButtonTouch);
    type(d);
    break;
  }
  return true;  // nothing below the gate sees a touch while it is up
}

void parental_gate::onTouchMoved(pw::Touch& t) {
  // A hold is a press that stays on OK.
  if (holdFrom_ >= 0 && !ok_key->boundingBox().containsPoint(kit::touchInLayer(this, t)))
    holdFrom_ = -1;
}

void parental_gate::onTouchEnded(pw::Touch& t) {
  bool held = holdFrom_ >= 0 && now() - holdFrom_ >= kit::kParentalGateHoldSeconds - kSameTime &&
              ok_key->boundingBox().containsPoint(kit::touchInLayer(this, t));
  holdFrom_ = -1;
  if (held && !locked()) submit();
}

void parental_gate::type(int digit) {
  // Two digits make an answer; a third one starts the next.
  if (typed_.size() >= 2) typed_.clear();
  typed_ += static_cast<char>('0' + digit);
  showEntry();
}

void parental_gate::submit() {
  if (typed_.size() < 2) return;
  if (typed_ == std::to_string(right_)) {
    close();
    passed_ ? passed_() : Tavrix::showMoreApps();
    return;
  }
  kit::lockParentalGate();
  typed_.clear();
  showEntry();
  if (hint_label) hint_label->setString(kWrong);
}

void parental_gate::showEntry() {
  if (!entry_label) return;
  std::string shown;
  for (size_t i = 0; i < 2; ++i) shown += i < typed_.size() ? typed_.substr(i, 1) + " " : "_ ";
  entry_label->setString(shown.substr(0, shown.size() - 1));
}

void parental_gate::close() {
  // Called from the gate's own touch handler: it goes at the end of the frame, not under it.
  retain();
  // Drops the parent's reference; the one taken by retain() is what keeps this object valid here,
  // and the pool releases it later.
  removeFromParent();
  pw::AutoreleasePool::instance().add(this);
}
