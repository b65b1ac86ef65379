package com.pvk.zunbaro;

/**
 * The store's side: it runs the purchase that {@link BrindoKast#onGooglePurchase} starts and
 * reports the outcome to the game, on the engine's thread.
 */
public final class GoogleActivity {
  private GoogleActivity() {}

  /** The store's good outcome; any other result is a failure. */
  public static final int PAY_SUCCEEDED = 0;

  public static final int PAY_FAILED = 1;

  /** Reports the purchase last started: {@link #PAY_SUCCEEDED} credits its gold. */
  public static native void nativeFinishPayProcess(int result);
}
