// The doctor on the fixed clock: the story to the frame, the whole task machine played by touches
// in order, every waiting step ended in the frame of its time, and the edges of the tasks: drops
// beside their targets, the first move that lands a drop, the skin spots in every order, germs
// tapped twice or together, pieces touched before their fade-in is over, and the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/core/ref.h"
#include "tests/game/level3_fixture.h"

namespace level3test {
namespace {

using Files = std::vector<std::string>;

// The effects played while `touch` runs (it must not run a frame), a praise clip as "praise".
class DoctorTasks : public DoctorTest {
 protected:
  Files playedBy(const std::function<void()>& touch) {
    return playsOf(touch, [](const pwtest::Event& e) {
      return praiseClips().count(e.name) ? "praise" : e.name;
    });
  }
  // A node's place in the scene's drawing order.
  std::ptrdiff_t drawnAt(const pw::Node* node) const {
    const auto& order = doctor->children();
    return std::find(order.begin(), order.end(), node) - order.begin();
  }
};

TEST_F(DoctorTasks, TheStoryRunsToTheFrameAndNoTaskReactsBeforeTwelveSeconds) {
  PW_REQUIRE_ASSETS();
  stepTo(5);
  // The HUD works from the start; the boy does not answer yet.
  EXPECT_EQ(playedBy([&] { tapAt({980, 43}); }), Files{"button_touch.mp3"});
  EXPECT_EQ(bridge().callsOf("moreApps").size(), 1u);
  EXPECT_EQ(playedBy([&] { tapAt(centre(doctor->itching_boy_skeleton)); }), Files{});
  EXPECT_EQ(doctor->step, Step::kStory);
  EXPECT_FALSE(doctor->body_rash->isVisible());

  // The boy's line is complete at 6 s, the mother's 3.4 s after her typing starts at 8.1 s; the
  // last letter typed is kept.
  pw::Label* first = doctor->m.story_label;
  pw::Label* second = doctor->story_label_second;
  expectInFrame(
      6, [&] { return doctor->current_letter == first->letterAt(49); }, "the boy's last letter");
  stepTo(6.2);
  EXPECT_FALSE(doctor->isScheduled<&doctor_view::type>());
  // The mother talks from the frame after her line starts for 2.81 s, then breathes again at
  // her talking time scale.
  auto talking = [&] {
    return doctor->mother_skeleton->currentAnimation() == "doctor-view-mother-talking";
  };
  stepTo(8.1 - kOneFrame);
  EXPECT_FALSE(talking());
  stepTo(8.1 + kOneFrame);
  EXPECT_TRUE(talking());
  EXPECT_FLOAT_EQ(doctor->mother_skeleton->timeScale(), 0.1f);
  stepTo(8.1 + 2.8);
  EXPECT_TRUE(talking());
  stepTo(8.1 + 2.81 + 2 * kOneFrame);
  EXPECT_EQ(doctor->mother_skeleton->currentAnimation(), "doctor-view-mother-brething");
  EXPECT_FLOAT_EQ(doctor->mother_skeleton->timeScale(), 0.1f);
  expectInFrame(
      11.5, [&] { return doctor->current_letter == second->letterAt(34); },
      "the mother's last letter");
  expectInFrame(
      12, [&] { return doctor->step == Step::kTouchBoy; }, "the first task");
  EXPECT_TRUE(doctor->m.pointer_hand->isVisible());
  EXPECT_EQ(at(doctor->m.pointer_hand), pw::Vec2(173, 183));
  stepTo(12.5);
  EXPECT_EQ(at(doctor->m.story_panel), pw::Vec2(517, -100));
  EXPECT_EQ(doctor->story_label_second->opacity(), 0);
  EXPECT_FALSE(doctor->boy_skeleton->isVisible());
  EXPECT_TRUE(doctor->itching_boy_skeleton->isVisible());
  expectTimeline({{0, "setting", "set", "level4"},
                  {0.2, "music", "play", "background2_2final.mp3"},
                  {1.1, "music", "play", "doctor_view_boy_.mp3"},
                  {8.1, "music", "play", "doctor_view_mommy_.mp3"},
                  {12, "music", "play", "background2_2final.mp3"},
                  {12, "music", "resume", ""}});
  EXPECT_EQ(findEvents("setting").size(), 1u);
}

TEST_F(DoctorTasks, EveryStepIsEnteredInPlayOrderUpToTheFinish) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchOrange);
  ASSERT_TRUE(readyAfterFade(doctor->popup_orange));
  press(at(doctor->popup_orange));
  // The slice on the glass: 4.5 s later the drink has gone and the level is done.
  mark();
  drag(kOrangeDrop);
  EXPECT_EQ(doctor->step, Step::kFinished);
  EXPECT_EQ(doctor->popup_orange->imageName(), "orange-use.png");
  std::vector<int> order = {Step::kStory};
  for (int s = Step::kTouchBoy; s <= Step::kPowdering; ++s) order.push_back(s);
  for (int spot = 1; spot < doctor_view::kSpots; ++spot)
    order.insert(order.end(), {Step::kTouchPuff, Step::kDragPuff, Step::kPowdering});
  order.push_back(Step::kTouchPuff);
  for (int s = Step::kTouchDrawerOneAgain; s <= Step::kFinished; ++s) order.push_back(s);
  EXPECT_EQ(steps, order);

