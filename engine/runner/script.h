// Runner scripts: one command a line, `#` to the end of a line is a comment; a line that starts
// with `#!` carries runner flags the script needs (a UTF-8 byte-order mark is skipped). The whole
// file is parsed before anything runs, so a typo on the last line stops a run before its first
// frame; the error names the file, the line and what is wrong. Commands are listed in
// docs/runner.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace pw::runner {

enum class Op {
  Wait,
  Until,
  Down,
  Move,
  Up,
  Tap,
  KeyBack,
  Background,
  Foreground,
  Screenshot,
  Dump,
  Relaunch,
  GoToScene,
  Quit
};

struct Command {
  Op op = Op::Quit;
  int line = 0;
  std::string text;               // the line without its comment, trimmed (for the trace)
  Vec2 point;                     // down, move, tap: design points
  std::optional<double> seconds;  // wait, until, move
  std::optional<int> count;       // move: number of events
  std::string arg;                // until, scene: the scene class; screenshot: the file
  int finger = 0;                 // down, move, up, tap: the touch id (`t1`; none given: 0)
};

// Touch ids a script can name: t0 to t31.
inline constexpr int kMaxFinger = 31;

struct Script {
  std::string file;
  std::vector<Command> commands;
  // The words of the script's "#!" lines, in order: runner flags the script needs.
  std::vector<std::string> flags;
};

// Why `name` cannot be a screenshot's file (empty when it can): a screenshot names a file below
// the run's screenshot folder, so the name is a relative path of plain names, with no ".." and no
// control characters.
std::string shotNameProblem(std::string_view name);

struct ParseError {
  std::string file;
  int line = 0;
  std::string what;
  // "file:line: what"
  std::string message() const;
};

// Parses the text of a script; `file` is only used in error messages, and the text's first line
// is line `firstLine` of it (a piece of a longer script).
std::optional<Script> parseScript(std::string_view text, const std::string& file, ParseError* error,
                                  int firstLine = 1);
// Reads and parses a file. A path that is not a regular file (a folder, a FIFO, a device), a file
// over kMaxScriptBytes or one that cannot be read is an error at line 0.
inline constexpr size_t kMaxScriptBytes = 16 << 20;
std::optional<Script> loadScript(const std::string& path, ParseError* error);

}  // namespace pw::runner
