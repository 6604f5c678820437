// The robot's body: the toppled robot opens the workbench, then the horn and the hand are put back
// on their shadows and the bent leg is hammered straight. Every check runs for every touch, in
// this order; each acts only when its piece's marker says so.
#include <initializer_list>

#include "engine/actions/action.h"
#include "engine/particles/particle_system.h"
#include "levels/robot/robot_view.h"

namespace {

constexpr pw::Vec2 kHornHome{274, 223}, kHandHome{773, 132};
constexpr pw::Vec2 kHornPoints[] = {{441, 454}, {449, 409}};
constexpr pw::Vec2 kHandPoints[] = {{600, 280}, {620, 223}};
// Where the hand points: the horn, its shadow, the hand, its shadow, the hammer, the leg.
constexpr pw::Vec2 kHintHorn{222, 249}, kHintHornShadow{393, 460}, kHintHand{701, 154},
    kHintHandShadow{571, 284}, kHintHammer{349, 134}, kHintLeg{442, 357};
constexpr float kWorkbenchFade = 2;

// The horn and the hand: picked up where they lie on the bench (the piece and its shadow show
// in place of the dropped picture), and put back there when let go off the shadow.
struct LoosePiece {
  pw::Sprite* robot_view::*dropped;
  pw::Sprite* robot_view::*piece;
  pw::Sprite* robot_view::*shadow;
  pw::Vec2 home;
  pw::Vec2 pickedHint, backHint;
};
constexpr LoosePiece kLoose[] = {
    {&robot_view::left_horn_dropped, &robot_view::left_horn, &robot_view::left_horn_shadow,
     kHornHome, kHintHornShadow, kHintHorn},
    {&robot_view::hand_dropped, &robot_view::robot_hand, &robot_view::hand_shadow, kHandHome,
     kHintHandShadow, kHintHand},
};

}  // namespace

bool robot_view::chestOpen() const {
  return bg2_robot_part->opacity() == kDone;
}

void robot_view::clearBench() {
  for (pw::Sprite* piece :
       {left_horn_dropped, left_horn_shadow, hand_dropped, hand_shadow, leg_bent, hammer}) {
    piece->stopAllActions();
    piece->setVisible(false);
  }
  // Markers that no check acts on, a held horn or hand included: it is not put back on release.
  for (pw::Sprite* marker : {left_horn_dropped, hand_dropped, hammer}) marker->setOpacity(kDormant);
}

void robot_view::bodyBegan() {
  pw::Sprite* hint = m.pointer_hand;
  for (const LoosePiece& loose : kLoose) {
    pw::Sprite* dropped = this->*loose.dropped;
    if (chestOpen() || dropped->opacity() != kit::kReady || !touches(dropped)) continue;
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, loose.pickedHint);
    (this->*loose.piece)->setVisible(true);
    (this->*loose.shadow)->setVisible(true);
    dropped->setVisible(false);
    dropped->setOpacity(kit::kDragged);
  }
  if (!chestOpen() && hammer->opacity() == kit::kReady && touches(hammer)) {
    kit::effect("hammer.mp3");
    kit::movePointerHand(m, kHintLeg);
    hint->setVisible(false);
    kit::showPointerHandAfter(m, 1.1f);
    hammer->runAction(
        pw::repeat(pw::animate({"robot-hammer-2.png", "robot-hammer-1.png"}, 0.2f), 3));
    runAction(pw::sequence(pw::delay(1.3f), routine(8)));
    leg_straight->runAction(kit::fadeToReady(1, kOnItsWay));
    leg_bent->runAction(pw::fadeOut(1));
    hammer->setOpacity(kDone);
  }
  if (touches(bg1_robot) && bg1_robot->opacity() == kit::kReady) {
    // The workbench fades in over the yard, which stays below it.
    kit::movePointerHand(m, kHintHorn);
    hint->setVisible(false);
    random_sound_robot_view();
    kit::effect("category_change3.mp3");
    kit::showPointerHandAfter(m, kWorkbenchFade);
    for (pw::Node* piece : std::initializer_list<pw::Node*>{bg2, bg2_robot, bg2_robot_part})
      piece->runAction(kit::fadeToReady(kWorkbenchFade, kOnItsWay));
    hand_dropped->runAction(pw::fadeTo(kWorkbenchFade, kDormant));
    left_horn_dropped->runAction(kit::fadeToReady(kWorkbenchFade, kOnItsWay));
    leg_bent->runAction(kit::fadeToReady(kWorkbenchFade, kOnItsWay));
    bg1_robot->setOpacity(kDone);
  }
}

bool robot_view::dragOnto(pw::Node* piece, std::span<const pw::Vec2, 2> points) {
  piece->setPosition(m.touch_point);
  const pw::Rect box = piece->boundingBox();
  return box.containsPoint(kit::design(m, points[0])) ||
         box.containsPoint(kit::design(m, points[1]));
}

void robot_view::bodyMoved() {
  if (left_horn_dropped->opacity() == kit::kDragged && dragOnto(left_horn, kHornPoints)) {
    kit::addParticles(this, m, "hiddenobject.plist", {427, 458}, 0.5f);
    kit::movePointerHand(m, kHintHand);
    random_sound_robot_view();
    kit::effect("coloring_selected.mp3");
    left_horn_shadow->setVisible(false);
    left_horn->setPosition(left_horn_shadow->position());
    left_horn_dropped->setOpacity(kPlaced);
    hand_dropped->setOpacity(kit::kReady);
  }
  if (hand_dropped->opacity() == kit::kDragged && dragOnto(robot_hand, kHandPoints)) {
    kit::addParticles(this, m, "hiddenobject.plist", {610, 285}, 0.5f);
    m.pointer_hand->setVisible(false);
    kit::movePointerHand(m, kHintHammer);
    random_sound_robot_view();
    kit::effect("coloring_selected.mp3");
    hand_shadow->setVisible(false);
    robot_hand->setPosition(hand_shadow->position());
    hand_dropped->setOpacity(kPlaced);
    hammer->runAction(
        pw::spawn(pw::moveTo(1, kit::design(m, 402, 122)), kit::fadeToReady(1, kOnItsWay)));
    kit::showPointerHandAfter(m, 1);
  }
}

// A horn or hand let go off its shadow goes back where it lay, at once and without a sound.
void robot_view::bodyEnded() {
  for (const LoosePiece& loose : kLoose) {
    pw::Sprite* dropped = this->*loose.dropped;
    if (dropped->opacity() != kit::kDragged) continue;
    kit::movePointerHand(m, loose.backHint);
    (this->*loose.piece)->setVisible(false);
    (this->*loose.piece)->setPosition(kit::design(m, loose.home));
    (this->*loose.shadow)->setVisible(false);
    dropped->setVisible(true);
    dropped->setOpacity(kit::kReady);
  }
}
