#include "app/kit.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/Tavrix.h"
#include "app/entry.h"
#include "app/game_application.h"
#include "app/globals.h"
#include "app/grown_ups.h"
#include "app/parental_gate.h"
#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/assets/pack_parts.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/observer.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/storage/settings.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"

namespace kit {

namespace {
constexpr float kDesignW = 1024, kDesignH = 768;
}  // namespace

void readWindow(ActivityMembers& m) {
  m.win_size = pw::Director::instance().winSize();
  m.scaleX = m.win_size.width / kDesignW;
  m.scaleY = m.win_size.height / kDesignH;
}

pw::Vec2 design(const ActivityMembers& m, float x, float y) {
  return {m.win_size.width * (1.0f / kDesignW) * x, m.win_size.height / kDesignH * y};
}

// Averages the two axis scales so that a picture keeps its proportions in a window of another
// shape: scales of 2 and 1 give 1.5 both ways.
float uniform(const ActivityMembers& m) {
  return (m.scaleX + m.scaleY) * 0.5f;
}

float hudScale(const ActivityMembers& m, float k) {
  return static_cast<float>((static_cast<double>(m.scaleX) + m.scaleY) * k * 0.5);
}

void announceLayer(const char* className) {
  pw::Observers::scene(className);
}

// A null layer gives a null scene, which goTo takes as a reason to stay where it is.
pw::Scene* sceneWith(pw::Layer* layer, const char* className) {
  if (!layer) return nullptr;
  pw::Scene* scene = pw::Scene::create();
  scene->setName(className);
  scene->addChild(layer);
  return scene;
}

void goTo(const std::string& className) {
  // A scene whose files are still on their way (a level's, on the web) opens once they are in.
  pw::PackParts::whenIn(className, [className] {
    if (pw::Scene* s = pebblewick_create_scene(className)) pw::Director::instance().replaceScene(s);
  });
}

// Fits at once, then tries again each second, since the banner may get its height later. Repeating
// is harmless because a layer whose vertical scale has left 1 is skipped: a 96 pixel banner in a
// 768 pixel window gives 0.875 once, not again and again.
void startBannerFit(pw::Layer* layer) {
  GameApplication::GetBannerHeight(layer);
  layer->runAction(pw::repeatForever(pw::sequence(
      pw::delay(1.0f), pw::callback([layer] { GameApplication::GetBannerHeight(layer); }))));
}

void levelAds(bool hideIconAdFirst) {
  if (hideIconAdFirst) Tavrix::hideIconAd();
  Tavrix::hideRectangleBanner();
  Tavrix::showBannerAdsTop();
}

// The row's level is used directly as an index into Level_, so it has to stay within 0 to 7.
// Entering a level again just writes the same true value.
void unlockOnEntry(std::string_view sceneClass) {
  const UnlockRow* row = unlockRow(sceneClass);
  if (!row) return;
  // Level selection fills the slots; a level reached another way (a test, the runner's --scene)
  // still writes its flag to the one settings store.
  pw::Settings* store = Level_[row->level] ? Level_[row->level] : &pw::Settings::instance();
  store->setBool("level" + std::to_string(row->level), true);
}

void openLevelSteps(pw::Layer* layer, ActivityMembers& m, std::string_view sceneClass,
                    bool hideIconAdFirst) {
  startBannerFit(layer);
  levelAds(hideIconAdFirst);
  pw::ImageCache::instance().purge();
  unlockOnEntry(sceneClass);
  // The earlier steps do not need m, but design, uniform and hudScale do, so a level places its
  // nodes only after this call.
  readWindow(m);
}

void addTouchHandlers(pw::Node* owner, pw::TouchListener l) {
  pw::Director::instance().eventDispatcher().addTouchListener(owner, std::move(l));
}

void addKeyHandler(pw::Node* owner, pw::KeyListener l) {
  pw::Director::instance().eventDispatcher().addKeyListener(owner, std::move(l));
}

bool Fingers::isHudOnly(int id) const {
  return std::find(onHud.begin(), onHud.end(), id) != onHud.end();
}

void Fingers::forget(int id) {
  std::erase(onHud, id);
  if (followed == id) followed = kNone;
}

void hudOnly(pw::Layer* layer, ActivityMembers& m, const pw::Touch& touch) {
  const pw::Vec2 followed = m.touch_point;
  storeTouch(layer, m, touch);
  hudChecks(layer, m);
  m.touch_point = followed;
}

// The result is in the layer's own space, with the layer's scale undone, so it can be compared
// with the boxes of the layer's children even after the banner fit has shrunk the layer.
pw::Vec2 touchInLayer(const pw::Node* layer, const pw::Touch& touch, bool previous) {
  const pw::Vec2 view = previous ? touch.previousLocationInView() : touch.locationInView();
  return layer->convertToNodeSpace(pw::Director::instance().convertToGL(view));
}

pw::Vec2 storeTouch(pw::Node* layer, ActivityMembers& m, const pw::Touch& touch) {
  m.touch_point = touchInLayer(layer, touch);
  return m.touch_point;
}

namespace {
pw::Sprite* addSprite(pw::Node* parent, const ActivityMembers& m, const char* image, pw::Vec2 at,
                      float scale, int z) {
  pw::Sprite* s = pw::Sprite::create(image);
  s->setAnchorPoint({0.5f, 0.5f});
  s->setPosition(design(m, at));
  s->setScale(scale);
  parent->addChild(s, z);
  return s;
}

// The point must be in the space of the node's parent, where boundingBox is given. A null node is
// a miss. Visibility is not looked at, so a caller that cares tests it first, as hudChecks does
// for the next button.
bool hit(const pw::Node* node, pw::Vec2 p) {
  return node && node->boundingBox().containsPoint(p);
}
}  // namespace

void addHudButtons(pw::Layer* layer, ActivityMembers& m, std::string_view sceneClass) {
  const HudRow* row = hudRow(sceneClass);
  if (!row) return;
  float k = hudScale(m, row->k);
  m.level_button = addSprite(layer, m, "level-btn.png", row->level, k, 0);
  m.more_games_button = addSprite(layer, m, "more-games-btn.png", row->more, k, 0);
  // The next button starts at scale 0 and is grown later by pulseButton, which also shows it if
  // the row had it hidden.
  if (row->hasNext) {
    m.next_button = addSprite(layer, m, "next-btn.png", row->next, 0, 0);
    m.next_button->setVisible(row->nextVisible);
  }
}

bool hudChecks(pw::Layer* layer, ActivityMembers& m) {
  const HudRow* row = hudRow(layer->name());
  const HudOptions options = row ? row->options : HudOptions{};
  if (m.next_button && m.next_button->isVisible() && hit(m.next_button, m.touch_point) &&
      (!options.nextNeedsSize || m.next_button->boundingBox().size.width > 0))
    goTo("Loading_AD");
  if (hit(m.level_button, m.touch_point)) levelButtonPressed(layer);
  if (hit(m.more_games_button, m.touch_point)) {
    if (options.moreAppsFirst) moreApps(layer);
    effect(kButtonTouch);
    if (!options.moreAppsFirst) moreApps(layer);
  }
  return open_check == 0;
}

namespace {
void pauseAll() {
  pw::Audio::pauseBackgroundMusic();
  pw::Audio::pauseAllEffects();
  pw::Director::instance().pause();
}
}  // namespace

void endLevelTouches(pw::Layer* layer) {
  pw::Director::instance().eventDispatcher().cancelTouches(layer);
}

void levelButtonPressed(pw::Layer* layer) {
  effect(kButtonTouch);
  endLevelTouches(layer);
  pauseAll();
  if (open_check == 0) openExitPopup(layer);
}

void backKey(pw::Layer* layer) {
  if (open_check != 0) return;
  endLevelTouches(layer);
  pauseAll();
  openExitPopup(layer);
}

void openExitPopup(pw::Layer* layer) {
  // However it is opened, the level under it holds no touch (the level button and the back key
  // have ended them before their pause already).
  endLevelTouches(layer);
  if (pw::Layer* popup = createLayerByName("Exit_PopUp_Ad_View"))
    layer->addChild(popup, kExitPopupZ);
}

int bannerHeightOnScreen() {
  const int screen = std::max(0, static_cast<int>(Device_Resosultion_Height));
  return std::clamp(Tavrix::getBannerHeight(), 0, screen);
}

void iconAdSlot(pw::Layer* layer, ActivityMembers& m, std::string_view sceneClass) {
  const IconAdRow* row = iconAdRow(sceneClass);
  if (!row) return;
  bool shown = false;
  if (Tavrix::isIconADLoaded()) {
    int h = bannerHeightOnScreen();
    if (row->skipHeightTest || h >= kMinBannerForIcon) {
      m.icon_ad_frame = addSprite(layer, m, "Frame_.png", row->frame, uniform(m), kEffectsZ);
      // h x Y is an integer product (in 64 bits: h is at most the screen's height, Y a design
      // point): the icon goes where (X, Y) is drawn after the banner fit.
      float x = row->icon.x;
      int64_t hy = int64_t{h} * static_cast<int64_t>(row->icon.y);
      float lift =
          Device_Resosultion_Height > 0 ? static_cast<float>(hy) / Device_Resosultion_Height : 0;
      float y = m.scaleY * (row->icon.y - lift);
      Tavrix::showIconAd(x, y, kIconAdSize, kIconAdSize);
      shown = true;
    }
  }
  // The icon ad stays where the scene before put it until it is told otherwise: over whatever
  // this scene has there.
  if (!shown) Tavrix::hideIconAd();
  StoreiconadX = row->icon.x;
  StoreiconadY = row->icon.y;
}

// The hand starts hidden, and the pulse runs regardless, so showPointerHandAfter only has to
// reveal it. Without pulse it stays at the size given by k, and lo and hi go unused.
pw::Sprite* addPointerHand(pw::Layer* layer, ActivityMembers& m, pw::Vec2 at, float rotation,
                           float k, int z, float lo, float hi, bool pulse) {
  m.pointer_hand = addSprite(layer, m, "pointer-hand.png", at, hudScale(m, k), z);
  m.pointer_hand->setRotation(rotation);
  m.pointer_hand->setVisible(false);
  if (!pulse) return m.pointer_hand;
  m.pointer_hand->runAction(pw::repeatForever(
      pw::sequence(pw::scaleTo(0.2f, hudScale(m, lo)), pw::scaleTo(0.2f, hudScale(m, hi)))));
  return m.pointer_hand;
}

void showPointerHandAfter(ActivityMembers& m, float delay) {
  if (m.pointer_hand) m.pointer_hand->runAction(pw::sequence(pw::delay(delay), pw::show()));
}

void movePointerHand(ActivityMembers& m, pw::Vec2 at) {
  if (m.pointer_hand) m.pointer_hand->setPosition(design(m, at));
}

pw::Sprite* addStoryPanel(pw::Layer* layer, ActivityMembers& m, int z, pw::Vec2 at) {
  m.story_panel = addSprite(layer, m, "story-panel.png", at, uniform(m), z);
  return m.story_panel;
}

void moveStoryPanel(ActivityMembers& m, pw::Vec2 to, float seconds) {
  if (m.story_panel) m.story_panel->runAction(pw::moveTo(seconds, design(m, to)));
}

// Opacity 0 hides the whole text so that typeLetter can reveal it letter by letter. The depth is
// counted from the panel's when there is one, so the panel has to be added first: panel z 5 and
// overPanel 1 give 6. Only the first label is remembered in m; later ones are reached through the
// return value.
pw::Label* addStoryLabel(pw::Layer* layer, ActivityMembers& m, const std::string& text, float size,
                         int overPanel) {
  pw::Label* label = pw::Label::createWithTTF(text, "arial.ttf", size, pw::Size(800, 80));
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(design(m, 540, 40));
  label->setTextColor({0, 0, 0, 255});
  label->setColor({0, 0, 0});
  label->setOpacity(0);
  int z = m.story_panel ? m.story_panel->localZOrder() + overPanel : overPanel;
  layer->addChild(label, z);
  if (!m.story_label) m.story_label = label;
  return label;
}

// Reveals one letter per call and returns true on the call that finishes the line, resetting the
// counter for the next one. With three letters the calls return false, false, true. A null or
// empty label finishes at once, and a position without a letter sprite still uses up its call.
bool typeLetter(pw::Label* label, float& counter) {
  int count = label ? label->stringLength() : 0;
  if (counter < static_cast<float>(count)) {
    if (pw::Sprite* letter = label->letterAt(static_cast<int>(counter))) {
      letter->setColor({0, 0, 0});
      letter->setOpacity(255);
    }
    counter += 1;
  }
  if (counter >= static_cast<float>(count)) {
    counter = 0;
    return true;
  }
  return false;
}

void typeLine(pw::Label* label, float interval) {
  // The counter is shared with the scheduled callback because it must outlive this function; each
  // typed line gets its own, so two labels can type at the same time.
  auto counter = std::make_shared<float>(0.0f);
  label->schedule(
      label,
      [label, counter](float) {
        if (typeLetter(label, *counter)) label->unschedule(label);
      },
      interval);
}

void speakLine(const std::string& clip) {
  pw::Audio::playBackgroundMusic(clip, false);
  musicChannelPlays(/*voice=*/true);
}

void speakLineAfter(pw::Node* owner, const std::string& clip, float delay) {
  // The clip name is copied into the callback, since the caller's string may be gone when the
  // delay ends.
  owner->runAction(pw::sequence(pw::delay(delay), pw::callback([clip] { speakLine(clip); })));
}

// Plays one of the scene's clips at random and returns its name; an empty string means that
// nothing was played. With three clips, a random 7 picks index 1.
std::string praiseVoice(std::string_view sceneClass) {
  const PraiseRow* row = praiseRow(sceneClass);
  if (!row || row->clips.empty()) return "";
  std::string clip = row->clips[pw::Random::next() % row->clips.size()];
  effect(clip);
  return clip;
}

void restartMusic() {
  pw::Audio::stopBackgroundMusic(false);
  restartMusicLoop();
  setVolumes(0.4f, 1.0f);
}

void restartMusicLoop() {
  pw::Audio::playBackgroundMusic(kBackgroundMusic, true);
  pw::Audio::resumeBackgroundMusic();
  musicChannelPlays(/*voice=*/false);
}

void effect(const std::string& file) {
  pw::Audio::playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void prepareNext(pw::Node* owner, const std::string& className) {
  owner->runAction(pw::sequence(pw::delay(kPrepareNextDelay), pw::callback([className] {
                                  pebblewick_prepare_scene(className);
                                })));
}

void nextButtonOffered() {
  pebblewick_prepare_scene("Loading_AD");
}

void pulseButton(const ActivityMembers& m, pw::Node* button) {
  if (!button) return;
  if (button == m.next_button) nextButtonOffered();
  float u = uniform(m);
  button->runAction(pw::repeatForever(
      pw::sequence(pw::show(), pw::scaleTo(0.2f, 0.5f * u), pw::scaleTo(0.2f, 0.6f * u))));
}

pw::ParticleSystem* addParticles(pw::Node* parent, const ActivityMembers& m,
                                 const std::string& plist, pw::Vec2 at, float duration, int z) {
  pw::ParticleSystem* p = pw::ParticleSystem::create(plist);
  p->setPosition(design(m, at));
  p->setDuration(duration);
  parent->addChild(p, z);
  return p;
}

FinishEffects finishCelebration(pw::Layer* layer, ActivityMembers& m, int level,
                                bool pulseLevelButton, std::span<const char* const> sounds) {
  // Set before the next button starts to grow, so the loading screen it leads to finds the
  // finished level here.
  next_level = level;
  pulseButton(m, m.next_button);
  if (pulseLevelButton) pulseButton(m, m.level_button);
  FinishEffects effects;
  effects.tick = addParticles(layer, m, "okicon.plist", {512, 226}, 5);
  effects.stars = addParticles(layer, m, "effect_juqing01_star01.plist", {512, 384}, -1);
  effects.burst = addParticles(layer, m, "effect_juqing03_star01.plist", {527, 472}, 5);
  for (const char* sound : sounds) effect(sound);
  return effects;
}

void toolReturnEased(ActivityMembers& m, pw::Node* item, pw::Vec2 home, pw::Vec2 hint,
                     EasedReturn options) {
  effect("return_tool.mp3");
  if (m.pointer_hand && options.moveHand) {
    movePointerHand(m, hint);
    m.pointer_hand->setVisible(false);
    m.pointer_hand->runAction(pw::sequence(pw::delay(0.3f), pw::show()));
  }
  item->runAction(pw::backInOut(pw::moveTo(options.seconds, design(m, home))));
  pw::Node* keeper = options.marker ? options.marker : item;
  if (options.returning < 0) {
    keeper->runAction(pw::fadeTo(options.seconds, kReady));
    return;
  }
  const auto returning = static_cast<uint8_t>(options.returning);
  keeper->setOpacity(returning);
  keeper->runAction(fadeToMarker(options.seconds, kReady, returning));
}

namespace {
// A fade to `via` that takes `marker` in the frame it ends. A node at the marker already (a piece
// ready again before its fade) stays so; one above `via` (a piece let go at kDragged, a tube
// turning back) waits at `via` from the start, so that it shows no marker between the two.
class MarkerFade : public pw::IntervalAction {
 public:
  MarkerFade(float seconds, uint8_t marker, uint8_t via)
      : IntervalAction(seconds), marker_(marker), via_(via) {}
  void start(pw::Node* target) override {
    IntervalAction::start(target);
    const int from = target->opacityForFade();
    from_ = from == marker_ ? -1 : std::min(from, static_cast<int>(via_));
  }
  void update(float t) override {
    if (from_ < 0) return;
    if (t >= 1) {
      target_->setOpacity(marker_);
      return;
    }
    // Truncated, as the engine's fades are: every value on the way lies between from and via.
    target_->setOpacity(static_cast<uint8_t>(static_cast<float>(from_) + (via_ - from_) * t));
  }

 private:
  uint8_t marker_, via_;
  int from_ = -1;
};
}  // namespace

pw::ActionPtr fadeToMarker(float seconds, uint8_t marker, uint8_t via) {
  return std::make_unique<MarkerFade>(seconds, marker, via);
}

pw::ActionPtr fadeToReady(float seconds, uint8_t via) {
  return fadeToMarker(seconds, kReady, via);
}

// Puts the item home at once and leaves its opacity alone, so any state kept there is for the
// caller to change. The hand moves but keeps its visibility.
void toolReturnInstant(ActivityMembers& m, pw::Node* item, pw::Vec2 home, pw::Vec2 hint,
                       bool resetRotation, float rotation) {
  effect("woosh.mp3");
  item->setPosition(design(m, home));
  if (resetRotation) item->setRotation(rotation);
  movePointerHand(m, hint);
}

void addProgressBar(pw::Layer* layer, ActivityMembers& m, int z, pw::Vec2 barAt) {
  // Added before the bar at the same depth, so the bar is drawn over it. Its centre starts 40
  // units left of the window's edge.
  m.progress_back = addSprite(layer, m, "progress-bar-back.png", {-40, 387}, uniform(m), z);
  m.progress_bar = pw::ProgressBar::create("progress-bar-up.png");
  m.progress_bar->setMidpoint({1, 0});
  // Only the height follows the percentage, and the midpoint's y of 0 makes the bar fill from the
  // bottom up.
  m.progress_bar->setBarChangeRate({0, 1});
  m.progress_bar->setAnchorPoint({0.1f, 0});
  m.progress_bar->setPosition(design(m, barAt));
  m.progress_bar->setScale(uniform(m));
  m.progress_bar->setPercentage(0);
  layer->addChild(m.progress_bar, z);
}

pw::Sprite* addPopupDimmer(pw::Layer* layer, ActivityMembers& m, int z) {
  m.popup_dimmer = addSprite(layer, m, "trans-bg.png", {512, 384}, uniform(m), z);
  m.popup_dimmer->setVisible(false);
  return m.popup_dimmer;
}

void openPopup(ActivityMembers& m, std::span<const PopupPiece> pieces) {
  if (m.popup_dimmer) m.popup_dimmer->setVisible(true);
  effect("pop_up_open.mp3");
  float u = uniform(m);
  for (const PopupPiece& p : pieces) {
    // Starting from 0 lets a popup that was opened before grow from nothing again while it moves
    // to its place.
    p.node->setScale(0);
    p.node->runAction(pw::spawn(pw::scaleTo(1.0f, p.k * u), pw::moveTo(1.0f, design(m, p.at))));
  }
}

// The pieces shrink to scale 0 but stay in the scene, so openPopup can use the same nodes again.
// Passing false for hideDimmer keeps the dimmer up.
void closePopup(ActivityMembers& m, std::span<pw::Node* const> pieces, bool hideDimmer) {
  effect("pop_up_close.mp3");
  if (hideDimmer && m.popup_dimmer) m.popup_dimmer->setVisible(false);
  for (pw::Node* n : pieces) n->runAction(pw::scaleTo(1.0f, 0));
}

namespace {
pw::Sprite* buildRow(pw::Node* parent, const LayoutRow& row, pw::Vec2 at, pw::Vec2 scale) {
  pw::Sprite* s = pw::Sprite::create(row.image);
  s->setAnchorPoint(row.start.anchor);
  s->setPosition(at);
  s->setScale(scale.x, scale.y);
  s->setOpacity(row.start.opacity);
  s->setVisible(row.start.visible);
  s->setRotation(row.start.rotation);
  s->setFlippedX(row.start.flipX);
  parent->addChild(s, row.z);
  if (row.member) *row.member = s;
  return s;
}
}  // namespace

void buildLayout(pw::Node* parent, const ActivityMembers& m, std::span<const LayoutRow> rows) {
  float u = uniform(m);
  for (const LayoutRow& row : rows)
    buildRow(parent, row, design(m, row.at), {row.k * u, row.k * u});
}

// Scales each axis on its own, so pictures stretch with the window: with fx 2 and fy 1, a row at
// (100, 50) with k 0.5 lands at (200, 50) with scales 1 and 0.5.
void buildLayout(pw::Node* parent, std::span<const LayoutRow> rows, float fx, float fy) {
  for (const LayoutRow& row : rows)
    buildRow(parent, row, {fx * row.at.x, fy * row.at.y}, {fx * row.k, fy * row.k});
}

// One base name gives both files, "x" giving "x.json" and "x.atlas", unless the row names an atlas
// of its own. A row without an animation starts none.
void buildSkeletons(pw::Node* parent, const ActivityMembers& m, std::span<const SkeletonRow> rows) {
  float u = uniform(m);
  for (const SkeletonRow& row : rows) {
    std::string base = row.files;
    auto* skeleton = pw::SkeletonNode::create(base + ".json",
                                              row.atlas ? row.atlas : base + ".atlas", row.k * u);
    skeleton->setPosition(design(m, row.at));
    skeleton->setTimeScale(row.timeScale);
    if (row.animation) skeleton->setAnimation(0, row.animation, true);
    skeleton->setVisible(row.visible);
    parent->addChild(skeleton, row.z);
    if (row.member) *row.member = skeleton;
  }
}

void switchAnimation(pw::SkeletonNode* skeleton, const char* animation, float timeScale) {
  // Clearing the tracks leaves the skeleton in its last pose, so the setup pose is restored before
  // the new animation starts; otherwise parts which that animation does not move would keep the
  // old one's position.
  skeleton->clearTracks();
  skeleton->setToSetupPose();
  skeleton->setTimeScale(timeScale);
  skeleton->setAnimation(0, animation, true);
}

void switchAnimation(pw::SkeletonNode* skeleton, const char* animation) {
  switchAnimation(skeleton, animation, skeleton->timeScale());
}

}  // namespace kit