  expectInFrame(
      4.5, [&] { return next_level == 3; }, "the finish");
  frames(1);
  EXPECT_TRUE(doctor->m.next_button->isVisible());
  ASSERT_TRUE(doctor->ok_particle && doctor->finish_stars_1 && doctor->finish_stars_2);
  EXPECT_EQ(at(doctor->ok_particle), pw::Vec2(512, 226));
  EXPECT_EQ(at(doctor->finish_stars_2), pw::Vec2(527, 472));
  const double clap = eventTime("effect", "play", "Claping.mp3");
  EXPECT_GE(eventTime("effect", "play", "cheer.mp3", clap), clap);
  stepTo(5.6);
  const struct {
    const pw::Node* piece;
    float y;
  } drink[] = {{doctor->drink_table, 209},
               {doctor->table_straw, 379},
               {doctor->table_juice, 316},
               {doctor->table_glass, 348},
               {doctor->table_orange, 376}};
  for (const auto& piece : drink) EXPECT_EQ(at(piece.piece), pw::Vec2(1200, piece.y));

  // Now only the HUD reacts; the level and next buttons keep pulsing.
  const pw::Vec2 places[] = {centre(doctor->doctor_boy_skeleton),
                             at(doctor->drawer_1_back),
                             at(doctor->drawer_2_back),
                             at(doctor->spoon),
                             {512, 384}};
  for (pw::Vec2 p : places) EXPECT_EQ(playedBy([&] { tapAt(p); }), Files{}) << p.x << " " << p.y;
  EXPECT_EQ(doctor->step, Step::kFinished);
  std::set<float> levelScales, nextScales;
  for (int i = 0; i < 24; ++i) {
    frames(1);
    levelScales.insert(doctor->m.level_button->scale());
    nextScales.insert(doctor->m.next_button->scale());
  }
  EXPECT_GT(levelScales.size(), 5u);
  EXPECT_GT(nextScales.size(), 5u);
  EXPECT_LE(*levelScales.rbegin(), 0.6f + 1e-5f);
  EXPECT_GE(*nextScales.begin(), 0.5f - 1e-5f);
  pw::RefPtr<doctor_view> keep(doctor);
  tapAt(at(doctor->m.next_button));
  frames(1);
  EXPECT_EQ(runningClass(), "Loading_AD");
}

