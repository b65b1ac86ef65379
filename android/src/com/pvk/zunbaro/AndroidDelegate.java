package com.pvk.zunbaro;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The social side and the record copy: Facebook commands, score posts, the log-in state, the
 * leaderboard view, and the one-line copy of the player's wallet and progress that the game
 * hands over after every save and reads back when its record is made.
 *
 * <p>The game calls the static methods on its own thread. {@link #record} is the copy kept,
 * {@link #loggedIn} the Facebook state, {@link #calls} every request in order. Social answers go
 * back to the game as JSON texts with a "cmd" member through {@link #androidFinished}, on the
 * engine's thread.
 */
public final class AndroidDelegate {
  private AndroidDelegate() {}

  /** Facebook command numbers the game sends to {@link #callAndroidFacebook}. */
  public static final int FB_LOGIN = 0;

  public static final int FB_INVITE_FRIENDS = 1;
  public static final int FB_GET_FRIEND_LIST = 2;
  public static final int FB_SHOW_INBOX = 3;
  public static final int FB_REMOVE_RANKING = 7;

  /** The record copy the host keeps; empty when it has none. */
  public static volatile String record = "";

  /** How many times the game saved its copy and asked for it back. */
  public static volatile int recordSaves = 0;

  public static volatile int recordReads = 0;

  public static volatile boolean loggedIn = false;

  /** Every call of the game, in order, written as "name(arguments)". */
  public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

  /** Runs one Facebook command by number. */
  public static void callAndroidFacebook(int command) {
    calls.add("callAndroidFacebook(" + command + ")");
  }

  public static void callAndroidPostScore(String leaderboard, int score) {
    calls.add("callAndroidPostScore(" + leaderboard + "," + score + ")");
  }

  /** Non-zero when logged in to Facebook. */
  public static int isLogedIn() {
    calls.add("isLogedIn()");
    return loggedIn ? 1 : 0;
  }

  /** Shows the leaderboard view over the window; the rectangle is in window pixels. */
  public static void callAndroidShowRanking(int x, int y, int width, int height, String leaderboard) {
    calls.add("callAndroidShowRanking(" + x + "," + y + "," + width + "," + height + ","
        + leaderboard + ")");
  }

  public static void callAndroidSaveRecord(String copy) {
    calls.add("callAndroidSaveRecord()");
    record = copy == null ? "" : copy;
    recordSaves++;
  }

  public static String callAndroidGetRecord() {
    calls.add("callAndroidGetRecord()");
    recordReads++;
    String copy = record;
    return copy == null ? "" : copy;
  }

  /** A social answer for the game: a JSON object whose text member "cmd" names it. */
  public static native void androidFinished(String message);
}
