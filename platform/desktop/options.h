// The pebblewick executable's command-line flags (listed with their defaults in docs/runner.md).
// Parsing never exits: a bad flag comes back as an error text for main to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/ad_standin.h"

namespace desktop {

struct Options {
  bool headless = false, help = false, checkAssets = false;
  bool parentalGate = false;  // also on when the stored setting "parental_gate" is true
  std::string script, trace, settings, scene, assets;
  uint64_t seed = 1;
  int windowW = 1024, windowH = 768;
  std::optional<int> nextLevel;
  bool adsSim = true;
  AdStandinConfig ads;
  uint64_t frames = 0;  // 0: no limit
};

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error);
// The --help text.
std::string usage();

}  // namespace desktop
