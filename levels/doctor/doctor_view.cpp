// The doctor's scene object: layout, the two-voice story, the step routines `doctor_manage`, the
// timed checks and the finish. The task state machine is in doctor_tasks.cpp.
#include "levels/doctor/doctor_view.h"

#include <initializer_list>

#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"

namespace {

constexpr const char* kScene = "doctor_view";
constexpr const char* kBoyLine = "oh no! Mom! Its itching badly. Something is wrong.";
constexpr const char* kMotherLine = "Come i will give you some medicine.";

// The story timeline, seconds after creation.
constexpr float kBoyLineAt = 1, kMotherLineAt = 8, kStoryEnd = 12;
// The 0.1 s voice delay puts the boy's speech at 1.1 s and the mother's at 8.1 s after creation.
constexpr float kTypeEvery = 0.1f, kSpeakAfter = 0.1f, kGermCheckEvery = 0.1f;
// With her voice starting at 8.1 s, the 2.81 s of talking end at 10.91 s, before `story_finish`
// brings the music back at 12 s. A longer recording needs kStoryEnd moved as well.
constexpr float kMotherTalks = 2.81f, kMotherTimeScale = 0.1f;

// Where the puff returns after each dab. It starts at x 1200, beyond the right edge, at the same
// height, and `powder` sends it back there after the last spot.
constexpr pw::Vec2 kPuffWaits{891, 442};

// The room (and the puff waiting in it) lies under the dimmer; the close-up and the popups over
// it, a tool in the hand over them. The glass lies in its drawer behind the drawer's front.
constexpr int kRoomZ = -1, kDrawerFrontZ = 0, kHeldZ = 1;
// The germs' close-up closes on a delay; drawer 1 takes touches meanwhile.
constexpr int kCloseUpClosing = 1;
// The glass at home lies in its drawer at half its size, turned on its side.
constexpr float kGlassLyingScale = 0.5f, kGlassLyingTurn = -80;

}  // namespace

pw::Scene* doctor_view::createScene() {
  return kit::createScene<doctor_view>(kScene);
}

doctor_view* doctor_view::create() {
  return kit::createLayer<doctor_view>(kScene);
}

