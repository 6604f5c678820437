#include "screens/level_screen.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Tavrix.h"
#include "app/entry.h"
#include "app/globals.h"
#include "app/grown_ups.h"
#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/storage/settings.h"

namespace {

constexpr const char* kClass = "level_screen";

// One row per level: its icon skeleton ("<name>.json" / "<name>.atlas") and where it stands, where
// the grey picture that covers it while locked stands (level 1 has none), where a tap sparkles,
// and the level's first scene.
struct LevelRow {
  const char* skeleton;
  pw::Vec2 icon, grey, sparkle;
  const char* scene;
};
// clang-format off
constexpr LevelRow kLevelTable[level_screen::kLevels] = {
    {"level-screen-bath-view",          {160, 350}, {},         {161, 507}, "home_outside_view"},
    {"level-screen-cleaning-view",      {515, 331}, {517, 496}, {525, 480}, "room_cleaning_view"},
    {"level-screen-doctor-view",        {853, 319}, {861, 489}, {875, 486}, "doctor_view"},
    {"level-screen-cycle-repair-view",  {126, -15}, {136, 169}, {116, 161}, "cycle_view"},
    {"level-screen-homework-view",      {396, -15}, {383, 165}, {379, 165}, "Home_work_view"},
    {"level-screen-robot-repaire-view", {635, -15}, {643, 158}, {632, 147}, "robot_view"},
    {"level-screen-playground-view",    {891, -10}, {897, 156}, {890, 163}, "play_area_view"},
};
// clang-format on

constexpr const char* kIconAnimation = "animation";
constexpr const char* kSparkle = "progressDoneParticles_final_edit.plist";
constexpr float kSparkleTime = 0.5f;
constexpr const char* kTapSound = "coloring_selected.mp3";
// The level opens this long after the tap, once the sparkle has played.
constexpr float kLeaveDelay = 0.5f;

// A locked card wears a lock sign (a child of its grey picture, so it goes and moves with it).
// A tap on it rocks the card through these angles and grows it a little meanwhile, so that the
// icon below never shows at its corners, with a soft click: the card heard the tap.
constexpr const char* kLockSign = "lock-sign.png";
constexpr pw::Vec2 kLockSignAt{0.5f, 0.45f};  // of the grey picture's size
// A card of height h over width w turned by a covers its place at rest when grown by
// cos a + (h / w) sin a: 1.12 covers 6 degrees up to h / w = 1.2. The growth leads the turn.
constexpr float kWiggleAngles[] = {6, -6, 4, -2, 0};
constexpr float kWiggleStep = 0.07f, kWiggleGrow = 1.12f;
constexpr int kWiggleTag = 1;
constexpr const char* kLockedSound = "click_2.mp3";
constexpr float kLockedGain = 0.5f;

}  // namespace

pw::Scene* level_screen::createScene() {
  return kit::createScene<level_screen>(kClass);
}
level_screen* level_screen::create() {
  return kit::createLayer<level_screen>(kClass);
}

