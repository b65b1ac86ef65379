// Host calls: found by class path, name and signature; a method the host lacks is an outcome the
// caller sees, and nothing else happens.
#include <gtest/gtest.h>

#include <memory>

#include "engine/host/Host.h"
#include "engine/host/InProcessHost.h"

namespace engine::host {
namespace {

constexpr const char* kDelegate = "com/pvk/zunbaro/AndroidDelegate";
constexpr const char* kKast = "com/pvk/zunbaro/BrindoKast";

// Installs a fresh in-process host for each test and takes it out afterwards, since the backend is
// shared by the whole process and would otherwise reach the next test.
class HostCall : public ::testing::Test {
 protected:
  void SetUp() override { setBackend(host_); }
  void TearDown() override { setBackend(nullptr); }
  // Shared with the backend slot: the tests keep this pointer to register methods and to read the
  // record while call goes through the installed backend.
  std::shared_ptr<InProcessHost> host_ = std::make_shared<InProcessHost>();
};

TEST(HostCallWithoutBackend, EveryMethodIsNotFound) {
  // Set here explicitly because this test has no fixture and must not depend on what ran before
  // it.
  setBackend(nullptr);
  const CallResult r = call(kKast, "getLocalization", "()I");
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.intValue, 0);
  EXPECT_EQ(r.textValue, "");
}

TEST_F(HostCall, RegisteredMethodsGiveTheirResultsAndSeeTheirArguments) {
  // Both delegate methods below capture this text by reference: one stores its argument in it and
  // the other returns it, so the test sees a value travel in and back out.
  std::string saved;
  host_->registerMethod(kKast, "getLocalization", "()I", [](const std::vector<Arg>&) {
    return CallResult{false, 1, {}};  // `found` is the registry's to say
  });
  host_->registerMethod(kDelegate, "callAndroidSaveRecord", "(Ljava/lang/String;)V",
                        [&](const std::vector<Arg>& args) {
                          // at and get throw on a missing argument or one of another kind; the
                          // host checks arguments against the signature before it runs a method,
                          // so a registered function may read them directly.
                          saved = std::get<std::string>(args.at(0));
                          return CallResult{};
                        });
  host_->registerMethod(kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;",
                        [&](const std::vector<Arg>&) { return CallResult{true, 0, saved}; });

  const CallResult language = call(kKast, "getLocalization", "()I");
  // True although the method itself returned false in that field: the host sets it from the
  // lookup.
  EXPECT_TRUE(language.found);
  EXPECT_EQ(language.intValue, 1);

  EXPECT_TRUE(call(kDelegate, "callAndroidSaveRecord", "(Ljava/lang/String;)V", {std::string("30;1000;")}).found);
  EXPECT_EQ(saved, "30;1000;");
  const CallResult copy = call(kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;");
  EXPECT_TRUE(copy.found);
  EXPECT_EQ(copy.textValue, "30;1000;");
}

// Anything but an exact (class, name, signature) match is a method the host does not have.
TEST_F(HostCall, MethodNotFoundGivesDefaultsAndRunsNothing) {
  // Counts runs of the one registered method, which must stay at 0 through every miss below.
  int runs = 0;
  host_->registerMethod(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V",
                        [&](const std::vector<Arg>&) {
                          ++runs;
                          return CallResult{};
                        });
  struct Case {
    const char* classPath;
    const char* method;
    const char* signature;
  };
  const Case misses[] = {
      {kDelegate, "isLogedIn", "()I"},                            // never registered
      {kKast, "callAndroidPostScore", "(Ljava/lang/String;I)V"},  // other class
      {kDelegate, "callAndroidPostScore", "(I)V"},                // other signature
      {kDelegate, "callandroidpostscore", "(Ljava/lang/String;I)V"},  // names are exact
  };
  for (const Case& c : misses) {
    SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
    // These arguments fit the registered method, so a lookup that ignored class, signature or
    // letter case would run it and raise the count.
    const CallResult r = call(c.classPath, c.method, c.signature, {std::string("tovik"), 5});
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.intValue, 0);
    EXPECT_EQ(r.textValue, "");
  }
  // Registered, but called with arguments the signature does not take: skipped, as on a device.
  const std::vector<Arg> unfit[] = {{}, {5, std::string("tovik")}, {std::string("tovik"), 5, 1}};
  // In turn: no arguments, the right two in the wrong order, and one too many. The method exists
  // each time, yet the caller gets the same "not found" as for a missing one.
  for (const std::vector<Arg>& args : unfit) {
    EXPECT_FALSE(call(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V", args).found);
  }
  EXPECT_EQ(runs, 0);
  host_->unregisterMethod(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V");
  EXPECT_FALSE(call(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V").found);
  EXPECT_EQ(runs, 0);
}

TEST_F(HostCall, EveryCallIsRecordedInOrderWithItsOutcome) {
  host_->registerMethod(kKast, "onConfirm", "(I)V", [](const std::vector<Arg>&) { return CallResult{}; });
  call(kKast, "onConfirm", "(I)V", {0});
  // Not registered, and still recorded: a test can check what the game asked for without providing
  // the method.
  call(kKast, "sendInviteOnKakao", "()V");
  call(kDelegate, "callAndroidShowRanking", "(IIIILjava/lang/String;)V",
       {10, 20, 300, 200, std::string("tovik")});

  const auto& calls = host_->calls();
  // Stops here if a call is missing, since the checks below index the list.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "onConfirm");
  EXPECT_TRUE(calls[0].found);
  // Arguments are kept as typed values, so an integer 0 compares equal only to an integer 0 and
  // not to a text.
  EXPECT_EQ(calls[0].args, (std::vector<Arg>{0}));
  EXPECT_EQ(calls[1].method, "sendInviteOnKakao");
  EXPECT_FALSE(calls[1].found);
  EXPECT_EQ(calls[2].classPath, kDelegate);
  EXPECT_EQ(calls[2].signature, "(IIIILjava/lang/String;)V");
  EXPECT_EQ(calls[2].args, (std::vector<Arg>{10, 20, 300, 200, std::string("tovik")}));
  // callsTo picks calls by method name alone, without class or signature.
  EXPECT_EQ(host_->callsTo("onConfirm").size(), 1u);
  host_->clearCalls();
  EXPECT_TRUE(host_->calls().empty());
}

}  // namespace
}  // namespace engine::host