bool doctor_view::init() {
  if (!pw::Layer::init()) return false;
  kit::openLevel(this, m, kScene);

  constexpr kit::Start hidden{.visible = false}, clear{.opacity = 0};
  constexpr kit::Start fading{.opacity = kFadingIn};
  const kit::LayoutRow backRow[] = {{&background, "doctor-view-bg.png", {512, 384}, 1, kRoomZ}};
  kit::buildLayout(this, m, backRow);
  const kit::SkeletonRow people[] = {
      {&boy_skeleton, "boy-walk-2", {204, 490}, 1.3f, kRoomZ, 0.2f, "cleaning-view-boy-brething"},
      {&itching_boy_skeleton, "boy-itching", {191, 494}, 1, kRoomZ, 0.2f, "boy-itching", false},
      {&mother_skeleton,
       "doctor-view-mother",
       {819, 678},
       1,
       kRoomZ,
       0.2f,
       "doctor-view-mother-brething"},
      {&doctor_boy_skeleton,
       "doctor-view-boy",
       {357, 584},
       1,
       kRoomZ,
       0.2f,
       "doctor-view-boy-brething",
       false},
  };
  kit::buildSkeletons(this, m, people);
  const kit::LayoutRow drawerTwo[] = {
      {&drawer_2_back, "drawer-open-2-back.png", {237, 216}, 1, kRoomZ, hidden},
      {&drawer_magnifier,
       "drawer-magnifying-glass.png",
       {236, 222},
       kGlassLyingScale,
       kRoomZ,
       {.visible = false, .rotation = kGlassLyingTurn}},
      {&drawer_2_front, "drawer-open-2-front.png", {238, 192}, 1, kDrawerFrontZ, hidden},
  };
  kit::buildLayout(this, m, drawerTwo);
  kit::addStoryPanel(this, m, kRoomZ);
  kit::addStoryLabel(this, m, kBoyLine);
  story_label_second = kit::addStoryLabel(this, m, kMotherLine);
  kit::storyPanelIn(m);

  const kit::LayoutRow rash[] = {{&body_rash, "tinea-2.png", {455, 405}, 0.5f, kRoomZ, hidden}};
  kit::buildLayout(this, m, rash);
  kit::addPopupDimmer(this, m, 0);
  // The close-up pieces wait at the lens centre at scale 0 until it opens.
  constexpr pw::Vec2 lens{528, 327};
  const kit::LayoutRow closeUp[] = {
      {&magnifier_view, "magnifying-glass.png", lens, 0},
      {&germs[0], "germ-1.png", lens, 0},
      {&germs[1], "germ-2.png", lens, 0},
      {&germs[2], "germ-3.png", lens, 0},
      {&germs[3], "germ-4.png", lens, 0},
      {&germs[4], "germ-5.png", lens, 0},
      {&drawer_1_back, "drawer-open-1-back.png", {237, 259}, 1, 0, hidden},
      {&drawer_syrup, "drawer-syrup-bottle.png", {219, 268}, 1, 0, hidden},
      {&drawer_powder, "powder-1.png", {265, 277}, 0.3f, 0, hidden},
      {&drawer_1_front, "drawer-open-1-front.png", {238, 259}, 1, 0, hidden},
      {&skin_spots[0], "tinea-1.png", lens, 0},
      {&skin_spots[1], "tinea-2.png", lens, 0},
      {&skin_spots[2], "tinea-3.png", lens, 0},
      {&skin_spots[3], "tinea-4.png", lens, 0},
      {&powder_puff, "powder-1.png", {1200, 442}, 1, kRoomZ},
      {&medicine_boy, "doctor-view-character.png", {516, 403}, 1, 0, hidden},
      {&spoon, "spoon.png", {1100, 271}},
  };
  kit::buildLayout(this, m, closeUp);
  // The syrup on the spoon is placed in the spoon's own space.
  const kit::LayoutRow spoonSyrup[] = {{&spoon_syrup, "syrup.png", {}, 1, 0, clear}};
  kit::buildLayout(spoon, m, spoonSyrup);
  spoon_syrup->setPosition(21, 22);
  const kit::LayoutRow juice[] = {
      {&syrup_bottle, "syrup-bottle.png", {-100, 302}, 1, 0, fading},
      {&thought_bubble, "popup.png", {540, 517}, 0, 0, {.anchor = {0, 0}}},
      {&bubble_juice, "popup-juice.png", {551, 534}, 0},
      // The drink stands on a small table in front of the boy, the straw at his mouth and the
      // orange slice on the glass's far rim.
      {&drink_table, "drink-table.png", {555, 209}, 1, 0, hidden},
      {&table_straw, "straw.png", {535, 379}, 0.4f, 0, hidden},
      {&table_juice, "juice.png", {553, 316}, 0.4f, 0, {.visible = false, .anchor = {0.5f, 0}}},
      {&table_glass, "glass.png", {555, 348}, 0.4f, 0, hidden},
      {&table_orange, "orange-use.png", {568, 376}, 0.4f, 0, hidden},
      {&juice_popup, "juice-popup.png", {512, 384}, 0},
      {&juice_jug, "juice-jug.png", {1200, 332}},
      {&glass_juice, "juice.png", {283, 250}, 1, 0, clear},
      {&popup_straw, "straw-use.png", {1200, 244}, 1, 0, {.opacity = kFadingIn, .flipX = true}},
      {&popup_glass, "glass.png", {1200, 244}},
      {&popup_orange, "orange.png", {1200, 244}, 1, 0, fading},
  };
  kit::buildLayout(this, m, juice);
  kit::addPointerHand(this, m, {173, 183}, 0, 0.8f, 2);
  kit::addHudButtons(this, m, kScene);

  // The standing boy gives way to the itching one as he starts his line.
  boy_skeleton->runAction(pw::sequence(pw::delay(kBoyLineAt), pw::hide()));
  itching_boy_skeleton->runAction(pw::sequence(pw::delay(kBoyLineAt), pw::show()));

  kit::iconAdSlot(this, m, kScene);
  step = kStory;
  scheduleOnce<&doctor_view::story_method>(kBoyLineAt);
  scheduleOnce<&doctor_view::story_method_second>(kMotherLineAt);
  scheduleOnce<&doctor_view::story_finish>(kStoryEnd);
  schedule<&doctor_view::germs_manage>(kGermCheckEvery);
  scheduleOnce<&doctor_view::final_playbg>(0.2f);
  return true;
}

void doctor_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

void doctor_view::story_method(float) {
  schedule<&doctor_view::type>(kTypeEvery);
  scheduleOnce<&doctor_view::Soundcall>(kSpeakAfter);
}

void doctor_view::story_method_second(float) {
  m.story_label->runAction(pw::fadeOut(1));
  schedule<&doctor_view::type_second>(kTypeEvery);
  scheduleOnce<&doctor_view::Soundcall_second>(kSpeakAfter);
}

