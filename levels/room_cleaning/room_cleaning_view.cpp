// The room cleaning's scene object: layout, the boy's entrance and story line, the sounds, the
// step routines `tool_manage` and the finish. The task state machine is in
// room_cleaning_tasks.cpp.
#include "levels/room_cleaning/room_cleaning_view.h"

#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"

namespace {

// One name for the whole scene: the scene and layer creation, the level opening, the HUD buttons,
// the ad slot and the praise voices are all given it, so it must stay the same across these calls.
constexpr const char* kScene = "room_cleaning_view";
constexpr const char* kFootsteps = "Button_Pick_Up_Sound].mp3";
constexpr const char* kStoryLine =
    "OMG ! I have messed up. Let me help my mommy in cleaning the room.";
constexpr const char* kDoneParticles = "progressDoneParticles_final_edit.plist";
// This level cheers with a laugh after the clapping.
constexpr const char* kFinishSounds[] = {"Claping.mp3", "laughs-50.mp3"};

constexpr pw::Vec2 kPrintAt[room_cleaning_view::kPrints] = {{140, 216}, {172, 181}, {265, 200},
                                                            {294, 159}, {385, 189}, {408, 151}};
constexpr pw::Vec2 kDroppedBookAt[room_cleaning_view::kShelfSlots] = {
    {353, 284}, {295, 272}, {242, 300}};
// The empty slots, in the close-up shelf's own space.
constexpr pw::Vec2 kBookShadowAt[room_cleaning_view::kShelfSlots] = {
    {87, 410}, {251, 525}, {110, 283}};
constexpr pw::Vec2 kDustAt[room_cleaning_view::kDustSpots] = {
    {427, 283}, {350, 339}, {483, 475}, {640, 463}};
// Where routines 15, 16 and 17 show the done particle, one per book put back.
constexpr pw::Vec2 kBookDoneAt[] = {{551, 591}, {383, 476}, {399, 340}};

// Length of each popup scaling made here, including those the touch handlers start through
// scaleAll. The task code has its own constant of the same value for the pieces it grows itself,
// and waits a literal 1 s before routine 4, so these have to change together.
constexpr float kPopupSeconds = 1;

}  // namespace

pw::Scene* room_cleaning_view::createScene() {
  return kit::createScene<room_cleaning_view>(kScene);
}

room_cleaning_view* room_cleaning_view::create() {
  return kit::createLayer<room_cleaning_view>(kScene);
}

