// The room cleaning on the fixed clock: the opening to the frame and the touches it ignores, the
// whole task machine played in order to the finish, the three meters counted move by move in
// 32-bit float, the books and the lamp close-up, the tool returns, and the ways into the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/core/ref.h"
#include "engine/storage/settings.h"
#include "screens/level_screen.h"
#include "tests/game/level2_fixture.h"

namespace level2test {
namespace {

using Files = std::vector<std::string>;

TEST_F(RoomCleaningTest, TheOpeningSpeaksTheLineAndOpensTheMopAtElevenSeconds) {
  PW_REQUIRE_ASSETS();
  // What the previous scene left playing goes on: nothing is stopped at creation.
  expectTimeline(
      {{0, "setting", "set", "level3"}, {0, "effect", "play", "Button_Pick_Up_Sound].mp3"}});
  EXPECT_EQ(countEvents("effect", "stop_all", ""), 0);
  EXPECT_EQ(room->m.story_label->string(),
            "OMG ! I have messed up. Let me help my mommy in cleaning the room.");
  EXPECT_EQ(room->m.story_label->stringLength(), 66);
  // The line is typed ten letters a second from 3.1 s: the last one turns black at 9.6 s, and
  // then the counter is back at 0. (White first, to see it typed.)
  pw::Sprite* last = room->m.story_label->letterAt(65);
  ASSERT_NE(last, nullptr);
  last->setColor({255, 255, 255});
  expectInFrame(
      9.6,
      [&] {
        return last->color() == pw::Color3B{0, 0, 0};
      },
      "the last letter");
  EXPECT_EQ(room->type_index, 0);
  EXPECT_EQ(room->current_letter, last);
  expectInFrame(
      11, [&] { return room->step == Step::kTouchMop; }, "the mop task");
  EXPECT_TRUE(room->m.pointer_hand->isVisible());
  EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(543, 232));
  EXPECT_EQ(at(room->mop), pw::Vec2(600, 246));
  EXPECT_EQ(at(room->m.progress_back), pw::Vec2(40, 387));
  stepTo(12);
  EXPECT_EQ(at(room->m.story_panel), pw::Vec2(517, -80));
  // At 10 s only the looping music comes back: no stop first and no volumes, unlike 0.2 s.
  expectTimeline({{0.2, "music", "stop", ""},
                  {0.2, "music", "play", "background2_2final.mp3"},
                  {0.2, "music", "volume", ""},
                  {2, "effect", "stop_all", ""},
                  {3.1, "music", "play", "cleaning_room.mp3"},
                  {10, "music", "play", "background2_2final.mp3"},
                  {10, "music", "resume", ""}});
  EXPECT_EQ(countEvents("music", "stop", ""), 1);
  EXPECT_EQ(countEvents("music", "volume", ""), 1);
  EXPECT_NEAR(eventTime("effect", "volume", ""), stamped(0.2), kSameFrame);
  // The icon-ad place is kept even though no icon ad is shown.
  EXPECT_EQ(StoreiconadX, 944);
  EXPECT_EQ(StoreiconadY, 610);
}

// Until 11 s no task reacts, wherever the finger goes; the HUD does from the start.
TEST_F(RoomCleaningTest, TouchesBeforeTheStoryEndsDoNothing) {
  PW_REQUIRE_ASSETS();
  const pw::Vec2 targets[] = {{600, 246}, {283, 450}, {54, 285},  {626, 286}, {438, 288},
                              {484, 546}, {520, 442}, {520, 302}, {614, 290}, {800, 314}};
  for (double when : {1.0, 5.0, 10.9}) {
    stepTo(when);
    for (pw::Vec2 p : targets) {
      const Files played = playedBy([&] {
        press(p);
        drag({p.x + 40, p.y + 40});
        release({p.x + 40, p.y + 40});
      });
      EXPECT_EQ(played, Files{}) << p.x << ", " << p.y << " at " << when << " s";
      EXPECT_EQ(room->step, Step::kOpening);
    }
  }
  EXPECT_EQ(room->m.popup_dimmer->scaleX(), 0);
  EXPECT_EQ(at(room->pillow_1), pw::Vec2(520, 302));
  EXPECT_FALSE(room->m.pointer_hand->isVisible());
  tapAt({980, 43});  // more games
  EXPECT_EQ(bridge().callsOf("moreApps").size(), 1u);
}

TEST_F(RoomCleaningTest, EveryStepComesInPlayOrderAndTheFinishClapsAndLaughs) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kFinished);
  EXPECT_EQ(steps, (std::vector<int>{Step::kOpening,
                                     0,
                                     1,
                                     2,
                                     3,
                                     4,
                                     5,
                                     6,
                                     7,
                                     8,
                                     9,
                                     10,
                                     11,
                                     12,
                                     13,
                                     14,
                                     15,
                                     16,
                                     17,
                                     16,
                                     18,
                                     19,
                                     20,
                                     21,
                                     22,
                                     23}));
  EXPECT_TRUE(room->vase_upright->isVisible());
  EXPECT_FALSE(room->vase_knocked->isVisible());
  EXPECT_TRUE(room->lamp->isVisible());
  EXPECT_FALSE(room->broken_lamp->isVisible());
  EXPECT_EQ(room->bookshelf->imageName(), "book-self-1.png");
  for (pw::Sprite* book : room->dropped_books) EXPECT_FALSE(book->isVisible());

  // Half a second after the second pillow: next_level, the next button and the celebration, with
  // this level's clapping and laughter and no cheering.
  mark();
  clearEvents();
  expectInFrame(
      0.5, [&] { return next_level == 2; }, "the finish");
  EXPECT_EQ(findEvents("effect", [](const pwtest::Event& e) { return e.op == "play"; }).size(), 2u);
  expectTimeline(
      {{0.5, "effect", "play", "Claping.mp3"}, {0.5, "effect", "play", "laughs-50.mp3"}});
  EXPECT_EQ(countEvents("effect", "play", "cheer.mp3"), 0);
  frames(1);
  EXPECT_TRUE(room->m.next_button->isVisible());
  // The level button has been pulsing since the pillow went in, between 0.5 and 0.6.
  float lo = 1, hi = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    lo = std::min(lo, room->m.level_button->scaleX());
    hi = std::max(hi, room->m.level_button->scaleX());
  }
  EXPECT_NEAR(lo, 0.5f, 0.01f);
  EXPECT_NEAR(hi, 0.6f, 0.01f);

  // Finished: no task reacts any more, only the HUD. The next button leads to the loading screen.
  wait(2);
  clearEvents();
  for (pw::Vec2 p : {pw::Vec2{600, 246}, {283, 450}, {54, 285}, {438, 288}, {571, 392}, {698, 386}})
    tapAt(p);
  EXPECT_TRUE(findEvents("effect").empty());
  EXPECT_EQ(room->step, Step::kFinished);
  pw::RefPtr<room_cleaning_view> keep(room);
  tapAt({51, 138});
  frames(1);
  EXPECT_EQ(runningClass(), "Loading_AD");
}

