// The robot's chest: the close-ups of the circuit board (cover, two bulbs, two wires) and of the
// battery (dusting, two empty cells out, two fresh cells in). These checks run after the body's,
// for every touch and in this order; the second fresh cell ends the play and starts the story.
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/progress_bar.h"
#include "levels/robot/robot_view.h"

namespace {

constexpr pw::Vec2 kMiddle{512, 384};
constexpr pw::Vec2 kBulbHome{512, 66}, kTowelHome{850, 369}, kCellHome{827, 393};
constexpr pw::Vec2 kTowelAway{1200, 369};
constexpr pw::Vec2 kBulbOnePoints[] = {{587, 273}, {743, 250}};
constexpr pw::Vec2 kBulbTwoPoints[] = {{444, 597}, {438, 537}};
constexpr pw::Vec2 kCellOnePoints[] = {{526, 549}, {525, 312}};
constexpr pw::Vec2 kCellTwoPoints[] = {{408, 547}, {385, 290}};
constexpr pw::Vec2 kEmptyCellOneAt{563, 417}, kEmptyCellTwoAt{435, 417};
constexpr pw::Vec2 kDustAt[robot_view::kDusts] = {{270, 534}, {225, 250}, {502, 506}, {497, 282}};
// Where the hand points back to when a bulb, the towel or a fresh cell is let go unplaced.
constexpr pw::Vec2 kHintOldBulb{405, 120}, kHintBattery{731, 486}, kHintCell{758, 475};
constexpr float kPopupSeconds = 1;

// The two wires: each is repaired by a touch once the piece before it is done (the second bulb
// placed, then the blue wire repaired), sparks and all, and shows its mended picture.
struct Wire {
  pw::Sprite* robot_view::*wire;
  pw::Sprite* robot_view::*after;
  uint8_t afterMarker;
  pw::Vec2 sparks, sparkle;
  const char* mended;
  pw::Vec2 at;
};
constexpr Wire kWires[] = {
    {&robot_view::blue_wire,
     &robot_view::bulb_2_new,
     robot_view::kPlaced,
     {316, 385},
     {317, 385},
     "blue-wire-2.png",
     {316, 385}},
    {&robot_view::red_wire,
     &robot_view::blue_wire,
     robot_view::kDone,
     {490, 333},
     {491, 333},
     "red-wire-2.png",
     {490, 333}},
};

}  // namespace

void robot_view::oldBulbLeaves(pw::Sprite* bulb, pw::Vec2 at, int next) {
  kit::effect("click_2.mp3");
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, kHintOldBulb);
  bulb->runAction(pw::sequence(pw::jumpTo(0.5f, kit::design(m, at), 30, 1),
                               pw::moveTo(0.5f, kit::design(m, at.x, -100)), routine(next)));
  bulb->runAction(pw::fadeTo(1.5f, kDone));
  bulb->setOpacity(kWaiting);
}