bool room_cleaning_view::init() {
  if (!pw::Layer::init()) return false;
  // The effects the previous scene left playing go on; only the images are purged.
  kit::openLevel(this, m, kScene);

  constexpr kit::Start hidden{.visible = false};
  const kit::LayoutRow back[] = {
      {&background, "bathview-room-bg.png", {512, 384}},
      {&shoe_rack, "room-cleaning-shoe-rack.png", {54, 285}, 0.2f},
      {&small_shoe, "small-shoe.png", {72, 262}},
  };
  kit::buildLayout(this, m, back);
  kit::addStoryPanel(this, m, 1, {517, -70});
  kit::addStoryLabel(this, m, kStoryLine);
  for (int i = 0; i < kPrints; ++i) {
    const kit::LayoutRow print[] = {{&shoe_prints[i], "shoe-print.png", kPrintAt[i], 1, 2}};
    kit::buildLayout(this, m, print);
  }
  // The standing lamp is hidden until it is repaired: in its place the room shows its shadow,
  // and its broken pieces lie on the floor.
  const kit::LayoutRow room[] = {
      {&pillow_1, "pillow-1.png", {520, 302}},
      {&pillow_2, "pillow-2.png", {800, 314}},
      {&photo_frame, "frame.png", {835, 420}},
      {&broken_lamp, "lamp-2.png", {438, 288}},
      {&lamp, "lamp.png", {439, 428}, 1, 0, hidden},
      {&pillow_1_shadow, "pillow-2-shadow.png", {571, 392}},
      {&pillow_2_shadow, "pillow-2-shadow.png", {698, 386}},
      {&lamp_shadow, "lamp-shadow.png", {439, 428}},
      {&table, "table.png", {628, 270}},
      {&background_front, "bathview-room-bg-part.png", {512, 384}},
      {&vase_upright, "flower-vase.png", {580, 340}, 1, 0, hidden},
      {&vase_knocked, "flower-vase-2.png", {614, 290}},
      {&bookshelf, "room-cleaning-book-self.png", {283, 407}, 0.5f},
      {&dropped_books[0], "bookself-droped-obb-1.png", kDroppedBookAt[0], 0.5f},
      {&dropped_books[1], "bookself-droped-obb-2.png", kDroppedBookAt[1], 0.5f},
      {&dropped_books[2], "bookself-droped-obb-3.png", kDroppedBookAt[2], 0.5f},
      {&chair, "chair.png", {198, 341}},
  };
  kit::buildLayout(this, m, room);
  const kit::SkeletonRow boy[] = {
      {&boy_skeleton, "boy-walk-2", {1200, 417}, 1, 0, 0.5f, "cleaning-view-boy-walk"}};
  kit::buildSkeletons(this, m, boy);
  boy_skeleton->setRotationY(180);  // he comes in from the right, facing left

  const kit::LayoutRow popups[] = {
      {&mop, "mop-1.png", {1200, 246}},
      {&m.popup_dimmer, "trans-bg.png", {512, 384}, 0},
      {&bookshelf_popup, "bookself-popup.png", {512, 384}, 0},
      {&popup_bookshelf, "room-cleaning-book-self.png", {512, 384}, 0},
      {&popup_books[0], "bookself-obb-1.png", {512, 384}, 0},
      {&popup_books[1], "bookself-obb-2.png", {512, 384}, 0},
      {&popup_books[2], "bookself-obb-3.png", {512, 384}, 0},
      {&popup_books[3], "bookself-obb-4.png", {512, 384}, 0},
      {&popup_books[4], "bookself-obb-5.png", {512, 384}, 0},
  };
  kit::buildLayout(this, m, popups);
  const kit::LayoutRow shadows[] = {
      {&book_shadows[0], "bookself-obb-1-shadow.png", {}},
      {&book_shadows[1], "bookself-obb-2-shadow.png", {}},
      {&book_shadows[2], "bookself-obb-3-shadow.png", {}},
  };
  kit::buildLayout(popup_bookshelf, m, shadows);
  for (int i = 0; i < kShelfSlots; ++i) book_shadows[i]->setPosition(kBookShadowAt[i]);
  kit::addPointerHand(this, m, {543, 232}, 0, 0.8f, 2);

  const kit::LayoutRow shoes[] = {
      {&polish_popup, "shoe-polish-popup.png", {512, 384}, 0},
      {&popup_shoe_rack, "room-cleaning-shoe-rack.png", {512, 384}, 0},
      {&dirty_shoes, "dirty-shoes.png", {512, 384}, 0},
      {&popup_shoe, "shoe.png", {494, 394}, 1, 0, hidden},
      {&shoe_dust[0], "shoe-dust-1.png", kDustAt[0], 1, 0, hidden},
      {&shoe_dust[1], "shoe-dust-2.png", kDustAt[1], 1, 0, hidden},
      {&shoe_dust[2], "shoe-dust-3.png", kDustAt[2], 1, 0, hidden},
      {&shoe_dust[3], "shoe-dust-4.png", kDustAt[3], 1, 0, hidden},
      {&polish_towel, "polish-towel.png", {1300, 210}},
      {&polish_cream, "polish-cream.png", {1200, 171}},
      {&polish_brush, "polish-brush.png", {1200, 216}},
      {&polish_coat, "polish-dirt.png", {495, 414}, 1, 0, {.opacity = 0}},
  };
  kit::buildLayout(this, m, shoes);
  kit::addProgressBar(this, m, 0);
  step = kOpening;

  constexpr kit::Start notYet{.opacity = kNotYet};
  const kit::LayoutRow lampPopup[] = {
      {&chain_popup, "chain-popup.png", {512, 384}, 0, 0, notYet},
      {&lamp_popup, "popup-lamp.png", {512, 384}, 0, 0, notYet},
      {&lamp_wire, "popup-lamp-wire-1.png", {520, 442}, 0, 0, notYet},
      {&old_lamp_top, "lamp-up-2.png", {512, 384}, 0, 0, notYet},
      {&new_lamp_top, "lamp-up.png", {1300, 224}, 1, 0, notYet},
  };
  kit::buildLayout(this, m, lampPopup);
  pw::Audio::playEffect(kFootsteps, true);
  kit::addHudButtons(this, m, kScene);
  kit::iconAdSlot(this, m, kScene);

  // The opening, in the order things happen: the boy walks in and stops at 2 s, the panel rises
  // and the line is typed from 3 s, at 10 s it goes and the mop and the meter slide in.
  boy_skeleton->runAction(pw::sequence(
      pw::moveTo(2, kit::design(m, 992, 417)),
      pw::callback([this] { boy_skeleton->setSlotsToSetupPose(); }), pw::callback([this] {
        boy_skeleton->setAnimation(0, "cleaning-view-boy-brething", true);
        boy_skeleton->setTimeScale(0.1f);
      })));
  m.story_panel->runAction(pw::sequence(pw::delay(2), pw::moveTo(1, kit::design(m, 517, 47)),
                                        routine(10), pw::delay(7), routine(11)));
  mop->runAction(pw::sequence(pw::delay(10), pw::moveTo(1, kit::design(m, 600, 246)), routine(1)));
  m.progress_back->runAction(pw::sequence(pw::delay(10), pw::moveTo(1, kit::design(m, 40, 387))));
  m.progress_bar->runAction(pw::sequence(pw::delay(10), pw::moveTo(1, kit::design(m, 20, 198))));

  scheduleOnce<&room_cleaning_view::walk_sound_stop>(2);
  scheduleOnce<&room_cleaning_view::final_playbg>(0.2f);
  return true;
}

