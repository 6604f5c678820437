// The web program: the settings, the ad stand-in, the window on the page's canvas, the sound
// and the game's launch, then a frame loop driven by the browser's animation frames through a
// fixed-step clock (frame_clock.h). The page (shell.html, pre.js) sizes the canvas to the
// browser window, offers full screen and keeps the settings in IndexedDB.
//
// For the browser test the page's address can hold the clock (?hold=1): the animation frames then
// only handle the page's events, and the test runs frames one at a time with pebblewick_step, so
// that a script's taps land in the frames it names, as on the headless runner's fixed clock.
// ?banner-height= and ?interstitial-seconds= set the ad stand-in as the desktop's flags do.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/entry.h"
#include "engine/assets/image_cache.h"
#include "engine/assets/pack_parts.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/runner/scene_tracker.h"
#include "engine/storage/settings.h"
#include "platform/desktop/ad_standin.h"
#include "platform/web/frame_clock.h"
#include "platform/web/web_settings.h"

namespace {

struct WebGame {
  std::unique_ptr<pw::SdlWindow> window;
  std::unique_ptr<web::FrameClock> clock;
  std::unique_ptr<pw::runner::SceneTracker> scenes;
  bool held = false;
};
WebGame g_game;

// A number from the page's address (?banner-height=0), or `fallback` when absent.
double queryNumber(const char* name, double fallback) {
  return EM_ASM_DOUBLE({ return Module.pebblewickQueryNumber(UTF8ToString($0), $1); }, name,
                       fallback);
}

// The first frame drawn, for the page's own timing (performance.getEntriesByName).
void markFirstFrame() {
  static bool marked = false;
  if (marked) return;
  marked = true;
  EM_ASM({ performance.mark('pebblewick-first-frame'); });
}

// The asset pack comes in parts (pre.js): the title's before main, the common part while the
// title plays, each level's when it is chosen (the others follow in the background). A scene
// whose part is still on its way opens once it is in; until then, and until the common part is
// in, the game takes no touches (what a touch would open needs files that are not there yet).
// A part that cannot be fetched drops the waiting scene (the page says so), and the next choice
// of that level fetches it again.
enum PartState { kPartIn = 0, kPartComing = 1, kPartFailed = 2 };

PartState partState(const std::string& sceneClass) {
  return static_cast<PartState>(
      EM_ASM_INT({ return Module.pebblewickPartState(UTF8ToString($0)); }, sceneClass.c_str()));
}

struct WaitingScene {
  std::string sceneClass;
  pw::PackParts::Then then;
};
std::optional<WaitingScene> g_waiting;

void gateScene(const std::string& sceneClass, pw::PackParts::Then then) {
  g_waiting.reset();
  if (partState(sceneClass) == kPartIn) {
    then();
    return;
  }
  EM_ASM({ Module.pebblewickWantPart(UTF8ToString($0)); }, sceneClass.c_str());
  g_waiting = WaitingScene{sceneClass, std::move(then)};
}

// Opens the waiting scene once its part is in (at the start of a frame, before its events).
void openWaitingScene() {
  if (!g_waiting) return;
  const PartState state = partState(g_waiting->sceneClass);
  if (state == kPartComing) return;
  WaitingScene waiting = std::move(*g_waiting);
  g_waiting.reset();
  if (state == kPartIn) waiting.then();
}

void holdTouchesWhileLoading() {
  static bool commonIn = false;
  if (!commonIn) commonIn = partState("") == kPartIn;  // no scene: the common part alone
  if (commonIn && !g_waiting) return;
  SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
  SDL_FlushEvents(SDL_FINGERDOWN, SDL_FINGERMOTION);
}

// Without threads the next scene's pictures are decoded in slices, at most this long a frame
// (a picture is never cut in two, so one big picture may take a little longer).
constexpr double kDecodeAheadBudget = 0.006;

// What comes before a frame's steps: the waiting scene, a slice of decoding ahead.
void beforeSteps() {
  openWaitingScene();
  pw::ImageCache::instance().decodeAhead(kDecodeAheadBudget);
}

void frame() {
  if (!g_game.window) return;
  const int steps = g_game.held ? 0 : g_game.clock->advance(emscripten_get_now() / 1000);
  if (steps > 0) beforeSteps();
  holdTouchesWhileLoading();
  if (!g_game.window->turn(steps)) {
    emscripten_cancel_main_loop();
    g_game.window.reset();
  } else if (steps > 0) {
    markFirstFrame();
  }
  web::syncSettingsIfChanged();
}

int start() {
  pw::Random::seed(1);
  g_game.held = queryNumber("hold", 0) != 0;
  pw::Settings::instance().open(web::kSettingsPath);
  // There is no ad network on the web: the desktop's stand-in answers and draws the ads.
  desktop::AdStandinConfig ads;
  ads.bannerHeight = static_cast<int>(queryNumber("banner-height", ads.bannerHeight));
  ads.interstitialSeconds = queryNumber("interstitial-seconds", ads.interstitialSeconds);
  auto standin = std::make_unique<desktop::AdStandin>(ads);
  standin->attach();
  pw::NativeBridge::install(std::move(standin));

  g_game.scenes = std::make_unique<pw::runner::SceneTracker>();
  pebblewick_entry_hook();
  pw::Application* app = pebblewick_application();
  if (!app) {
    std::cerr << "pebblewick: the entry hook made no application\n";
    return 1;
  }
  app->initGLContextAttrs();
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  std::string error;
  g_game.window = pw::SdlWindow::open("Pebblewick", cssW > 0 ? static_cast<int>(cssW) : 1024,
                                      cssH > 0 ? static_cast<int>(cssH) : 768, &error);
  if (!g_game.window) {
    std::cerr << "pebblewick: " << error << "\n";
    return 1;
  }
  // No threads on the web: the sound device opens here, at once. The browser lets it play from
  // the first touch on.
  if (auto mixer = pw::SdlMixerBackend::open()) pw::Audio::setBackend(std::move(mixer));
  // ... and the next scene's pictures are decoded ahead in slices on the frame loop.
  pw::ImageCache::instance().setPreparing(true, pw::ImageCache::Ahead::kInSlices);
  pw::PackParts::setGate(&gateScene);
  if (!app->applicationDidFinishLaunching()) {
    std::cerr << "pebblewick: the game's launch failed\n";
    return 1;
  }
  g_game.clock = std::make_unique<web::FrameClock>(pw::Director::instance().animationInterval());
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}

}  // namespace

extern "C" {

// Runs `frames` frames, each after the events that came before it; the director's frame count.
EMSCRIPTEN_KEEPALIVE double pebblewick_step(int frames) {
  for (int i = 0; i < frames && g_game.window; ++i) {
    beforeSteps();
    holdTouchesWhileLoading();
    if (!g_game.window->turn(1)) break;
    markFirstFrame();
    web::syncSettingsIfChanged();
  }
  return static_cast<double>(pw::Director::instance().frame());
}

// The running scene's class.
EMSCRIPTEN_KEEPALIVE const char* pebblewick_scene() {
  static std::string name;
  name = g_game.scenes ? g_game.scenes->current() : "";
  return name.c_str();
}

}  // extern "C"

int main() {
  return start();
}
