// The kit's steps on a probe layer: banner fit, unlock on entry, HUD checks, icon-ad slot, typed
// lines, praise voices and both tool returns.
#include "app/kit.h"

#include <gtest/gtest.h>

#include <map>

#include "app/game_application.h"
#include "app/globals.h"
#include "engine/particles/particle_system.h"
#include "engine/storage/settings.h"
#include "engine/text/label.h"
#include "tests/game/kit_probe.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

// Puts a probe layer on screen for a given scene row, drives it with taps, direct kit calls and
// stepped frames, and reads the results from the layer's members, the event log and the recorded
// bridge calls. The probe runs its kit steps while it is being created, so bridge answers and
// globals that those steps read must be set beforehand. Events are cleared after the setup, so
// that the lists compared later hold only what the tested step caused. Timing is counted in
// frames, 60 to a second.
class KitTest : public SceneHarness {
 protected:
  // The size matters because the tests below press these buttons by tapping at coordinates. Null
  // pointers are skipped, and a picture that did load keeps its own size.
  kit_probe* probe(const std::string& row) {
    kit_probe* p = kit_probe::runAs(row);
    // Without the asset pack the pictures are empty; give the HUD buttons a size by hand.
    for (pw::Node* n :
         {static_cast<pw::Node*>(p->m.level_button), static_cast<pw::Node*>(p->m.more_games_button),
          static_cast<pw::Node*>(p->m.next_button)})
      if (n && n->contentSize().width == 0) n->setContentSize(pw::Size(100, 100));
    return p;
  }
  // Flattens the events of one kind to "op name", or to the bare op when there is no name, such as
  // "pause". Comparing the whole list checks the order and also that nothing extra happened.
  std::vector<std::string> ops(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : findEvents(kind))
      out.push_back(e.op + (e.name.empty() ? "" : " " + e.name));
    return out;
  }
};

using Ops = std::vector<std::string>;

TEST_F(KitTest, BannerFitArithmetic) {
  struct Case {
    float deviceHeight;
    const char* banner;
    float startScaleY;
    float expectScaleY;
  };
  const Case cases[] = {
      {768, "0", 1, 1},        // no banner yet: nothing changes
      {768, "96", 1, 0.875f},  // 1 - 96 / 768
      {1080, "90", 1, 1 - 90.0f / 1080},
      {768, "96", 0.9f, 0.9f},  // fitted already
      // The SDK's text is clamped to the screen: the scale never goes below 0.
      {768, "2147483647", 1, 0},
      {768, "769", 1, 0},
      {768, "-96", 1, 1},
      {0, "96", 1, 1},  // before launch recorded the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deviceHeight << " " << c.banner << " " << c.startScaleY);
    Device_Resosultion_Height = c.deviceHeight;
    bridge().answers["bannerHeight"] = c.banner;
    pw::Layer* layer = pw::Layer::create();
    layer->setScaleY(c.startScaleY);
    GameApplication::GetBannerHeight(layer);
    EXPECT_FLOAT_EQ(layer->scaleY(), c.expectScaleY);
    EXPECT_EQ(layer->anchorPoint(), c.startScaleY == 1 ? pw::Vec2(0.5f, 0) : pw::Vec2(0.5f, 0.5f));
  }
}

TEST_F(KitTest, ALateBannerShrinksTheLayerOnceAtTheNextSecondTick) {
  kit_probe* p = probe("bath_room_view");
  step(10);
  EXPECT_EQ(p->scaleY(), 1.0f);
  bridge().answers["bannerHeight"] = "96";
  int frames = 0;
  // The cap of two seconds' worth of frames makes a fit that does not come fail the checks below
  // instead of looping forever.
  while (p->scaleY() == 1.0f && frames < 120) {
    stepFrames(1);
    ++frames;
  }
  EXPECT_LE(frames, 60);
  EXPECT_FLOAT_EQ(p->scaleY(), 0.875f);
  // Never again, whatever the banner does later.
  bridge().answers["bannerHeight"] = "40";
  // Three seconds cover several of the one-second ticks. A second fit to the 40 px banner would
  // give 1 - 40 / 768, about 0.948, and show up in the check below.
  step(3);
  bridge().answers["bannerHeight"] = "0";
  step(3);
  EXPECT_FLOAT_EQ(p->scaleY(), 0.875f);
}

