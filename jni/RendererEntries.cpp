// The renderer's native entries: the host's drawing thread calls them, and that thread is the
// engine's thread — every other entry is called on it too.
#include <EGL/egl.h>
#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Jstring2CStr.h"
#include "app/RendererStart.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/resources/Files.h"

namespace {

// The first surface decides how frames are drawn. The phone's GL thread has its context
// current; a host with no context (the JVM test host) draws into an offscreen headless
// context, or nowhere when this machine has no EGL.
void chooseRenderer(int width, int height) {
  engine::Director* director = engine::Director::getInstance();
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
    director->setRenderer(std::make_shared<engine::GlRenderer>());
    return;
  }
  std::shared_ptr<engine::Renderer> headless = engine::createHeadlessRenderer(width, height);
  if (!headless) {
    engine::logWarning("ZunbaroRenderer",
                       "no GL context and no headless one: frames are "
                       "not drawn");
    return;
  }
  engine::logDebug("ZunbaroRenderer", "no GL context: drawing headless %dx%d", width, height);
  director->setRenderer(std::move(headless));
}

}  // namespace

extern "C" {

// Where the record's store lives (the app's files directory). Call before the first surface:
// the store opens during the launch.
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeSetWritablePath(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring path) {
  if (engine::Application::getInstance() != nullptr) {
    engine::logWarning("ZunbaroRenderer",
                       "the game has started; the store stays "
                       "where it is");
    return;
  }
  engine::Files::getInstance()->setWritablePath(utf8Text(env, path));
}

// Where the game's files come from (the app unpacks its assets into a directory it owns). Call
// before the first surface, like the writable path. A sibling "resources" directory, when there is
// one, is searched after it: files staged beside the assets (the font in a build tree).
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeSetResourceRoot(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring path) {
  const std::string root = utf8Text(env, path);
  if (root.empty()) {
    engine::logWarning("ZunbaroRenderer", "empty resource root ignored");
    return;
  }
  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(root);
  std::error_code ec;
  const std::filesystem::path staged = std::filesystem::path(root).parent_path() / "resources";
  files->setSearchPaths({});
  if (std::filesystem::is_directory(staged, ec)) files->addSearchPath(staged.string());
}

// The renderer start: called each time the host's drawing surface is created.
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                       jint height) {
  if (engine::Director::getInstance()->getView() == nullptr) chooseRenderer(width, height);
  startRenderer(width, height);
}

// The drawing thread's frame: whole frames of the frame interval, paced by the wall clock.
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeRender(JNIEnv*, jclass) {
  engine::Director::getInstance()->mainLoop();
}

// Time passed on a host that keeps its own clock (the JVM test): the whole frames now due run, each
// one frame interval long, through the same pacer as the render entry.
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeStepFrame(JNIEnv*, jclass,
                                                                            jfloat seconds) {
  engine::Director::getInstance()->advanceBy(seconds);
}

JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeOnPause(JNIEnv*, jclass) {
  if (engine::Application* app = engine::Application::getInstance()) {
    app->applicationDidEnterBackground();
  }
}

JNIEXPORT void JNICALL Java_com_pvk_zunbaro_ZunbaroRenderer_nativeOnResume(JNIEnv*, jclass) {
  if (engine::Application* app = engine::Application::getInstance()) {
    app->applicationWillEnterForeground();
  }
}

}  // extern "C"
