// The pebblewick executable's command-line flags (listed with their defaults in docs/runner.md).
// Parsing never exits: a bad flag comes back as an error text for main to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/ad_standin.h"

namespace desktop {

struct Options {
  bool headless = false, help = false, checkAssets = false;
  bool parentalGate = false;  // also on when the stored setting "parental_gate" is true
  std::string script, trace, settings, scene, assets;
  std::string frameTimes;  // a window's per-frame timings (CSV), none when empty
  uint64_t seed = 1;
  int windowW = 1024, windowH = 768;
  std::optional<int> nextLevel;
  bool adsSim = true;
  AdStandinConfig ads;
  uint64_t frames = 0;  // 0: no limit
  bool listScenes = false, watch = false;
  bool watchAds = false;  // the watch also fails a frame where an ad covers a control
  uint64_t monkey = 0;    // events to send; 0: no monkey
  std::string monkeyScript;
  std::string shots;  // the folder screenshots go below; empty: the script's own folder
};

// Far more than a soak needs; keeps a typo from asking for a run that never ends.
inline constexpr uint64_t kMaxMonkeyEvents = 100'000'000;

// Reads argv[1..] on top of `base` (the defaults unless given).
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error,
                                    Options base = {});
// The flags of a script's "#!" lines first, then the command line again on top of them. Flags that
// name files (--script, --trace, --settings, --monkey-script, --shots, --frame-times) or change
// the kind of run (--monkey, --check-assets) are refused in a script.
std::optional<Options> withScriptFlags(int argc, const char* const* argv,
                                       const std::vector<std::string>& scriptFlags,
                                       std::string* error);
// The --help text.
std::string usage();

}  // namespace desktop
