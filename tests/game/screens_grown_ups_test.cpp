// The grown-ups' corner: the main menu's small button and the parental gate in front of the page,
// each choice on the page (what is stored, what is heard, what shows as chosen), the choices
// across a restart and from a file written before they existed, starting over, and the spoken
// lines that share the music channel.
#include <fstream>
#include <set>
#include <string>

#include "app/game_application.h"
#include "app/grown_ups.h"
#include "app/kit.h"
#include "app/parental_gate.h"
#include "engine/text/label.h"
#include "screens/grown_ups_page.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

constexpr pw::Color3B kWhite{255, 255, 255};

class GrownUps : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    kit::clearParentalGateLock();
  }
  void TearDown() override {
    kit::setParentalGateForced(false);
    kit::clearParentalGateLock();
    ScreenTest::TearDown();
  }
  // Runs the class's scene, in place of the one running (which goes at the next frame).
  template <class T>
  T* show(const char* className) {
    pw::Scene* scene = pebblewick_create_scene(className);
    if (!scene) return nullptr;
    pw::Director::instance().runWithScene(scene);
    if (pw::Director::instance().runningScene() != scene) stepFrames(1);
    return runningLayer<T>();
  }
  grown_ups_page* openPage() {
    if (!show<grown_ups_page>("grown_ups_page")) return nullptr;
    // The volumes the main menu's music restart leaves before the page opens.
    kit::setVolumes(0.4f, 1.0f);
    clearEvents();
    return runningLayer<grown_ups_page>();
  }
  parental_gate* gate() const {
    pw::Scene* s = pw::Director::instance().runningScene();
    return s ? dynamic_cast<parental_gate*>(s->childByName("parental_gate")) : nullptr;
  }
  // Types the gate's number, or another one, on its keypad and holds OK for the time it asks.
  void answerGate(bool right) {
    const int n = gate()->rightAnswer();
    for (char digit : std::to_string(right ? n : n % 90 + 10)) tapGateKey(std::string(1, digit));
    const pw::Vec2 ok = gateKey("OK");
    down(ok.x, ok.y);
    step(kit::kParentalGateHoldSeconds);
    up(ok.x, ok.y);
  }
  // Where the gate shows a key's label.
  pw::Vec2 gateKey(const std::string& text) {
    for (pw::Node* n : gate()->children())
      if (auto* l = dynamic_cast<pw::Label*>(n); l && l->string() == text) return l->position();
    ADD_FAILURE() << "no key " << text << " on the gate";
    return {};
  }
  void tapGateKey(const std::string& text) {
    const pw::Vec2 at = gateKey(text);
    tap(at.x, at.y);
  }
  bool stored(const char* key) { return pw::Settings::instance().getBool(key); }
  float musicVolume() { return pw::Audio::backgroundMusicVolume(); }
  float effectsVolume() { return pw::Audio::effectsVolume(); }
  // Writes the settings file as another run (or an older version of the game) left it, and
  // reads it as a new process would.
  void storeFile(const std::string& json) {
    std::ofstream(settingsPath()) << json;
    pw::Settings::instance().open(settingsPath());
  }
  void launch() {
    pw::Director::instance().setView(std::make_unique<pw::View>("platform", pw::Size(1024, 768)));
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
  }
  GameApplication app_;
};

// The button sits in the top corner, clear of the play button all along its jumping way in.
TEST_F(GrownUps, TheButtonIsSmallAndOutOfThePlayButtonsWay) {
  PW_REQUIRE_ASSETS();
  ASSERT_TRUE(run("main_screen"));
  auto* menu = runningLayer<main_screen>();
  const pw::Rect button = menu->grown_ups_button->boundingBox();
  EXPECT_LT(button.size.width * button.size.height, 0.02f * 1024 * 768);
  for (int frame = 0; frame <= 6 * 60; ++frame, stepFrames(1))
    ASSERT_FALSE(button.intersectsRect(menu->play_button->boundingBox())) << frame;
  EXPECT_FALSE(button.intersectsRect(menu->m.more_games_button->boundingBox()));
}

// The page is behind the gate even when the gate is off for more games; only the right answer
// opens it.
TEST_F(GrownUps, OnlyTheGatesRightAnswerOpensThePage) {
  PW_REQUIRE_ASSETS();
  enum Way { kRight, kWrong, kClosed };
  for (Way way : {kRight, kWrong, kClosed}) {
    auto* menu = show<main_screen>("main_screen");
    ASSERT_NE(menu, nullptr);
    stepFrames(1);
    ASSERT_FALSE(kit::parentalGateOn());
    tapNode(menu->grown_ups_button);
    ASSERT_NE(gate(), nullptr) << way;
    if (way != kClosed) answerGate(way == kRight);
    if (way == kClosed) tap(800, 600);  // the gate's close button
    stepFrames(2);
    // A wrong answer keeps the gate up, locked for a while; only the right one leads on.
    EXPECT_EQ(gate() == nullptr, way != kWrong) << way;
    EXPECT_EQ(runningClass(), way == kRight ? "grown_ups_page" : "main_screen") << way;
    EXPECT_TRUE(bridge().callsOf("moreApps").empty()) << way;
  }
}

