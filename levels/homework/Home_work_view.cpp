// The homework scene object: layout, the mother's run and line, the change to the boy at his desk,
// the touch handlers in their order of checks and the step routines. The book and the colouring
// page are in homework_coloring.cpp, the family tree in homework_tree.cpp.
#include "levels/homework/Home_work_view.h"

#include <string>
#include <vector>

#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/text/label.h"

namespace {

constexpr const char* kScene = "Home_work_view";
constexpr const char* kMotherLine =
    "Come on milo! Show me your school diary. Its time for homework now!";
constexpr const char* kMotherTalking = "doctor-view-mother-talking";
constexpr const char* kMotherBreathing = "doctor-view-mother-brething";
constexpr float kMotherTimeScale = 0.1f;

// The opening: the mother runs in at 0.5 s, the panel rises from 0.6 s, the line is typed from
// 1.6 s and spoken from 1.9 s, and at 9 s the scene changes to the boy at his desk.
constexpr float kRunStart = 0.5f, kRunSeconds = 0.5f, kPanelDelay = 0.6f;
constexpr float kStoryStart = 1.6f, kSpeakAfter = 0.3f, kStoryEnd = 9;
constexpr float kDeskDelay = 1, kDeskFade = 1;

}  // namespace

const Home_work_view::Swatch Home_work_view::kSwatchTable[kSwatches] = {
    {{37, 579}, {0, 0, 0}},       {{37, 507}, {185, 40, 248}},  {{37, 430}, {0, 83, 248}},
    {{37, 356}, {0, 163, 250}},   {{37, 282}, {0, 131, 53}},    {{37, 206}, {39, 232, 65}},
    {{137, 579}, {255, 0, 152}},  {{137, 507}, {195, 0, 14}},   {{137, 430}, {255, 0, 11}},
    {{137, 356}, {255, 104, 30}}, {{137, 282}, {255, 213, 61}}, {{137, 206}, {255, 255, 255}},
};

// clang-format off
const Home_work_view::Frame Home_work_view::kFrameTable[kFrames] = {
    // home          targets                     slot
    {{105, 605}, {{602, 586}, {600, 546}}, {584, 571}},
    {{105, 462}, {{735, 510}, {740, 466}}, {717, 487}},
    {{105, 322}, {{446, 558}, {441, 499}}, {419, 522}},
    {{105, 178}, {{363, 421}, {342, 358}}, {328, 374}},
    {{105, 605}, {{847, 392}, {846, 344}}, {816, 366}},
    {{105, 462}, {{659, 314}, {657, 270}}, {629, 290}},
    {{105, 322}, {{484, 301}, {485, 256}}, {452, 277}},
};
// clang-format on

pw::Scene* Home_work_view::createScene() {
  return kit::createScene<Home_work_view>(kScene);
}

Home_work_view* Home_work_view::create() {
  return kit::createLayer<Home_work_view>(kScene);
}