// An empty flag means that entering the scene unlocks nothing, and then no setting may be written
// at all. For the others exactly one write is expected, of that flag alone.
TEST_F(KitTest, EnteringALevelUnlocksTheNextOne) {
  const std::map<std::string, std::string> flags = {
      {"home_outside_view", ""},        {"room_view", "level2"},   {"bath_room_view", ""},
      {"room_cleaning_view", "level3"}, {"doctor_view", "level4"}, {"cycle_view", "level5"},
      {"Home_work_view", "level6"},     {"robot_view", "level7"},  {"play_area_view", ""},
  };
  for (const auto& [scene, flag] : flags) {
    SCOPED_TRACE(scene);
    clearEvents();
    kit::unlockOnEntry(scene);
    Ops expect;
    if (!flag.empty()) expect.push_back("set " + flag);
    EXPECT_EQ(ops("setting"), expect);
    if (!flag.empty()) {
      EXPECT_TRUE(pw::Settings::instance().getBool(flag));
    }
  }
  // Stored for good: a fresh read of the file still has them.
  pw::Settings::instance().open(settingsPath());
  EXPECT_TRUE(pw::Settings::instance().getBool("level7"));
  EXPECT_FALSE(pw::Settings::instance().getBool("level1"));
}

TEST_F(KitTest, LevelButtonPausesEverythingAndOpensOnePopup) {
  kit_probe* p = probe("cycle_view");
  clearEvents();
  tap(51, 43);
  EXPECT_EQ(ops("effect"), (Ops{"play button_touch.mp3", "pause_all"}));
  EXPECT_EQ(ops("music"), Ops{"pause"});
  EXPECT_EQ(ops("director"), Ops{"pause"});
  EXPECT_EQ(p->popups(), 1);
  EXPECT_EQ(open_check, 1);
  // The touch that opened the popup ends there for the level: its own task test does not run
  // under the popup.
  EXPECT_EQ(p->touchesBegan, 0);

  // With a popup open the button still pauses, but adds no second popup.
  clearEvents();
  kit::levelButtonPressed(p);
  EXPECT_EQ(ops("music"), Ops{"pause"});
  EXPECT_EQ(ops("director"), Ops{"pause"});
  EXPECT_EQ(p->popups(), 1);
}

// One finger at a time: the scene follows the first finger down until it lifts; a finger that goes
// down meanwhile reaches only the HUD, and its moves and end go nowhere, whatever the order.
TEST_F(KitTest, TheSceneFollowsOneFingerAndOthersReachOnlyTheHud) {
  kit_probe* p = probe("cycle_view");
  down(500, 500, 1);
  down(600, 600, 2);
  move(610, 610, 2);
  move(510, 510, 1);
  up(610, 610, 2);
  move(520, 520, 1);
  down(700, 700, 3);  // still beside finger 1
  up(520, 520, 1);
  move(710, 710, 3);  // finger 3 went down beside a held piece: it stays off when that lifts
  up(710, 710, 3);
  down(400, 400, 2);  // the next finger down is followed
  up(400, 400, 2);
  EXPECT_EQ(p->seen, (Ops{"began 1", "moved 1", "moved 1", "ended 1", "began 2", "ended 2"}));

  // A second finger on the more-games button works meanwhile.
  clearEvents();
  down(500, 500, 1);
  down(980, 43, 2);
  up(980, 43, 2);
  up(500, 500, 1);
  EXPECT_EQ(bridge().callsOf("moreApps").size(), 1u);
}

// A scene whose followed finger holds nothing lets every finger work side by side, and keeps the
// others off again once it holds a piece.
TEST_F(KitTest, FingersWorkSideBySideWhileTheFollowedOneHoldsNothing) {
  kit_probe* p = probe("cycle_view");
  p->holding = false;
  down(500, 500, 1);
  down(600, 600, 2);
  move(610, 610, 2);
  move(510, 510, 1);
  p->holding = true;  // finger 2, followed now, took a piece
  move(520, 520, 1);
  up(520, 520, 1);
  up(610, 610, 2);
  EXPECT_EQ(p->seen, (Ops{"began 1", "began 2", "moved 2", "moved 1", "ended 2"}));
}

