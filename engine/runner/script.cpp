#include "engine/runner/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/std_shims.h"
#include "engine/storage/regular_file.h"

namespace pw::runner {

namespace {

// Limits that keep a typo (a missing decimal point) from hanging a run or overflowing a frame
// count: far beyond any walkthrough, far below the numbers' limits.
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr double kMaxCoordinate = 1e6;
// The message in readArgs() spells this number out, so change both together.
constexpr int kMaxMoves = 100000;

// minArgs and maxArgs leave out the command's name: "until SCENE 5" counts as 2.
struct Syntax {
  const char* name;
  Op op;
  int minArgs, maxArgs;
  const char* usage;
};

// Every command with the number of words it takes after its name.
const Syntax kSyntax[] = {
    {"wait", Op::Wait, 1, 1, "wait SECONDS"},
    {"until", Op::Until, 1, 2, "until SCENE [SECONDS]"},
    {"down", Op::Down, 2, 2, "down [tID] X Y"},
    {"move", Op::Move, 2, 4, "move [tID] X Y [SECONDS [COUNT]]"},
    {"up", Op::Up, 0, 0, "up [tID]"},
    {"tap", Op::Tap, 2, 2, "tap [tID] X Y"},
    {"key", Op::KeyBack, 1, 1, "key back"},
    {"background", Op::Background, 0, 0, "background"},
    {"foreground", Op::Foreground, 0, 0, "foreground"},
    {"screenshot", Op::Screenshot, 1, 1, "screenshot FILE"},
    {"dump", Op::Dump, 0, 0, "dump"},
    {"relaunch", Op::Relaunch, 0, 0, "relaunch"},
    {"scene", Op::GoToScene, 1, 1, "scene NAME"},
    {"quit", Op::Quit, 0, 0, "quit"},
};

// There is no quoting, so a screenshot name with a space becomes two words and fails the count
// check.
std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Taking "\r" as space lets files with CRLF line ends parse alike. The result points into the text
// behind s and must not outlive it.
std::string_view trim(std::string_view s) {
  const char* space = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(space);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(space) - b + 1);
}

// A whole word as a finite number; "1.5s" or "nan" is not one.
std::optional<double> number(const std::string& w) {
  double v = 0;
  if (!parseWhole(w, v) || !std::isfinite(v)) return {};
  return v;
}

bool takesFinger(Op op) {
  return op == Op::Down || op == Op::Move || op == Op::Up || op == Op::Tap;
}

// A touch id word: `t` and a whole number from 0 to kMaxFinger. No number starts with a `t`, so
// a first word that does is a touch id or a mistake.
std::optional<int> fingerWord(const std::string& w) {
  int n = 0;
  auto r = std::from_chars(w.data() + 1, w.data() + w.size(), n);
  if (r.ec != std::errc() || r.ptr != w.data() + w.size() || n < 0 || n > kMaxFinger) return {};
  return n;
}

// Fills cmd from the words after the command's name; returns what is wrong, or "".
std::string readArgs(const Syntax& syn, const std::vector<std::string>& w, Command& cmd) {
  auto num = [&](size_t i, const char* what, double& out) -> std::string {
    auto v = number(w[i]);
    if (!v) return std::string(what) + " is not a number: \"" + w[i] + "\"";
    out = *v;
    return {};
  };
  auto seconds = [&](size_t i) -> std::string {
    double s = 0;
    if (auto e = num(i, "seconds", s); !e.empty()) return e;
    if (s < 0) return "seconds must not be negative: \"" + w[i] + "\"";
    if (s > kMaxSeconds) return "seconds must be at most a day: \"" + w[i] + "\"";
    cmd.seconds = s;
    return {};
  };
  auto point = [&]() -> std::string {
    double x = 0, y = 0;
    if (auto e = num(1, "X", x); !e.empty()) return e;
    if (auto e = num(2, "Y", y); !e.empty()) return e;
    if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
      return "a point must lie within a million points of the origin";
    cmd.point = {static_cast<float>(x), static_cast<float>(y)};
    return {};
  };
  switch (syn.op) {
    case Op::Wait:
      return seconds(1);
    case Op::Until:
      cmd.arg = w[1];
      return w.size() > 2 ? seconds(2) : std::string();
    case Op::Down:
    case Op::Tap:
      return point();
    case Op::Move: {
      if (auto e = point(); !e.empty()) return e;
      if (w.size() > 3)
        if (auto e = seconds(3); !e.empty()) return e;
      if (w.size() > 4) {
        int n = 0;
        auto r = std::from_chars(w[4].data(), w[4].data() + w[4].size(), n);
        if (r.ec != std::errc() || r.ptr != w[4].data() + w[4].size() || n < 1 || n > kMaxMoves)
          return "count must be a whole number from 1 to 100000: \"" + w[4] + "\"";
        cmd.count = n;
      }
      return {};
    }
    case Op::KeyBack:
      return w[1] == "back" ? std::string() : "unknown key \"" + w[1] + "\" (only back)";
    case Op::Screenshot:
    case Op::GoToScene:
      cmd.arg = w[1];
      return shotNameProblem(w[1]);
    default:
      return {};
  }
}

}  // namespace

