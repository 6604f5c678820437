// The bicycle's scene object: layout, the boy's entrance, both story lines, the step dispatcher
// and the sounds. The touch handlers run the tasks' checks in a fixed order; the tasks themselves
// are in cycle_wash.cpp, cycle_repairs.cpp and cycle_decoration.cpp.
#include "levels/cycle/cycle_view.h"

#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/ui/progress_bar.h"

namespace {

// One key for every kit call that asks which scene this is: creation, unlocking on entry, the HUD
// buttons, the icon ad slot and the praise voices. Those calls must keep agreeing on it.
constexpr const char* kScene = "cycle_view";
constexpr const char* kFootsteps = "Button_Pick_Up_Sound].mp3";
constexpr const char* kFirstLine = "My cycle is so dirty. Please help me to clean it. ";
constexpr const char* kSecondLine =
    "Its cleaned now! But i don\u2019t like my cycle its pretty old. Lets modify it.";
constexpr const char* kPreloaded[] = {"cheer.mp3", "Claping.mp3", "NFF-clock-tick.mp3", kFootsteps};

// The panel starts here and lineDone sends it back here. Its raised place is 517, 47, used in init
// and again in step 8.
constexpr pw::Vec2 kPanelDown{517, -100};
constexpr pw::Vec2 kStarAt{558, 289};
constexpr pw::Vec2 kCloseUpCentre{512, 384};
// The decoration buttons slide in from x -100 to x 66, each at its own height.
constexpr float kDecorationX = 66;

}  // namespace

pw::Scene* cycle_view::createScene() {
  return kit::createScene<cycle_view>(kScene);
}

cycle_view* cycle_view::create() {
  return kit::createLayer<cycle_view>(kScene);
}

