// The doctor's tasks: the three touch handlers by step, the germs, the skin spots, the drops of
// the tools onto their targets and their return home when they are let go short of it.
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "levels/doctor/doctor_view.h"

namespace {

using Step = doctor_view::DoctorStep;

// Played for a pick-up, and for the syrup taken out of its drawer.
constexpr const char* kDropSound = "Button_Drop_Sound.mp3";
constexpr const char* kDrawerSound = "P031_drawer.mp3";
constexpr float kParticleSeconds = 0.5f;

// The germs in the close-up, tested in the order 1, 3, 4, 2, 5; one touch kills every germ whose
// box holds it.
struct Germ {
  // `at` is where the germ ends up as the close-up opens; `particle` is where its burst shows.
  // Both are design points, turned into layer points when used.
  pw::Vec2 at, particle;
  const char* sound;
};
// The row index is also the index into `germs` and `germ_killed`, so reordering the rows would
// pair a germ with another germ's place and sound.
constexpr Germ kGermRows[doctor_view::kGerms] = {
    {{400, 377}, {380, 389}, "Geams_Kill.mp3"},  {{574, 496}, {559, 508}, "kill_blue.mp3"},
    {{682, 377}, {682, 388}, "kill_yellow.mp3"}, {{552, 247}, {543, 264}, "kill_green.mp3"},
    {{542, 385}, {529, 385}, "kill_purple.mp3"},
};
// Indices from 0: {0, 2, 3, 1, 4} stands for germs 1, 3, 4, 2, 5.
constexpr int kGermTestOrder[] = {0, 2, 3, 1, 4};
constexpr int kGermGrowOrder[] = {4, 1, 2, 3, 0};

// The skin spots in the close-up and where the puff dabs each; a move tests them in the order
// 3, 2, 1, 4.
struct Spot {
  // `at` is where the spot moves as the close-up opens, `dab` where the puff is put while it
  // powders that spot.
  pw::Vec2 at, dab;
};
constexpr Spot kSpotRows[doctor_view::kSpots] = {
    {{394, 382}, {455, 441}},
    {{511, 519}, {585, 585}},
    {{675, 398}, {738, 470}},
    {{526, 229}, {583, 295}},
};
// The order counts here, unlike for the germs: a dab moves the puff, so the spots tested after it
// meet the puff's box in its new place.
constexpr int kSpotTestOrder[] = {2, 1, 0, 3};
constexpr float kBounce = 20, kBounceSeconds = 0.2f;

// The drawers: in `step` a touch on the drawer's back opens it with the drawer sound and turns
// the hand to the piece to take out.
struct DrawerOpening {
  // A hit moves on to `step` + 1, so in DoctorStep the step for taking the piece out must directly
  // follow the one that opens its drawer.
  int step;
  pw::Sprite* doctor_view::*back;
  int drawer;
  pw::Vec2 hint;
};
const DrawerOpening kDrawers[] = {
    {Step::kTouchDrawerTwo, &doctor_view::drawer_2_back, 2, {227, 285}},
    {Step::kTouchDrawerOne, &doctor_view::drawer_1_back, 1, {269, 369}},
    {Step::kTouchDrawerOneAgain, &doctor_view::drawer_1_back, 1, {224, 356}},
};

// The pick-ups: in `step` a touch on the piece takes it with the drop sound (a piece that fades
// in only once it is ready), and the hand (turned where the row says) shows where it goes.
struct PickUp {
  // Must directly precede the matching drag step in DoctorStep: taking the piece adds 1 to the
  // step, and letting it go early subtracts 1 again.
  int step;
  pw::Sprite* doctor_view::*piece;
  pw::Vec2 hint;
  // With no value the hand keeps the turn it has; 0 is a real value and sets it upright.
  std::optional<float> handRotation;
  // Needed where the step is already set while the piece is still fading in: the opacity then
  // holds the touch off until it reaches kReady (255).
  bool waitsForFade = false;
};
const PickUp kPickUps[] = {
    // The fingertip on the rash at both ends of the pulse, where the glass's box then holds
    // both of its test points.
    {Step::kTouchMagnifier, &doctor_view::drawer_magnifier, {371, 376}, 0},
    {Step::kTouchPowder, &doctor_view::drawer_powder, {403, 400}, 0},
    {Step::kTouchPuff, &doctor_view::powder_puff, {591, 396}, std::nullopt},
    {Step::kTouchBottle, &doctor_view::syrup_bottle, {483, 314}, 100, true},
    {Step::kTouchSpoon, &doctor_view::spoon, {446, 406}, 0},
    {Step::kTouchJug, &doctor_view::juice_jug, {292, 398}, 100},
    {Step::kTouchStraw, &doctor_view::popup_straw, {353, 390}, std::nullopt, true},
    {Step::kTouchOrange, &doctor_view::popup_orange, {216, 386}, std::nullopt, true},
};

// The tools dragged in a step: the piece that follows the finger and, when the touch ends before
// its drop, its home, the hand's hint (and rotation, where it turns) and the step it goes back to.
struct Drag {
  int step;
  pw::Sprite* doctor_view::*item;
  pw::Vec2 home, hint;
  std::optional<float> handRotation;
};
const Drag kDrags[] = {
    {Step::kDragMagnifier, &doctor_view::drawer_magnifier, {236, 222}, {227, 285}, 100},
    {Step::kDragPowder, &doctor_view::drawer_powder, {265, 277}, {269, 369}, 100},
    {Step::kDragPuff, &doctor_view::powder_puff, {891, 442}, {784, 434}, std::nullopt},
    {Step::kDragBottle, &doctor_view::syrup_bottle, {369, 302}, {283, 289}, 0},
    {Step::kDragSpoon, &doctor_view::spoon, {510, 271}, {516, 338}, 100},
    {Step::kDragJug, &doctor_view::juice_jug, {761, 332}, {543, 378}, 0},
    {Step::kDragStraw, &doctor_view::popup_straw, {640, 244}, {644, 331}, std::nullopt},
    {Step::kDragOrange, &doctor_view::popup_orange, {640, 244}, {646, 334}, std::nullopt},
};

// Null means that nothing is dragged in this step; the move and end handlers rely on that to
// ignore the finger while a timed sequence runs.
const Drag* dragOf(int step) {
  for (const Drag& d : kDrags)
    if (d.step == step) return &d;
  return nullptr;
}

// The fixed points a dropped piece's box must hold.
constexpr pw::Vec2 kRashPoints[] = {{505, 270}, {529, 264}};
// Design points, both of which the spoon's box must hold at once; a spoon that merely brushes one
// of them does not count.
constexpr pw::Vec2 kMouthPoints[] = {{505, 408}, {520, 415}};
constexpr pw::Vec2 kStrawPoints[] = {{350, 333}, {355, 316}};
constexpr pw::Vec2 kOrangePoints[] = {{211, 316}, {212, 331}};
constexpr pw::Vec2 kGlassStars{276, 273};

}  // namespace