// Where the hand points, how it is turned and whether it shows in the frame each step opens, and
// where the routines that link the tasks leave the pieces.
TEST_F(DoctorTasks, EachStepOpensWithTheHandAndPiecesInPlace) {
  PW_REQUIRE_ASSETS();
  struct Place {
    const char* what;
    const pw::Node* node;
    pw::Vec2 at;
  };
  doctor_view* d = doctor;
  const struct {
    int step;
    pw::Vec2 hand;
    float rotation;
    bool shown;
    std::vector<Place> places;
  } rows[] = {
      {Step::kTouchBoy, {173, 183}, 0, true, {}},
      {Step::kTouchDrawerTwo, {161, 213}, 0, true, {}},
      {Step::kTouchGerms,
       {291, 396},
       0,
       true,
       {{"germ 1", d->germs[0], {400, 377}},
        {"germ 2", d->germs[1], {574, 496}},
        {"germ 3", d->germs[2], {682, 377}},
        {"germ 4", d->germs[3], {552, 247}},
        {"germ 5", d->germs[4], {542, 385}}}},
      {Step::kTouchDrawerOne, {155, 268}, 0, false, {}},
      {Step::kTouchPuff,
       {784, 434},
       0,
       true,
       {{"puff", d->powder_puff, {891, 442}},
        {"powder", d->drawer_powder, {265, 277}},
        {"spot 1", d->skin_spots[0], {394, 382}},
        {"spot 2", d->skin_spots[1], {511, 519}},
        {"spot 3", d->skin_spots[2], {675, 398}},
        {"spot 4", d->skin_spots[3], {526, 229}}}},
      {Step::kTouchDrawerOneAgain, {155, 268}, 0, true, {{"puff", d->powder_puff, {1200, 442}}}},
      {Step::kTouchBottle, {283, 289}, 0, false, {}},
      {Step::kTouchSpoon,
       {516, 338},
       100,
       true,
       {{"bottle", d->syrup_bottle, {-100, 302}}, {"spoon", d->spoon, {510, 271}}}},
      {Step::kTouchJuiceBubble,
       {605, 625},
       0,
       true,
       {{"spoon", d->spoon, {1100, 426}}, {"juice bubble", d->bubble_juice, {716, 618}}}},
      {Step::kTouchJug,
       {543, 378},
       0,
       true,
       {{"jug", d->juice_jug, {761, 332}}, {"glass", d->popup_glass, {285, 244}}}},
      {Step::kTouchStraw, {644, 331}, 100, false, {{"jug", d->juice_jug, {1200, 332}}}},
      {Step::kTouchOrange, {646, 334}, 100, false, {{"straw", d->popup_straw, {393, 369}}}},
  };
  for (const auto& row : rows) {
    playTo(row.step);
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    EXPECT_EQ(d->m.pointer_hand->isVisible(), row.shown);
    EXPECT_EQ(at(d->m.pointer_hand), row.hand);
    EXPECT_EQ(d->m.pointer_hand->rotation(), row.rotation);
    for (const Place& p : row.places) EXPECT_EQ(at(p.node), p.at) << p.what;
  }
}

