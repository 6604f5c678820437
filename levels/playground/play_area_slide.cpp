// The slide: twelve parts onto their outlines, two nails into their holes and two hammer taps for
// each nail; `slide_hand_manage`(21) hands over to the tent.
//
// `hammer_count` walks the nailing: even values are set by the step that has finished its
// animation and wait for a tap, odd values (and the last, 8) by the tap that starts a stroke.
#include "engine/audio/audio.h"
#include "levels/playground/play_area_view.h"

namespace {

// Indexed by part number minus one: parts 1 and 10 go to z 3, parts 2 and 3 to z 2.
constexpr int kPlacedZ[play_area_view::kSlideParts] = {3,
                                                       2,
                                                       2,
                                                       play_area_view::kKeepZ,
                                                       play_area_view::kKeepZ,
                                                       play_area_view::kKeepZ,
                                                       play_area_view::kKeepZ,
                                                       play_area_view::kKeepZ,
                                                       play_area_view::kKeepZ,
                                                       3,
                                                       play_area_view::kKeepZ,
                                                       play_area_view::kKeepZ};

constexpr pw::Vec2 kHammerAway{1200, 338};
// Both nails wait here in turn; nail 2 sets off only with the stroke that drives nail 1 home.
constexpr pw::Vec2 kNailWaiting{813, 54};

pw::ActionPtr hammerBlow() {
  return pw::animate({"hammer-1.png", "hammer-2.png"}, 0.2f);
}
// `from` has to be the picture the previous stroke left: 1 to 2 on a nail's first tap, 2 to 3 on
// its second.
pw::ActionPtr nailFrames(const char* from, const char* to) {
  return pw::animate({from, to}, 0.2f);
}

}  // namespace

void play_area_view::slidePlaced(int part) {
  pw::Node* piece = slide_parts[part - 1];
  if (part == kSlideParts) {
    nail_hole_2->runAction(kit::fadeToReady(0.5f));
    kit::movePointerHand(m, kNailHint);
    nail_1->runAction(pw::sequence(
        pw::spawn(pw::moveTo(0.5f, kit::design(m, kNailWaiting)), kit::fadeToReady(0.5f)),
        slideStep(13)));
    piece->setOpacity(kPlaced);
    return;
  }
  if (part == 11) nail_hole_1->runAction(kit::fadeToReady(0.5f));
  const PieceRow& next = pieceRows()[kSlidePart1 + part];
  m.pointer_hand->setPosition(pos(next.hint.from));
  pw::ActionPtr in = pw::moveTo(0.5f, pos(next.waiting));
  // The third part only moves in; the others fade in on the way too.
  if (part + 1 != 3) in = pw::spawn(std::move(in), kit::fadeToReady(0.5f));
  slide_parts[part]->runAction(pw::sequence(std::move(in), slideStep(part + 1)));
  slide_outlines[part]->setVisible(true);
  if (kPlacedZ[part - 1] != kKeepZ) piece->setLocalZOrder(kPlacedZ[part - 1]);
  piece->setOpacity(kPlaced);
}

void play_area_view::nailPlaced(PieceId nail) {
  if (nail == kNail1) {
    kit::movePointerHand(m, {617, 432});
    hammer->runAction(
        pw::sequence(pw::spawn(pw::moveTo(0.5f, kit::design(m, 684, 436)), kit::fadeToReady(0.5f)),
                     slideStep(14)));
    nail_1->setOpacity(kPlaced);
    return;
  }
  kit::movePointerHand(m, {569, 220});
  hammer->runAction(
      pw::sequence(pw::spawn(pw::moveTo(0.5f, kit::design(m, 635, 223)), kit::fadeToReady(0.5f)),
                   slideStep(17)));
  nail_2->setOpacity(kPlaced);
}

