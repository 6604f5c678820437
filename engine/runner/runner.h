// The scripted runner: plays a parsed script against the running game one frame at a time, and
// the headless frame loop around it. The host (the headless loop below, or the window) calls
// beforeFrame() before each frame; the runner delivers the input due in that frame and says
// whether another frame should run. Touches go through the platform's InputRouter, exactly like
// the mouse, so the ad stand-in sees them first. Nothing here reads a clock: time is frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/runner/scene_tracker.h"
#include "engine/runner/script.h"
#include "engine/runner/trace.h"

namespace pw::runner {

// Exit statuses of a run (docs/runner.md).
inline constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitNoDisplay = 3,
                     kExitLaunchFailed = 4, kExitTraceFailed = 5, kExitWatchFailed = 6;

struct RunnerHooks {
  // Writes the frame as drawn to a PNG; false with *error when it cannot. It gets the checked
  // path below the screenshot folder (shotPath).
  std::function<bool(const std::string& file, std::string* error)> screenshot;
  // The folder screenshots go below; empty: the script's own folder.
  std::string shots;
  // Default: the application's background and foreground calls.
  std::function<void()> background, foreground;
  // Starts the game again as at launch, after it ended itself (the `relaunch` command).
  std::function<void()> relaunch;
  // Replaces the running scene with a new one of that class; false when there is no such class
  // (the `scene` command).
  std::function<bool(const std::string& className)> scene;
};

class ScriptRunner {
 public:
  // trace may be null; scenes must outlive the runner.
  ScriptRunner(Script script, RunnerHooks hooks, SceneTracker& scenes,
               TraceWriter* trace = nullptr);

  // Runs the commands due before the coming frame. True: run one frame and call again. False: the
  // run is over; status() and reason() say how.
  bool beforeFrame();
  int status() const { return status_; }
  // After the game ended itself: drops what is left before the script's next `relaunch` (it would
  // act on a game that is gone) and says whether there is one to go on with.
  bool skipToRelaunch();
  // "script", "quit", "until" or "scene".
  const std::string& reason() const { return reason_; }

 private:
  // A command that spans frames.
  struct Active {
    const Command* cmd = nullptr;
    uint64_t startFrame = 0;
    Vec2 from;
    int sent = 0;  // move: events delivered so far
  };
  void startCommand(const Command& c);
  bool stepActive();  // true while the active command needs another frame
  void finish(int status, std::string reason);
  // "file:line: ", the start of the run's messages about a command.
  std::string where(const Command& c) const;

  Script script_;
  RunnerHooks hooks_;
  SceneTracker& scenes_;
  TraceWriter* trace_;
  size_t next_ = 0;
  std::optional<Active> active_;
  bool done_ = false;
  int status_ = kExitOk;
  std::string reason_;
};

// Where the script's `screenshot NAME` goes below folder (empty: the current folder): *path, or
// false with *error when NAME is not a plain relative name (shotNameProblem), a folder on its way
// is missing, is a symbolic link or is no folder, or the file itself exists and is not a regular
// file (a link, a FIFO, a device). Nothing is created or opened.
bool shotPath(const std::string& folder, const std::string& name, std::string* path,
              std::string* error);

// Sends the touches and keys that reach the InputRouter to the trace (null stops it).
void traceInput(TraceWriter* trace);

// What every run has, in a window or headless: the trace if one was asked for (hearing the engine
// and the input from construction on), the scene tracker, and the closing line.
class RunSession {
 public:
  explicit RunSession(std::ostream* trace);
  ~RunSession();
  TraceWriter* trace() { return trace_ ? &*trace_ : nullptr; }
  SceneTracker& scenes() { return scenes_; }
  // Writes the trace's exit line (once) and returns status, or kExitTraceFailed (with a message on
  // standard error) when a line of the trace could not be written.
  int close(int status, const std::string& reason);

 private:
  std::optional<TraceWriter> trace_;
  SceneTracker scenes_;
  bool closed_ = false;
};

struct HeadlessOptions {
  const Script* script = nullptr;  // none: run maxFrames frames
  uint64_t maxFrames = 0;          // 0: no limit (without a script: the launch only)
  RunnerHooks hooks;
  std::ostream* trace = nullptr;
  // Starts the game (the application's launch): kExitOk, or the exit status of a failed start.
  std::function<int()> launch;
  // Runs one frame of dt seconds; false ends the run with kExitWatchFailed. Default: the
  // director's tick.
  std::function<bool(double dt)> frame;
};

struct RunResult {
  int status = kExitOk;
  std::string reason;
};

// Launches and runs frames of exactly 1/60 s as fast as the CPU allows, with no window, until the
// script ends, the game ends itself or maxFrames is reached; the trace ends with its exit line.
RunResult runHeadless(const HeadlessOptions& options);

}  // namespace pw::runner
