#include "levels/story/room_view.h"

#include <span>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"

namespace {

constexpr const char* kScene = "room_view";
constexpr const char* kFootsteps = "Button_Pick_Up_Sound].mp3";
constexpr const char* kFirstLine = "stop ! stop! u are so dirty. Don\u2019t mess the room.";
constexpr const char* kSecondLine = "What have you done ? Go to the bathroom and take a bath.";

// The run cycles are built fresh for every run, 0.1 s a frame, played once.
constexpr const char* kBoyRun[] = {"boy-run-2.png", "boy-run-1.png", "boy-run-2.png"};
constexpr const char* kMotherRun[] = {"mom-run-2.png", "mom-run-1.png", "mom-run-1.png",
                                      "mom-run-2.png"};
constexpr float kRunFrame = 0.1f;
// The length of a leg, shared by runLeg and backAfterRun so that the standing figure returns as
// the run ends. The mother's four frames fill it, 4 x 0.1 s; the boy's three end at 0.3 s and the
// move carries his leg to 0.4 s.
constexpr float kRunSeconds = 0.4f;

// The shoe prints appear one at a time from 1 s, every 0.3 s.
constexpr pw::Vec2 kShoePrintAt[room_view::kShoePrints] = {
    {59, 222}, {101, 200}, {169, 213}, {223, 189}, {292, 216}, {356, 196}, {402, 216}};
constexpr float kFirstPrint = 1.0f, kPrintEvery = 0.3f;

// After a run the boy knocks the thing about: each beat waits, then runs a story step.
struct Beat {
  float wait;
  int step;
};
// Waits count from the end of the run. Here the shelf falls (step 2) 0.4 s after the tap; at 0.9 s
// it stands changed (step 3) and step 5 opens the lamp tap.
constexpr Beat kBookshelfBeats[] = {{0, 2}, {0.5f, 3}, {0, 5}};
constexpr Beat kLampBeats[] = {{0.1f, 6}, {0.5f, 7}, {0, 8}};
constexpr Beat kPillowOneBeats[] = {{0.1f, 9}, {0.5f, 7}, {0, 10}};
// Counted from the tap, with the 0.4 s run first: step 11 at 0.5 s, 7 at 1.0, 12 at 1.5, 13 at
// 2.0, 14 at 2.4 and 15 at 7.5. The waits before steps 13 and 14 must cover the 0.4 s legs begun
// just before them, and 5.1 s outlasts the 5 s of talk in step 14.
constexpr Beat kPillowTwoBeats[] = {{0.1f, 11}, {0.5f, 7},  {0.5f, 12},
                                    {0.5f, 13}, {0.4f, 14}, {5.1f, 15}};

// The four taps: in `state` a touch on `target` puts the boy at `boy` and runs him to `run`; the
// mother (not after the last tap) runs to `mother` and talks again at `talking`.
struct TapRow {
  int state;
  pw::Sprite* room_view::*target;
  // A skeleton stands at `boy` and a sprite runs to `run`, so the points differ: `boy` lies 28 or
  // 29 left of `run` and 120 to 124 above it in each row. Move the two together, or he jumps when
  // one replaces the other.
  pw::Vec2 boy, run;
  bool motherRuns;
  // `talking` is offset from `mother` in the same way: 105 to the left in the bookshelf row, 106
  // to the right in the next two, where she is mirrored.
  pw::Vec2 mother, talking;
  std::span<const Beat> beats;
};
// clang-format off
const TapRow kTaps[] = {
    // state                     target                  boy         run         mother runs
    //  mother      talking      beats
    {room_view::kAwaitBookshelf, &room_view::bookshelf,  {213, 495}, {242, 371}, true,
     {569, 372}, {464, 609}, kBookshelfBeats},
    {room_view::kAwaitLamp,      &room_view::lamp,       {325, 495}, {354, 371}, true,
     {210, 428}, {316, 666}, kLampBeats},
    {room_view::kAwaitPillowOne, &room_view::pillow_one, {478, 512}, {507, 389}, true,
     {329, 439}, {435, 681}, kPillowOneBeats},
    {room_view::kAwaitPillowTwo, &room_view::pillow_two, {578, 498}, {606, 378}, false,
     {},         {},         kPillowTwoBeats},
};
// clang-format on

pw::IntervalPtr runCycle(std::span<const char* const> frames) {
  return pw::animate(std::vector<std::string>(frames.begin(), frames.end()), kRunFrame);
}

// Whoever was left standing comes back into view once the run has ended.
pw::ActionPtr backAfterRun() {
  return pw::sequence(pw::delay(kRunSeconds), pw::show());
}

}  // namespace

pw::Scene* room_view::createScene() {
  return kit::createScene<room_view>(kScene);
}

room_view* room_view::create() {
  return kit::createLayer<room_view>(kScene);
}