bool level_screen::init() {
  if (!Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds(/*hideIconAdFirst=*/true);

  // The menu music starts again from the top whenever this screen opens.
  pw::Audio::stopAllEffects();
  pw::Audio::pauseBackgroundMusic();
  pw::Audio::playBackgroundMusic(kit::kBackgroundMusic, true);
  pw::Audio::resumeBackgroundMusic();
  kit::musicChannelPlays(/*voice=*/false);

  pw::ImageCache::instance().purge();
  kit::readWindow(m);
  kit::listenTouches(this, &level_screen::onTouchBegan, &level_screen::onTouchMoved,
                     &level_screen::onTouchEnded);
  kit::listenKeys(this, &level_screen::onKeyReleased);

  const kit::LayoutRow background[] = {{&level_background, "level-screen-bg.png", {512, 384}}};
  kit::buildLayout(this, m, background);
  std::array<kit::SkeletonRow, kLevels> icons;
  for (int k = 1; k <= kLevels; ++k) {
    const LevelRow& row = kLevelTable[k - 1];
    icons[k - 1] = {.member = &level_icons[k - 1],
                    .files = row.skeleton,
                    .at = row.icon,
                    .timeScale = screens::kSkeletonTimeScale,
                    .animation = kIconAnimation};
  }
  kit::buildSkeletons(this, m, icons);

  // Added after the icons, so a locked level's grey picture lies on top of its icon.
  std::array<std::string, kLevels - 1> greyNames;
  std::array<kit::LayoutRow, kLevels - 1> locks;
  for (int k = 2; k <= kLevels; ++k) {
    char name[40];
    std::snprintf(name, sizeof name, "Grey_Scale_Img_Lv_%d.png", k);
    greyNames[k - 2] = name;
    locks[k - 2] = {&level_locks[k - 1], greyNames[k - 2].c_str(), kLevelTable[k - 1].grey};
  }
  kit::buildLayout(this, m, locks);
  for (int k = 2; k <= kLevels; ++k) {
    pw::Sprite* grey = level_locks[k - 1];
    const pw::Size size = grey->contentSize();
    const kit::LayoutRow sign[] = {
        {nullptr, kLockSign, {kLockSignAt.x * size.width, kLockSignAt.y * size.height}}};
    kit::buildLayout(grey, sign, 1, 1);
  }

  // Every slot is the one store, so it is flushed once (one write, not one per level). Each flag
  // stands on its own: "level4" opens level 4 whether or not 2 and 3 are open.
  for (int k = 2; k <= kLevels; ++k) Level_[k] = &pw::Settings::instance();
  Level_[2]->flush();
  for (int k = 2; k <= kLevels; ++k) {
    if (Level_[k]->getBool("level" + std::to_string(k))) {
      level_icons[k - 1]->setVisible(true);
      level_locks[k - 1]->setVisible(false);
    }
  }
  return true;
}

bool level_screen::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  // Overlapping boxes are not resolved: every open icon under the finger starts its own way out.
  for (int k = 1; k <= kLevels; ++k) {
    const bool open = k == 1 || !level_locks[k - 1]->isVisible();
    if (!open) {
      if (level_locks[k - 1]->boundingBox().containsPoint(m.touch_point)) wiggle(k);
      continue;
    }
    if (!level_icons[k - 1]->boundingBox().containsPoint(m.touch_point)) continue;
    tap_sparkle = kit::addParticles(this, m, kSparkle, kLevelTable[k - 1].sparkle, kSparkleTime);
    tap_sparkle->setScale(kit::uniform(m));
    kit::effect(kTapSound);
    // The level's pictures get ready while the sparkle plays.
    pebblewick_prepare_scene(kLevelTable[k - 1].scene);
    runAction(pw::sequence(pw::delay(kLeaveDelay), pw::callback([this, k] { scene_change(k); })));
  }
  return true;
}

void level_screen::wiggle(int k) {
  pw::Sprite* card = level_locks[k - 1];
  const float u = kit::uniform(m);
  // A tap during a wiggle starts it again from the card at rest.
  card->stopActionByTag(kWiggleTag);
  card->setRotation(0);
  card->setScale(u);
  std::vector<pw::ActionPtr> rocks;
  for (float angle : kWiggleAngles) rocks.push_back(pw::rotateTo(kWiggleStep, angle));
  const float rocking = kWiggleStep * std::size(kWiggleAngles);
  pw::ActionPtr w =
      pw::spawn(pw::sequenceOf(std::move(rocks)),
                pw::sequence(pw::scaleTo(kWiggleStep / 2, kWiggleGrow * u),
                             pw::delay(rocking - 1.5f * kWiggleStep), pw::scaleTo(kWiggleStep, u)));
  w->setTag(kWiggleTag);
  card->runAction(std::move(w));
  pw::Audio::playEffect(kLockedSound, false, 1.0f, 0.0f, kLockedGain);
}

void level_screen::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
void level_screen::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

void level_screen::onKeyReleased(pw::KeyCode) {
  kit::goTo("main_screen");
}

void level_screen::scene_change(int n) {
  Tavrix::showInterstitialAds();
  // goTo changes nothing for a class that is not in the navigation table (yet).
  if (n >= 1 && n <= kLevels) kit::goTo(kLevelTable[n - 1].scene);
}
