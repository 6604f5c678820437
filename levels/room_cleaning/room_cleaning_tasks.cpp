// The room cleaning's tasks: the touch handlers by step, the three meters (mop, towel, brush), the
// two close-ups worked through their pieces' opacity markers, and the tool returns.
#include <initializer_list>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "levels/room_cleaning/room_cleaning_view.h"

namespace {

using View = room_cleaning_view;

constexpr const char* kDrop = "Button_Drop_Sound.mp3";
constexpr const char* kScrub = "salting.mp3";
constexpr float kPopupSeconds = 1;
// The wire's fade to its ready marker, stopped when the wire is mended (or faded in again).
constexpr int kWireFade = 1;

// The three books the player puts back, in the order every handler tests them: which of
// popup_books, its two target points, its slot, the shadow it fills, the routine of its done
// particle, its home in the close-up, and whether the hand moves when it is handled.
struct Book {
  int index;
  pw::Vec2 targets[2];
  pw::Vec2 slot;
  int shadow;
  int routine;
  pw::Vec2 home;
  bool movesHand;
};
constexpr Book kShelfBooks[] = {
    {1, {{511, 598}, {561, 624}}, {551, 594}, 1, 15, {620, 125}, false},
    {3, {{381, 382}, {416, 327}}, {411, 351}, 2, 17, {516, 125}, false},
    {2, {{359, 500}, {398, 459}}, {388, 478}, 0, 16, {400, 125}, true},
};
// Where the five books of the close-up go as it opens, and how each lies there: the three that
// fell lie on their sides on the bottom board; a book taken up is held upright.
constexpr pw::Vec2 kPopupBookAt[View::kBooksInPopup] = {
    {409, 594}, {620, 125}, {400, 125}, {516, 125}, {537, 351}};
constexpr float kPopupBookTurn[View::kBooksInPopup] = {0, 90, -90, 90, 0};
// Where the hand points at book 3 lying on the bottom board.
constexpr pw::Vec2 kHandAtFallenBook{316, 110};

// The new lamp top is fitted when its box holds one of these.
constexpr pw::Vec2 kLampTopTargets[] = {{397, 655}, {537, 663}};
constexpr pw::Vec2 kNewTopHome{758, 224};

// A pillow dragged to its place: the step it is dragged in, the pillow and its shadow, its two
// target points, where it is put and its done particle.
struct Pillow {
  int step;
  pw::Sprite* View::*pillow;
  pw::Sprite* View::*shadow;
  pw::Vec2 targets[2];
  pw::Vec2 place, done;
};
// clang-format off
const Pillow kPillows[] = {
    {View::kDragPillowOne, &View::pillow_1, &View::pillow_1_shadow, {{562, 406}, {585, 381}},
     {571, 392}, {570, 391}},
    {View::kDragPillowTwo, &View::pillow_2, &View::pillow_2_shadow, {{676, 404}, {698, 386}},
     {698, 386}, {697, 384}},
};
// clang-format on

// The tool returns of the touch-ended handler: in `step` the tool goes home with the woosh, the
// hand moves to `hint` (rotated to `rotation` when `rotate`) and the step goes `back`. The touch
// that opens the lamp close-up ends on the old top's hint: it has to come off before the wire.
struct Return {
  int step;
  pw::Sprite* View::*tool;
  pw::Vec2 home, hint;
  bool rotate;
  float rotation;
  int back;
};
// clang-format off
const Return kReturns[] = {
    {View::kWiping,          &View::polish_towel, {805, 210}, {651, 217}, false, 0,   View::kTouchTowel},
    {View::kBrushing,        &View::polish_brush, {585, 216}, {617, 340}, true,  100, View::kTouchBrush},
    {View::kLampPopupOpened, &View::broken_lamp,  {438, 288}, {320, 573}, false, 0,   View::kTouchBrokenLamp},
    {View::kDragPillowOne,   &View::pillow_1,     {520, 302}, {521, 382}, false, 0,   View::kTouchPillowOne},
    {View::kDragPillowTwo,   &View::pillow_2,     {800, 314}, {807, 405}, false, 0,   View::kTouchPillowTwo},
};
// clang-format on

// A looping scrub sound that waits, paused, for the first move that cleans.
unsigned pausedScrub() {
  unsigned id = pw::Audio::playEffect(kScrub, true);
  pw::Audio::pauseEffect(id);
  return id;
}

}  // namespace

bool room_cleaning_view::touches(const pw::Node* node) const {
  return node->boundingBox().containsPoint(m.touch_point);
}

