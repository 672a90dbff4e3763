// The commands of module 1:33 that manage banks rather than draw: keeping the screen and showing
// it again through a transition, sizing, freeing and duplicating banks, loading the mask slots,
// clearing a bank, single pixels and the screen shakes.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/grp/timed_effects.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {
namespace {

enum BankOpcode : int {
  kGrpKeep = 10,
  kShowKept = 11,
  kBankAlloc = 15,
  kBankFree = 16,
  kBankBank = 17,
  kPdtExpandMask = 20,
  kMaskBankCopy = 21,
  kGcls = 31,
  kScreenShake = 32,
  kZoomShake = 33,
  kPixelPut = 34,
  kPixelSet = 35,
};

constexpr int kShakePatternLast = 31;

// "■ＥＲＲ：BANKALLOC" / "バンク０番は使用できません。"
const char kBank0Headline[] =
    "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46"
    "BANKALLOC";
const char kBank0Detail[] =
    "\x83\x6F\x83\x93\x83\x4E\x82\x4F\x94\xD4\x82\xCD\x8E\x67\x97\x70\x82\xC5\x82\xAB\x82\xDC"
    "\x82\xB9\x82\xF1\x81\x42";

// Bank 0 is the screen: it is never allocated, freed or re-created. The report (with the error
// beep) comes in debug mode only.
bool RefuseBank0(int bank) {
  if (bank != kBankScreen) return false;
  DebugMsgReport(kBank0Headline, kBank0Detail, kDebugMsgError, kDebugMsgNoCategory);
  return true;
}

// The size of an ordered span, held within an int for spans as wide as the int range.
int SizeOf(int low, int high) {
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{high} - low + 1, INT32_MAX));
}

// The entry of a bank command carries its opcode and its own fields only.
GrpStackEntry BareEntry(int opcode) {
  GrpStackEntry e{};
  e.opcode = opcode;
  return e;
}

void ShowKeptScreen(SceneRecord& rec) {
  ReadGrpCommandParams(rec, "$");
  if (GrpKeepMark < 0) return;
  WipeEffectEntry effect;
  GetWipeEffectEntry(GrpParamValue(0), &effect);
  // The recall also cuts the stack back to the mark; the transition sees the same bank 1.
  GrpStackRecallKept();
  WipeStart(0, 0, Gameexe.early.screenWidth - 1, Gameexe.early.screenHeight - 1, 0, 0,
            kBankScreenCopy, kBankScreen, effect.time, effect.displayNo, effect.effect[0],
            effect.effect[1], effect.effect[2], effect.effect[3], effect.effect[4],
            effect.effect[5], effect.last, 0, 0, 1);
}

void BankAlloc(SceneRecord& rec) {
  ReadGrpValueParams(rec, 3);
  const int bank = GrpParamValue(0);
  if (RefuseBank0(bank)) return;
  GrpStackEntry e = BareEntry(kBankAlloc);
  e.dstBank = bank;
  e.dstX = GrpParamValue(1);
  e.dstY = GrpParamValue(2);
  GrpStackPush(e);
  GrpBankAlloc(bank, e.dstX, e.dstY);
}

void BankFreeCmd(SceneRecord& rec) {
  ReadGrpValueParams(rec, 1);
  const int bank = GrpParamValue(0);
  if (RefuseBank0(bank)) return;
  GrpStackEntry e = BareEntry(kBankFree);
  e.dstBank = bank;
  GrpStackPush(e);
  GrpBankFree(bank);
}

void BankBankCmd(SceneRecord& rec) {
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 1) {
    // Another overload reads nothing and meets the bank 0 refusal; its parameters are stepped
    // over so that they do not run as scene text.
    SkipGrpCommandParams(rec);
    RefuseBank0(kBankScreen);
    return;
  }
  const bool whole = overload == 0;
  ReadGrpValueParams(rec, whole ? 2 : 6);
  GrpStackEntry e = BareEntry(kBankBank);
  GrpValueCursor v;
  if (!whole) {
    e.srcX1 = v.Next();
    e.srcY1 = v.Next();
    e.srcX2 = v.Next();
    e.srcY2 = v.Next();
    if (e.srcX1 > e.srcX2) std::swap(e.srcX1, e.srcX2);
    if (e.srcY1 > e.srcY2) std::swap(e.srcY1, e.srcY2);
    e.dstX = SizeOf(e.srcX1, e.srcX2);
    e.dstY = SizeOf(e.srcY1, e.srcY2);
  }
  e.srcBank = v.Next();
  e.dstBank = v.Next();
  e.wholeFlag = whole ? 1 : 0;
  if (RefuseBank0(e.dstBank)) return;
  GrpStackPush(e);
  GrpBankBank(e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.dstBank, e.wholeFlag);
}

