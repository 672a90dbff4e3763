/*
 * Checks the blending lookup tables against plain integer arithmetic, sweeping whole index ranges
 * for some and spot-checking others with values worked out by hand. The later tests cover the
 * lifetime of the allocated blocks: building twice, freeing, and recovering after an allocation
 * fails. Those blocks are global state that outlives a single test, so the fixture prepares the
 * tables before each one.
 */
#include "kernels/blend_tables.h"

#include <gtest/gtest.h>

#include "support/blit_reference.h"

namespace sf {
namespace {

class BlendTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureBlendTables(); }
};

TEST_F(BlendTablesTest, ClrTableTruncatesTowardZero) {
  for (int r = 0; r < 256; ++r) {
    for (int d = -255; d <= 255; ++d) {
      // Rows are indexed by signed differences, so the row pointer sits at the entry for 0.
      // Integer division drops the fraction: 100 * -100 / 255 is -39.2 and gives -39, where
      // rounding down would give -40 and break the mirror check below.
      ASSERT_EQ(ClrRow(r)[d], r * d / 255) << r << " " << d;
      ASSERT_EQ(ClrRow(r)[d], -ClrRow(r)[-d]);
    }
  }
  EXPECT_EQ(ClrRow(128)[-1], 0);
  EXPECT_EQ(ClrRow(100)[-100], -39);
  EXPECT_EQ(ClrRow(77)[255], 77);
}

TEST_F(BlendTablesTest, MixTowardEndsAndErrsTowardTarget) {
  for (int c = 0; c < 256; c += 5) {
    for (int k = 0; k < 256; k += 3) {
      EXPECT_EQ(MixToward(c, k, 0), c);
      EXPECT_EQ(MixToward(c, k, 255), k);
    }
  }
  // The exact mix is 99.6; the result falls on the target's side, 99, not at the nearest value,
  // 100.
  EXPECT_EQ(MixToward(100, 0, 1), 99);
}

TEST_F(BlendTablesTest, GreyLevelAndMonoTables) {
  const auto grey = [](uint8_t b, uint8_t g, uint8_t r) {
    const uint8_t p[4] = {b, g, r, 0};
    return GreyLevel(p);
  };
  EXPECT_EQ(grey(0, 0, 255), 76);
  EXPECT_EQ(grey(0, 255, 0), 150);
  EXPECT_EQ(grey(255, 0, 0), 28);
  // Truncation costs one level: white gives 254 and 128 gives 127, so a grey pixel does not come
  // back unchanged.
  EXPECT_EQ(grey(255, 255, 255), 254);
  EXPECT_EQ(grey(128, 128, 128), 127);
  EXPECT_EQ(grey(0, 0, 0), 0);
  for (int v = 0; v < 256; ++v) {
    ASSERT_EQ(MonoTableR()[v], v * 7680 / 100);
    ASSERT_EQ(SatTableG()[v], MonoTableG()[v]);
  }
}

TEST_F(BlendTablesTest, Table256) {
  const int32_t* const* rows = Table256Adr();
  EXPECT_EQ(rows[255][1], 65025);
  EXPECT_EQ(rows[200][100], 510);
  for (int a = 0; a < 256; ++a) {
    // Column 0 would divide by zero, so it holds 0. Other entries are a * 255 / b without a clamp,
    // hence 510 for 200 over 100.
    EXPECT_EQ(rows[a][0], 0);
    EXPECT_EQ(rows[a][7], a * 255 / 7);
  }
}

TEST_F(BlendTablesTest, SaturationRowsLieEndToEnd) {
  const int32_t* const* rows = SatTableSAdr();
  EXPECT_EQ(rows[200][127], 254);
  EXPECT_EQ(rows[150][-3], -4);
  // Stops at 254 because rows start 510 entries apart: slot 255 of one row is slot -255 of the
  // next.
  for (int d = -255; d <= 254; ++d) ASSERT_EQ(rows[100][d], d);
  for (int s = 0; s < 200; ++s) ASSERT_EQ(rows[s] + 510, rows[s + 1]);
  // The block holds 201 rows of 511 entries; what follows the last row stays zero.
  const int32_t* block = BlendTableData<const int32_t>(kSatTableS);
  for (int i = 201 * 510; i < 201 * 511; ++i) ASSERT_EQ(block[i], 0);
}

