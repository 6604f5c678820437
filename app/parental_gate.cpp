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

constexpr pw::Vec2 kQuestionAt{512, 470};
constexpr pw::Vec2 kCloseAt{930, 690};
constexpr float kAnswerY = 290;
constexpr float kAnswerWidth = 0.16f;  // of the panel's width
constexpr float kAnswerX[] = {312, 512, 712};
// Wrong answers near the right one, so that none stands out.
constexpr int kNear[] = {-2, -1, 1, 2, 3};

}  // namespace

namespace kit {

namespace {
bool g_forced = false;

pw::Node* sceneOf(pw::Node* node) {
  while (node && node->parent()) node = node->parent();
  return node;
}

}  // namespace

void setParentalGateForced(bool on) {
  g_forced = on;
}

bool parentalGateOn() {
  return g_forced || pw::Settings::instance().getBool(kParentalGateSetting);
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

}  // namespace kit

parental_gate* parental_gate::create() {
  return kit::createLayer<parental_gate>("parental_gate");
}

bool parental_gate::init() {
  if (!pw::Layer::init()) return false;
  kit::ActivityMembers m;
  kit::readWindow(m);
  const int a = 3 + static_cast<int>(pw::Random::next() % 7);
  const int b = 3 + static_cast<int>(pw::Random::next() % 7);
  right_ = a + b;
  const int rightSlot = static_cast<int>(pw::Random::next() % kChoices);
  const int first = static_cast<int>(pw::Random::next() % 5);
  for (int i = 0, wrong = 0; i < kChoices; ++i)
    answers_[i] = i == rightSlot ? right_ : right_ + kNear[(first + 2 * wrong++) % 5];

  const kit::LayoutRow rows[] = {
      {nullptr, "Exit_trans-bg.png", {512, 384}},
      {nullptr, "story-panel.png", kQuestionAt},
      {&close_button, "CloseNormal.png", kCloseAt},
      {&answer_frames[0], "story-panel.png", {kAnswerX[0], kAnswerY}},
      {&answer_frames[1], "story-panel.png", {kAnswerX[1], kAnswerY}},
      {&answer_frames[2], "story-panel.png", {kAnswerX[2], kAnswerY}},
  };
  kit::buildLayout(this, m, rows);
  // The answers sit on narrow cuts of the question's panel.
  for (pw::Sprite* frame : answer_frames) frame->setScaleX(kAnswerWidth * kit::uniform(m));

  auto label = [&](const std::string& text, float size, pw::Vec2 at) {
    pw::Label* l = pw::Label::createWithTTF(text, "arial.ttf", size, pw::Size(),
                                            pw::TextHAlign::Center, pw::TextVAlign::Center);
    if (!l) return;
    l->setPosition(kit::design(m, at));
    l->setScale(kit::uniform(m));
    l->setTextColor({0, 0, 0, 255});
    addChild(l, 1);
  };
  label("Grown-ups: what is " + std::to_string(a) + " + " + std::to_string(b) + "?", 44,
        kQuestionAt);
  for (int i = 0; i < kChoices; ++i)
    label(std::to_string(answers_[i]), 64, {kAnswerX[i], kAnswerY});

  kit::listenTouches(this, &parental_gate::onTouchBegan, &parental_gate::onTouchMoved,
                     &parental_gate::onTouchEnded);
  return true;
}

bool parental_gate::onTouchBegan(pw::Touch& t) {
  pw::Vec2 p = kit::touchInLayer(this, t);
  for (int i = 0; i < kChoices; ++i) {
    if (!answer_frames[i]->boundingBox().containsPoint(p)) continue;
    kit::effect(kit::kButtonTouch);
    bool right = answers_[i] == right_;
    close();
    if (right) passed_ ? passed_() : Tavrix::showMoreApps();
    return true;
  }
  if (close_button->boundingBox().containsPoint(p)) {
    kit::effect(kit::kButtonTouch);
    close();
  }
  return true;  // nothing below the gate sees a touch while it is up
}

void parental_gate::close() {
  // Called from the gate's own touch handler: it goes at the end of the frame, not under it.
  retain();
  removeFromParent();
  pw::AutoreleasePool::instance().add(this);
}
