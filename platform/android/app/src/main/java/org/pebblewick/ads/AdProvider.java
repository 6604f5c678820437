package org.pebblewick.ads;

/**
 * What an ad network does for the game. {@link AdBridge} forwards every native call to the
 * installed provider; a studio implements this interface over its ad network's SDK and installs
 * it with {@link AdBridge#setProvider} in its activity's onCreate, before the game starts.
 *
 * <p>Every method is called on the game's thread and must return quickly: move UI work to the
 * Android UI thread (Activity.runOnUiThread). The game is for children: a provider must make
 * child-directed, non-personalised requests only and must not read the advertising identifier
 * (see docs/android.md).
 */
public interface AdProvider {
  void showAlertAd();

  boolean isAlertLoaded();

  void showIconAd();

  boolean isIconLoaded();

  /** The top banner's height in window pixels; 0 while none is shown. */
  int bannerHeight();

  void showMoreApps();

  void showInterstitial();

  void showBannerTop();

  void showBannerBottom();

  void hideBanner();

  /** Position code 4 is the bottom right corner (the only one the game uses). */
  void showRectangleBanner(int position);

  void hideRectangleBanner();

  /**
   * Places the icon ad over a window rectangle in pixels, measured from the top left corner.
   * A width and height of 0 hide it.
   */
  void placeIconAd(int left, int top, int width, int height);
}