void PdtExpandMask(SceneRecord& rec) {
  ReadGrpCommandParams(rec, "S$");
  GrpStackEntry e = GrpStackEntryFor(kPdtExpandMask);
  StrCopy(e.text1, CommandParams[0].Text(), kGrpFileNameSize);
  e.dstBank = GrpParamValue(1);
  MaskBankLoadFile(e.text1, e.dstBank);
  GrpStackPush(e);
}

void MaskBankCopy(SceneRecord& rec) {
  ReadGrpValueParams(rec, 2);
  GrpStackEntry e = GrpStackEntryFor(kMaskBankCopy);
  e.dstBank = GrpParamValue(0);
  e.srcBank = GrpParamValue(1);
  if (!GrpIsUserBank(e.srcBank)) return;
  MaskBankCopyFromBank(e.srcBank, e.dstBank);
  GrpStackPush(e);
}

void Gcls(SceneRecord& rec) {
  ReadGrpValueParams(rec, 4);
  GrpStackEntry e = GrpStackEntryFor(kGcls);
  e.dstBank = GrpParamValue(0);
  e.colourR = GrpParamValue(1);
  e.colourG = GrpParamValue(2);
  e.colourB = GrpParamValue(3);
  e.kind = 1;
  if (!GrpIsUserBank(e.dstBank)) return;
  GrpRectOfBank(e.dstBank, e.dstX, e.dstY, e.dstX2, e.dstY2);
  GrpFill(e.maskSlot, e.dstX, e.dstY, e.dstX2, e.dstY2, e.dstBank, e.maskInvert, e.maskOriginX,
          e.maskOriginY, e.maskOffset, e.kind, e.colourR, e.colourG, e.colourB, e.alpha,
          e.maskShift);
  GrpStackPush(e);
}

void Shake(SceneRecord& rec, GrpShakeKind kind) {
  ReadGrpValueParams(rec, 1);
  GrpShakeState = {kind, std::clamp(GrpParamValue(0), 0, kShakePatternLast), 0,
                   static_cast<std::int32_t>(AnimClock)};
  SetProcState2(0, 0, kProcGrpShake);
}

void Pixel(SceneRecord& rec, int opcode) {
  const bool alpha = CommandHeader.overload != 0;
  ReadGrpValueParams(rec, alpha ? 7 : 6);
  GrpStackEntry e = GrpStackEntryFor(opcode);
  e.dstX = GrpParamValue(0);
  e.dstY = GrpParamValue(1);
  e.dstBank = GrpParamValue(2);
  e.colourR = GrpParamValue(3);
  e.colourG = GrpParamValue(4);
  e.colourB = GrpParamValue(5);
  if (alpha) e.alpha = GrpParamValue(6);
  if (!GrpIsUserBank(e.dstBank)) return;
  if (opcode == kPixelPut) {
    GrpPixelPut(e.dstBank, e.dstX, e.dstY, e.colourR, e.colourG, e.colourB, e.alpha);
  } else {
    GrpPixelSet(e.dstBank, e.dstX, e.dstY, e.colourR, e.colourG, e.colourB, e.alpha);
  }
  GrpStackPush(e);
}

}  // namespace

void ExecGrpBankCmd(InterpContext&, SceneRecord& rec) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case kGrpKeep:
      SkipGrpCommandParams(rec);
      GrpStackKeep();
      break;
    case kShowKept:
      ShowKeptScreen(rec);
      break;
    case kBankAlloc:
      BankAlloc(rec);
      break;
    case kBankFree:
      BankFreeCmd(rec);
      break;
    case kBankBank:
      BankBankCmd(rec);
      break;
    case kPdtExpandMask:
      PdtExpandMask(rec);
      break;
    case kMaskBankCopy:
      MaskBankCopy(rec);
      break;
    case kGcls:
      Gcls(rec);
      break;
    case kScreenShake:
      Shake(rec, kGrpShakeOffset);
      break;
    case kZoomShake:
      Shake(rec, kGrpShakeZoom);
      break;
    case kPixelPut:
    case kPixelSet:
      Pixel(rec, opcode);
      break;
    default:
      UnhandledCommandFlag = 1;
      SkipGrpCommandParams(rec);
      break;
  }
}

}  // namespace sf
