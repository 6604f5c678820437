// The homework scene's opening and its school book: the story's sounds to the frame, nothing but
// the HUD before the book has faded in, the book opened, closed and opened again, and the next
// button, which takes no touch until a close-up raises it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/globals.h"
#include "engine/assets/image_cache.h"
#include "engine/core/ref.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "tests/game/level5_fixture.h"

namespace level5test {
namespace {

using Story = HomeworkTest;

TEST_F(Story, TheMotherSpeaksThenTheBookTakesTouchesFromElevenSeconds) {
  PW_REQUIRE_ASSETS();
  // The icon ad goes before the banners; level 6 opens on entry.
  std::vector<std::string> ads;
  for (const auto& e : findEvents("ad"))
    if (e.name != "bannerHeight") ads.push_back(e.name);
  EXPECT_EQ(ads, (std::vector<std::string>{"showIconAd", "rectangleBannerHide", "bannerAdTop"}));
  EXPECT_EQ(bridge().callsOf("showIconAd").at(0).args.size(), 4u);
  expectTimeline({{0, "setting", "set", "level6"}});

  // The mother runs as a picture from 0.5 s to 1 s, where the talking skeleton takes over.
  EXPECT_FALSE(hw->mom_run->isVisible());
  stepTo(0.75);
  EXPECT_TRUE(hw->mom_run->isVisible());
  EXPECT_FALSE(hw->mother_skeleton->isVisible());
  stepTo(1.05);
  EXPECT_FALSE(hw->mom_run->isVisible());
  EXPECT_TRUE(hw->mother_skeleton->isVisible());
  EXPECT_EQ(at(hw->mother_skeleton), pw::Vec2(463, 686));
  EXPECT_EQ(hw->mother_skeleton->currentAnimation(), "doctor-view-mother-talking");

  // Until the book is there only the HUD reacts; the shrunk next button in the middle is no
  // button at all.
  stepTo(8.5);
  const int letters = hw->m.story_label->stringLength();
  EXPECT_EQ(hw->m.story_label->letterAt(letters - 1)->opacity(), 255) << "typed before 9 s";
  for (pw::Vec2 p : {kBook, pw::Vec2{512, 384}, kColorChoice}) tapAt(p);
  stepTo(10.9);
  tapAt(kBook);
  EXPECT_EQ(hw->book_state, View::kStory);
  EXPECT_EQ(runningClass(), "Home_work_view");
  EXPECT_EQ(countEvents("effect", "play", "pop_up_open.mp3"), 0);
  expectInFrame(
      11, [&] { return hw->book_state == View::kBookClosed; }, "the book");
  EXPECT_TRUE(hw->m.pointer_hand->isVisible());
  EXPECT_EQ(at(hw->m.pointer_hand), pw::Vec2(505, 262));
  EXPECT_EQ(hw->m.pointer_hand->rotation(), 100);
  EXPECT_EQ(hw->mother_skeleton->currentAnimation(), "doctor-view-mother-brething");

  expectTimeline({{0.2, "music", "play", "background2_2final.mp3"},
                  {1.9, "music", "play", "homeworkview_.mp3"},
                  {9, "music", "play", "background2_2final.mp3"},
                  {9, "music", "resume", ""}});
  EXPECT_EQ(
      findEvents("music", [](const pwtest::Event& e) { return e.name == "homeworkview_.mp3"; })[0]
          .loop,
      false);
}

// Each opening sets next_level to 5. The colouring choice waits the first time for the open book
// to finish fading in; the book keeps its opacity when it closes, so later it reacts at once.
// The family-tree choice never waits.
TEST_F(Story, TheBookOpensClosesAndOpensAgain) {
  PW_REQUIRE_ASSETS();
  toBook();
  tapAt(kBook);
  EXPECT_EQ(next_level, 5);
  EXPECT_EQ(hw->book_state, View::kBookOpen);
  EXPECT_TRUE(hw->m.popup_dimmer->isVisible());
  EXPECT_FALSE(hw->m.pointer_hand->isVisible());
  step(0.5);
  tapAt(at(hw->color_book));
  EXPECT_EQ(hw->coloring_state, View::kColoringFree) << "the open book is still fading in";
  step(0.6);

  mark();
  tapAt(kBookBack);
  EXPECT_EQ(countEvents("effect", "play", "pop_up_close.mp3"), 1);
  EXPECT_FALSE(hw->m.popup_dimmer->isVisible());
  expectInFrame(
      1.1, [&] { return hw->book_state == View::kBookClosed; }, "the book closed");
  EXPECT_EQ(hw->book_popup->scale(), 0);
  EXPECT_TRUE(hw->m.pointer_hand->isVisible());
  EXPECT_EQ(at(hw->m.pointer_hand), pw::Vec2(505, 262));

  next_level = 0;
  tapAt(kBook);
  EXPECT_EQ(next_level, 5);
  step(0.5);
  tapAt(at(hw->color_book));  // where it is as it grows
  EXPECT_EQ(hw->coloring_state, View::kColoringOpen) << "at once on a later opening";
  EXPECT_EQ(hw->book_state, View::kActivityOpen);
  EXPECT_EQ(hw->tree_state, View::kTreeColoringOpen);
}

// The family-tree choice waits for no fade: it takes a touch wherever it is as it grows.
TEST_F(Story, TheTreeChoiceReactsWhileTheBookIsStillFadingIn) {
  PW_REQUIRE_ASSETS();
  toBook();
  tapAt(kBook);
  step(0.5);
  tapAt(at(hw->family_tree));  // where it is as it grows
  EXPECT_EQ(hw->tree_state, View::kTreeWaiting);
  EXPECT_EQ(hw->book_state, View::kActivityOpen);
  EXPECT_EQ(hw->coloring_state, View::kColoringTreeOpen);
}

// While the open book shrinks away, after its own back button, neither choice opens anything:
// an activity opened then would be left under a closed book, and the book, both choices and the
// back arrow would be dead for the rest of the level. The close may follow the colouring page's
// or the tree's done at once, while those still free their activities; after every close the
// book opens again and the touched choice works.
TEST_F(Story, NoChoiceOpensWhileTheBookCloses) {
  PW_REQUIRE_ASSETS();
  const struct {
    const char* close;
    std::function<void()> before;  // from the open book to the moment of the close
  } closes[] = {
      {"the open book", [] {}},
      {"after the colouring page's done",
       [&] {
         tapAt(kColorChoice);
         step(1.1);
         pick(0);
         step(0.6);
         tapAt(kColoringDone);
         step(0.5);
       }},
      {"after the tree's done",
       [&] {
         tapAt(kTreeChoice);
         step(1.1);
         placeTree();
         placeAllFrames();
         step(0.6);
         tapAt(kTreeDone);
         step(0.5);
       }},
  };
  const struct {
    const char* name;
    pw::Sprite* View::*choice;
  } choices[] = {{"colouring", &View::color_book}, {"tree", &View::family_tree}};
  for (const auto& close : closes)
    for (const auto& choice : choices)
      for (double after : {0.1, 0.6, 0.9}) {
        const std::string what = std::string(choice.name) + " " + std::to_string(after) +
                                 " s into closing " + close.close;
        restart();
        openBook();
        close.before();
        tapAt(kBookBack);
        step(after);
        tapAt(at(hw->*choice.choice));
        EXPECT_NE(hw->book_state, View::kActivityOpen) << what;
        step(1.2);
        ASSERT_EQ(hw->book_state, View::kBookClosed) << what;
        tapAt(kBook);
        step(1.1);
        ASSERT_EQ(hw->book_state, View::kBookOpen) << what;
        tapAt(at(hw->*choice.choice));
        EXPECT_EQ(hw->book_state, View::kActivityOpen) << what;
      }
}

// The next button stays visible at scale 0 until a colour is picked: a touch on its place does
// nothing before, and leads to the loading screen once it has risen.
TEST_F(Story, TheNextButtonLeadsOnOnlyOnceRaised) {
  PW_REQUIRE_ASSETS();
  openColoring();
  EXPECT_TRUE(hw->m.next_button->isVisible());
  EXPECT_EQ(at(hw->m.next_button), kNextOnPage);
  tapAt(kNextOnPage);
  step(0.1);
  EXPECT_EQ(runningClass(), "Home_work_view");
  pick(0);
  step(0.5);
  EXPECT_FLOAT_EQ(hw->m.next_button->scale(), 0.6f);
  pw::RefPtr<Home_work_view> keep(hw);
  tapAt(kNextOnPage);
  step(0.1);
  EXPECT_EQ(runningClass(), "Loading_AD");
  EXPECT_EQ(next_level, 5);
}

// Both close-ups raise the next button; the loading screen it leads to gets its pictures ready
// from then on (where a window draws), as after every other level.
TEST_F(Story, TheRaisedNextButtonReadiesTheLoadingScreen) {
  PW_REQUIRE_ASSETS();
  pw::ImageCache& cache = pw::ImageCache::instance();
  const pwtest::PreparingPictures preparing;
  const std::vector<std::string> pictures = pebblewick_scene_pictures("Loading_AD");
  ASSERT_FALSE(pictures.empty());
  auto ready = [&] {
    return std::all_of(pictures.begin(), pictures.end(),
                       [&](const std::string& p) { return cache.isPrepared(p); });
  };
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"a colour picked",
       [&] {
         openColoring();
         pick(0);
       }},
      {"the tree finished",
       [&] {
         openTree();
         placeTree();
         placeAllFrames();
       }},
  };
  for (const auto& [way, play] : ways) {
    restart();
    cache.prepare({});
    play();
    EXPECT_TRUE(ready()) << way;
  }
}

