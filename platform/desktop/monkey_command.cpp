#include "platform/desktop/monkey_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/runner/runner.h"

extern char** environ;

namespace desktop {

namespace {

namespace fs = std::filesystem;

// Shrinking stops after this many replays or this much time, with the shortest script so far.
constexpr int kMostReplays = 80;
// Both limits are tested before a replay starts, so one already under way can run past the 120
// seconds. The confirming replay counts towards the 80 but not towards the time.
constexpr double kMostShrinkSeconds = 120;

std::string describe(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    int sig = WTERMSIG(waitStatus);
    return std::string("killed by signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

// Death by a signal counts as a failure just like a nonzero exit status; only a normal exit with 0
// passes.
bool failed(int waitStatus) {
  return !WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0;
}

}  // namespace

MonkeyEvents readMonkeyScript(std::istream& in, std::vector<std::string>& header) {
  MonkeyEvents events;
  std::string open;  // the line that closes the event in progress
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') {
      header.push_back(line);
      continue;
    }
    if (open.empty()) events.emplace_back();
    events.back().push_back(line);
    if (!open.empty()) {
      if (line == open) open.clear();
    } else if (line.rfind("down ", 0) == 0 && line.rfind("down t", 0) != 0) {
      // A plain down starts a tap or a drag (a second finger may join it) that its up ends; a
      // finger of its own id going down alone is a resting finger, an event by itself.
      open = "up";
    } else if (line == "background") {
      open = "foreground";
    }
  }
  return events;
}

namespace {

// The header goes first, so the "#!" flags stay ahead of the commands however many events are left
// out.
void writeScript(const std::string& path, const std::vector<std::string>& header,
                 const std::vector<std::vector<std::string>>& events) {
  std::ofstream out(path, std::ios::trunc);
  for (const std::string& h : header) out << h << "\n";
  for (const auto& e : events)
    for (const std::string& l : e) out << l << "\n";
}

class Replayer {
 public:
  Replayer(const MonkeyPlan& plan, fs::path dir) : plan_(plan), dir_(std::move(dir)) {}

  // Plays the events in a fresh process from the settings the monkey started with.
  bool fails(const std::vector<std::string>& header,
             const std::vector<std::vector<std::string>>& events) {
    ++runs_;
    std::string script = (dir_ / "candidate.txt").string();
    std::string settings = (dir_ / "candidate-settings.json").string();
    writeScript(script, header, events);
    std::error_code ec;
    // An earlier replay may have changed this file, and copy_file without an overwrite option
    // refuses an existing target. With no saved start settings, the replay begins without a file,
    // as the monkey did.
    fs::remove(settings, ec);
    if (fs::exists(dir_ / "start-settings.json"))
      fs::copy_file(dir_ / "start-settings.json", settings, ec);
    std::vector<std::string> args = {plan_.exe, "--headless", "--watch", "--settings",
                                     settings,  "--script",   script};
    if (!plan_.assets.empty()) args.insert(args.end(), {"--assets", plan_.assets});
    std::vector<char*> argv;
    // These pointers go into the strings of args, so args must not change from here until the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, plan_.exe.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // A replay that cannot be started counts as not failing, so shrinking never keeps a candidate
    // that was not played.
    if (rc != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return failed(status);
  }
  int runs() const { return runs_; }

 private:
  const MonkeyPlan& plan_;
  fs::path dir_;
  int runs_ = 0;
};

// Only a .txt ending is replaced: run.txt gives run.short.txt, while run.log gives
// run.log.short.txt.
std::string shortName(const std::string& script) {
  fs::path p(script);
  std::string stem = p.extension() == ".txt" ? p.stem().string() : p.filename().string();
  return (p.parent_path() / (stem + ".short.txt")).string();
}

}  // namespace

// Of eight events where only the sixth matters, the first cut drops events 1 to 4 and still fails,
// so 5 to 8 remain. Dropping 5 and 6 passes and dropping 7 and 8 fails, leaving 5 and 6. Dropping
// 5 then leaves the sixth alone, after four calls of fails.
MonkeyEvents shrinkEvents(MonkeyEvents events,
                          const std::function<bool(const MonkeyEvents&)>& fails,
                          const std::function<bool()>& budgetLeft) {
  size_t parts = 2;
  while (events.size() >= 2 && budgetLeft()) {
    // Rounded up so that the parts cover the whole list: five events in two parts give chunks of
    // three and two. With at least two of each, a chunk is smaller than the list and no candidate
    // is empty.
    size_t chunk = (events.size() + parts - 1) / parts;
    bool removed = false;
    for (size_t at = 0; at < events.size() && budgetLeft(); at += chunk) {
      MonkeyEvents candidate(events.begin(), events.begin() + at);
      candidate.insert(candidate.end(), events.begin() + std::min(at + chunk, events.size()),
                       events.end());
      if (fails(candidate)) {
        events = std::move(candidate);
        parts = std::max<size_t>(parts - 1, 2);
        removed = true;
        break;
      }
    }
    if (removed) continue;
    // Single events have been tried by now, so a finer split is impossible.
    if (chunk <= 1) break;
    parts = std::min(parts * 2, events.size());
  }
  return events;
}

std::string monkeyFlagsLine(const Options& o) {
  std::ostringstream line;
  line << "#! --seed " << o.seed;
  if (!o.scene.empty()) line << " --scene " << o.scene;
  if (o.nextLevel) line << " --next-level " << *o.nextLevel;
  line << " --window " << o.windowW << "x" << o.windowH << " --ads " << (o.adsSim ? "sim" : "none")
       << " --banner-height " << o.ads.bannerHeight << " --banner-delay " << o.ads.bannerDelay
       << " --icon-ad " << (o.ads.iconAdLoaded ? "yes" : "no") << " --interstitial-seconds "
       << o.ads.interstitialSeconds;
  if (o.watchAds) line << " --watch-ads";
  return line.str();
}

int runMonkeyCommand(MonkeyPlan plan, const MonkeyChild& child) {
  std::string pattern = (fs::temp_directory_path() / "pw-monkey-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "pebblewick: monkey: cannot make a temporary folder: %s\n",
                 std::strerror(errno));
    return pw::runner::kExitUsage;
  }
  fs::path dir(pattern);
  std::error_code ec;
  // Without files of the caller's own, the run plays on a fresh settings file and writes its
  // script into the temporary folder (kept when the run fails).
  bool ownScript = plan.script.empty();
  if (ownScript) plan.script = (dir / "monkey.txt").string();
  if (plan.settings.empty()) plan.settings = (dir / "settings.json").string();
  // The replays start from what the settings file held before the monkey played.
  if (fs::is_regular_file(plan.settings, ec))
    fs::copy_file(plan.settings, dir / "start-settings.json", ec);

