package org.pebblewick.ads;

/**
 * The provider installed until a studio installs its own: shows no ads and answers as if nothing
 * were loaded, so the game runs without any ad network (no banner, no icon ad, no requests).
 */
public class NoAdsProvider implements AdProvider {
  @Override public void showAlertAd() {}

  @Override public boolean isAlertLoaded() {
    return false;
  }

  @Override public void showIconAd() {}

  @Override public boolean isIconLoaded() {
    return false;
  }

  @Override public int bannerHeight() {
    return 0;
  }

  @Override public void showMoreApps() {}

  @Override public void showInterstitial() {}

  @Override public void showBannerTop() {}

  @Override public void showBannerBottom() {}

  @Override public void hideBanner() {}

  @Override public void showRectangleBanner(int position) {}

  @Override public void hideRectangleBanner() {}

  @Override public void placeIconAd(int left, int top, int width, int height) {}
}