// The meters count moves, not distance, and only over dirt that is still there (opacity 6 and
// up). Each item is rubbed alone here, a spot where the tool meets no other, until it no longer
// counts. The bar adds its step in 32-bit float: the mop's 0.2 reaches 95 on the 476th contact
// (in decimal it would be the 475th), the towel's 0.1 on the 951st.
TEST_F(RoomCleaningTest, TheMetersCountMovesOverDirtInFloat) {
  PW_REQUIRE_ASSETS();
  struct Meter {
    const char* name;
    int touch, rubbing, next;
    pw::Vec2 pick;
    std::vector<pw::Vec2> rubAt;  // one spot for each item, meeting only that item
    std::vector<pw::Sprite*> items;
    int dirtPerMove;  // opacity taken off an item by a counted move (negative: added)
    float percentPerMove;
    int contactsToDone;
  };
  playTo(Step::kTouchMop);
  const Meter meters[] = {
      {"mop",
       Step::kTouchMop,
       Step::kMopping,
       Step::kMopLeaving,
       at(room->mop),
       {{140, 336}, {172, 61}, {265, 320}, {294, 39}, {385, 309}, {408, 31}},
       {room->shoe_prints.begin(), room->shoe_prints.end()},
       3,
       0.2f,
       476},
      {"towel",
       Step::kTouchTowel,
       Step::kWiping,
       Step::kBrushComing,
       {805, 210},
       {{427, 208}, {250, 339}, {483, 550}, {740, 463}},
       {room->shoe_dust.begin(), room->shoe_dust.end()},
       1,
       0.1f,
       951},
      {"brush",
       Step::kTouchBrush,
       Step::kBrushing,
       Step::kShoePopupClosing,
       {585, 216},
       {{495, 414}},
       {room->polish_coat},
       -1,
       0.4f,
       250},
  };
  for (const Meter& meter : meters) {
    SCOPED_TRACE(meter.name);
    playTo(meter.touch);
    press(meter.pick);
    ASSERT_EQ(room->step, meter.rubbing);
    drag({900, 700});  // over nothing: not counted
    EXPECT_EQ(room->m.progress_bar->percentage(), 0);
    float percent = 0;
    int contacts = 0;
    for (size_t i = 0; i < meter.items.size() && room->step == meter.rubbing; ++i) {
      pw::Sprite* item = meter.items[i];
      const int start = item->opacity();
      const int counted = meter.dirtPerMove > 0
                              ? (start - room_cleaning_view::kStillDirty) / meter.dirtPerMove + 1
                              : 250;
      for (int k = 0; k < counted; ++k) {
        drag(meter.rubAt[i]);  // the same point each time: it still counts
        ++contacts;
        if (contacts == meter.contactsToDone) break;
        percent += meter.percentPerMove;
        ASSERT_EQ(room->step, meter.rubbing) << "contact " << contacts;
        ASSERT_EQ(room->m.progress_bar->percentage(), percent) << "contact " << contacts;
        ASSERT_EQ(item->opacity(), start - (k + 1) * meter.dirtPerMove) << "contact " << contacts;
      }
      if (contacts == meter.contactsToDone) break;
      // Below 6 an item no longer counts.
      rub(meter.rubAt[i], 3);
      EXPECT_EQ(room->m.progress_bar->percentage(), percent);
      EXPECT_LT(item->opacity(), 6);
    }
    EXPECT_EQ(contacts, meter.contactsToDone);
    EXPECT_EQ(room->step, meter.next);
    release(meter.rubAt.back());
    EXPECT_EQ(room->step, meter.next);  // done: the release returns nothing
  }
  EXPECT_EQ(room->m.progress_bar->percentage(), 100);  // the brush ends full
  EXPECT_EQ(room->polish_coat->opacity(), 255);
  EXPECT_EQ(countEvents("effect", "play", "woosh.mp3"), 0);
}

