/*
 * Carries host calls into Java. JniBackend::call checks the arguments against the signature,
 * obtains an env for the calling thread, finds the class and then the method through two caches,
 * converts the arguments and makes the call. setJavaVM has to come first, since without a VM there
 * is no env and calls come back as not found. Each Java exception is cleared where it arises,
 * because most JNI functions must not be called while one is pending.
 */
#include "engine/host/jni/JniHost.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/MethodSignature.h"
#include "engine/resources/Utf8.h"

namespace engine::host::jni {
namespace {

// Everything here is used from the engine's one thread; JNI_OnLoad fills the class cache before
// that thread starts.
JavaVM* gVm = nullptr;

// Class path to global reference. The map owns these references until clearCache deletes them.
std::map<std::string, jclass>& classes() {
  static std::map<std::string, jclass> map;
  return map;
}

using MethodKey = std::tuple<std::string, std::string, std::string>;
// A jmethodID stays valid only while its class is loaded; the global references in classes()
// ensure that, which is why clearCache empties both maps together.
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
        // Only the scope that attached the thread detaches it. A nested scope, or one on a Java
        // thread, gets JNI_OK above and leaves the attachment alone; detaching there would pull
        // the env from under the outer code.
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

// Caches successes only, so a missing class is searched for and logged again on the next call. The
// global reference is needed because a local one dies when the native method returns or the thread
// detaches.
jclass findAndCache(JNIEnv* env, const std::string& classPath) {
  auto it = classes().find(classPath);
  if (it != classes().end()) return it->second;
  jclass local = env->FindClass(classPath.c_str());
  if (clearException(env) || !local) {
    logWarning("JniHost", "class %s not found", classPath.c_str());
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
  // The signature is part of the key, so overloads of one method name get separate entries.
  MethodKey key{classPath, method, signature};
  auto it = methods().find(key);
  if (it != methods().end()) return it->second;
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
  if (clearException(env) || !id) {
    logWarning("JniHost", "no static method %s.%s%s", classPath.c_str(), method.c_str(),
               signature.c_str());
    return nullptr;
  }
  methods()[key] = id;
  return id;
}

}  // namespace

// Java strings are UTF-16 and cross as UTF-16. The VM's own UTF-8 calls speak its modified
// UTF-8, which writes a character past U+FFFF as two 3-byte surrogate halves (so an emoji would
// not come back as UTF-8) and U+0000 as two bytes; CheckJNI aborts on the standard 4-byte form.
jstring newJavaString(JNIEnv* env, std::string_view text) {
  std::vector<char32_t> codePoints;
  decodeUtf8(text, codePoints);
  std::vector<jchar> units;
  units.reserve(codePoints.size());
  for (char32_t cp : codePoints) {
    if (cp < 0x10000) {
      units.push_back(jchar(cp));
    } else {
      // Splits a code point into a surrogate pair. U+1F600 leaves 0xF600: its top bits, 0x3D, give
      // 0xD83D and its low ten bits, 0x200, give 0xDE00.
      cp -= 0x10000;
      units.push_back(jchar(0xD800 + (cp >> 10)));
      units.push_back(jchar(0xDC00 + (cp & 0x3FF)));
    }
  }
  const jchar none = 0;  // a valid pointer even for the empty text
  jstring s = env->NewString(units.empty() ? &none : units.data(), jsize(units.size()));
  if (clearException(env)) return nullptr;
  return s;
}

std::string javaStringText(JNIEnv* env, jstring s) {
  if (!env || !s) return {};
  const jsize length = env->GetStringLength(s);
  const jchar* units = env->GetStringChars(s, nullptr);
  if (!units) {
    clearException(env);
    return {};
  }
  std::string text;
  text.reserve(size_t(length));
  for (jsize i = 0; i < length; ++i) {
    char32_t cp = units[i];
    const bool pairs = cp >= 0xD800 && cp < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 &&
                       units[i + 1] < 0xE000;
    // The reverse of the split in newJavaString: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
    // U+1F600. The ++i consumes the low half, so the loop does not read it again as a lone
    // surrogate.
    if (pairs) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    appendUtf8(cp, text);  // a lone surrogate becomes U+FFFD
  }
  env->ReleaseStringChars(s, units);
  return text;
}

void setJavaVM(JavaVM* vm) { gVm = vm; }
JavaVM* getJavaVM() { return gVm; }

bool cacheClass(JNIEnv* env, const std::string& classPath) {
  return env && findAndCache(env, classPath) != nullptr;
}

bool cacheClass(const std::string& classPath) {
  ScopedEnv env(gVm);
  if (!env.get()) {
    logWarning("JniHost", "no Java VM to look up %s", classPath.c_str());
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
  // Checked before anything else because the VM does not check a jvalue array against the
  // signature. It also guarantees that the std::get<int> calls below cannot throw.
  const auto parsed = MethodSignature::parse(signature);
  if (!parsed || !parsed->accepts(args)) {
    logWarning("JniHost", "%s.%s%s: the signature does not fit the %zu arguments given",
               classPath.c_str(), method.c_str(), signature.c_str(), args.size());
    return {};
  }
  ScopedEnv scoped(gVm);
  JNIEnv* env = scoped.get();
  if (!env) {
    logWarning("JniHost", "%s.%s: no Java VM", classPath.c_str(), method.c_str());
    return {};
  }
  jclass cls = findAndCache(env, classPath);
  if (!cls) return {};
  jmethodID id = findMethod(env, cls, classPath, method, signature);
  if (!id) return {};

  // Arguments: Java strings are local references, deleted once the call is over.
  std::vector<jvalue> values(args.size());
  // Deleted by hand because a thread that stays attached and does not return to Java would
  // otherwise pile up local references call after call.
  std::vector<jobject> locals;
  bool argumentsMade = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (const auto* text = std::get_if<std::string>(&args[i])) {
      jstring s = newJavaString(env, *text);
      if (!s) {
        // The values after this one stay unset, so the call is skipped and the result remains not
        // found. Strings already made are still released at the end.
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
    // Set before the call is made; an exception thrown by the method resets it below.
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
        // After an exception the returned reference means nothing, and reading a string is not
        // allowed until the exception is cleared.
        if (!env->ExceptionCheck()) result.textValue = javaStringText(env, s);
        if (s) env->DeleteLocalRef(s);
        break;
      }
    }
    if (clearException(env)) {
      logWarning("JniHost", "%s.%s%s threw; treated as not found", classPath.c_str(),
                 method.c_str(), signature.c_str());
      // Replaces the whole result, so no partial value is left beside a false `found`.
      result = CallResult{};
    }
  } else {
    logWarning("JniHost", "%s.%s: cannot make a Java string argument", classPath.c_str(),
               method.c_str());
  }
  for (jobject local : locals) env->DeleteLocalRef(local);
  return result;
}

}  // namespace engine::host::jni
