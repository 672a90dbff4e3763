// Copies between banks with a copy type and an optional mask slot, fills and outlines, and the
// colour filters. Each command reads its overload's values, draws through the bank operations
// and records itself with the values it drew with.
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {
namespace {

constexpr int kReadOnlyCopy = 800;

// The tens digit of a copy, fill or filter: 0 no mask, 2 a mask slot, 4 the same inverted.
bool TakesMaskSlot(int base) { return base / 10 % 10 != 0; }
int MaskInvertOf(int base) { return base / 10 % 10 == 4 ? 1 : 0; }

// What an overload gives besides the banks: a rectangle, the mask's origin, shift and offset,
// an alpha.
struct CopyOverload {
  bool rect;
  bool maskPlace;
  bool alpha;
};
constexpr CopyOverload kCopyOverloads[] = {{false, false, false}, {false, false, true},
                                           {true, false, false},  {true, false, true},
                                           {true, true, false},   {true, true, true}};
// BOXCOPYMASKBLEND has no alpha: its overload 1 is the rectangle form.
constexpr CopyOverload kBlendCopyOverloads[] = {{false, false, false}, {true, false, false}};

// The copy type of 100..102, 600, 601, 700, 701 and their mask forms.
int CopyTypeOf(int base) {
  const int variant = base % 10;
  switch (base / 100) {
    case 6:
      return 3 + variant;
    case 7:
      return 5 + variant;
    default:
      return variant;
  }
}

// 800 and 1800 take a name, and in overload 1 a bank and a rectangle, and change nothing.
void ReadOnlyCopy(SceneRecord& rec, int overload) {
  if (overload == 0) {
    ReadGrpCommandParams(rec, "S$");
  } else if (overload == 1) {
    ReadGrpCommandParams(rec, "S$$$$$");
  } else {
    SkipGrpCommandParams(rec);
  }
}

// The whole bank for a command that gives no rectangle, into the destination fields.
void WholeBankAsDestination(int bank, GrpStackEntry& e) {
  GrpRectOfBank(bank, e.dstX, e.dstY, e.dstX2, e.dstY2);
}

}  // namespace

void ExecGrpCopyCmd(InterpContext&, SceneRecord& rec) {
  const int opcode = CommandHeader.opcode;
  const int base = GrpBaseOpcode(opcode);
  const int overload = CommandHeader.overload;
  if (base == kReadOnlyCopy) {
    ReadOnlyCopy(rec, overload);
    return;
  }
  const bool masked = TakesMaskSlot(base);
  const bool blendCopy = base == 102;
  const int overloadCount = blendCopy ? 2 : masked ? 6 : 4;
  if (overload < 0 || overload >= overloadCount) {
    // Reading nothing would run the parameters as scene text.
    SkipGrpCommandParams(rec);
    return;
  }
  const CopyOverload form = blendCopy ? kBlendCopyOverloads[overload] : kCopyOverloads[overload];
  ReadGrpValueParams(rec, (form.rect ? 8 : 2) + (masked ? 1 : 0) + (form.maskPlace ? 4 : 0) +
                              (form.alpha ? 1 : 0));
  GrpStackEntry e = GrpStackEntryFor(opcode);
  GrpValueCursor v;
  v.CopyPlaces(form.rect, e);
  if (masked) {
    e.maskSlot = v.Next();
    e.maskInvert = MaskInvertOf(base);
  }
  if (form.maskPlace) {
    e.maskOriginX = v.Next();
    e.maskOriginY = v.Next();
    e.maskShift = v.Next();
    e.maskOffset = v.Next();
  }
  if (form.alpha) e.alpha = v.Next();
  e.kind = CopyTypeOf(base);
  if (!GrpIsUserBank(e.srcBank) || !GrpIsUserBank(e.dstBank)) return;
  GrpCopy(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank, e.maskSlot,
          e.maskInvert, e.maskShift, e.maskOriginX, e.maskOriginY, e.maskOffset, e.kind, 0, 0, 0, 0,
          e.alpha);
  GrpStackPush(e);
}

void ExecGrpFillCmd(InterpContext&, SceneRecord& rec) {
  const int opcode = CommandHeader.opcode;
  const int base = GrpBaseOpcode(opcode);
  const int overload = CommandHeader.overload;
  if (overload < 0 || overload > 3) {
    SkipGrpCommandParams(rec);
    return;
  }
  const bool masked = TakesMaskSlot(base);
  const bool rect = overload >= 2;
  const bool alpha = overload % 2 == 1;
  ReadGrpValueParams(rec, (rect ? 4 : 0) + 4 + (masked ? 1 : 0) + (alpha ? 1 : 0));
  GrpStackEntry e = GrpStackEntryFor(opcode);
  GrpValueCursor v;
  if (rect) v.Rect(e.dstX, e.dstY, e.dstX2, e.dstY2);
  e.dstBank = v.Next();
  if (!rect) WholeBankAsDestination(e.dstBank, e);
  e.colourR = v.Next();
  e.colourG = v.Next();
  e.colourB = v.Next();
  if (masked) {
    e.maskSlot = v.Next();
    e.maskInvert = MaskInvertOf(base);
  }
  if (alpha) e.alpha = v.Next();
  e.kind = base % 10;
  if (!GrpIsUserBank(e.dstBank)) return;
  GrpFill(e.maskSlot, e.dstX, e.dstY, e.dstX2, e.dstY2, e.dstBank, e.maskInvert, e.maskOriginX,
          e.maskOriginY, e.maskOffset, e.kind, e.colourR, e.colourG, e.colourB, e.alpha,
          e.maskShift);
  GrpStackPush(e);
}

void ExecGrpFilterCmd(InterpContext&, SceneRecord& rec) {
  enum FilterCommand { kNega, kMono, kRgb, kDark };
  constexpr int kDefaultLevel = 255;
  const int opcode = CommandHeader.opcode;
  const int base = GrpBaseOpcode(opcode);
  const int overload = CommandHeader.overload;
  const auto command = static_cast<FilterCommand>(base % 10);
  const bool levelled = command == kNega || command == kMono;
  if (overload < 0 || overload > (levelled ? 3 : 1)) {
    SkipGrpCommandParams(rec);
    return;
  }
  const bool masked = TakesMaskSlot(base);
  const bool rect = levelled ? overload >= 2 : overload == 1;
  const bool level = levelled && overload % 2 == 1;
  const int values = command == kRgb ? 3 : command == kDark ? 1 : level ? 1 : 0;
  ReadGrpValueParams(rec, (rect ? 4 : 0) + 1 + values + (masked ? 1 : 0));
  GrpStackEntry e = GrpStackEntryFor(opcode);
  GrpValueCursor v;
  if (rect) v.Rect(e.dstX, e.dstY, e.dstX2, e.dstY2);
  e.dstBank = v.Next();
  if (!rect) WholeBankAsDestination(e.dstBank, e);
  // The levelled filters take the slot before their level; the tones after their values.
  if (masked && levelled) e.maskSlot = v.Next();
  switch (command) {
    case kNega:
      e.reverse = level ? v.Next() : kDefaultLevel;
      break;
    case kMono:
      e.grey = level ? v.Next() : kDefaultLevel;
      break;
    case kRgb:
      e.toneR = v.Next();
      e.toneG = v.Next();
      e.toneB = v.Next();
      break;
    case kDark:
      e.toneR = e.toneG = e.toneB = v.Next();
      break;
  }
  if (masked && !levelled) e.maskSlot = v.Next();
  if (masked) e.maskInvert = MaskInvertOf(base);
  e.kind = command == kDark ? kRgb : command;
  if (!GrpIsUserBank(e.dstBank)) return;
  GrpFilter(e.maskSlot, e.dstBank, e.dstX, e.dstY, e.dstX2, e.dstY2, e.toneR, e.toneG, e.toneB,
            e.maskInvert, e.maskOriginX, e.maskOriginY, e.maskOffset, e.reverse, e.grey,
            e.maskShift);
  GrpStackPush(e);
}

}  // namespace sf
