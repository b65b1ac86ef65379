package com.pvk.zunbaro;

/**
 * The game's drawing thread entries. That thread is the engine's: every native entry of the
 * game, these and the others, is called on it.
 *
 * <p>Order: {@link #nativeSetWritablePath} and {@link #nativeSetResourceRoot} once, then {@link
 * #nativeInit} each time a drawing surface is created (the first starts the game, a later one
 * rebuilds the graphics of a lost context), then {@link #nativeRender} once per frame. With no GL
 * context current, the first
 * {@link #nativeInit} draws into an offscreen headless context instead.
 */
public final class ZunbaroRenderer {
  private ZunbaroRenderer() {}

  public static final String LIBRARY = "zunbaro";

  /** Where the game keeps its record store (the app's files directory). */
  public static native void nativeSetWritablePath(String directory);

  /**
   * Where the game's files are: the directory the app unpacked its assets into (a sibling
   * "resources" directory, when present, is searched after it). Call before the first surface.
   */
  public static native void nativeSetResourceRoot(String directory);

  /** The drawing surface was created, with its size in pixels. */
  public static native void nativeInit(int width, int height);

  /** Draws a frame; the game steps whole frames of its interval as the wall clock says. */
  public static native void nativeRender();

  /**
   * Time passed in seconds, for hosts that keep their own clock: the game runs the whole frames now
   * due, each one frame interval long (a stall catches up only a few).
   */
  public static native void nativeStepFrame(float seconds);

  /** The activity was paused: the game pauses its frames and music. */
  public static native void nativeOnPause();

  /** The activity resumed: the game resumes its frames and reads the device language again. */
  public static native void nativeOnResume();
}
