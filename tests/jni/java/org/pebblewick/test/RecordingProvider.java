package org.pebblewick.test;

import org.pebblewick.ads.AdBridge;
import org.pebblewick.ads.AdProvider;

/** An ad provider that writes down every call, for the native bridge's tests. */
public class RecordingProvider implements AdProvider {
  private static final StringBuilder calls = new StringBuilder();
  private static boolean loaded;
  private static int height;

  /** Installs a fresh recorder that answers `loaded` and `height`. */
  public static void install(int loadedFlag, int bannerHeight) {
    calls.setLength(0);
    loaded = loadedFlag != 0;
    height = bannerHeight;
    AdBridge.setProvider(new RecordingProvider());
  }

  /** Every call so far, one "name args" entry per line. */
  public static String calls() {
    return calls.toString();
  }

  private static void note(String call) {
    calls.append(call).append('\n');
  }

  @Override public void showAlertAd() {
    note("showAlertAd");
  }

  @Override public boolean isAlertLoaded() {
    note("isAlertLoaded");
    return loaded;
  }

  @Override public void showIconAd() {
    note("showIconAd");
  }

  @Override public boolean isIconLoaded() {
    note("isIconLoaded");
    return loaded;
  }

  @Override public int bannerHeight() {
    note("bannerHeight");
    return height;
  }

  @Override public void showMoreApps() {
    note("showMoreApps");
  }

  @Override public void showInterstitial() {
    note("showInterstitial");
  }

  @Override public void showBannerTop() {
    note("showBannerTop");
  }

  @Override public void showBannerBottom() {
    note("showBannerBottom");
  }

  @Override public void hideBanner() {
    note("hideBanner");
  }

  @Override public void showRectangleBanner(int position) {
    note("showRectangleBanner " + position);
  }

  @Override public void hideRectangleBanner() {
    note("hideRectangleBanner");
  }

  @Override public void placeIconAd(int left, int top, int width, int height) {
    note("placeIconAd " + left + " " + top + " " + width + " " + height);
  }
}
