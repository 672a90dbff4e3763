/*
 * Exercises a growable table held in one memory block: a 4-byte count, 8 bytes per entry for
 * offset and size, then the item bytes. Appending to an empty block creates the table with its
 * fixed number of entries and returns the new total size, or 0 when it refuses. The caller passes
 * that size to each lookup, which checks the entries against it.
 */
#include "base/offset_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_ops.h"

namespace sf {
namespace {

std::string Item(const MemBlock& table, int64_t size, int index) {
  // Starts at -1 so that a lookup that returns a pointer without setting the size makes the string
  // constructor throw.
  int32_t itemSize = -1;
  const uint8_t* p = OffsetTableGet(table.data, size, index, &itemSize);
  if (!p) return "<null>";
  return std::string(reinterpret_cast<const char*>(p), itemSize);
}

TEST(OffsetTable, AppendsItemsUntilEveryEntryIsUsed) {
  MemBlock table;
  EXPECT_EQ(OffsetTableAppend(table, 2, "TEST_TABLE", "abc", 3), 4 + 16 + 3);
  EXPECT_EQ(OffsetTableAppend(table, 2, "TEST_TABLE", "hello", 5), 4 + 16 + 8);
  EXPECT_EQ(OffsetTableAppend(table, 2, "TEST_TABLE", "x", 1), 0);
  EXPECT_EQ(Item(table, 28, 0), "abc");
  EXPECT_EQ(Item(table, 28, 1), "hello");
  EXPECT_EQ(Item(table, 28, 2), "<null>");
  EXPECT_EQ(Item(table, 28, -1), "<null>");
  MemFree(table);

  EXPECT_EQ(OffsetTableAppend(table, 0, "TEST_TABLE", "abc", 3), 0);
  EXPECT_EQ(table.handle, 0u);
}

TEST(OffsetTable, AnEmptyItemTakesAnEntryButReadsAsNull) {
  MemBlock table;
  EXPECT_EQ(OffsetTableAppend(table, 3, "TEST_TABLE", nullptr, 0), 28);
  EXPECT_EQ(OffsetTableAppend(table, 3, "TEST_TABLE", "zz", 2), 30);
  EXPECT_EQ(Item(table, 30, 0), "<null>");
  EXPECT_EQ(Item(table, 30, 1), "zz");
  MemFree(table);
}

TEST(OffsetTable, AFailedGrowthLeavesTheTableAsItWas) {
  MemBlock table;
  ASSERT_EQ(OffsetTableAppend(table, 2, "TEST_TABLE", "abc", 3), 23);
  MemInjectFailures(1);
  // The injected failure makes this append return 0; the same append then gives 23 + 5 = 28, so
  // nothing of the first try was kept.
  EXPECT_EQ(OffsetTableAppend(table, 2, "TEST_TABLE", "hello", 5), 0);
  char text[kMemErrorTextSize], caption[kMemErrorCaptionSize];
  MemTakeError(text, caption);
  EXPECT_EQ(OffsetTableAppend(table, 2, "TEST_TABLE", "hello", 5), 28);
  EXPECT_EQ(Item(table, 28, 1), "hello");
  MemFree(table);
}

TEST(OffsetTable, RefusesEntriesThatPointOutsideTheBlock) {
  // A table as an image file may hold it: 2 entries, the second claims more bytes than exist.
  std::vector<uint8_t> block(4 + 16 + 4);
  auto put = [&](int at, uint32_t v) { std::memcpy(block.data() + at, &v, 4); };
  put(0, 2);
  put(4, 20);  // item 0: 4 bytes at 20
  put(8, 4);
  put(12, 22);  // item 1: 100 bytes at 22
  put(16, 100);
  EXPECT_NE(OffsetTableGet(block.data(), block.size(), 0), nullptr);
  EXPECT_EQ(OffsetTableGet(block.data(), block.size(), 1), nullptr);
  // The count claims entries beyond the block.
  put(0, 1000);
  EXPECT_EQ(OffsetTableGet(block.data(), block.size(), 500), nullptr);
  // Read as a signed 32-bit number this is -16, so a signed sum of offset and size would be -12
  // and seem to lie before the end at 24.
  put(4, 0xFFFFFFF0u);  // an offset near 4 GB
  EXPECT_EQ(OffsetTableGet(block.data(), block.size(), 0), nullptr);
  EXPECT_EQ(OffsetTableGet(block.data(), 3, 0), nullptr);
  EXPECT_EQ(OffsetTableGet(nullptr, 0, 0), nullptr);
}

}  // namespace
}  // namespace sf
