// The robot repair's scene object: layout, the opening, the step dispatcher `circuit_manage`, the
// five-line apology and the finish. The tasks are in robot_body_tasks.cpp and
// robot_circuit_tasks.cpp.
#include "levels/robot/robot_view.h"

#include <initializer_list>

#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"

namespace {

constexpr const char* kScene = "robot_view";
constexpr pw::Vec2 kMiddle{512, 384};
constexpr pw::Vec2 kBelow{512, -100};

// The apology: line, voice clip, and whether the robot speaks it (else the boy).
struct StoryLine {
  const char* text;
  const char* clip;
  bool robotSpeaks;
  // How long the speaker's talking animation loops, not how long the line stays up. For the third
  // line it is the wait before the boy's animation is started again to play out once.
  float talkSeconds;
};
// The index here is also the index into story_labels and the argument of startLine, so the order
// of rows is the order of speech. When each line begins is set apart from this table, in step 6 of
// circuit_manage; a longer clip or talk time needs a look there too.
constexpr StoryLine kStory[robot_view::kLines] = {
    {"Hey robot! Are u ok ?", "afterrepairingbaby1.mp3", false, 3},
    {"Yes i am ok.", "robot1.mp3", true, 3},
    {"Sorry for my misbehaviour.I understood that it was a bad manners to kick some one.",
     "afterrepairingbaby2.mp3", false, 2.5f},
    {"Its ok milo. Its good u understood.", "robot2.mp3", true, 4},
    {"Thank you for helping me.", "robot3.mp3", true, 3},
};

}  // namespace

pw::Scene* robot_view::createScene() {
  return kit::createScene<robot_view>(kScene);
}

robot_view* robot_view::create() {
  return kit::createLayer<robot_view>(kScene);
}

// Lets a step be put inside an action sequence: the number is captured now, and circuit_manage
// runs only when the sequence reaches the callback.
pw::ActionPtr robot_view::routine(int n) {
  return pw::callback([this, n] { circuit_manage(n); });
}

