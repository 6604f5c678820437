package org.pebblewick.test;

/** Static methods that answer oddly, for the native bridge's failure paths. */
public class Quirks {
  private static String answer;
  private static String lastThread = "";

  /** The next answer of answer(); "<null>" stands for null. */
  public static void setAnswer(String a) {
    answer = "<null>".equals(a) ? null : a;
  }

  /** The next answer of answer(), given as UTF-16 units in hex ("d83d 0041"): any string. */
  public static void setAnswerUnits(String hex) {
    StringBuilder b = new StringBuilder();
    for (String unit : hex.trim().split(" +")) {
      if (!unit.isEmpty()) b.append((char) Integer.parseInt(unit, 16));
    }
    answer = b.toString();
  }

  /** The next answer of answer(): n letters x. */
  public static void setAnswerOfLength(int n) {
    answer = "x".repeat(n);
  }

  /** The UTF-16 units of the stored answer in hex, as setAnswerUnits takes them. */
  public static String answerUnits() {
    StringBuilder b = new StringBuilder();
    for (int i = 0; i < answer.length(); ++i) {
      b.append(i == 0 ? "" : " ").append(String.format("%04x", (int) answer.charAt(i)));
    }
    return b.toString();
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