// Every waiting step is ended by its timed sequence in the frame of its time after the touch
// that started it.
TEST_F(DoctorTasks, EachWaitingStepEndsInTheFrameOfItsTime) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  auto stepIs = [d](int s) { return std::function<bool()>([d, s] { return d->step == s; }); };
  auto markThen = [this](std::function<void()> touch) {
    return [this, touch] {
      mark();
      touch();
    };
  };
  const struct {
    int opens;
    std::function<void()> touch;  // marks the time itself, right before the touch that counts
    std::function<bool()> done;
    double at;
    const char* what;
  } rows[] = {
      {Step::kTouchBoy, markThen([&] { tapAt(centre(d->itching_boy_skeleton)); }),
       stepIs(Step::kTouchDrawerTwo), 0.5, "drawer 2 waits"},
      {Step::kTouchMagnifier, markThen([&] { dragTo(d->drawer_magnifier, kRashDrop); }),
       stepIs(Step::kTouchGerms), 1, "the close-up has opened"},
      {Step::kTouchPowder, markThen([&] { dragTo(d->drawer_powder, at(d->body_rash)); }),
       stepIs(Step::kTouchPuff), 2.5, "the puff has come in"},
      {Step::kTouchPuff, markThen([&] { dab(2); }), stepIs(Step::kTouchPuff), 1.6,
       "the first spot is powdered"},
      {Step::kTouchPuff,
       [&] {
         dab(1);
         ASSERT_TRUE(reach(Step::kTouchPuff));
         dab(0);
         ASSERT_TRUE(reach(Step::kTouchPuff));
         mark();
         dab(3);
       },
       stepIs(Step::kTouchDrawerOneAgain), 3.1, "the close-up has closed after the last spot"},
      {Step::kTouchSyrup, markThen([&] { tapAt(at(d->drawer_syrup)); }),
       [d] { return d->syrup_bottle->opacity() == kit::kReady; }, 1, "the bottle is ready"},
      {Step::kTouchBottle, markThen([&] { dragTo(d->syrup_bottle, at(d->spoon)); }),
       stepIs(Step::kTouchSpoon), 2.2, "the bottle has gone"},
      {Step::kTouchSpoon, markThen([&] { dragTo(d->spoon, kMouth); }),
       stepIs(Step::kTouchJuiceBubble), 4.6, "the thought bubble has opened"},
      {Step::kTouchJuiceBubble, markThen([&] { tapAt(at(d->bubble_juice)); }),
       stepIs(Step::kTouchJug), 4, "the jug has come in"},
      {Step::kTouchJug, markThen([&] { dragTo(d->juice_jug, at(d->popup_glass)); }),
       stepIs(Step::kTouchStraw), 2.1, "the jug has gone"},
      {Step::kTouchStraw, markThen([] {}), [d] { return d->popup_straw->opacity() == kit::kReady; },
       1, "the straw is ready"},
      // The slice's routine is a callback on the layer: its fade starts a frame after the drop.
      {Step::kTouchStraw, markThen([&] { dragTo(d->popup_straw, kStrawDrop); }),
       [d] { return d->popup_orange->opacity() == kit::kReady; }, 1 + kOneFrame,
       "the slice is ready"},
      {Step::kTouchOrange, markThen([&] { dragTo(d->popup_orange, kOrangeDrop); }),
       [] { return next_level == 3; }, 4.5, "the finish"},
  };
  for (const auto& row : rows) {
    playTo(row.opens);
    row.touch();
    expectInFrame(row.at, row.done, row.what);
  }
}

// A tool let go before its drop goes home at once with the woosh; the hand goes back to the
// tool's hint, and the tool can be taken again.
TEST_F(DoctorTasks, ADropBesideItsTargetReturnsHomeWithAWoosh) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  const struct {
    int pickUp;
    pw::Sprite* piece;
    pw::Vec2 home, hint;
    float rotation;
  } rows[] = {
      {Step::kTouchMagnifier, d->drawer_magnifier, {236, 222}, {227, 285}, 100},
      {Step::kTouchPowder, d->drawer_powder, {265, 277}, {269, 369}, 100},
      {Step::kTouchPuff, d->powder_puff, {891, 442}, {784, 434}, 0},
      {Step::kTouchBottle, d->syrup_bottle, {369, 302}, {283, 289}, 0},
      {Step::kTouchSpoon, d->spoon, {510, 271}, {516, 338}, 100},
      {Step::kTouchJug, d->juice_jug, {761, 332}, {543, 378}, 0},
      {Step::kTouchStraw, d->popup_straw, {640, 244}, {644, 331}, 100},
      {Step::kTouchOrange, d->popup_orange, {640, 244}, {646, 334}, 100},
  };
  for (const auto& row : rows) {
    playTo(row.pickUp);
    ASSERT_TRUE(readyAfterFade(row.piece));
    SCOPED_TRACE(testing::Message() << "step " << row.pickUp);
    const pw::Vec2 beside{row.home.x, row.home.y + 40};
    for (int round = 0; round < 2; ++round) {
      const int wooshes = countEvents("effect", "play", "woosh.mp3");
      press(at(row.piece));
      ASSERT_EQ(d->step, row.pickUp + 1);
      drag(beside);
      EXPECT_EQ(at(row.piece), beside);
      release(beside);
      EXPECT_EQ(countEvents("effect", "play", "woosh.mp3"), wooshes + 1);
      EXPECT_EQ(d->step, row.pickUp);
      EXPECT_EQ(at(row.piece), row.home);
      EXPECT_EQ(at(d->m.pointer_hand), row.hint);
      EXPECT_EQ(d->m.pointer_hand->rotation(), row.rotation);
      drag(beside);  // a move without a pick-up moves nothing
      EXPECT_EQ(at(row.piece), row.home);
    }
  }
}

