// The family tree: its close-up, the small tree dragged onto the page, the seven frames dragged
// onto their outlines (four, then three), back and done.
#include <algorithm>
#include <vector>

#include "engine/audio/audio.h"
#include "levels/homework/Home_work_view.h"

namespace {

constexpr pw::Vec2 kMiddle{512, 384};
constexpr pw::Vec2 kHandAtBook{505, 262}, kHandInBook{112, 558}, kHandOnPage{584, 441};
constexpr pw::Vec2 kTreeHome{105, 433}, kTreePlaced{573, 387};
// The small tree is on the page when its box holds one of these.
constexpr pw::Vec2 kTreeTargets[] = {{550, 428}, {607, 423}, {566, 369}};
constexpr float kSmallTree = 0.2f;
constexpr float kThenStep = 1.1f;
// The tree's placed marker comes when its 1.5 s fade is over: a fade from 254 to 253 cannot be
// seen, and its first frame would already read 253.
constexpr float kTreeSettles = 1.5f;
constexpr float kFrameGap = 0.3f;  // frames pop in one after another

}  // namespace

bool Home_work_view::holdsPiece() const {
  if (tree && tree->opacity() == kit::kDragged) return true;
  return std::any_of(frames.begin(), frames.end(),
                     [](const pw::Sprite* f) { return f && f->opacity() == kit::kDragged; });
}

void Home_work_view::openTree() {
  if (book_state != kBookOpen || !touches(family_tree) || tree_state != kTreeFree) return;
  kit::movePointerHand(m, kHandInBook);
  kit::showPointerHandAfter(m, 1);
  const kit::PopupPiece pieces[] = {{family_tree_popup, kMiddle},
                                    {frame_panel, {105, 394}},
                                    {tree, kTreeHome, kSmallTree},
                                    {tree_back_button, {911, 640}, 0.6f}};
  kit::openPopup(m, pieces);
  // The page is drawn opaque once open: the book's cards must not show through it.
  family_tree_popup->runAction(kit::fadeToReady(1));
  tree->runAction(kit::fadeToReady(1, kOnItsWay));
  tree_back_button->runAction(kit::fadeToReady(1));
  // The tree can open while the colouring page's done still sends the next button home: that
  // move stops here, or it would carry the button off its place in this close-up.
  m.next_button->stopAllActions();
  m.next_button->setPosition(kit::design(m, 914, 139));
  tree_state = kTreeWaiting;
  book_state = kActivityOpen;
  coloring_state = kColoringTreeOpen;
}

void Home_work_view::treeBack() {
  if (tree_back_button->opacity() != kit::kReady || !touches(tree_back_button)) return;
  std::vector<pw::Node*> pieces = {family_tree_popup, frame_panel,      tree,
                                   tree_back_button,  tree_done_button, m.next_button};
  pieces.insert(pieces.end(), slots.begin(), slots.end());
  // What the tree's placing started stops here, or frames would still pop in over the open book.
  for (pw::Node* piece : pieces) piece->stopAllActions();
  for (pw::Sprite* frame : frames) frame->stopAllActions();
  kit::closePopup(m, pieces, /*hideDimmer=*/false);
  color_done_button->runAction(
      pw::sequence(shrinkAway(), pw::moveTo(0.1f, kit::design(m, 98, 678))));
  for (pw::Node* piece : pieces)
    if (piece != family_tree_popup) piece->runAction(pw::moveTo(1, kit::design(m, kMiddle)));
  for (pw::Sprite* frame : frames) frame->runAction(pw::scaleTo(1, 0));
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, kHandAtBook);
  runAction(pw::sequence(pw::delay(kThenStep), step(8), step(6)));
  tree_back_button->setOpacity(kBackIdle);
  book_state = kClosing;
}

void Home_work_view::takeTree() {
  if (book_state != kActivityOpen || tree_state != kTreeWaiting || tree->opacity() != kit::kReady ||
      !touches(tree))
    return;
  kit::effect("Button_Drop_Sound.mp3");
  kit::movePointerHand(m, kHandOnPage);
  tree->setOpacity(kit::kDragged);
  tree_state = kTreeHeld;
}

void Home_work_view::dragTree() {
  if (tree_state != kTreeHeld || tree->opacity() != kit::kDragged) return;
  tree->setPosition(m.touch_point);
  const pw::Rect box = tree->boundingBox();
  if (std::any_of(std::begin(kTreeTargets), std::end(kTreeTargets),
                  [&](pw::Vec2 p) { return box.containsPoint(kit::design(m, p)); }))
    placeTree();
}

