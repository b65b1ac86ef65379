#include "Jstring2CStr.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

constexpr const char* kCharset = "GB2312";

// Most JNI calls are forbidden while an exception is pending, so a throw is cleared before the
// conversion goes on. True means that there was one.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Keeps the local references of one conversion and drops them all at the end.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == 0) {}
  ~LocalFrame() {
    // Popping after a failed push would drop a frame that belongs to the caller.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// The VM's GB2312 encoder, asked one character at a time; without one, only ASCII passes.
class Gb2312Test {
 public:
  // An early return leaves encoder_ null, which turns non-ASCII units into escapes instead of
  // failing the conversion. The encoder is a local reference, so this object must not be used
  // after the enclosing LocalFrame ends.
  explicit Gb2312Test(JNIEnv* env) : env_(env) {
    jclass charsetClass = env->FindClass("java/nio/charset/Charset");
    if (clearException(env) || !charsetClass) return;
    jmethodID forName = env->GetStaticMethodID(charsetClass, "forName",
                                               "(Ljava/lang/String;)Ljava/nio/charset/Charset;");
    jmethodID newEncoder =
        env->GetMethodID(charsetClass, "newEncoder", "()Ljava/nio/charset/CharsetEncoder;");
    if (clearException(env) || !forName || !newEncoder) return;
    jstring name = env->NewStringUTF(kCharset);
    if (clearException(env) || !name) return;
    jobject charset = env->CallStaticObjectMethod(charsetClass, forName, name);
    if (clearException(env) || !charset) {
      engine::logWarning("Jstring2CStr", "the VM has no %s charset; non-ASCII text is escaped",
                         kCharset);
      return;
    }
    encoder_ = env->CallObjectMethod(charset, newEncoder);
    if (clearException(env) || !encoder_) {
      encoder_ = nullptr;
      return;
    }
    jclass encoderClass = env->GetObjectClass(encoder_);
    canEncode_ = env->GetMethodID(encoderClass, "canEncode", "(C)Z");
    // Keeps encoder_ non-null only together with a usable canEncode_.
    if (clearException(env) || !canEncode_) encoder_ = nullptr;
  }

  bool available() const { return encoder_ != nullptr; }

  bool canEncode(jchar c) {
    if (c < 0x80) return true;
    if (!encoder_) return false;
    const jboolean yes = env_->CallBooleanMethod(encoder_, canEncode_, c);
    return !clearException(env_) && yes;
  }

 private:
  JNIEnv* env_;
  jobject encoder_ = nullptr;
  jmethodID canEncode_ = nullptr;
};

void appendEscape(std::vector<jchar>& out, jchar c) {
  // A jchar has at most four hex digits, so the escape takes six characters and the terminator.
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
  for (const char* p = hex; *p; ++p) out.push_back(static_cast<jchar>(*p));
}

char* copyOut(const char* bytes, size_t length) {
  if (length == 0) return nullptr;
  char* text = new char[length + 1];
  std::copy(bytes, bytes + length, text);
  text[length] = '\0';
  return text;
}

// The escaped text's bytes in GB2312, through String.getBytes.
char* encode(JNIEnv* env, const std::vector<jchar>& escaped) {
  jstring text = env->NewString(escaped.data(), static_cast<jsize>(escaped.size()));
  jclass stringClass = env->FindClass("java/lang/String");
  if (clearException(env) || !text || !stringClass) return nullptr;
  jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
  jstring charsetName = env->NewStringUTF(kCharset);
  if (clearException(env) || !getBytes || !charsetName) return nullptr;
  auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charsetName));
  if (clearException(env) || !bytes) return nullptr;
  const jsize length = env->GetArrayLength(bytes);
  std::vector<char> buffer(static_cast<size_t>(length));
  env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(buffer.data()));
  if (clearException(env)) return nullptr;
  return copyOut(buffer.data(), buffer.size());
}

}  // namespace

char* Jstring2CStr(JNIEnv* env, jstring jstr) {
  if (!env || !jstr) return nullptr;
  const jsize length = env->GetStringLength(jstr);
  if (length <= 0) return nullptr;
  LocalFrame frame(env);
  if (!frame.ok()) {
    clearException(env);
    engine::logWarning("Jstring2CStr", "no room for local references");
    return nullptr;
  }

  std::vector<jchar> units(static_cast<size_t>(length));
  env->GetStringRegion(jstr, 0, length, units.data());
  if (clearException(env)) return nullptr;

  Gb2312Test gb2312(env);
  std::vector<jchar> escaped;
  escaped.reserve(units.size());
  bool asciiOnly = true;
  for (jchar c : units) {
    if (c != 0 && gb2312.canEncode(c)) {
      escaped.push_back(c);
      asciiOnly = asciiOnly && c < 0x80;
    } else {
      appendEscape(escaped, c);
    }
  }

  // ASCII is the same in GB2312: no need to ask the VM.
  if (asciiOnly || !gb2312.available()) {
    // Without an encoder the non-ASCII units are already escapes, so narrowing to char loses
    // nothing.
    std::string ascii(escaped.begin(), escaped.end());
    return copyOut(ascii.data(), ascii.size());
  }
  char* text = encode(env, escaped);
  if (!text) engine::logWarning("Jstring2CStr", "the VM could not give the %s bytes", kCharset);
  return text;
}

// The VM returns modified UTF-8: U+0000 arrives as the bytes C0 80, so it does not cut the copy
// short, and a surrogate pair arrives as two three-byte sequences.
std::string utf8Text(JNIEnv* env, jstring s) {
  if (!env || !s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) return {};
  std::string text(chars);
  env->ReleaseStringUTFChars(s, chars);
  return text;
}