void doctor_view::story_finish(float) {
  kit::restartMusicLoop();
  story_label_second->runAction(pw::fadeOut(0.5f));
  kit::moveStoryPanel(m, {517, -100}, 0.5f);
  m.pointer_hand->setVisible(true);
  step = kTouchBoy;
}

// The letter is looked up before typeLetter, which gets the index by reference and may move it.
// When there is no letter at the index, `current_letter` keeps the previous one. A true result
// tells the caller to unschedule itself.
bool doctor_view::typeTick(pw::Label* label, float& index) {
  if (pw::Sprite* letter = label->letterAt(static_cast<int>(index))) current_letter = letter;
  return kit::typeLetter(label, index);
}

void doctor_view::type(float) {
  if (typeTick(m.story_label, type_index)) unschedule<&doctor_view::type>();
}

void doctor_view::type_second(float) {
  if (typeTick(story_label_second, type_index_second)) unschedule<&doctor_view::type_second>();
}

void doctor_view::Soundcall(float) {
  kit::speakLine("doctor_view_boy_.mp3");
}

// The mother talks for 2.81 s, then breathes again at the talking time scale.
void doctor_view::Soundcall_second(float) {
  kit::speakLine("doctor_view_mommy_.mp3");
  mother_skeleton->runAction(
      pw::sequence(pw::callback([this] {
                     // Clears what the previous animation left in the slots, since the new one
                     // resets only the slots it has keys for.
                     mother_skeleton->setSlotsToSetupPose();
                     mother_skeleton->setAnimation(0, "doctor-view-mother-talking", false);
                     mother_skeleton->setTimeScale(kMotherTimeScale);
                   }),
                   pw::delay(kMotherTalks), pw::callback([this] {
                     mother_skeleton->setSlotsToSetupPose();
                     mother_skeleton->setSlotsToSetupPose();
                     mother_skeleton->setAnimation(0, "doctor-view-mother-brething", true);
                   })));
}

void doctor_view::final_playbg(float) {
  kit::restartMusic();
}

void doctor_view::random_sound_room_doctor() {
  kit::praiseVoice(kScene);
}

void doctor_view::hold(pw::Sprite* piece, bool held) {
  if (piece == powder_puff) powder_puff->setLocalZOrder(held ? kHeldZ : kRoomZ);
  if (piece != drawer_magnifier) return;
  drawer_magnifier->setLocalZOrder(held ? kHeldZ : kRoomZ);
  drawer_magnifier->setScale((held ? 1 : kGlassLyingScale) * kit::uniform(m));
  drawer_magnifier->setRotation(held ? 0 : kGlassLyingTurn);
}

// Wraps a routine as an action, so that it runs when a sequence reaches it and not when the
// sequence is built.
pw::ActionPtr doctor_view::routine(int n) {
  return pw::callback([this, n] { doctor_manage(n); });
}

// The close-up closes half a second after the last germ has gone.
void doctor_view::germs_manage(float) {
  for (const pw::Sprite* germ : germs)
    if (germ->isVisible()) return;
  random_sound_room_doctor();
  m.pointer_hand->runAction(pw::sequence(pw::delay(1.4f), pw::show()));
  m.popup_dimmer->runAction(pw::sequence(pw::delay(0.5f), pw::hide()))->setTag(kCloseUpClosing);
  magnifier_view->runAction(pw::sequence(pw::delay(0.5f), pw::scaleTo(1, 0)))
      ->setTag(kCloseUpClosing);
  runAction(pw::sequence(pw::delay(0.5f), routine(15)))->setTag(kCloseUpClosing);
  unschedule<&doctor_view::germs_manage>();
  step = kTouchDrawerOne;
}

// A child quick with drawer 1 opens the skin spots' close-up while the germs' one is still
// closing: what is left of that closing must not shut the new close-up or sound its close.
void doctor_view::keepCloseUpOpen() {
  for (pw::Node* node : std::initializer_list<pw::Node*>{m.popup_dimmer, magnifier_view, this})
    node->stopActionByTag(kCloseUpClosing);
}