// The tree grows on the page, the faint outlines come up on it and the first four frames pop in
// one after another in the panel.
void Home_work_view::placeTree() {
  const float u = kit::uniform(m);
  tree_done_button->setPosition(kit::design(m, 246, 634));
  for (int k = 0; k < kFrames; ++k) slots[k]->setPosition(kit::design(m, kFrameTable[k].slot));
  m.pointer_hand->setVisible(false);
  kit::effect("coloring_selected.mp3");
  tree->setPosition(kit::design(m, kTreePlaced));
  tree->runAction(pw::sequence(pw::scaleTo(0.3f, 1.1f * u), pw::scaleTo(0.3f, u)));
  for (pw::Sprite* slot : slots)
    slot->runAction(pw::sequence(pw::delay(0.6f),
                                 pw::spawn(pw::fadeTo(0.3f, kSlotShown), pw::scaleTo(0.3f, u))));
  for (int k = 0; k < kFirstFrames; ++k) frames[k]->runAction(popIn(kFrameGap * (k + 1)));
  tree->runAction(pw::sequence(pw::delay(kTreeSettles), pw::fadeTo(0, kPlaced)));
  tree_state = kFramesToPlace;
}

void Home_work_view::releaseTree() {
  if (tree_state != kTreeHeld || tree->opacity() != kit::kDragged) return;
  kit::toolReturnEased(m, tree, kTreeHome, kHandInBook, {.returning = kOnItsWay});
  tree_state = kTreeWaiting;
}

// A frame is taken once the tree has settled and the frame has finished popping in.
void Home_work_view::takeFrame() {
  if (tree->opacity() != kPlaced || tree_state != kFramesToPlace) return;
  const float u = kit::uniform(m);
  for (int k = 0; k < kFrames; ++k) {
    pw::Sprite* frame = frames[k];
    if (!touches(frame) || frame->opacity() != kit::kReady || frame->scale() != u) continue;
    pausePaintSound();
    kit::effect("Button_Drop_Sound.mp3");
    frame->setOpacity(kit::kDragged);
    held_frame = k;
    return;
  }
}

void Home_work_view::dragFrame() {
  const int k = held_frame;
  const bool secondGroupOpen = frames[0]->opacity() == kGroupDone;
  if (k >= 0 && frames[k]->opacity() == kit::kDragged && (k < kFirstFrames || secondGroupOpen)) {
    frames[k]->setPosition(m.touch_point);
    const pw::Rect box = frames[k]->boundingBox();
    for (pw::Vec2 target : kFrameTable[k].targets)
      if (box.containsPoint(kit::design(m, target))) {
        placeFrame(k);
        break;
      }
  }
  auto allPlaced = [this](int from, int to) {
    return std::all_of(frames.begin() + from, frames.begin() + to,
                       [](const pw::Sprite* f) { return f->opacity() == kPlaced; });
  };
  if (allPlaced(0, kFirstFrames)) {
    kit::effect("pop_up_open.mp3");
    for (int k = kFirstFrames; k < kFrames; ++k)
      frames[k]->runAction(popIn(kFrameGap * (k - kFirstFrames + 1)));
    frames[0]->setOpacity(kGroupDone);
  }
  if (allPlaced(kFirstFrames, kFrames)) {
    tree_done_button->runAction(raise(0.5f));
    raiseNextButton(0.5f);
    frames[kFirstFrames]->setOpacity(kGroupDone);
    tree_state = kAllPlaced;
  }
}

void Home_work_view::placeFrame(int k) {
  const float u = kit::uniform(m);
  pausePaintSound();
  random_sound_homework_view();
  kit::effect("coloring_selected.mp3");
  frame_particle = kit::addParticles(this, m, "Eye_special.plist", kFrameTable[k].slot, 0.5f);
  frame_particle->setScale(u);
  frames[k]->setVisible(false);
  slots[k]->runAction(pw::fadeTo(0.3f, kPlaced));
  frames[k]->setOpacity(kPlaced);
  held_frame = -1;
}

void Home_work_view::releaseFrame() {
  const int k = held_frame;
  if (k < 0 || frames[k]->opacity() != kit::kDragged) return;
  kit::toolReturnEased(m, frames[k], kFrameTable[k].home, {},
                       {.returning = kOnItsWay, .moveHand = false});
  held_frame = -1;
}

void Home_work_view::treeDone() {
  if (tree_done_button->opacity() != kit::kReady || tree_state != kAllPlaced ||
      !touches(tree_done_button))
    return;
  std::vector<pw::Node*> pieces = {family_tree_popup, tree_back_button, frame_panel, tree,
                                   tree_done_button,  m.next_button};
  pieces.insert(pieces.end(), slots.begin(), slots.end());
  kit::closePopup(m, pieces, /*hideDimmer=*/false);
  family_tree_popup->runAction(pw::sequence(pw::delay(1), step(4)));
  for (pw::Node* piece : pieces)
    if (piece != family_tree_popup) piece->runAction(pw::moveTo(1, kit::design(m, kMiddle)));
  runAction(pw::sequence(pw::delay(kThenStep), step(3)));
  tree->runAction(kit::fadeToReady(kThenStep, kOnItsWay));
  tree_state = kTreeClosing;
  book_state = kBookOpen;
}