bool doctor_view::touches(const pw::Node* node) const {
  // Tests the box alone, not visibility or opacity, so callers that care about those must check
  // them first.
  return node->boundingBox().containsPoint(m.touch_point);
}

// A spot counts as left while it is fully opaque; one that has begun to fade is already treated as
// powdered.
bool doctor_view::spotLeft() const {
  for (const pw::Sprite* spot : skin_spots)
    if (spot->opacity() == kit::kReady) return true;
  return false;
}

bool doctor_view::coversBoth(const pw::Node* node, pw::Vec2 a, pw::Vec2 b) const {
  const pw::Rect box = node->boundingBox();
  return box.containsPoint(kit::design(m, a)) && box.containsPoint(kit::design(m, b));
}

bool doctor_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  taskBegan();
  return true;
}

void doctor_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  taskMoved();
}

void doctor_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  taskEnded();
}

// Any number other than 1 means drawer 2. The pieces inside go with their drawer, so hiding drawer
// 1 also hides the powder and the syrup.
void doctor_view::showDrawer(int drawer, bool shown) {
  if (drawer == 1) {
    for (pw::Node* piece : {drawer_1_back, drawer_1_front, drawer_syrup, drawer_powder})
      piece->setVisible(shown);
  } else {
    for (pw::Node* piece : {drawer_2_back, drawer_magnifier, drawer_2_front})
      piece->setVisible(shown);
  }
}