bool cycle_view::init() {
  if (!pw::Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds();
  for (const char* file : kPreloaded) pw::Audio::preloadEffect(file);
  pw::ImageCache::instance().purge();
  kit::unlockOnEntry(kScene);
  kit::readWindow(m);
  kit::listenTouches(this, &cycle_view::onTouchBegan, &cycle_view::onTouchMoved,
                     &cycle_view::onTouchEnded);
  kit::listenKeys(this, &cycle_view::onKeyReleased);
  const kit::LayoutRow back[] = {{&background, "cycle-repaire-bg.png", {512, 384}}};
  kit::buildLayout(this, m, back);
  // The footsteps loop until the story panel starts to rise (step 1 stops every effect).
  pw::Audio::playEffect(kFootsteps, true);
  kit::addStoryPanel(this, m, 0, kPanelDown);
  kit::addStoryLabel(this, m, kFirstLine);
  story_label_second = kit::addStoryLabel(this, m, kSecondLine);
  m.story_panel->runAction(
      pw::sequence(pw::delay(3), tool(1), pw::moveTo(1, kit::design(m, 517, 47))));
  scheduleOnce<&cycle_view::story_method>(4);
  scheduleOnce<&cycle_view::story_method_finish>(9);

  constexpr kit::Start hidden{.visible = false}, clear{.opacity = 0};
  constexpr kit::Start waiting{.opacity = kWaiting}, resting{.opacity = kResting};
  const kit::LayoutRow bicycle[] = {
      {&hose_pipe, "water-hose-pipe-1.png", {1200, 326}, 1, 0, waiting},
      {&trolly_rope, "trolly-rope.png", {795, 253}, 1, 0, hidden},
      {&puncture_tyre_1, "puncture-tyre-1.png", {374, 202}, 1, 0, resting},
      {&puncture_tyre_2, "puncture-tyre-2.png", {721, 202}},
      {&cycle_sprite, "cycle.png", {552, 316}},
      {&stearing_sprite, "stearing.png", {552, 316}},
      {&color_sprite, "color-1.png", {470, 316}, 1, 0, hidden},
      {&seat_crack, "seat-crack.png", {612, 382}, 1, 0, waiting},
      {&chain_sprite, "cycle-chain-1.png", {552, 316}},
      {&tyres_disk, "tyres-disk.png", {552, 316}},
      {&dust_sprite, "dust.png", {552, 316}},
      {&water_sprite, "water.png", {559, 286}, 1, 0, clear},
  };
  kit::buildLayout(this, m, bicycle);
  // The boy stands in front of the bicycle (its front wheel would hide his legs), under the
  // faucet, the hose and all that comes after.
  const kit::SkeletonRow boy[] = {
      {&boy_skeleton, "boy-walk-2", {-100, 604}, 1.3f, 0, 0.7f, "cleaning-view-boy-walk"}};
  kit::buildSkeletons(this, m, boy);
  boy_skeleton->runAction(
      pw::sequence(pw::moveTo(3, kit::design(m, 153, 604)), pw::callback([this] {
                     boy_skeleton->setSlotsToSetupPose();
                     boy_skeleton->setAnimation(0, "cleaning-view-boy-brething", true);
                     boy_skeleton->setTimeScale(0.1f);
                   })));
  const kit::LayoutRow taps[] = {
      {&faucet, "faucet-1.png", {930, 444}, 1, 0, waiting},
      {&water_hose, "cycle_water-hose.png", {569, 38}, 1, 0, hidden},
  };
  kit::buildLayout(this, m, taps);
  // The spray hangs on the nozzle, placed in the nozzle's own space.
  const kit::LayoutRow spray[] = {{&hose_water, "cycle_water-hose-water-1.png", {}, 1, 0, hidden}};
  kit::buildLayout(water_hose, m, spray);
  hose_water->setPosition(40, 481);
  const kit::LayoutRow probe[] = {{&spray_probe, "CloseNormal.png", {24, 63}, 1, 0, hidden}};
  kit::buildLayout(this, m, probe);
  kit::addProgressBar(this, m, 0);
  const kit::LayoutRow towelRow[] = {{&towel, "cycle_towel.png", {1200, 202}, 1, 0, waiting}};
  kit::buildLayout(this, m, towelRow);
  kit::addPopupDimmer(this, m, 0);
  const kit::LayoutRow chain[] = {
      {&trolly, "trolly-.png", {795, 258}, 1, 0, hidden},
      {&chain_popup, "chain-popup.png", kCloseUpCentre, 0},
      {&popup_chain, "popup-chain-1.png", kCloseUpCentre, 0},
      {&chain_part_1, "chain-part.png", kCloseUpCentre, 0},
      {&chain_part_2, "chain-part.png", kCloseUpCentre, 0},
  };
  kit::buildLayout(this, m, chain);
  kit::addPointerHand(this, m, {886, 363}, 100, 0.8f, 2);
  constexpr kit::Start creamAnchor{.anchor = {0, 0.7f}};
  const kit::LayoutRow tools[] = {
      {&trolly_item, "trolly-item-1.png", {877, 275}, 1, 0, hidden},
      {&pattern_sprite, "pattern-1.png", {470, 316}, 1, 0, hidden},
      {&pattern_button, "pattern-btn.png", {-100, 524}},
      {&color_button, "color-btn.png", {-100, 366}},
      {&trolly_button, "trolly-btn.png", {-100, 208}},
      {&seat_popup, "popup-seat.png", kCloseUpCentre, 0},
      {&popup_seat_crack_1, "popup-seat-crack-1.png", kCloseUpCentre, 0},
      {&cream_1, "cream-1.png", kCloseUpCentre, 0, 0, creamAnchor},
      {&popup_seat_crack_2, "popup-seat-crack-2.png", kCloseUpCentre, 0},
      {&cream_2, "cream-2.png", kCloseUpCentre, 0, 0, creamAnchor},
      {&cream_tube, "tube-1.png", {-200, 237}, 1, 0, resting},
      {&cream_clock, "clock-0.png", kCloseUpCentre, 0},
      {&oil_bottle, "oil-bottle.png", {1200, 228}, 1, 0, resting},
      {&oil_bottle_use, "oil-bottle-use.png", {707, 321}, 1, 0, hidden},
      {&oil_drop, "oil-drop.png", {640, 243}, 1, 0, clear},
      {&pump, "pump.png", {1200, 214}, 1, 0, resting},
      {&pump_use, "pump-use-1.png", {758, 231}, 1, 0, {.opacity = kResting, .visible = false}},
  };
  kit::buildLayout(this, m, tools);
  // The HUD; the done button stays at scale 0 and is never armed: the level ends with the
  // decoration's own check and the next button.
  kit::addHudButtons(this, m, kScene);
  const kit::LayoutRow done[] = {{&done_button, "done-btn.png", {980, 583}, 0, 0, waiting}};
  kit::buildLayout(this, m, done);
  kit::iconAdSlot(this, m, kScene);
  scheduleOnce<&cycle_view::final_playbg>(0.2f);
  return true;
}

// The checks of every touch, in their fixed order; one touch may pass several when an earlier
// check puts the scene into the state a later one tests.
bool cycle_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  washBegan();
  chainBegan();
  seatBegan();
  creamBegan();
  decorationBegan();
  endCheck();
  oilBegan();
  pumpBegan();
  return true;
}

