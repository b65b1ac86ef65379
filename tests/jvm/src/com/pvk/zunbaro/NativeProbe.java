package com.pvk.zunbaro;

/** Read-outs of the game's state for the JVM host test, and the buy button it cannot tap. */
public final class NativeProbe {
  private NativeProbe() {}

  /** The bytes the game's message conversion gives for a Java string; null for no text. */
  public static native byte[] jstring2CStr(String s);

  /** The localized text of a key, as UTF-8 bytes. */
  public static native byte[] localizedText(String key);

  /** "null", "object" or "other": the user dictionary of the last log-in answer. */
  public static native String userDicKind();

  /** A text member of that dictionary as the game holds it (bytes), or null. */
  public static native byte[] userDicMember(String key);

  /** What the buy button of coin pack 0..4 does. */
  public static native void startPurchase(int pack);

  public static native int totalFrames();

  public static native boolean hasRunningScene();
}
