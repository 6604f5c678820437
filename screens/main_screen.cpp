#include "screens/main_screen.h"

#include "app/Tavrix.h"
#include "app/parental_gate.h"
#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"

namespace {

constexpr const char* kClass = "main_screen";

// The ball hops on its own spot once a second for ever.
constexpr float kBallHop = 1.0f, kBallHeight = 70;

// The play button waits a second off the left edge, then jumps four times and spins twice on its
// way to its place, pulsing all the while.
constexpr pw::Vec2 kPlayStart{-80, 101}, kPlayHome{813, 101};
constexpr float kPlayDelay = 1.0f, kPlayTravel = 4.0f, kPlaySpin = 720, kPlayHeight = 50;
constexpr int kPlayJumps = 4;
constexpr float kPulse = 0.5f, kPulseScale = 1.1f;

constexpr float kIdle = screens::kSkeletonTimeScale;

constexpr const char* kPlaySound = "coloring_selected.mp3";

// The grown-ups' button: a small cut of the story panel with a word on it, in the top corner
// under the banner, where the play button never goes and a pre-reader sees nothing to play with.
constexpr pw::Vec2 kGrownUpsAt{955, 712};
constexpr float kGrownUpsWidth = 0.13f, kGrownUpsHeight = 0.32f, kGrownUpsText = 22;
constexpr float kMusicRestartDelay = 0.2f;

}  // namespace

pw::Scene* main_screen::createScene() {
  return kit::createScene<main_screen>(kClass);
}
main_screen* main_screen::create() {
  return kit::createLayer<main_screen>(kClass);
}

bool main_screen::init() {
  if (!Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds();
  pw::Audio::stopAllEffects();
  pw::ImageCache::instance().purge();
  kit::readWindow(m);
  kit::listenTouches(this, &main_screen::onTouchBegan, &main_screen::onTouchMoved,
                     &main_screen::onTouchEnded);
  kit::listenKeys(this, &main_screen::onKeyReleased);

  // All at z-order 0 in this order; the two skeletons stand between the pictures.
  using kit::LayoutRow, kit::SkeletonRow;
  // clang-format off
  const screens::Row rows[] = {
    LayoutRow   {&menu_background, "main-screen-bg.png", {512, 384}},
    SkeletonRow {&menu_mother, "main-screen-mother", {538, 573}, 1, 0, kIdle, "main-screen-mother"},
    LayoutRow   {&menu_table, "main-screen-table.png", {552, 158}},
    LayoutRow   {&menu_ball, "main-screen-ball.png", {396, 64}},
    SkeletonRow {&menu_boy, "main-screen-boy", {138, 351}, 1, 0, kIdle, "main-screen-car"},
    LayoutRow   {&play_button, "play-btn.png", kPlayStart},
    LayoutRow   {&m.more_games_button, "more-games-btn.png", {980, 43}, 0.6f},
    LayoutRow   {&grown_ups_button, "story-panel.png", kGrownUpsAt},
  };
  // clang-format on
  screens::buildRows(this, m, rows);
  addGrownUpsButton();

  menu_ball->runAction(
      pw::repeatForever(pw::jumpTo(kBallHop, menu_ball->position(), kBallHeight, 1)));

  const float u = kit::uniform(m);
  play_button->runAction(pw::sequence(
      pw::delay(kPlayDelay),
      pw::spawn(pw::rotateBy(kPlayTravel, kPlaySpin),
                pw::jumpTo(kPlayTravel, kit::design(m, kPlayHome), kPlayHeight, kPlayJumps))));
  play_button->runAction(pw::repeatForever(
      pw::sequence(pw::scaleTo(kPulse, kPulseScale * u), pw::scaleTo(kPulse, u))));

  kit::iconAdSlot(this, m, kClass);
  scheduleOnce<&main_screen::final_playbg>(kMusicRestartDelay);
  return true;
}

bool main_screen::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  // Wherever the button is on its way in, its box of the moment is what counts.
  if (play_button->boundingBox().containsPoint(m.touch_point)) {
    kit::effect(kPlaySound);
    kit::goTo("level_screen");
  }
  if (m.more_games_button->boundingBox().containsPoint(m.touch_point)) {
    kit::effect(kit::kButtonTouch);
    kit::moreApps(this);
  }
  if (grown_ups_button->boundingBox().containsPoint(m.touch_point)) {
    kit::effect(kit::kButtonTouch);
    kit::askGrownUp(this, [] { kit::goTo("grown_ups_page"); });
  }
  return true;
}

void main_screen::addGrownUpsButton() {
  const float u = kit::uniform(m);
  grown_ups_button->setScale(kGrownUpsWidth * u, kGrownUpsHeight * u);
  grown_ups_word =
      screens::addCaption(this, m, "Grown-ups", kGrownUpsText, kGrownUpsAt, {0, 0, 0, 255}, 0);
}

void main_screen::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
void main_screen::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

// The back key leaves the game from here, without asking.
void main_screen::onKeyReleased(pw::KeyCode) {
  pw::Director::instance().end();
}

void main_screen::final_playbg(float) {
  kit::restartMusic();
}
