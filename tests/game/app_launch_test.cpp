// Launch, background and foreground, and the entry hook, checked through the event log.
#include <gtest/gtest.h>

#include "app/entry.h"
#include "app/game_application.h"
#include "app/globals.h"
#include "engine/assets/image_cache.h"
#include "engine/core/application.h"
#include "tests/game/scene_harness.h"

namespace pwtest {
namespace {

class LaunchTest : public SceneHarness {
 protected:
  // Launch on a window of w x h pixels that the platform made before (no design resolution yet).
  void launchOn(float w, float h) {
    pw::Director::instance().setView(std::make_unique<pw::View>("platform", pw::Size(w, h)));
    clearEvents();
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
  }
  // The audio, scene and log events of launch, in order, as "kind op name value" lines.
  std::vector<std::string> trace() {
    std::vector<std::string> out;
    for (const auto& e : log().events) {
      if (e.kind == "ad" || e.kind == "setting" || e.kind == "director") continue;
      if (e.kind == "log" && e.name.find("missing asset") != std::string::npos) continue;
      std::string line = e.kind + " " + e.op + " " + e.name + " " + e.value;
      if (e.loop) line += *e.loop ? " loop" : " once";
      out.push_back(line);
    }
    return out;
  }

  GameApplication app_;
};

TEST_F(LaunchTest, StepsRunInOrderAndTheWindowHeightIsThePhysicalOne) {
  launchOn(1920, 1080);
  std::vector<std::string> t = trace();
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t[0], "music play background2_2final.mp3  loop");
  EXPECT_EQ(t[1], "music volume  0.4");
  EXPECT_EQ(t[2], "effect volume  1.2");
  // The title screen comes last; until the screens exist launch says so and runs nothing.
  if (pebblewick_create_scene("lodingscreen")) {
    EXPECT_EQ(t[3], "scene  lodingscreen ");
    EXPECT_EQ(runningClass(), "lodingscreen");
    pw::Scene* title = pw::Director::instance().runningScene();
    ASSERT_FALSE(title->children().empty());
    EXPECT_EQ(title->children()[0]->contentSize(), pw::Size(1024, 768));  // the design size
  } else {
    EXPECT_NE(t[3].find("lodingscreen"), std::string::npos) << t[3];
  }

  pw::Director& d = pw::Director::instance();
  EXPECT_EQ(ResolutionSize, pw::Size(1920, 1080));
  EXPECT_EQ(Device_Resosultion_Height, 1080.0f);
  EXPECT_EQ(d.winSize(), pw::Size(1024, 768));
  EXPECT_EQ(d.view()->name(), "platform");  // a view the platform made is kept
  EXPECT_FALSE(d.displayStats());
  EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 60);
  // Exact fit: stretched by independent factors, no borders.
  EXPECT_FLOAT_EQ(d.view()->scaleX(), 1.875f);
  EXPECT_FLOAT_EQ(d.view()->scaleY(), 1.40625f);
  EXPECT_EQ(d.convertToGL({1920, 0}), pw::Vec2(1024, 768));
}

TEST_F(LaunchTest, TheFirstScenesPicturesAreDecodedAheadOfItsFirstDraw) {
  // The list decoded while the window opens is exactly what the first scene asks for at launch.
  pw::ImageCache& cache = pw::ImageCache::instance();
  cache.purge();
  const std::vector<std::string> pictures = pebblewick_first_scene_pictures();
  ASSERT_FALSE(pictures.empty());
  launchOn(1024, 768);
  EXPECT_EQ(cache.size(), pictures.size())
      << "pictures the first scene asks for that the list lacks";
  for (const std::string& name : pictures) {
    const size_t before = cache.size();
    EXPECT_TRUE(cache.get(name)->valid) << name;
    EXPECT_EQ(cache.size(), before) << name << " is listed but not asked for at launch";
  }
}

TEST_F(LaunchTest, MakesTheViewOnlyWhenThereIsNone) {
  pw::Director::instance().setView(nullptr);
  ASSERT_TRUE(app_.applicationDidFinishLaunching());
  ASSERT_NE(pw::Director::instance().view(), nullptr);
  EXPECT_EQ(pw::Director::instance().view()->name(), "Pebblewick");
}

// The frame loop stops and the effects pause (a looping ride must not go on in the background);
// coming back resumes them, unless the exit popup holds the game paused: its No resumes them.
TEST_F(LaunchTest, BackgroundStopsTheFrameLoopAndPausesTheEffects) {
  launchOn(1024, 768);
  for (bool popupOpen : {false, true}) {
    SCOPED_TRACE(popupOpen ? "popup open" : "playing");
    if (popupOpen) pw::Director::instance().pause();
    clearEvents();
    app_.applicationDidEnterBackground();
    EXPECT_FALSE(pw::Director::instance().isAnimating());
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(pw::Director::instance().isAnimating());

    std::vector<std::string> ops, effects;
    for (const auto& e : findEvents("director")) ops.push_back(e.op);
    for (const auto& e : findEvents("effect")) effects.push_back(e.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"stop_animation", "start_animation"}));
    EXPECT_TRUE(findEvents("music").empty());
    const std::vector<std::string> expect =
        popupOpen ? std::vector<std::string>{"pause_all"}
                  : std::vector<std::string>{"pause_all", "resume_all"};
    EXPECT_EQ(effects, expect);
  }
}

TEST_F(LaunchTest, ContextAttributesAre8888WithDepth24AndStencil8) {
  pw::Application::setGLContextAttrs({1, 1, 1, 1, 1, 1, 4});
  app_.initGLContextAttrs();
  pw::GLContextAttrs a = pw::Application::glContextAttrs();
  EXPECT_EQ(
      std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisamplingCount}),
      std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

class EntryHookTest : public SceneHarness {};

TEST_F(EntryHookTest, ASecondRunLeavesOnlyTheNewApplication) {
  pebblewick_entry_hook();
  pw::Application* first = pebblewick_application();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pw::Application::instance(), first);

  pebblewick_entry_hook();
  pw::Application* second = pebblewick_application();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pw::Application::instance(), second);
  EXPECT_NE(dynamic_cast<GameApplication*>(second), nullptr);

  auto lines =
      findEvents("log", [](const Event& e) { return e.name.find("main") != std::string::npos; });
  EXPECT_EQ(lines.size(), 2u);  // one debug line per run
}

}  // namespace
}  // namespace pwtest
