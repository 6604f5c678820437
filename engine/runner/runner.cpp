#include "engine/runner/runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/platform/input_router.h"
#include "engine/scene/scene.h"

namespace pw::runner {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kDefaultUntilSeconds = 60;

// Rounds to the nearest frame at 60 per second: 0.05 s is 3 frames, while 0.008 s is 0.48 of a
// frame and gives 0.
uint64_t framesIn(double seconds) {
  return static_cast<uint64_t>(std::llround(seconds * 60));
}

Director& director() {
  return Director::instance();
}

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      break;
  }
  return "cancelled";
}

// A hook replaces the application's own call, so a hook that still wants the application told must
// do that itself.
void callApplication(const std::function<void()>& hook, void (Application::*call)()) {
  if (hook) {
    hook();
  } else if (Application* app = Application::instance()) {
    (app->*call)();
  }
}

}  // namespace

bool shotPath(const std::string& folder, const std::string& name, std::string* path,
              std::string* error) {
  if (std::string problem = shotNameProblem(name); !problem.empty()) {
    *error = problem;
    return false;
  }
  // Each step below the folder is looked at itself, never through a link.
  std::string at = folder;
  for (size_t b = 0; b < name.size();) {
    const size_t e = std::min(name.find('/', b), name.size());
    const std::string part = name.substr(b, e - b);
    b = e + 1;
    if (part.empty() || part == ".") continue;
    at = at.empty() ? part : at + "/" + part;
    const bool last = e == name.size();
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (last && errno == ENOENT) break;
      *error = at + ": " + std::strerror(errno);
      return false;
    }
    const char* wrong = S_ISLNK(st.st_mode)             ? "is a symbolic link"
                        : !last && !S_ISDIR(st.st_mode) ? "is not a folder"
                        : last && !S_ISREG(st.st_mode)  ? "is not a regular file"
                                                        : nullptr;
    if (wrong) {
      *error = at + " " + wrong + "; left alone";
      return false;
    }
  }
  *path = at;
  return true;
}

ScriptRunner::ScriptRunner(Script script, RunnerHooks hooks, SceneTracker& scenes,
                           TraceWriter* trace)
    : script_(std::move(script)), hooks_(std::move(hooks)), scenes_(scenes), trace_(trace) {}

std::string ScriptRunner::where(const Command& c) const {
  return script_.file + ":" + std::to_string(c.line) + ": ";
}

void ScriptRunner::finish(int status, std::string reason) {
  done_ = true;
  status_ = status;
  reason_ = std::move(reason);
}

// Returns true when the active command needs another frame, false when the script is over.
// Commands that finish at once run in the same call, so a down followed by a key back both land
// before the next frame.
bool ScriptRunner::beforeFrame() {
  while (!done_) {
    if (active_) {
      if (stepActive()) return true;
      active_.reset();
      continue;
    }
    if (next_ >= script_.commands.size()) {
      finish(kExitOk, "script");
      break;
    }
    // Once the game has ended itself only a relaunch can follow.
    if (director().hasEnded() && !skipToRelaunch()) {
      finish(kExitOk, "end");
      break;
    }
    startCommand(script_.commands[next_++]);
  }
  return false;
}

// Moves on to the next relaunch and drops the active command; the commands passed over are neither
// run nor traced. With no relaunch left nothing changes. Calling it again before that relaunch has
// started finds the same one.
bool ScriptRunner::skipToRelaunch() {
  for (size_t i = next_; i < script_.commands.size(); ++i) {
    if (script_.commands[i].op != Op::Relaunch) continue;
    next_ = i;
    active_.reset();
    return true;
  }
  return false;
}

void ScriptRunner::startCommand(const Command& c) {
  if (trace_) trace_->script(c.line, c.text);
  Vec2 px = director().convertToUI(c.point);
  switch (c.op) {
    case Op::Wait:
    case Op::Until:
    case Op::Tap:
    case Op::Move:
      if (c.op == Op::Move && !c.seconds) {
        InputRouter::touchMove(c.finger, px);
        break;
      }
      if (c.op == Op::Tap) InputRouter::touchDown(c.finger, px);
      active_ = Active{&c, director().frame(),
                       director().convertToGL(InputRouter::lastPoint(c.finger)), 0};
      break;
    case Op::Down:
      InputRouter::touchDown(c.finger, px);
      break;
    case Op::Up:
      InputRouter::touchUp(c.finger, InputRouter::lastPoint(c.finger));
      break;
    case Op::KeyBack:
      InputRouter::keyReleased(KeyCode::Back);
      break;
    case Op::Background:
      callApplication(hooks_.background, &Application::applicationDidEnterBackground);
      break;
    case Op::Foreground:
      callApplication(hooks_.foreground, &Application::applicationWillEnterForeground);
      break;
    case Op::Screenshot: {
      std::string error = "no screenshot support in this run", file;
      const std::string folder = hooks_.shots.empty()
                                     ? std::filesystem::path(script_.file).parent_path().string()
                                     : hooks_.shots;
      if (!hooks_.screenshot || !shotPath(folder, c.arg, &file, &error) ||
          !hooks_.screenshot(file, &error))
        logLine(where(c) + "screenshot " + c.arg + " not written: " + error);
      break;
    }
    case Op::Dump:
      if (trace_) trace_->dump(scenes_.current(), director().runningScene());
      break;
    case Op::Relaunch:
      if (hooks_.relaunch) {
        hooks_.relaunch();
      } else {
        logLine(where(c) + "relaunch: not available in this run");
      }
      break;
    case Op::GoToScene:
      if (!hooks_.scene || !hooks_.scene(c.arg)) {
        logLine(where(c) + "scene " + c.arg +
                (hooks_.scene ? ": no such scene class" : ": not available in this run"));
        finish(kExitFailed, "scene");
      }
      break;
    case Op::Quit:
      finish(kExitOk, "quit");
      break;
  }
}