void doctor_view::doneParticle(pw::Vec2 at) {
  done_particle =
      kit::addParticles(this, m, "progressDoneParticles_final_edit.plist", at, kParticleSeconds);
  done_particle->setScale(0.6f * m.scaleY);
}

void doctor_view::starBurst(pw::Vec2 at) {
  star_particle = kit::addParticles(this, m, "effect_juqing01_star01.plist", at, kParticleSeconds);
  star_particle->setScale(0.3f * m.scaleY);
}

void doctor_view::taskBegan() {
  pw::Sprite* hand = m.pointer_hand;
  const float u = kit::uniform(m);
  for (const DrawerOpening& row : kDrawers) {
    // The drawers are hidden until opened; their boxes take the touch all the same.
    if (row.step != step) continue;
    if (!touches(this->*row.back)) return;
    kit::effect(kDrawerSound);
    hand->setRotation(100);
    kit::movePointerHand(m, row.hint);
    showDrawer(row.drawer, true);
    step = row.step + 1;
    return;
  }
  for (const PickUp& row : kPickUps) {
    if (row.step != step) continue;
    pw::Sprite* piece = this->*row.piece;
    if ((row.waitsForFade && piece->opacity() != kit::kReady) || !touches(piece)) return;
    // After the last spot the puff is on its way out: it is not taken again.
    if (piece == powder_puff && !spotLeft()) return;
    kit::effect(kDropSound);
    if (row.handRotation) hand->setRotation(*row.handRotation);
    kit::movePointerHand(m, row.hint);
    if (piece == syrup_bottle) showDrawer(1, false);
    hold(piece, true);
    step = row.step + 1;
    return;
  }
  switch (step) {
    case kTouchBoy:
      if (!touches(itching_boy_skeleton)) return;
      random_sound_room_doctor();
      hand->setVisible(false);
      kit::movePointerHand(m, {161, 213});
      doctor_boy_skeleton->setVisible(true);
      itching_boy_skeleton->setVisible(false);
      body_rash->setVisible(true);
      runAction(pw::sequence(pw::delay(0.5f), routine(2)));
      step = kRashAppearing;
      break;
    case kTouchGerms:
      killGerms();
      break;
    case kTouchSyrup:
      if (!touches(drawer_syrup)) return;
      kit::effect(kDropSound);
      hand->setVisible(false);
      hand->setRotation(0);
      kit::movePointerHand(m, {283, 289});
      syrup_bottle->runAction(pw::moveTo(1, kit::design(m, 369, 302)));
      syrup_bottle->runAction(kit::fadeToReady(1));
      spoon->runAction(pw::moveTo(1, kit::design(m, 510, 271)));
      hand->runAction(pw::sequence(pw::delay(1), pw::show()));
      step = kTouchBottle;
      break;
    case kTouchJuiceBubble:
      if (!touches(bubble_juice)) return;
      kit::effect("pop_up_close.mp3");
      hand->setVisible(false);
      kit::movePointerHand(m, {543, 378});
      thought_bubble->runAction(pw::scaleTo(1, 0));
      bubble_juice->runAction(
          pw::spawn(pw::scaleTo(1, 0), pw::moveTo(1, kit::design(m, 551, 534))));
      m.popup_dimmer->runAction(pw::sequence(pw::delay(1.5f), pw::show()));
      juice_popup->runAction(pw::sequence(pw::delay(2), pw::scaleTo(1, u)));
      popup_glass->runAction(pw::sequence(pw::delay(3), pw::moveTo(1, kit::design(m, 285, 244))));
      juice_jug->runAction(
          pw::sequence(pw::delay(3), pw::moveTo(1, kit::design(m, 761, 332)), routine(10)));
      step = kJuiceOpening;
      break;
    default:
      break;
  }
}

// Leaves the step alone, so further touches can go on killing the germs that remain.
void doctor_view::killGerms() {
  for (int i : kGermTestOrder) {
    pw::Sprite* germ = germs[i];
    // The flag is what stops a second kill: a germ still has a box during its half-second shrink
    // and could be hit again.
    if (germ_killed[i] || !touches(germ)) continue;
    germ_killed[i] = true;
    doneParticle(kGermRows[i].particle);
    kit::effect(kGermRows[i].sound);
    m.pointer_hand->setVisible(false);
    kit::movePointerHand(m, {155, 268});
    germ->runAction(pw::sequence(pw::scaleTo(0.5f, 0), pw::hide()));
  }
}

