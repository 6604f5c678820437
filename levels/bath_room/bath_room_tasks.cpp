// The bath room's tasks: the touch handlers by step, the pump strokes, the towel meter, the
// hanger clothes and the step routines `boy_action` that link one task to the next.
#include <vector>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "levels/bath_room/bath_room_view.h"

namespace {

// Both homes serve twice: the tools slide in to them in routines 2 and 24, and `taskEnded` puts a
// dropped tool back on them.
constexpr pw::Vec2 kGelHome{273, 475}, kTowelHome{164, 158};
// The hose moves only up and down, inside this band (design y); a touch at or below
// kHoseLowTouch puts it at the bottom.
constexpr float kHoseTop = 155, kHoseLowTouch = 97, kHoseBottom = 95;
// The hanger clothes are on the boy when their box covers both points.
constexpr pw::Vec2 kDressPoints[] = {{530, 256}, {530, 122}};
// The popup and its pieces share this duration, so they finish growing or shrinking together.
constexpr float kPopupSeconds = 1;

// One pump stroke per even `pump_level`: the tub fills by one picture.
struct PumpStroke {
  // An even level means the pump waits for a stroke. While a stroke runs, `pump_level` is one
  // higher and odd, so it matches no row: 0 becomes 1, then `air_pump_manage(1)` makes it 2.
  int level;
  const char* from;
  const char* to;
  float perFrame;
};
constexpr PumpStroke kStrokes[] = {
    {0, "bathtub-01.png", "bathtub-02.png", 0.5f},
    {2, "bathtub-02.png", "bathtub-03.png", 0.5f},
    {4, "bathtub-03.png", "bathtub-04.png", 0.9f},
    {6, "bathtub-04.png", "bathtub-05.png", 0.9f},
};
// This must equal the level of the last row. That stroke sends the pump away and brings the hose,
// where the others unlock the next stroke.
constexpr int kLastStroke = 6;

}  // namespace

// Wraps a `boy_action` call as an action, so a sequence reaches it once the actions before it are
// done. It holds a bare `this`, so it must not run after the scene object is gone.
pw::ActionPtr bath_room_view::routine(int n) {
  return pw::callback([this, n] { boy_action(n); });
}

// Tests the point last saved by `kit::storeTouch`, so the handlers store the touch before they run
// a task. Visibility is not considered; `kUndress` checks it separately.
bool bath_room_view::touches(const pw::Node* node) const {
  return node->boundingBox().containsPoint(m.touch_point);
}

bool bath_room_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  taskBegan();
  return true;
}

void bath_room_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  taskMoved();
}

void bath_room_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  taskEnded();
}