// A book let go off both its points goes back to its place on the floor of the close-up and can
// be taken up again; the books go back in any order, and the close-up closes after the third.
TEST_F(RoomCleaningTest, ABookDroppedOffItsPointsGoesBackAndBooksGoInAnyOrder) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kBooks);
  struct BookCase {
    int index;  // of popup_books
    pw::Vec2 home, miss, slot;
    bool movesHand;  // to (316, 110) on the return; the others leave it where it is
    int shadow;
    pw::Vec2 done;  // its done particle
  };
  const BookCase books[] = {
      {2, {400, 125}, {300, 420}, {388, 478}, true, 0, {383, 476}},
      {1, {620, 125}, {600, 540}, {551, 594}, false, 1, {551, 591}},
      {3, {516, 125}, {450, 300}, {411, 351}, false, 2, {399, 340}},
  };
  // The three books that fell lie on their sides; the two left on the shelf stand.
  for (int i = 0; i < room_cleaning_view::kBooksInPopup; ++i)
    EXPECT_EQ(std::abs(room->popup_books[i]->rotation()), i == 0 || i == 4 ? 0 : 90) << i;
  for (const BookCase& b : books) {
    SCOPED_TRACE(b.index + 1);
    pw::Sprite* book = room->popup_books[b.index];
    const float lying = book->rotation();
    clearEvents();
    press(b.home);
    EXPECT_EQ(book->opacity(), kit::kDragged);
    EXPECT_EQ(book->rotation(), 0) << "a book taken up is held upright";
    drag(b.miss);
    EXPECT_EQ(at(book), b.miss);
    const pw::Vec2 handBefore = at(room->m.pointer_hand);
    EXPECT_EQ(playedBy([&] { release(b.miss); }), Files{"woosh.mp3"});
    EXPECT_EQ(at(book), b.home);
    EXPECT_EQ(book->rotation(), lying) << "let go, it lies where it fell";
    EXPECT_EQ(book->opacity(), kit::kReady);
    EXPECT_EQ(at(room->m.pointer_hand), b.movesHand ? pw::Vec2(316, 110) : handBefore);
    press(b.home);
    EXPECT_EQ(playedBy([&] { drag(b.slot); }), (Files{"star.mp3", "praise"}));
    EXPECT_EQ(book->opacity(), room_cleaning_view::kInSlot);
    EXPECT_FALSE(room->book_shadows[b.shadow]->isVisible());
    mark();
    release(b.slot);
    expectInFrame(
        0.5, [&] { return countEvents("effect", "play", "coloring_selected.mp3") > 0; },
        "the sparkle sound");
    ASSERT_NE(room->done_particle, nullptr);
    EXPECT_EQ(at(room->done_particle), b.done);
    stepTo(1);
    EXPECT_EQ(at(book), b.slot);
    EXPECT_EQ(book->rotation(), 0) << "it stands in its slot";
    if (b.index != 3) {
      EXPECT_EQ(room->step, Step::kBooks);
    }
  }
  // The third book closed the close-up in its own move; it closes once and opens the shoes.
  EXPECT_EQ(room->popup_books[1]->opacity(), room_cleaning_view::kDone);
  EXPECT_EQ(room->step, Step::kBookshelfClosing);
  // The tidy shelf stands where the untidy one stood, at the same size.
  EXPECT_EQ(room->bookshelf->imageName(), "book-self-1.png");
  EXPECT_EQ(room->bookshelf->boundingBox().size, pw::Size(211, 316));
  expectInFrame(
      2.5, [&] { return room->step == Step::kTouchShoeRack; }, "the shoe rack");
  EXPECT_EQ(room->popup_bookshelf->scaleX(), 0);
}

}  // namespace
}  // namespace level2test

