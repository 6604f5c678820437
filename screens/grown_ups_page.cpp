#include "screens/grown_ups_page.h"

#include <string>

#include "app/grown_ups.h"
#include "engine/text/label.h"

namespace {

constexpr const char* kClass = "grown_ups_page";
constexpr const char* kButton = "story-panel.png";
constexpr const char* kBack = "main_screen";

// The choices are narrow cuts of the story panel with their word on top; a chosen one is in its
// own colours, the others greyed.
constexpr float kChoiceWidth = 0.15f, kWideWidth = 0.3f, kChoiceHeight = 0.55f;
constexpr pw::Color3B kChosen{255, 255, 255}, kNotChosen{140, 140, 140};
constexpr pw::Color4B kOnButton{0, 0, 0, 255}, kOnPage{255, 255, 255, 255};

constexpr float kMusicY = 520, kVolumeY = 410, kProgressY = 300;
constexpr float kFirstX = 560, kSecondX = 720, kThirdX = 880;
constexpr pw::Vec2 kStartOverAt{640, kProgressY};
constexpr pw::Vec2 kQuestionAt{512, 200};
constexpr pw::Vec2 kYesAt{432, 110}, kNoAt{592, 110};

struct Caption {
  const char* text;
  pw::Vec2 at;
  float size;
  bool onButton;  // black on a button, else white on the page
};
// clang-format off
constexpr Caption kCaptions[] = {
    {"For grown-ups",      {512, 640},             48, false},
    {"Music",              {300, kMusicY},         36, false},
    {"Voices and effects", {300, kVolumeY},        36, false},
    {"Progress",           {300, kProgressY},      36, false},
    {"On",                 {kFirstX, kMusicY},     34, true},
    {"Off",                {kSecondX, kMusicY},    34, true},
    {"Off",                {kFirstX, kVolumeY},    34, true},
    {"Low",                {kSecondX, kVolumeY},   34, true},
    {"Full",               {kThirdX, kVolumeY},    34, true},
    {"Start over",         kStartOverAt,           34, true},
};
// clang-format on

constexpr const char* kQuestion = "Lock levels 2 to 7 again?";
constexpr const char* kStartedOver = "Levels 2 to 7 are locked again.";
constexpr const char* kLockedSound = "pop_up_close.mp3";

bool hit(const pw::Sprite* s, pw::Vec2 p) {
  return s->isVisible() && s->boundingBox().containsPoint(p);
}

}  // namespace

pw::Scene* grown_ups_page::createScene() {
  return kit::createScene<grown_ups_page>(kClass);
}
grown_ups_page* grown_ups_page::create() {
  return kit::createLayer<grown_ups_page>(kClass);
}

bool grown_ups_page::init() {
  if (!Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds(/*hideIconAdFirst=*/true);
  kit::readWindow(m);
  kit::listenTouches(this, &grown_ups_page::onTouchBegan, &grown_ups_page::onTouchMoved,
                     &grown_ups_page::onTouchEnded);
  kit::listenKeys(this, &grown_ups_page::onKeyReleased);

  const kit::Start hidden{.visible = false};
  // clang-format off
  const kit::LayoutRow rows[] = {
      {&page_background,   "main-screen-bg.png", {512, 384}},
      {nullptr,            "Exit_trans-bg.png",  {512, 384}},
      {&close_button,      "CloseNormal.png",    {880, 640}},
      {&music_buttons[0],  kButton, {kFirstX, kMusicY}},
      {&music_buttons[1],  kButton, {kSecondX, kMusicY}},
      {&volume_buttons[0], kButton, {kFirstX, kVolumeY}},
      {&volume_buttons[1], kButton, {kSecondX, kVolumeY}},
      {&volume_buttons[2], kButton, {kThirdX, kVolumeY}},
      {&start_over_button, kButton, kStartOverAt},
      {&confirm_yes,       "yes.png", kYesAt, 0.7f, 0, hidden},
      {&confirm_no,        "no.png",  kNoAt,  0.7f, 0, hidden},
  };
  // clang-format on
  kit::buildLayout(this, m, rows);
  const float u = kit::uniform(m);
  for (pw::Sprite* b : music_buttons) b->setScale(kChoiceWidth * u, kChoiceHeight * u);
  for (pw::Sprite* b : volume_buttons) b->setScale(kChoiceWidth * u, kChoiceHeight * u);
  start_over_button->setScale(kWideWidth * u, kChoiceHeight * u);

  auto label = [&](const char* text, float size, pw::Vec2 at, bool onButton) {
    return screens::addCaption(this, m, text, size, at, onButton ? kOnButton : kOnPage);
  };
  for (const Caption& c : kCaptions) label(c.text, c.size, c.at, c.onButton);
  confirm_label = label(kQuestion, 36, kQuestionAt, false);
  started_over_label = label(kStartedOver, 36, kQuestionAt, false);
  if (confirm_label) confirm_label->setVisible(false);
  if (started_over_label) started_over_label->setVisible(false);

  showChoices();
  return true;
}

void grown_ups_page::showChoices() {
  const bool on = kit::musicOn();
  music_buttons[0]->setColor(on ? kChosen : kNotChosen);
  music_buttons[1]->setColor(on ? kNotChosen : kChosen);
  const int chosen = static_cast<int>(kit::effectsVolume());
  for (int i = 0; i < static_cast<int>(volume_buttons.size()); ++i)
    volume_buttons[i]->setColor(i == chosen ? kChosen : kNotChosen);
}

void grown_ups_page::askToStartOver(bool ask) {
  confirm_yes->setVisible(ask);
  confirm_no->setVisible(ask);
  if (confirm_label) confirm_label->setVisible(ask);
  if (ask && started_over_label) started_over_label->setVisible(false);
}

bool grown_ups_page::onTouchBegan(pw::Touch& touch) {
  const pw::Vec2 p = kit::storeTouch(this, m, touch);
  if (hit(close_button, p)) {
    kit::effect(kit::kButtonTouch);
    kit::goTo(kBack);
    return true;
  }
  for (int i = 0; i < static_cast<int>(music_buttons.size()); ++i) {
    if (!hit(music_buttons[i], p)) continue;
    kit::setMusicOn(i == 0);
    kit::applyVolumes();
    kit::effect(kit::kButtonTouch);
  }
  // The button's sound comes after the change, so that the new volume is heard.
  for (int i = 0; i < static_cast<int>(volume_buttons.size()); ++i) {
    if (!hit(volume_buttons[i], p)) continue;
    kit::setEffectsVolume(static_cast<kit::EffectsVolume>(i));
    kit::applyVolumes();
    kit::effect(kit::kButtonTouch);
  }
  if (hit(start_over_button, p)) {
    kit::effect(kit::kButtonTouch);
    askToStartOver(true);
  }
  if (hit(confirm_yes, p)) {
    kit::startOver();
    askToStartOver(false);
    if (started_over_label) started_over_label->setVisible(true);
    kit::effect(kLockedSound);
  } else if (hit(confirm_no, p)) {
    kit::effect(kit::kButtonTouch);
    askToStartOver(false);
  }
  showChoices();
  return true;
}

void grown_ups_page::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
void grown_ups_page::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

void grown_ups_page::onKeyReleased(pw::KeyCode) {
  kit::goTo(kBack);
}
