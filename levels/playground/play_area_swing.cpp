// The swing: eight parts onto their outlines one after another, then the two joints welded with
// the torch while the progress bar fills; `hand_manage`(10) hands over to the slide.
#include "engine/audio/audio.h"
#include "levels/playground/play_area_view.h"

namespace {

// The z-order each part takes once placed (kKeepZ: as it was).
constexpr int kPlacedZ[play_area_view::kSwingParts] = {2, 2, 1, play_area_view::kKeepZ, 1, 1, 1, 1};

constexpr pw::Vec2 kWelderHome{595, 525}, kWelderSecondHome{612, 422};
constexpr pw::Vec2 kFirstJointHint{320, 595}, kSecondJointStart{520, 448},
    kSecondJointHint{783, 602};
// The torch's tip is this far beside the finger (left for the first joint, right for the second)
// and this far above it, in design units.
constexpr float kTipSide = 180, kTipUp = 60;
// Each counted move darkens the joint by 3 and fills the bar by 0.68 %; the joint is done at 220.
constexpr int kWeldStep = 3, kWeldCounted = 250, kWeldDone = 220;
constexpr float kWeldPercent = 0.68f;
constexpr const char* kWeldSound = "cleaneron.mp3";

}  // namespace

void play_area_view::swingPlaced(int part) {
  pw::Node* piece = swing_parts[part - 1];
  if (part < kSwingParts) {
    const PieceRow& next = pieceRows()[kSwingPart1 + part];
    m.pointer_hand->setPosition(pos(next.hint.from));
    swing_parts[part]->runAction(
        pw::sequence(pw::moveTo(0.5f, kit::design(m, next.waiting.at)), swingStep(part)));
    swing_outlines[part]->setVisible(true);
    if (kPlacedZ[part - 1] != kKeepZ) piece->setLocalZOrder(kPlacedZ[part - 1]);
    piece->setOpacity(kPlaced);
    return;
  }
  kit::movePointerHand(m, {543, 535});
  welder->runAction(pw::spawn(pw::moveTo(1, kit::design(m, kWelderHome)), kit::fadeToReady(1)));
  m.progress_back->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 40, 387)), swingStep(8)));
  m.progress_bar->runAction(pw::moveTo(1, kit::design(m, 20, 198)));
  piece->setLocalZOrder(1);
  piece->setOpacity(kPlaced);
}

void play_area_view::hand_manage(int n) {
  // 1 to 7: the hint for the next part, n + 1.
  if (n >= 1 && n <= 7) {
    runPieceHint(static_cast<PieceId>(kSwingPart1 + n));
    return;
  }
  switch (n) {
    case 8:
      runHint({{{543, 535}}, {kFirstJointHint}});
      break;
    case 9:
      handAt({kSecondJointStart}, true);
      runHint({{kSecondJointStart}, {kSecondJointHint}});
      break;
    case 10: {
      swing_outline->runAction(pw::fadeOut(2));
      welding_spot_1->runAction(pw::fadeOut(2));
      welding_spot_2->runAction(pw::fadeOut(2));
      for (pw::Sprite* part : swing_parts) part->runAction(pw::fadeOut(2));
      // The finished swing stands where the slide is built: once it has taken over from its
      // pieces it steps out of the way while the slide's parts come in, and comes back with the
      // finished slide.
      swing_backdrop->runAction(
          pw::sequence(pw::fadeTo(2, kBackdropBuilt), pw::fadeTo(kMakeRoomSeconds, 0)));
      slide_parts[0]->runAction(pw::sequence(
          pw::delay(2),
          pw::spawn(kit::fadeToReady(1),
                    pw::moveTo(1, kit::design(m, pieceRows()[kSlidePart1].waiting.at)))));
      slide_outlines[0]->runAction(pw::sequence(pw::delay(2), pw::show()));
      m.pointer_hand->runAction(pw::sequence(pw::delay(3), pw::show(), slideStep(1)));
      break;
    }
    default:
      break;
  }
}