// The piece jumps to the finger itself, with no grab offset, and is tested after the move so that
// the test sees its new place.
void doctor_view::taskMoved() {
  const Drag* drag = dragOf(step);
  if (!drag) return;
  (this->*drag->item)->setPosition(m.touch_point);
  dropSucceeded();
}

// The test of the dragged piece after it has followed the finger, and what its drop starts.
void doctor_view::dropSucceeded() {
  pw::Sprite* hand = m.pointer_hand;
  const float u = kit::uniform(m);
  switch (step) {
    case kDragMagnifier: {
      if (!coversBoth(drawer_magnifier, kRashPoints[0], kRashPoints[1])) return;
      kit::effect("pop_up_open.mp3");
      hand->setVisible(false);
      kit::movePointerHand(m, {291, 396});
      showDrawer(2, false);
      magnifier_view->runAction(pw::sequence(pw::scaleTo(1, u), routine(3)));
      m.popup_dimmer->setVisible(true);
      doctor_manage(18);
      for (int i : kGermGrowOrder)
        germs[i]->runAction(
            pw::spawn(pw::scaleTo(1, u), pw::moveTo(1, kit::design(m, kGermRows[i].at))));
      hand->runAction(pw::sequence(pw::delay(1), pw::show()));
      step = kCloseUpOpening;
      break;
    }
    case kDragPowder:
      if (!drawer_powder->boundingBox().intersectsRect(body_rash->boundingBox())) return;
      kit::effect("pop_up_open.mp3");
      showDrawer(1, false);
      drawer_powder->setPosition(kit::design(m, 265, 277));
      hand->setVisible(false);
      kit::movePointerHand(m, {784, 434});
      keepCloseUpOpen();
      m.popup_dimmer->setVisible(true);
      magnifier_view->runAction(pw::scaleTo(1, u));
      for (int i = 0; i < kSpots; ++i)
        skin_spots[i]->runAction(
            pw::spawn(pw::scaleTo(1, u), pw::moveTo(1, kit::design(m, kSpotRows[i].at))));
      powder_puff->runAction(
          pw::sequence(pw::delay(1.5f), pw::moveTo(1, kit::design(m, 891, 442)), routine(4)));
      step = kPuffComing;
      break;
    case kDragPuff:
      dabSpots();
      break;
    case kDragBottle:
      if (!syrup_bottle->boundingBox().intersectsRect(spoon->boundingBox())) return;
      pw::Audio::playEffect("sirap.mp3", true);
      hand->setVisible(false);
      hand->setRotation(100);
      kit::movePointerHand(m, {516, 338});
      syrup_bottle->setPosition(kit::design(m, 410, 301));
      syrup_bottle->runAction(pw::sequence(
          pw::animate({"syrup-bottle-Ani-1.png", "syrup-bottle-Ani-2.png", "syrup-bottle-Ani-3.png",
                       "syrup-bottle-Ani-4.png", "syrup-bottle-Ani-5.png", "syrup-bottle.png"},
                      0.2f),
          pw::moveTo(1, kit::design(m, -100, 302)), routine(7)));
      spoon_syrup->runAction(pw::sequence(pw::delay(0.5f), kit::fadeToReady(0.5f)));
      runAction(pw::sequence(pw::delay(1), routine(16)));
      step = kPouringSyrup;
      break;
    case kDragSpoon:
      if (!coversBoth(spoon, kMouthPoints[0], kMouthPoints[1])) return;
      hand->setVisible(false);
      kit::movePointerHand(m, {605, 625});
      spoon->setPosition(kit::design(m, 561, 426));
      spoon_syrup->runAction(pw::fadeOut(2));
      spoon->runAction(pw::sequence(pw::delay(2.1f), pw::moveTo(1, kit::design(m, 1100, 426)),
                                    pw::delay(0.5f), routine(8)));
      medicine_boy->runAction(pw::sequence(pw::show(), pw::delay(2), pw::hide()));
      doctor_boy_skeleton->runAction(pw::sequence(pw::hide(), pw::delay(2), pw::show()));
      runAction(pw::sequence(pw::delay(2), pw::callback([this] { random_sound_room_doctor(); })));
      step = kTakingMedicine;
      break;
    case kDragJug: {
      if (!juice_jug->boundingBox().intersectsRect(popup_glass->boundingBox())) return;
      pw::Audio::playEffect("Milk.mp3", true);
      hand->setVisible(false);
      kit::movePointerHand(m, {644, 331});
      juice_jug->setPosition(kit::design(m, 485, 396));
      std::vector<std::string> pour = pw::frameNames("juice-jug-Ani-%d.png", 1, 10);
      pour.push_back("juice-jug.png");
      juice_jug->runAction(pw::sequence(pw::animate(std::move(pour), 0.1f),
                                        pw::moveTo(0.5f, kit::design(m, 761, 332)),
                                        pw::moveTo(0.5f, kit::design(m, 1200, 332)), routine(11)));
      runAction(pw::sequence(pw::delay(1), routine(16)));
      glass_juice->runAction(kit::fadeToReady(1));
      step = kPouringJuice;
      break;
    }
    case kDragStraw:
      if (!coversBoth(popup_straw, kStrawPoints[0], kStrawPoints[1])) return;
      starBurst(kGlassStars);
      random_sound_room_doctor();
      kit::effect("star.mp3");
      hand->setVisible(false);
      kit::movePointerHand(m, {646, 334});
      popup_straw->setPosition(kit::design(m, 393, 369));
      runAction(routine(12));
      step = kTouchOrange;
      break;
    case kDragOrange:
      if (!coversBoth(popup_orange, kOrangePoints[0], kOrangePoints[1])) return;
      starBurst(kGlassStars);
      random_sound_room_doctor();
      kit::effect("star.mp3");
      hand->setVisible(false);
      popup_orange->setPosition(kit::design(m, 201, 328));
      popup_orange->setImage("orange-use.png");
      runAction(pw::sequence(pw::delay(0.5f), routine(13), pw::delay(2), routine(14), pw::delay(2),
                             routine(17)));
      step = kFinished;
      break;
    default:
      break;
  }
}