void robot_view::circuitBegan() {
  pw::Sprite* hint = m.pointer_hand;
  const float u = kit::uniform(m);
  if (touches(bg2_robot_part) && bg2_robot_part->opacity() == kit::kReady) {
    hint->setVisible(false);
    kit::movePointerHand(m, {154, 489});
    kit::showPointerHandAfter(m, 1);
    const kit::PopupPiece chest[] = {{robot_popup, kMiddle},
                                     {popup_part, kMiddle},
                                     {popup_cell, {696, 392}},
                                     {popup_board, {312, 392}}};
    kit::openPopup(m, chest);
    bg2_robot_part->setOpacity(kDone);
  }
  // The cover comes off only once the chest has grown to its full size.
  if (touches(popup_part) && popup_part->opacity() == kit::kReady && popup_part->scale() == u) {
    random_sound_robot_view();
    kit::effect("change2_2.mp3");
    hint->setVisible(false);
    kit::movePointerHand(m, {191, 534});
    popup_part->runAction(pw::sequence(pw::moveTo(0.5f, kit::design(m, 296, 277)), pw::delay(0.2f),
                                       pw::moveTo(0.5f, kit::design(m, -500, 277))));
    // The cover holds its moving marker until the fade ends: the board waits for it to be off.
    popup_part->setOpacity(kCoverMoving);
    popup_part->runAction(kit::fadeToMarker(1.2f, kDone, kCoverMoving));
    kit::showPointerHandAfter(m, 1.1f);
  }
  if (popup_part->opacity() == kDone && touches(popup_board)) {
    hint->setVisible(false);
    kit::movePointerHand(m, {570, 298});
    kit::showPointerHandAfter(m, 1);
    const kit::PopupPiece board[] = {{chain_popup, kMiddle},   {circuit_board, kMiddle},
                                     {bulb_1_old, {658, 243}}, {bulb_2_old, {498, 535}},
                                     {blue_wire, {314, 386}},  {red_wire, {489, 333}}};
    kit::openPopup(m, board);
    runAction(pw::sequence(pw::delay(1), pw::callback([this] { random_sound_robot_view(); })));
    popup_part->runAction(pw::fadeTo(1, kPlaced));
    popup_part->setOpacity(kCoverMoving);
  }
  if (touches(bulb_1_old) && bulb_1_old->scale() == u && bulb_1_old->opacity() == kit::kReady &&
      popup_part->opacity() == kPlaced)
    oldBulbLeaves(bulb_1_old, {658, 243}, 1);
  if (touches(bulb_1_new) && bulb_1_new->opacity() == kit::kReady &&
      bulb_1_old->opacity() == kDone) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {549, 309});
    bulb_1_new->setOpacity(kit::kDragged);
  }
  if (touches(bulb_2_old) && bulb_1_new->opacity() == kPlaced &&
      bulb_2_old->opacity() == kit::kReady)
    oldBulbLeaves(bulb_2_old, {498, 535}, 2);
  if (touches(bulb_2_new) && bulb_2_new->opacity() == kit::kReady &&
      bulb_2_old->opacity() == kDone) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {393, 630});
    bulb_2_new->setOpacity(kit::kDragged);
  }
  for (const Wire& w : kWires) {
    pw::Sprite* wire = this->*w.wire;
    if ((this->*w.after)->opacity() != w.afterMarker || wire->opacity() != kit::kReady ||
        !touches(wire))
      continue;
    kit::addParticles(this, m, "ElectricEffect.plist", w.sparks, 0.5f);
    kit::addParticles(this, m, "hiddenobject.plist", w.sparkle, 0.5f);
    kit::effect("cable_repair.mp3");
    kit::movePointerHand(m, {457, 429});
    wire->setImage(w.mended);
    wire->setPosition(kit::design(m, w.at));
    wire->setOpacity(kDone);
  }
  // Both wires done (also in the touch that repaired the red one): the board closes.
  if (red_wire->opacity() == kDone) {
    hint->setVisible(false);
    kit::movePointerHand(m, {623, 529});
    runAction(pw::sequence(pw::delay(0.5f), routine(3)));
    red_wire->setOpacity(kWaiting);
  }
  if (red_wire->opacity() == kPlaced && touches(popup_cell)) {
    hint->setVisible(false);
    kit::movePointerHand(m, kHintBattery);
    kit::showPointerHandAfter(m, 1.5f);
    const kit::PopupPiece battery[] = {
        {cell_circuit, {376, 396}},      {empty_cell_2, kEmptyCellTwoAt},
        {empty_cell_1, kEmptyCellOneAt}, {dust[0], kDustAt[0]},
        {dust[1], kDustAt[1]},           {dust[2], kDustAt[2]},
        {dust[3], kDustAt[3]},           {chain_popup, kMiddle}};
    kit::openPopup(m, battery);
    auto slideIn = [this](pw::Node* node, pw::Vec2 to) {
      node->runAction(pw::sequence(pw::delay(kPopupSeconds), pw::moveTo(0.5f, kit::design(m, to))));
    };
    slideIn(towel, kTowelHome);
    slideIn(m.progress_back, {40, 387});
    slideIn(m.progress_bar, {20, 198});
    cell_circuit->runAction(kit::fadeToReady(1.5f, kOnItsWay));
    red_wire->setOpacity(kCompartmentOpen);
  }
  if (cell_circuit->opacity() == kit::kReady && touches(towel)) {
    kit::effect("Button_Drop_Sound.mp3");
    // The rubbing sound loops from the first counted rub on; until then it waits paused.
    towel_sound_id = pw::Audio::playEffect("salting.mp3", true);
    pw::Audio::pauseEffect(towel_sound_id);
    kit::movePointerHand(m, {185, 554});
    cell_circuit->setOpacity(kit::kDragged);
  }
  if (empty_cell_1->opacity() == kit::kReady && touches(empty_cell_1)) {
    kit::effect("first_tune_up.mp3");
    hint->setVisible(false);
    kit::movePointerHand(m, {376, 544});
    kit::showPointerHandAfter(m, 1);
    empty_cell_1->runAction(
        pw::sequence(pw::jumpTo(0.5f, kit::design(m, kEmptyCellOneAt), 20, 1),
                     pw::moveTo(0.5f, kit::design(m, kEmptyCellOneAt.x, -200))));
    empty_cell_2->runAction(kit::fadeToReady(1, kOnItsWay));
    empty_cell_1->setOpacity(kPlaced);
  }
  if (empty_cell_2->opacity() == kit::kReady && touches(empty_cell_2)) {
    kit::effect("first_tune_up.mp3");
    hint->setVisible(false);
    kit::movePointerHand(m, kHintCell);
    empty_cell_2->runAction(
        pw::sequence(pw::jumpTo(0.5f, kit::design(m, kEmptyCellTwoAt), 20, 1),
                     pw::moveTo(0.5f, kit::design(m, kEmptyCellTwoAt.x, -200))));
    runAction(pw::sequence(pw::delay(1), routine(4)));
    empty_cell_2->runAction(pw::fadeTo(1, kPlaced));
    empty_cell_2->setOpacity(kDone);
  }
  if (cell1->opacity() == kit::kReady && touches(cell1)) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {507, 457});
    cell1->setOpacity(kit::kDragged);
  }
  if (cell2->opacity() == kit::kReady && touches(cell2)) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {374, 440});
    cell2->setOpacity(kit::kDragged);
  }
}

