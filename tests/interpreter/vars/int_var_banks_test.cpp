/*
 * Checks how a bank number and an index are turned into an integer cell, including the views that
 * split each int into fields of 1, 2, 4 or 8 bits. Locals and the store register live in the area
 * passed to the call, while G, Z and L are reached through their live globals. Bad references fail
 * with 0 and, in debug mode, are reported through message boxes and the debug ring up to fixed
 * limits. The fixture resets banks, boxes, ring and report counter, because those limits depend on
 * the count so far.
 */
#include "interpreter/vars/int_var_banks.h"

#include <gtest/gtest.h>

#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::kView1Bit;
using test::kView2Bit;
using test::kView4Bit;
using test::kView8Bit;

class IntVarBanksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    LiveGlobalVars = {};
    platform::headless::Reset();
    DebugMsgRingInit();
    VarReportCount = 0;
  }
  void TearDown() override {
    DebugModeFlag = 0;
    VarReportCount = 0;
    DebugMsgRingFree();
    ClearSaveStateBlock(LiveStateBlock);
  }
};

TEST_F(IntVarBanksTest, SizesOfBanksAndViews) {
  struct Case {
    int bank;
    int size;
  };
  // A view multiplies the size by the fields in an int: 2000 ints make 2000 * 32 = 64000 single
  // bits, or 2000 * 16 = 32000 fields of 2 bits. H and J have size 0 as long as nothing is
  // allocated for them.
  const Case cases[] = {
      {kVarBankA, 2000},
      {kVarBankA + kView1Bit, 64000},
      {kVarBankG + kView2Bit, 32000},
      {kVarBankZ + kView4Bit, 16000},
      {kVarBankL, 40},
      {kVarBankL + kView8Bit, 160},
      {kVarBankK, 16},
      {kVarBankK + kView1Bit, 512},
      {kVarBankM, 2000},
      {kVarBankS, 2000},
      {kVarBankH, 0},
      {kVarBankJ + kView8Bit, 0},
      {13, 0} /* N */,
      {kVarBankLetterCount - 2, 0} /* Y */,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarBankName(c.bank));
    EXPECT_EQ(VarBankSizes[c.bank], c.size);
    // For an empty bank this asks for index -1, which must be refused as well.
    EXPECT_EQ(IsVarRefValid(c.bank, c.size - 1), c.size > 0 ? 1 : 0);
    EXPECT_EQ(IsVarRefValid(c.bank, c.size), 0);
  }
  EXPECT_EQ(IsVarRefValid(kVarBankA, -1), 0);
  // One past the last bank number.
  EXPECT_EQ(IsVarRefValid(kVarBankIdCount, 0), 0);
}

TEST_F(IntVarBanksTest, Names) {
  // A view's name adds its width to the bank's letter, with no digit for single bits. The views of
  // bank B take a small letter, "bb" and "b8b", while the bank itself is "B".
  const std::pair<int, const char*> names[] = {
      {kVarBankA, "A"},
      {kVarBankA + kView1Bit, "Ab"},
      {kVarBankA + kView2Bit, "A2b"},
      {1 + kView1Bit, "bb"},
      {1 + kView8Bit, "b8b"},
      {kVarBankZ + kView8Bit, "Z8b"},
      {1, "B"},
      {kVarBankIdCount, ""},
  };
  for (const auto& [bank, name] : names) EXPECT_STREQ(VarBankName(bank), name);
}

TEST_F(IntVarBanksTest, BitViewsReadUnsignedAndWriteMasked) {
  LocalVarArea& area = LiveLocalVars();
  int32_t value = 0;
  // 2-bit element 3 is bits 6-7 of int 0.
  area.intBanks[kVarBankA][0] = -1;
  ASSERT_EQ(WriteIntVar(area, 5, 3, kVarBankA + kView2Bit), 1);
  // Only the low two bits of 5 are kept, which is 1. Bits 6-7 become 01 and the lowest byte goes
  // from 0xFF to 0x7F, with the other fields untouched.
  EXPECT_EQ(static_cast<uint32_t>(area.intBanks[kVarBankA][0]), 0xFFFFFF7Fu);
  ASSERT_EQ(ReadIntVar(area, 3, kVarBankA + kView2Bit, &value), 1);
  EXPECT_EQ(value, 1);
  // The highest field of a word reads unsigned.
  ASSERT_EQ(ReadIntVar(area, 31, kVarBankA + kView1Bit, &value), 1);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(ReadIntVar(area, 3, kVarBankA + kView8Bit, &value), 1);
  // Read with its sign the top byte would come out as -1.
  EXPECT_EQ(value, 255);
  // 4-bit element 9 is bits 4-7 of int 1 of bank L.
  ASSERT_EQ(WriteIntVar(area, 0x1C, 9, kVarBankL + kView4Bit), 1);
  // Eight fields fit in an int, so element 9 is field 1 of int 1; 0x1C is masked to 0xC before the
  // shift.
  EXPECT_EQ(LiveStateBlock.bankL[1], 0xC << 4);
  // The last 8-bit element of Z is the top byte of its last int.
  ASSERT_EQ(WriteIntVar(area, 0xAB, 7999, kVarBankZ + kView8Bit), 1);
  // 7999 is 4 * 1999 + 3, hence byte 3 of int 1999.
  EXPECT_EQ(static_cast<uint32_t>(LiveGlobalVars.bankZ[1999]), 0xAB000000u);
}