// The glass waits in its open drawer, small, on its side and behind the drawer's front; taken up
// it stands at full size over the drawer, and let go beside the rash it lies in the drawer again.
TEST_F(DoctorTasks, TheGlassLiesInItsDrawerUntilTaken) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  const float u = kit::uniform(d->m);
  auto lies = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FLOAT_EQ(d->drawer_magnifier->scale(), 0.5f * u);
    EXPECT_NE(d->drawer_magnifier->rotation(), 0);
    EXPECT_GT(drawnAt(d->drawer_magnifier), drawnAt(d->drawer_2_back));
    EXPECT_LT(drawnAt(d->drawer_magnifier), drawnAt(d->drawer_2_front));
  };
  playTo(Step::kTouchMagnifier);
  lies("the drawer opened");
  press(at(d->drawer_magnifier));
  EXPECT_FLOAT_EQ(d->drawer_magnifier->scale(), u);
  EXPECT_EQ(d->drawer_magnifier->rotation(), 0);
  EXPECT_GT(drawnAt(d->drawer_magnifier), drawnAt(d->drawer_2_front));
  const pw::Vec2 beside{236, 262};
  drag(beside);
  release(beside);
  lies("let go beside the rash");
}

// The puff waiting on the mother lies under the dimmer with the room; in the hand it is drawn
// over the close-up and its spots, and it goes back under the dimmer when it is put down, let go
// beside the spots or home again after a dab.
TEST_F(DoctorTasks, ThePuffWaitsUnderTheDimmerAndIsHeldOverTheCloseUp) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  auto waits = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_LT(drawnAt(d->powder_puff), drawnAt(d->m.popup_dimmer));
    EXPECT_GT(drawnAt(d->powder_puff), drawnAt(d->mother_skeleton));
  };
  auto held = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_GT(drawnAt(d->powder_puff), drawnAt(d->magnifier_view));
    for (const pw::Sprite* spot : d->skin_spots) EXPECT_GT(drawnAt(d->powder_puff), drawnAt(spot));
    EXPECT_LT(drawnAt(d->powder_puff), drawnAt(d->m.pointer_hand));
  };
  playTo(Step::kTouchDrawerOne);
  wait(1);  // the germs' close-up has closed
  playTo(Step::kTouchPuff);
  ASSERT_TRUE(d->m.popup_dimmer->isVisible());
  waits("come in");
  press(at(d->powder_puff));
  held("taken");
  const pw::Vec2 beside{891, 482};
  drag(beside);
  release(beside);
  waits("let go beside the spots");
  dab(2);
  held("dabbing");
  ASSERT_TRUE(reach(Step::kTouchPuff));
  ASSERT_TRUE(until([&] { return at(d->powder_puff) == pw::Vec2{891, 442}; }, 5));
  waits("home after a dab");
}

// Once the glass is taken the hand points at the rash: its fingertip lies on the rash at both
// ends of the hand's pulse, and the glass brought there by the finger lands.
TEST_F(DoctorTasks, TheGlassFollowedToTheFingertipLandsOnTheRash) {
  PW_REQUIRE_ASSETS();
  for (float pulse : {0.6f, 0.8f}) {
    SCOPED_TRACE(testing::Message() << "the hand at " << pulse);
    doctor = restart<doctor_view>("doctor_view");
    ASSERT_TRUE(doctor);
    steps.clear();
    playTo(Step::kTouchMagnifier);
    ASSERT_TRUE(readyAfterFade(doctor->drawer_magnifier));
    press(at(doctor->drawer_magnifier));
    ASSERT_EQ(doctor->step, Step::kDragMagnifier);
    const pw::Vec2 tip = fingertip(doctor->m.pointer_hand, pulse * kit::uniform(doctor->m));
    EXPECT_TRUE(doctor->body_rash->boundingBox().containsPoint(tip))
        << "the fingertip at (" << tip.x << ", " << tip.y << ") is off the rash";
    drag(tip);
    release(tip);
    EXPECT_EQ(doctor->step, Step::kCloseUpOpening) << "the glass let go at the fingertip";
  }
}