namespace level2test {
namespace {

// The lamp close-up is worked in its order only: old top off, wire mended, new top on. Each piece
// is armed when its fade to 255 ends. A finger already down on the new top while its fade passes
// the drag marker 254 does not take it up: nothing happens until it is lifted.
TEST_F(RoomCleaningTest, TheLampIsMendedInItsOrderAndAHeldFingerWaitsForItsLift) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchBrokenLamp);
  mark();
  EXPECT_EQ(playedBy([&] { press(at(room->broken_lamp)); }), Files{});
  EXPECT_EQ(room->step, Step::kLampPopupOpened);
  frames(1);
  EXPECT_EQ(playedBy([&] { release(pressed); }), Files{"woosh.mp3"});
  EXPECT_EQ(room->step, Step::kTouchBrokenLamp);
  EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(320, 573)) << "the old top comes off first";
  EXPECT_EQ(room->m.pointer_hand->rotation(), 0);

  // While they fade in nothing answers, and the wire and the new top wait for the old top.
  const pw::Vec2 oldTop{484, 546}, wire{520, 442}, newTopHome{758, 224};
  stepTo(0.5);
  for (pw::Vec2 p : {oldTop, wire, newTopHome})
    EXPECT_EQ(playedBy([&] { tapAt(p); }), Files{}) << p.x << ", " << p.y;
  expectInFrame(
      1, [&] { return room->old_lamp_top->opacity() == kit::kReady; }, "the old top");
  EXPECT_EQ(at(room->old_lamp_top), oldTop);
  EXPECT_EQ(playedBy([&] { tapAt(newTopHome); }), Files{});  // not there yet
  // The old top hangs over the wire: a touch on the wire takes the top off, and mends nothing.
  EXPECT_EQ(playedBy([&] { tapAt(wire); }), Files{"Button_Drop_Sound.mp3"});
  EXPECT_EQ(room->old_lamp_top->opacity(), room_cleaning_view::kUsed);
  EXPECT_EQ(room->lamp_wire->imageName(), "popup-lamp-wire-1.png");
  EXPECT_EQ(playedBy([&] { tapAt(oldTop); }), Files{});  // taken off once
  mark();
  wait(1.1);
  EXPECT_NE(room->old_lamp_top->opacity(), kit::kReady);  // its fade ends at 254, not armed

  // The close-up opens once: a touch on the broken lamp's place while it is open brings nothing
  // back.
  EXPECT_EQ(playedBy([&] { tapAt(at(room->broken_lamp)); }), Files{});
  wait(1.1);
  EXPECT_EQ(at(room->old_lamp_top), pw::Vec2(1300, 546));
  EXPECT_NE(room->old_lamp_top->opacity(), kit::kReady);

  ASSERT_EQ(room->lamp_wire->opacity(), kit::kReady);
  EXPECT_EQ(playedBy([&] { tapAt(wire); }), Files{"cable_repair.mp3"});
  EXPECT_EQ(room->lamp_wire->imageName(), "popup-lamp-wire-2.png");
  EXPECT_EQ(room->lamp_wire->opacity(), room_cleaning_view::kUsed);
  EXPECT_EQ(at(room->electric_particle), pw::Vec2(520, 501));
  EXPECT_EQ(at(room->sparkle_particle), pw::Vec2(520, 501));
  EXPECT_EQ(playedBy([&] { tapAt(wire); }), Files{});  // mended once

  // The finger goes down on the new top's way home while it fades in and stays there, moving,
  // while the fade runs and ends: it comes in by way of 253 and never shows 254 on the way.
  mark();
  stepTo(0.5);
  press(newTopHome);
  bool passed254 = false;
  while (sinceMark() < 1.2) {
    frames(1);
    passed254 = passed254 || room->new_lamp_top->opacity() == kit::kDragged;
    drag(kLampTopDrop);
  }
  EXPECT_FALSE(passed254);
  EXPECT_EQ(at(room->new_lamp_top), newTopHome);
  EXPECT_EQ(room->new_lamp_top->opacity(), kit::kReady);
  EXPECT_EQ(playedBy([&] { release(kLampTopDrop); }), Files{});
  EXPECT_EQ(at(room->new_lamp_top), newTopHome);

  // Taken up afresh and let go off its points it goes back without a sound.
  EXPECT_EQ(playedBy([&] { press(newTopHome); }), Files{"Button_Drop_Sound.mp3"});
  EXPECT_EQ(room->new_lamp_top->opacity(), kit::kDragged);
  EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(393, 601));
  drag({700, 300});
  EXPECT_EQ(at(room->new_lamp_top), pw::Vec2(700, 300));
  EXPECT_EQ(playedBy([&] { release({700, 300}); }), Files{});
  EXPECT_EQ(at(room->new_lamp_top), newTopHome);
  EXPECT_EQ(room->new_lamp_top->opacity(), kit::kReady);
  EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(514, 218));

  press(newTopHome);
  EXPECT_EQ(playedBy([&] { drag(kLampTopDrop); }), (Files{"praise", "coloring_selected.mp3"}));
  EXPECT_EQ(at(room->new_lamp_top), pw::Vec2(512, 512));
  EXPECT_EQ(room->new_lamp_top->opacity(), room_cleaning_view::kDone);
  EXPECT_FALSE(room->m.pointer_hand->isVisible());
  EXPECT_EQ(room->m.pointer_hand->rotation(), 100);
  mark();
  release(kLampTopDrop);
  expectInFrame(
      1, [&] { return room->lamp->isVisible(); }, "the lamp stands");
  EXPECT_FALSE(room->broken_lamp->isVisible());
  EXPECT_FALSE(room->lamp_shadow->isVisible());
  expectInFrame(
      2, [&] { return room->step == Step::kTouchPillowOne; }, "pillow 1");
  EXPECT_TRUE(room->m.pointer_hand->isVisible());
  EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(521, 382));
}