bool room_view::init() {
  if (!pw::Layer::init()) return false;
  kit::openLevel(this, m, kScene);

  const kit::LayoutRow room[] = {
      {&room_background, "bathview-room-bg.png", {512, 384}},
      {&shoe_rack, "shoe-rack.png", {36, 281}},
      {&shoes, "shoes.png", {32, 284}},
      {&pillow_one, "pillow-1.png", {571, 392}},
      {&pillow_two, "pillow-2.png", {698, 386}},
      {&wall_frame, "frame.png", {835, 420}},
      {&lamp, "lamp.png", {439, 428}},
      {&bookshelf, "book-self-1.png", {283, 407}},
  };
  kit::buildLayout(this, m, room);
  const kit::SkeletonRow shelf[] = {
      {&bookshelf_fall, "bool-self", {185, 553}, 1, 0, 0.3f, "animation", false}};
  kit::buildSkeletons(this, m, shelf);
  const kit::LayoutRow chairRow[] = {{&chair, "chair.png", {198, 341}}};
  kit::buildLayout(this, m, chairRow);
  for (int i = 0; i < kShoePrints; ++i) {
    const kit::LayoutRow print[] = {
        {&shoe_prints[i], "shoe-print.png", kShoePrintAt[i], 1, 2, {.visible = false}}};
    kit::buildLayout(this, m, print);
  }
  const kit::SkeletonRow people[] = {
      {&room_boy, "boy", {-170, 380}, 0.2f, 0, 0.5f, "boy-walking"},
      {&mother_sitting, "mother-sitting", {604, 516}, 1, 0, 0.1f, "animation"},
  };
  kit::buildSkeletons(this, m, people);
  const kit::LayoutRow front[] = {
      {&running_boy, "boy-run-2.png", {418, 310}, 0.9f, 0, {.visible = false}},
      {&table, "table.png", {628, 270}},
      {&flower_vase, "flower-vase.png", {580, 340}},
      {&fallen_vase, "flower-vase-2.png", {614, 290}, 1, 0, {.visible = false}},
      {&room_foreground, "bathview-room-bg-part.png", {512, 384}},
      {&running_mother, "mom-run-2.png", {825, 466}, 1, 0, {.visible = false}},
  };
  kit::buildLayout(this, m, front);
  kit::addStoryPanel(this, m, 0, {517, -70});
  first_line = kit::addStoryLabel(this, m, kFirstLine);
  second_line = kit::addStoryLabel(this, m, kSecondLine);
  const kit::SkeletonRow talking[] = {
      {&mother_talking, "mother-talking", {661, 617}, 1, 0, 0.5f, "mother-talking", false}};
  kit::buildSkeletons(this, m, talking);
  kit::addPointerHand(this, m, {209, 380}, 0, 0.6f, 0, 0.4f, 0.6f);
  kit::addHudButtons(this, m, kScene);
  kit::iconAdSlot(this, m, kScene);

  // The opening timeline, in the order things happen.
  room_boy->runAction(pw::spawn(pw::moveTo(3, kit::design(m, 389, 432)),
                                pw::scaleTo(3, (m.scaleX + m.scaleY) * 0.8f)));
  room_boy->runAction(pw::sequence(pw::callback([this] {
                                     room_boy->setToSetupPose();
                                     room_boy->setAnimation(0, "boy-walking", true);
                                   }),
                                   pw::delay(3), pw::callback([this] {
                                     room_boy->setToSetupPose();
                                     room_boy->setAnimation(0, "boy-brething", true);
                                     room_boy->setTimeScale(0.1f);
                                   })));
  for (int i = 0; i < kShoePrints; ++i)
    shoe_prints[i]->runAction(pw::sequence(pw::delay(kFirstPrint + kPrintEvery * i), pw::show()));
  mother_sitting->runAction(pw::sequence(pw::delay(2.8f), pw::hide()));
  running_mother->runAction(
      pw::sequence(pw::delay(2.8f), pw::show(),
                   pw::spawn(runCycle(kMotherRun), pw::callback([this] { sound(1); }),
                             pw::moveTo(0.2f, kit::design(m, 768, 375)), pw::scaleTo(0.2f, 1))));
  m.story_panel->runAction(pw::sequence(pw::delay(3), pw::moveTo(1, kit::design(m, 517, 47)),
                                        pw::callback([this] { run_action(1); })));
  mother_talking->runAction(pw::sequence(
      pw::delay(4), pw::show(), pw::delay(5),
      pw::callback([this] { kit::switchAnimation(mother_talking, "mother-brething", 0.1f); }),
      pw::callback([this] { run_action(4); })));
  kit::showPointerHandAfter(m, 9.1f);

  scheduleOnce<&room_view::walk_sound>(0.6f);
  scheduleOnce<&room_view::walk_sound_stop>(3);
  room_state = kOpening;
  scheduleOnce<&room_view::final_playbg>(0.2f);
  kit::prepareNext(this, "bath_room_view");
  return true;
}

