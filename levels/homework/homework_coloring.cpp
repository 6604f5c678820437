// The school book and the colouring page: opening and closing the book, the page's close-up with
// its twelve swatches, painting along the finger, reset, back and done.
#include <cmath>

#include "app/globals.h"
#include "engine/audio/audio.h"
#include "levels/homework/Home_work_view.h"

namespace {

constexpr pw::Vec2 kMiddle{512, 384};
constexpr pw::Vec2 kHandAtBook{505, 262}, kHandInBook{112, 558};
constexpr pw::Vec2 kPageAt{542, 373}, kPanelAt{90, 396};
// Where the colouring page's done and next buttons wait, at scale 0, once it has closed.
constexpr pw::Vec2 kDoneAway{98, 678}, kDoneHome{901, 420}, kNextOnPage{896, 328};
constexpr float kOpenSeconds = 1, kThenStep = 1.1f;
constexpr float kRaiseSeconds = 0.5f, kRaiseSecondsSwatch11 = 0.3f, kResetLock = 0.5f;

}  // namespace

void Home_work_view::openBook() {
  if (book_state != kBookClosed || !touches(book)) return;
  next_level = 5;
  m.pointer_hand->setVisible(false);
  m.pointer_hand->setRotation(100);
  kit::movePointerHand(m, kHandInBook);
  const kit::PopupPiece pieces[] = {{book_popup, kMiddle},
                                    {color_book, {304, 381}},
                                    {family_tree, {733, 374}},
                                    {book_back_button, {106, 90}, 0.6f}};
  kit::openPopup(m, pieces);
  book_popup->runAction(kit::fadeToReady(kOpenSeconds));
  book_state = kBookOpen;
}

void Home_work_view::closeBook() {
  if (!touches(book_back_button) || book_state != kBookOpen) return;
  kit::movePointerHand(m, kHandAtBook);
  m.pointer_hand->setVisible(false);
  kit::showPointerHandAfter(m, 1);
  pw::Node* const pieces[] = {book_popup, color_book, family_tree, book_back_button,
                              color_done_button};
  kit::closePopup(m, pieces);
  for (pw::Node* piece : pieces) piece->runAction(pw::moveTo(1, kit::design(m, kMiddle)));
  runAction(pw::sequence(pw::delay(kThenStep), step(5)));
  book_state = kClosing;
}

// The colouring choice reacts once the open book has faded in; it keeps its opacity when the
// book closes, so later openings take the touch at once.
void Home_work_view::openColoring() {
  if (book_state != kBookOpen || !touches(color_book) || book_popup->opacity() != kit::kReady ||
      coloring_state != kColoringFree)
    return;
  color_done_button->stopAllActions();
  color_done_button->setScale(0);
  color_done_button->setPosition(kit::design(m, kDoneHome));
  m.next_button->stopAllActions();
  m.next_button->setScale(0);
  m.next_button->setPosition(kit::design(m, kNextOnPage));
  const kit::PopupPiece pieces[] = {
      {color_book_popup, kMiddle},
      {color_panel, kPanelAt},
      {white_part, kPageAt},
      {outline, kPageAt},
      {reset_button, {901, 610}, 0.6f},
      {coloring_back_button, {901, 518}, 0.6f},
  };
  kit::openPopup(m, pieces);
  coloring_back_button->runAction(kit::fadeToReady(kOpenSeconds));
  color_book_popup->runAction(kit::fadeToReady(kOpenSeconds));
  tree_state = kTreeColoringOpen;
  book_state = kActivityOpen;
  coloring_state = kColoringOpen;
}

void Home_work_view::coloringBack() {
  if (coloring_back_button->opacity() != kit::kReady || !touches(coloring_back_button)) return;
  pw::Node* const pieces[] = {color_book_popup, color_panel,  white_part,
                              outline,          reset_button, coloring_back_button};
  kit::closePopup(m, pieces, /*hideDimmer=*/false);
  for (pw::Node* button :
       {static_cast<pw::Node*>(color_done_button), static_cast<pw::Node*>(m.next_button)})
    button->runAction(pw::sequence(shrinkAway(), pw::moveTo(0.1f, kit::design(m, kDoneAway))));
  draw_node->clear();
  stopPaintSound();
  for (pw::Node* piece : pieces)
    if (piece != color_book_popup) piece->runAction(pw::moveTo(1, kit::design(m, kMiddle)));
  runAction(pw::sequence(pw::delay(kThenStep), step(6)));
  coloring_back_button->setOpacity(kBackUsed);
  book_state = kClosing;
}

void Home_work_view::resetPaint() {
  if (reset_button->opacity() != kit::kReady || !touches(reset_button)) return;
  kit::effect("coloring_selected.mp3");
  draw_node->clear();
  reset_button->setOpacity(kResetLocked);
  reset_button->runAction(kit::fadeToReady(kResetLock));
}

