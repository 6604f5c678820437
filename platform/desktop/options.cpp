#include "platform/desktop/options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/std_shims.h"

namespace desktop {

namespace {

template <class T>
bool whole(std::string_view s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return pw::parseWhole(s, out);
  } else {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}

// Game seconds, from 0 to a day.
bool seconds(std::string_view s, double& out) {
  // from_chars accepts "inf" and "nan" for a double, hence the test for a finite value. 86400 is
  // the largest value that passes.
  return whole(s, out) && std::isfinite(out) && out >= 0 && out <= 24 * 60 * 60;
}

// "1024x768" splits at index 4 into 1024 and 768. A second "x" stays in the height's text and
// makes it fail, so "800x600x2" is refused. Each side must lie from 1 to 16384.
bool windowSize(std::string_view s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  return whole(s.substr(0, x), w) && whole(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

bool yesNo(std::string_view s, bool& out) {
  if (s != "yes" && s != "no") return false;
  out = s == "yes";
  return true;
}

// Flags that take no value.
const char* const kSwitches[] = {
    "--headless",    "--check-assets", "--help",          "-h",
    "--list-scenes", "--watch",        "--parental-gate", "--watch-ads"};
// Flags followed by a value.
const char* const kValued[] = {
    "--script",
    "--trace",
    "--settings",
    "--scene",
    "--assets",
    "--seed",
    "--window",
    "--next-level",
    "--ads",
    "--banner-height",
    "--banner-delay",
    "--icon-ad",
    "--interstitial-seconds",
    "--frames",
    "--monkey",
    "--monkey-script",
    "--frame-times",
    "--shots",
};

bool isOneOf(std::string_view flag, std::span<const char* const> names) {
  for (const char* n : names)
    if (flag == n) return true;
  return false;
}

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string* error,
                                    Options o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    auto bad = [&](const std::string& what) -> std::optional<Options> {
      *error = std::string(flag) + ": " + what;
      return std::nullopt;
    };
    // An unknown word is named as unknown wherever it stands, the last one included.
    if (!isOneOf(flag, kSwitches) && !isOneOf(flag, kValued))
      return bad("unknown flag (--help lists the flags)");
    if (flag == "--headless") {
      o.headless = true;
      continue;
    }
    if (flag == "--check-assets") {
      o.checkAssets = true;
      continue;
    }
    if (flag == "--parental-gate") {
      o.parentalGate = true;
      continue;
    }
    if (flag == "--list-scenes") {
      o.listScenes = true;
      continue;
    }
    if (flag == "--watch") {
      o.watch = true;
      continue;
    }
    if (flag == "--watch-ads") {
      o.watch = o.watchAds = true;
      continue;
    }
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      continue;
    }
    if (i + 1 >= argc) return bad("needs a value (--help lists the flags)");
    std::string_view v = argv[i + 1];
    bool ok = true;
    if (flag == "--script") {
      o.script = v;
    } else if (flag == "--trace") {
      o.trace = v;
    } else if (flag == "--settings") {
      o.settings = v;
    } else if (flag == "--scene") {
      o.scene = v;
    } else if (flag == "--assets") {
      o.assets = v;
    } else if (flag == "--seed") {
      ok = whole(v, o.seed);
    } else if (flag == "--window") {
      ok = windowSize(v, o.windowW, o.windowH);
    } else if (flag == "--next-level") {
      int n = 0;
      ok = whole(v, n);
      o.nextLevel = n;
    } else if (flag == "--ads") {
      ok = v == "sim" || v == "none";
      o.adsSim = v == "sim";
    } else if (flag == "--banner-height") {
      ok = whole(v, o.ads.bannerHeight) && o.ads.bannerHeight >= 0;
    } else if (flag == "--banner-delay") {
      ok = seconds(v, o.ads.bannerDelay);
    } else if (flag == "--icon-ad") {
      ok = yesNo(v, o.ads.iconAdLoaded);
    } else if (flag == "--interstitial-seconds") {
      ok = seconds(v, o.ads.interstitialSeconds);
    } else if (flag == "--frames") {
      ok = whole(v, o.frames);
    } else if (flag == "--monkey") {
      ok = whole(v, o.monkey) && o.monkey <= kMaxMonkeyEvents;
    } else if (flag == "--monkey-script") {
      o.monkeyScript = v;
    } else if (flag == "--frame-times") {
      o.frameTimes = v;
    } else if (flag == "--shots") {
      o.shots = v;
    }
    if (!ok) return bad("bad value \"" + std::string(v) + "\"");
    ++i;
  }
  return o;
}

std::optional<Options> withScriptFlags(int argc, const char* const* argv,
                                       const std::vector<std::string>& scriptFlags,
                                       std::string* error) {
  // Flags that name files to read or write, or that make the run something else than playing
  // the script, stay with the person running it.
  for (const std::string& f : scriptFlags) {
    if (f == "--script" || f == "--trace" || f == "--settings" || f == "--monkey-script" ||
        f == "--frame-times" || f == "--shots") {
      *error = f + ": names a file, so it is not taken from a script's #! line";
      return std::nullopt;
    }
    if (f == "--monkey" || f == "--check-assets") {
      *error = f + ": makes another kind of run, so it is not taken from a script's #! line";
      return std::nullopt;
    }
  }
  std::vector<const char*> args{"pebblewick"};
  for (const std::string& f : scriptFlags) args.push_back(f.c_str());
  auto fromScript = parseOptions(static_cast<int>(args.size()), args.data(), error);
  if (!fromScript) return std::nullopt;
  // The command line is read again on top, so that what it says wins.
  return parseOptions(argc, argv, error, *fromScript);
}

std::string usage() {
  return R"(usage: pebblewick [flags]
  --headless                 no window and no audio device; frames run as fast as they can
  --script FILE              run the script's commands (docs/runner.md)
  --trace FILE               write the trace as JSON lines to FILE ("-": standard output)
  --seed N                   seed of the random source (default 1)
  --settings FILE            the settings file (default in the user's data folder)
  --window WxH               window size in pixels (default 1024x768; headless too)
  --scene NAME               start at scene class NAME (after the launch)
  --next-level N             set next_level before --scene's scene is made
  --assets DIR               the asset pack folder
  --ads sim|none             the desktop ad stand-in, or no ad side at all (default sim)
  --banner-height PX         the stand-in's banner height (default 50)
  --banner-delay S           game seconds until the stand-in's banner has loaded (default 2)
  --icon-ad yes|no           whether the stand-in's icon ad is loaded (default yes)
  --interstitial-seconds S   how long the stand-in's interstitial stays up (default 3; 0: none)
  --frames N                 end the run after N frames at the latest
  --parental-gate            ask a grown-up's question before the more-apps page
  --watch-ads                --watch, and a fault when an ad covers a control or meter
  --check-assets             load every scene's files headless, list each problem, exit 1 if any
  --monkey N                 send N seeded random events (with --seed, --scene), stop on a fault
  --monkey-script FILE       write the monkey's events as a script that replays the run
  --frame-times FILE         in a window: write each frame's work and display interval (CSV)
  --shots DIR                the folder a script's screenshots go below (default: the script's)
  --list-scenes              print every scene class of the navigation table, one a line
  --watch                    headless: stop with status 6 on a stuck game, a slow frame, an exception
  --help                     this text
exit status: 0 done, 1 an until timed out or assets have problems, 2 bad flags or script,
3 no display, 4 the launch failed, 5 the trace could not be written, 6 the monkey or the watch
found a fault
)";
}

}  // namespace desktop
