/*
 * Checks counted copying, filling and comparing of bytes, where a count of zero or less leaves the
 * target alone.
 */
#include "base/byte_ops.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

TEST(ByteOps, CountsOfZeroOrLessTouchNothing) {
  char a[4] = {'a', 'b', 'c', 'd'};
  const char b[4] = {'w', 'x', 'y', 'z'};
  EXPECT_EQ(CopyBytesCounted(a, b, -3), -3);
  FillBytes(a, -1, '!');
  EXPECT_EQ(BytesDiffer(a, b, 0), 0);
  EXPECT_EQ(BytesDiffer(a, "abcd", 4), 0);

  EXPECT_EQ(CopyBytesCounted(a, b, 2), 2);
  EXPECT_EQ(BytesDiffer(a, "wxcd", 4), 0);
  // Only the middle two bytes may change.
  FillBytes(a + 1, 2, '!');
  EXPECT_EQ(BytesDiffer(a, "w!!d", 4), 0);
  EXPECT_EQ(BytesDiffer(a, "w!!e", 4), 1);
}

}  // namespace
}  // namespace sf
