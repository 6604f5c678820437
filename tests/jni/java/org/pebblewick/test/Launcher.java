package org.pebblewick.test;

/**
 * Stands in for SDL's activity: its native method runs the game's main function on the calling
 * thread, where JNI finds classes through this class's loader (as SDL_main runs on Android).
 */
public class Launcher {
  /** Registered by the native test. */
  public static native void runMain();

  private Launcher() {}
}