void Home_work_view::coloringDone() {
  if (color_done_button->opacity() != kit::kReady || !touches(color_done_button)) return;
  pw::Node* const pieces[] = {color_book_popup, color_panel,  white_part,
                              outline,          reset_button, coloring_back_button};
  kit::closePopup(m, pieces, /*hideDimmer=*/false);
  draw_node->clear();
  stopPaintSound();
  color_book_popup->runAction(pw::sequence(pw::delay(1), step(3)));
  for (pw::Node* piece : pieces)
    if (piece != color_book_popup) piece->runAction(pw::moveTo(1, kit::design(m, kMiddle)));
  color_done_button->runAction(
      pw::sequence(shrinkAway(), pw::moveTo(0.1f, kit::design(m, kDoneAway))));
  m.next_button->runAction(
      pw::sequence(shrinkAway(), pw::moveTo(0.1f, kit::design(m, kNextOnPage))));
  for (pw::Sprite* swatch : swatches)
    if (swatch->opacity() == kSelected) swatch->setOpacity(kPlaced);
  runAction(pw::sequence(pw::delay(kThenStep), step(4)));
  coloring_back_button->setOpacity(kBackIdle);
  color_done_button->setOpacity(kDoneUsed);
  tree_state = kTreeColoringOpen;
  book_state = kBookOpen;
}

void Home_work_view::pickSwatch() {
  if (book_state != kActivityOpen || color_book_popup->opacity() != kit::kReady ||
      coloring_state != kColoringOpen)
    return;
  for (int i = 0; i < kSwatches; ++i) {
    if (swatches[i]->opacity() != kit::kReady || !touches(swatches[i])) continue;
    color_done_button->runAction(raise(i == 10 ? kRaiseSecondsSwatch11 : kRaiseSeconds));
    raiseNextButton(kRaiseSeconds);
    kit::effect("coloring_selected.mp3");
    startPaintSound();
    for (pw::Sprite* swatch : swatches) swatch->setOpacity(kit::kReady);
    swatches[i]->setOpacity(kSelected);
    ringSwatch(i);
    return;
  }
}

// The ring goes round swatch i, in the panel's own units (a point of the design at the panel's
// scale 1), wherever the panel is on its way.
void Home_work_view::ringSwatch(int i) {
  const pw::Size size = color_panel->contentSize();
  const pw::Vec2 offset{kSwatchTable[i].at.x - kPanelAt.x, kSwatchTable[i].at.y - kPanelAt.y};
  swatch_ring->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
  swatch_ring->setVisible(true);
}

// A stroke leaves one dot per unit of distance, from the finger's place back towards where it was
// at the event before, while the finger is over the open page. The page counts as open from its
// opening until back or done is touched: the paint cleared then stays cleared.
void Home_work_view::paint(const pw::Touch& touch) {
  if (book_state != kActivityOpen || coloring_state != kColoringOpen) return;
  const pw::Vec2 now = m.touch_point;
  const pw::Vec2 before = kit::touchInLayer(this, touch, /*previous=*/true);
  const pw::Vec2 back{before.x - now.x, before.y - now.y};
  const float d = std::hypot(back.x, back.y);
  if (d == 0 || !touches(white_part)) return;
  for (int s = 0; s < kSwatches; ++s) {
    if (swatches[s]->opacity() != kSelected) continue;
    const pw::Color3B c = kSwatchTable[s].colour;
    const pw::Color4F colour{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
    resumePaintSound();
    for (int i = 0; static_cast<float>(i) < d; ++i) {
      const float t = static_cast<float>(i) / d;
      draw_node->drawDot({now.x + back.x * t, now.y + back.y * t}, kDotRadius, colour);
    }
  }
}

void Home_work_view::paintEnded() {
  for (pw::Sprite* swatch : swatches)
    if (swatch->opacity() == kSelected) pausePaintSound();
}

// One paint loop at a time: the one of the colour before goes, or every pick would leave another
// paused loop behind.
void Home_work_view::startPaintSound() {
  stopPaintSound();
  paint_sound_id = pw::Audio::playEffect("paint_sound.mp3", true);
  pw::Audio::pauseEffect(paint_sound_id);
}

// A page reopened after back paints with the colour kept from before, whose loop went with the
// close: painting starts a new one.
void Home_work_view::resumePaintSound() {
  if (paint_sound_id)
    pw::Audio::resumeEffect(paint_sound_id);
  else
    paint_sound_id = pw::Audio::playEffect("paint_sound.mp3", true);
}

// Until a colour has been picked there is no paint loop to pause.
void Home_work_view::pausePaintSound() {
  if (paint_sound_id) pw::Audio::pauseEffect(paint_sound_id);
}

// A stopped loop is never resumed again, not even by the exit popup's No.
void Home_work_view::stopPaintSound() {
  if (paint_sound_id) pw::Audio::stopEffect(paint_sound_id);
  paint_sound_id = 0;
}
