// The tent: six parts that grow from half to full size once placed, the pillow, the dog's walk,
// the tree dragged into the tent, the finished tent and the boy's entrance, which starts the ride
// loop 5 s later.
#include "engine/audio/audio.h"
#include "levels/playground/play_area_view.h"

namespace {
// The boy walks in for 5 s; the first ride popup opens as he stops.
constexpr float kEntranceSeconds = 5;
// The ride popup's hand pulse is one action, tagged so that a new pulse replaces the old one.
constexpr int kPulseTag = 71;
}  // namespace

void play_area_view::tentPlaced(int part) {
  pw::Sprite* piece = tent_parts[part - 1];
  const float u = kit::uniform(m);
  if (part == kTentParts) {
    kit::movePointerHand(m, {143, 133});
    pillow->runAction(pw::sequence(
        pw::spawn(pw::moveTo(0.5f, kit::design(m, 173, 94)), kit::fadeToReady(0.5f)), tentStep(6)));
    piece->runAction(pw::scaleTo(0.5f, u));
    piece->setOpacity(kReturning);
    return;
  }
  const PieceRow& next = pieceRows()[kTentPart1 + part];
  m.pointer_hand->setPosition(pos(part + 1 == kTentParts ? Spot{{83, 406}, 100} : next.hint.from));
  piece->runAction(pw::scaleTo(0.5f, u));
  if (part == 2) tent_outlines[2]->setLocalZOrder(1);
  tent_outlines[part]->runAction(pw::sequence(pw::delay(0.5f), pw::show()));
  tent_parts[part]->runAction(pw::sequence(
      pw::spawn(pw::moveTo(0.5f, pos(next.waiting)), kit::fadeToReady(0.5f)), tentStep(part)));
  piece->setOpacity(kPlaced);
}

// The pillow in the tent sends the dog across; the tree comes in once he has gone.
void play_area_view::pillowPlaced() {
  kit::movePointerHand(m, {264, 181});
  pillow->runAction(pw::scaleTo(0.5f, kit::uniform(m)));
  walking_dog->runAction(pw::sequence(pw::moveTo(5, kit::design(m, 571, 60)), pw::callback([this] {
                                        walking_dog->clearTracks();
                                        walking_dog->setBonesToSetupPose();
                                      }),
                                      pw::fadeOut(2)));
  tree_skeleton->runAction(pw::sequence(pw::delay(5), kit::fadeToReady(2), tentStep(7)));
  pillow->setOpacity(kReturning);
}

void play_area_view::treePlaced() {
  kit::movePointerHand(m, {264, 181});
  tree_skeleton->runAction(pw::fadeOut(2));
  tent_dog->runAction(kit::fadeToReady(2));
  tent_dog->setLocalZOrder(pillow->localZOrder() + 1);
  runAction(pw::sequence(pw::delay(3), tentStep(8)));
  tree_skeleton->setOpacity(kTreePlaced);
}

void play_area_view::tent_hand_manage(int n) {
  pw::Sprite* hand = m.pointer_hand;
  // 1 to 5: the hint for the next part, n + 1.
  if (n >= 1 && n <= 5) {
    runPieceHint(static_cast<PieceId>(kTentPart1 + n));
    return;
  }
  switch (n) {
    case 6:
      hand->stopAllActions();
      runPieceHint(kPillow);
      break;
    case 7:
      runPieceHint(kTree);
      break;
    case 8:
      for (pw::Sprite* part : tent_parts) part->runAction(pw::fadeOut(2));
      pillow->runAction(pw::fadeOut(2));
      tent_dog->runAction(pw::fadeOut(2));
      tent_backdrop->runAction(pw::sequence(kit::fadeToReady(2), tentStep(9)));
      break;
    case 9:
      // The footsteps stop in the frame the first popup opens, before its sound.
      runAction(pw::sequence(pw::delay(kEntranceSeconds), pw::callback([this] { stopmethod(0); }),
                             pw::callback([this] { random_popup_play_view(); })));
      pw::Audio::playEffect("Button_Pick_Up_Sound].mp3", true);
      walking_boy->runAction(pw::sequence(
          pw::moveTo(kEntranceSeconds, kit::design(m, 237, 490)), pw::show(), pw::callback([this] {
            kit::switchAnimation(walking_boy, "cleaning-view-boy-brething", 0.1f);
          })));
      break;
    case 10: {
      // One pulse at a time: the popup's hand asks for it every 4 s while it waits.
      hand->stopActionByTag(kPulseTag);
      pw::ActionPtr pulse = pw::repeatForever(pw::sequence(
          pw::scaleTo(0.2f, kit::hudScale(m, 0.6f)), pw::scaleTo(0.2f, kit::hudScale(m, 0.8f))));
      pulse->setTag(kPulseTag);
      hand->runAction(std::move(pulse));
      break;
    }
    case 11:
      runPieceHint(kTentPart1, false);
      break;
    case 12:
      kit::effect("pop_up_open.mp3");
      break;
    case 13:
      kit::effect("pop_up_close.mp3");
      break;
    default:
      break;
  }
}
