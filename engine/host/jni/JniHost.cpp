#include "engine/host/jni/JniHost.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/MethodSignature.h"

namespace engine::host::jni {
namespace {

// Everything here is used from the engine's one thread; JNI_OnLoad fills the class cache before
// that thread starts.
JavaVM* gVm = nullptr;

std::map<std::string, jclass>& classes() {
  static std::map<std::string, jclass> map;
  return map;
}

using MethodKey = std::tuple<std::string, std::string, std::string>;
std::map<MethodKey, jmethodID>& methods() {
  static std::map<MethodKey, jmethodID> map;
  return map;
}

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();  // the Java stack trace goes to the VM's error stream
  env->ExceptionClear();
  return true;
}

// The calling thread's JNIEnv, attaching the thread for the scope when it was not attached.
class ScopedEnv {
 public:
  explicit ScopedEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    void* env = nullptr;
    const jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
      env_ = static_cast<JNIEnv*>(env);
    } else if (status == JNI_EDETACHED) {
      JNIEnv* attached = nullptr;
      if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
        env_ = attached;
        attachedHere_ = true;
      }
    }
  }
  ~ScopedEnv() {
    if (attachedHere_) vm_->DetachCurrentThread();
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  JNIEnv* get() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
  bool attachedHere_ = false;
};

jclass findAndCache(JNIEnv* env, const std::string& classPath) {
  auto it = classes().find(classPath);
  if (it != classes().end()) return it->second;
  jclass local = env->FindClass(classPath.c_str());
  if (clearException(env) || !local) {
    log("[JniHost::cacheClass] class %s not found", classPath.c_str());
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!global) return nullptr;
  classes()[classPath] = global;
  return global;
}

jmethodID findMethod(JNIEnv* env, jclass cls, const std::string& classPath,
                     const std::string& method, const std::string& signature) {
  MethodKey key{classPath, method, signature};
  auto it = methods().find(key);
  if (it != methods().end()) return it->second;
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
  if (clearException(env) || !id) {
    log("[JniHost::call] no static method %s.%s%s", classPath.c_str(), method.c_str(),
        signature.c_str());
    return nullptr;
  }
  methods()[key] = id;
  return id;
}

// Copies a Java string into UTF-8 text (the VM's modified UTF-8, identical for the texts the
// game exchanges).
std::string toText(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) {
    clearException(env);
    return {};
  }
  std::string text(chars);
  env->ReleaseStringUTFChars(s, chars);
  return text;
}

}  // namespace

void setJavaVM(JavaVM* vm) { gVm = vm; }
JavaVM* getJavaVM() { return gVm; }

bool cacheClass(JNIEnv* env, const std::string& classPath) {
  return env && findAndCache(env, classPath) != nullptr;
}

bool cacheClass(const std::string& classPath) {
  ScopedEnv env(gVm);
  if (!env.get()) {
    log("[JniHost::cacheClass] no Java VM to look up %s", classPath.c_str());
    return false;
  }
  return cacheClass(env.get(), classPath);
}

jclass cachedClass(const std::string& classPath) {
  auto it = classes().find(classPath);
  return it == classes().end() ? nullptr : it->second;
}

void clearCache(JNIEnv* env) {
  if (env) {
    for (auto& [path, cls] : classes()) env->DeleteGlobalRef(cls);
  }
  classes().clear();
  methods().clear();
}

CallResult JniBackend::call(const std::string& classPath, const std::string& method,
                            const std::string& signature, const std::vector<Arg>& args) {
  const auto parsed = MethodSignature::parse(signature);
  if (!parsed || !parsed->accepts(args)) {
    log("[JniHost::call] %s.%s%s: the signature does not fit the %zu arguments given",
        classPath.c_str(), method.c_str(), signature.c_str(), args.size());
    return {};
  }
  ScopedEnv scoped(gVm);
  JNIEnv* env = scoped.get();
  if (!env) {
    log("[JniHost::call] %s.%s: no Java VM", classPath.c_str(), method.c_str());
    return {};
  }
  jclass cls = findAndCache(env, classPath);
  if (!cls) return {};
  jmethodID id = findMethod(env, cls, classPath, method, signature);
  if (!id) return {};

  // Arguments: Java strings are local references, deleted once the call is over.
  std::vector<jvalue> values(args.size());
  std::vector<jobject> locals;
  bool argumentsMade = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (const auto* text = std::get_if<std::string>(&args[i])) {
      jstring s = env->NewStringUTF(text->c_str());
      if (!s || clearException(env)) {
        argumentsMade = false;
        break;
      }
      locals.push_back(s);
      values[i].l = s;
    } else if (parsed->parameters[i] == JavaType::Boolean) {
      values[i].z = std::get<int>(args[i]) != 0 ? JNI_TRUE : JNI_FALSE;
    } else {
      values[i].i = static_cast<jint>(std::get<int>(args[i]));
    }
  }

  CallResult result;
  if (argumentsMade) {
    result.found = true;
    switch (parsed->result) {
      case JavaType::Void:
        env->CallStaticVoidMethodA(cls, id, values.data());
        break;
      case JavaType::Int:
        result.intValue = env->CallStaticIntMethodA(cls, id, values.data());
        break;
      case JavaType::Boolean:
        result.intValue = env->CallStaticBooleanMethodA(cls, id, values.data()) ? 1 : 0;
        break;
      case JavaType::String: {
        auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data()));
        if (!env->ExceptionCheck()) result.textValue = toText(env, s);
        if (s) env->DeleteLocalRef(s);
        break;
      }
    }
    if (clearException(env)) {
      log("[JniHost::call] %s.%s%s threw; treated as not found", classPath.c_str(),
          method.c_str(), signature.c_str());
      result = CallResult{};
    }
  } else {
    log("[JniHost::call] %s.%s: cannot make a Java string argument", classPath.c_str(),
        method.c_str());
  }
  for (jobject local : locals) env->DeleteLocalRef(local);
  return result;
}

}  // namespace engine::host::jni
