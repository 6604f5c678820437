// The desktop program: reads the flags, installs the ad side, the audio backend and the window
// (or none), calls the game's entry hook and runs the application, in a window or headless with
// the scripted runner (docs/runner.md).
#include <fstream>
#include <iostream>
#include <memory>

#include "app/entry.h"
#include "app/globals.h"
#include "app/parental_gate.h"
#include "engine/assets/assets.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/runner/runner.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings.h"
#include "platform/desktop/ad_standin.h"
#include "platform/desktop/check_assets.h"
#include "platform/desktop/dump_fields.h"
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
  pw::Scene* s = pebblewick_create_scene(o.scene);
  if (!s) {
    std::cerr << "pebblewick: --scene " << o.scene << ": no such scene class\n";
    return kExitUsage;
  }
  pw::Director::instance().replaceScene(s);
  return kExitOk;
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

// The entry hook and the application's context attributes, asked before any window exists.
pw::Application* startGame() {
  pebblewick_entry_hook();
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
  if (!startGame()) return session.close(kExitLaunchFailed, "launch");
  std::string error;
  auto window = pw::SdlWindow::open("Pebblewick", o.windowW, o.windowH, &error);
  if (!window) {
    std::cerr << "pebblewick: " << error << "\n";
    return session.close(kExitNoDisplay, "error");
  }
  // The sound device opens in the background; the music starts once it is there.
  pw::Audio::setBackend(std::make_unique<pw::BackgroundMixer>());
  if (int status = launch(o); status != kExitOk) return session.close(status, "launch");

  RunnerHooks hooks;
  hooks.screenshot = [&](const std::string& file, std::string* err) {
    return window->screenshot(file, err);
  };
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(*script, hooks, session.scenes(), session.trace());
  pw::Director& d = pw::Director::instance();
  bool capped = false;
  window->run([&] {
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

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = desktop::parseOptions(argc, argv, &error);
  if (!parsed) {
    std::cerr << "pebblewick: " << error << "\n";
    return kExitUsage;
  }
  const desktop::Options& o = *parsed;
  if (o.help) {
    std::cout << desktop::usage();
    return kExitOk;
  }
  // The whole script is checked before anything of the game runs.
  std::optional<Script> script;
  if (!o.script.empty()) {
    ParseError perr;
    script = loadScript(o.script, &perr);
    if (!script) {
      std::cerr << "pebblewick: " << perr.message() << "\n";
      return kExitUsage;
    }
  }
  TraceTarget trace;
  if (!trace.open(o.trace)) {
    std::cerr << "pebblewick: --trace " << o.trace << ": cannot write the file\n";
    return kExitUsage;
  }

  pw::Random::seed(o.seed);
  if (!o.assets.empty()) pw::Assets::setRoot(o.assets);
  pw::Settings::instance().open(o.settings.empty() ? pw::Settings::defaultPath() : o.settings);
  if (o.adsSim) {
    auto standin = std::make_unique<desktop::AdStandin>(o.ads);
    standin->attach();
    pw::NativeBridge::install(std::move(standin));
  } else {
    pw::NativeBridge::install(std::make_unique<pw::NoneBridge>());
  }
  desktop::registerDumpFields();
  if (o.nextLevel) next_level = *o.nextLevel;
  kit::setParentalGateForced(o.parentalGate);

  if (!o.headless && !o.checkAssets) return runWindow(o, script ? &*script : nullptr, trace.stream);

  g_headlessWindow = pw::Size(static_cast<float>(o.windowW), static_cast<float>(o.windowH));
  pw::Director::setViewFactory(&headlessView);
  if (o.checkAssets) {
    if (!startGame()) return kExitLaunchFailed;
    if (int status = launch(o); status != kExitOk) return status;
    return desktop::checkAssets();
  }
  HeadlessOptions h;
  h.script = script ? &*script : nullptr;
  h.maxFrames = o.frames;
  h.trace = trace.stream;
  h.hooks.screenshot = [](const std::string& file, std::string* err) {
    return pw::renderSceneToPng(file, err);
  };
  // The entry hook runs inside the run, so that its log line is the trace's first.
  h.launch = [&] { return startGame() ? launch(o) : kExitLaunchFailed; };
  return runHeadless(h).status;
}
