/*
 * Exercises local variables through the engine's global state: the live area, the copy set aside
 * in SetAsideLocals, and the save point and choice point images. The fixture clears those three
 * state blocks before a test and frees banks and strings after it, so a test starts from empty
 * variables. The copy tests follow one order: take the set-aside copy, change the live values, run
 * a copy command, then look at which targets received them. Images take part only while their
 * Exists flag is set.
 */
#include "interpreter/vars/local_vars.h"

#include <gtest/gtest.h>

#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"

namespace sf {
namespace {

using platform::Utf8ToSjis;

class LocalVarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(ChoicePointImage);
    platform::headless::Reset();
    DebugMsgRingInit();
    // The count limits how many allocation errors show a box, so a value left from an earlier test
    // would hide boxes this one expects.
    AllocCountErrorBoxes = 0;
  }
  void TearDown() override {
    FreeAllocFlagBanks();
    FreeSStrVars();
    GameexeFreeInitStrings();
    Gameexe.init.nameMaxLen = 13;
    SavePointExists = ChoicePointExists = 0;
    DebugModeFlag = 0;
    VarReportCount = 0;
    DebugMsgRingFree();
  }
  // Starts at -1 so that a read which stores nothing cannot pass for a zero; reading a freed bank
  // has to store 0.
  static int32_t Read(const LocalVarArea& area, int index, int bank) {
    int32_t value = -1;
    ReadIntVar(area, index, bank, &value);
    return value;
  }
};

TEST_F(LocalVarsTest, AllocatableBanksSizesAndZeroing) {
  AllocFlagBankH(1000000);
  EXPECT_EQ(VarBankSizes[kVarBankH], 1000000);
  // The views count the same memory in smaller elements: 1,000,000 integers are 32,000,000 single
  // bits or 4,000,000 bytes.
  EXPECT_EQ(VarBankSizes[kVarBankH + kVarBank1BitView], 32000000);
  EXPECT_EQ(VarBankSizes[kVarBankH + kVarBank8BitView], 4000000);
  EXPECT_EQ(WriteIntVar(LiveLocalVars(), 7, 999999, kVarBankH), 1);
  EXPECT_EQ(Read(LiveLocalVars(), 999999, kVarBankH), 7);

  AllocFlagBankI(10);
  WriteIntVar(LiveLocalVars(), 3, 9, kVarBankI);
  AllocFlagBankI(10);  // the same count again still starts from zeros
  EXPECT_EQ(Read(LiveLocalVars(), 9, kVarBankI), 0);
  FreeFlagBankI();
  EXPECT_EQ(VarBankSizes[kVarBankI + kVarBank2BitView], 0);
  EXPECT_EQ(Read(LiveLocalVars(), 0, kVarBankI), 0);

  // A bad count reports, and the bank is left unallocated with its old values gone; only the
  // first three errors of a run show a box.
  for (const int count : {0, -1, 1000001, 0}) {
    // The first pass also drops the million elements allocated above. The fourth bad count adds no
    // box, so boxes[2] belongs to 1000001.
    AllocFlagBankH(count);
    EXPECT_EQ(AllocFlagBanks[0].count, 0);
    EXPECT_EQ(VarBankSizes[kVarBankH], 0);
  }
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].textSjis,
            Utf8ToSjis("H_FLAG_ALLOC(1000001) 確保数が異常です。\n最大1000000までです。"));
  EXPECT_EQ(boxes[0].captionSjis, Utf8ToSjis("確保型変数の確保エラー"));
}

TEST_F(LocalVarsTest, NamesAreCutWithoutSplittingACharacter) {
  const std::string wide = Utf8ToSjis("あいうえおかきくけこ");
  Gameexe.init.nameMaxLen = 13;
  // The limit includes the closing NUL: of the 20 bytes, six pairs fill 12 and the NUL is the
  // 13th.
  SetGlobalName(0, wide.c_str());
  EXPECT_EQ(std::string(LiveGlobalVars.names[0]), wide.substr(0, 12));
  // The single byte shifts the pairs: 1 + 5 pairs are 11 bytes, and a sixth pair would leave no
  // room for the NUL.
  SetLocalName(&LiveLocalVars(), 701, ("a" + wide).c_str());
  EXPECT_EQ(std::string(LiveLocalVars().names[701]), "a" + wide.substr(0, 10));
  // A null name zeroes the whole 33-byte cell, not just its first byte.
  SetGlobalName(0, nullptr);
  EXPECT_EQ(std::string(LiveGlobalVars.names[0], kNameVarCellSize), std::string(33, '\0'));
  SetGlobalName(702, "x");
  SetGlobalName(-1, "x");
}

TEST_F(LocalVarsTest, InitialValuesAndTheSetAsideCopy) {
  Gameexe.init.initVarValues[2][4] = 44;  // C[4]
  StrDupToBlock(Gameexe.init.initStrValues[kInitStrBankS][2], "hi", "INI_S");
  // Nonzero beforehand, so the check below proves that InitLocalVars clears it.
  LiveLocalVars().storeRegister = 5;
  InitLocalVars();
  EXPECT_EQ(LiveLocalVars().intBanks[2][4], 44);
  EXPECT_STREQ(SStrVars[2].As<const char>(), "hi");
  EXPECT_EQ(LiveLocalVars().storeRegister, 0);
  EXPECT_EQ(std::string(LiveLocalVars().names[0]), Gameexe.init.localNameTable[0].data());

  // Three kinds of change follow the copy: an integer, a string that had text and one that was
  // empty. Putting back must undo each, which for S[3] means having no block again.
  SetAsideLocalVars();
  LiveLocalVars().intBanks[2][4] = 1;
  WriteStrVar(2, "menu", kVarBankS);
  WriteStrVar(3, "more", kVarBankS);
  PutBackLocalVars();
  EXPECT_EQ(LiveLocalVars().intBanks[2][4], 44);
  EXPECT_STREQ(SStrVars[2].As<const char>(), "hi");
  EXPECT_EQ(SStrVars[3].handle, 0u);
}