bool room_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  tapHandling();
  return true;
}

void room_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

void room_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

void room_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

// The parts of a leg run side by side, so it lasts as long as its longest part, the 0.4 s move. It
// takes no start point: a run sets out from wherever the sprite was left, so the order of the legs
// matters. A growTo of 0 leaves the scale alone.
pw::ActionPtr room_view::runLeg(std::span<const char* const> frames, pw::Vec2 to, bool whoosh,
                                float growTo) {
  std::vector<pw::ActionPtr> leg;
  leg.push_back(runCycle(frames));
  if (whoosh) leg.push_back(pw::callback([this] { sound(1); }));
  leg.push_back(pw::moveTo(kRunSeconds, kit::design(m, to)));
  if (growTo > 0) leg.push_back(pw::scaleTo(kRunSeconds, growTo));
  return pw::spawnOf(std::move(leg));
}

// The states in kTaps differ, so at most one row matches; without a match nothing changes. The
// standing boy is hidden and moved at once, and step 3 or 7 shows him again when the running
// sprite goes.
void room_view::tapHandling() {
  const TapRow* tap = nullptr;
  for (const TapRow& row : kTaps)
    if (room_state == row.state && (this->*row.target)->boundingBox().containsPoint(m.touch_point))
      tap = &row;
  if (!tap) return;

  room_boy->setVisible(false);
  room_boy->setPosition(kit::design(m, tap->boy));

  // Only the first run, to the bookshelf, also scales the running boy to 0.9 on his way.
  std::vector<pw::ActionPtr> boy;
  boy.push_back(pw::show());
  boy.push_back(runLeg(kBoyRun, tap->run, true, tap->state == kAwaitBookshelf ? 0.9f : 0));
  boy.push_back(pw::callback([this] { sound(2); }));
  for (const Beat& beat : tap->beats) {
    if (beat.wait > 0) boy.push_back(pw::delay(beat.wait));
    // The callback keeps its own copy of the step number. The beats ride on running_boy's
    // sequence, which goes on after step 3 or 7 has hidden him.
    boy.push_back(pw::callback([this, n = beat.step] { run_action(n); }));
  }
  running_boy->runAction(pw::sequenceOf(std::move(boy)));

  if (tap->motherRuns) {
    std::vector<pw::ActionPtr> mother;
    mother.push_back(pw::show());
    mother.push_back(runLeg(kMotherRun, tap->mother, false));
    mother.push_back(pw::hide());
    // From the lamp on the mother runs and talks facing the other way, and stays so.
    if (tap->state == kAwaitLamp) {
      // The flip is queued after the run, so the leg to the lamp, leftward from x 569 to 210, is
      // still unmirrored, and the later ones, rightward to 329 and 457, are mirrored. The talking
      // skeleton can flip at once, being out of view until the run ends.
      mother.push_back(pw::flipX(true));
      mother_talking->setScaleX(-1);
    }
    running_mother->runAction(pw::sequenceOf(std::move(mother)));
    mother_talking->setVisible(false);
    mother_talking->setPosition(kit::design(m, tap->talking));
    mother_talking->runAction(backAfterRun());
  }
  // Closes the gate, since another tap would start a second sequence on the same sprites. Step 5,
  // 8 or 10 opens it again; after the last tap step 11 sets kClosing, which no row matches.
  room_state = kRunning;
}