void room_cleaning_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

// The footsteps loop is started without keeping its id, so stopping everything is how it ends;
// effects left over from the previous scene stop too. It runs at 2 s, as the walk ends and before
// the voice starts at about 3.1 s.
void room_cleaning_view::walk_sound_stop(float) {
  pw::Audio::stopAllEffects();
}

void room_cleaning_view::final_playbg(float) {
  kit::restartMusic();
}

void room_cleaning_view::Soundcall(float) {
  kit::speakLine("cleaning_room.mp3");
}

// Repeats from routine 10 until typeLetter reports the end, then unschedules itself. The index is
// checked against the length before the letter is looked up, and a null letter leaves
// current_letter on the one before.
void room_cleaning_view::type(float) {
  pw::Label* label = m.story_label;
  if (type_index < static_cast<float>(label->stringLength()))
    if (pw::Sprite* letter = label->letterAt(static_cast<int>(type_index))) current_letter = letter;
  if (kit::typeLetter(label, type_index)) unschedule<&room_cleaning_view::type>();
}

void room_cleaning_view::random_sound_room_cleaning_() {
  kit::praiseVoice(kScene);
}

// Wraps a step number as an action, so that it runs only when the sequence holding it gets there.
// A number without a case, such as 13, does nothing.
pw::ActionPtr room_cleaning_view::routine(int n) {
  return pw::callback([this, n] { tool_manage(n); });
}

// Gives each node its own action of equal length, so the group ends together after delay +
// kPopupSeconds. closeBookshelf passes 1.5 and ends at 2.5 s, level with the shelf that carries
// routine 3. There is no callback here: the caller chains the next routine on another node.
void room_cleaning_view::scaleAll(std::initializer_list<pw::Node*> nodes, float to, float delay) {
  for (pw::Node* node : nodes)
    node->runAction(delay > 0 ? pw::sequence(pw::delay(delay), pw::scaleTo(kPopupSeconds, to))
                              : pw::ActionPtr(pw::scaleTo(kPopupSeconds, to)));
}

// done_particle points to the newest one only. Routine 18 relies on this when it hides and delays
// the particle it has just made.
void room_cleaning_view::doneParticle(pw::Vec2 at) {
  done_particle = kit::addParticles(this, m, kDoneParticles, at, 0.5f);
  done_particle->setScale(0.6f * m.scaleY);
}