// Every node of the scene in drawing order (at z 0, so in the order added; the dialogue line one
// above its panel comes last), by its picture, skeleton file, text or kind: the paint layer
// between the white page and its outline, the close-ups over the desk, the hand under the back
// buttons and the next button over every other piece.
TEST_F(Story, TheLayoutDrawsInTheOrderOfItsTable) {
  PW_REQUIRE_ASSETS();
  std::vector<std::string> drawn;
  for (const pw::Node* n : hw->children()) {
    EXPECT_EQ(n->localZOrder(), n == hw->m.story_label ? 1 : 0);
    if (auto* s = dynamic_cast<const pw::Sprite*>(n))
      drawn.push_back(s->imageName());
    else if (auto* k = dynamic_cast<const pw::SkeletonNode*>(n))
      drawn.push_back(k->file());
    else if (auto* l = dynamic_cast<const pw::Label*>(n))
      drawn.push_back(l->string().substr(0, 7));
    else
      drawn.push_back(n->typeName());
  }
  std::vector<std::string> table = {"homework-view-bg-1.png",
                                    "homework-view-character.png",
                                    "table.png",
                                    "book-2.png",
                                    "doctor-view-mother.json",
                                    "mom-run-2.png",
                                    hw->tv->imageName(),
                                    "story-panel.png",
                                    "homework-view-bg-2.png",
                                    "level-btn.png",
                                    "more-games-btn.png",
                                    "homework-view-boy.json",
                                    "homework-view-table.png",
                                    "book.png",
                                    "trans-bg.png",
                                    "book-popup.png",
                                    "next-btn.png",
                                    "color-book.png",
                                    "family-tree.png",
                                    "white-part.png",
                                    "draw",
                                    "outline.png",
                                    "color-book-popup.png",
                                    "color-panel.png",
                                    "done-btn.png",
                                    "reset-btn.png"};
  table.insert(table.end(), View::kSwatches, "CloseNormal.png");
  table.insert(table.end(), {"family-tree-popup.png", "frame-panel.png", "tree.png"});
  for (int round = 0; round < 2; ++round)  // the slots, then the frames
    for (int k = 1; k <= View::kFrames; ++k) table.push_back("frame-" + std::to_string(k) + ".png");
  table.insert(table.end(), {"done-btn.png", "pointer-hand.png", "next-btn.png", "next-btn.png",
                             "next-btn.png", "Come on"});
  EXPECT_EQ(drawn, table);
  EXPECT_EQ(hw->children()[hw->children().size() - 2], hw->m.next_button);
  EXPECT_EQ(hw->mother_skeleton->rotationY(), 180);
  EXPECT_TRUE(hw->mom_run->isFlippedX());
  EXPECT_TRUE(hw->book_back_button->isFlippedX());
  EXPECT_EQ(hw->coloring_back_button->opacity(), View::kBackIdle);
  EXPECT_EQ(hw->slots[6]->opacity(), View::kSlotFaint);
  EXPECT_EQ(at(hw->slots[6]), View::kFrameTable[6].slot);
  EXPECT_EQ(at(hw->frames[4]), View::kFrameTable[4].home);
  EXPECT_FLOAT_EQ(hw->m.pointer_hand->scale(), 0.8f);
}

TEST_F(Story, StepsOutOfRangeChangeNothingAndThePraiseIsOneOfSeven) {
  PW_REQUIRE_ASSETS();
  for (int n : {0, 9, -1, 100}) {
    hw->home_work_manage(n);
    EXPECT_EQ(hw->book_state, View::kStory) << n;
    EXPECT_EQ(hw->tree_state, View::kTreeFree) << n;
  }
  const std::set<std::string> praise = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3",
                                        "awesome.mp3",   "amezing.mp3",   "perfect.mp3",
                                        "welldone.mp3"};
  std::set<std::string> heard;
  for (int i = 0; i < 70; ++i) {
    const auto clips = playsOf([&] { hw->random_sound_homework_view(); });
    ASSERT_EQ(clips.size(), 1u);
    heard.insert(clips[0]);
  }
  EXPECT_EQ(heard, praise);
}

}  // namespace
}  // namespace level5test