void bath_room_view::taskBegan() {
  pw::Sprite* hand = m.pointer_hand;
  const float u = kit::uniform(m);
  switch (step) {
    case kUndress:
      if (!touches(boy_in_cloth) || !boy_in_cloth->isVisible()) return;
      kit::effect("Button_Drop_Sound.mp3");
      hand->setVisible(false);
      hand->setScale(kit::hudScale(m, 0.8f));
      kit::movePointerHand(m, {161, 456});
      cloth->setVisible(true);
      // Undressed he is as muddy as his clothes were, until the shower.
      boy_in_cloth->setImage("boy-without-cloth-muddy.png");
      cloth_tub->runAction(pw::sequence(pw::delay(0.2f), pw::moveTo(1, kit::design(m, 1200, 158)),
                                        routine(2), routine(3)));
      cloth->runAction(pw::sequence(pw::delay(0.2f), pw::moveTo(1, kit::design(m, 1200, 159))));
      random_sound_bathroom();
      step = kClothesLeaving;
      break;
    case kTouchGel:
      if (!touches(gel_bottle)) return;
      kit::effect("general_click.mp3");
      hand->setRotation(100);
      kit::movePointerHand(m, {454, 555});
      step = kDragGel;
      break;
    case kTouchShower:
      if (!touches(shower_button)) return;
      pw::Audio::playEffect("shower.mp3", true);
      pw::Audio::playEffect("laughs-50.mp3", true);
      hand->setVisible(false);
      kit::movePointerHand(m, {960, 366});
      shower_spray->runAction(pw::sequence(pw::show(), pw::delay(3), pw::hide()));
      shampoo_boy->setVisible(false);
      dancing_boy->setVisible(true);
      scheduleOnce<&bath_room_view::boy_after_dancing>(3);
      for (pw::Sprite* bubble : gel_bubbles)
        bubble->runAction(pw::sequence(pw::delay(1), pw::fadeOut(2)));
      scheduleOnce<&bath_room_view::walk_sound_stop>(3);
      step = kDancing;
      break;
    case kPumpStrokes:
      pumpStroke();
      break;
    case kTouchHose:
      if (!touches(water_hose)) return;
      pw::Audio::playEffect("shower.mp3", true);
      hand->setVisible(false);
      hand->setRotation(0);
      kit::movePointerHand(m, {330, 292});
      hose_water->setVisible(true);
      tub_water->runAction(pw::scaleTo(4, u));
      hose_water->runAction(pw::sequence(
          pw::repeat(pw::animate({"water-hose-water-1.png", "water-hose-water-2.png"}, 0.5f), 4),
          pw::callback([this] { random_sound_bathroom(); }), routine(17)));
      scheduleOnce<&bath_room_view::walk_sound_stop>(4);
      step = kFilling;
      break;
    case kTouchFoam:
      if (!touches(foam_bottle)) return;
      kit::effect("general_click.mp3");
      kit::effect("Milk.mp3");
      hand->setVisible(false);
      kit::movePointerHand(m, {69, 195});
      foam_bottle->runAction(pw::sequence(
          pw::spawn(pw::animate({"bath-foam-2.png", "bath-foam-1.png"}, 2), routine(20)),
          pw::moveTo(0.5f, kit::design(m, -100, 319))));
      foam_drop->runAction(pw::sequence(kit::fadeToReady(1), pw::delay(1), pw::hide()));
      for (pw::Sprite* bubble : foam_bubbles)
        bubble->runAction(pw::sequence(pw::delay(2.5f), kit::fadeToReady(2), routine(13)));
      runAction(pw::sequence(pw::delay(4), pw::callback([this] { random_sound_bathroom(); })));
      step = kFoaming;
      break;
    case kIntoTub:
      if (!touches(breathing_boy)) return;
      kit::effect("splash_on_water.mp3");
      kit::effect("laughs-50.mp3");
      hand->setVisible(false);
      hand->setRotation(100);
      kit::movePointerHand(m, {163, 222});
      breathing_boy->setOpacity(0);
      bathtub_boy->setVisible(true);
      random_sound_bathroom();
      popup->runAction(pw::sequence(pw::delay(1), pw::spawn(pw::scaleTo(kPopupSeconds, u),
                                                            pw::callback([this] { sound(2); }))));
      popup_ball->runAction(
          pw::sequence(pw::delay(1),
                       pw::spawn(pw::scaleTo(kPopupSeconds, u),
                                 pw::moveTo(kPopupSeconds, kit::design(m, 702, 445))),
                       pw::delay(1), routine(18)));
      step = kBallPopup;
      break;
    case kTouchBall:
      if (!touches(ball)) return;
      kit::effect("laughs-50.mp3");
      hand->setVisible(false);
      kit::movePointerHand(m, {163, 222});
      random_sound_bathroom();
      ball->runAction(pw::sequence(pw::jumpTo(1, kit::design(m, 672, 180), 300, 1), pw::hide()));
      popup->runAction(pw::sequence(pw::delay(3), routine(15), pw::delay(2), routine(19)));
      bathtub_boy->runAction(pw::sequence(pw::delay(1), pw::callback([this] {
                                            kit::switchAnimation(bathtub_boy, "bathtub-ball");
                                          })));
      step = kDuckPopup;
      break;
    case kTouchDuck:
      if (!touches(duck)) return;
      kit::effect("laughs-50.mp3");
      ball->setVisible(false);
      duck->setVisible(false);
      hand->setVisible(false);
      kit::movePointerHand(m, {163, 316});
      random_sound_bathroom();
      popup->runAction(
          pw::sequence(pw::delay(3), routine(21), pw::delay(2), routine(22), routine(23)));
      kit::switchAnimation(bathtub_boy, "bathtub-toy");
      step = kTowelPopup;
      break;
    case kTouchTowel:
      if (!touches(towel)) return;
      hand->setRotation(0);
      kit::movePointerHand(m, {342, 276});
      // The rubbing sound loops from the first counted move on; until then it waits paused.
      towel_sound_id = pw::Audio::playEffect("towel.mp3", true);
      pw::Audio::pauseEffect(towel_sound_id);
      step = kDrying;
      break;
    case kTouchClothes:
      if (!touches(hanger_clothes)) return;
      kit::movePointerHand(m, {324, 190});
      step = kDressing;
      break;
    default:
      break;
  }
}

