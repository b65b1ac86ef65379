// The JNI host bridge against a scripted Java VM: the function tables of a JavaVM and a JNIEnv
// filled with fakes, so the bridge's conversions, exception handling, thread attachment and
// local-reference hygiene are checked without starting a JVM.
#ifdef ZB_HAS_JNI

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/jni/JniHost.h"

namespace engine::host::jni {
namespace {

// One struct stands behind both class and string handles; only the field for its kind is filled.
struct FakeObject {
  std::string className;  // for classes
  std::u16string text;    // for strings: Java's UTF-16
};

using FakeMethod = std::function<jvalue(const jvalue* args)>;

// The state of the scripted VM; one per test.
struct FakeJava {
  // FindClass succeeds for these names only.
  std::set<std::string> classNames;
  // Keyed by class, name and signature, so an overload with another signature counts as a missing
  // method.
  std::map<std::tuple<std::string, std::string, std::string>, FakeMethod> methods;
  std::set<std::string> throwing;  // method names that raise an exception when called
  // Owns each object until the test ends. Deleting a reference only takes it out of the live sets
  // below, so a leaked reference shows up there and never as freed memory.
  std::vector<std::unique_ptr<FakeObject>> objects;
  std::set<jobject> liveLocals, liveGlobals;
  // Raised by failed lookups and throwing methods, and lowered by ExceptionClear alone, as a
  // bridge that forgets to clear it must be noticed.
  bool exceptionPending = false;
  bool threadAttached = true;
  int attaches = 0, detaches = 0, findClassCalls = 0;
  std::vector<std::pair<std::u16string, int>> scoresPosted;