// The exit popup, opened by a second finger on the level button or by the back key, ends the
// followed finger's touch for the level as a let-go, before the pause; nothing more reaches it.
TEST_F(KitTest, TheExitPopupEndsTheLevelsTouchBeforeItPauses) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "level button");
    pw::Director::instance().resume();
    open_check = 0;
    kit_probe* p = probe("cycle_view");
    stepFrames(1);
    down(500, 500, 1);
    clearEvents();
    if (backKey) {
      keyBack();
    } else {
      down(51, 43, 2);
    }
    EXPECT_EQ(p->popups(), 1);
    EXPECT_EQ(p->seen, (Ops{"began 1", "ended 1"}));
    EXPECT_EQ(ops("director"), Ops{"pause"});
    move(520, 520, 1);
    up(520, 520, 1);
    if (!backKey) up(51, 43, 2);
    EXPECT_EQ(p->seen, (Ops{"began 1", "ended 1"}));
  }
}

TEST_F(KitTest, MoreGamesAndTheHiddenNextButton) {
  kit_probe* p = probe("cycle_view");
  clearEvents();
  tap(980, 43);
  EXPECT_EQ(ops("effect"), Ops{"play button_touch.mp3"});
  EXPECT_EQ(bridge().callsOf("moreApps").size(), 1u);

  // The next button does nothing while hidden, and leads on once the level is finished.
  clearEvents();
  tap(980, 583);
  stepFrames(1);
  EXPECT_EQ(runningClass(), "kit_probe");
  kit::finishCelebration(p, p->m, 4);
  EXPECT_EQ(next_level, 4);
  stepFrames(3);
  EXPECT_TRUE(p->m.next_button->isVisible());
  tap(980, 583);
  stepFrames(1);
  if (kit::hasScene("Loading_AD")) {
    EXPECT_EQ(runningClass(), "Loading_AD");
  }
  EXPECT_EQ(
      findEvents("effect", [](const Event& e) { return e.name == "button_touch.mp3"; }).size(),
      0u);  // the next button makes no sound
}

// The effects are compared in child order, so the order in which the three are added counts as
// well as their names.
TEST_F(KitTest, FinishCelebrationEffectsAndSounds) {
  kit_probe* p = probe("robot_view");
  clearEvents();
  kit::finishCelebration(p, p->m, 6);
  EXPECT_EQ(ops("effect"), (Ops{"play Claping.mp3", "play cheer.mp3"}));
  std::vector<std::string> plists;
  for (auto* c : p->children())
    if (auto* ps = dynamic_cast<pw::ParticleSystem*>(c)) {
      plists.push_back(ps->file());
      EXPECT_EQ(ps->localZOrder(), 10);
    }
  EXPECT_EQ(plists,
            (Ops{"okicon.plist", "effect_juqing01_star01.plist", "effect_juqing03_star01.plist"}));
}

TEST_F(KitTest, IconAdSlot) {
  struct Case {
    const char* scene;
    const char* banner;
    const char* loaded;
    bool frame;
    std::vector<int> icon;  // what the one showIconAd call sends; empty: no call
    pw::Vec2 stored;
  };
  // A slot that shows no icon hides the one the scene before left: {0, 768, 0, 0}.
  const std::vector<int> hidden = {0, 768, 0, 0};
  const Case cases[] = {
      {"bath_room_view", "50", "YES", true, {22, 82, 100, 100}, {72, 680}},
      {"bath_room_view", "20", "YES", false, hidden, {72, 680}},  // too thin a banner
      {"bath_room_view", "21", "NO", false, hidden, {72, 680}},
      {"Loading_AD", "0", "YES", true, {27, 619, 100, 100}, {77, 99}},  // no height test
      {"level_screen", "50", "YES", false, {}, {0, 0}},                 // no slot
      // A banner said to be taller than the screen counts as the screen's height (768): the
      // icon's centre goes to the bottom edge, and h x Y does not overflow.
      {"bath_room_view", "4000000", "YES", true, {22, 718, 100, 100}, {72, 680}},
      {"bath_room_view", "2147483647", "YES", true, {22, 718, 100, 100}, {72, 680}},
      {"bath_room_view", "-5", "YES", false, hidden, {72, 680}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " " << c.banner << " " << c.loaded);
    StoreiconadX = StoreiconadY = 0;
    bridge().answers["bannerHeight"] = c.banner;
    bridge().answers["isIconLoaded"] = c.loaded;
    bridge().calls.clear();
    kit_probe* p = probe(c.scene);
    ASSERT_EQ(p->m.icon_ad_frame != nullptr, c.frame);
    if (c.frame) {
      EXPECT_EQ(p->m.icon_ad_frame->localZOrder(), 10);
      EXPECT_EQ(p->m.icon_ad_frame->position(), pw::Vec2(c.stored.x, c.stored.y - 10));
    }
    auto shown = bridge().callsOf("showIconAd");
    if (c.icon.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(RecordingBridge::ints(shown[0]), c.icon);
    }
    EXPECT_EQ(pw::Vec2(StoreiconadX, StoreiconadY), c.stored);
    stepFrames(1);
  }
}