bool robot_view::init() {
  if (!pw::Layer::init()) return false;
  kit::openLevel(this, m, kScene);

  constexpr kit::Start hidden{.visible = false}, clear{.opacity = 0};
  constexpr kit::Start waiting{.opacity = kWaiting}, dormant{.opacity = kDormant};
  const kit::LayoutRow yard[] = {
      {&bg1, "robot-repaire-view-bg-1.png", kMiddle},
      {&bg1_robot,
       "bg-1-robot-1.png",
       {380, 176},
       1,
       0,
       {.opacity = kWaiting, .anchor = {0.8f, 0}}},
  };
  kit::buildLayout(this, m, yard);
  const kit::SkeletonRow walker[] = {
      {&boy_walk, "boy-walk-2", {-100, 411}, 1, 0, 0.8f, "cleaning-view-boy-walk"}};
  kit::buildSkeletons(this, m, walker);
  const kit::LayoutRow bench[] = {
      {&bg2, "robot-repaire-view-bg-2.png", kMiddle, 1, 0, clear},
      {&bg2_robot, "bg-2-robot-2.png", {501, 308}, 1, 0, clear},
      {&bg2_robot_part, "bg-2-robot-part.png", {497, 321}, 1, 0, clear},
      {&left_horn_dropped, "left-horn-dropped.png", {271, 198}, 1, 0, clear},
      {&left_horn_shadow, "left-horn-shadow.png", {427, 458}, 1, 0, hidden},
      {&left_horn, "left-horn.png", {274, 223}, 1, 0, hidden},
      {&hand_dropped, "robot-hand-dropped.png", {761, 124}, 1, 0, clear},
      {&hand_shadow, "robot-hand-shadow.png", {625, 235}, 1, 0, hidden},
      {&robot_hand, "robot-hand.png", {773, 132}, 1, 0, hidden},
      {&leg_bent, "robot-leg-1.png", {448, 146}, 1, 0, clear},
      {&leg_straight, "robot-leg-2.png", {449, 154}, 1, 0, clear},
      {&hammer, "robot-hammer-1.png", {-100, 122}, 1, 0, dormant},
  };
  kit::buildLayout(this, m, bench);
  kit::addPopupDimmer(this, m, 0);
  const kit::LayoutRow chest[] = {
      {&robot_popup, "robot-popup.png", kMiddle, 0},
      {&popup_board, "popup-circuit-board.png", kMiddle, 0},
      {&popup_cell, "popup-cell-circuit.png", kMiddle, 0},
      {&popup_part, "robot-popup-part.png", kMiddle, 0},
  };
  kit::buildLayout(this, m, chest);
  const kit::SkeletonRow standing[] = {
      {&robot_skeleton, "robot", {362, 517}, 1, 0, 0.1f, nullptr, false},
      {&boy_skeleton, "robot-view-boy", {81, 567}, 1, 0, 0.1f, nullptr, false},
  };
  kit::buildSkeletons(this, m, standing);
  const kit::LayoutRow closeUps[] = {
      {&chain_popup, "chain-popup.png", kMiddle, 0},
      {&circuit_board, "circuit-board.png", kMiddle, 0},
      {&frame_panel, "robot-frame-panel.png", kBelow},
      {&bulb_1_old, "obb1-1.png", {658, 243}, 0},
      {&bulb_2_old, "obb2-1.png", {498, 535}, 0},
      {&blue_wire, "blue-wire-1.png", {314, 386}, 0},
      {&red_wire, "red-wire-1.png", {489, 333}, 0},
      {&bulb_1_new, "obb1-2.png", kBelow, 1, 0, waiting},
      {&bulb_2_new, "obb2-2.png", kBelow, 1, 0, waiting},
      {&cell_circuit, "cell-circuit.png", kMiddle, 0, 0, dormant},
      {&empty_cell_2, "empty-cell-2.png", kMiddle, 0, 0, waiting},
      {&empty_cell_1, "empty-cell-1.png", kMiddle, 0, 0, waiting},
      {&dust[0], "cell-circuit-dust-1.png", kMiddle, 0},
      {&dust[1], "cell-circuit-dust-2.png", kMiddle, 0},
      {&dust[2], "cell-circuit-dust-3.png", kMiddle, 0},
      {&dust[3], "cell-circuit-dust-4.png", kMiddle, 0},
      {&towel, "robot_towel.png", {1200, 369}, 1, 1},
      {&cell1, "cell-1.png", {1200, 393}, 1, 0, waiting},
      {&cell2, "cell-2.png", {1200, 393}, 1, 0, waiting},
  };
  kit::buildLayout(this, m, closeUps);
  kit::addProgressBar(this, m, 0);
  kit::addPointerHand(this, m, {447, 285}, 50, 0.8f, 0);
  kit::addStoryPanel(this, m, 0);
  // The lines share the panel's z: they draw over it as added after it, below the HUD buttons.
  for (int i = 0; i < kLines; ++i)
    story_labels[i] = kit::addStoryLabel(this, m, kStory[i].text, 35, 0);
  kit::addHudButtons(this, m, kScene);
  kit::iconAdSlot(this, m, kScene);

  // The opening: the boy walks in and sits down breathing, facing the robot; the robot topples at
  // 2.8 s and can be touched once its fade ends at 5.1 s, when the hand shows over it.
  bg1_robot->runAction(
      pw::sequence(pw::delay(2.8f), pw::spawn(pw::rotateTo(0.5f, 90), routine(7))));
  bg1_robot->runAction(kit::fadeToReady(5.1f, kOnItsWay));
  boy_walk->runAction(pw::sequence(
      pw::moveTo(5, kit::design(m, 684, 411)), pw::callback([this] { boy_walk->setToSetupPose(); }),
      pw::callback([this] { boy_walk->setRotationY(180); }),
      pw::callback([this] { boy_walk->setPosition(kit::design(m, 784, 411)); }),
      pw::callback(
          [this] { kit::switchAnimation(boy_walk, "cleaning-view-boy-brething", 0.1f); })));
  kit::showPointerHandAfter(m, 5.1f);
  scheduleOnce<&robot_view::final_playbg>(0.2f);
  return true;
}

