#include "screens/lodingscreen.h"

#include "app/Tavrix.h"
#include "app/parental_gate.h"
#include "engine/actions/action.h"
#include "engine/core/director.h"

namespace {

constexpr const char* kClass = "lodingscreen";

// The fill reveals the picture in 50 ticks of 0.1 s, two percent a tick.
constexpr float kFillTick = 0.1f;
constexpr float kFillStep = 2;
constexpr float kFull = 100;

// The title card turns open, shut and open again, half a second each, after a second's pause.
constexpr float kCardDelay = 1.0f;
constexpr float kCardTurn = 0.5f;

// Where the buttons wait below the window and where they slide up to once the picture is full.
constexpr pw::Vec2 kMoreGamesBelow{900, -120}, kMoreGamesHome{900, 136};
constexpr pw::Vec2 kPlayBelow{674, -200}, kPlayHome{674, 136};
constexpr float kSlideUp = 1.0f;
constexpr float kPulse = 0.5f, kPulseScale = 1.02f;

constexpr const char* kTouchSound = "particals sound 2_FINAL.mp3";

constexpr const char* kBackground = "Loding_Screen_Landscape_Bg.png";
constexpr const char* kPicture = "Loading_Screen_Portrait_Pic.png";
constexpr const char* kLogo = "Loading_Screen_Portrait_Tittle.png";
constexpr const char* kMoreGames = "Loading_Screen_More_Games_Button.png";
constexpr const char* kPlay = "Loading_Screen_play_button.png";

}  // namespace

std::vector<std::string> lodingscreen::pictures() {
  return {kBackground, kPicture, kLogo, kMoreGames, kPlay};
}

pw::Scene* lodingscreen::createScene() {
  return kit::createScene<lodingscreen>(kClass);
}
lodingscreen* lodingscreen::create() {
  return kit::createLayer<lodingscreen>(kClass);
}

bool lodingscreen::init() {
  if (!Layer::init()) return false;
  kit::readWindow(m);

  // Every picture here is scaled per axis, by scaleX and scaleY. The loading picture lies between
  // the background and the logo; it is revealed from the bottom up: only its height grows.
  const kit::LayoutRow background[] = {
      {&title_background, kBackground, {512, 384}},
  };
  const screens::BarRow picture = {.member = &loading_picture,
                                   .image = kPicture,
                                   .at = {1, 319},
                                   .anchor = {0, 0.5f},
                                   .midpoint = {1, -1},
                                   .rate = {0, 1},
                                   .visible = false};
  const kit::LayoutRow front[] = {
      {&title_logo, kLogo, {763, 446}},
      {&m.more_games_button, kMoreGames, kMoreGamesBelow},
      {&play_button, kPlay, kPlayBelow},
  };
  kit::buildLayout(this, background, m.scaleX, m.scaleY);
  screens::buildBar(this, picture, m.scaleX, m.scaleY);
  kit::buildLayout(this, front, m.scaleX, m.scaleY);

  // The logo starts flat (x scale 0) and turns like a card; the fill starts when it is done.
  title_logo->setScale(0, m.scaleY);
  title_logo->runAction(
      pw::sequence(pw::delay(kCardDelay), pw::scaleTo(kCardTurn, m.scaleX, m.scaleY),
                   pw::scaleTo(kCardTurn, 0, m.scaleY), pw::scaleTo(kCardTurn, m.scaleX, m.scaleY),
                   pw::callback([this] { progressbar_fill_start(); })));

  const float u = kit::uniform(m);
  m.more_games_button->runAction(pw::repeatForever(
      pw::sequence(pw::scaleTo(kPulse, kPulseScale * u), pw::scaleTo(kPulse, u))));

  // No icon-ad slot here, and the icon ad stays where it was last put: one that the last run of
  // the game left shown (the process outlives the game on Android) must not stay over the title.
  Tavrix::hideIconAd();

  // The title screen lets touches through: nothing lies below it.
  kit::listenTouches(this, &lodingscreen::onTouchBegan, &lodingscreen::onTouchMoved,
                     &lodingscreen::onTouchEnded, /*swallow=*/false);
  return true;
}

void lodingscreen::progressbar_fill_start() {
  schedule<&lodingscreen::progress_done>(kFillTick);
}

void lodingscreen::progress_done(float) {
  loading_picture->setVisible(true);
  if (loading_picture->percentage() < kFull) {
    loading_picture->setPercentage(loading_picture->percentage() + kFillStep);
    return;
  }
  unschedule<&lodingscreen::progress_done>();
  m.more_games_button->runAction(pw::backOut(pw::moveTo(kSlideUp, kit::design(m, kMoreGamesHome))));
  play_button->runAction(pw::backOut(pw::moveTo(kSlideUp, kit::design(m, kPlayHome))));
}

bool lodingscreen::onTouchBegan(pw::Touch& touch) {
  // Never fitted to a banner, so the layer's space is the GL space.
  kit::storeTouch(this, m, touch);
  if (play_button->boundingBox().containsPoint(m.touch_point)) {
    Tavrix::ShowAlertAD();
    kit::effect(kTouchSound);
    kit::goTo("main_screen");
  }
  if (m.more_games_button->boundingBox().containsPoint(m.touch_point)) {
    kit::effect(kTouchSound);
    kit::moreApps(this);
  }
  return true;
}

void lodingscreen::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
void lodingscreen::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