bool Home_work_view::init() {
  if (!pw::Layer::init()) return false;
  kit::openLevel(this, m, kScene, /*hideIconAdFirst=*/true);

  const kit::LayoutRow room[] = {
      {&background, "homework-view-bg-1.png", {512, 384}},
      {&character, "homework-view-character.png", {575, 412}, 0.6f},
      {&table, "table.png", {636, 270}},
      {&book_on_table, "book-2.png", {612, 294}},
  };
  kit::buildLayout(this, m, room);
  const kit::SkeletonRow mother[] = {{&mother_skeleton,
                                      "doctor-view-mother",
                                      {277, 640},
                                      0.8f,
                                      0,
                                      kMotherTimeScale,
                                      kMotherBreathing}};
  kit::buildSkeletons(this, m, mother);
  mother_skeleton->setRotationY(180);
  // The running mother shows only for her run (from 0.5 s), where the standing one was.
  const kit::LayoutRow run[] = {
      {&mom_run, "mom-run-2.png", {162, 382}, 1.1f, 0, {.visible = false, .flipX = true}},
      {&tv, "tv-scr-1.png", {958, 373}},
  };
  kit::buildLayout(this, m, run);
  kit::addStoryPanel(this, m, 0);
  kit::addStoryLabel(this, m, kMotherLine)->setAlignment(pw::TextHAlign::Left, pw::TextVAlign::Top);

  constexpr kit::Start clear{.opacity = 0};
  const kit::LayoutRow desk[] = {
      {&background_2, "homework-view-bg-2.png", {512, 384}, 1, 0, clear}};
  kit::buildLayout(this, m, desk);
  kit::addHudButtons(this, m, kScene);
  const kit::SkeletonRow boy[] = {
      {&boy_skeleton, "homework-view-boy", {281, 632}, 1, 0, 0.1f, "animation"}};
  kit::buildSkeletons(this, m, boy);
  boy_skeleton->setOpacity(0);
  const kit::LayoutRow deskFront[] = {
      {&homework_table, "homework-view-table.png", {550, 123}, 1, 0, clear},
      {&book, "book.png", {497, 201}, 1, 0, clear},
  };
  kit::buildLayout(this, m, deskFront);
  kit::addPopupDimmer(this, m, 0);

  // The close-ups wait at scale 0 in the middle of the screen. The paint layer lies between the
  // white page and its outline, so the outline's black lines stay on top of every colour.
  constexpr kit::Start closedBoard{.opacity = kPopupClosed};
  constexpr kit::Start backArrow{.flipX = true};
  const kit::LayoutRow bookRows[] = {
      {&book_popup, "book-popup.png", {512, 384}, 0, 0, closedBoard},
      {&book_back_button, "next-btn.png", {512, 384}, 0, 0, backArrow},
      {&color_book, "color-book.png", {512, 384}, 0},
      {&family_tree, "family-tree.png", {512, 384}, 0},
      {&white_part, "white-part.png", {512, 384}, 0},
  };
  kit::buildLayout(this, m, bookRows);
  draw_node = pw::DrawNode::create();
  addChild(draw_node, 0);
  const kit::LayoutRow coloringRows[] = {
      {&outline, "outline.png", {512, 384}, 0},
      {&color_book_popup, "color-book-popup.png", {512, 384}, 0, 0, closedBoard},
      {&color_panel, "color-panel.png", {512, 384}, 0},
      {&color_done_button, "done-btn.png", {901, 420}, 0, 0, closedBoard},
      {&reset_button, "reset-btn.png", {512, 384}, 0},
  };
  kit::buildLayout(this, m, coloringRows);
  // The ring round the chosen colour rides on the panel, so it opens and closes with it.
  const kit::LayoutRow ring[] = {{&swatch_ring, "swatch-ring.png", {}, 1, 1, {.visible = false}}};
  kit::buildLayout(color_panel, ring, 1, 1);
  for (int i = 0; i < kSwatches; ++i) {
    const kit::LayoutRow swatch[] = {
        {&swatches[i], "CloseNormal.png", kSwatchTable[i].at, 1, 0, {.visible = false}}};
    kit::buildLayout(this, m, swatch);
  }
  const kit::LayoutRow treeRows[] = {
      {&family_tree_popup, "family-tree-popup.png", {512, 384}, 0, 0, closedBoard},
      {&frame_panel, "frame-panel.png", {512, 384}, 0},
      {&tree, "tree.png", {512, 384}, 0, 0, closedBoard},
  };
  kit::buildLayout(this, m, treeRows);
  for (int k = 0; k < kFrames; ++k) {
    const std::string picture = "frame-" + std::to_string(k + 1) + ".png";
    const kit::LayoutRow slot[] = {
        {&slots[k], picture.c_str(), kFrameTable[k].slot, 0, 0, {.opacity = kSlotFaint}}};
    kit::buildLayout(this, m, slot);
  }
  for (int k = 0; k < kFrames; ++k) {
    const std::string picture = "frame-" + std::to_string(k + 1) + ".png";
    const kit::LayoutRow frame[] = {{&frames[k], picture.c_str(), kFrameTable[k].home, 0}};
    kit::buildLayout(this, m, frame);
  }
  const kit::LayoutRow treeDone[] = {
      {&tree_done_button, "done-btn.png", {246, 634}, 0, 0, closedBoard}};
  kit::buildLayout(this, m, treeDone);
  kit::addPointerHand(this, m, {505, 262}, 100, 0.8f, 0);
  constexpr kit::Start idleBack{.opacity = kBackIdle, .flipX = true};
  const kit::LayoutRow backs[] = {
      {&coloring_back_button, "next-btn.png", {512, 384}, 0, 0, idleBack},
      {&tree_back_button, "next-btn.png", {512, 384}, 0, 0, idleBack},
  };
  kit::buildLayout(this, m, backs);
  // The kit makes the next button with the other two HUD buttons, but it shows inside the
  // close-ups: re-added last, it draws over all of them.
  pw::RefPtr<pw::Sprite> next(m.next_button);
  removeChild(m.next_button);
  addChild(m.next_button, 0);

  // The opening, in the order of its timeline.
  mother_skeleton->runAction(pw::sequence(
      pw::delay(kRunStart), pw::hide(), pw::moveTo(kRunSeconds, kit::design(m, 463, 686)),
      pw::show(), pw::callback([this] {
        kit::switchAnimation(mother_skeleton, kMotherTalking, kMotherTimeScale);
      })));
  mom_run->runAction(pw::sequence(pw::delay(kRunStart), pw::show(), step(1)));
  tv->runAction(pw::repeatForever(pw::animate({"tv-scr-2.png", "tv-scr-1.png"}, 0.3f)));
  m.story_panel->runAction(
      pw::sequence(pw::delay(kPanelDelay), pw::moveTo(1, kit::design(m, 517, 47))));
  scheduleOnce<&Home_work_view::story_method>(kStoryStart);
  scheduleOnce<&Home_work_view::story_method_finish>(kStoryEnd);
  book_state = kStory;
  scheduleOnce<&Home_work_view::final_playbg>(0.2f);
  return true;
}

Home_work_view::~Home_work_view() {
  stopPaintSound();
}

pw::ActionPtr Home_work_view::step(int n) {
  return pw::callback([this, n] { home_work_manage(n); });
}