// Tests the plain bounding box against the last stored touch, so storeTouch has to run first.
// Visibility and opacity are not looked at; callers must check the piece's marker as well.
bool robot_view::touches(const pw::Node* node) const {
  return node->boundingBox().containsPoint(m.touch_point);
}

bool robot_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  bodyBegan();
  circuitBegan();
  return true;
}

void robot_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  bodyMoved();
  circuitMoved();
}

// A piece that reached its target did so during a move and has already left kDragged. Whatever is
// still kDragged here was let go unplaced, or was touched without being moved, and is sent home.
void robot_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  bodyEnded();
  circuitEnded();
}

void robot_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

void robot_view::circuit_manage(int n) {
  // A new bulb slides up on the tray from below and becomes ready as it arrives.
  auto newBulbComes = [this](pw::Sprite* bulb) {
    frame_panel->runAction(pw::moveTo(0.5f, kit::design(m, 512, 58)));
    bulb->runAction(pw::moveTo(0.5f, kit::design(m, 512, 66)));
    bulb->runAction(kit::fadeToReady(0.5f, kOnItsWay));
    kit::showPointerHandAfter(m, 0.5f);
  };
  switch (n) {
    case 1:
      newBulbComes(bulb_1_new);
      break;
    case 2:
      newBulbComes(bulb_2_new);
      break;
    case 3: {
      // The board's close-up shrinks away; the battery's stays open behind the dimmer.
      pw::Node* const board[] = {chain_popup, circuit_board, bulb_1_old, bulb_2_old,
                                 blue_wire,   red_wire,      bulb_1_new, bulb_2_new};
      kit::closePopup(m, board, false);
      kit::showPointerHandAfter(m, 1);
      red_wire->runAction(pw::fadeTo(1, kPlaced));
      break;
    }
    case 4:
      kit::showPointerHandAfter(m, 1);
      cell1->runAction(pw::moveTo(1, kit::design(m, 827, 393)));
      cell1->runAction(kit::fadeToReady(1, kOnItsWay));
      break;
    case 5: {
      // Everything closes; the repaired robot and the boy stand there as characters.
      random_sound_robot_view();
      pw::Node* const all[] = {robot_popup, popup_cell, popup_board, cell_circuit,
                               cell2,       cell1,      chain_popup};
      kit::closePopup(m, all);
      for (pw::Node* piece : all) piece->runAction(pw::moveTo(1, kit::design(m, kMiddle)));
      for (pw::Node* piece :
           std::initializer_list<pw::Node*>{bg2_robot, left_horn, robot_hand, leg_straight})
        piece->setVisible(false);
      clearBench();
      robot_skeleton->setVisible(true);
      boy_skeleton->setVisible(true);
      break;
    }
    case 6:
      kit::storyPanelIn(m);
      scheduleOnce<&robot_view::story_method>(1);
      scheduleOnce<&robot_view::story_method_second>(4);
      scheduleOnce<&robot_view::story_method_third>(7);
      scheduleOnce<&robot_view::story_method_forth>(16.5f);
      scheduleOnce<&robot_view::story_method_fifth>(21);
      scheduleOnce<&robot_view::story_finish_particle>(24.1f);
      break;
    case 7:
      kit::effect("buy_more_info_menu.mp3");
      break;
    case 8:
      hammer->runAction(pw::moveTo(1, kit::design(m, -100, 122)));
      break;
    default:
      break;
  }
}

// Line k (0-based) fades the line before it out and sets its speaker talking for a while.
void robot_view::startLine(int line) {
  // The first line has no label before it, and index -1 must not be read.
  if (line > 0) story_labels[line - 1]->runAction(pw::fadeOut(1));
  const StoryLine& l = kStory[line];
  pw::SkeletonNode* speaker = l.robotSpeaks ? robot_skeleton : boy_skeleton;
  // The closing clearTrack acts on whatever the speaker is playing by then. A talk time that ran
  // past the same speaker's next line would silence that one's animation, which matters for the
  // robot's two lines in a row.
  speaker->runAction(
      pw::sequence(pw::callback([speaker] { speaker->setAnimation(0, "animation", true); }),
                   pw::delay(l.talkSeconds), pw::callback([speaker] { speaker->clearTrack(0); })));
}