// Each choice: what a tap stores, the volumes heard right after (music 0.4 and effects 1.0 as
// the game asks, times the choice) and which button of its row shows as chosen.
struct Choice {
  const char* name;
  pw::Vec2 at;
  bool musicRow;  // else the voices' and effects' row
  bool musicOn;
  kit::EffectsVolume volume;
  float music, effects;
};
class GrownUpsChoice : public GrownUps, public ::testing::WithParamInterface<Choice> {};

TEST_P(GrownUpsChoice, IsStoredHeardAndShown) {
  PW_REQUIRE_ASSETS();
  const Choice& c = GetParam();
  // The row starts from another choice, so that the tap has something to change.
  kit::setMusicOn(c.musicRow ? !c.musicOn : c.musicOn);
  kit::setEffectsVolume(c.musicRow                              ? c.volume
                        : c.volume == kit::EffectsVolume::kFull ? kit::EffectsVolume::kOff
                                                                : kit::EffectsVolume::kFull);
  grown_ups_page* page = openPage();
  ASSERT_NE(page, nullptr);
  tap(c.at.x, c.at.y);

  EXPECT_EQ(kit::musicOn(), c.musicOn);
  EXPECT_EQ(kit::effectsVolume(), c.volume);
  EXPECT_EQ(stored(kit::kMusicOffSetting), !c.musicOn);
  EXPECT_EQ(stored(kit::kEffectsOffSetting), c.volume == kit::EffectsVolume::kOff);
  EXPECT_EQ(stored(kit::kEffectsLowSetting), c.volume == kit::EffectsVolume::kLow);
  EXPECT_FLOAT_EQ(musicVolume(), c.music);
  EXPECT_FLOAT_EQ(effectsVolume(), c.effects);
  // The button's sound comes after the change, so that it is heard at the new volume.
  std::vector<std::string> order;
  for (const auto& e : log().events)
    if (e.kind == "effect" && (e.op == "volume" || e.op == "play")) order.push_back(e.op);
  EXPECT_EQ(order, (std::vector<std::string>{"volume", "play"}));

  EXPECT_EQ(page->music_buttons[0]->color() == kWhite, c.musicOn);
  EXPECT_EQ(page->music_buttons[1]->color() == kWhite, !c.musicOn);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(page->volume_buttons[i]->color() == kWhite, i == static_cast<int>(c.volume)) << i;
}