// A drag's test runs on every move: the drop lands at the first move whose test holds, here one
// design unit at a time towards the two points the piece's box must hold.
TEST_F(DoctorTasks, ADropLandsAtTheFirstMoveWhoseTestHolds) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  const struct {
    int pickUp;
    pw::Sprite* piece;
    bool alongX;        // the piece moves right along y = `line`, else up along x = `line`
    float line, limit;  // the first place where the box holds both points reaches `limit`
    std::optional<pw::Vec2> placed;  // where the drop puts the piece (else it stays)
  } rows[] = {
      {Step::kTouchMagnifier, d->drawer_magnifier, true, 267, 529, std::nullopt},
      {Step::kTouchSpoon, d->spoon, false, 512, 415, pw::Vec2(561, 426)},
  };
  for (const auto& row : rows) {
    playTo(row.pickUp);
    press(at(row.piece));
    const pw::Size size = row.piece->boundingBox().size;
    const float half = (row.alongX ? size.width : size.height) / 2;
    const int first = static_cast<int>(std::ceil(row.limit - half));
    pw::Vec2 last;
    for (int v = first - 5; v <= first; ++v) {
      last = row.alongX ? pw::Vec2(v, row.line) : pw::Vec2(row.line, v);
      drag(last);
      EXPECT_EQ(d->step, v < first ? row.pickUp + 1 : row.pickUp + 2) << v;
    }
    EXPECT_EQ(at(row.piece), row.placed.value_or(last));
    release(at(row.piece));
  }
}

// The four spots in each of the 24 orders: every dab ends 1.6 s later in `powder`, which opens
// the puff again; after the fourth the puff leaves, the close-up closes and the syrup drawer
// waits 1.5 s on.
TEST_F(DoctorTasks, TheSpotsCanBePowderedInEveryOrder) {
  PW_REQUIRE_ASSETS();
  std::array<int, doctor_view::kSpots> order = {0, 1, 2, 3};
  do {
    SCOPED_TRACE(testing::Message()
                 << "spots " << order[0] + 1 << order[1] + 1 << order[2] + 1 << order[3] + 1);
    TearDown();
    steps.clear();
    SetUp();
    playTo(Step::kTouchPuff);
    for (size_t i = 0; i < order.size(); ++i) {
      ASSERT_TRUE(reach(Step::kTouchPuff));
      const int spot = order[i];
      // The spot already fading can be dabbed no more; the others still count.
      mark();
      press(at(doctor->powder_puff));
      drag(at(doctor->skin_spots[spot]));
      ASSERT_EQ(doctor->step, Step::kPowdering);
      EXPECT_EQ(doctor->skin_spots[spot]->opacity(), kit::kReady);
      frames(1);
      EXPECT_LT(doctor->skin_spots[spot]->opacity(), kit::kReady);
      release(at(doctor->skin_spots[spot]));
      expectInFrame(
          1.6, [&] { return doctor->step == Step::kTouchPuff; }, "the puff again");
      EXPECT_EQ(doctor->skin_spots[spot]->opacity(), doctor_view::kPowdered);
      if (i + 1 < order.size()) {
        press(at(doctor->powder_puff));
        drag(at(doctor->skin_spots[spot]));
        EXPECT_EQ(doctor->step, Step::kDragPuff) << "a powdered spot took the puff again";
        release(at(doctor->skin_spots[spot]));
      }
    }
    EXPECT_FALSE(doctor->body_rash->isVisible());
    // The puff leaves for good: touched on its way out it is not taken again.
    EXPECT_EQ(playedBy([&] { tapAt(at(doctor->powder_puff)); }), Files{});
    EXPECT_EQ(doctor->step, Step::kTouchPuff);
    expectInFrame(
        3.1, [&] { return doctor->step == Step::kTouchDrawerOneAgain; }, "the syrup drawer");
    EXPECT_EQ(at(doctor->powder_puff), pw::Vec2(1200, 442));
  } while (std::next_permutation(order.begin(), order.end()));
}

