#include "ads/Exit_PopUp_Ad_View.h"

#include "app/Tavrix.h"
#include "app/globals.h"
#include "app/kit.h"
#include "app/parental_gate.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/text/label.h"

namespace {
// The popup shows the rectangle banner in the bottom-right corner, a 300 x 250 medium rectangle
// over x 724 to 1024 and y 0 to 250 of the design space. The question is centred in the band to
// its left, at a size whose longer line fits there, so that no word of it is under the banner.
constexpr pw::Vec2 kQuestionAt{362, 100};
constexpr float kQuestionSize = 44;
// The buttons' column stands a little higher than (907, 618 / 487 / 357), so that the More
// button clears the rectangle banner with a margin: 250 pixels are 267 design points on a
// 1280 x 720 window, and a 90-pixel banner has the level (with the popup in it) drawn at 7/8 of
// its height. Each old point still lies on its button.
constexpr pw::Vec2 kYesAt{907, 630}, kNoAt{907, 505}, kMoreAt{907, 380};

pw::Button* addButton(pw::Layer* layer, const kit::ActivityMembers& m, const char* image,
                      pw::Vec2 at) {
  pw::Button* b = pw::Button::create(image, image, "");
  b->setAnchorPoint({0.5f, 0.5f});
  b->setPosition(kit::design(m, at));
  layer->addChild(b, 0);
  return b;
}
}  // namespace

Exit_PopUp_Ad_View* Exit_PopUp_Ad_View::create() {
  return kit::createLayer<Exit_PopUp_Ad_View>("Exit_PopUp_Ad_View");
}

bool Exit_PopUp_Ad_View::init() {
  if (!pw::Layer::init()) return false;
  open_check = 1;
  open_ = true;
  // Key handling is on for this layer but does nothing: the level's own handler sees open_check.
  kit::listenKeys(this, &Exit_PopUp_Ad_View::onKeyReleased);

  kit::ActivityMembers m;
  kit::readWindow(m);
  win_size = m.win_size;
  scaleX = m.scaleX;
  scaleY = m.scaleY;

  // A popup opened in the frame its level is being replaced goes with the level at the end of
  // the frame: its ads would stay over the next scene (the rectangle over level selection).
  if (!pw::Director::instance().pendingScene()) {
    Tavrix::hideIconAd();
    Tavrix::hideBannerAds();
    Tavrix::showRectangleBanner(Tavrix::kRectangleBottomRight);
  }

  exit_dimmer = addButton(this, m, "Exit_trans-bg.png", {512, 384});
  exit_message = pw::Label::createWithTTF(" Are you Sure you want to exit?", "Arial", kQuestionSize,
                                          pw::Size(), pw::TextHAlign::Center, pw::TextVAlign::Top);
  exit_message->setString("All Changes will be lost. \n Are you Sure you want to exit?");
  exit_message->setAnchorPoint({0.5f, 0.5f});
  exit_message->setPosition(kit::design(m, kQuestionAt));
  exit_message->setScale(scaleX, scaleY);
  addChild(exit_message, 0);
  yes_button = addButton(this, m, "yes.png", kYesAt);
  no_button = addButton(this, m, "no.png", kNoAt);
  more_button = addButton(this, m, "more-games-btn.png", kMoreAt);

  exit_dimmer->addTouchEventListener(
      [this](pw::Button* s, pw::TouchEventType t) { touchEvent(s, t); });
  yes_button->addTouchEventListener(
      [this](pw::Button* s, pw::TouchEventType t) { Yes_touchEvent(s, t); });
  no_button->addTouchEventListener(
      [this](pw::Button* s, pw::TouchEventType t) { No_touchEvent(s, t); });
  more_button->addTouchEventListener(
      [this](pw::Button* s, pw::TouchEventType t) { More_touchEvent(s, t); });

  kit::listenTouches(this, &Exit_PopUp_Ad_View::onTouchBegan, &Exit_PopUp_Ad_View::onTouchMoved,
                     &Exit_PopUp_Ad_View::onTouchEnded, false);
  return true;
}

Exit_PopUp_Ad_View::~Exit_PopUp_Ad_View() {
  if (!open_) return;
  // The level went away under the open popup: nothing is left to close it, so what opening it
  // paused is undone here (the director resumes a new scene by itself).
  open_check = 0;
  pw::Audio::resumeBackgroundMusic();
  pw::Audio::resumeAllEffects();
}

void Exit_PopUp_Ad_View::touchEvent(pw::Button*, pw::TouchEventType) {}

void Exit_PopUp_Ad_View::Yes_touchEvent(pw::Button*, pw::TouchEventType type) {
  if (type != pw::TouchEventType::Began) return;
  open_ = false;
  Tavrix::showBannerAdsTop();
  Tavrix::hideRectangleBanner();
  pw::Audio::pauseAllEffects();
  // The Yes button is running this very callback: its children are kept until the frame ends so
  // that nothing is freed under the button's feet.
  for (pw::Node* child : children()) {
    child->retain();
    pw::AutoreleasePool::instance().add(child);
  }
  removeAllChildren();
  exit_dimmer = yes_button = no_button = more_button = nullptr;
  exit_message = nullptr;
  pw::Director::instance().resume();
  // The music stays paused until level selection starts it again.
  kit::goTo("level_screen");
  open_check = 0;
}

void Exit_PopUp_Ad_View::No_touchEvent(pw::Button*, pw::TouchEventType type) {
  if (type != pw::TouchEventType::Began || !open_) return;
  open_ = false;
  Tavrix::hideRectangleBanner();
  Tavrix::showBannerAdsTop();
  // The icon comes back only to a level that has a slot for it (the homework level has none).
  if (parent() && kit::iconAdRow(parent()->name()) && Tavrix::isIconADLoaded()) {
    int h = kit::bannerHeightOnScreen();
    if (h >= kit::kMinBannerForIcon && Device_Resosultion_Height > 0) {
      float x = StoreiconadX * scaleX;
      float y =
          (StoreiconadY - (StoreiconadY * static_cast<float>(h)) / Device_Resosultion_Height) *
          scaleY;
      Tavrix::showIconAd(x, y, kit::kIconAdSize, kit::kIconAdSize);
    }
  }
  open_check = 0;
  // The popup leaves the level with its nodes and listeners, so that closing it again and again
  // costs nothing. The No button is running this very callback: the popup is kept until the frame
  // ends so that nothing is freed under the button's feet.
  retain();
  pw::AutoreleasePool::instance().add(this);
  removeFromParent();
  pw::Audio::resumeBackgroundMusic();
  pw::Audio::resumeAllEffects();
  pw::Director::instance().resume();
  open_check = 0;
}

void Exit_PopUp_Ad_View::More_touchEvent(pw::Button*, pw::TouchEventType type) {
  if (type != pw::TouchEventType::Began) return;
  kit::moreApps(this);
}

bool Exit_PopUp_Ad_View::onTouchBegan(pw::Touch& touch) {
  touch_point = kit::touchInLayer(this, touch);
  return true;
}

void Exit_PopUp_Ad_View::onTouchMoved(pw::Touch& touch) {
  touch_point = kit::touchInLayer(this, touch);
}

void Exit_PopUp_Ad_View::onTouchEnded(pw::Touch& touch) {
  touch_point = kit::touchInLayer(this, touch);
}

void Exit_PopUp_Ad_View::onKeyReleased(pw::KeyCode) {}