  // Anything still in the stdio buffers would be copied by the fork and printed twice.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) {
    std::fprintf(stderr, "pebblewick: monkey: cannot start: %s\n", std::strerror(errno));
    fs::remove_all(dir, ec);
    return pw::runner::kExitUsage;
  }
  if (pid == 0) {
    int status = child(plan.script, plan.settings);
    std::fflush(nullptr);
    // The child must end here, or it would carry on into the parent's code below.
    std::exit(status);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 also reports the resource use of this one child, which gives the peak memory. A signal
  // can interrupt the wait, so EINTR just waits again.
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  std::fprintf(stderr, "pebblewick: monkey: peak memory %ld KiB\n", usage.ru_maxrss);
  if (!failed(status)) {
    fs::remove_all(dir, ec);
    return pw::runner::kExitOk;
  }
  std::vector<std::string> header;
  std::ifstream written(plan.script);
  auto events = readMonkeyScript(written, header);
  std::fprintf(stderr, "pebblewick: monkey: the run failed (%s) after %zu events; script: %s\n",
               describe(status).c_str(), events.size(), plan.script.c_str());
  Replayer replayer(plan, dir);
  // Shrinking rests on a failure that repeats; without one, each cut would look harmless to make
  // or not by chance.
  if (!replayer.fails(header, events)) {
    std::fprintf(stderr, "pebblewick: monkey: the script does not fail when replayed\n");
  } else {
    auto start = std::chrono::steady_clock::now();
    events = shrinkEvents(
        std::move(events), [&](const MonkeyEvents& e) { return replayer.fails(header, e); },
        [&] {
          double spent =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          return replayer.runs() < kMostReplays && spent < kMostShrinkSeconds;
        });
    std::string shortScript = shortName(plan.script);
    writeScript(shortScript, header, events);
    std::fprintf(stderr,
                 "pebblewick: monkey: shrunk to %zu events in %d replays, still failing: %s\n",
                 events.size(), replayer.runs(), shortScript.c_str());
  }
  for (const char* scratch : {"candidate.txt", "candidate-settings.json", "start-settings.json"})
    fs::remove(dir / scratch, ec);
  // When the script lives in the temporary folder, the folder stays so that the paths printed
  // above remain valid.
  if (!ownScript) fs::remove_all(dir, ec);
  return pw::runner::kExitWatchFailed;
}

}  // namespace desktop