// A germ dies at its first touch: touched again while it shrinks, or where it was after it has
// gone, it makes no sound. Germs whose boxes overlap die together, in the order 1, 3, 4, 2, 5.
// The task ends at the first 0.1 s check (counted from creation) after the last germ has gone.
TEST_F(DoctorTasks, GermsDieOnceAndTogetherAndTheTaskEndsAtTheNextCheck) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchGerms);
  doctor_view* d = doctor;
  const pw::Vec2 first = at(d->germs[0]);
  EXPECT_EQ(playedBy([&] { tapAt(first); }), Files{"Geams_Kill.mp3"});
  EXPECT_FALSE(d->m.pointer_hand->isVisible());
  EXPECT_EQ(at(d->m.pointer_hand), pw::Vec2(155, 268));
  ASSERT_TRUE(d->germs[0]->boundingBox().containsPoint(first));
  EXPECT_EQ(playedBy([&] { tapAt(first); }), Files{});
  frames(40);
  EXPECT_FALSE(d->germs[0]->isVisible());
  EXPECT_EQ(playedBy([&] { tapAt(first); }), Files{});

  // Germ 4 lies over germ 2: one touch kills both, 4 first.
  d->germs[3]->setPosition(at(d->germs[1]));
  EXPECT_EQ(playedBy([&] { tapAt(at(d->germs[1])); }), (Files{"kill_green.mp3", "kill_blue.mp3"}));
  EXPECT_EQ(playedBy([&] { tapAt(at(d->germs[2])); }), Files{"kill_yellow.mp3"});
  EXPECT_EQ(d->step, Step::kTouchGerms);

  // The last one: touched two frames after a check, gone 0.5 s later; the task ends at the
  // check after that and not in the frame before. The mark is still the creation.
  const double nextCheck = std::ceil(sinceMark() * 10 - 1e-6) / 10;
  while (sinceMark() + 1e-9 < nextCheck + 2.0 / 60) frames(1);
  const double touched = sinceMark();
  EXPECT_EQ(playedBy([&] { press(at(d->germs[4])); }), Files{"kill_purple.mp3"});
  release(at(d->germs[4]));
  mark();
  const double check = std::ceil((touched + 0.5) * 10 - 1e-6) / 10 - touched;
  expectInFrame(
      check, [&] { return d->step == Step::kTouchDrawerOne; }, "the germ task's end");
  EXPECT_FALSE(d->isScheduled<&doctor_view::germs_manage>());
  EXPECT_FALSE(d->m.pointer_hand->isVisible());
  expectInFrame(
      1.4 + check, [&] { return d->m.pointer_hand->isVisible(); }, "the hand over drawer 1");
}

// A quick child opens drawer 1 and drops the powder while the germs' close-up is still closing:
// the skin spots' close-up opens and stays open over the dimmer, with no close sound after its
// open sound; the old close-up's closing does not shut the new one.
TEST_F(DoctorTasks, ThePowderDroppedWhileTheGermsCloseUpClosesKeepsItsCloseUp) {
  PW_REQUIRE_ASSETS();
  playTo(Step::kTouchGerms);
  doctor_view* d = doctor;
  for (const pw::Sprite* germ : d->germs) tapAt(at(germ));
  ASSERT_TRUE(reach(Step::kTouchDrawerOne));
  tapAt(at(d->drawer_1_back));
  ASSERT_TRUE(reach(Step::kTouchPowder));
  frames(6);
  Files played = playedBy([&] { dragTo(d->drawer_powder, at(d->body_rash)); });
  ASSERT_EQ(played, (Files{"Button_Drop_Sound.mp3", "pop_up_open.mp3"}));
  mark();
  frames(150);  // well past the old close-up's closing and the new one's opening
  EXPECT_TRUE(d->m.popup_dimmer->isVisible());
  EXPECT_FLOAT_EQ(d->magnifier_view->scale(), kit::uniform(d->m));
  EXPECT_EQ(eventTime("effect", "play", "pop_up_close.mp3"), -1);
}