// Every dab ends here; the puff can be taken again, and after the fourth spot routine 6 moves
// on once the close-up has closed.
void doctor_view::powder(float) {
  // Stops every playing effect, so it has to come before the praise and the closing sound started
  // below.
  pw::Audio::stopAllEffects();
  bool allPowdered = true;
  // The comparison is exact: a spot still fading, say at opacity 40, counts as not powdered, and
  // the task goes on.
  for (const pw::Sprite* spot : skin_spots)
    allPowdered = allPowdered && spot->opacity() == kPowdered;
  if (allPowdered) {
    random_sound_room_doctor();
    body_rash->setVisible(false);
    m.popup_dimmer->runAction(pw::sequence(pw::delay(0.5f), pw::hide()));
    // Routine 6 is last in the sequence and runs after 0.5 + 1 = 1.5 s; until then `step` holds
    // the kTouchPuff set at the end of this method.
    magnifier_view->runAction(pw::sequence(pw::delay(0.5f), pw::scaleTo(1, 0), routine(6)));
    powder_puff->runAction(pw::moveTo(1, kit::design(m, 1200, 442)));
    runAction(pw::sequence(pw::delay(0.5f), routine(15)));
  }
  step = kTouchPuff;
}

void doctor_view::doctor_manage(int n) {
  const float u = kit::uniform(m);
  // The routines that only open the next step show the hand where it was last placed.
  auto open = [this](DoctorStep next) {
    m.pointer_hand->setVisible(true);
    step = next;
  };
  // A piece that comes in from the side: moved to its place and faded in, both over 1 s.
  auto comeIn = [this](pw::Sprite* piece) {
    piece->runAction(pw::moveTo(1, kit::design(m, 640, 244)));
    piece->runAction(kit::fadeToReady(1));
    m.pointer_hand->runAction(pw::sequence(pw::delay(1), pw::show()));
  };
  switch (n) {
    case 2:
      open(kTouchDrawerTwo);
      break;
    case 3:
      step = kTouchGerms;
      break;
    case 4:
      open(kTouchPuff);
      break;
    case 5:
      powder_puff->runAction(pw::sequence(
          pw::animate({"powder-Ani-1.png", "powder-Ani-2.png", "powder-Ani-3.png",
                       "powder-Ani-4.png", "powder-Ani-5.png", "powder-Ani-6.png",
                       "powder-Ani-7.png", "powder-Ani-8.png", "powder-2.png", "powder-1.png"},
                      0.1f),
          pw::moveTo(0.5f, kit::design(m, kPuffWaits)),
          pw::callback([this] { hold(powder_puff, false); })));
      break;
    case 6:
      open(kTouchDrawerOneAgain);
      break;
    case 7:
      open(kTouchSpoon);
      break;
    case 8:
      thought_bubble->runAction(pw::scaleTo(1, u));
      bubble_juice->runAction(pw::sequence(
          pw::spawn(pw::scaleTo(1, u), pw::moveTo(1, kit::design(m, 716, 618))), routine(9)));
      break;
    case 9:
      open(kTouchJuiceBubble);
      break;
    case 10:
      open(kTouchJug);
      break;
    case 11:
      comeIn(popup_straw);
      step = kTouchStraw;
      break;
    case 12:
      comeIn(popup_orange);
      break;
    case 13:
      kit::effect("pop_up_close.mp3");
      for (pw::Node* piece :
           std::initializer_list<pw::Node*>{popup_orange, m.popup_dimmer, juice_popup, popup_straw,
                                            popup_glass, bubble_juice, glass_juice})
        piece->runAction(pw::spawn(pw::scaleTo(1, 0), pw::moveTo(1, kit::design(m, 512, 384))));
      for (pw::Node* piece : {drink_table, table_straw, table_juice, table_glass, table_orange})
        piece->setVisible(true);
      break;
    case 14:
      // The boy drinks: the juice shrinks towards its bottom edge.
      table_juice->runAction(pw::scaleTo(1, 0));
      break;
    case 15:
      kit::effect("pop_up_close.mp3");
      break;
    case 16:
      pw::Audio::stopAllEffects();
      random_sound_room_doctor();
      break;
    case 17: {
      // The finish: the drink leaves the table to the right, then the celebration.
      for (pw::Node* piece : {drink_table, table_straw, table_juice, table_glass, table_orange})
        piece->runAction(pw::moveTo(1, {kit::design(m, 1200, 0).x, piece->positionY()}));
      const kit::FinishEffects effects = kit::finishCelebration(this, m, 3, true);
      ok_particle = effects.tick;
      finish_stars_1 = effects.stars;
      finish_stars_2 = effects.burst;
      break;
    }
    case 18:
      // The germs pulse while they wait to be tapped.
      for (pw::Sprite* germ : germs)
        germ->runAction(
            pw::repeatForever(pw::sequence(pw::scaleTo(0.5f, u), pw::scaleTo(0.5f, 0.8f * u))));
      break;
    default:
      break;
  }
}