// The torch is picked up for the first joint while it is ready, for the second while the first
// joint's marker says so (the torch itself then stays at kPlaced).
void play_area_view::weldBegan() {
  const bool first = welder->opacity() == kit::kReady;
  const bool second = welding_spot_1->opacity() == kit::kReady;
  if ((!first && !second) || !touches(welder)) return;
  kit::effect("Button_Drop_Sound.mp3");
  handAt({first ? kFirstJointHint : kSecondJointHint}, true);
  // The torch's hiss loops from the first move over the joint on; until then it waits paused.
  weld_sound_id = pw::Audio::playEffect(kWeldSound, true);
  pw::Audio::pauseEffect(weld_sound_id);
  welder->setLocalZOrder(2);
  (first ? static_cast<pw::Node*>(welder) : welding_spot_1)->setOpacity(kit::kDragged);
}

void play_area_view::weldMoved() {
  const bool first = welder->opacity() == kit::kDragged;
  const bool second = welding_spot_1->opacity() == kit::kDragged;
  if (!first && !second) return;
  pw::Sprite* joint = first ? welding_spot_1 : welding_spot_2;
  welder->setPosition(m.touch_point);
  const float side = first ? -kTipSide : kTipSide;
  welder_tip->setPosition(m.touch_point.x + side * m.scaleX, m.touch_point.y + kTipUp * m.scaleY);
  if (!welder_tip->boundingBox().intersectsRect(joint->boundingBox())) return;
  if (joint->opacity() < kWeldCounted) {
    welder_fire->setVisible(true);
    pw::Audio::resumeEffect(weld_sound_id);
    joint->setOpacity(static_cast<uint8_t>(joint->opacity() + kWeldStep));
    m.progress_bar->setPercentage(m.progress_bar->percentage() + kWeldPercent);
  }
  if (joint->opacity() < kWeldDone) return;

  pw::Audio::stopEffect(weld_sound_id);
  addSparkle({joint->positionX() / m.scaleX, joint->positionY() / m.scaleY});
  kit::effect("coloring_selected.mp3");
  random_sound_play_view();
  if (second) m.progress_bar->setPercentage(100);
  welder->setPosition(kit::design(m, kWelderSecondHome));
  welder_fire->setVisible(false);
  hideHand();
  if (first) {
    kit::movePointerHand(m, kSecondJointStart);
    welder->setFlippedX(true);
    welder_fire->setFlippedX(true);
    welder_fire->setPosition(246, 135);
    m.pointer_hand->runAction(pw::sequence(pw::delay(0.5f), swingStep(9)));
    welding_spot_1->setOpacity(kit::kReady);
    welder->setOpacity(kPlaced);
    return;
  }
  swing_outline->setVisible(true);
  welder->runAction(pw::sequence(pw::delay(0.5f), pw::moveTo(1, kit::design(m, 1200, 422))));
  m.progress_back->runAction(
      pw::sequence(pw::delay(0.5f), pw::moveTo(1, kit::design(m, -60, 387))));
  m.progress_bar->runAction(pw::sequence(pw::delay(0.5f), pw::moveTo(1, kit::design(m, -60, 198))));
  kit::movePointerHand(m, {259, 381});
  runAction(pw::sequence(pw::delay(0.5f), swingStep(10)));
  welding_spot_2->setOpacity(kit::kReady);
  welding_spot_1->setOpacity(kPlaced);
}

// Let go before a joint is done: the torch goes back to where it waited for that joint.
void play_area_view::weldEnded() {
  if (welder->opacity() == kit::kDragged) {
    pw::Audio::stopEffect(weld_sound_id);
    kit::toolReturnEased(m, welder, kWelderHome, {535, 535},
                         {.seconds = 0.5f, .returning = kReturning});
    handAt({{535, 535}}, true);
    runHint({{{535, 535}}, {kFirstJointHint}});
    welder_fire->setVisible(false);
    return;
  }
  if (welding_spot_1->opacity() != kit::kDragged) return;
  pw::Audio::stopEffect(weld_sound_id);
  kit::effect("return_tool.mp3");
  handAt({kSecondJointStart}, true);
  runHint({{kSecondJointStart}, {kSecondJointHint}});
  welder_fire->setVisible(false);
  welder->runAction(pw::spawn(pw::backInOut(pw::moveTo(0.5f, kit::design(m, kWelderSecondHome))),
                              pw::fadeTo(0.5f, kPlaced)));
  welding_spot_1->setOpacity(kit::kReady);
}