using EV = kit::EffectsVolume;
INSTANTIATE_TEST_SUITE_P(
    Page, GrownUpsChoice,
    ::testing::Values(Choice{"music_on", {560, 520}, true, true, EV::kFull, 0.4f, 1.0f},
                      Choice{"music_off", {720, 520}, true, false, EV::kLow, 0.0f, 0.3f},
                      Choice{"effects_off", {560, 410}, false, true, EV::kOff, 0.4f, 0.0f},
                      Choice{"effects_low", {720, 410}, false, false, EV::kLow, 0.0f, 0.3f},
                      Choice{"effects_full", {880, 410}, false, true, EV::kFull, 0.4f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// What a launch sets from the stored file: a file without the grown-ups' keys (an older game's)
// gives today's volumes exactly and keeps its unlock flags; the choices of the last run apply
// from the first sound on.
TEST_F(GrownUps, LaunchAppliesTheStoredChoicesAndAnOldFileLoadsAsItWas) {
  PW_REQUIRE_ASSETS();
  const struct {
    const char* name;
    const char* file;
    float music, effects;
    std::set<int> open;
  } cases[] = {
      {"older file", R"({"level2": true, "level5": true})", 0.4f, 1.2f, {2, 5}},
      {"music off, effects low",
       R"({"level3": true, "music_off": true, "effects_low": true, "effects_off": false})",
       0.0f,
       1.2f * kit::kEffectsLowFactor,
       {3}},
      {"off wins over low", R"({"effects_low": true, "effects_off": true})", 0.4f, 0.0f, {}},
      {"no file", "", 0.4f, 1.2f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.file) {
      storeFile(c.file);
    } else {
      std::filesystem::remove(settingsPath());
      pw::Settings::instance().open(settingsPath());
    }
    clearEvents();
    launch();
    EXPECT_FLOAT_EQ(musicVolume(), c.music);
    EXPECT_FLOAT_EQ(effectsVolume(), c.effects);
    // Launch reads; it writes nothing.
    EXPECT_TRUE(findEvents("setting", [](const Event& e) { return e.op == "set"; }).empty());
    auto* levels = show<level_screen>("level_screen");
    ASSERT_NE(levels, nullptr);
    for (int k = 2; k <= level_screen::kLevels; ++k)
      EXPECT_EQ(levels->level_locks[k - 1]->isVisible(), !c.open.count(k)) << k;
  }
}

// Choices made on the page are there after a restart: in the file, on the page and in the sound.
TEST_F(GrownUps, ChoicesSurviveARestart) {
  PW_REQUIRE_ASSETS();
  ASSERT_NE(openPage(), nullptr);
  tap(720, 520);                                  // music off
  tap(720, 410);                                  // voices and effects low
  pw::Settings::instance().open(settingsPath());  // a new process reads the file
  launch();
  EXPECT_FLOAT_EQ(musicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(effectsVolume(), 1.2f * kit::kEffectsLowFactor);
  grown_ups_page* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->music_buttons[1]->color(), kWhite);
  EXPECT_EQ(page->volume_buttons[static_cast<int>(EV::kLow)]->color(), kWhite);
  EXPECT_NE(page->volume_buttons[static_cast<int>(EV::kFull)]->color(), kWhite);
}

// Start over asks first; only yes locks levels 2 to 7, and nothing else stored changes.
TEST_F(GrownUps, StartOverLocksTheLevelsOnlyAfterYes) {
  PW_REQUIRE_ASSETS();
  enum Answer { kNo, kYes };
  for (Answer answer : {kNo, kYes}) {
    for (int k = 2; k <= 7; ++k)
      pw::Settings::instance().setBool("level" + std::to_string(k), true);
    kit::setMusicOn(false);
    pw::Settings::instance().setBool(kit::kParentalGateSetting, true);
    grown_ups_page* page = openPage();
    ASSERT_NE(page, nullptr);
    tap(640, 300);
    EXPECT_TRUE(page->confirm_yes->isVisible());
    EXPECT_TRUE(page->confirm_label->isVisible());
    EXPECT_TRUE(stored("level2")) << "asked, not done yet";
    if (answer == kYes)
      tapNode(page->confirm_yes);
    else
      tapNode(page->confirm_no);
    EXPECT_FALSE(page->confirm_yes->isVisible());
    EXPECT_EQ(page->started_over_label->isVisible(), answer == kYes);
    for (int k = 2; k <= 7; ++k)
      EXPECT_EQ(stored(("level" + std::to_string(k)).c_str()), answer == kNo);
    EXPECT_FALSE(kit::musicOn());
    EXPECT_TRUE(stored(kit::kParentalGateSetting));
  }
  // The level selection shows them locked, from the file as a new process reads it.
  pw::Settings::instance().open(settingsPath());
  auto* levels = show<level_screen>("level_screen");
  ASSERT_NE(levels, nullptr);
  for (int k = 2; k <= level_screen::kLevels; ++k)
    EXPECT_TRUE(levels->level_locks[k - 1]->isVisible()) << k;
}

TEST_F(GrownUps, CloseAndTheBackKeyReturnToTheMainMenu) {
  PW_REQUIRE_ASSETS();
  for (bool byKey : {false, true}) {
    grown_ups_page* page = openPage();
    ASSERT_NE(page, nullptr);
    if (byKey)
      keyBack();
    else
      tapNode(page->close_button);
    stepFrames(1);
    EXPECT_EQ(runningClass(), "main_screen") << byKey;
  }
}

// The spoken lines play on the music channel: while it speaks it follows the voices' choice,
// while it plays the music the music choice. With music on and full volume nothing is set at all,
// so the game sounds as it always did.
TEST_F(GrownUps, SpokenLinesFollowTheVoicesChoiceOnTheMusicChannel) {
  PW_REQUIRE_ASSETS();
  const struct {
    bool musicOn;
    EV volume;
    float speaking, music;
  } cases[] = {
      {true, EV::kFull, 0.4f, 0.4f},
      {false, EV::kFull, 0.4f, 0.0f},
      {true, EV::kLow, 0.4f * kit::kEffectsLowFactor, 0.4f},
      {false, EV::kOff, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.musicOn << " " << static_cast<int>(c.volume));
    kit::setMusicOn(c.musicOn);
    kit::setEffectsVolume(c.volume);
    kit::setVolumes(0.4f, 1.0f);
    clearEvents();
    kit::speakLine("stop_stop.mp3");
    EXPECT_FLOAT_EQ(musicVolume(), c.speaking);
    kit::restartMusicLoop();
    EXPECT_FLOAT_EQ(musicVolume(), c.music);
    // The level selection starts the music again on its own (after the exit popup's yes).
    kit::speakLine("stop_stop.mp3");
    ASSERT_NE(show<level_screen>("level_screen"), nullptr);
    EXPECT_FLOAT_EQ(musicVolume(), c.music);
    if (c.musicOn && c.volume == EV::kFull) {
      EXPECT_TRUE(findEvents("music", [](const Event& e) { return e.op == "volume"; }).empty());
    }
  }
}

}  // namespace
}  // namespace pwtest
