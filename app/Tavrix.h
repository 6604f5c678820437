// The ad bridge: each operation calls one static method of the ad SDK's bridge class on the
// platform side through pw::NativeBridge. Stateless. A method that cannot be looked up makes the
// operation do nothing; a yes/no query then answers false and the banner height 0.
#pragma once

#include <optional>
#include <string>

class Tavrix {
 public:
  // The rectangle banner's position code, passed as an int; the game only passes 4.
  enum rectangleBannerPostion { kRectangleBottomRight = 4 };

  // The platform class whose static methods are called.
  static constexpr const char* kBridgeClass = "org/pebblewick/ads/AdBridge";

  static void ShowAlertAD();
  static bool isAlertADLoaded();
  static void ShowIconAD();
  static bool isIconADLoaded();
  // Pixels of the window; 0 while no banner is loaded.
  static int getBannerHeight();
  static void showMoreApps();
  static void showInterstitialAds();
  static void showBannerAdsTop();
  static void showBannerAdsBottom();
  static void hideBannerAds();
  static void showRectangleBanner(rectangleBannerPostion position);
  static void hideRectangleBanner();
  // Shows the icon ad over the design rectangle of w x h centred on design point (x, y).
  static void showIconAd(float x, float y, float w, float h);
  // Shrinks the icon ad to nothing (there is no hide method on the platform side).
  static void hideIconAd();

  // How the answers are read (public so that they can be checked on their own).
  static bool isYes(const std::optional<std::string>& answer);
  static int parseInt(const std::string& text);
};