// While the lamp is mended the step stays at the broken lamp, and its box, kept while it is
// hidden, holds pillow 1 and the lower pole. Touches there, at any moment of the repair, open
// nothing again: the close-up closes for good with the fitted top, the old top is never seen
// again, and the level goes on to its end.
TEST_F(RoomCleaningTest, TheLampCloseUpOpensOnceWhateverIsTouchedOnTheLamp) {
  PW_REQUIRE_ASSETS();
  const pw::Vec2 oldTop{484, 546}, wire{520, 442}, newTopHome{758, 224};
  const pw::Vec2 lowerPole{430, 260}, pillow1{520, 302};
  auto oldTopSeen = [&] {
    const pw::Sprite* top = room->old_lamp_top;
    return top->isVisible() && top->scale() > 0 && top->positionX() < 1024;
  };
  auto takeOffTheOldTop = [&] {
    tapAt(at(room->broken_lamp));
    wait(1.1);
    tapAt(oldTop);
  };
  auto fitTheNewTop = [&] {
    takeOffTheOldTop();
    wait(1.1);
    tapAt(wire);
    wait(1.1);
    press(newTopHome);
    drag(kLampTopDrop);
    release(kLampTopDrop);
  };
  const struct {
    const char* what;
    std::function<void()> play;
  } cases[] = {
      {"a tap on the lower pole after the old top is off",
       [&] {
         takeOffTheOldTop();
         wait(0.5);
         tapAt(lowerPole);
         wait(1.1);
         EXPECT_EQ(at(room->old_lamp_top), pw::Vec2(1300, 546));
         EXPECT_NE(room->old_lamp_top->opacity(), kit::kReady);
         tapAt(wire);
         wait(1.1);
         press(newTopHome);
         drag(kLampTopDrop);
         release(kLampTopDrop);
       }},
      {"a tap on the mended pole after the fit",
       [&] {
         fitTheNewTop();
         wait(0.5);
         tapAt(lowerPole);
       }},
      {"pillow 1 dragged just after the fit",
       [&] {
         fitTheNewTop();
         wait(0.2);
         press(pillow1);
         drag({571, 392});
         release({571, 392});
       }},
      {"pillow 1 dragged just before the close-up closes",
       [&] {
         fitTheNewTop();
         wait(0.9);
         press(pillow1);
         wait(0.2);
         drag({571, 392});
         release({571, 392});
       }},
  };
  for (const auto& c : cases) {
    room = restart<room_cleaning_view>("room_cleaning_view");
    ASSERT_TRUE(room);
    steps.clear();
    playTo(Step::kTouchBrokenLamp);
    c.play();
    ASSERT_TRUE(reach(Step::kTouchPillowOne)) << c.what;
    wait(1.1);
    for (const pw::Node* n : {room->lamp_popup, room->chain_popup, room->lamp_wire,
                              room->new_lamp_top, room->m.popup_dimmer})
      EXPECT_EQ(n->scale(), 0) << c.what;
    EXPECT_FALSE(oldTopSeen()) << c.what;
    EXPECT_TRUE(room->lamp->isVisible()) << c.what;
    EXPECT_FALSE(room->broken_lamp->isVisible()) << c.what;
    EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(521, 382)) << c.what;
    playTo(Step::kFinished);
    EXPECT_FALSE(oldTopSeen()) << c.what;
    EXPECT_EQ(room->lamp_popup->scale(), 0) << c.what;
  }
}

