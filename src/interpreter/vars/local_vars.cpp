/*
 * Fills the live local variables and the name variables from the configured initial values, and
 * keeps one set-aside copy of the locals that can be patched before it is put back.
 * SetAsideLocalVars takes the live state into SetAsideLocals and PutBackLocalVars overwrites the
 * live state with it, so a put-back needs an earlier set-aside. Between the two, the copy commands
 * carry chosen live values into that copy, and into the save images that exist, which is how those
 * values outlive the put-back. Integers and names sit in the area itself, while S strings are
 * separate blocks that must be packed and unpacked.
 */
#include "interpreter/vars/local_vars.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"

namespace sf {

// There is a single copy, so a second set-aside before the put-back replaces the first.
LocalVarsSetAside SetAsideLocals;

namespace {

constexpr char kTagS[] = "VYK_S";
// "■ＥＲＲ：CCOM_LOCAL_FLAG_COPY"
constexpr char kFlagCopyHeadline[] =
    "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46"
    "CCOM_LOCAL_FLAG_COPY";
// "■ＥＲＲ：CCOM_LOCAL_NAME_COPY"
constexpr char kNameCopyHeadline[] =
    "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46"
    "CCOM_LOCAL_NAME_COPY";
// "パラメータが異常です。"
constexpr char kBadParamsComment[] =
    "\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81\x42";

// The configured name size, within a name cell.
int NameCapacity() { return std::min(Gameexe.init.nameMaxLen, kNameVarCellSize); }

// The whole cell is zeroed first so that nothing of a longer old name stays behind the new one.
// For that reason text must not point into the same cell.
void SetName(char (&cell)[kNameVarCellSize], const char* text) {
  std::memset(cell, 0, sizeof cell);
  if (text != nullptr) StrCopyBounded(text, cell, NameCapacity());
}

bool IsNameIndex(int index) { return index >= 0 && index < kNameVarCount; }

// The images a copy command writes besides the set-aside copy.
struct CopyTargets {
  SaveStateBlock* images[2] = {};
  int count = 0;
};

// An image is listed only if it was asked for and its exists flag is set, so callers can loop over
// count without testing again.
CopyTargets ImageTargets(bool toSavePoint, bool toChoicePoint) {
  CopyTargets targets;
  if (toSavePoint && SavePointExists != 0) targets.images[targets.count++] = &SavePointImage;
  if (toChoicePoint && ChoicePointExists != 0) targets.images[targets.count++] = &ChoicePointImage;
  return targets;
}

// The debug total check after S strings were packed and some did not fit.
void CheckPackedS(int packed) {
  // Packing stops at the first string that does not fit, so a count below the configured size
  // means that configured variables were left out. Slots beyond that size do not matter here.
  if (DebugModeFlag != 0 && packed < VarBankSizes[kVarBankS]) CheckStrBankTotal(kVarBankS);
}

}  // namespace

// Bank ids that differ by a multiple of the letter count share a letter and so a class. Letters
// without a case, and negative ids, fall to the local class, so the caller has to check the range
// itself.
VarBankClass VarBankKind(int bank) {
  switch (bank % kVarBankLetterCount) {
    case kVarBankG:
    case kVarBankM:
    case kVarBankZ:
      return kClassGlobal;
    case kVarBankK:
    case kVarBankL:
      return kClassCallLocal;
    case kVarBankH:
    case kVarBankI:
    case kVarBankJ:
      return kClassAlloc;
    default:
      return kClassLocal;
  }
}

void InitLocalVars() {
  LocalVarArea& area = LiveLocalVars();
  for (int bank = 0; bank < kLocalIntBankCount; ++bank) {
    std::memcpy(area.intBanks[bank], Gameexe.init.initVarValues[bank], sizeof area.intBanks[bank]);
  }
  for (int i = 0; i < kStrBankSize; ++i) {
    // Freed before the test below, so a variable without an initial text ends up empty instead of
    // keeping its old one.
    MemFree(SStrVars[i]);
    const MemBlock& initial = Gameexe.init.initStrValues[kInitStrBankS][i];
    if (initial.handle == 0 || initial.As<const char>()[0] == '\0') continue;
    StrDupToBlock(SStrVars[i], initial.As<const char>(), kTagS);
    if (DebugModeFlag != 0) CheckStrBankTotal(kVarBankS);
  }
  InitLocalNames();
  area.storeRegister = 0;
}

void FreeSStrVars() {
  for (MemBlock& slot : SStrVars) MemFree(slot);
}

void SetAsideLocalVars() {
  SetAsideLocals.area = LiveLocalVars();
  // PutBackLocalVars makes the same test, so a packed area that was not filled here is not
  // unpacked there.
  if (VarBankSizes[kVarBankS] > 0) {
    CheckPackedS(PackStrings(SetAsideLocals.packedS, SStrVars, kStrBankSize, kPackedStrLimit));
  }
}

void PutBackLocalVars() {
  LiveLocalVars() = SetAsideLocals.area;
  if (VarBankSizes[kVarBankS] > 0) {
    // Unpacking frees every S slot first, so strings set since the set-aside are gone unless they
    // were copied into it.
    UnpackStrings(SetAsideLocals.packedS, SStrVars, kStrBankSize, kPackedStrLimit, kTagS);
  }
}

void InitGlobalNames() {
  for (int i = 0; i < kNameVarCount; ++i) SetGlobalName(i, Gameexe.init.nameTable[i].data());
}

void InitLocalNames() {
  for (int i = 0; i < kNameVarCount; ++i) {
    SetLocalName(&LiveLocalVars(), i, Gameexe.init.localNameTable[i].data());
  }
}

void SetGlobalName(int index, const char* text) {
  if (IsNameIndex(index)) SetName(LiveGlobalVars.names[index], text);
}

void SetLocalName(LocalVarArea* area, int index, const char* text) {
  if (IsNameIndex(index)) SetName(area->names[index], text);
}

// A bad parameter refuses the whole command before anything is written; the range is not clipped.
void CCOM_LOCAL_FLAG_COPY(int first, int last, int bank, int bank2, bool toSavePoint,
                          bool toChoicePoint) {
  if (first > last) std::swap(first, last);
  // The range test on bank comes before VarBankSizes[bank] is read. After the swap, checking first
  // from below and last from above covers the whole range.
  const bool valid = bank == bank2 && bank >= 0 && bank < kVarBankIdCount &&
                     VarBankSizes[bank] >= 1 && VarBankKind(bank) == kClassLocal && first >= 0 &&
                     last < VarBankSizes[bank];
  if (!valid) {
    DebugMsgReport(kFlagCopyHeadline, kBadParamsComment, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  const CopyTargets targets = ImageTargets(toSavePoint, toChoicePoint);
  if (!IsStrVarBank(bank)) {
    const LocalVarArea& live = LiveLocalVars();
    for (int i = first; i <= last; ++i) {
      int32_t value = 0;
      ReadIntVar(live, i, bank, &value);
      WriteIntVar(SetAsideLocals.area, value, i, bank);
      for (int t = 0; t < targets.count; ++t) {
        WriteIntVar(targets.images[t]->localVars, value, i, bank);
      }
    }
    return;
  }
  for (int i = first; i <= last; ++i) {
    // No value is passed, because ReplacePackedString fetches the live string of that index
    // itself.
    ReplacePackedString(SetAsideLocals.packedS, i, bank);
    for (int t = 0; t < targets.count; ++t) {
      ReplacePackedString(targets.images[t]->packedSStrings, i, bank);
    }
  }
  if (DebugModeFlag != 0 && bank == kVarBankS) {
    // Growing one string can push later ones out of the area, so the strings are counted again
    // once the whole range is done.
    if (CountPackedStrings(bank, SetAsideLocals.packedS) < VarBankSizes[bank]) {
      ReportStrVarSetError(bank);
    }
    for (int t = 0; t < targets.count; ++t) {
      CheckPackedStrArea(targets.images[t]->packedSStrings, bank);
    }
  }
}

void CCOM_LOCAL_NAME_COPY(int first, int last, bool toSavePoint, bool toChoicePoint) {
  if (first > last) std::swap(first, last);
  if (!IsNameIndex(first) || !IsNameIndex(last)) {
    DebugMsgReport(kNameCopyHeadline, kBadParamsComment, kDebugMsgError, kDebugMsgNoCategory);
    return;
  }
  const CopyTargets targets = ImageTargets(toSavePoint, toChoicePoint);
  const LocalVarArea& live = LiveLocalVars();
  for (int i = first; i <= last; ++i) {
    // Going through SetLocalName cuts the name to the configured size again and zero-fills the
    // rest of the target cell.
    SetLocalName(&SetAsideLocals.area, i, live.names[i]);
    for (int t = 0; t < targets.count; ++t) {
      SetLocalName(&targets.images[t]->localVars, i, live.names[i]);
    }
  }
}

}  // namespace sf