TEST_F(KitTest, TypedLineShowsALetterEveryTenthOfASecondAndStops) {
  kit_probe* p = probe("room_view");
  kit::addStoryPanel(p, p->m, 5);
  pw::Label* line = kit::addStoryLabel(p, p->m, "ab cde fgh");  // 10 letters, two spaces
  // The label itself starts fully transparent; typing makes the letters visible one by one through
  // their own opacity.
  EXPECT_EQ(line->opacity(), 0);
  EXPECT_EQ(line->localZOrder(), 6);
  ASSERT_EQ(line->stringLength(), 10);
  EXPECT_EQ(line->letterAt(2), nullptr);  // spaces have no letter

  // Typing turns a letter black and opaque; start them white to see which were typed. Without
  // the font the label has no letters and only the timing can be checked.
  const bool letters = line->letterAt(0) != nullptr;
  for (int i = 0; i < 10; ++i) {
    if (pw::Sprite* s = line->letterAt(i)) s->setColor({255, 255, 255});
  }
  // Without letters this gives -1, and the expectations below switch to -1 as well, so the timing
  // checks still run.
  auto shown = [&] {
    int n = 0;
    for (int i = 0; i < line->stringLength(); ++i) {
      pw::Sprite* s = line->letterAt(i);
      if (s && s->opacity() == 255 && s->color() == pw::Color3B{0, 0, 0}) ++n;
    }
    return letters ? n : -1;
  };
  kit::typeLine(line);
  stepFrames(30);
  // A space uses up a tick like any letter: five ticks reach indices 0 to 4, one of which is a
  // space, so four letters show.
  EXPECT_EQ(shown(), letters ? 4 : -1);  // a, b, c, d after 0.5 s
  stepFrames(29);
  EXPECT_TRUE(line->isScheduled(line));
  // At 59 frames nine ticks have passed, indices 0 to 8 with two spaces among them, which leaves
  // seven letters and the h still to come.
  EXPECT_EQ(shown(), letters ? 7 : -1);
  stepFrames(1);  // 1 s: the last letter, and the callback is gone
  EXPECT_EQ(shown(), letters ? 8 : -1);
  EXPECT_FALSE(line->isScheduled(line));
}

// The counter belongs to the caller and is passed by reference. A call returns true on the last
// letter and sets the counter back to 0, so the same variable can serve another line.
TEST_F(KitTest, TypeLetterResetsItsCounterAtTheEnd) {
  pw::Label* line = pw::Label::createWithTTF("hi", "arial.ttf", 35);
  float c = 0;
  EXPECT_FALSE(kit::typeLetter(line, c));
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(kit::typeLetter(line, c));
  EXPECT_EQ(c, 0);
}

// Draws are random, so the check is statistical. An even draw over 7 clips gives each about 100 of
// 700, and over 6 about 117; the floor of 50 leaves wide room for chance. A scene without clips
// gives an empty string.
TEST_F(KitTest, PraiseVoiceDrawsEveryClipOfItsScene) {
  struct Case {
    const char* scene;
    size_t clips;
  };
  for (const Case& c : {Case{"bath_room_view", 7}, Case{"doctor_view", 6}, Case{"robot_view", 7},
                        Case{"room_view", 0}}) {
    SCOPED_TRACE(c.scene);
    const kit::PraiseRow* row = kit::praiseRow(c.scene);
    ASSERT_EQ(row ? row->clips.size() : 0, c.clips);
    std::map<std::string, int> seen;
    for (int i = 0; i < 700; ++i) ++seen[kit::praiseVoice(c.scene)];
    if (c.clips == 0) {
      EXPECT_EQ(seen[""], 700);
      continue;
    }
    // One distinct name per clip; together with the counts below, this rules out names from
    // outside the row.
    EXPECT_EQ(seen.size(), c.clips);
    for (const char* clip : row->clips) {
      EXPECT_GT(seen[clip], 50) << clip;
    }
  }
  EXPECT_EQ(std::string(kit::praiseRow("doctor_view")->clips[2]), "awesome.mp3");
  EXPECT_EQ(std::string(kit::praiseRow("robot_view")->clips[0]), "you are very telented.mp3");
}

