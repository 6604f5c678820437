// The playground's scene object: the layout, the kit hooks, the hand's hint loops and the ride
// loop that follows the three builds for as long as the scene lives.
#include "levels/playground/play_area_view.h"

#include <span>
#include <string>
#include <vector>

#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"

namespace {

constexpr const char* kScene = "play_area_view";
constexpr int kHandZ = 10, kRideZ = 10, kOverlayZ = 10;
constexpr pw::Vec2 kPopupAway{336, 439}, kPopupShown{760, 600};
constexpr const char* kSwingPopup = "swing-popup.png";
constexpr const char* kSlidePopup = "slider-popup.png";
constexpr pw::Vec2 kSwingRideHand{556, 555}, kSlideRideHand{769, 306};
// A ride's sounds stop after 5 s, the ride fades out after 6 s.
constexpr float kRideSeconds = 6, kRideSoundsSeconds = 5;

// A build's outlines, each at its piece's target (hidden but for the first when `firstShown`),
// then its parts, waiting at `waiting` at scale k; outlines from index `raisedFrom` on lie at z 3.
void buildPieces(pw::Layer* layer, const kit::ActivityMembers& m, const char* outlinePattern,
                 const char* partPattern, std::span<pw::Sprite*> outlines,
                 std::span<pw::Sprite*> parts, int firstPiece, pw::Vec2 waiting, float k,
                 size_t raisedFrom, bool firstShown) {
  const auto outlineNames = pw::frameNames(outlinePattern, 1, static_cast<int>(outlines.size()));
  const auto partNames = pw::frameNames(partPattern, 1, static_cast<int>(parts.size()));
  std::vector<kit::LayoutRow> rows;
  for (size_t i = 0; i < outlines.size(); ++i)
    rows.push_back({&outlines[i],
                    outlineNames[i].c_str(),
                    play_area_view::pieceRows()[firstPiece + i].target,
                    1,
                    i >= raisedFrom ? 3 : 0,
                    {.visible = firstShown && i == 0}});
  for (size_t i = 0; i < parts.size(); ++i)
    rows.push_back({&parts[i], partNames[i].c_str(), waiting, k});
  kit::buildLayout(layer, m, rows);
}

}  // namespace

pw::Scene* play_area_view::createScene() {
  return kit::createScene<play_area_view>(kScene);
}

play_area_view* play_area_view::create() {
  return kit::createLayer<play_area_view>(kScene);
}