// Cream, oil and chain links recognise a held tool by its opacity marker, spraying and drying by
// cycle_state, so the calls for tools that are not held change nothing.
void cycle_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  creamMoved();
  oilMoved();
  if (cycle_state == kSpraying)
    spray();
  else if (cycle_state == kTowelHeld)
    rubDry();
  chainMoved();
}

void cycle_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  oilEnded();
  creamEnded();
  nozzleEnded();
  towelEnded();
  chainEnded();
}

void cycle_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

// Tests the box alone, not visibility or opacity, so a hidden sprite can still be hit. Callers
// check the marker or the state as well.
bool cycle_view::touches(const pw::Node* node) const {
  return node->boundingBox().containsPoint(m.touch_point);
}

// The two points are design coordinates and are converted here; one of them inside the box is
// enough. For the first cream go, that means 373, 447 or 332, 430.
bool cycle_view::boxHolds(const pw::Node* node, pw::Vec2 a, pw::Vec2 b) const {
  const pw::Rect box = node->boundingBox();
  return box.containsPoint(kit::design(m, a)) || box.containsPoint(kit::design(m, b));
}

// Wraps a step as an action, so it runs when the sequence reaches it and not when the sequence is
// built.
pw::ActionPtr cycle_view::tool(int n) {
  return pw::callback([this, n] { cycle_tool_manage(n); });
}

pw::ActionPtr cycle_view::praise() {
  return pw::callback([this] { random_sound_cycle_view(); });
}

// The size is k times the window's vertical scale. star_particle keeps just the latest burst; the
// return value lets a caller change the new one, as step 5 does to delay it.
pw::ParticleSystem* cycle_view::starBurst(pw::Vec2 at, float k, float seconds) {
  pw::ParticleSystem* burst =
      kit::addParticles(this, m, "effect_juqing01_star01.plist", at, seconds);
  burst->setScale(k * m.scaleY);
  burst->setAutoRemoveOnFinish(true);
  star_particle = burst;
  return burst;
}

// ---- the story

void cycle_view::story_method(float) {
  schedule<&cycle_view::type>(0.1f);
  scheduleOnce<&cycle_view::Soundcall>(0.1f);
}

// Puts the panel and the line away but does not stop the typing, which ends its own schedule once
// the line is complete.
void cycle_view::lineDone(pw::Label* line) {
  kit::restartMusicLoop();
  kit::moveStoryPanel(m, kPanelDown, 0.5f);
  line->runAction(pw::fadeOut(0.5f));
}

void cycle_view::story_method_finish(float) {
  lineDone(m.story_label);
  kit::showPointerHandAfter(m, 1);
  hose_pipe->runAction(pw::spawn(pw::moveTo(1, kit::design(m, 934, 326)), kit::fadeToReady(1)));
}

void cycle_view::story_method_second(float) {
  schedule<&cycle_view::type_second>(0.1f);
  scheduleOnce<&cycle_view::Soundcall_second>(0.1f);
}

void cycle_view::story_method_finish_second(float) {
  lineDone(story_label_second);
  for (pw::Sprite* button : {pattern_button, color_button, trolly_button}) {
    // positionY is in window units while kit::design takes design units, so the scale is divided
    // out first. Without that it would be applied twice and the buttons would leave their heights
    // of 524, 366 and 208.
    const float y = button->positionY() / m.scaleY;
    button->runAction(
        pw::sequence(pw::delay(0.5f), pw::moveTo(0.5f, kit::design(m, kDecorationX, y))));
  }
  // The buttons arrive after 0.5 + 0.5 = 1 s; the first tick, at 1.1 s, then clears
  // decoration_lock.
  schedule<&cycle_view::Touch_Method>(1.1f);
}

void cycle_view::Soundcall(float) {
  kit::speakLine("cycle_view.mp3");
}

void cycle_view::Soundcall_second(float) {
  kit::speakLine("cycle_decoration.mp3");
}

