// The robot repair's tasks by touches: the marker and hint each task leaves, the order the markers
// enforce (the hand before the horn, the hammer while it slides in, the cover before full size,
// the wires), pieces let go off their places, cells over the wrong bay, and the dusting meter's
// exact count in float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/game/level6_fixture.h"

namespace level6test {
namespace {

using Piece = pw::Sprite* robot_view::*;

// After each task as played (a tap takes one frame, a drag none): its piece's marker and where
// the hand points next.
struct AfterTask {
  Task task;
  Piece piece;
  int marker;
  pw::Vec2 hint;
};
const AfterTask kAfter[] = {
    {kWorkbench, &robot_view::bg1_robot, 254, {222, 249}},
    {kHorn, &robot_view::left_horn_dropped, 253, {701, 154}},
    {kHand, &robot_view::hand_dropped, 253, {349, 134}},
    {kHammer, &robot_view::hammer, 254, {442, 357}},
    {kChest, &robot_view::bg2_robot_part, 254, {154, 489}},
    // The cover keeps 235 until its fade ends; the board's lasts until its fade's next step.
    {kCover, &robot_view::popup_part, 235, {191, 534}},
    {kBoard, &robot_view::popup_part, 253, {570, 298}},
    {kOldBulbOne, &robot_view::bulb_1_old, 254, {405, 120}},
    {kNewBulbOne, &robot_view::bulb_1_new, 253, {405, 578}},
    {kOldBulbTwo, &robot_view::bulb_2_old, 254, {405, 120}},
    {kNewBulbTwo, &robot_view::bulb_2_new, 253, {247, 528}},
    {kBlueWire, &robot_view::blue_wire, 254, {457, 429}},
    {kRedWire, &robot_view::red_wire, 250, {623, 529}},
    {kBattery, &robot_view::red_wire, 252, {731, 486}},
    {kDusting, &robot_view::cell_circuit, 253, {531, 524}},
    {kEmptyCellOne, &robot_view::empty_cell_1, 253, {376, 544}},
    {kEmptyCellTwo, &robot_view::empty_cell_2, 254, {758, 475}},
    {kFreshCellOne, &robot_view::cell1, 253, {758, 475}},
    {kFreshCellTwo, &robot_view::cell2, 253, {374, 440}},
};

TEST_F(RobotTest, EachTaskLeavesItsMarkerAndPointsTheHandOn) {
  PW_REQUIRE_ASSETS();
  for (const AfterTask& row : kAfter) {
    SCOPED_TRACE(testing::Message() << "task " << row.task);
    play(row.task);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(opacity(robot->*row.piece), row.marker);
    EXPECT_EQ(at(robot->m.pointer_hand), row.hint);
  }
  // The repaired pieces are where and what they should be.
  EXPECT_EQ(at(robot->left_horn), pw::Vec2(427, 458));
  EXPECT_EQ(at(robot->robot_hand), pw::Vec2(625, 235));
  EXPECT_EQ(opacity(robot->leg_straight), 255);
  EXPECT_EQ(opacity(robot->leg_bent), 0);
  EXPECT_EQ(robot->blue_wire->imageName(), "blue-wire-2.png");
  EXPECT_EQ(robot->red_wire->imageName(), "red-wire-2.png");
  EXPECT_EQ(at(robot->bulb_1_new), pw::Vec2(662, 274));
  EXPECT_EQ(at(robot->bulb_2_new), pw::Vec2(496, 566));
  EXPECT_EQ(at(robot->cell1), pw::Vec2(563, 417));
  EXPECT_EQ(at(robot->cell2), pw::Vec2(435, 417));
}

// The cover's marker holds while it flies off: the board opens only when the cover's fade ends,
// 1.2 s after the tap, not while the cover is still on its way. A board opened then arms the
// first bulb when its own fade ends.
TEST_F(RobotTest, TheBoardOpensOnlyOnceTheCoverIsOff) {
  PW_REQUIRE_ASSETS();
  playThrough(kChest);
  waitFor([&] { return robot->popup_part->scale() == u(); }, "the full-size chest");
  const pw::Vec2 cover = at(robot->popup_part), board = at(robot->popup_board);
  mark();
  down(cover.x, cover.y);
  EXPECT_EQ(opacity(robot->popup_part), robot_view::kCoverMoving);
  stepFrames(1);
  up(cover.x, cover.y);
  clearEvents();
  while (sinceMark() + 2 * kOneFrame < 1.2) {
    tapAt(board);
    ASSERT_EQ(countEvents("effect", "play", "pop_up_open.mp3"), 0)
        << "the board opened " << sinceMark() << " s after the cover was tapped";
  }
  expectInFrame(
      1.2, [&] { return opacity(robot->popup_part) == robot_view::kDone; }, "the cover off");
  tapAt(board);
  EXPECT_EQ(countEvents("effect", "play", "pop_up_open.mp3"), 1) << "the board opens at once";
  stepTo(sinceMark() + 2);
  EXPECT_EQ(opacity(robot->popup_part), robot_view::kPlaced);
  clearEvents();
  tapAt(at(robot->bulb_1_old));
  EXPECT_EQ(countEvents("effect", "play", "click_2.mp3"), 1);
}

// The chest's close-up covers the workbench: while it is open the bench pieces under it take no
// touch, whichever of them is armed, and the hand stays where the close-up's hint put it.
TEST_F(RobotTest, TheBenchUnderTheChestTakesNoTouch) {
  PW_REQUIRE_ASSETS();
  const struct {
    const char* piece;
    Task after;
    Piece touched;
    Piece place;  // where it would be dragged (null: a tap)
  } cases[] = {
      {"the horn", kWorkbench, &robot_view::left_horn_dropped, &robot_view::left_horn_shadow},
      {"the hand", kHorn, &robot_view::hand_dropped, &robot_view::hand_shadow},
      {"the hammer", kHand, &robot_view::hammer, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    restart();
    playThrough(c.after);
    waitReady(robot->*c.touched, c.piece);
    play(kChest);
    stepTo(sinceMark() + 1.2);
    const pw::Vec2 hint = at(robot->m.pointer_hand);
    const pw::Vec2 from = at(robot->*c.touched);
    clearEvents();
    if (c.place)
      drag(from, at(robot->*c.place));
    else
      tapAt(from);
    EXPECT_TRUE(findEvents("effect").empty());
    EXPECT_EQ(at(robot->m.pointer_hand), hint);
    EXPECT_EQ(opacity(robot->*c.touched), kit::kReady);
  }
}

TEST_F(RobotTest, TheDroppedHandWaitsForTheHorn) {
  PW_REQUIRE_ASSETS();
  playThrough(kWorkbench);
  stepTo(sinceMark() + 2.5);
  clearEvents();
  tapAt(at(robot->hand_dropped));
  EXPECT_EQ(opacity(robot->hand_dropped), robot_view::kDormant);
  EXPECT_TRUE(robot->hand_dropped->isVisible());
  EXPECT_EQ(countEvents("effect", "play", "Button_Drop_Sound.mp3"), 0);
}

// The horn can be taken only when its fade ends, in the frame the hand's fade to 245 ends too, so
// even the quickest horn arms the hand for good.
TEST_F(RobotTest, TheQuickestHornStillArmsTheHand) {
  PW_REQUIRE_ASSETS();
  play(kWorkbench);
  waitReady(robot->left_horn_dropped, "the dropped horn");
  EXPECT_EQ(opacity(robot->hand_dropped), robot_view::kDormant);
  drag(at(robot->left_horn_dropped), at(robot->left_horn_shadow));
  stepTo(sinceMark() + 1);
  EXPECT_EQ(opacity(robot->hand_dropped), kit::kReady);
}

TEST_F(RobotTest, TheHammerReactsOnlyOnceItHasSlidIn) {
  PW_REQUIRE_ASSETS();
  playThrough(kHand);
  mark();
  clearEvents();
  stepTo(0.5);
  tapAt(at(robot->hammer));
  EXPECT_EQ(countEvents("effect", "play", "hammer.mp3"), 0) << "still sliding in";
  stepTo(1);
  tapAt(at(robot->hammer));
  EXPECT_EQ(countEvents("effect", "play", "hammer.mp3"), 1);
  // It beats three times, the leg turns straight, and 1.3 s on it leaves again.
  stepTo(2.3);
  EXPECT_EQ(opacity(robot->leg_straight), 255);
  stepTo(3.3);
  EXPECT_EQ(at(robot->hammer), pw::Vec2(-100, 122));
}

TEST_F(RobotTest, TheCoverComesOffOnlyWhenTheChestIsFullSize) {
  PW_REQUIRE_ASSETS();
  playThrough(kChest);
  mark();
  clearEvents();
  stepTo(0.5);
  tapAt({512, 384});
  EXPECT_EQ(opacity(robot->popup_part), kit::kReady);
  EXPECT_EQ(countEvents("effect", "play", "change2_2.mp3"), 0);
  stepTo(1);
  tapAt({512, 384});
  EXPECT_EQ(countEvents("effect", "play", "change2_2.mp3"), 1);
}

// The blue wire waits for the second bulb, the red for the blue; a repaired wire stays repaired.
TEST_F(RobotTest, TheWiresAreRepairedInTheirOrderOnce) {
  PW_REQUIRE_ASSETS();
  playThrough(kNewBulbOne);
  clearEvents();
  tapAt(at(robot->blue_wire));
  tapAt(at(robot->red_wire));
  EXPECT_EQ(countEvents("effect", "play", "cable_repair.mp3"), 0) << "a bulb still missing";
  play(kOldBulbTwo);
  play(kNewBulbTwo);
  tapAt(at(robot->red_wire));
  EXPECT_EQ(opacity(robot->red_wire), kit::kReady) << "the blue one first";
  tapAt(at(robot->blue_wire));
  tapAt(at(robot->blue_wire));
  EXPECT_EQ(countEvents("effect", "play", "cable_repair.mp3"), 1);
  EXPECT_EQ(at(robot->blue_wire), pw::Vec2(316, 385));
  mark();
  tapAt(at(robot->red_wire));
  tapAt(at(robot->red_wire));
  EXPECT_EQ(countEvents("effect", "play", "cable_repair.mp3"), 2);
  EXPECT_EQ(at(robot->red_wire), pw::Vec2(490, 333));
  expectInFrame(
      0.5, [&] { return countEvents("effect", "play", "pop_up_close.mp3") == 1; },
      "the board closing");
  EXPECT_TRUE(robot->m.popup_dimmer->isVisible()) << "the battery's close-up stays behind it";
  stepTo(1.5);
  EXPECT_EQ(opacity(robot->red_wire), robot_view::kPlaced);
  EXPECT_EQ(robot->circuit_board->scale(), 0);
}

// A piece let go away from its place: the bulbs, the towel and the fresh cells ease home over
// 0.3 s with the return sound and the hand hidden until then; the horn and the hand go back at
// once and silently.
struct LetGo {
  const char* what;
  Task after;
  Piece grab;    // what the finger takes
  Piece piece;   // what it carries
  Piece marker;  // what keeps its step
  pw::Vec2 off;  // where it is let go
  pw::Vec2 home;
  pw::Vec2 hint;
  bool eased;
};
class LetGoOffTarget : public RobotTest, public testing::WithParamInterface<LetGo> {};

TEST_P(LetGoOffTarget, GoesHomeReady) {
  PW_REQUIRE_ASSETS();
  const LetGo& c = GetParam();
  playThrough(c.after);
  ASSERT_FALSE(HasFatalFailure());
  pw::Sprite* piece = robot->*c.piece;
  pw::Sprite* marker = robot->*c.marker;
  if (c.piece == &robot_view::towel) {
    takeTowel();
  } else {
    waitReady(robot->*c.grab, c.what);
    const pw::Vec2 from = at(robot->*c.grab);
    down(from.x, from.y);
  }
  move(c.off.x, c.off.y);
  EXPECT_EQ(opacity(marker), kit::kDragged);
  clearEvents();
  mark();
  up(c.off.x, c.off.y);
  EXPECT_EQ(at(robot->m.pointer_hand), c.hint);
  if (c.eased) {
    EXPECT_EQ(countEvents("effect", "play", "return_tool.mp3"), 1);
    EXPECT_FALSE(robot->m.pointer_hand->isVisible());
    stepTo(0.3);
    EXPECT_TRUE(robot->m.pointer_hand->isVisible());
  } else {
    EXPECT_TRUE(findEvents("effect").empty());
    EXPECT_FALSE(piece->isVisible());
    EXPECT_TRUE(marker->isVisible());
  }
  EXPECT_EQ(at(piece), c.home);
  EXPECT_EQ(opacity(marker), kit::kReady);
}
INSTANTIATE_TEST_SUITE_P(Pieces, LetGoOffTarget,
                         testing::Values(LetGo{"horn",
                                               kWorkbench,
                                               &robot_view::left_horn_dropped,
                                               &robot_view::left_horn,
                                               &robot_view::left_horn_dropped,
                                               {150, 600},
                                               {274, 223},
                                               {222, 249},
                                               false},
                                         LetGo{"hand",
                                               kHorn,
                                               &robot_view::hand_dropped,
                                               &robot_view::robot_hand,
                                               &robot_view::hand_dropped,
                                               {850, 600},
                                               {773, 132},
                                               {701, 154},
                                               false},
                                         LetGo{"first bulb",
                                               kOldBulbOne,
                                               &robot_view::bulb_1_new,
                                               &robot_view::bulb_1_new,
                                               &robot_view::bulb_1_new,
                                               {200, 100},
                                               {512, 66},
                                               {405, 120},
                                               true},
                                         LetGo{"second bulb",
                                               kOldBulbTwo,
                                               &robot_view::bulb_2_new,
                                               &robot_view::bulb_2_new,
                                               &robot_view::bulb_2_new,
                                               {800, 100},
                                               {512, 66},
                                               {405, 120},
                                               true},
                                         LetGo{"towel",
                                               kBattery,
                                               &robot_view::towel,
                                               &robot_view::towel,
                                               &robot_view::cell_circuit,
                                               {750, 650},
                                               {850, 369},
                                               {731, 486},
                                               true},
                                         LetGo{"first cell",
                                               kEmptyCellTwo,
                                               &robot_view::cell1,
                                               &robot_view::cell1,
                                               &robot_view::cell1,
                                               {800, 650},
                                               {827, 393},
                                               {758, 475},
                                               true},
                                         LetGo{"second cell",
                                               kFreshCellOne,
                                               &robot_view::cell2,
                                               &robot_view::cell2,
                                               &robot_view::cell2,
                                               {800, 650},
                                               {827, 393},
                                               {758, 475},
                                               true}),
                         [](const testing::TestParamInfo<LetGo>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// Each fresh cell snaps only into its own bay: carried round over the other bay it stays in hand
// and goes home when let go.
TEST_F(RobotTest, AFreshCellOverTheWrongBayDoesNotSnap) {
  PW_REQUIRE_ASSETS();
  playThrough(kEmptyCellTwo);
  waitReady(robot->cell1, "the first fresh cell");
  const std::vector<pw::Vec2> aroundToBayTwo = {{827, 393}, {827, 700}, {435, 700}, {435, 417}};
  const std::vector<pw::Vec2> aroundToBayOne = {{827, 393}, {827, 700}, {563, 700}, {563, 417}};
  auto carry = [&](const std::vector<pw::Vec2>& path) {
    down(path[0].x, path[0].y);
    for (size_t i = 1; i < path.size(); ++i)
      for (int k = 1; k <= 20; ++k) {
        const pw::Vec2 p = path[i - 1] + (path[i] - path[i - 1]) * (k / 20.0f);
        move(p.x, p.y);
      }
  };
  carry(aroundToBayTwo);
  EXPECT_EQ(opacity(robot->cell1), kit::kDragged);
  up(435, 417);
  stepTo(sinceMark() + 0.4);
  EXPECT_EQ(at(robot->cell1), pw::Vec2(827, 393));
  EXPECT_EQ(opacity(robot->cell1), kit::kReady);
  play(kFreshCellOne);
  waitReady(robot->cell2, "the second fresh cell");
  carry(aroundToBayOne);
  EXPECT_EQ(opacity(robot->cell2), kit::kDragged);
  EXPECT_EQ(at(robot->cell1), pw::Vec2(563, 417)) << "the first cell stays in its bay";
  up(563, 417);
  stepTo(sinceMark() + 0.4);
  EXPECT_EQ(at(robot->cell2), pw::Vec2(827, 393));
  EXPECT_FALSE(robot->robot_skeleton->isVisible()) << "the story waits for the second cell";
}

// 125 counted rubs take each dust image from 255 to 5; the 500 rubs of 0.19 percent, added up in
// float, reach 95 exactly on the last one (in double they would end just below it).
TEST_F(RobotTest, TheDustingEndsOnTheFiveHundredthRub) {
  PW_REQUIRE_ASSETS();
  playThrough(kBattery);
  takeTowel();
  rub(0, 130);
  EXPECT_EQ(opacity(robot->dust[0]), 5) << "the last 5 rubs did not count";
  float sum = 0;
  for (int i = 0; i < 125; ++i) sum += robot_view::kDustStep;
  EXPECT_EQ(percent(), sum);
  rub(1, 125);
  rub(2, 125);
  rub(3, 124);
  EXPECT_LT(percent(), 95) << "499 rubs";
  EXPECT_EQ(opacity(robot->cell_circuit), kit::kDragged);
  EXPECT_EQ(opacity(robot->dust[3]), 7);
  clearEvents();
  rub(3, 1);
  EXPECT_EQ(percent(), 100);
  EXPECT_EQ(opacity(robot->cell_circuit), robot_view::kPlaced);
  EXPECT_EQ(countEvents("effect", "play", "star.mp3"), 1);
  EXPECT_EQ(countEvents("effect", "stop", ""), 1);
  rub(3, 5);
  EXPECT_EQ(countEvents("effect", "play", "star.mp3"), 1) << "done: the towel is away";
}

// The finish comes once, on the rub that reaches 95, even when that rub is on the first image
// and the three after it are checked in the same move.
TEST_F(RobotTest, TheDustingFinishRunsOnce) {
  PW_REQUIRE_ASSETS();
  playThrough(kBattery);
  takeTowel();
  for (int image = 1; image < robot_view::kDusts; ++image) rub(image, 125);
  rub(0, 124);
  clearEvents();
  rub(0, 1);
  for (const char* sound : {"coloring_selected.mp3", "star.mp3"})
    EXPECT_EQ(countEvents("effect", "play", sound), 1) << sound;
  EXPECT_EQ(findEvents("effect",
                       [](const pwtest::Event& e) {
                         return e.op == "play" && e.name != "coloring_selected.mp3" &&
                                e.name != "star.mp3";
                       })
                .size(),
            1u)
      << "one praise";
}

// The rubbing sound waits paused until the first counted rub, then plays on while the towel is
// off the dust; letting go stops it and keeps the dust and the meter, and the next pick-up goes
// on from there.
TEST_F(RobotTest, LettingGoOfTheTowelKeepsTheDusting) {
  PW_REQUIRE_ASSETS();
  playThrough(kBattery);
  takeTowel();
  EXPECT_EQ(countEvents("effect", "pause", ""), 1);
  rub(2, 50);
  move(750, 650);
  move(760, 650);
  EXPECT_EQ(countEvents("effect", "pause", ""), 1) << "still playing off the dust";
  EXPECT_EQ(countEvents("effect", "stop", ""), 0);
  const float kept = percent();
  up(760, 650);
  EXPECT_EQ(countEvents("effect", "stop", ""), 1);
  stepTo(sinceMark() + 0.4);
  EXPECT_EQ(percent(), kept);
  EXPECT_EQ(opacity(robot->dust[2]), 155);
  takeTowel();
  rub(2, 75);
  EXPECT_EQ(opacity(robot->dust[2]), 5);
  for (int image : {0, 1, 3}) rub(image, 125);
  EXPECT_EQ(percent(), 100);
  EXPECT_EQ(opacity(robot->cell_circuit), robot_view::kPlaced);
}

}  // namespace
}  // namespace level6test
