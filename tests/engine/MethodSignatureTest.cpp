// Which host method signatures the bridge carries, and which arguments fit them.
#include <gtest/gtest.h>

#include "engine/host/MethodSignature.h"

namespace engine::host {
namespace {

TEST(MethodSignature, ParsesTheTypesTheGameUsesAndRefusesTheRest) {
  using T = JavaType;
  // For a refused signature only ok is compared, so its parameters and result are fillers.
  struct Case {
    const char* signature;
    bool ok;
    std::vector<T> parameters;
    T result;
  };
  // The refused rows cover a missing or unclosed parameter list, void as a parameter, types
  // outside the carried set (J and Object), a class name without its semicolon, no result at all,
  // and text left over after the result.
  const Case cases[] = {
      {"()I", true, {}, T::Int},
      {"()V", true, {}, T::Void},
      {"(I)V", true, {T::Int}, T::Void},
      {"()Z", true, {}, T::Boolean},
      {"()Ljava/lang/String;", true, {}, T::String},
      {"(Ljava/lang/String;I)V", true, {T::String, T::Int}, T::Void},
      {"(IIIILjava/lang/String;)V", true, {T::Int, T::Int, T::Int, T::Int, T::String}, T::Void},
      {"", false, {}, T::Void},
      {"I", false, {}, T::Void},
      {"(I", false, {}, T::Void},
      {"(V)V", false, {}, T::Void},
      {"(J)V", false, {}, T::Void},
      {"(Ljava/lang/Object;)V", false, {}, T::Void},
      {"(Ljava/lang/String)V", false, {}, T::Void},
      {"()", false, {}, T::Void},
      {"()II", false, {}, T::Void},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    const auto parsed = MethodSignature::parse(c.signature);
    // The assertion ends the test on a mismatch, so the reads through parsed below never touch an
    // empty optional.
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed->parameters, c.parameters);
    EXPECT_EQ(parsed->result, c.result);
  }
}

TEST(MethodSignature, ArgumentsMustMatchInNumberAndKind) {
  const auto s = MethodSignature::parse("(Ljava/lang/String;I)V");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->accepts({std::string("tovik"), 3}));
  // The same two values in the wrong order: kinds are compared position by position.
  EXPECT_FALSE(s->accepts({3, std::string("tovik")}));
  EXPECT_FALSE(s->accepts({std::string("tovik")}));
  EXPECT_FALSE(s->accepts({std::string("tovik"), 3, 4}));
  // A boolean parameter takes an int argument, so 1 fits Z.
  EXPECT_TRUE(MethodSignature::parse("(Z)V")->accepts({1}));
}

}  // namespace
}  // namespace engine::host
