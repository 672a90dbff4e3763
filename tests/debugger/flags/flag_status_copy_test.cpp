/*
 * Checks the copy of all variables that the flag status dialog edits instead of the live ones.
 * FlagStatusAllocCopies takes the copy, the read, write and string functions work on it,
 * FlagStatusSnapshot takes the live values again, and FlagStatusApply writes everything back and
 * releases the copied texts. Banks have to be allocated and live values set before the copy is
 * taken, since it follows their state at that moment.
 */
#include "debugger/flags/flag_status_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/gameexe_config.h"
#include "debugger/flags/flag_ini.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"

namespace sf {
namespace {

class FlagStatusCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    std::memset(&LiveGlobalVars, 0, sizeof(LiveGlobalVars));
    keptNameSize_ = Gameexe.init.nameMaxLen;
  }
  void TearDown() override {
    FreeAllocFlagBanks();
    for (int i = 0; i < kStrBankSize; ++i) {
      WriteStrVar(i, nullptr, kVarBankM);
      WriteStrVar(i, nullptr, kVarBankS);
    }
    Gameexe.init.nameMaxLen = keptNameSize_;
  }
  int keptNameSize_ = 0;
};

TEST_F(FlagStatusCopyTest, ViewsAreShiftedMaskedAndBoundedByTheAllocatedSize) {
  // Bits 6 and 7 are clear and all others set, so a write to 2-bit element 3 shows both its own
  // bits and any neighbour it disturbs.
  LiveLocalVars().intBanks[kVarBankA][0] = static_cast<int32_t>(0xFFFFFF3Fu);
  AllocFlagBankH(1);
  FlagStatusAllocCopies();
  struct Case {
    const char* name;
    int bank;
    int index;
    int32_t written;
    // What the write returns: the value cut to the view's width, even when the element lies beyond
    // the bank and nothing is stored.
    int32_t answered;
    int32_t readBack;
  };
  const Case cases[] = {
      {"A 2-bit element 3", kVarBank2BitView + kVarBankA, 3, 5, 1, 1},
      {"Z 8-bit element 7", kVarBank8BitView + kVarBankZ, 7, -1, 255, 255},
      {"H 1-bit element 40 beyond one int", kVarBank1BitView + kVarBankH, 40, 1, 1, 0},
      {"B 32-bit", 1, 1999, -70000, -70000, -70000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlagStatusWriteInt(c.written, c.bank, c.index), c.answered) << c.name;
    EXPECT_EQ(FlagStatusReadInt(c.index, c.bank), c.readBack) << c.name;
  }
  // Bits 6 and 7 of A[0] hold 1, the others are kept.
  EXPECT_EQ(static_cast<uint32_t>(FlagStatusReadInt(0, kVarBankA)), 0xFFFFFF7Fu);
  EXPECT_TRUE(FlagStatusBeyondAllocBank(kVarBank1BitView + kVarBankH, 40));
  FlagStatusApply();
  EXPECT_EQ(AllocFlagBanks[0].block.As<int32_t>()[0], 0);
  // Z 8-bit element 7 is byte 3 of Z[1], so 255 ends up in the top 8 bits.
  EXPECT_EQ(static_cast<uint32_t>(LiveGlobalVars.bankZ[1]), 0xFF000000u);
  EXPECT_EQ(LiveLocalVars().intBanks[1][1999], -70000);
}

TEST_F(FlagStatusCopyTest, UndoTakesTheLiveTextsAgainAndClosingWritesEverythingBack) {
  // "ab" and one double-byte character take 4 bytes, and the second would make it 6, so the cut
  // comes at 4 and not in the middle of a character.
  Gameexe.init.nameMaxLen = 5;
  LiveLocalVars().intBanks[2][10] = 42;
  WriteStrVar(3, "live", kVarBankS);
  FlagStatusAllocCopies();
  FlagStatusSetString(7, kVarBankM, "only in the copy");
  FlagStatusSnapshot();
  EXPECT_EQ(FlagStatusGetString(kVarBankM, 7), nullptr);
  EXPECT_STREQ(FlagStatusGetString(kVarBankS, 3), "live");

  // A name longer than the configured size is cut before the double-byte character that would
  // not fit; an emptied string empties the live one.
  FlagStatusSetString(0, kFlagBankGlobalName, "ab\x82\xa0\x82\xa2");
  FlagStatusSetString(3, kVarBankS, nullptr);
  FlagStatusWriteInt(9, kVarBankG, 5);
  // Closing writes back the whole copy, not only what was edited, so this change is overwritten by
  // the 42 taken earlier.
  LiveLocalVars().intBanks[2][10] = 0;  // changed behind the copy's back
  FlagStatusApply();
  EXPECT_STREQ(LiveGlobalVars.names[0], "ab\x82\xa0");
  EXPECT_EQ(SStrVars[3].data, nullptr);
  EXPECT_EQ(LiveGlobalVars.bankG[5], 9);
  EXPECT_EQ(LiveLocalVars().intBanks[2][10], 42);
  EXPECT_EQ(FlagStatusCopy.strings[0].data, nullptr);
}

}  // namespace
}  // namespace sf
