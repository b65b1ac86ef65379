// Sums of record values that stay defined and sensible near the integer limits: a store or a
// host copy may hold any int (edited, damaged or from a cheat tool), and the game adds to them.
#pragma once

#include <climits>

namespace record_math {

// a + b, held at INT_MIN / INT_MAX instead of overflowing.
inline int addClamped(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

// a − b, held at the limits likewise.
inline int subtractClamped(int a, int b) {
  int difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT_MAX : INT_MIN;
  return difference;
}

}  // namespace record_math