// A tool let go before its task is done goes home at once with the woosh (the mop stays where it
// was let go), the hand moves to the step's hint and the step waits for the tool again; the
// scrubbing tools' sound stops and the next touch starts a new one.
TEST_F(RoomCleaningTest, ToolsLetGoEarlyReturnWithTheWoosh) {
  PW_REQUIRE_ASSETS();
  struct ReturnCase {
    const char* what;
    int touch;
    pw::Sprite* room_cleaning_view::*tool;
    pw::Vec2 pick, miss;
    bool staysWhereLetGo;
    pw::Vec2 hint;
    float rotation;
    unsigned room_cleaning_view::*sound;  // null: no scrub sound
  };
  using V = room_cleaning_view;
  const ReturnCase rows[] = {
      {"mop",
       Step::kTouchMop,
       &V::mop,
       {600, 246},
       {800, 500},
       true,
       {184, 190},
       0,
       &V::scrub_sound_id},
      {"towel",
       Step::kTouchTowel,
       &V::polish_towel,
       {805, 210},
       {800, 500},
       false,
       {651, 217},
       0,
       &V::scrub_sound_id},
      {"brush",
       Step::kTouchBrush,
       &V::polish_brush,
       {585, 216},
       {800, 600},
       false,
       {617, 340},
       100,
       &V::brush_sound_id},
      {"pillow 1",
       Step::kTouchPillowOne,
       &V::pillow_1,
       {520, 302},
       {300, 500},
       false,
       {521, 382},
       100,
       nullptr},
      {"pillow 2",
       Step::kTouchPillowTwo,
       &V::pillow_2,
       {800, 314},
       {900, 600},
       false,
       {807, 405},
       100,
       nullptr},
  };
  for (const ReturnCase& r : rows) {
    SCOPED_TRACE(r.what);
    playTo(r.touch);
    pw::Sprite* tool = room->*r.tool;
    const float percent = room->m.progress_bar->percentage();
    press(r.pick);
    ASSERT_EQ(room->step, r.touch + 1);
    const unsigned id = r.sound ? room->*r.sound : 0;
    drag(r.miss);
    EXPECT_EQ(at(tool), r.miss);
    clearEvents();
    EXPECT_EQ(playedBy([&] { release(r.miss); }), Files{"woosh.mp3"});
    EXPECT_EQ(room->step, r.touch);
    EXPECT_EQ(at(tool), r.staysWhereLetGo ? r.miss : r.pick);
    EXPECT_EQ(at(room->m.pointer_hand), r.hint);
    EXPECT_EQ(room->m.pointer_hand->rotation(), r.rotation);
    EXPECT_EQ(room->m.progress_bar->percentage(), percent);
    if (r.sound) {
      const auto stops =
          findEvents("effect", [](const pwtest::Event& e) { return e.op == "stop"; });
      ASSERT_EQ(stops.size(), 1u);
      EXPECT_EQ(stops[0].args, std::to_string(id));
      press(at(tool));
      EXPECT_NE(room->*r.sound, id);
      release(at(tool));
    }
    drag(r.pick);  // a move without a touch on the tool moves nothing
    EXPECT_EQ(at(tool), r.staysWhereLetGo ? r.miss : r.pick);
  }
}