// Any touch on the pump pumps air; a stroke starts only when the last one has finished. The
// strokes after the first test the pump again and start the sound once more.
void bath_room_view::pumpStroke() {
  if (!touches(air_pump)) return;
  pw::Audio::playEffect("pumping_air.mp3", true);
  m.pointer_hand->setVisible(false);
  const PumpStroke* stroke = nullptr;
  // An odd level finds no row, so a tap during a running stroke goes no further than the sound and
  // hiding the hand.
  for (const PumpStroke& s : kStrokes)
    if (s.level == pump_level) stroke = &s;
  if (!stroke) return;
  if (stroke->level != 0) {
    if (!touches(air_pump)) return;
    pw::Audio::playEffect("pumping_air.mp3", true);
  }
  air_pump->runAction(pw::animate({"air-pump-1.png", "air-pump-2.png", "air-pump-1.png"}, 0.3f));
  std::vector<pw::ActionPtr> fill;
  fill.push_back(pw::animate({stroke->from, stroke->to}, stroke->perFrame));
  // The last stroke ends the task: routine 9 swaps pump for hose in one second, and routine 10
  // opens the hose step after the same second.
  if (stroke->level == kLastStroke) {
    fill.push_back(pw::callback([this] { random_sound_bathroom(); }));
    fill.push_back(routine(9));
    fill.push_back(pw::delay(1));
    fill.push_back(routine(10));
  } else {
    fill.push_back(pw::delay(0.8f));
    // This turns the level back to even when the tub picture has changed. After the stroke at
    // level 2, n is 2 / 2 + 1 = 2 and `pump_level` becomes 4.
    fill.push_back(pw::callback([this, n = stroke->level / 2 + 1] { air_pump_manage(n); }));
  }
  bathtub->runAction(pw::sequenceOf(std::move(fill)));
  // The pumping sound loops, so it is cut after 0.7 s instead of running on through the fill.
  scheduleOnce<&bath_room_view::walk_sound_stop>(0.7f);
  if (stroke->level == kLastStroke) {
    kit::movePointerHand(m, {274, 277});
    step = kPumpLeaving;
    pump_level = kPumpDone;
  } else {
    // The odd level locks the pump until `air_pump_manage` runs at the end of the fill.
    pump_level = stroke->level + 1;
  }
}

void bath_room_view::taskMoved() {
  switch (step) {
    case kDragGel:
      dragGel();
      break;
    case kFilling: {
      // The touch height is applied first, then read back in design units and corrected. A height
      // of 200 becomes 155, 96 becomes 95, and 120 stays.
      water_hose->setPositionY(m.touch_point.y);
      const float y = water_hose->positionY() / m.scaleY;
      if (y >= kHoseTop) water_hose->setPositionY(kit::design(m, 0, kHoseTop).y);
      if (y <= kHoseLowTouch) water_hose->setPositionY(kit::design(m, 0, kHoseBottom).y);
      break;
    }
    case kDrying:
      dragTowel();
      break;
    case kDressing:
      dragClothes();
      break;
    default:
      break;
  }
}

void bath_room_view::dragGel() {
  gel_bottle->setPosition(m.touch_point);
  if (!gel_bottle->boundingBox().intersectsRect(gel_on_hair->boundingBox())) return;
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, {617, 488});
  gel_bottle->setPosition(kit::design(m, 359, 483));
  // The gel grows to its full picture size whatever the window: an absolute scale of 1.
  gel->runAction(pw::sequence(pw::scaleTo(2, 1.0f), pw::delay(1), pw::hide()));
  gel_on_hair->runAction(pw::sequence(pw::delay(2), kit::fadeToReady(2), pw::fadeOut(2)));
  gel_bottle->runAction(pw::sequence(pw::delay(3), pw::moveTo(1, kit::design(m, -100, 483))));
  shampoo_boy->runAction(pw::sequence(pw::delay(3), pw::show()));
  boy_in_cloth->runAction(pw::sequence(pw::delay(3), pw::hide()));
  for (pw::Sprite* bubble : gel_bubbles)
    bubble->runAction(pw::sequence(
        pw::delay(4), pw::spawn(kit::fadeToReady(3), pw::callback([this] { sound(1); })),
        routine(4)));
  runAction(pw::sequence(pw::delay(6), pw::callback([this] { random_sound_bathroom(); })));
  step = kShampooing;
}