// Starts with a tool that is away from home, turned and marked as dragged, and with a visible
// pointer hand, so that each part of a return has something to change. The base setup must run
// first, because the probe needs the harness, and the events are cleared last, so that only the
// sound of the return is left.
class ToolReturnTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    p_ = probe("robot_view");
    kit::addPointerHand(p_, p_->m, {500, 500}, 50, 0.8f, 20);
    p_->m.pointer_hand->setVisible(true);
    item_ = pw::Sprite::create("screw.png");
    item_->setPosition(300, 300);
    item_->setRotation(30);
    item_->setOpacity(kit::kDragged);
    p_->addChild(item_, 3);
    clearEvents();
  }
  kit_probe* p_ = nullptr;
  pw::Sprite* item_ = nullptr;
};

// No frame is stepped before the checks, so position and rotation must be set directly and not by
// a running action.
TEST_F(ToolReturnTest, InstantPutsTheItemHomeAtOnce) {
  kit::toolReturnInstant(p_->m, item_, {100, 120}, {150, 160}, true, 0);
  EXPECT_EQ(ops("effect"), Ops{"play woosh.mp3"});
  EXPECT_EQ(item_->position(), pw::Vec2(100, 120));
  EXPECT_EQ(item_->rotation(), 0);
  EXPECT_EQ(p_->m.pointer_hand->position(), pw::Vec2(150, 160));
  EXPECT_TRUE(p_->m.pointer_hand->isVisible());
}

// The hand jumps to its new place at once but stays hidden until the tool lands. The glide takes
// 0.3 s, 18 frames: after 9 the tool is still on its way, and after 18 it is home with its opacity
// changed from kDragged to kReady, ready to be picked up again.
TEST_F(ToolReturnTest, EasedGlidesHomeAndClearsTheMarker) {
  kit::toolReturnEased(p_->m, item_, {100, 120}, {150, 160});
  EXPECT_EQ(ops("effect"), Ops{"play return_tool.mp3"});
  EXPECT_EQ(p_->m.pointer_hand->position(), pw::Vec2(150, 160));
  EXPECT_FALSE(p_->m.pointer_hand->isVisible());
  stepFrames(9);
  EXPECT_NE(item_->position(), pw::Vec2(100, 120));
  EXPECT_FALSE(p_->m.pointer_hand->isVisible());
  stepFrames(9);  // 0.3 s
  EXPECT_EQ(item_->position(), pw::Vec2(100, 120));
  EXPECT_EQ(item_->opacity(), kit::kReady);
  EXPECT_TRUE(p_->m.pointer_hand->isVisible());
}

// With a returning marker the item waits at it all the way home, never at the drag marker where
// a finger could take it, and is ready in the frame it arrives.
TEST_F(ToolReturnTest, EasedWithAReturningMarkerWaitsAtItUntilHome) {
  kit::toolReturnEased(p_->m, item_, {100, 120}, {150, 160}, {.returning = 250});
  for (int frame = 1; frame < 18; ++frame) {
    EXPECT_EQ(item_->opacity(), 250) << "frame " << frame;
    stepFrames(1);
  }
  stepFrames(1);
  EXPECT_EQ(item_->position(), pw::Vec2(100, 120));
  EXPECT_EQ(item_->opacity(), kit::kReady);
}