void robot_view::circuitMoved() {
  if (bulb_1_new->opacity() == kit::kDragged && dragOnto(bulb_1_new, kBulbOnePoints)) {
    random_sound_robot_view();
    kit::effect("coloring_selected.mp3");
    kit::addParticles(this, m, "hiddenobject.plist", {664, 272}, 0.5f);
    kit::movePointerHand(m, {405, 578});
    bulb_1_new->setPosition(kit::design(m, 662, 274));
    bulb_1_new->setOpacity(kPlaced);
  }
  if (bulb_2_new->opacity() == kit::kDragged && dragOnto(bulb_2_new, kBulbTwoPoints)) {
    kit::effect("coloring_selected.mp3");
    kit::addParticles(this, m, "hiddenobject.plist", {456, 574}, 0.5f);
    kit::movePointerHand(m, {247, 528});
    frame_panel->runAction(pw::moveTo(0.5f, kit::design(m, 512, -100)));
    bulb_2_new->setPosition(kit::design(m, 496, 566));
    bulb_2_new->setOpacity(kPlaced);
  }
  if (cell1->opacity() == kit::kDragged && dragOnto(cell1, kCellOnePoints)) {
    kit::effect("coloring_selected.mp3");
    kit::addParticles(this, m, "progressDoneParticles.plist", {563, 427}, 1)
        ->setScale(0.5f * m.scaleX);
    m.pointer_hand->setVisible(false);
    kit::movePointerHand(m, kHintCell);
    kit::showPointerHandAfter(m, 1);
    cell1->setPosition(kit::design(m, kEmptyCellOneAt));
    cell2->runAction(pw::moveTo(1, kit::design(m, kCellHome)));
    cell2->runAction(kit::fadeToReady(1, kOnItsWay));
    cell1->setOpacity(kPlaced);
  }
  if (cell2->opacity() == kit::kDragged && dragOnto(cell2, kCellTwoPoints)) {
    // The last repair: everything closes half a second later and the story follows.
    kit::effect("coloring_selected.mp3");
    kit::addParticles(this, m, "progressDoneParticles.plist", {438, 422}, 1)
        ->setScale(0.5f * m.scaleX);
    m.pointer_hand->setVisible(false);
    cell2->setPosition(kit::design(m, kEmptyCellTwoAt));
    runAction(pw::sequence(pw::delay(0.5f), routine(5), pw::delay(1), routine(6)));
    cell2->setOpacity(kPlaced);
  }
  if (cell_circuit->opacity() == kit::kDragged) dragDusting();
}