// Each spot still at full opacity that the puff meets is dabbed, in the order 3, 2, 1, 4, the
// puff's box as it is by then (a dab puts the puff on that spot's dab point).
void doctor_view::dabSpots() {
  for (int i : kSpotTestOrder) {
    pw::Sprite* spot = skin_spots[i];
    // A spot that is already fading is below kReady and is passed over, so the puff can rest on it
    // without dabbing it again.
    if (spot->opacity() != kit::kReady ||
        !powder_puff->boundingBox().intersectsRect(spot->boundingBox()))
      continue;
    pw::Audio::playEffect("pawder.mp3", true);
    // Not a drag step: the finger lets go of the puff here, and a touch that ends during the dab
    // does not send it home.
    step = kPowdering;
    m.pointer_hand->setVisible(false);
    kit::movePointerHand(m, {155, 268});
    powder_puff->setPosition(kit::design(m, kSpotRows[i].dab));
    // Used as offsets, not places. The two cancel out because the design conversion only scales;
    // with an origin added, the puff would drift off the dab point.
    const pw::Vec2 up = kit::design(m, 0, kBounce);
    const pw::Vec2 down = kit::design(m, 0, -kBounce);
    // Two bounces of 0.2 s up and 0.2 s down take 0.8 s and end on the dab point.
    powder_puff->runAction(pw::repeat(
        pw::sequence(pw::moveBy(kBounceSeconds, up), pw::moveBy(kBounceSeconds, down)), 2));
    runAction(routine(5));
    spot->runAction(pw::fadeOut(1.5f));
    // Runs 0.1 s after the spot's 1.5 s fade has ended, so the spot is fully gone by then.
    scheduleOnce<&doctor_view::powder>(1.6f);
  }
}

void doctor_view::taskEnded() {
  const Drag* drag = dragOf(step);
  if (!drag) return;
  if (drag->handRotation) m.pointer_hand->setRotation(*drag->handRotation);
  kit::toolReturnInstant(m, this->*drag->item, drag->home, drag->hint);
  hold(this->*drag->item, false);
  step = drag->step - 1;
}
