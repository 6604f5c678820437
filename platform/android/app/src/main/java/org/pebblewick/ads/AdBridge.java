package org.pebblewick.ads;

/**
 * The class whose static methods the native game calls by name and signature (its path,
 * "org/pebblewick/ads/AdBridge", is one constant on the native side: Tavrix::kBridgeClass).
 * Names, signatures and answers are fixed by the native side and must not change:
 *
 * <pre>
 *   ShowAlertAD ()V                  isAlertLoaded ()Ljava/lang/String;  ("YES" or "NO")
 *   IconAdShow ()V                   isIconLoaded ()Ljava/lang/String;   ("YES" or "NO")
 *   bannerHeight ()Ljava/lang/String; (decimal pixels)
 *   moreApps ()V   interstitialAd ()V   bannerAdTop ()V   bannerAdBottom ()V   hideBanner ()V
 *   showRectangleBanner (I)V   rectangleBannerHide ()V   showIconAd (IIII)V
 * </pre>
 *
 * Each method forwards to the installed {@link AdProvider}. An exception thrown by a provider is
 * caught by the native side, logged and cleared; the game then goes on as if nothing were loaded.
 */
public final class AdBridge {
  private static volatile AdProvider provider = new NoAdsProvider();

  private AdBridge() {}

  /** Installs the studio's ad network; null goes back to showing no ads. */
  public static void setProvider(AdProvider p) {
    provider = p != null ? p : new NoAdsProvider();
  }

  public static AdProvider getProvider() {
    return provider;
  }

  private static String yesNo(boolean loaded) {
    return loaded ? "YES" : "NO";
  }

  public static void ShowAlertAD() {
    provider.showAlertAd();
  }

  public static String isAlertLoaded() {
    return yesNo(provider.isAlertLoaded());
  }

  public static void IconAdShow() {
    provider.showIconAd();
  }

  public static String isIconLoaded() {
    return yesNo(provider.isIconLoaded());
  }

  public static String bannerHeight() {
    return Integer.toString(provider.bannerHeight());
  }

  public static void moreApps() {
    provider.showMoreApps();
  }

  public static void interstitialAd() {
    provider.showInterstitial();
  }

  public static void bannerAdTop() {
    provider.showBannerTop();
  }

  public static void bannerAdBottom() {
    provider.showBannerBottom();
  }

  public static void hideBanner() {
    provider.hideBanner();
  }

  public static void showRectangleBanner(int position) {
    provider.showRectangleBanner(position);
  }

  public static void rectangleBannerHide() {
    provider.hideRectangleBanner();
  }

  public static void showIconAd(int left, int top, int width, int height) {
    provider.placeIconAd(left, top, width, height);
  }
}