// The syrup bottle, the straw and the slice come in at opacity 250 and can be taken only once
// their fade-in has reached 255. A touch before that, even in the fade's last frames (it comes
// in by way of 253, never 254), takes nothing; a finger that came down early and stays down does
// not take the piece when the fade ends: it follows no move and its release brings no woosh. A
// fresh touch takes it.
TEST_F(DoctorTasks, PiecesTouchedBeforeTheirFadeEndsStayPut) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  const struct {
    int pickUp;
    pw::Sprite* piece;
    pw::Vec2 rest, target;  // where it fades in, where it goes
  } rows[] = {
      {Step::kTouchBottle, d->syrup_bottle, {369, 302}, {510, 271}},
      {Step::kTouchStraw, d->popup_straw, {640, 244}, kStrawDrop},
      {Step::kTouchOrange, d->popup_orange, {640, 244}, kOrangeDrop},
  };
  for (const auto& row : rows) {
    playTo(row.pickUp);
    SCOPED_TRACE(testing::Message() << "step " << row.pickUp);
    ASSERT_EQ(row.piece->opacity(), doctor_view::kFadingIn);
    ASSERT_TRUE(until([&] { return row.piece->opacity() == kit::kDragged - 2; }, 2));
    EXPECT_EQ(playedBy([&] { tapAt(at(row.piece)); }), Files{});
    EXPECT_EQ(d->step, row.pickUp);
    press(at(row.piece));
    ASSERT_TRUE(readyAfterFade(row.piece));
    const int wooshes = countEvents("effect", "play", "woosh.mp3");
    drag(row.target);
    EXPECT_EQ(at(row.piece), row.rest);
    release(row.target);
    EXPECT_EQ(d->step, row.pickUp);
    EXPECT_EQ(countEvents("effect", "play", "woosh.mp3"), wooshes);
    EXPECT_EQ(playedBy([&] { press(at(row.piece)); }), Files{"Button_Drop_Sound.mp3"});
    EXPECT_EQ(d->step, row.pickUp + 1);
    drag(row.target);
    release(row.target);
  }
}

TEST_F(DoctorTasks, RoutinesOutOfRangeDoNothingAndThePraiseVoicePicksAmongSix) {
  PW_REQUIRE_ASSETS();
  for (int n : {0, 1, 19, -1, 100}) {
    EXPECT_EQ(effectsOf([&] { doctor->doctor_manage(n); }), Files{}) << "doctor_manage " << n;
    EXPECT_EQ(doctor->step, Step::kStory);
    EXPECT_FALSE(doctor->m.pointer_hand->isVisible());
  }
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) {
    const Files played = effectsOf([&] { doctor->random_sound_room_doctor(); });
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(praiseClips().count(played[0])) << played[0];
    heard.insert(played[0]);
  }
  EXPECT_EQ(heard, praiseClips());
}

// The drawers are hidden when their step opens; their boxes take the touch all the same, and
// they open with the drawer sound.
TEST_F(DoctorTasks, HiddenDrawersTakeTheirTouch) {
  PW_REQUIRE_ASSETS();
  doctor_view* d = doctor;
  const struct {
    int step;
    pw::Sprite* drawer;
    std::vector<const pw::Node*> shown;
  } rows[] = {
      {Step::kTouchDrawerTwo,
       d->drawer_2_back,
       {d->drawer_2_back, d->drawer_magnifier, d->drawer_2_front}},
      {Step::kTouchDrawerOne,
       d->drawer_1_back,
       {d->drawer_1_back, d->drawer_1_front, d->drawer_syrup, d->drawer_powder}},
      {Step::kTouchDrawerOneAgain,
       d->drawer_1_back,
       {d->drawer_1_back, d->drawer_1_front, d->drawer_syrup, d->drawer_powder}},
  };
  for (const auto& row : rows) {
    playTo(row.step);
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    for (const pw::Node* piece : row.shown) EXPECT_FALSE(piece->isVisible());
    EXPECT_EQ(playedBy([&] { tapAt(at(row.drawer)); }), Files{"P031_drawer.mp3"});
    EXPECT_EQ(d->step, row.step + 1);
    for (const pw::Node* piece : row.shown) EXPECT_TRUE(piece->isVisible());
  }
}

}  // namespace
}  // namespace level3test