bool play_area_view::init() {
  if (!pw::Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds();
  // Whatever the level before left playing goes on: this scene stops no effects here.
  pw::ImageCache::instance().purge();
  kit::readWindow(m);
  kit::listenTouches(this, &play_area_view::onTouchBegan, &play_area_view::onTouchMoved,
                     &play_area_view::onTouchEnded);
  kit::listenKeys(this, &play_area_view::onKeyReleased);

  constexpr kit::Start hidden{.visible = false}, clear{.opacity = 0};
  const kit::LayoutRow back[] = {
      {&background, "playground-view-bg.png", {512, 384}},
      {&overlay, "playground-view-bg.png", {512, 384}, 1, kOverlayZ, clear},
  };
  kit::buildLayout(this, m, back);

  // The swing: outlines where the parts go (only the first shown), the parts waiting off screen
  // but for the first, the welding joints, the torch and its fire.
  buildPieces(this, m, "swing-part-%d-shadow.png", "swing-part-%d.png", swing_outlines, swing_parts,
              kSwingPart1, {-200, 340}, 1, kSwingParts, true);
  const kit::LayoutRow swing[] = {
      {&welding_spot_1, "welding-part-1.png", {380, 576}, 1, 3, clear},
      {&welding_spot_2, "welding-part-2.png", {852, 576}, 1, 3, clear},
      {&welder, "welder.png", {1200, 525}, 1, 3, {.opacity = kWelderArriving}},
  };
  kit::buildLayout(this, m, swing);
  swing_parts[0]->setPosition(kit::design(m, 170, 340));
  swing_parts[4]->setPosition(kit::design(m, 568, -100));
  const kit::LayoutRow fire[] = {{&welder_fire, "welder-fire.png", {}, 1, 3, hidden}};
  kit::buildLayout(welder, m, fire);
  welder_fire->setPosition(-55, 135);
  const kit::LayoutRow tip[] = {{&welder_tip, "CloseNormal.png", {1200, 178}, 1, 1, hidden}};
  kit::buildLayout(this, m, tip);
  kit::addProgressBar(this, m, 0, {-40, 198});
  const kit::LayoutRow swingDone[] = {
      {&swing_outline, "swing-shadow.png", {610, 224}, 1, 0, hidden},
      {&swing_backdrop, "bg-swing.png", {616, 383}, 1, 0, clear},
  };
  kit::buildLayout(this, m, swingDone);

  // The slide: outlines and parts, nail holes, nails and hammer, and the finished slide.
  buildPieces(this, m, "slider-part-%d-shadow.png", "slider-part-%d.png", slide_outlines,
              slide_parts, kSlidePart1, {-200, 369}, 1, kSlideParts, false);
  const kit::LayoutRow slide[] = {
      {&nail_hole_1, "nailhole-1.png", {623, 418}, 1, 4, clear},
      {&nail_hole_2, "nailhole-2.png", {572, 207}, 1, 0, clear},
      {&nail_1, "nail-1.png", {1200, 54}, 1, 4, {.opacity = kReturning}},
      {&nail_2, "nail-1.png", {1200, 54}, 1, 0, {.opacity = kPlaced}},
      {&hammer, "hammer-2.png", {1200, 340}, 1, 4},
      {&slide_backdrop, "bg-slider.png", {571, 348}, 1, 0, clear},
  };
  kit::buildLayout(this, m, slide);

  // The tent: outlines, the parts at half size, the pillow, the dog in the tent, the tent.
  // Outlines 5 and 6 lie over the others.
  buildPieces(this, m, "tent-part-%d-shadow.png", "tent-part-%d.png", tent_outlines, tent_parts,
              kTentPart1, {-200, 367}, 0.5f, 4, false);
  const kit::LayoutRow tent[] = {
      {&pillow, "tent-pillow.png", {-173, 94}, 0.7f, 0, {.opacity = kReturning}},
      {&tent_dog, "tent-dog.png", {540, 273}, 1, 0, clear},
      {&tent_backdrop, "bg-tent.png", {513, 382}, 1, 0, clear},
  };
  kit::buildLayout(this, m, tent);

  const kit::SkeletonRow characters[] = {
      {&walking_dog, "dog_walk_ani", {-100, 60}, 0.2f, 3, 0.7f, "walk"},
      {&tree_skeleton, "tree_ani", {351, 70}, 0.2f, 3, 0.2f, "Normal_animation"},
  };
  kit::buildSkeletons(this, m, characters);
  walking_dog->setRotationY(180);
  tree_skeleton->setRotationY(180);
  tree_skeleton->setOpacity(0);

  // The first hint needs no step before it: the hand shows piece 1 the way from the start.
  kit::addPointerHand(this, m, {112, 386}, 30, 0.6f, kHandZ, 0.6f, 0.8f, false);
  runPieceHint(kSwingPart1);

  const kit::SkeletonRow rides[] = {
      {&swing_ride, "swing", {616, 96}, 1, kRideZ, 0.2f, "animation"},
      {&slide_ride, "slider", {621, 4}, 1, kRideZ, 0.2f, "animation"},
      {&walking_boy, "boy-walk-2", {-237, 490}, 1.3f, 0, 0.5f, "cleaning-view-boy-walk"},
  };
  kit::buildSkeletons(this, m, rides);
  swing_ride->setOpacity(0);
  slide_ride->setOpacity(0);

  kit::addHudButtons(this, m, kScene);
  kit::iconAdSlot(this, m, kScene);
  popup_pictures = {pw::ImageCache::instance().get(kSwingPopup),
                    pw::ImageCache::instance().get(kSlidePopup)};
  scheduleOnce<&play_area_view::final_playbg>(0.2f);
  return true;
}

bool play_area_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  rideBegan();
  pickPieces();
  return true;
}

void play_area_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  dragPieces();
}

void play_area_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  releasePieces();
}

void play_area_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

void play_area_view::final_playbg(float) {
  kit::restartMusic();
}

void play_area_view::random_sound_play_view() {
  kit::praiseVoice(kScene);
}

void play_area_view::stopmethod(float) {
  pw::Audio::stopAllEffects();
}

// ---- the ride loop

// Odd numbers ask for the swing, even ones for the slide; nothing stops the same ride coming again.
// The popup goes once it has closed: a child who keeps playing does not grow the scene.
void play_area_view::random_popup_play_view() {
  const bool swing = pw::Random::next() % 2 == 1;
  const float u = kit::uniform(m);
  pw::Sprite* popup = pw::Sprite::create(swing ? kSwingPopup : kSlidePopup);
  popup->setPosition(kit::design(m, kPopupAway));
  popup->setScale(0);
  addChild(popup);
  // The opening sound is the first instant of the popup's timeline: it plays in this frame.
  tent_hand_manage(12);
  popup->runAction(pw::sequence(
      pw::spawn(pw::scaleTo(1, u), pw::moveTo(1, kit::design(m, kPopupShown))), pw::delay(2),
      pw::spawn(pw::scaleTo(1, 0), pw::moveTo(1, kit::design(m, kPopupAway)), tentStep(13)),
      pw::removeSelf()));

  pw::Sprite* hand = m.pointer_hand;
  hand->stopAllActions();
  kit::movePointerHand(m, swing ? kSwingRideHand : kSlideRideHand);
  hand->runAction(pw::repeatForever(pw::sequence(pw::delay(4), pw::show(), tentStep(10))));
  (swing ? swing_backdrop : slide_backdrop)->runAction(kit::fadeToReady(4));
}