TEST_F(LocalVarsTest, FlagCopyReachesTheCopyAndTheImagesThatExist) {
  SetAsideLocalVars();
  for (int i = 0; i < 12; ++i) LiveLocalVars().intBanks[1][i] = 100 + i;
  SavePointExists = 1;
  // The ends come in descending order and both are included, so elements 5 to 10 are copied. The
  // last two arguments ask for the save point and choice point images.
  CCOM_LOCAL_FLAG_COPY(10, 5, 1, 1, true, true);  // no choice point yet: left out
  for (int i = 0; i < 12; ++i) {
    const int expected = i >= 5 && i <= 10 ? 100 + i : 0;
    EXPECT_EQ(SetAsideLocals.area.intBanks[1][i], expected) << i;
    EXPECT_EQ(SavePointImage.localVars.intBanks[1][i], expected) << i;
    EXPECT_EQ(ChoicePointImage.localVars.intBanks[1][i], 0) << i;
  }
  // A bit view copies only its field.
  LiveLocalVars().intBanks[0][0] = 0xF0;
  // Eight 4-bit fields share an integer, so field 4 is bits 16 to 19, which are zero in 0xF0. The
  // copy changes nothing visible; a copy of the whole integer would.
  CCOM_LOCAL_FLAG_COPY(4, 4, kVarBankA + kVarBank4BitView, kVarBankA + kVarBank4BitView, false,
                       false);
  EXPECT_EQ(SetAsideLocals.area.intBanks[0][0], 0x00);
  // Field 1 is bits 4 to 7, the part of 0xF0 that is set.
  CCOM_LOCAL_FLAG_COPY(1, 1, kVarBankA + kVarBank4BitView, kVarBankA + kVarBank4BitView, false,
                       false);
  EXPECT_EQ(SetAsideLocals.area.intBanks[0][0], 0xF0);

  // Refused: global, call-local and allocatable banks, two different banks, indexes outside.
  DebugModeFlag = 1;
  LiveStateBlock.bankL[0] = 9;
  struct Refused {
    int first, last, bank, bank2;
  };
  const Refused refused[] = {{0, 0, kVarBankG, kVarBankG}, {0, 0, kVarBankZ, kVarBankZ},
                             {0, 0, kVarBankK, kVarBankK}, {0, 0, kVarBankL, kVarBankL},
                             {0, 0, kVarBankA, 1},         {0, 2000, kVarBankA, kVarBankA},
                             {-1, 0, kVarBankA, kVarBankA}};
  for (const Refused& r : refused)
    CCOM_LOCAL_FLAG_COPY(r.first, r.last, r.bank, r.bank2, true, true);
  EXPECT_EQ(SetAsideLocals.area.intBanks[0][0], 0xF0);
  // Each of the seven rows logs one entry, and debug mode was off during the accepted copies.
  EXPECT_EQ(DebugMsgRing.count, 7);
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].message.Text()),
            Utf8ToSjis("■ＥＲＲ：CCOM_LOCAL_FLAG_COPY"));
}

TEST_F(LocalVarsTest, StringCopyReplacesInThePackedAreas) {
  WriteStrVar(0, "a", kVarBankS);
  WriteStrVar(1, "b", kVarBankS);
  SetAsideLocalVars();
  WriteStrVar(0, "changed", kVarBankS);
  // In the packed copy "a" grows to "changed", so the "b" stored behind it has to move; S[1]
  // checks that it survived.
  CCOM_LOCAL_FLAG_COPY(0, 0, kVarBankS, kVarBankS, false, false);
  PutBackLocalVars();
  EXPECT_STREQ(SStrVars[0].As<const char>(), "changed");
  EXPECT_STREQ(SStrVars[1].As<const char>(), "b");
}

TEST_F(LocalVarsTest, NameCopy) {
  for (int i = 0; i < kNameVarCount; ++i) SetLocalName(&LiveLocalVars(), i, "N");
  ChoicePointExists = 1;
  // Names accept a descending range too, and the second flag selects the choice point image.
  CCOM_LOCAL_NAME_COPY(701, 0, false, true);
  EXPECT_STREQ(SetAsideLocals.area.names[0], "N");
  EXPECT_STREQ(SetAsideLocals.area.names[701], "N");
  EXPECT_STREQ(ChoicePointImage.localVars.names[350], "N");
  SetLocalName(&LiveLocalVars(), 5, "Q");
  // One end outside the table refuses the whole command, so name 5 keeps its old text although it
  // lies within the range.
  CCOM_LOCAL_NAME_COPY(0, 702, false, true);
  EXPECT_STREQ(SetAsideLocals.area.names[5], "N");
}

}  // namespace
}  // namespace sf