TEST_F(IntVarBanksTest, AreasHoldTheLocalsAndTheRegister) {
  LocalVarArea copy{};
  EXPECT_EQ(WriteIntVar(copy, 11, 7, 5 /* F */), 1);
  EXPECT_EQ(WriteIntVar(copy, 12, 0, kVarBankStoreRegister), 1);
  EXPECT_EQ(WriteIntVar(copy, 13, 7, kVarBankG), 1);  // G is always the live one
  EXPECT_EQ(copy.intBanks[5][7], 11);
  EXPECT_EQ(copy.storeRegister, 12);
  // The live area keeps its 0, because the write went to the copy.
  EXPECT_EQ(LiveLocalVars().intBanks[5][7], 0);
  EXPECT_EQ(LiveGlobalVars.bankG[7], 13);
}

TEST_F(IntVarBanksTest, StringBanksFailWithoutReport) {
  DebugModeFlag = 1;
  // Starts at a value other than 0 to show that a failed read clears it.
  int32_t value = 5;
  EXPECT_EQ(ReadIntVar(LiveLocalVars(), 0, kVarBankS, &value), 0);
  EXPECT_EQ(value, 0);
  // The 1-bit view of K has a size of 512, yet access still fails because K holds strings.
  EXPECT_EQ(WriteIntVar(LiveLocalVars(), 1, 0, kVarBankK + kView1Bit), 0);
  EXPECT_EQ(VarReportCount, 0);
}

TEST_F(IntVarBanksTest, BadReferencesReportTextsForEightAndBoxesForFour) {
  DebugModeFlag = 1;
  // A reference and not a copy, so boxes shown later appear in it too.
  const auto& boxes = platform::headless::MessageBoxes();
  int32_t value = 5;
  EXPECT_EQ(ReadIntVar(LiveLocalVars(), 2000, kVarBankA, &value), 0);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textSjis, platform::Utf8ToSjis("A[2000] を参照しました。"));
  EXPECT_EQ(boxes[0].captionSjis, platform::Utf8ToSjis("不正な変数を参照 エラー"));
  EXPECT_EQ(WriteIntVar(LiveLocalVars(), 1, -3, 1 + kView1Bit), 0);
  EXPECT_EQ(boxes.back().textSjis, platform::Utf8ToSjis("bb[-3] を参照しました。"));
  // 150 is no bank number, so the text can name neither bank nor index.
  EXPECT_EQ(WriteIntVar(LiveLocalVars(), 1, 0, 150), 0);
  EXPECT_EQ(boxes.back().textSjis, platform::Utf8ToSjis("不明な変数を参照しました。"));
  // With the three references above this makes 10 reports. All are counted, but only the first 4
  // show a box and only the first 8 reach the ring.
  for (int i = 0; i < 7; ++i) ReadIntVar(LiveLocalVars(), 0, kVarBankH, &value);
  EXPECT_EQ(VarReportCount, 10);
  EXPECT_EQ(boxes.size(), 4u);
  EXPECT_EQ(DebugMsgRing.count, 8);
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].message.Text()),
            platform::Utf8ToSjis("■ＥＲＲ：不正な変数を参照"));

  // Outside debug mode nothing is reported.
  DebugModeFlag = 0;
  // Set back to 0 so that neither limit can be the reason why nothing is reported.
  VarReportCount = 0;
  EXPECT_EQ(ReadIntVar(LiveLocalVars(), 2000, kVarBankA, &value), 0);
  EXPECT_EQ(VarReportCount, 0);
  EXPECT_EQ(boxes.size(), 4u);
}

}  // namespace
}  // namespace sf