bool room_cleaning_view::holds(const pw::Node* node, pw::Vec2 point) const {
  return node->boundingBox().containsPoint(kit::design(m, point));
}

bool room_cleaning_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  taskBegan();
  lampChecks();
  laterSteps();
  return true;
}

void room_cleaning_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  taskMoved();
}

void room_cleaning_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  taskEnded();
}

void room_cleaning_view::taskBegan() {
  pw::Sprite* hand = m.pointer_hand;
  const float u = kit::uniform(m);
  switch (step) {
    case kTouchMop:
      if (!touches(mop)) return;
      kit::effect(kDrop);
      kit::movePointerHand(m, {184, 190});
      scrub_sound_id = pausedScrub();
      step = kMopping;
      break;
    case kTouchBookshelf:
      if (!touches(bookshelf)) return;
      openBookshelf();
      step = kBooks;
      [[fallthrough]];  // the same touch may already take up a book
    case kBooks:
      for (const Book& b : kShelfBooks) {
        pw::Sprite* book = popup_books[b.index];
        if (book->opacity() != kit::kReady || !touches(book)) continue;
        kit::effect(kDrop);
        book->setOpacity(kit::kDragged);
        book->setRotation(0);
        if (b.movesHand) kit::movePointerHand(m, {289, 472});
      }
      break;
    case kTouchShoeRack:
      if (!touches(shoe_rack)) return;
      kit::effect(kDrop);
      kit::effect("pop_up_open.mp3");
      hand->setVisible(false);
      hand->setRotation(0);
      kit::movePointerHand(m, {512, 286});
      scaleAll({m.popup_dimmer, polish_popup, popup_shoe_rack}, u);
      dirty_shoes->runAction(pw::spawn(pw::scaleTo(kPopupSeconds, u),
                                       pw::moveTo(kPopupSeconds, kit::design(m, 626, 286))));
      runAction(pw::sequence(pw::delay(1), routine(4)));
      step = kShoePopupOpening;
      break;
    case kTouchDirtyShoes:
      if (!touches(dirty_shoes)) return;
      kit::effect(kDrop);
      popup_shoe_rack->setVisible(false);
      dirty_shoes->setVisible(false);
      popup_shoe->setVisible(true);
      hand->setVisible(false);
      kit::movePointerHand(m, {651, 217});
      for (pw::Sprite* spot : shoe_dust) spot->setVisible(true);
      polish_towel->runAction(
          pw::sequence(pw::delay(0.5f), pw::moveTo(1, kit::design(m, 805, 210)), routine(5)));
      step = kTowelComing;
      break;
    case kTouchTowel:
      if (!touches(polish_towel)) return;
      kit::effect(kDrop);
      kit::movePointerHand(m, {350, 318});
      scrub_sound_id = pausedScrub();
      step = kWiping;
      break;
    case kTouchBrush:
      if (!touches(polish_brush)) return;
      brush_sound_id = pausedScrub();
      kit::effect(kDrop);
      hand->setRotation(0);
      kit::movePointerHand(m, {336, 350});
      step = kBrushing;
      break;
    case kTouchBrokenLamp:
      if (lamp_popup_opened || !touches(broken_lamp)) return;
      openLampPopup();
      step = kLampPopupOpened;
      break;
    default:
      break;
  }
}

void room_cleaning_view::openBookshelf() {
  const float u = kit::uniform(m);
  kit::effect(kDrop);
  kit::effect("pop_up_open.mp3");
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, kHandAtFallenBook);
  for (int i = 0; i < kBooksInPopup; ++i) {
    popup_books[i]->setRotation(kPopupBookTurn[i]);
    popup_books[i]->runAction(pw::spawn(
        pw::scaleTo(kPopupSeconds, u), pw::moveTo(kPopupSeconds, kit::design(m, kPopupBookAt[i]))));
  }
  scaleAll({m.popup_dimmer, bookshelf_popup, popup_bookshelf}, u);
  kit::showPointerHandAfter(m, 1);
}

void room_cleaning_view::openLampPopup() {
  const float u = kit::uniform(m);
  lamp_popup_opened = true;
  pw::Sprite* hand = m.pointer_hand;
  hand->setVisible(false);
  hand->setRotation(0);
  kit::movePointerHand(m, {320, 573});
  scaleAll({m.popup_dimmer, chain_popup, lamp_popup, lamp_wire}, u);
  old_lamp_top->runAction(pw::spawn(pw::moveTo(kPopupSeconds, kit::design(m, 484, 546)),
                                    pw::scaleTo(kPopupSeconds, u),
                                    kit::fadeToReady(kPopupSeconds)));
  kit::showPointerHandAfter(m, 1);
}