// Each line has its own index, so the second starts from its own beginning. A true result means
// the line is complete and ends the repeating schedule.
void cycle_view::type(float) {
  if (kit::typeLetter(m.story_label, type_index)) unschedule<&cycle_view::type>();
}

void cycle_view::type_second(float) {
  if (kit::typeLetter(story_label_second, type_index_second))
    unschedule<&cycle_view::type_second>();
}

// ---- the dispatcher

void cycle_view::cycle_tool_manage(int n) {
  auto show = [this] { m.pointer_hand->setVisible(true); };
  auto shrinkHome = [this] {
    return pw::spawn(pw::scaleTo(1, 0), pw::moveTo(1, kit::design(m, kCloseUpCentre)));
  };
  switch (n) {
    case 1:
      pw::Audio::stopAllEffects();
      break;
    case 2:
      kit::showPointerHandAfter(m, 1);
      towel->runAction(pw::spawn(pw::moveTo(1, kit::design(m, 923, 202)), kit::fadeToReady(1)));
      m.progress_back->runAction(pw::moveTo(1, kit::design(m, 40, 387)));
      m.progress_bar->runAction(pw::moveTo(1, kit::design(m, 20, 198)));
      cycle_state = kTowelReady;
      break;
    case 3:
      show();
      cycle_state = kChainReady;
      break;
    case 4:
      random_sound_cycle_view();
      kit::effect("star.mp3");
      starBurst(kStarAt);
      seat_crack->runAction(pw::sequence(pw::delay(1), kit::fadeToReady(0.5f)));
      kit::showPointerHandAfter(m, 1);
      cycle_state = kSeatReady;
      break;
    case 5: {
      // The seat is mended: the close-up goes and the oil bottle comes in.
      pw::Audio::stopAllEffects();
      random_sound_cycle_view();
      kit::effect("star.mp3");
      pw::ParticleSystem* burst = starBurst(kStarAt);
      burst->setVisible(false);
      burst->runAction(pw::sequence(pw::delay(1), pw::show()));
      m.popup_dimmer->setVisible(false);
      seat_crack->setVisible(false);
      chain_popup->runAction(pw::scaleTo(1, 0));
      for (pw::Sprite* piece :
           {seat_popup, popup_seat_crack_1, popup_seat_crack_2, cream_1, cream_2, cream_clock})
        piece->runAction(shrinkHome());
      cream_tube->runAction(pw::moveTo(1, kit::design(m, -200, 237)));
      oil_bottle->runAction(
          pw::sequence(pw::delay(1), pw::spawn(pw::moveTo(1, kit::design(m, 810, 228)),
                                               kit::fadeToMarker(1, kit::kReady, kOffMarkers))));
      kit::showPointerHandAfter(m, 2);
      break;
    }
    case 6:
      // Armed as the bottle was: taken on its way in, its move and fade would carry it on and
      // arm it again.
      pump->runAction(pw::spawn(pw::moveTo(1, kit::design(m, 808, 214)),
                                kit::fadeToMarker(1, kit::kReady, kOffMarkers)));
      kit::showPointerHandAfter(m, 1);
      break;
    case 7:
      show();
      puncture_tyre_1->setOpacity(kit::kReady);
      pump->setVisible(true);
      pump->setOpacity(kSecondReady);
      break;
    case 8:
      m.story_panel->runAction(pw::sequence(pw::delay(1), pw::moveTo(1, kit::design(m, 517, 47))));
      scheduleOnce<&cycle_view::story_method_second>(2);
      scheduleOnce<&cycle_view::story_method_finish_second>(10);
      break;
    case 9:
      kit::effect("pop_up_close.mp3");
      break;
    case 10:
      random_sound_cycle_view();
      kit::effect("Button_Drop_Sound.mp3");
      break;
    case 12:
      for (pw::Sprite* piece : {popup_seat_crack_1, popup_seat_crack_2, cream_1, cream_2})
        piece->runAction(pw::fadeOut(2));
      break;
    case 13:
      kit::effect("NFF-clock-tick.mp3");
      break;
    default:
      break;
  }
}

// ---- sounds

void cycle_view::sound_Method(float) {
  random_sound_cycle_view();
}

void cycle_view::random_sound_cycle_view() {
  kit::praiseVoice(kScene);
}

void cycle_view::final_playbg(float) {
  kit::restartMusic();
}