std::string shotNameProblem(std::string_view name) {
  const std::string shown = "\"" + std::string(name.substr(0, 200)) + "\"";
  if (name.empty() || name.back() == '/' || name == "." || name.ends_with("/."))
    return "a screenshot needs a file name: " + shown;
  if (name.front() == '/')
    return "a screenshot goes below the screenshot folder, not at an absolute path: " + shown;
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f) return "a screenshot's name has a control character";
  for (size_t b = 0; b < name.size();) {
    size_t e = std::min(name.find('/', b), name.size());
    if (name.substr(b, e - b) == "..")
      return "a screenshot goes below the screenshot folder, \"..\" leaves it: " + shown;
    b = e + 1;
  }
  return {};
}

std::string ParseError::message() const {
  return file + ":" + std::to_string(line) + ": " + what;
}

std::optional<Script> parseScript(std::string_view text, const std::string& file, ParseError* error,
                                  int firstLine) {
  Script script{file, {}, {}};
  int lineNo = firstLine - 1;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto fail = [&](std::string what) -> std::optional<Script> {
    if (error) *error = ParseError{file, lineNo, std::move(what)};
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNo;
    size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (std::string_view line = trim(raw); line.starts_with("#!")) {
      for (std::string& w : words(line.substr(2))) script.flags.push_back(std::move(w));
      continue;
    }
    std::string_view body = trim(raw.substr(0, raw.find('#')));
    if (body.empty()) continue;
    std::vector<std::string> w = words(body);
    const Syntax* syn = nullptr;
    for (const Syntax& s : kSyntax)
      if (w[0] == s.name) syn = &s;
    if (!syn) return fail("unknown command \"" + w[0] + "\"");
    int finger = 0;
    if (takesFinger(syn->op) && w.size() > 1 && w[1].starts_with('t')) {
      auto id = fingerWord(w[1]);
      if (!id)
        return fail("a touch id is t0 to t" + std::to_string(kMaxFinger) + ": \"" + w[1] +
                    "\" (usage: " + syn->usage + ")");
      finger = *id;
      w.erase(w.begin() + 1);
    }
    int args = static_cast<int>(w.size()) - 1;
    if (args < syn->minArgs || args > syn->maxArgs)
      return fail("wrong number of arguments (usage: " + std::string(syn->usage) + ")");
    Command cmd;
    cmd.op = syn->op;
    cmd.line = lineNo;
    cmd.text = std::string(body);
    cmd.finger = finger;
    if (std::string what = readArgs(*syn, w, cmd); !what.empty())
      return fail(what + " (usage: " + syn->usage + ")");
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, ParseError* error) {
  std::string text, why;
  if (readRegularFile(path, kMaxScriptBytes, &text, &why) != ReadResult::Ok) {
    if (error) *error = ParseError{path, 0, "cannot read the script: " + why};
    return std::nullopt;
  }
  return parseScript(text, path, error);
}

}  // namespace pw::runner
