// The library's load entry: the VM hands itself over before any other entry runs.
#include <jni.h>

#include <csignal>
#include <memory>

#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/host/jni/JniHost.h"

namespace {

// Every host class the native code calls or is called from. They are looked up here, on the
// thread that loads the library: a FindClass on the GL thread would use the system class
// loader, which does not see the app's classes.
constexpr const char* kHostClasses[] = {
    "com/pvk/zunbaro/BrindoKast",
    "com/pvk/zunbaro/AndroidDelegate",
    "com/pvk/zunbaro/GoogleActivity",
};

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  engine::host::jni::setJavaVM(vm);
  // A file-size limit must fail the store's write (EFBIG, handled like a full disk), not kill the
  // app; the JVM ignores the signal too.
  std::signal(SIGXFSZ, SIG_IGN);
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) {
    engine::logWarning("JNI_OnLoad", "no JNIEnv for this thread");
    return JNI_ERR;
  }
  for (const char* classPath : kHostClasses) {
    // A missing class is logged by the cache; its host calls are then skipped.
    engine::host::jni::cacheClass(env, classPath);
  }
  engine::host::setBackend(std::make_shared<engine::host::jni::JniBackend>());
  return JNI_VERSION_1_4;
}