TEST_F(KitTest, CloseUpPopupGrowsIntoPlaceOverOneSecondAndShrinksAway) {
  kit_probe* p = probe("doctor_view");
  kit::addPopupDimmer(p, p->m, 30);
  EXPECT_FALSE(p->m.popup_dimmer->isVisible());
  pw::Sprite* glass = pw::Sprite::create("magnifier.png");
  glass->setPosition(100, 100);
  p->addChild(glass, 31);
  clearEvents();
  // Each piece names its node, the place where it ends up and its final scale.
  const kit::PopupPiece pieces[] = {{glass, {512, 400}, 0.8f}};
  kit::openPopup(p->m, pieces);
  EXPECT_TRUE(p->m.popup_dimmer->isVisible());
  EXPECT_EQ(ops("effect"), Ops{"play pop_up_open.mp3"});
  // Opening drops the scale to 0 at once, whatever it was before, so growth starts from nothing on
  // the first frame.
  EXPECT_EQ(glass->scale(), 0);
  stepFrames(30);
  EXPECT_GT(glass->scale(), 0);
  EXPECT_LT(glass->scale(), 0.8f);
  stepFrames(30);
  EXPECT_FLOAT_EQ(glass->scale(), 0.8f);
  EXPECT_EQ(glass->position(), pw::Vec2(512, 400));

  clearEvents();
  pw::Node* const closing[] = {glass};
  kit::closePopup(p->m, closing);
  // The dimmer goes at once, while the pieces still need up to a second to shrink.
  EXPECT_FALSE(p->m.popup_dimmer->isVisible());
  EXPECT_EQ(ops("effect"), Ops{"play pop_up_close.mp3"});
  stepFrames(60);
  EXPECT_EQ(glass->scale(), 0);
}

// The fade that arms a piece shows no value above its way value until the frame it ends, from
// wherever it starts: from below it fades up, from above it (a piece let go at 254) it waits at
// the way value, and a piece ready already stays ready the whole time.
TEST_F(KitTest, TheArmingFadeShowsNoMarkerOnItsWay) {
  kit_probe* p = probe("doctor_view");
  struct Case {
    uint8_t start, via;
    bool changes;  // whether any frame on the way shows another value than the start
  };
  const Case cases[] = {{0, 253, true},    {250, 253, true}, {254, 253, true},
                        {255, 253, false}, {254, 245, true}, {200, 245, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.start) << " by way of " << int(c.via));
    pw::Sprite* piece = pw::Sprite::create("cup.png");
    p->addChild(piece);
    piece->setOpacity(c.start);
    piece->runAction(kit::fadeToReady(0.5f, c.via));
    bool changed = false;
    for (int frame = 1; frame < 30; ++frame) {
      stepFrames(1);
      const int now = piece->opacity();
      changed = changed || now != c.start;
      if (c.start == kit::kReady) {
        EXPECT_EQ(now, kit::kReady) << "frame " << frame;
      } else {
        EXPECT_LE(now, c.via) << "frame " << frame;
      }
    }
    EXPECT_EQ(changed, c.changes);
    stepFrames(1);
    EXPECT_EQ(piece->opacity(), kit::kReady);
  }
}

// A row with a null target still adds its sprite, only no pointer is handed back, which is why the
// child count rises by 3 for two named sprites. Scale, z-order and start state may be left out, as
// in the floor row; the tub row, without a start state, comes out visible.
TEST_F(KitTest, LayoutRowsBuildInOrderWithTheirStartState) {
  kit_probe* p = probe("room_view");
  pw::Sprite *tub = nullptr, *towel = nullptr;
  const kit::LayoutRow rows[] = {
      {&tub, "tub.png", {512, 300}, 0.5f, 2},
      {&towel, "towel.png", {100, 600}, 1, 4, {.opacity = 0, .visible = false, .rotation = 15}},
      {nullptr, "floor.png", {512, 50}},
  };
  size_t before = p->children().size();
  kit::buildLayout(p, p->m, rows);
  ASSERT_NE(tub, nullptr);
  ASSERT_NE(towel, nullptr);
  EXPECT_EQ(p->children().size(), before + 3);
  EXPECT_EQ(tub->imageName(), "tub.png");
  EXPECT_EQ(tub->position(), pw::Vec2(512, 300));
  EXPECT_EQ(tub->scale(), 0.5f);
  EXPECT_EQ(tub->localZOrder(), 2);
  EXPECT_TRUE(tub->isVisible());
  EXPECT_EQ(towel->opacity(), 0);
  EXPECT_FALSE(towel->isVisible());
  EXPECT_EQ(towel->rotation(), 15);
}

}  // namespace
}  // namespace pwtest