  // The handle is the object's own address. Each object sits in its own heap block, so handles
  // stay valid when the vector grows.
  jobject newLocal(FakeObject o) {
    objects.push_back(std::make_unique<FakeObject>(std::move(o)));
    auto obj = reinterpret_cast<jobject>(objects.back().get());
    liveLocals.insert(obj);
    return obj;
  }
  // Valid only for handles that came from newLocal.
  static FakeObject* of(jobject o) { return reinterpret_cast<FakeObject*>(o); }
};

// The JNI tables hold plain function pointers, whose lambdas can capture nothing, so they reach
// the current test's state through this pointer. It must be set before any JNI call and stay set
// until the last one.
FakeJava* fake = nullptr;

struct FakeMethodId {
  std::string className, name, signature;
};
// Never emptied, so a method ID stays valid for the whole run, even if the bridge were to keep it
// beyond one test.
std::vector<std::unique_ptr<FakeMethodId>> methodIds;

// Runs the method behind an ID. A throwing method does not run: it leaves an exception pending and
// gives a zero value, as a Java call that throws has no usable result. The class handle is not
// needed because the ID carries the class name.
jvalue invoke(jclass cls, jmethodID id, const jvalue* args) {
  auto* m = reinterpret_cast<FakeMethodId*>(id);
  (void)cls;
  if (fake->throwing.count(m->name)) {
    fake->exceptionPending = true;
    return jvalue{};
  }
  // at cannot miss for a known ID, since GetStaticMethodID gives out IDs only for methods in the
  // map.
  return fake->methods.at({m->className, m->name, m->signature})(args);
}

JNINativeInterface_ makeEnvTable() {
  // Entries not filled in below stay null, so a bridge that starts to use another JNI function
  // crashes here until a fake is added.
  JNINativeInterface_ t{};
  t.FindClass = [](JNIEnv*, const char* name) -> jclass {
    // Counted before the check, so failed lookups count too.
    ++fake->findClassCalls;
    if (!fake->classNames.count(name)) {
      fake->exceptionPending = true;  // NoClassDefFoundError
      return nullptr;
    }
    // Each successful lookup makes a new local reference, which the bridge has to delete.
    return static_cast<jclass>(fake->newLocal(FakeObject{name, {}}));
  };
  // The global reference has the same address as the local one, but the two are tracked in
  // separate sets, so deleting the local does not hide a leaked global.
  t.NewGlobalRef = [](JNIEnv*, jobject o) -> jobject {
    fake->liveGlobals.insert(o);
    return o;
  };
  t.DeleteGlobalRef = [](JNIEnv*, jobject o) { fake->liveGlobals.erase(o); };
  t.DeleteLocalRef = [](JNIEnv*, jobject o) { fake->liveLocals.erase(o); };
  t.ExceptionCheck = [](JNIEnv*) -> jboolean { return fake->exceptionPending; };
  // Leaves the exception pending, so the bridge has to call ExceptionClear itself.
  t.ExceptionDescribe = [](JNIEnv*) {};
  t.ExceptionClear = [](JNIEnv*) { fake->exceptionPending = false; };
  t.GetStaticMethodID = [](JNIEnv*, jclass cls, const char* name, const char* sig) -> jmethodID {
    const std::string& className = FakeJava::of(cls)->className;
    if (!fake->methods.count({className, name, sig})) {
      fake->exceptionPending = true;  // NoSuchMethodError
      return nullptr;
    }
    methodIds.push_back(std::make_unique<FakeMethodId>(FakeMethodId{className, name, sig}));
    return reinterpret_cast<jmethodID>(methodIds.back().get());
  };
  t.NewString = [](JNIEnv*, const jchar* units, jsize length) -> jstring {
    // The length is passed explicitly, so a zero unit inside the text is carried and does not end
    // it.
    std::u16string text(reinterpret_cast<const char16_t*>(units), size_t(length));
    return static_cast<jstring>(fake->newLocal(FakeObject{{}, std::move(text)}));
  };
  t.GetStringLength = [](JNIEnv*, jstring s) -> jsize {
    return jsize(FakeJava::of(s)->text.size());
  };
  t.GetStringChars = [](JNIEnv*, jstring s, jboolean*) -> const jchar* {
    // Points straight into the object's text without a copy, which is why ReleaseStringChars has
    // nothing to free.
    return reinterpret_cast<const jchar*>(FakeJava::of(s)->text.data());
  };
  t.ReleaseStringChars = [](JNIEnv*, jstring, const jchar*) {};
  // The VM's modified UTF-8 cannot carry a character past U+FFFF as the engine's UTF-8, and
  // CheckJNI aborts on a 4-byte sequence: the bridge must not use these.
  t.NewStringUTF = [](JNIEnv*, const char*) -> jstring {
    ADD_FAILURE() << "NewStringUTF used";
    return nullptr;
  };
  t.GetStringUTFChars = [](JNIEnv*, jstring, jboolean*) -> const char* {
    ADD_FAILURE() << "GetStringUTFChars used";
    return nullptr;
  };
  // The forms that take an argument array exist for four result kinds: void, int, boolean and
  // object. Each reads its own member of the jvalue union, so a fake method has to fill the member
  // that matches its signature.
  t.CallStaticVoidMethodA = [](JNIEnv*, jclass c, jmethodID m, const jvalue* a) { invoke(c, m, a); };
  t.CallStaticIntMethodA = [](JNIEnv*, jclass c, jmethodID m, const jvalue* a) -> jint {
    return invoke(c, m, a).i;
  };
  t.CallStaticBooleanMethodA = [](JNIEnv*, jclass c, jmethodID m, const jvalue* a) -> jboolean {
    return invoke(c, m, a).z;
  };
  t.CallStaticObjectMethodA = [](JNIEnv*, jclass c, jmethodID m, const jvalue* a) -> jobject {
    return invoke(c, m, a).l;
  };
  return t;
}

const JNINativeInterface_ kEnvTable = makeEnvTable();
// A JNIEnv is in essence a pointer to its function table, so this one must be defined after the
// table it points to.
JNIEnv fakeEnv{&kEnvTable};

JNIInvokeInterface_ makeVmTable() {
  JNIInvokeInterface_ t{};
  t.GetEnv = [](JavaVM*, void** env, jint) -> jint {
    // Reports a detached thread without touching env, which tells the bridge to attach first.
    if (!fake->threadAttached) return JNI_EDETACHED;
    *env = &fakeEnv;
    return JNI_OK;
  };
  t.AttachCurrentThread = [](JavaVM*, void** env, void*) -> jint {
    ++fake->attaches;
    fake->threadAttached = true;
    *env = &fakeEnv;
    return JNI_OK;
  };
  t.DetachCurrentThread = [](JavaVM*) -> jint {
    ++fake->detaches;
    fake->threadAttached = false;
    return JNI_OK;
  };
  return t;
}

const JNIInvokeInterface_ kVmTable = makeVmTable();
JavaVM fakeVm{&kVmTable};

constexpr const char* kDelegate = "com/pvk/zunbaro/AndroidDelegate";
constexpr const char* kKast = "com/pvk/zunbaro/BrindoKast";

class JniHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, because every fake JNI function reads the state through this pointer.
    fake = &java_;
    java_.classNames = {kDelegate, kKast};
    java_.methods[{kKast, "getLocalization", "()I"}] = [](const jvalue*) {
      jvalue v{};
      v.i = 1;
      return v;
    };
    java_.methods[{kDelegate, "isLogedIn", "()Z"}] = [](const jvalue*) {
      jvalue v{};
      v.z = JNI_TRUE;
      return v;
    };
    java_.methods[{kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V"}] =
        [this](const jvalue* a) {
          // Copies the text out during the call, since the bridge deletes the argument's local
          // reference afterwards.
          java_.scoresPosted.emplace_back(FakeJava::of(a[0].l)->text, a[1].i);
          return jvalue{};
        };
    java_.methods[{kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;"}] = [this](const jvalue*) {
      jvalue v{};
      // The result is a new local reference: the bridge must read the text before it deletes the
      // reference.
      v.l = java_.newLocal(FakeObject{{}, u"30;1000;"});
      return v;
    };
    java_.methods[{kKast, "onConfirm", "(I)V"}] = [](const jvalue*) { return jvalue{}; };
    setJavaVM(&fakeVm);
    setBackend(std::make_shared<JniBackend>());
  }
  void TearDown() override {
    // Needs the fake state still in place, because releasing cached classes goes through
    // DeleteGlobalRef; that is why the pointer is cleared last.
    clearCache(&fakeEnv);
    setBackend(nullptr);
    setJavaVM(nullptr);
    fake = nullptr;
  }
  FakeJava java_;
};

TEST_F(JniHost, CallsConvertArgumentsAndResults) {
  EXPECT_EQ(call(kKast, "getLocalization", "()I").intValue, 1);
  // A Java boolean comes back in intValue, with true as 1.
  EXPECT_EQ(call(kDelegate, "isLogedIn", "()Z").intValue, 1);
  const CallResult post = call(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V",
                               {std::string("tovik"), 125000});
  EXPECT_TRUE(post.found);
  EXPECT_EQ(java_.scoresPosted, (std::vector<std::pair<std::u16string, int>>{{u"tovik", 125000}}));
  const CallResult copy = call(kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;");
  EXPECT_TRUE(copy.found);
  EXPECT_EQ(copy.textValue, "30;1000;");
  EXPECT_TRUE(java_.liveLocals.empty()) << "every local reference is deleted after the call";
}

// Texts cross as UTF-16: a character past U+FFFF is a surrogate pair on the Java side and the
// same four UTF-8 bytes back; a zero byte is carried; broken text becomes U+FFFD either way.
TEST_F(JniHost, TextsCrossAsUtf16BothWays) {
  std::vector<std::u16string> javaSaw;
  java_.methods[{kDelegate, "echo", "(Ljava/lang/String;)Ljava/lang/String;"}] =
      [&](const jvalue* a) {
        javaSaw.push_back(FakeJava::of(a[0].l)->text);
        jvalue v{};
        // Returns a new string and not the handle it was given, so argument and result are two
        // local references that both have to be deleted.
        v.l = java_.newLocal(FakeObject{{}, javaSaw.back()});
        return v;
      };
  java_.methods[{kDelegate, "loneSurrogate", "()Ljava/lang/String;"}] = [this](const jvalue*) {
    jvalue v{};
    // 0xD83D is the first half of a surrogate pair and 'b' cannot be its second half, so there is
    // no character to convert and U+FFFD takes its place.
    v.l = java_.newLocal(FakeObject{{}, std::u16string{u'a', char16_t(0xD83D), u'b'}});
    return v;
  };
  struct Case {
    const char* what;
    std::string sent;
    std::u16string java;
    std::string back;
  };
  // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
  // 0x200, give 0xDE00. The zero-byte texts pass their length, as a plain literal would stop at
  // the zero, and the malformed literal is split because \xFF would otherwise take in the 'b' as
  // another hex digit.
  const Case cases[] = {
      {"ASCII", "tovik", u"tovik", "tovik"},
      {"empty", "", u"", ""},
      {"Hangul", "\uC9C4\uC6B0", u"\uC9C4\uC6B0", "\uC9C4\uC6B0"},
      {"emoji", "\U0001F600!", {char16_t(0xD83D), char16_t(0xDE00), u'!'}, "\U0001F600!"},
      {"zero byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"malformed UTF-8", "a\xFF" "b", u"a\uFFFDb", "a\uFFFDb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so the comparison below also proves that the method ran exactly once.
    javaSaw.clear();
    const CallResult r =
        call(kDelegate, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {c.sent});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(javaSaw, std::vector<std::u16string>{c.java});
    EXPECT_EQ(r.textValue, c.back);
  }
  EXPECT_EQ(call(kDelegate, "loneSurrogate", "()Ljava/lang/String;").textValue, "a\uFFFDb");
  EXPECT_TRUE(java_.liveLocals.empty());
}

// Each way a call can fail ends as "not found" with no exception left pending.
TEST_F(JniHost, FailuresAreNotFoundAndLeaveNoPendingException) {
  java_.throwing = {"onConfirm"};
  struct Case {
    const char* what;
    const char* classPath;
    const char* method;
    const char* signature;
    std::vector<Arg> args;
  };
  // The cases stop at different stages: finding the class, finding the method, running it, and
  // fitting arguments to the signature. The caller sees the same result for all of them.
  const Case cases[] = {
      {"missing class", "com/pvk/zunbaro/Missing", "f", "()V", {}},
      {"missing method", kKast, "sendInviteOnKakao", "()V", {}},
      {"other signature", kKast, "getLocalization", "()Ljava/lang/String;", {}},
      {"method throws", kKast, "onConfirm", "(I)V", {0}},
      {"argument of the wrong kind", kKast, "onConfirm", "(I)V", {std::string("0")}},
      {"too few arguments", kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V", {std::string("tovik")}},
      {"unsupported type", kKast, "onConfirm", "(J)V", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CallResult r = call(c.classPath, c.method, c.signature, c.args);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.intValue, 0);
    // Most JNI functions must not be called while an exception is pending, so one left behind
    // would break the next call.
    EXPECT_FALSE(java_.exceptionPending);
  }
  // The early ways out must release their references too, such as a class that was found before
  // its method lookup failed.
  EXPECT_TRUE(java_.liveLocals.empty());
}

TEST_F(JniHost, ClassesCachedAtLoadAreNotLookedUpAgain) {
  ASSERT_TRUE(cacheClass(kKast));
  EXPECT_NE(cachedClass(kKast), nullptr);
  EXPECT_EQ(java_.liveGlobals.size(), 1u);
  // Taken after caching, so any later FindClass for the two calls would show. On Android,
  // FindClass on a thread attached from native code does not find the app's own classes, which
  // makes the cached reference matter.
  const int lookups = java_.findClassCalls;
  call(kKast, "getLocalization", "()I");
  call(kKast, "getLocalization", "()I");
  EXPECT_EQ(java_.findClassCalls, lookups);
  EXPECT_FALSE(cacheClass("com/pvk/zunbaro/Missing"));
  EXPECT_FALSE(java_.exceptionPending);
  // TearDown clears the cache once more, so clearing an empty cache has to work.
  clearCache(&fakeEnv);
  EXPECT_TRUE(java_.liveGlobals.empty());
}

TEST_F(JniHost, AThreadNotAttachedIsAttachedForTheCallOnly) {
  java_.threadAttached = false;
  EXPECT_EQ(call(kKast, "getLocalization", "()I").intValue, 1);
  EXPECT_EQ(java_.attaches, 1);
  // The bridge attached this thread itself and so detaches it again after the call.
  EXPECT_EQ(java_.detaches, 1);
  // Set again by hand because the detach above left the thread unattached; the attach count must
  // now stay at 1.
  java_.threadAttached = true;
  call(kKast, "getLocalization", "()I");
  EXPECT_EQ(java_.attaches, 1) << "an attached thread is used as it is";
}

TEST_F(JniHost, WithoutAJavaVmEveryMethodIsNotFound) {
  // The JNI backend stays installed and only the VM is missing, which has to end as "not found"
  // and not as a use of the null pointer.
  setJavaVM(nullptr);
  EXPECT_FALSE(call(kKast, "getLocalization", "()I").found);
}

}  // namespace
}  // namespace engine::host::jni

#endif  // ZB_HAS_JNI
