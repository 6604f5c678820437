// The desktop program: reads the flags, installs the ad side, the audio backend and the window
// (or none), calls the game's entry hook and runs the application, in a window or headless with
// the scripted runner (docs/runner.md).
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "ads/Exit_PopUp_Ad_View.h"
#include "app/entry.h"
#include "app/globals.h"
#include "app/kit.h"
#include "app/parental_gate.h"
#include "engine/assets/assets.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/startup_clock.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/runner/monkey.h"
#include "engine/runner/runner.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings.h"
#include "platform/desktop/ad_overlap.h"
#include "platform/desktop/ad_standin.h"
#include "platform/desktop/check_assets.h"
#include "platform/desktop/dump_fields.h"
#include "platform/desktop/monkey_command.h"
#include "platform/desktop/options.h"

namespace {

using namespace pw::runner;

pw::Size g_headlessWindow(1024, 768);
std::unique_ptr<pw::View> headlessView(const std::string& name) {
  return std::make_unique<pw::View>(name, g_headlessWindow);
}

// The application's launch, then --scene's scene in place of the first one.
int launch(const desktop::Options& o) {
  pw::Application* app = pebblewick_application();
  if (!app || !app->applicationDidFinishLaunching()) {
    std::cerr << "pebblewick: the game's launch failed\n";
    return kExitLaunchFailed;
  }
  if (o.scene.empty()) return kExitOk;
  // In a window the scene comes as a loading screen hands one over: its pictures are decoded
  // ahead and go up a few a frame, the hidden close-ups too (headless prepares nothing).
  pebblewick_prepare_scene(o.scene);
  pw::Scene* s = pebblewick_create_scene(o.scene);
  if (!s) {
    std::cerr << "pebblewick: --scene " << o.scene << ": no such scene class\n";
    return kExitUsage;
  }
  pw::Director::instance().replaceScene(s);
  return kExitOk;
}

// The runner's `scene` command: the class's scene in place of the running one, as --scene's.
bool goToScene(const std::string& className) {
  pw::Scene* s = pebblewick_create_scene(className);
  if (!s) return false;
  pw::Director::instance().replaceScene(s);
  return true;
}

// Where the trace goes: standard output for "-", else a file (nothing when not asked for).
struct TraceTarget {
  std::ofstream file;
  std::ostream* stream = nullptr;
  bool open(const std::string& path) {
    if (path.empty()) return true;
    if (path == "-") {
      stream = &std::cout;
      return true;
    }
    file.open(path, std::ios::binary | std::ios::trunc);
    stream = &file;
    return file.good();
  }
};

std::string g_settingsPath;

// The settings, the entry hook and the application's context attributes, asked before any window
// exists. Inside a run, so that what the settings have to say about their file is in the trace.
pw::Application* startGame() {
  {
    pw::StartupSpan span("settings");
    pw::Settings::instance().open(g_settingsPath);
  }
  {
    pw::StartupSpan span("entry-hook");
    pebblewick_entry_hook();
  }
  pw::Application* app = pebblewick_application();
  if (!app) {
    std::cerr << "pebblewick: the entry hook made no application\n";
    return nullptr;
  }
  app->initGLContextAttrs();
  return app;
}

int runWindow(const desktop::Options& o, const Script* script, std::ostream* traceOut) {
  RunSession session(traceOut);
  if (!pw::SdlWindow::displayNamed()) {
    std::cerr << "pebblewick: " << pw::SdlWindow::kNoDisplay << "\n";
    return session.close(kExitNoDisplay, "error");
  }
  if (!startGame()) return session.close(kExitLaunchFailed, "launch");
  // Opening the window loads the GL driver, the longest step before the first frame; the first
  // screen's pictures decode meanwhile.
  pw::ImageCache::instance().prefetch(pebblewick_first_scene_pictures());
  std::string error;
  auto window = pw::SdlWindow::open("Pebblewick", o.windowW, o.windowH, &error);
  if (!window) {
    std::cerr << "pebblewick: " << error << "\n";
    return session.close(kExitNoDisplay, "error");
  }
  std::ofstream frameTimes;
  if (!o.frameTimes.empty()) {
    frameTimes.open(o.frameTimes, std::ios::binary | std::ios::trunc);
    if (!frameTimes) {
      std::cerr << "pebblewick: --frame-times " << o.frameTimes << ": cannot write the file\n";
      return session.close(kExitUsage, "error");
    }
    window->recordFrameTimes(&frameTimes);
  }
  // The sound device opens in the background once the first frame is shown (the sound library's
  // start would compete with it for the cores); the music starts once the device is there.
  auto mixer = std::make_unique<pw::BackgroundMixer>(/*openNow=*/false);
  pw::BackgroundMixer* sound = mixer.get();
  pw::Audio::setBackend(std::move(mixer));
  if (int status = launch(o); status != kExitOk) return session.close(status, "launch");
  pw::startupStamp("launched");

  RunnerHooks hooks;
  hooks.screenshot = [&](const std::string& file, std::string* err) {
    return window->screenshot(file, err);
  };
  hooks.scene = goToScene;
  hooks.shots = o.shots;
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(*script, hooks, session.scenes(), session.trace());
  pw::Director& d = pw::Director::instance();
  bool capped = false;
  window->run([&] {
    if (d.frame() >= 1) sound->open();
    if (o.frames && d.frame() >= o.frames) {
      capped = true;
      return false;
    }
    return !runner || runner->beforeFrame();
  });
  int status = capped                    ? session.close(kExitOk, "frames")
               : runner && !d.hasEnded() ? session.close(runner->status(), runner->reason())
                                         : session.close(kExitOk, "end");
  // The audio device closes before the window, so that the window can shut SDL down.
  pw::Audio::setBackend(std::make_unique<pw::RecordingAudioBackend>());
  window.reset();
  return status;
}

// Whether an exit popup that has not been closed is in the running scene.
bool exitPopupShown() {
  std::function<bool(const pw::Node&)> find = [&](const pw::Node& n) {
    if (dynamic_cast<const Exit_PopUp_Ad_View*>(&n) && !n.children().empty()) return true;
    for (const pw::Node* c : n.children())
      if (find(*c)) return true;
    return false;
  };
  const pw::Scene* s = pw::Director::instance().runningScene();
  return s && find(*s);
}

// The first ad rectangle over a control, described ("" when there is none).
std::string firstAdOverlap(desktop::AdOverlapWatch& watch, const desktop::AdStandin& ads) {
  auto found = watch.check(ads);
  return found.empty() ? "" : desktop::describe(found.front());
}

// Frees what the run made: the scenes with their nodes and whatever the last frame left in the
// release pool (the objects of a script's last command), then the audio device.
int shutDown(int status) {
  pw::Director::instance().reset();
  pw::ImageCache::instance().purge();
  pw::Audio::setBackend(std::make_unique<pw::RecordingAudioBackend>());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  pw::startupStamp("main");
  std::string error;
  auto parsed = desktop::parseOptions(argc, argv, &error);
  if (!parsed) {
    std::cerr << "pebblewick: " << error << "\n";
    return kExitUsage;
  }
  if (parsed->help) {
    std::cout << desktop::usage();
    return kExitOk;
  }
  if (parsed->listScenes) {
    for (const std::string& name : pebblewick_scene_classes()) std::cout << name << "\n";
    return kExitOk;
  }
  // The whole script is checked before anything of the game runs; its "#!" flags come first and
  // the command line's own flags over them.
  std::optional<Script> script;
  if (!parsed->script.empty()) {
    ParseError perr;
    script = loadScript(parsed->script, &perr);
    if (!script) {
      std::cerr << "pebblewick: " << perr.message() << "\n";
      return kExitUsage;
    }
    parsed = desktop::withScriptFlags(argc, argv, script->flags, &error);
    if (!parsed) {
      std::cerr << "pebblewick: " << script->file << ": #! line: " << error << "\n";
      return kExitUsage;
    }
  }
  const desktop::Options& o = *parsed;
  TraceTarget trace;
  if (!trace.open(o.trace)) {
    std::cerr << "pebblewick: --trace " << o.trace << ": cannot write the file\n";
    return kExitUsage;
  }

  if (!o.shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.shots, ec);
    if (!std::filesystem::is_directory(o.shots)) {
      std::cerr << "pebblewick: --shots " << o.shots << ": not a folder that can be made\n";
      return kExitUsage;
    }
  }
  pw::Random::seed(o.seed);
  if (!o.assets.empty()) pw::Assets::setRoot(o.assets);
  g_settingsPath = o.settings.empty() ? pw::Settings::defaultPath() : o.settings;
  desktop::AdStandin* ads = nullptr;
  if (o.adsSim) {
    auto standin = std::make_unique<desktop::AdStandin>(o.ads);
    ads = standin.get();
    standin->attach();
    pw::NativeBridge::install(std::move(standin));
  } else {
    pw::NativeBridge::install(std::make_unique<pw::NoneBridge>());
  }
  desktop::registerDumpFields();
  if (o.nextLevel) next_level = *o.nextLevel;
  kit::setParentalGateForced(o.parentalGate);