// A touch on the ride a popup asked for, once its picture is fully there, starts the ride.
void play_area_view::rideBegan() {
  pw::Sprite* backdrop = nullptr;
  if (swing_backdrop->opacity() == kit::kReady && touches(swing_backdrop))
    backdrop = swing_backdrop;
  else if (slide_backdrop->opacity() == kit::kReady && touches(slide_backdrop))
    backdrop = slide_backdrop;
  if (!backdrop) return;
  const bool swing = backdrop == swing_backdrop;
  random_sound_play_view();
  kit::effect("Button_Drop_Sound.mp3");
  pw::Audio::playEffect("laughs-50.mp3", true);
  if (swing) pw::Audio::playEffect("swing_sound.mp3", true);
  hideHand();
  overlay->runAction(kit::fadeToReady(2));
  (swing ? swing_ride : slide_ride)->runAction(kit::fadeToReady(2));
  pw::Audio::playEffect("Claping.mp3", true);
  pw::Audio::playEffect("cheer.mp3", true);
  scheduleOnce<&play_area_view::stopmethod>(kRideSoundsSeconds);
  if (swing)
    scheduleOnce<&play_area_view::all_swing_fade_out>(kRideSeconds);
  else
    scheduleOnce<&play_area_view::all_slide_fade_out>(kRideSeconds);
  backdrop->setOpacity(kBackdropBuilt);
}

void play_area_view::all_swing_fade_out(float) {
  rideFadeOut(swing_ride);
}

void play_area_view::all_slide_fade_out(float) {
  rideFadeOut(slide_ride);
}

void play_area_view::rideFadeOut(pw::SkeletonNode* ride) {
  random_sound_play_view();
  overlay->runAction(pw::fadeOut(2));
  ride->runAction(pw::fadeOut(2));
  runAction(pw::sequence(pw::delay(2), pw::callback([this] { random_popup_play_view(); })));
}

// ---- hand and helpers

pw::Vec2 play_area_view::pos(Spot spot) const {
  pw::Vec2 p = kit::design(m, spot.at);
  p.y -= spot.lowered;
  return p;
}

pw::Vec2 play_area_view::designOf(Spot spot) const {
  return {spot.at.x, spot.at.y - spot.lowered / m.scaleY};
}

void play_area_view::handAt(Spot spot, bool visible) {
  m.pointer_hand->stopAllActions();
  m.pointer_hand->setVisible(visible);
  m.pointer_hand->setPosition(pos(spot));
}

void play_area_view::hideHand() {
  m.pointer_hand->stopAllActions();
  m.pointer_hand->setVisible(false);
}

void play_area_view::runHint(const Hint& hint, bool showFirst) {
  pw::Sprite* hand = m.pointer_hand;
  if (showFirst) hand->setVisible(true);
  const Spot back = hint.hasBack ? hint.back : hint.from;
  hand->runAction(pw::repeatForever(pw::sequence(pw::moveTo(hint.seconds, pos(hint.to)), pw::hide(),
                                                 pw::moveTo(0.1f, pos(back)), pw::show())));
}

void play_area_view::runPieceHint(PieceId id, bool showFirst) {
  runHint(pieceRows()[id].hint, showFirst);
}

void play_area_view::addSparkle(pw::Vec2 at, float showAfter) {
  sparkle = kit::addParticles(this, m, "start.plist", at, 0.5f);
  sparkle->setScale(0.6f * kit::uniform(m));
  if (showAfter > 0) {
    sparkle->setVisible(false);
    sparkle->runAction(pw::sequence(pw::delay(showAfter), pw::show()));
  }
}

bool play_area_view::touches(const pw::Node* node) const {
  return node->boundingBox().containsPoint(m.touch_point);
}

pw::ActionPtr play_area_view::swingStep(int n) {
  return pw::callback([this, n] { hand_manage(n); });
}

pw::ActionPtr play_area_view::slideStep(int n) {
  return pw::callback([this, n] { slide_hand_manage(n); });
}

pw::ActionPtr play_area_view::tentStep(int n) {
  return pw::callback([this, n] { tent_hand_manage(n); });
}