// The lamp close-up's pieces answer in every step, by their markers: each is armed only once
// its fade to 255 has ended.
void room_cleaning_view::lampChecks() {
  pw::Sprite* hand = m.pointer_hand;
  if (old_lamp_top->opacity() == kit::kReady && touches(old_lamp_top)) {
    kit::effect(kDrop);
    hand->setVisible(false);
    kit::movePointerHand(m, {464, 393});
    // Marked used before its fade starts (and with the opening's fade stopped, which may still
    // be holding it at 255), so the fade runs from 250 towards 254 and never arms it again.
    old_lamp_top->stopAllActions();
    old_lamp_top->setOpacity(kUsed);
    old_lamp_top->runAction(pw::moveTo(1, kit::design(m, 1300, 546)));
    old_lamp_top->runAction(pw::fadeTo(1, kit::kDragged));
    lamp_wire->stopActionByTag(kWireFade);
    pw::ActionPtr fade = kit::fadeToReady(1);
    fade->setTag(kWireFade);
    lamp_wire->runAction(std::move(fade));
    kit::showPointerHandAfter(m, 1);
  }
  if (lamp_wire->opacity() == kit::kReady && touches(lamp_wire)) {
    electric_particle = kit::addParticles(this, m, "ElectricEffect.plist", {520, 501}, 0.5f);
    sparkle_particle = kit::addParticles(this, m, "hiddenobject.plist", {520, 501}, 0.5f);
    kit::effect("cable_repair.mp3");
    hand->setVisible(false);
    kit::movePointerHand(m, {514, 218});
    lamp_wire->setImage("popup-lamp-wire-2.png");
    new_lamp_top->runAction(
        pw::spawn(pw::moveTo(1, kit::design(m, kNewTopHome)), kit::fadeToReady(1)));
    kit::showPointerHandAfter(m, 1);
    // A fade-in still running (the old top was taken off a second time) would arm it again.
    lamp_wire->stopActionByTag(kWireFade);
    lamp_wire->setOpacity(kUsed);
  }
  if (new_lamp_top->opacity() == kit::kReady && touches(new_lamp_top)) {
    kit::effect(kDrop);
    kit::movePointerHand(m, {393, 601});
    new_lamp_top->setOpacity(kit::kDragged);
    new_top_held = true;
  }
}

void room_cleaning_view::laterSteps() {
  if (step == kTouchPillowOne) {
    if (!touches(pillow_1)) return;
    kit::effect(kDrop);
    kit::movePointerHand(m, {581, 480});
    step = kDragPillowOne;
    return;
  }
  if (step == kTouchVase) {
    if (!touches(vase_knocked)) return;
    doneParticle({594, 301});
    kit::effect(kDrop);
    random_sound_room_cleaning_();
    kit::effect("star.mp3");
    vase_knocked->setVisible(false);
    vase_upright->setVisible(true);
    kit::movePointerHand(m, {807, 405});
    step = kTouchPillowTwo;  // the same touch may already take up pillow 2
  }
  if (step == kTouchPillowTwo && touches(pillow_2)) {
    kit::effect(kDrop);
    kit::movePointerHand(m, {704, 472});
    step = kDragPillowTwo;
  }
}

void room_cleaning_view::taskMoved() {
  if (new_top_held && new_lamp_top->opacity() == kit::kDragged) {
    new_lamp_top->setPosition(m.touch_point);
    for (pw::Vec2 p : kLampTopTargets) {
      if (!holds(new_lamp_top, p)) continue;
      starBurst({479, 366}, 0.5f, 0.5f);
      m.pointer_hand->setVisible(false);
      m.pointer_hand->setRotation(100);
      new_lamp_top->setPosition(kit::design(m, 512, 512));
      new_lamp_top->setOpacity(kDone);
      new_top_held = false;
      random_sound_room_cleaning_();
      kit::effect("coloring_selected.mp3");
      runAction(pw::sequence(pw::delay(1), routine(18)));
      break;
    }
  }
  if (step == kMopping) mopMove();
  booksMove();
  switch (step) {
    case kWiping:
      towelMove();
      break;
    case kBrushing:
      brushMove();
      break;
    case kDragPillowOne:
    case kDragPillowTwo:
      pillowMove();
      break;
    default:
      break;
  }
}

