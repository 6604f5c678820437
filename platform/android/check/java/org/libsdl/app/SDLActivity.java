package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/**
 * A compile-time stand-in for SDL's activity, for scripts/android-check: only the members that
 * org.pebblewick.PebblewickActivity uses. The app is built with SDL's own class.
 */
public class SDLActivity extends Activity {
  protected String[] getLibraries() {
    return new String[] {"SDL2", "main"};
  }

  @Override protected void onCreate(Bundle savedInstanceState) {
    super.onCreate(savedInstanceState);
  }
}
