package org.pebblewick.test;

/** Static methods that answer oddly, for the native bridge's failure paths. */
public class Quirks {
  private static String answer;
  private static String lastThread = "";

  /** The next answer of answer(); "<null>" stands for null. */
  public static void setAnswer(String a) {
    answer = "<null>".equals(a) ? null : a;
  }

  public static String answer() {
    lastThread = Thread.currentThread().getName();
    return answer;
  }

  /** The name of the thread that called answer() last. */
  public static String lastThread() {
    return lastThread;
  }

  public static void fail() {
    throw new IllegalStateException("provider failed");
  }

  public static String failWithAnswer() {
    throw new IllegalStateException("no answer today");
  }

  public static int notAString() {
    return 7;
  }
}