// The meters count move events, not distance: every move over a dirty print or spot counts.
void room_cleaning_view::mopMove() {
  pw::ProgressBar* bar = m.progress_bar;
  mop->setPosition(m.touch_point);
  mop->runAction(pw::animate({"mop-1.png", "mop-2.png"}, 0.1f));
  for (pw::Sprite* print : shoe_prints) {
    if (!mop->boundingBox().intersectsRect(print->boundingBox()) || print->opacity() < kStillDirty)
      continue;
    pw::Audio::resumeEffect(scrub_sound_id);
    print->setOpacity(print->opacity() - 3);
    bar->setPercentage(bar->percentage() + kMopStep);
  }
  if (bar->percentage() < kClean) return;
  bar->setPercentage(0);
  m.progress_back->runAction(pw::sequence(pw::delay(1), pw::moveTo(1, kit::design(m, -50, 387))));
  bar->runAction(pw::sequence(pw::delay(1), pw::moveTo(1, kit::design(m, -50, 198))));
  random_sound_room_cleaning_();
  kit::effect("coloring_selected.mp3");
  pw::Audio::stopEffect(scrub_sound_id);
  starBurst({270, 188}, 0.6f, 1);
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, {182, 416});
  for (pw::Sprite* print : shoe_prints) print->setOpacity(0);
  mop->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 1200, 246)), pw::delay(1), routine(2)));
  step = kMopLeaving;
}

void room_cleaning_view::booksMove() {
  for (const Book& b : kShelfBooks) {
    pw::Sprite* book = popup_books[b.index];
    if (book->opacity() != kit::kDragged) continue;
    book->setPosition(m.touch_point);
    if (!holds(book, b.targets[0]) && !holds(book, b.targets[1])) continue;
    if (b.movesHand) {
      m.pointer_hand->setVisible(false);
      m.pointer_hand->setRotation(100);
      kit::movePointerHand(m, {72, 390});
    }
    kit::effect("star.mp3");
    runAction(pw::sequence(pw::delay(0.5f), routine(14), routine(b.routine)));
    random_sound_room_cleaning_();
    const pw::Vec2 slot = kit::design(m, b.slot);
    book->runAction(pw::sequence(pw::jumpTo(0.5f, slot, 30, 1), pw::moveTo(0.5f, slot)));
    book_shadows[b.shadow]->setVisible(false);
    book->setOpacity(kInSlot);
  }
  bool allIn = true;
  for (const Book& b : kShelfBooks) allIn = allIn && popup_books[b.index]->opacity() == kInSlot;
  if (allIn) closeBookshelf();
}

void room_cleaning_view::closeBookshelf() {
  for (pw::Sprite* book : popup_books)
    book->runAction(pw::sequence(pw::delay(1.5f),
                                 pw::spawn(pw::scaleTo(kPopupSeconds, 0),
                                           pw::moveTo(kPopupSeconds, kit::design(m, 512, 384)))));
  for (pw::Sprite* book : dropped_books) book->setVisible(false);
  // The tidy shelf is the level 1 picture, drawn at half the close-up shelf's size: at u it
  // stands exactly where the untidy one stood.
  bookshelf->setImage("book-self-1.png");
  bookshelf->setScale(kit::uniform(m));
  scaleAll({m.popup_dimmer, bookshelf_popup}, 0, 1.5f);
  popup_bookshelf->runAction(
      pw::sequence(pw::delay(1.5f), pw::scaleTo(kPopupSeconds, 0), routine(3)));
  popup_books[1]->setOpacity(kDone);  // so that the close runs once
  step = kBookshelfClosing;
}

void room_cleaning_view::towelMove() {
  pw::ProgressBar* bar = m.progress_bar;
  polish_towel->setPosition(m.touch_point);
  for (pw::Sprite* spot : shoe_dust) {
    if (polish_towel->boundingBox().intersectsRect(spot->boundingBox()) &&
        spot->opacity() >= kStillDirty) {
      pw::Audio::resumeEffect(scrub_sound_id);
      spot->setOpacity(spot->opacity() - 1);
      bar->setPercentage(bar->percentage() + kTowelStep);
    }
    if (bar->percentage() < kClean) continue;
    // Done: the spots that are left no longer count, and the bar starts again from 0.
    for (pw::Sprite* s : shoe_dust) s->setOpacity(0);
    bar->setPercentage(0);
    m.progress_back->runAction(pw::moveTo(0.5f, kit::design(m, -50, 387)));
    bar->runAction(pw::moveTo(0.5f, kit::design(m, -50, 198)));
    m.pointer_hand->setVisible(false);
    m.pointer_hand->setRotation(100);
    kit::movePointerHand(m, {617, 340});
    polish_towel->setPosition(kit::design(m, 805, 210));
    random_sound_room_cleaning_();
    kit::effect("coloring_selected.mp3");
    pw::Audio::stopEffect(scrub_sound_id);
    starBurst({479, 366}, 0.5f, 1);
    polish_towel->runAction(
        pw::sequence(pw::moveTo(1, kit::design(m, 1200, 210)), pw::delay(1), routine(7)));
    step = kBrushComing;
  }
}

