package com.pvk.zunbaro;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The app's main host class as the native game sees it: the device language, the store, the
 * Kakao invitation and the quit confirmation, plus the music-resume entry.
 *
 * <p>The game calls the static methods on its own thread (the GL thread on a phone). The state
 * they answer from lives in static fields, which the app (or a test) sets: {@link #language} is
 * the device language, and {@link #calls} records every request the game made. The native
 * entries must be called on the engine's thread too; on a phone, queue them on the GL view.
 */
public final class BrindoKast {
  private BrindoKast() {}

  /** Korean, as {@link #getLocalization} reports it; any other answer means English. */
  public static final int LANGUAGE_KOREAN = 1;

  public static final int LANGUAGE_ENGLISH = 0;

  /** The language {@link #getLocalization} reports. */
  public static volatile int language = LANGUAGE_ENGLISH;

  /** Every call of the game, in order, written as "name(arguments)". */
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

  /** The coin packs the game asked the store to buy, in order. */
  public static final List<Integer> purchases = Collections.synchronizedList(new ArrayList<>());

  public static int getLocalization() {
    calls.add("getLocalization()");
    return language;
  }

  /** Starts the store purchase of coin pack 0..4; its end is reported through GoogleActivity. */
  public static void onGooglePurchase(int pack) {
    calls.add("onGooglePurchase(" + pack + ")");
    purchases.add(pack);
  }

  public static void sendInviteOnKakao() {
    calls.add("sendInviteOnKakao()");
  }

  /** Shows the quit confirmation (the game passes 0). */
  public static void onConfirm(int which) {
    calls.add("onConfirm(" + which + ")");
  }

  /** Resumes the background music the game paused when the app went to the background. */
  public static native void nativeMusicResume();
}