// Each counted rub takes 2 off one dust image still above 5 and adds 0.19 percent, in float: the
// 500 possible rubs reach 95 on the last one. The finish runs once, on the rub that reaches it;
// the images after it in the same move are then no longer rubbed.
void robot_view::dragDusting() {
  towel->setPosition(m.touch_point);
  for (pw::Sprite* spot : dust) {
    if (towel->boundingBox().intersectsRect(spot->boundingBox()) && spot->opacity() > kDustLeft) {
      pw::Audio::resumeEffect(towel_sound_id);
      spot->setOpacity(static_cast<uint8_t>(spot->opacity() - kDustRub));
      m.progress_bar->setPercentage(m.progress_bar->percentage() + kDustStep);
    }
    if (m.progress_bar->percentage() >= kDustEnough) {
      dustingDone();
      return;
    }
  }
}

void robot_view::dustingDone() {
  kit::effect("coloring_selected.mp3");
  random_sound_robot_view();
  kit::effect("star.mp3");
  pw::Audio::stopEffect(towel_sound_id);
  kit::addParticles(this, m, "FINAL_DONUT_MAIN.plist", {356, 454}, 1);
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, {531, 524});
  kit::showPointerHandAfter(m, 1);
  m.progress_bar->setPercentage(100);
  m.progress_back->runAction(pw::moveTo(1, kit::design(m, -50, 387)));
  m.progress_bar->runAction(pw::moveTo(1, kit::design(m, -50, 198)));
  towel->setPosition(kit::design(m, kTowelHome));
  towel->runAction(pw::moveTo(1, kit::design(m, kTowelAway)));
  cell_circuit->setOpacity(kPlaced);
  empty_cell_1->runAction(kit::fadeToReady(1, kOnItsWay));
}

// A bulb, the towel or a fresh cell let go unplaced eases home and is ready again.
void robot_view::circuitEnded() {
  for (pw::Sprite* bulb : {bulb_1_new, bulb_2_new})
    if (bulb->opacity() == kit::kDragged)
      kit::toolReturnEased(m, bulb, kBulbHome, kHintOldBulb, {.returning = kOnItsWay});
  if (cell_circuit->opacity() == kit::kDragged) {
    // The dust and the percentage keep what was rubbed.
    pw::Audio::stopEffect(towel_sound_id);
    kit::toolReturnEased(m, towel, kTowelHome, kHintBattery,
                         {.marker = cell_circuit, .returning = kOnItsWay});
  }
  for (pw::Sprite* cell : {cell1, cell2})
    if (cell->opacity() == kit::kDragged)
      kit::toolReturnEased(m, cell, kCellHome, kHintCell, {.returning = kOnItsWay});
}
