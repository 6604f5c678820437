package org.pebblewick;

import android.os.Bundle;
import org.libsdl.app.SDLActivity;

/**
 * The app's one activity: SDL's activity running the native game (libmain.so). The native side
 * calls the static methods of {@link org.pebblewick.ads.AdBridge}; which ads appear is decided by its provider.
 */
public class PebblewickActivity extends SDLActivity {
  /** The native libraries, each after those it needs: the shared C++ runtime first. */
  @Override protected String[] getLibraries() {
    return new String[] {"c++_shared", "SDL2", "main"};
  }

  @Override protected void onCreate(Bundle savedInstanceState) {
    // A studio plugs in its ad network here, before the game starts, e.g.
    //   AdBridge.setProvider(new MyNetworkProvider(this));
    // Until then no ads are shown and every ad query answers "not loaded".
    super.onCreate(savedInstanceState);
  }
}