void room_cleaning_view::brushMove() {
  pw::ProgressBar* bar = m.progress_bar;
  polish_brush->setPosition(m.touch_point);
  if (polish_brush->boundingBox().intersectsRect(polish_coat->boundingBox()) &&
      polish_brush->opacity() >= kStillDirty && polish_coat->opacity() <= 249) {
    pw::Audio::resumeEffect(brush_sound_id);
    // One more a move: the old value plus 1.55, truncated.
    polish_coat->setOpacity(static_cast<uint8_t>(polish_coat->opacity() + 1.55f));
    bar->setPercentage(bar->percentage() + kBrushStep);
  }
  if (polish_coat->opacity() <= 249) return;
  bar->setPercentage(100);
  polish_coat->setOpacity(255);
  m.pointer_hand->setVisible(false);
  m.pointer_hand->setRotation(100);
  kit::movePointerHand(m, {438, 363});
  polish_brush->setPosition(kit::design(m, 585, 216));
  starBurst({479, 366}, 0.5f, 1);
  random_sound_room_cleaning_();
  kit::effect("coloring_selected.mp3");
  pw::Audio::stopEffect(brush_sound_id);
  polish_brush->runAction(pw::moveTo(1, kit::design(m, 1200, 216)));
  polish_cream->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 1200, 171)), routine(8)));
  m.progress_back->runAction(pw::moveTo(1, kit::design(m, -40, 387)));
  bar->runAction(pw::moveTo(1, kit::design(m, -40, 198)));
  step = kShoePopupClosing;
}

void room_cleaning_view::pillowMove() {
  for (const Pillow& p : kPillows) {
    if (step != p.step) continue;
    pw::Sprite* pillow = this->*p.pillow;
    pillow->setPosition(m.touch_point);
    if (!holds(pillow, p.targets[0]) && !holds(pillow, p.targets[1])) return;
    doneParticle(p.done);
    const bool last = p.step == kDragPillowTwo;
    if (last) m.pointer_hand->setVisible(false);
    (this->*p.shadow)->setVisible(false);
    if (!last) kit::movePointerHand(m, {612, 351});
    pillow->setPosition(kit::design(m, p.place));
    random_sound_room_cleaning_();
    kit::effect("coloring_selected.mp3");
    if (last) {
      runAction(pw::sequence(pw::delay(0.5f), routine(12)));
      const float u = kit::uniform(m);
      m.level_button->runAction(pw::repeatForever(
          pw::sequence(pw::scaleTo(0.2f, 0.5f * u), pw::scaleTo(0.2f, 0.6f * u))));
      step = kFinished;
    } else {
      step = kTouchVase;
    }
    return;
  }
}

void room_cleaning_view::taskEnded() {
  if (new_top_held && new_lamp_top->opacity() == kit::kDragged) {
    kit::movePointerHand(m, {514, 218});
    new_lamp_top->setPosition(kit::design(m, kNewTopHome));
    new_lamp_top->setOpacity(kit::kReady);
  }
  new_top_held = false;
  if (step == kMopping) {
    // The mop stays where it was let go.
    kit::effect("woosh.mp3");
    pw::Audio::stopEffect(scrub_sound_id);
    step = kTouchMop;
  }
  for (const Book& b : kShelfBooks) {
    pw::Sprite* book = popup_books[b.index];
    if (book->opacity() != kit::kDragged) continue;
    // Books 2 and 4 leave the hand where it is.
    const pw::Vec2 handAt = m.pointer_hand->position();
    kit::toolReturnInstant(m, book, b.home, kHandAtFallenBook);
    if (!b.movesHand) m.pointer_hand->setPosition(handAt);
    book->setRotation(kPopupBookTurn[b.index]);
    book->setOpacity(kit::kReady);
  }
  for (const Return& r : kReturns) {
    if (step != r.step) continue;
    kit::toolReturnInstant(m, this->*r.tool, r.home, r.hint);
    if (r.rotate) m.pointer_hand->setRotation(r.rotation);
    if (r.step == kWiping) pw::Audio::stopEffect(scrub_sound_id);
    if (r.step == kBrushing) pw::Audio::stopEffect(brush_sound_id);
    if (r.step == kLampPopupOpened) broken_lamp->setImage("lamp-2.png");
    step = r.back;
    break;
  }
}
