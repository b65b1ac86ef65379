// The build rounds a product before adding to it, on every CPU. A fused multiply-add keeps the
// product exact: (1 + e)(1 - e) - 1 is -e² fused but 0 when the product is first rounded to 1.
// A build that lets the compiler contract (gcc's default, clang's within an expression) fails
// here on any CPU with an FMA instruction (every arm64 phone; x86-64 with -mfma).
#include <gtest/gtest.h>

#include <cmath>

#include "floatingpoint/MultiplyAdd.h"

namespace {

// Through volatile so that nothing about the operands is known when the call is compiled.
template <typename Real>
Real roundedProductPlus(int halfBits) {
  volatile Real e = std::ldexp(Real(1), -halfBits);
  volatile Real one = 1;
  return multiplyAdd(one + e, one - e, -one);
}

TEST(FloatingPoint, FloatProductIsRoundedBeforeTheAdd) {
  // 1 - 2^-26 rounds to 1 in a float (24-bit significand).
  EXPECT_EQ(roundedProductPlus<float>(13), 0.0f)
      << "a * b + c was fused into one rounding: build with -ffp-contract=off";
}

TEST(FloatingPoint, DoubleProductIsRoundedBeforeTheAdd) {
  // 1 - 2^-60 rounds to 1 in a double (53-bit significand).
  EXPECT_EQ(roundedProductPlus<double>(30), 0.0)
      << "a * b + c was fused into one rounding: build with -ffp-contract=off";
}

}  // namespace