bool ScriptRunner::stepActive() {
  const Command& c = *active_->cmd;
  uint64_t elapsed = director().frame() - active_->startFrame;
  // While the game's frame loop is stopped (in the background) no frame can run: waits pass at
  // once, and a scene that is not there yet never comes.
  bool animating = director().isAnimating();
  switch (c.op) {
    case Op::Wait:
      return animating && elapsed < framesIn(*c.seconds);
    case Op::Until: {
      std::string now = scenes_.current();
      if (now == c.arg) return false;
      double limit = c.seconds.value_or(kDefaultUntilSeconds);
      if (animating && elapsed < framesIn(limit)) return true;
      logLine(where(c) + "until " + c.arg + ": the running scene is " +
              (now.empty() ? "none" : now) + " after " + std::to_string(elapsed) + " frames" +
              (animating ? "" : " (frame loop stopped)"));
      finish(kExitFailed, "until");
      return false;
    }
    case Op::Tap:
      if (animating && elapsed < 1) return true;
      InputRouter::touchUp(c.finger, director().convertToUI(c.point));
      return false;
    case Op::Move: {
      uint64_t frames = framesIn(*c.seconds);
      int n = c.count.value_or(static_cast<int>(std::max<uint64_t>(frames, 1)));
      while (active_->sent < n) {
        int i = active_->sent + 1;
        auto due = static_cast<uint64_t>(std::llround(static_cast<double>(i) * frames / n));
        if (animating && due > elapsed) return true;
        float k = static_cast<float>(i) / n;
        Vec2 p = active_->from + (c.point - active_->from) * k;
        InputRouter::touchMove(c.finger, director().convertToUI(i == n ? c.point : p));
        active_->sent = i;
      }
      return false;
    }
    default:
      return false;
  }
}

void traceInput(TraceWriter* trace) {
  if (!trace) {
    InputRouter::setMonitors(nullptr, nullptr);
    return;
  }
  InputRouter::setMonitors(
      [trace](int id, TouchPhase phase, Vec2 p, bool toGame) {
        trace->touch(id, phaseName(phase), director().convertToGL(p), toGame);
      },
      [trace](KeyCode, bool toGame) { trace->key("back", toGame); });
}

RunSession::RunSession(std::ostream* trace) {
  if (trace) trace_.emplace(*trace);
  traceInput(this->trace());
}

RunSession::~RunSession() {
  // Runs before the members are destroyed, so no monitor is left pointing at the session's trace.
  traceInput(nullptr);
}

// The first call writes the exit line; later ones write nothing and return the status they are
// given. A trace that could not be written overrides the status, even a successful one.
int RunSession::close(int status, const std::string& reason) {
  if (!closed_ && trace_) {
    trace_->exit(status, reason);
    if (!trace_->writeError().empty()) {
      std::fprintf(stderr, "pebblewick: the trace is incomplete: %s\n",
                   trace_->writeError().c_str());
      status = kExitTraceFailed;
    }
  }
  closed_ = true;
  return status;
}

RunResult runHeadless(const HeadlessOptions& options) {
  RunSession session(options.trace);
  auto close = [&](int status, std::string reason) {
    // Braced initialisers are evaluated left to right, so close reads the reason before it is
    // moved from.
    return RunResult{session.close(status, reason), std::move(reason)};
  };
  int launched = options.launch ? options.launch() : kExitLaunchFailed;
  if (launched != kExitOk) return close(launched, "launch");

  Director& d = director();
  std::optional<ScriptRunner> runner;
  if (options.script)
    runner.emplace(*options.script, options.hooks, session.scenes(), session.trace());
  for (;;) {
    if (d.hasEnded() && !(runner && runner->skipToRelaunch())) return close(kExitOk, "end");
    // A maxFrames of 0 means no limit. With neither a script nor a limit the run ends below before
    // its first frame.
    if (options.maxFrames && d.frame() >= options.maxFrames) return close(kExitOk, "frames");
    if (runner) {
      if (!runner->beforeFrame()) return close(runner->status(), runner->reason());
    } else if (!options.maxFrames || !d.isAnimating()) {
      return close(kExitOk, "frames");
    }
    // The runner asks for frames only while the frame loop runs; the check keeps a stopped loop
    // from spinning here for ever all the same.
    if (!d.isAnimating()) return close(kExitOk, "stopped");
    // A frame callback takes the place of the tick and must advance the director itself; false
    // from it ends the run as a watch failure.
    if (!options.frame) {
      d.tick(kFrameSeconds);
    } else if (!options.frame(kFrameSeconds)) {
      return close(kExitWatchFailed, "watch");
    }
  }
}

}  // namespace pw::runner