void room_view::run_action(int n) {
  switch (n) {
    case 1:
      schedule<&room_view::type>(0.1f);
      scheduleOnce<&room_view::Soundcall>(0.1f);
      scheduleOnce<&room_view::bg_start>(6.1f);
      first_line->runAction(pw::sequence(pw::delay(6), pw::fadeOut(2)));
      m.story_panel->runAction(pw::sequence(pw::delay(6), pw::moveTo(1, kit::design(m, 517, -50))));
      mother_talking->setVisible(true);
      running_mother->setVisible(false);
      break;
    case 2:
      bookshelf_fall->setVisible(true);
      bookshelf->setVisible(false);
      break;
    case 3:
      bookshelf->setImage("book-self-2.png");
      bookshelf->setVisible(true);
      room_boy->setVisible(true);
      running_boy->setVisible(false);
      bookshelf_fall->setVisible(false);
      m.pointer_hand->setVisible(false);
      break;
    case 4:
      room_state = kAwaitBookshelf;
      break;
    case 5:
      kit::movePointerHand(m, {439, 515});
      m.pointer_hand->setRotation(100);
      m.pointer_hand->setVisible(true);
      room_state = kAwaitLamp;
      break;
    case 6:
      lamp->setImage("lamp-2.png");
      lamp->setPosition(kit::design(m, 438, 288));
      break;
    case 7:
      room_boy->setVisible(true);
      running_boy->setVisible(false);
      m.pointer_hand->setVisible(false);
      break;
    case 8:
      kit::movePointerHand(m, {574, 467});
      m.pointer_hand->setVisible(true);
      room_state = kAwaitPillowOne;
      break;
    case 9:
      pillow_one->setPosition(kit::design(m, 520, 302));
      fallen_vase->setVisible(true);
      flower_vase->setVisible(false);
      break;
    case 10:
      // Undoes the turn to 100 from step 5, which served for both the lamp and the first pillow.
      m.pointer_hand->setRotation(0);
      kit::movePointerHand(m, {632, 399});
      m.pointer_hand->setVisible(true);
      room_state = kAwaitPillowTwo;
      break;
    case 11:
      pillow_two->setPosition(kit::design(m, 800, 314));
      room_state = kClosing;
      break;
    case 12:
      // The boy runs on to the right and turns round to face the room.
      room_boy->setVisible(false);
      room_boy->setPosition(kit::design(m, 879, 498));
      running_boy->runAction(
          pw::sequence(pw::show(), runLeg(kBoyRun, {850, 379}, true), pw::hide(), pw::flipX(true)));
      // He is turned while hidden, as he comes back into view only after the 0.4 s run. Step 15
      // turns him back before he walks out.
      room_boy->setRotationY(180);
      room_boy->runAction(backAfterRun());
      break;
    case 13:
      // The mother catches up with him, and the panel rises for her last line.
      room_boy->setVisible(false);
      room_boy->setPosition(kit::design(m, 850, 396));
      running_mother->runAction(
          pw::sequence(pw::show(), runLeg(kMotherRun, {457, 350}, true), pw::hide()));
      mother_talking->setVisible(false);
      mother_talking->setPosition(kit::design(m, 563, 590));
      mother_talking->runAction(backAfterRun());
      running_boy->runAction(
          pw::sequence(pw::show(), runLeg(kBoyRun, {821, 274}, false), pw::hide()));
      room_boy->runAction(backAfterRun());
      kit::moveStoryPanel(m, {517, 47}, 0.5f);
      break;
    case 14:
      mother_talking->runAction(pw::sequence(
          pw::callback([this] { kit::switchAnimation(mother_talking, "mother-talking", 0.3f); }),
          pw::delay(5),
          pw::callback([this] { kit::switchAnimation(mother_talking, "mother-brething", 0.1f); })));
      schedule<&room_view::type_second>(0.1f);
      scheduleOnce<&room_view::Soundcall_second>(0.1f);
      second_line->runAction(pw::sequence(pw::delay(6), pw::fadeOut(2)));
      // The panel sinks 6 s after this step, 0.9 s into the boy's walk out, which step 15 starts
      // at 5.1 s.
      m.story_panel->runAction(pw::sequence(pw::delay(6), pw::moveTo(1, kit::design(m, 517, -50))));
      break;
    case 15:
      kit::restartMusicLoop();
      room_boy->setRotationY(0);
      room_boy->runAction(pw::sequence(
          pw::callback([this] { kit::switchAnimation(room_boy, "boy-walking", 0.3f); }),
          pw::moveTo(2, kit::design(m, 1100, 396)), pw::callback([this] { run_action(16); })));
      break;
    case 16:
      kit::goTo("bath_room_view");
      break;
    default:
      break;
  }
}

void room_view::sound(int n) {
  if (n == 1) {
    kit::effect("woosh.mp3");
    kit::effect("laughs-50.mp3");
  } else if (n == 2) {
    kit::effect("buy_more_info_menu.mp3");
  }
}

void room_view::walk_sound(float) {
  pw::Audio::playEffect(kFootsteps, true);
}

void room_view::walk_sound_stop(float) {
  // No handle to the footsteps loop is kept, so all effects are stopped, at 3 s, when the boy has
  // arrived.
  pw::Audio::stopAllEffects();
}

void room_view::final_playbg(float) {
  kit::restartMusic();
}

void room_view::type(float) {
  // A true result ends the repeating 0.1 s timer. Each line has its own index, so the typing of
  // one does not disturb the other.
  if (kit::typeLetter(first_line, first_line_index)) unschedule<&room_view::type>();
}

void room_view::type_second(float) {
  if (kit::typeLetter(second_line, second_line_index)) unschedule<&room_view::type_second>();
}

void room_view::Soundcall(float) {
  kit::speakLine("stop_stop.mp3");
}

void room_view::Soundcall_second(float) {
  kit::speakLine("bath_view_.mp3");
}

void room_view::bg_start(float) {
  // Runs 6.1 s after step 1. The second line has no such timer: step 15 makes the same call.
  kit::restartMusicLoop();
}