void room_cleaning_view::starBurst(pw::Vec2 at, float scale, float seconds) {
  star_particle = kit::addParticles(this, m, "effect_juqing01_star01.plist", at, seconds);
  star_particle->setScale(scale * m.scaleY);
}

// Reached through routine 12, half a second after the second pillow is placed; pillowMove has
// already set the step to kFinished.
void room_cleaning_view::finish() {
  kit::finishCelebration(this, m, 2, false, kFinishSounds);
}

void room_cleaning_view::tool_manage(int n) {
  pw::Sprite* hand = m.pointer_hand;
  // The routines that only open the next step show the hand where it was last placed.
  auto open = [this, hand](CleanStep next) {
    hand->setVisible(true);
    step = next;
  };
  auto slideMeterIn = [this](float seconds) {
    m.progress_back->runAction(pw::moveTo(seconds, kit::design(m, 40, 387)));
    m.progress_bar->runAction(pw::moveTo(seconds, kit::design(m, 20, 198)));
  };
  switch (n) {
    case 1:
      open(kTouchMop);
      break;
    case 2:
      m.progress_bar->setPercentage(0);
      open(kTouchBookshelf);
      break;
    case 3:
      open(kTouchShoeRack);
      break;
    case 4:
      open(kTouchDirtyShoes);
      break;
    case 5:
      slideMeterIn(0.5f);
      open(kTouchTowel);
      break;
    case 6:
      open(kTouchBrush);
      break;
    case 7:
      m.progress_back->stopAllActions();
      m.progress_bar->stopAllActions();
      slideMeterIn(0.5f);
      polish_cream->stopAllActions();
      polish_brush->stopAllActions();
      polish_cream->runAction(pw::moveTo(1, kit::design(m, 778, 171)));
      polish_brush->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 585, 216)), routine(6)));
      break;
    case 8:
      scaleAll({polish_coat, popup_shoe, m.popup_dimmer, polish_popup, popup_shoe_rack}, 0);
      dirty_shoes->runAction(pw::sequence(pw::scaleTo(kPopupSeconds, 0), routine(9)));
      break;
    case 9:
      open(kTouchBrokenLamp);
      break;
    case 10:
      schedule<&room_cleaning_view::type>(0.1f);
      scheduleOnce<&room_cleaning_view::Soundcall>(0.1f);
      break;
    case 11:
      // Only the looping music again: no stop first and no volumes.
      kit::restartMusicLoop();
      m.story_label->runAction(pw::fadeOut(1));
      m.story_panel->runAction(pw::sequence(pw::delay(1), pw::moveTo(1, kit::design(m, 517, -80))));
      break;
    case 12:
      finish();
      break;
    case 14:
      kit::effect("coloring_selected.mp3");
      break;
    case 15:
    case 16:
    case 17:
      doneParticle(kBookDoneAt[n - 15]);
      break;
    case 18: {
      // The lamp close-up closes and the repaired lamp stands in the room.
      m.popup_dimmer->runAction(pw::scaleTo(kPopupSeconds, 0));
      for (pw::Node* node :
           std::initializer_list<pw::Node*>{lamp_popup, new_lamp_top, lamp_wire, chain_popup})
        node->runAction(pw::spawn(pw::scaleTo(kPopupSeconds, 0),
                                  pw::moveTo(kPopupSeconds, kit::design(m, 512, 384))));
      doneParticle({432, 427});
      done_particle->setVisible(false);
      done_particle->runAction(pw::sequence(pw::delay(1), pw::show(), routine(19)));
      lamp_shadow->setVisible(false);
      // The old top waits off the screen since it was taken off: it goes for good.
      old_lamp_top->stopAllActions();
      old_lamp_top->setVisible(false);
      kit::movePointerHand(m, {521, 382});
      broken_lamp->setVisible(false);
      lamp->setVisible(true);
      break;
    }
    case 19:
      open(kTouchPillowOne);
      break;
    default:
      break;
  }
}