// The touch that stands the vase up also takes up pillow 2 when the finger is in its box too.
// (The pack's pictures keep them apart; here pillow 2 is moved onto the vase.)
TEST_F(RoomCleaningTest, TheVaseTapAlsoTakesUpPillowTwoUnderTheSameFinger) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchVase);
  room->pillow_2->setPosition(at(room->vase_knocked));
  EXPECT_EQ(playedBy([&] { press(at(room->vase_knocked)); }),
            (Files{"Button_Drop_Sound.mp3", "praise", "star.mp3", "Button_Drop_Sound.mp3"}));
  EXPECT_EQ(room->step, Step::kDragPillowTwo);
  EXPECT_TRUE(room->vase_upright->isVisible());
  EXPECT_EQ(at(room->m.pointer_hand), pw::Vec2(704, 472));
}

TEST_F(RoomCleaningTest, RoutinesOutOfRangeDoNothing) {
  PW_REQUIRE_ASSETS();
  for (int n : {0, 13, 20, -1, 100}) {
    EXPECT_EQ(playedBy([&] { room->tool_manage(n); }), Files{}) << n;
    EXPECT_EQ(room->step, Step::kOpening);
    EXPECT_FALSE(room->m.pointer_hand->isVisible());
  }
  frames(1);
  EXPECT_EQ(room->m.progress_bar->percentage(), 0);
  EXPECT_EQ(next_level, 0);
}

}  // namespace
}  // namespace level2test

