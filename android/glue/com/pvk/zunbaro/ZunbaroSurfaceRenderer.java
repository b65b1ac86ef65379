package com.pvk.zunbaro;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Android app glue (built by the app, not by the desktop JDK): drives the game from a
 * GLSurfaceView whose EGL context client version is 2. The view's GL thread is the engine's
 * thread, so the app hands every native entry to it, for example
 * {@code view.queueEvent(() -> GoogleActivity.nativeFinishPayProcess(result))}.
 */
public final class ZunbaroSurfaceRenderer implements GLSurfaceView.Renderer {
  private final int width;
  private final int height;

  /**
   * The screen size in pixels, the app's files directory for the record store, and the directory
   * the app unpacked its APK assets into (the game's resource root).
   */
  public ZunbaroSurfaceRenderer(
      int width, int height, String filesDirectory, String assetsDirectory) {
    this.width = width;
    this.height = height;
    ZunbaroRenderer.nativeSetWritablePath(filesDirectory);
    ZunbaroRenderer.nativeSetResourceRoot(assetsDirectory);
  }

  @Override
  public void onSurfaceCreated(GL10 unused, EGLConfig config) {
    // The first surface starts the game; a later one (the context was lost) rebuilds graphics.
    ZunbaroRenderer.nativeInit(width, height);
  }

  @Override
  public void onSurfaceChanged(GL10 unused, int w, int h) {}

  @Override
  public void onDrawFrame(GL10 unused) {
    ZunbaroRenderer.nativeRender();
  }
}
