// The desktop stand-in for the Android side of the ad SDK. It answers the bridge class's static
// methods by class, name and signature, as the Android side would, and draws over the game what
// that side would show there: the top (or bottom) banner once it has "loaded", the rectangle
// banner, the interstitial, the alert ad, the icon ad and the more-apps page. Everything it draws
// says "AD PLACEHOLDER" and links nowhere. While the interstitial or the more-apps page is up
// the game gets no touches. Its clock is the director's frame count, so headless runs are
// deterministic.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/image_cache.h"
#include "engine/bridge/native_bridge.h"
#include "engine/platform/input_router.h"

namespace pw {
class RenderContext;
}

namespace desktop {

struct AdStandinConfig {
  int bannerHeight = 50;           // pixels
  double bannerDelay = 2;          // game seconds after launch until the banner has loaded
  bool iconAdLoaded = true;        // what "isIconLoaded" answers
  double interstitialSeconds = 3;  // 0 shows none
};

// A rectangle in window pixels, origin top left (the Android view convention).
struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class AdStandin : public pw::NativeBridge, public pw::InputOverlay {
 public:
  static constexpr const char* kBridgeClass = "org/pebblewick/ads/AdBridge";
  // The rectangle banner's size in pixels.
  static constexpr int kRectangleW = 300, kRectangleH = 250;
  // The bridge class's methods (defined with their signatures in the .cpp).
  enum class Method;

  explicit AdStandin(AdStandinConfig config = {});
  ~AdStandin() override;

  // Makes this the input overlay, the director's overlay and its frame hook (undone when it
  // goes).
  void attach();
  // The frame hook: while the interstitial is up the game is held, as the ad's own activity
  // pauses the game's on a phone. The director and the audio are paused (a scene that starts
  // under the ad is paused again before its first frame) and resumed when the ad goes, so that
  // what a scene opens with plays after the ad, not under it.
  void beforeFrame();

  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                      const std::vector<pw::BridgeArg>& args) override;
  std::optional<std::string> callStaticString(const std::string& cls, const std::string& method,
                                              const std::string& sig) override;
  bool takesTouch(pw::TouchPhase phase, pw::Vec2 viewPoint) override;
  bool takesBack() override;
  // Draws what is showing, in the design space of the director's view.
  void draw(pw::RenderContext& ctx);

  // What is on screen now.
  bool bannerLoaded() const;
  std::optional<PixelRect> topBanner() const;
  std::optional<PixelRect> bottomBanner() const;
  std::optional<PixelRect> rectangleBanner() const;
  std::optional<PixelRect> iconAd() const;
  std::optional<PixelRect> alert() const;
  bool interstitialUp() const;
  bool moreAppsUp() const;

 private:
  std::optional<Method> lookup(const std::string& cls, const std::string& method,
                               const std::string& sig) const;
  PixelRect window() const;
  void closeTopPage();
  void fill(pw::RenderContext& ctx, const PixelRect& r, pw::Color4B color) const;
  void placard(pw::RenderContext& ctx, const PixelRect& r, pw::Color4B color,
               const char* title) const;

  AdStandinConfig config_;
  bool attached_ = false;
  bool topShown_ = false, bottomShown_ = false, alertShown_ = false, moreApps_ = false;
  std::optional<int> rectanglePosition_;
  PixelRect icon_;
  // The interstitial is up from its call until this frame, or until a tap closes it.
  std::optional<uint64_t> interstitialUntil_;
  // A touch that began on a page that takes touches: its end is the tap that closes the page.
  bool pressOnPage_ = false;
  bool alertAtPress_ = false;  // the alert was up when the touch in progress began
  bool holding_ = false;       // the interstitial holds the game
  bool heldPaused_ = false;    // the director was paused already when the hold began
  pw::ImagePtr white_;
};

}  // namespace desktop