void bath_room_view::dragTowel() {
  towel->setPosition(m.touch_point);
  // A move counts while the towel overlaps the drops and they still have an opacity of 6 or more.
  // From 255 down to 5 that is 250 counted moves, so from an empty bar 250 times `kDryStep` must
  // reach `kDryEnough`.
  if (towel->boundingBox().intersectsRect(shower_drops->boundingBox()) &&
      shower_drops->opacity() >= 6) {
    pw::Audio::resumeEffect(towel_sound_id);
    // The drops fade by one unit a counted move: opacity - 0.1, truncated.
    shower_drops->setOpacity(static_cast<uint8_t>(shower_drops->opacity() - 0.1f));
    m.progress_bar->setPercentage(m.progress_bar->percentage() + kDryStep);
  }
  // `dryingDone` changes `step`, so later moves of the same touch no longer get here.
  if (m.progress_bar->percentage() >= kDryEnough) dryingDone();
}

void bath_room_view::dryingDone() {
  m.progress_bar->setPercentage(100);
  m.progress_back->runAction(pw::moveTo(1, kit::design(m, -50, 387)));
  m.progress_bar->runAction(pw::moveTo(1, kit::design(m, -50, 198)));
  breathing_boy->setVisible(false);
  boy_in_cloth->setImage("boy-without-cloth.png");
  boy_in_cloth->setPosition(kit::design(m, 483, 266));
  boy_in_cloth->setVisible(true);
  kit::movePointerHand(m, {51, 183});
  m.pointer_hand->setVisible(false);
  kit::effect("laughs-50.mp3");
  kit::effect("coloring_selected.mp3");
  random_sound_bathroom();
  towel->setVisible(false);
  pw::Audio::stopEffect(towel_sound_id);
  shower_drops->setOpacity(0);
  hanger->runAction(
      pw::sequence(pw::delay(2), pw::moveTo(1, kit::design(m, 175, 355)), routine(26)));
  hanger_clothes->runAction(pw::sequence(pw::delay(2), pw::moveTo(1, kit::design(m, 177, 188))));
  step = kHangerComing;
}

// Nothing happens until the box covers both points. They are 256 - 122 = 134 design units apart,
// one above the other, so a touch of the boy's edge is not enough. If the finger lifts early, the
// clothes stay where they are and the step remains open.
void bath_room_view::dragClothes() {
  hanger_clothes->setPosition(m.touch_point);
  const pw::Rect box = hanger_clothes->boundingBox();
  for (pw::Vec2 p : kDressPoints)
    if (!box.containsPoint(kit::design(m, p))) return;
  m.pointer_hand->setVisible(false);
  hanger_clothes->setVisible(false);
  dressed_boy->setVisible(true);
  random_sound_bathroom();
  hanger->runAction(
      pw::sequence(pw::delay(0.5f), pw::moveTo(1, kit::design(m, -200, 355)), routine(27)));
  step = kFinished;
}

// A tool dropped before its task is done goes home and its touch step opens again, with the hand
// back at its earlier place and angle. Finished drags have already changed `step`, so their
// release does nothing.
void bath_room_view::taskEnded() {
  if (step == kDragGel) {
    kit::toolReturnInstant(m, gel_bottle, kGelHome, {161, 456});
    m.pointer_hand->setRotation(0);
    step = kTouchGel;
  } else if (step == kDrying) {
    // Drying stops; the meter and the drops keep what was done.
    m.pointer_hand->setRotation(100);
    pw::Audio::stopEffect(towel_sound_id);
    kit::toolReturnInstant(m, towel, kTowelHome, {163, 316});
    step = kTouchTowel;
  }
}

// Runs as the shower ends. The tub takes 1 s to come in, and the pump arrives at 3 s, when routine
// 6 opens pumping.
void bath_room_view::boy_after_dancing(float) {
  dancing_boy->setVisible(false);
  breathing_boy->setVisible(true);
  bathtub->runAction(pw::moveTo(1, kit::design(m, 565, 135)));
  air_pump->runAction(
      pw::sequence(pw::delay(1), pw::moveTo(2, kit::design(m, 896, 154)), routine(6)));
}

// Unlocks stroke n + 1 by setting the even level 2n; numbers outside 1 to 4 leave the level alone.
void bath_room_view::air_pump_manage(int n) {
  if (n < 1 || n > 4) return;
  m.pointer_hand->setVisible(true);
  pump_level = 2 * n;
}