bool Home_work_view::touches(const pw::Node* node) const {
  const pw::Rect box = node->boundingBox();
  return box.size.width > 0 && box.size.height > 0 && box.containsPoint(m.touch_point);
}

pw::ActionPtr Home_work_view::shrinkAway() const {
  return pw::spawn(pw::scaleTo(1, 0), pw::moveTo(1, kit::design(m, 512, 384)));
}

// The raised buttons scale to 0.6 itself, not 0.6 u: on a window off the design size they come
// out a little smaller or larger than the hand-placed 0.6 u buttons beside them.
pw::ActionPtr Home_work_view::raise(float seconds) {
  return pw::spawn(pw::scaleTo(seconds, 0.6f), kit::fadeToReady(seconds));
}

void Home_work_view::raiseNextButton(float seconds) {
  m.next_button->runAction(raise(seconds));
  kit::nextButtonOffered();
}

pw::ActionPtr Home_work_view::popIn(float delay) const {
  const float u = kit::uniform(m);
  return pw::sequence(pw::delay(delay), pw::scaleTo(0.3f, 1.1f * u), pw::scaleTo(0.3f, u));
}

// Every touch goes through all the checks in this order, each reading the states the ones before
// it may have changed.
bool Home_work_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  if (!kit::hudChecks(this, m)) return true;
  openBook();
  closeBook();
  openColoring();
  coloringBack();
  resetPaint();
  coloringDone();
  openTree();
  treeBack();
  pickSwatch();
  takeTree();
  takeFrame();
  treeDone();
  return true;
}

void Home_work_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  paint(touch);
  dragTree();
  dragFrame();
}

void Home_work_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  paintEnded();
  releaseTree();
  releaseFrame();
}

void Home_work_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

void Home_work_view::story_method(float) {
  schedule<&Home_work_view::type>(0.1f);
  scheduleOnce<&Home_work_view::Soundcall>(kSpeakAfter);
}

void Home_work_view::Soundcall(float) {
  kit::speakLine("homeworkview_.mp3");
}

void Home_work_view::type(float) {
  if (pw::Sprite* letter = m.story_label->letterAt(static_cast<int>(type_index)))
    current_letter = letter;
  if (kit::typeLetter(m.story_label, type_index)) unschedule<&Home_work_view::type>();
}

// The end of the mother's line: the music comes back, the panel and the line go, and the boy at
// his desk fades in over the room; the book takes touches once it is there.
void Home_work_view::story_method_finish(float) {
  kit::restartMusicLoop();
  kit::moveStoryPanel(m, {517, -100}, 0.5f);
  m.story_label->runAction(pw::fadeOut(0.5f));
  kit::switchAnimation(mother_skeleton, kMotherBreathing, kMotherTimeScale);
  for (pw::Node* node :
       std::initializer_list<pw::Node*>{background_2, boy_skeleton, homework_table})
    node->runAction(pw::sequence(pw::delay(kDeskDelay), kit::fadeToReady(kDeskFade)));
  book->runAction(pw::sequence(pw::delay(kDeskDelay), kit::fadeToReady(kDeskFade), step(2)));
}

void Home_work_view::final_playbg(float) {
  kit::restartMusic();
}

void Home_work_view::random_sound_homework_view() {
  kit::praiseVoice(kScene);
}

// Steps 3 and 8: the family tree back to its start, the slots faint at their places and every
// frame at home, shown but at scale 0 until the tree is placed again.
void Home_work_view::resetTree(bool moveDoneButton) {
  for (int k = 0; k < kFrames; ++k) {
    slots[k]->setScale(0);
    slots[k]->setOpacity(kSlotFaint);
    slots[k]->setPosition(kit::design(m, kFrameTable[k].slot));
    frames[k]->setVisible(true);
    frames[k]->setScale(0);
    frames[k]->setOpacity(kit::kReady);
    frames[k]->setPosition(kit::design(m, kFrameTable[k].home));
  }
  held_frame = -1;
  if (moveDoneButton) tree_done_button->setPosition(kit::design(m, 246, 634));
}

void Home_work_view::home_work_manage(int n) {
  switch (n) {
    case 1:
      // The mother's run: one picture held for five frames of 0.1 s while she crosses.
      mom_run->runAction(
          pw::sequence(pw::show(),
                       pw::spawn(pw::animate(std::vector<std::string>(5, "mom-run-1.png"), 0.1f),
                                 pw::moveTo(kRunSeconds, kit::design(m, 348, 430))),
                       pw::hide()));
      break;
    case 2:
      m.pointer_hand->setVisible(true);
      book_state = kBookClosed;
      break;
    case 3:
      resetTree(true);
      tree_state = kTreeFree;
      break;
    case 4:
      coloring_state = kColoringFree;
      break;
    case 5:
      book_state = kBookClosed;
      break;
    case 6:
      tree_state = kTreeFree;
      book_state = kBookOpen;
      coloring_state = kColoringFree;
      break;
    case 7:
      book_state = kBookOpen;
      tree_state = kTreeFree;
      break;
    case 8:
      resetTree(false);
      break;
    default:
      break;
  }
}