namespace level2test {
namespace {

// Level selection opens the level once "level2" is stored; entering it stores "level3".
class RoomCleaningEntry : public leveltest::LevelTest {};

TEST_F(RoomCleaningEntry, LevelSelectionOpensItAndItUnlocksLevelThree) {
  PW_REQUIRE_ASSETS();
  pw::Settings::instance().setBool("level2", true);
  auto* screen = start<level_screen>("level_screen");
  ASSERT_NE(screen, nullptr);
  stepTo(1);
  EXPECT_FALSE(pw::Settings::instance().getBool("level3"));
  const pw::Rect box = screen->level_icons[1]->boundingBox();
  tap(box.midX(), box.midY());
  stepTo(1.6);
  EXPECT_EQ(runningClass(), "room_cleaning_view");
  EXPECT_TRUE(pw::Settings::instance().getBool("level3"));
}

}  // namespace
}  // namespace level2test

namespace level2test {
namespace {

// Each task's last touch hands over to the next through timed sequences: the next step opens in
// the frame of its time, with the hand shown at its hint and the tools in their places.
TEST_F(RoomCleaningTest, EachTaskOpensTheNextInTheFrameOfItsTimeWithHandAndToolsInPlace) {
  PW_REQUIRE_ASSETS();
  struct Place {
    const char* what;
    const pw::Node* node;
    pw::Vec2 at;
  };
  using Moves = std::function<void()>;
  const struct {
    int from;
    Moves last;  // the touches that end the task; the time counts from the end of these
    double after;
    int opens;
    pw::Vec2 hand;
    float rotation;
    std::vector<Place> places;
  } rows[] = {
      {Step::kTouchMop,
       [&] {
         press(at(room->mop));
         rub({210, 190}, 84);
         rubWhile(Step::kMopping, {340, 180}, 100);
       },
       2,
       Step::kTouchBookshelf,
       {182, 416},
       0,
       {{"mop", room->mop, {1200, 246}},
        {"meter back", room->m.progress_back, {-50, 387}},
        {"meter", room->m.progress_bar, {-50, 198}}}},
      {Step::kTouchShoeRack,
       [&] { press(at(room->shoe_rack)); },
       1,
       Step::kTouchDirtyShoes,
       {512, 286},
       0,
       {{"dirty shoes", room->dirty_shoes, {626, 286}}}},
      {Step::kTouchDirtyShoes,
       [&] { press(at(room->dirty_shoes)); },
       1.5,
       Step::kTouchTowel,
       {651, 217},
       0,
       {{"towel", room->polish_towel, {805, 210}}}},
      {Step::kTouchTowel,
       [&] {
         press(at(room->polish_towel));
         rub({388, 311}, 250);
         rubWhile(Step::kWiping, {561, 469}, 300);
       },
       3,
       Step::kTouchBrush,
       {617, 340},
       100,
       {{"towel", room->polish_towel, {1200, 210}},
        {"brush", room->polish_brush, {585, 216}},
        {"cream", room->polish_cream, {778, 171}},
        {"meter back", room->m.progress_back, {40, 387}},
        {"meter", room->m.progress_bar, {20, 198}}}},
      {Step::kTouchBrush,
       [&] {
         press(at(room->polish_brush));
         rubWhile(Step::kBrushing, {495, 414}, 300);
       },
       2,
       Step::kTouchBrokenLamp,
       {438, 363},
       100,
       {{"brush", room->polish_brush, {1200, 216}},
        {"cream", room->polish_cream, {1200, 171}},
        {"meter back", room->m.progress_back, {-40, 387}},
        {"meter", room->m.progress_bar, {-40, 198}}}},
  };
  for (const auto& row : rows) {
    playTo(row.from);
    SCOPED_TRACE(testing::Message() << "step " << row.from);
    frames(1);
    row.last();
    mark();
    release(pressed);
    ASSERT_NE(room->step, row.from);
    expectInFrame(
        row.after, [&] { return room->step == row.opens; }, "the next step");
    EXPECT_TRUE(room->m.pointer_hand->isVisible());
    EXPECT_EQ(at(room->m.pointer_hand), row.hand);
    EXPECT_EQ(room->m.pointer_hand->rotation(), row.rotation);
    for (const Place& p : row.places) EXPECT_EQ(at(p.node), p.at) << p.what;
  }
}

}  // namespace
}  // namespace level2test