void bath_room_view::boy_action(int n) {
  const float u = kit::uniform(m);
  // The routines that only open the next step show the hand where it was last placed.
  auto open = [this](BathStep next) {
    m.pointer_hand->setVisible(true);
    step = next;
  };
  auto popupGrows = [this, u] {
    return pw::spawn(pw::scaleTo(kPopupSeconds, u), pw::callback([this] { sound(2); }));
  };
  auto popupShrinks = [] { return pw::scaleTo(kPopupSeconds, 0); };
  auto pieceGrows = [this, u](float k, pw::Vec2 to) {
    return pw::spawn(pw::scaleTo(kPopupSeconds, k * u),
                     pw::moveTo(kPopupSeconds, kit::design(m, to)));
  };
  auto pieceShrinks = [this](pw::Vec2 home) {
    return pw::spawn(pw::scaleTo(kPopupSeconds, 0), pw::callback([this] { sound(3); }),
                     pw::moveTo(kPopupSeconds, kit::design(m, home)));
  };
  switch (n) {
    case 1:
      step = kUndress;
      break;
    case 2:
      gel_bottle->runAction(pw::moveTo(1, kit::design(m, kGelHome)));
      break;
    case 3:
      open(kTouchGel);
      break;
    case 4:
      open(kTouchShower);
      break;
    case 6:
      open(kPumpStrokes);
      pump_level = 0;
      break;
    case 9:
      air_pump->runAction(pw::moveTo(1, kit::design(m, 1200, 154)));
      water_hose->runAction(pw::moveTo(1, kit::design(m, 47, 123)));
      break;
    case 10:
      open(kTouchHose);
      pump_level = kPumpHose;
      break;
    case 11:
      foam_bottle->runAction(pw::moveTo(1, kit::design(m, 442, 319)));
      break;
    case 12:
      open(kTouchFoam);
      break;
    case 13:
      open(kIntoTub);
      break;
    case 14:
      open(kTouchBall);
      break;
    case 15:
      popup->runAction(popupGrows());
      popup_duck->runAction(pieceGrows(1, {725, 463}));
      break;
    case 16:
      open(kTouchDuck);
      break;
    case 17:
      hose_water->setVisible(false);
      water_hose->runAction(
          pw::sequence(pw::moveTo(1, kit::design(m, -300, 123)), routine(11), routine(12)));
      step = kHoseLeaving;
      break;
    case 18:
      popup->runAction(popupShrinks());
      popup_ball->runAction(pieceShrinks({585, 406}));
      ball->runAction(
          pw::sequence(pw::delay(1.5f), pw::moveTo(1, kit::design(m, 146, 97)), routine(14)));
      break;
    case 19:
      ball->setPosition(kit::design(m, 672, 180));
      popup->runAction(popupShrinks());
      popup_duck->runAction(pieceShrinks({590, 411}));
      duck->runAction(
          pw::sequence(pw::delay(1.5f), pw::moveTo(1, kit::design(m, 146, 97)), routine(16)));
      break;
    case 20:
      foam_bottle->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 642, 302)),
                                          pw::moveTo(1, kit::design(m, 442, 319))));
      break;
    case 21:
      popup->runAction(popupGrows());
      popup_towel->runAction(pieceGrows(0.7f, {729, 434}));
      break;
    case 22:
      popup->runAction(popupShrinks());
      popup_towel->runAction(pieceShrinks({569, 397}));
      break;
    case 23:
      // Out of the tub: it fades away and the wet boy stands dripping beside the meter.
      for (pw::Node* node : std::initializer_list<pw::Node*>{
               bathtub, tub_water, foam_bubbles[0], foam_bubbles[1], foam_bubbles[2], bathtub_boy})
        node->runAction(pw::fadeOut(2));
      breathing_boy->setPosition(kit::design(m, 475, 259));
      breathing_boy->runAction(kit::fadeToReady(2));
      shower_drops->runAction(pw::sequence(kit::fadeToReady(2), routine(24), routine(25)));
      m.progress_back->runAction(
          pw::sequence(pw::delay(1), pw::moveTo(1, kit::design(m, 40, 387))));
      m.progress_bar->runAction(pw::sequence(pw::delay(1), pw::moveTo(1, kit::design(m, 20, 198))));
      break;
    case 24:
      towel->runAction(pw::moveTo(1, kit::design(m, kTowelHome)));
      break;
    case 25:
      open(kTouchTowel);
      break;
    case 26:
      open(kTouchClothes);
      break;
    case 27:
      // The last task is done: the next button pulses and the celebration plays.
      kit::finishCelebration(this, m, 1, true);
      break;
    default:
      break;
  }
}
