// JniHost: host calls through the Java Native Interface (Android, and the JVM test host).
//
// The library's JNI_OnLoad hands over the JavaVM and caches the host classes it will call: a
// thread the engine started (or the GL thread) finds classes through the system class loader,
// which does not see the app's classes, so they are looked up once on the loading thread and kept
// as global references. A call looks up the static method by name and signature, converts the
// arguments (int → jint, text → a Java string through UTF-16), reads an int or string result,
// and turns any Java exception into "not found" with one log line. A thread that is not attached
// to the VM is attached for the call and detached after it.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "engine/host/Host.h"

namespace engine::host::jni {

void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// Looks the class up on the calling thread and keeps a global reference to it. Call from
// JNI_OnLoad for every host class. False (and one log line) when the class is missing.
bool cacheClass(const std::string& classPath);
bool cacheClass(JNIEnv* env, const std::string& classPath);
// The cached class, or null.
jclass cachedClass(const std::string& classPath);
// Drops every cached class and method (before the VM goes away).
void clearCache(JNIEnv* env);

// UTF-8 text as a new local Java string (null, with the exception cleared, when the VM has no
// room); a malformed sequence becomes U+FFFD.
jstring newJavaString(JNIEnv* env, std::string_view text);
// A Java string's text in UTF-8; empty for null. A lone surrogate becomes U+FFFD.
std::string javaStringText(JNIEnv* env, jstring s);

class JniBackend : public Backend {
 public:
  CallResult call(const std::string& classPath, const std::string& method,
                  const std::string& signature, const std::vector<Arg>& args) override;
};

}  // namespace engine::host::jni
