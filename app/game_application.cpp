#include "app/game_application.h"

#include "app/entry.h"
#include "app/globals.h"
#include "app/grown_ups.h"
#include "app/kit.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace {
constexpr const char* kFirstScene = "lodingscreen";
}

std::vector<std::string> pebblewick_first_scene_pictures() {
  return pebblewick_scene_pictures(kFirstScene);
}

bool GameApplication::applicationDidFinishLaunching() {
  pw::Director& director = pw::Director::instance();
  if (!director.view()) director.setView(pw::Director::createView("Pebblewick"));
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);
  // Read before the design resolution is set, and from the frame itself: the window's own pixels
  // even when a design resolution was set before (a second launch).
  ResolutionSize = director.view()->frameSize();
  Device_Resosultion_Height = ResolutionSize.height;
  director.view()->setDesignResolution(pw::Size(1024, 768));
  pw::Audio::playBackgroundMusic(kit::kBackgroundMusic, true);
  // The grown-ups' choices apply on top of these (full volume keeps them as they are).
  kit::setVolumes(0.4f, 1.2f);
  if (pw::Scene* first = pebblewick_create_scene(kFirstScene)) {
    director.runWithScene(first);
  } else {
    pw::logLine(std::string("launch: the first scene ") + kFirstScene + " could not be made");
  }
  return true;
}

// The scene's looping effects pause with it in the background. Coming back resumes them unless
// the exit popup holds the level paused (its No resumes them).
void GameApplication::applicationDidEnterBackground() {
  pw::Director::instance().stopAnimation();
  pw::Audio::pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
  pw::Director::instance().startAnimation();
  if (!pw::Director::instance().isPaused()) pw::Audio::resumeAllEffects();
}

void GameApplication::initGLContextAttrs() {
  pw::GLContextAttrs attrs;
  attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  attrs.multisamplingCount = 0;
  pw::Application::setGLContextAttrs(attrs);
}

void GameApplication::GetBannerHeight(pw::Layer* layer) {
  if (layer->scaleY() != 1.0f) return;
  layer->setAnchorPoint({0.5f, 0});
  // Clamped to the screen, so that whatever the SDK's text says the scale stays in 0..1. Before
  // launch has recorded the window height there is nothing to divide by (the clamp gives 0).
  const int h = kit::bannerHeightOnScreen();
  if (h == 0 || Device_Resosultion_Height <= 0) return;
  layer->setScaleY(layer->scaleY() - static_cast<float>(h) / Device_Resosultion_Height);
}