// The hammer is never dragged: each stroke is a tap on it, accepted only at its count.
void play_area_view::hammerStrokes() {
  if (!touches(hammer)) return;
  if (nail_1->opacity() == kPlaced && hammer->opacity() == kit::kReady && hammer_count == 0) {
    kit::effect("click_2.mp3");
    handAt({{610, 399}}, false);
    hammer->runAction(pw::sequence(
        pw::spawn(hammerBlow(), slideStep(22)), pw::delay(0.2f),
        pw::spawn(pw::fadeTo(0.5f, kit::kDragged), pw::moveTo(0.5f, kit::design(m, 684, 417))),
        pw::delay(0.5f), slideStep(15)));
    nail_1->runAction(nailFrames("nail-1.png", "nail-2.png"));
    hammer->setOpacity(kReturning);
    hammer_count = 1;
  }
  if (hammer_count == 2) {
    kit::effect("click_2.mp3");
    handAt({kNailHint}, false);
    hammer->runAction(pw::spawn(hammerBlow(), slideStep(22)));
    nail_1->runAction(pw::sequence(nailFrames("nail-2.png", "nail-3.png"), slideStep(19)));
    hammer->runAction(pw::sequence(
        pw::delay(0.3f),
        pw::spawn(pw::fadeTo(0.5f, kPlaced), pw::moveTo(0.5f, kit::design(m, kHammerAway)))));
    nail_2->runAction(pw::sequence(
        pw::delay(0.3f),
        pw::spawn(pw::moveTo(0.5f, kit::design(m, kNailWaiting)), kit::fadeToReady(0.5f)),
        pw::delay(0.3f), slideStep(16)));
    hammer_count = 3;
  }
  if (nail_2->opacity() == kPlaced && hammer_count == 5) {
    kit::effect("click_2.mp3");
    hammer->stopAllActions();
    handAt({{559, 197}}, false);
    hammer->runAction(pw::spawn(hammerBlow(), slideStep(22)));
    nail_2->runAction(nailFrames("nail-1.png", "nail-2.png"));
    hammer->runAction(pw::sequence(
        pw::delay(0.2f),
        pw::spawn(pw::fadeTo(0.5f, kit::kDragged), pw::moveTo(0.5f, kit::design(m, 635, 204))),
        slideStep(18)));
    hammer_count = 6;
  }
  if (hammer_count == 7) {
    kit::effect("click_2.mp3");
    handAt({{96, 402}, 50}, false);
    hammer->runAction(pw::sequence(
        pw::spawn(hammerBlow(), slideStep(22)), pw::delay(0.3f),
        pw::spawn(pw::fadeTo(0.5f, kPlaced), pw::moveTo(0.5f, kit::design(m, kHammerAway)))));
    nail_2->runAction(pw::sequence(nailFrames("nail-2.png", "nail-3.png"), slideStep(20),
                                   pw::delay(0.5f), slideStep(21)));
    hammer_count = 8;
  }
}

void play_area_view::slide_hand_manage(int n) {
  pw::Sprite* hand = m.pointer_hand;
  // 1 to 12: the hint for part n (the first with the hand not shown: the swing's finish shows it).
  if (n >= 1 && n <= kSlideParts) {
    runPieceHint(static_cast<PieceId>(kSlidePart1 + n - 1), n != 1);
    return;
  }
  switch (n) {
    case 13:
      runPieceHint(kNail1);
      break;
    case 14:
    case 15:
    case 17:
    case 18: {
      constexpr int kCount[] = {0, 2, 0, 5, 7};
      hammer_count = kCount[n - 14];
      hand->setVisible(true);
      break;
    }
    case 16:
      hammer_count = 4;
      runPieceHint(kNail2);
      break;
    case 19:
      nail_1->setPosition(kit::design(m, 624, 417));
      break;
    case 20:
      nail_2->setPosition(kit::design(m, 575, 204));
      break;
    case 21: {
      slide_backdrop->runAction(pw::fadeTo(2, kBackdropBuilt));
      // The swing comes back once the slide has taken over from its pieces.
      swing_backdrop->runAction(
          pw::sequence(pw::delay(2), pw::fadeTo(kMakeRoomSeconds, kBackdropBuilt)));
      for (pw::Sprite* s : slide_outlines) s->runAction(pw::fadeOut(2));
      for (pw::Sprite* s : slide_parts) s->runAction(pw::fadeOut(2));
      for (pw::Sprite* s : {nail_1, nail_2, nail_hole_1, nail_hole_2}) s->runAction(pw::fadeOut(2));
      tent_outlines[0]->runAction(pw::sequence(pw::delay(2), pw::show()));
      const PieceRow& first = pieceRows()[kTentPart1];
      tent_parts[0]->runAction(pw::sequence(
          pw::delay(3), pw::spawn(pw::moveTo(0.5f, pos(first.waiting)), kit::fadeToReady(0.5f))));
      hand->runAction(pw::sequence(pw::delay(3), pw::show(), tentStep(11)));
      break;
    }
    case 22:
      kit::effect("Hammer (1).mp3");
      break;
    default:
      break;
  }
}
