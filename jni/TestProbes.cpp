// Probes for the JVM test host: read-outs of game state and the one game action (a buy button)
// the test cannot reach through a screen. Built only into the test build of the library
// (build/jni/test/libzunbaro.so); the shipped one has none of these entries.
#include <jni.h>

#include <cstring>
#include <memory>
#include <string>

#include "Jstring2CStr.h"
#include "engine/core/Director.h"
#include "host/FBDelegate.h"
#include "host/PayResult.h"
#include "record/UserOptions.h"

namespace {

jbyteArray bytesOf(JNIEnv* env, const char* data, size_t length) {
  jbyteArray array = env->NewByteArray(static_cast<jsize>(length));
  if (array) {
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(length),
                            reinterpret_cast<const jbyte*>(data));
  }
  return array;
}

}  // namespace

extern "C" {

// The bytes Jstring2CStr gives, or null when it gives no text.
JNIEXPORT jbyteArray JNICALL Java_com_pvk_zunbaro_NativeProbe_jstring2CStr(JNIEnv* env, jclass,
                                                                           jstring s) {
  const std::unique_ptr<char[]> text(Jstring2CStr(env, s));
  return text ? bytesOf(env, text.get(), std::strlen(text.get())) : nullptr;
}

// The localized text of a key, as UTF-8 bytes.
JNIEXPORT jbyteArray JNICALL Java_com_pvk_zunbaro_NativeProbe_localizedText(JNIEnv* env, jclass,
                                                                            jstring key) {
  const std::string text = UserOptions::getLocalizationByKey(utf8Text(env, key));
  return bytesOf(env, text.data(), text.size());
}

// "null", "object" or "other": what the social bridge holds as the user dictionary.
JNIEXPORT jstring JNICALL Java_com_pvk_zunbaro_NativeProbe_userDicKind(JNIEnv* env, jclass) {
  const Json::Value& dic = FBDelegate::getUserDic();
  return env->NewStringUTF(dic.isNull() ? "null" : dic.isObject() ? "object" : "other");
}

// A text member of the user dictionary as its bytes, or null when there is no such text.
JNIEXPORT jbyteArray JNICALL Java_com_pvk_zunbaro_NativeProbe_userDicMember(JNIEnv* env, jclass,
                                                                            jstring key) {
  const Json::Value& dic = FBDelegate::getUserDic();
  const std::string name = utf8Text(env, key);
  if (!dic.isObject() || !dic.isMember(name) || !dic[name].isString()) return nullptr;
  const std::string text = dic[name].asString();
  return bytesOf(env, text.data(), text.size());
}

// What a coin pack's buy button does.
JNIEXPORT void JNICALL Java_com_pvk_zunbaro_NativeProbe_startPurchase(JNIEnv*, jclass, jint pack) {
  PayResult::startPurchase(pack);
}

JNIEXPORT jint JNICALL Java_com_pvk_zunbaro_NativeProbe_totalFrames(JNIEnv*, jclass) {
  return static_cast<jint>(engine::Director::getInstance()->getTotalFrames());
}

JNIEXPORT jboolean JNICALL Java_com_pvk_zunbaro_NativeProbe_hasRunningScene(JNIEnv*, jclass) {
  return engine::Director::getInstance()->getRunningScene() != nullptr;
}

}  // extern "C"
