/*
 * Allocates and frees three integer banks whose element counts are chosen at run time. The
 * lettered functions pass a bank index to AllocateBank or FreeBank, which change the block, its
 * count and the bank's entries in VarBankSizes together. A rejected count goes to
 * ReportAllocCountError, and the bank is then left empty.
 */
#include "interpreter/vars/alloc_banks.h"

#include "base/debug_log.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

AllocFlagBank AllocFlagBanks[kAllocFlagBankCount];

namespace {

constexpr const char* kTags[kAllocFlagBankCount] = {"H_flag", "I_flag", "J_flag"};
constexpr const char* kCommandNames[kAllocFlagBankCount] = {"H_FLAG_ALLOC", "I_FLAG_ALLOC",
                                                            "J_FLAG_ALLOC"};
// "■ＥＲＲ：%s(%$d) 確保数が異常です。最大1000000"
constexpr char kCountErrorHeadline[] =
    "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46%s(%$d) \x8A\x6D\x95\xDB\x90\x94\x82\xAA\x88\xD9\x8F"
    "\xED\x82\xC5\x82\xB7\x81\x42\x8D\xC5\x91\xE5"
    "1000000";
// "確保型変数の確保エラー"
constexpr char kCountErrorCaption[] =
    "\x8A\x6D\x95\xDB\x8C\x5E\x95\xCF\x90\x94\x82\xCC\x8A\x6D\x95\xDB\x83\x47\x83\x89\x81\x5B";
// "%s(%$d) 確保数が異常です。\n最大1000000までです。"
constexpr char kCountErrorText[] =
    "%s(%$d) \x8A\x6D\x95\xDB\x90\x94\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81\x42\n\x8D\xC5"
    "\x91\xE5"
    "1000000\x82\xDC\x82\xC5\x82\xC5\x82\xB7\x81\x42";
constexpr int kCountErrorBoxLimit = 3;

// Boxes of the count error shown in this run; never reset.

void SetBankSizes(int bank, int count) {
  // One int is seen as 32, 16, 8 or 4 elements by the narrower views, so the five sizes must
  // change together: a count of 10 gives 10, 320, 160, 80 and 40.
  const int letter = kVarBankH + bank;
  VarBankSizes[letter] = count;
  VarBankSizes[letter + kVarBank1BitView] = count * 32;
  VarBankSizes[letter + kVarBank2BitView] = count * 16;
  VarBankSizes[letter + kVarBank4BitView] = count * 8;
  VarBankSizes[letter + kVarBank8BitView] = count * 4;
  // The flag windows show the bank's elements that exist now.
  TellDebugger(InterpreterDebugger.markFlagIniAllocBanksDirty);
}

void FreeBank(int bank) {
  MemFree(AllocFlagBanks[bank].block);
  AllocFlagBanks[bank].count = 0;
  SetBankSizes(bank, 0);
}

void AllocateBank(int bank, int count) {
  // Freeing comes before the count check, so a bad count also discards the old contents. The sizes
  // are already 0 on both early returns below.
  FreeBank(bank);
  if (count < 1 || count > kAllocFlagBankMax) {
    ReportAllocCountError(bank, count);
    return;
  }
  // The limit checked above keeps the byte size at 4,000,000 or less, well inside an int.
  MemAlloc(AllocFlagBanks[bank].block, count * 4, kTags[bank]);
  if (AllocFlagBanks[bank].block.handle == 0) return;  // the manager has reported it
  AllocFlagBanks[bank].count = count;
  SetBankSizes(bank, count);
}

}  // namespace

int AllocCountErrorBoxes = 0;

void AllocFlagBankH(int count) { AllocateBank(0, count); }
void AllocFlagBankI(int count) { AllocateBank(1, count); }
void AllocFlagBankJ(int count) { AllocateBank(2, count); }
void FreeFlagBankH() { FreeBank(0); }
void FreeFlagBankI() { FreeBank(1); }
void FreeFlagBankJ() { FreeBank(2); }

void FreeAllocFlagBanks() {
  FreeFlagBankH();
  FreeFlagBankI();
  FreeFlagBankJ();
}

void ResetAllocFlagBanks() {
  for (int bank = 0; bank < kAllocFlagBankCount; ++bank) {
    AllocFlagBanks[bank] = AllocFlagBank{};
    // The published sizes live outside the record, so clearing the record alone would leave the
    // old limits in VarBankSizes.
    SetBankSizes(bank, 0);
  }
}

void ReportAllocCountError(int bank, int count) {
  FormatString(SharedTextBuffer, kCountErrorHeadline, kCommandNames[bank], count);
  DebugMsgReport(SharedTextBuffer, kCountErrorCaption, kDebugMsgError, kDebugMsgNoCategory);
  // The log entry above is made for every error; just the box is limited. The buffer is shared, so
  // the box text is formatted after the report has used it.
  if (AllocCountErrorBoxes < kCountErrorBoxLimit) {
    FormatString(SharedTextBuffer, kCountErrorText, kCommandNames[bank], count);
    ShowModalOkBox(SharedTextBuffer, kCountErrorCaption);
    ++AllocCountErrorBoxes;
  }
}

}  // namespace sf
