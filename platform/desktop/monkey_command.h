// `pebblewick --monkey N`: plays the events in a child process (so that a crash, an abort or a
// sanitizer report is seen from outside), writing them as a runner script while it goes. When the
// child fails, the events are shrunk by replaying shorter scripts in fresh processes until no
// event can be left out, and the short script that still fails is written beside the full one.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "platform/desktop/options.h"

namespace desktop {

struct MonkeyPlan {
  std::string exe;       // this program, for the replays
  std::string script;    // where the full script goes ("": a temporary folder's)
  std::string settings;  // the settings file to play with ("": a fresh one)
  std::string assets;    // --assets, passed on to the replays
};

// The monkey itself, in the child process: writes its script to `script` as it plays, with
// the settings file `settings`; returns the exit status.
using MonkeyChild = std::function<int(const std::string& script, const std::string& settings)>;

// A monkey script as events: one line each, or the lines from a down to its up, or from
// background to foreground. Comment lines go to `header`.
using MonkeyEvents = std::vector<std::vector<std::string>>;
MonkeyEvents readMonkeyScript(std::istream& in, std::vector<std::string>& header);

// Leaves out ever smaller runs of events (halves, quarters... single events) while `fails` still
// holds for what is left and `budgetLeft` allows; returns the shortest failing list found.
MonkeyEvents shrinkEvents(MonkeyEvents events,
                          const std::function<bool(const MonkeyEvents&)>& fails,
                          const std::function<bool()>& budgetLeft);

// The "#!" line that makes a replay of the monkey's script start like the monkey's own run.
std::string monkeyFlagsLine(const Options& o);

// Runs `child` (the monkey itself, which writes plan.script) in a child process and shrinks a
// failure; returns the exit status of the whole command.
int runMonkeyCommand(MonkeyPlan plan, const MonkeyChild& child);

}  // namespace desktop