  if (!o.headless && !o.checkAssets && o.monkey == 0)
    return shutDown(runWindow(o, script ? &*script : nullptr, trace.stream));
  if (!o.frameTimes.empty()) {
    std::cerr << "pebblewick: --frame-times: frames are timed in a window only\n";
    return kExitUsage;
  }

  g_headlessWindow = pw::Size(static_cast<float>(o.windowW), static_cast<float>(o.windowH));
  pw::Director::setViewFactory(&headlessView);
  if (o.checkAssets) {
    // Every picture and sound is decoded in full, headless: sounds on SDL's dummy audio driver.
    pw::ImageCache::instance().setDecodeEveryPicture(true);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (auto mixer = pw::SdlMixerBackend::open()) {
      mixer->setDecodeEverySound(true);
      pw::Audio::setBackend(std::move(mixer));
    } else {
      pw::Assets::reportProblem("(sounds)", "not checked: SDL's dummy audio driver does not open");
    }
    if (!startGame()) return kExitLaunchFailed;
    if (int status = launch(o); status != kExitOk) return shutDown(status);
    return shutDown(desktop::checkAssets());
  }
  HeadlessOptions h;
  h.script = script ? &*script : nullptr;
  h.maxFrames = o.frames;
  h.trace = trace.stream;
  h.hooks.screenshot = [](const std::string& file, std::string* err) {
    return pw::renderSceneToPng(file, err);
  };
  h.hooks.scene = goToScene;
  h.hooks.shots = o.shots;
  // The entry hook runs inside the run, so that its log line is the trace's first.
  h.launch = [&] { return startGame() ? launch(o) : kExitLaunchFailed; };
  // As a new process would: a fresh engine, the globals at their start values, then the launch.
  h.hooks.relaunch = [&] {
    pw::Director& d = pw::Director::instance();
    uint64_t frame = d.frame();
    double time = d.time();
    d.reset();
    d.continueClock(frame, time);
    pw::ImageCache::instance().purge();
    resetGlobals();
    next_level = o.nextLevel.value_or(0);
    if (startGame()) launch(o);
  };
  pw::runner::WatchOptions watch;
  // The interstitial holds the game paused while it is up, as the exit popup does.
  watch.popupShown = [ads] { return exitPopupShown() || (ads && ads->interstitialUp()); };
  desktop::AdOverlapWatch adWatch;
  if (o.watchAds && ads) watch.check = [&adWatch, ads] { return firstAdOverlap(adWatch, *ads); };
  watch.passing = {kit::kDragged, kit::kReady};
  if (o.monkey > 0) {
    desktop::MonkeyPlan plan{argv[0], o.monkeyScript, o.settings, o.assets};
    if (std::filesystem::exists("/proc/self/exe"))
      plan.exe = std::filesystem::read_symlink("/proc/self/exe").string();
    return desktop::runMonkeyCommand(
        plan, [&](const std::string& file, const std::string& settings) {
          g_settingsPath = settings;
          std::ofstream out(file, std::ios::trunc);
          if (!out) {
            std::cerr << "pebblewick: --monkey-script " << file << ": cannot write the file\n";
            return kExitUsage;
          }
          out << "# " << o.monkey << " monkey events of seed " << o.seed
              << ". Replay from the same settings (a fresh file if none was given):\n"
              << "#   pebblewick --headless --watch --settings FILE --script THIS\n"
              << desktop::monkeyFlagsLine(o) << "\n"
              << std::flush;
          pw::runner::MonkeyRun run;
          run.events = o.monkey;
          run.headless = h;
          run.watch = watch;
          run.seed = o.seed;
          run.firstLine = 4;
          run.record = [&](const std::vector<std::string>& lines) {
            for (const std::string& l : lines) out << l << "\n";
            out.flush();
          };
          return shutDown(pw::runner::runMonkey(run).status);
        });
  }
  if (o.watch) return shutDown(pw::runner::runWatched(h, watch).status);
  return shutDown(runHeadless(h).status);
}
