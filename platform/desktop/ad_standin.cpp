#include "platform/desktop/ad_standin.h"

#include <cmath>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/render_context.h"

namespace desktop {

// The enumerators are spelled exactly like the bridge methods because ROW makes both the lookup
// string and the enumerator from one token.
enum class AdStandin::Method {
  ShowAlertAD,
  isAlertLoaded,
  IconAdShow,
  isIconLoaded,
  bannerHeight,
  moreApps,
  interstitialAd,
  bannerAdTop,
  bannerAdBottom,
  hideBanner,
  showRectangleBanner,
  rectangleBannerHide,
  showIconAd,
};

namespace {

using pw::Color4B;

constexpr const char* kVoid = "()V";
constexpr const char* kString = "()Ljava/lang/String;";

struct MethodRow {
  const char* name;
  const char* sig;
  AdStandin::Method method;
};

// The Android bridge class's methods: a call whose name and signature are not a row here fails
// its lookup, as JNI's GetStaticMethodID would.
#define ROW(name, sig) \
  { #name, sig, AdStandin::Method::name }
const MethodRow kMethods[] = {
    ROW(ShowAlertAD, kVoid),    ROW(isAlertLoaded, kString),      ROW(IconAdShow, kVoid),
    ROW(isIconLoaded, kString), ROW(bannerHeight, kString),       ROW(moreApps, kVoid),
    ROW(interstitialAd, kVoid), ROW(bannerAdTop, kVoid),          ROW(bannerAdBottom, kVoid),
    ROW(hideBanner, kVoid),     ROW(showRectangleBanner, "(I)V"), ROW(rectangleBannerHide, kVoid),
    ROW(showIconAd, "(IIII)V"),
};
#undef ROW

// The rectangle banner's position code that puts it in the bottom-right corner (the only one the
// game passes); any other code centres it.
constexpr int kBottomRight = 4;

constexpr Color4B kBannerColor{70, 110, 170, 235}, kRectangleColor{90, 140, 90, 235},
    kIconColor{190, 120, 40, 235}, kAlertColor{120, 80, 150, 245},
    kInterstitialColor{30, 30, 40, 250}, kMoreAppsColor{40, 70, 60, 250}, kInk{255, 255, 255, 255},
    kFrame{255, 255, 255, 160};

// 5 x 7 block letters for the placards' words.
struct Glyph {
  char c;
  // Top row first; '#' is a painted cell and '.' stays clear.
  const char* rows[7];
};
// Holds just the letters of the two texts that placard writes. A character without an entry leaves
// a blank, as the space does, so new wording may need new glyphs.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
};

const Glyph* glyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Game seconds to frames at 60 a second, rounded to the nearest: the default banner delay of 2 s
// gives 120.
int framesIn(double seconds) {
  return static_cast<int>(std::lround(seconds * 60));
}
uint64_t frameNow() {
  return pw::Director::instance().frame();
}

}  // namespace

// One opaque white pixel is enough of a texture, since fill stretches it to size and colours it
// through the vertices.
AdStandin::AdStandin(AdStandinConfig config)
    : config_(config),
      white_(pw::Image::fromPixels("ad-standin-white", 1, 1, {255, 255, 255, 255})) {}

AdStandin::~AdStandin() {
  if (!attached_) return;
  pw::InputRouter::setOverlay(nullptr);
  pw::Director::instance().setOverlay(nullptr);
  pw::Director::instance().setFrameHook(nullptr);
}

void AdStandin::attach() {
  attached_ = true;
  pw::InputRouter::setOverlay(this);
  pw::Director::instance().setOverlay([this](pw::RenderContext& ctx) { draw(ctx); });
  pw::Director::instance().setFrameHook([this] { beforeFrame(); });
}

void AdStandin::beforeFrame() {
  pw::Director& d = pw::Director::instance();
  const bool up = interstitialUp();
  // A new scene that starts running under the ad (the one the loading screen opens) is held
  // again before its first frame; whatever paused the scene before no longer stands then.
  const bool startsUnder = holding_ && up && !d.isPaused();
  if (up && (!holding_ || startsUnder)) {
    heldPaused_ = !holding_ && d.isPaused();
    holding_ = true;
    d.pause();
    pw::Audio::pauseBackgroundMusic();
    pw::Audio::pauseAllEffects();
  } else if (!up && holding_) {
    holding_ = false;
    if (heldPaused_) return;
    d.resume();
    pw::Audio::resumeBackgroundMusic();
    pw::Audio::resumeAllEffects();
  }
}

// Class, name and signature must all match exactly; an empty result makes either call function
// report failure.
std::optional<AdStandin::Method> AdStandin::lookup(const std::string& cls,
                                                   const std::string& method,
                                                   const std::string& sig) const {
  if (cls != kBridgeClass) return std::nullopt;
  for (const MethodRow& row : kMethods)
    if (method == row.name && sig == row.sig) return row.method;
  return std::nullopt;
}

// False means the lookup failed. A string method called through here changes nothing but still
// returns true.
bool AdStandin::callStaticVoid(const std::string& cls, const std::string& method,
                               const std::string& sig, const std::vector<pw::BridgeArg>& args) {
  auto m = lookup(cls, method, sig);
  if (!m) return false;
  // A missing argument, or one that is not an int, reads as 0. A showIconAd call without its
  // height therefore shows no icon, because iconAd needs both sizes above 0.
  auto intArg = [&](size_t i) {
    const int* v = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
    return v ? *v : 0;
  };
  switch (*m) {
    case Method::ShowAlertAD:
      alertShown_ = true;
      break;
    case Method::IconAdShow:
      break;  // the icon ad shows at the rectangle it was last given
    case Method::moreApps:
      moreApps_ = true;
      break;
    case Method::interstitialAd:
      // A call at frame 600 with the default 3 s sets the deadline to 780, so 779 is the last
      // frame it is up. Another call before then starts the time again.
      if (config_.interstitialSeconds > 0)
        interstitialUntil_ = frameNow() + framesIn(config_.interstitialSeconds);
      break;
    case Method::bannerAdTop:
      // The top and bottom banners exclude each other: showing one hides the other.
      topShown_ = true;
      bottomShown_ = false;
      break;
    case Method::bannerAdBottom:
      bottomShown_ = true;
      topShown_ = false;
      break;
    case Method::hideBanner:
      topShown_ = bottomShown_ = false;
      break;
    case Method::showRectangleBanner:
      rectanglePosition_ = intArg(0);
      break;
    case Method::rectangleBannerHide:
      rectanglePosition_.reset();
      break;
    case Method::showIconAd:
      icon_ = PixelRect{intArg(0), intArg(1), intArg(2), intArg(3)};
      break;
    default:
      break;  // the queries answer through callStaticString
  }
  return true;
}

std::optional<std::string> AdStandin::callStaticString(const std::string& cls,
                                                       const std::string& method,
                                                       const std::string& sig) {
  auto m = lookup(cls, method, sig);
  if (!m) return std::nullopt;
  switch (*m) {
    case Method::isAlertLoaded:
      return "YES";
    case Method::isIconLoaded:
      return config_.iconAdLoaded ? "YES" : "NO";
    case Method::bannerHeight:
      // The height depends on the delay alone, so it is reported even while no banner is showing.
      return std::to_string(bannerLoaded() ? config_.bannerHeight : 0);
    default:
      return "";  // a void method called as a query: the Android side returns null
  }
}

bool AdStandin::bannerLoaded() const {
  return frameNow() >= static_cast<uint64_t>(framesIn(config_.bannerDelay));
}

PixelRect AdStandin::window() const {
  pw::View* v = pw::Director::instance().view();
  // The size is read afresh on each query, so placements follow a resized window; with no view
  // yet, 1024 x 768 stands in.
  pw::Size s = v ? v->frameSize() : pw::Size(1024, 768);
  return {0, 0, static_cast<int>(s.width), static_cast<int>(s.height)};
}

std::optional<PixelRect> AdStandin::topBanner() const {
  if (!topShown_ || !bannerLoaded()) return std::nullopt;
  return PixelRect{0, 0, window().width, config_.bannerHeight};
}

std::optional<PixelRect> AdStandin::bottomBanner() const {
  if (!bottomShown_ || !bannerLoaded()) return std::nullopt;
  PixelRect w = window();
  return PixelRect{0, w.height - config_.bannerHeight, w.width, config_.bannerHeight};
}

// Unlike the top and bottom banners, this one does not wait for the banner delay. In a 1024 x 768
// window the corner position is left 724, top 518, and the centred one left 362, top 259.
std::optional<PixelRect> AdStandin::rectangleBanner() const {
  if (!rectanglePosition_) return std::nullopt;
  PixelRect w = window();
  if (*rectanglePosition_ == kBottomRight)
    return PixelRect{w.width - kRectangleW, w.height - kRectangleH, kRectangleW, kRectangleH};
  return PixelRect{(w.width - kRectangleW) / 2, (w.height - kRectangleH) / 2, kRectangleW,
                   kRectangleH};
}

std::optional<PixelRect> AdStandin::iconAd() const {
  // The initial all-zero rectangle doubles as "no icon ad", so no separate flag is needed.
  if (icon_.width <= 0 || icon_.height <= 0) return std::nullopt;
  return icon_;
}

std::optional<PixelRect> AdStandin::alert() const {
  if (!alertShown_) return std::nullopt;
  PixelRect w = window();
  return PixelRect{w.width / 5, w.height / 3, w.width * 3 / 5, w.height / 3};
}

// The page goes down by itself when the frame count reaches the deadline, even though the deadline
// stays stored.
bool AdStandin::interstitialUp() const {
  return interstitialUntil_ && frameNow() < *interstitialUntil_;
}

bool AdStandin::moreAppsUp() const {
  return moreApps_;
}

void AdStandin::closeTopPage() {
  // The interstitial is drawn over the more-apps page, so it is the one a tap closes first.
  if (interstitialUp()) {
    interstitialUntil_.reset();
  } else {
    moreApps_ = false;
  }
}

// Returns true when the game must not see the event. Where the touch began is remembered, so if
// the interstitial runs out under a held finger, the rest of that touch is still withheld. A touch
// that began before a page came up is withheld once the page is there, but does not close it.
bool AdStandin::takesTouch(pw::TouchPhase phase, pw::Vec2 /*viewPoint*/) {
  bool page = interstitialUp() || moreAppsUp();
  switch (phase) {
    case pw::TouchPhase::Began:
      pressOnPage_ = page;
      alertAtPress_ = alertShown_;
      return page;
    case pw::TouchPhase::Moved:
      return page || pressOnPage_;
    case pw::TouchPhase::Ended:
    case pw::TouchPhase::Cancelled:
      // The alert placeholder goes with the next whole touch, which the game still gets: only
      // the full-window pages keep touches from it. (The touch that asked for the alert, the
      // title's play tap, does not close it.)
      if (alertAtPress_) alertShown_ = false;
      alertAtPress_ = false;
      if (pressOnPage_) {
        pressOnPage_ = false;
        if (page) closeTopPage();
        return true;
      }
      return page;
  }
  return false;
}

// Each back press closes one page, the interstitial before the more-apps page; with neither up the
// key is not taken.
bool AdStandin::takesBack() {
  if (!interstitialUp() && !moreAppsUp()) return false;
  closeTopPage();
  return true;
}

void AdStandin::fill(pw::RenderContext& ctx, const PixelRect& r, Color4B color) const {
  // Window pixels (origin top left) to design points (origin bottom left).
  pw::Director& d = pw::Director::instance();
  // The box's bottom edge has the larger window y but the smaller design y, so a is the lower left
  // corner, b the upper right, and both sizes come out positive.
  pw::Vec2 a = d.convertToGL({static_cast<float>(r.left), static_cast<float>(r.top + r.height)});
  pw::Vec2 b = d.convertToGL({static_cast<float>(r.left + r.width), static_cast<float>(r.top)});
  pw::Vertex quad[4];
  pw::makeQuad(quad, pw::Affine::identity(), pw::Rect(a.x, a.y, b.x - a.x, b.y - a.y),
               pw::Rect(0, 0, 1, 1), 1, 1, false, false, color);
  ctx.drawQuads(*white_, quad, 1);
}

// A filled box with a thin frame and its words in block letters, centred and as large as fit.
void AdStandin::placard(pw::RenderContext& ctx, const PixelRect& r, Color4B color,
                        const char* title) const {
  fill(ctx, r, color);
  // A fortieth of the shorter side, at least 1 pixel: 6 for the 300 x 250 rectangle.
  int edge = std::max(1, std::min(r.width, r.height) / 40);
  fill(ctx, {r.left, r.top, r.width, edge}, kFrame);
  fill(ctx, {r.left, r.top + r.height - edge, r.width, edge}, kFrame);
  fill(ctx, {r.left, r.top, edge, r.height}, kFrame);
  fill(ctx, {r.left + r.width - edge, r.top, edge, r.height}, kFrame);

  const char* lines[2] = {"AD PLACEHOLDER", title};
  int count = title ? 2 : 1;
  int longest = 0;
  for (int i = 0; i < count; ++i)
    longest = std::max(longest, static_cast<int>(std::strlen(lines[i])));
  // A letter takes 6 cells across, 5 plus a gap, and a line takes 9 down, 7 plus spacing. The 14
  // characters of the first line in a 300 x 250 box give min(288 / 85, 238 / 9) = 3 pixels a cell.
  int cell =
      std::min((r.width - 2 * edge) / (longest * 6 + 1), (r.height - 2 * edge) / (count * 9));
  if (cell < 1) return;  // too small for words (a tiny icon ad): the colour says enough
  int top = r.top + (r.height - count * 9 * cell) / 2 + cell;
  for (int i = 0; i < count; ++i, top += 9 * cell) {
    int len = static_cast<int>(std::strlen(lines[i]));
    // The last letter needs no gap after it, hence the - 1: 14 letters at 3 pixels a cell are 249
    // wide, which leaves 25 on the left of a 300 box.
    int left = r.left + (r.width - (len * 6 - 1) * cell) / 2;
    for (int k = 0; k < len; ++k) {
      const Glyph* g = glyph(lines[i][k]);
      for (int row = 0; g && row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row][col] == '#')
            fill(ctx, {left + (k * 6 + col) * cell, top + row * cell, cell, cell}, kInk);
    }
  }
}

// Later placards cover earlier ones, so the full-window pages come last. The interstitial must
// stay on top to match the order in which closeTopPage removes them.
void AdStandin::draw(pw::RenderContext& ctx) {
  if (auto r = topBanner()) placard(ctx, *r, kBannerColor, nullptr);
  if (auto r = bottomBanner()) placard(ctx, *r, kBannerColor, nullptr);
  if (auto r = rectangleBanner()) placard(ctx, *r, kRectangleColor, nullptr);
  if (auto r = iconAd()) placard(ctx, *r, kIconColor, nullptr);
  if (auto r = alert()) placard(ctx, *r, kAlertColor, nullptr);
  if (moreAppsUp()) placard(ctx, window(), kMoreAppsColor, "TAP TO CLOSE");
  if (interstitialUp()) placard(ctx, window(), kInterstitialColor, "TAP TO CLOSE");
}

}  // namespace desktop