// The pattern for every line: startLine or its like begins the animation, a repeating schedule
// types the text until it unschedules itself, and a single delayed call starts the voice.
void robot_view::story_method(float) {
  startLine(0);
  schedule<&robot_view::type>(0.1f);
  scheduleOnce<&robot_view::Soundcall>(0.2f);
}

void robot_view::story_method_second(float) {
  startLine(1);
  schedule<&robot_view::type_second>(0.2f);
  scheduleOnce<&robot_view::Soundcall_second>(0.1f);
}

// The boy's long line: he talks, and after 2.5 s his animation plays out once more while the
// robot keeps still.
void robot_view::story_method_third(float) {
  story_labels[1]->runAction(pw::fadeOut(1));
  auto boyTalks = [this](bool loop) {
    return pw::callback([this, loop] { boy_skeleton->setAnimation(0, "animation", loop); });
  };
  auto robotStill = [this] { return pw::callback([this] { robot_skeleton->clearTrack(0); }); };
  // No delay separates the last four callbacks, so the loop started again is replaced at once by
  // the single run. Only the 2.5 s wait before them takes time.
  boy_skeleton->runAction(pw::sequence(boyTalks(true), pw::delay(kStory[2].talkSeconds),
                                       robotStill(), boyTalks(true), robotStill(),
                                       boyTalks(false)));
  schedule<&robot_view::type_third>(0.1f);
  scheduleOnce<&robot_view::Soundcall_third>(0.1f);
}

void robot_view::story_method_forth(float) {
  // The next music call in the story is restartMusicLoop in story_finish_particle, 24.1 - 16.5 =
  // 7.6 s later.
  pw::Audio::pauseBackgroundMusic();
  startLine(3);
  schedule<&robot_view::type_forth>(0.1f);
  scheduleOnce<&robot_view::Soundcall_forth>(0.1f);
}

void robot_view::story_method_fifth(float) {
  startLine(4);
  schedule<&robot_view::type_fifth>(0.1f);
  scheduleOnce<&robot_view::Soundcall_fifth>(0.1f);
}

// Called on each tick until typeLetter returns true. Every line has its own index and its own
// method, so one line's typing can be stopped without touching another's.
void robot_view::type(float) {
  if (kit::typeLetter(story_labels[0], type_index)) unschedule<&robot_view::type>();
}

void robot_view::type_second(float) {
  if (kit::typeLetter(story_labels[1], type_index_second)) unschedule<&robot_view::type_second>();
}

void robot_view::type_third(float) {
  if (kit::typeLetter(story_labels[2], type_index_third)) unschedule<&robot_view::type_third>();
}

void robot_view::type_forth(float) {
  if (kit::typeLetter(story_labels[3], type_index_forth)) unschedule<&robot_view::type_forth>();
}

void robot_view::type_fifth(float) {
  if (kit::typeLetter(story_labels[4], type_index_fifth)) unschedule<&robot_view::type_fifth>();
}

void robot_view::Soundcall(float) {
  kit::speakLine(kStory[0].clip);
}

void robot_view::Soundcall_second(float) {
  kit::speakLine(kStory[1].clip);
}

void robot_view::Soundcall_third(float) {
  kit::speakLine(kStory[2].clip);
}

void robot_view::Soundcall_forth(float) {
  kit::speakLine(kStory[3].clip);
}

void robot_view::Soundcall_fifth(float) {
  kit::speakLine(kStory[4].clip);
}

// The end: the music loops again, the last line and the panel go, and the celebration plays with
// the next button and the level button pulsing.
void robot_view::story_finish_particle(float) {
  kit::restartMusicLoop();
  // No startLine follows the fifth line, so its label has to be faded out here.
  story_labels[4]->runAction(pw::fadeOut(1));
  kit::moveStoryPanel(m, {517, -100}, 1);
  kit::finishCelebration(this, m, 6, true);
}

void robot_view::final_playbg(float) {
  kit::restartMusic();
}

void robot_view::random_sound_robot_view() {
  kit::praiseVoice(kScene);
}
