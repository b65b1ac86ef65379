// The host's reports to the game: music resume, the store's pay result and the social
// messages. The host calls them on the engine's thread; nothing here is locked.
#include <jni.h>

#include <memory>

#include "Jstring2CStr.h"
#include "engine/audio/Audio.h"
#include "host/FBDelegate.h"
#include "host/PayResult.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_pvk_zunbaro_BrindoKast_nativeMusicResume(JNIEnv*, jclass) {
  engine::Audio::getInstance()->resumeBackgroundMusic();
}

// 0 is the store's good outcome.
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_GoogleActivity_nativeFinishPayProcess(JNIEnv*, jclass,
                                                                                  jint result) {
  PayResult::onStoreReport(result);
}

JNIEXPORT void JNICALL Java_com_pvk_zunbaro_AndroidDelegate_androidFinished(JNIEnv* env, jclass,
                                                                            jstring message) {
  const std::unique_ptr<char[]> text(Jstring2CStr(env, message));
  FBDelegate::handleHostMessage(text.get());
}

}  // extern "C"