TEST_F(BlendTablesTest, RgbFilterRows) {
  EXPECT_EQ(RgbFilterCentre[0], ClrRow(255));
  EXPECT_EQ(RgbFilterCentre[255], ClrRow(0));
  EXPECT_EQ(RgbFilterCentre[-255], ClrRow(0));
  EXPECT_EQ(RgbFilterCentre[-1], ClrRow(254));
  EXPECT_EQ(RgbFilterCentre[1], ClrRow(254));
  EXPECT_EQ(RgbFilterCentre[-100], ClrRow(155));
  // Entry k is the row for 255 - |k|, so -100 gives row 155; beyond 255 it stays at row 0.
  for (int k = 256; k <= 510; ++k) ASSERT_EQ(RgbFilterCentre[k], ClrRow(0));
}

TEST_F(BlendTablesTest, ProductTables) {
  EXPECT_EQ(ScreenTable[255][255], 255);
  // 128 + 128 - 128 * 128 / 255 is 256 - 64, as the product is truncated before it is subtracted.
  EXPECT_EQ(ScreenTable[128][128], 192);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ScreenTableAdr[0][b], b);
  EXPECT_EQ(DestWeightTable[55][200], 200 * 200);
  EXPECT_EQ(SourceWeightTableAdr[255][255], 255 * 255 * 255);
}

TEST_F(BlendTablesTest, SecondBuildKeepsBlocksAndFreeReleasesThem) {
  // These two reads fill the groups that are built on first use, so the snapshot holds real
  // handles to compare.
  ASSERT_NE(Table256Adr(), nullptr);
  ASSERT_NE(SatTableSAdr(), nullptr);
  MemBlock before[kBlendTableSlotCount];
  std::copy(std::begin(BlendTableBlocks), std::end(BlendTableBlocks), before);
  BuildBlendTables();
  for (int i = 0; i < kBlendTableSlotCount; ++i) {
    EXPECT_EQ(BlendTableBlocks[i].handle, before[i].handle);
    EXPECT_EQ(BlendTableBlocks[i].data, before[i].data);
  }
  char tag[32];
  MemGetTag(BlendTableBlocks[kTable256].handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "256_TABLE");
  MemGetTag(BlendTableBlocks[kSatTableSAdr].handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "SAT_TABLE_S_ADR");

  FreeBlendTables();
  for (const MemBlock& block : BlendTableBlocks) {
    EXPECT_EQ(block.handle, 0u);
    EXPECT_EQ(block.data, nullptr);
  }
  // The static tables stay.
  EXPECT_EQ(ScreenTable[128][128], 192);
  EXPECT_EQ(ClrRow(100)[-100], -39);
  EXPECT_EQ(RgbFilterCentre[-100], ClrRow(155));
  // The saturation blocks were just freed, so this read builds them again.
  EXPECT_EQ(SatTableSAdr()[150][-3], -4);
}

// The division table and the saturation group come at their first use or at a build. A failed
// allocation leaves its group empty without harm, and the next build or use fills only that
// group.
TEST_F(BlendTablesTest, FailedAllocationLeavesItsGroupForTheNextBuild) {
  FreeBlendTables();
  MemInjectFailures(3);  // the three attempts for the first block, 256_TABLE
  BuildBlendTables();
  EXPECT_EQ(BlendTableBlocks[kTable256].handle, 0u);
  EXPECT_EQ(BlendTableBlocks[kTable256Adr].handle, 0u);
  EXPECT_EQ(SatTableSAdr()[150][-3], -4);
  const void* satBefore = BlendTableBlocks[kSatTableS].data;
  char text[kMemErrorTextSize], caption[kMemErrorCaptionSize];
  EXPECT_EQ(MemTakeError(text, caption), 1);

  BuildBlendTables();
  EXPECT_EQ(Table256Adr()[200][100], 510);
  // An unchanged address shows that the second build filled the missing group without replacing
  // the finished one.
  EXPECT_EQ(BlendTableBlocks[kSatTableS].data, satBefore);

  FreeBlendTables();
  MemInjectFailures(3);
  // Here the failure strikes at first use instead of in a build, and the caller gets null. The
  // same call succeeds below once the injected failures are used up.
  EXPECT_EQ(SatTableR(), nullptr);
  EXPECT_EQ(MemTakeError(text, caption), 1);
  EXPECT_EQ(SatTableR()[100], MonoTableR()[100]);
  EXPECT_NE(BlendTableBlocks[kSatTableS].handle, 0u);
  EXPECT_EQ(Table256Adr()[255][1], 65025);
}

}  // namespace
}  // namespace sf
