// The transforming copies: rotated and zoomed copies (and their measure), stretches, exchanges,
// numbers drawn from digit cells, colour-key copies and AND/OR copies. Each reads its
// overload's values, draws through one bank operation and records itself.
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/vars/int_var_banks.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/grp/grp_groups.h"

namespace sf {
namespace {

constexpr int kRotateMeasure = 169;
// Two rectangles, each with a centre and a bank, make 7 + 7 values; angle, two zooms and alpha
// bring them to 18. The result variables therefore start at parameter 18.
constexpr int kRotateValues = 18;
constexpr int kRotateResults = 4;

// Tested once the parameters are read, so a bank outside 0..15 stops the drawing and the record
// but not the script.
bool BothUserBanks(const GrpStackEntry& e) {
  return GrpIsUserBank(e.srcBank) && GrpIsUserBank(e.dstBank);
}

// An overload outside 0..last would read nothing and run its parameters as scene text: it is
// stepped over instead.
bool ListedOverload(SceneRecord& rec, int last) {
  // On true nothing has been read yet and the caller must do it; on false the parameters are
  // already stepped over and the caller must just return.
  const int overload = CommandHeader.overload;
  if (overload >= 0 && overload <= last) return true;
  SkipGrpCommandParams(rec);
  return false;
}

// The two overloads of the exchange and the AND/OR copies: the two banks (the whole first bank to
// 0, 0 of the second), or a rectangle with its bank, a place and the second bank. False when
// nothing is to be done.
bool ReadBankPairCommand(SceneRecord& rec, GrpStackEntry* e) {
  // After false, *e may be untouched or hold a bank outside 0..15, so callers must not draw or
  // push it.
  if (!ListedOverload(rec, 1)) return false;
  const bool rect = CommandHeader.overload == 1;
  ReadGrpValueParams(rec, rect ? 8 : 2);
  *e = GrpStackEntryFor(CommandHeader.opcode);
  GrpValueCursor v;
  v.CopyPlaces(rect, *e);
  return BothUserBanks(*e);
}

}  // namespace

// Overload 1 and the measure end with four variables that receive what GrpRotateCopy reports. The
// measure passes 1 as the last argument and is not recorded, while the copies are pushed for the
// graphics stack.
void ExecGrpRotateCopyCmd(InterpContext&, SceneRecord& rec) {
  const int opcode = CommandHeader.opcode;
  const int base = GrpBaseOpcode(opcode);
  const bool measure = base == kRotateMeasure;
  // The measure takes the same signature whatever its overload, so it needs no check.
  if (!measure && !ListedOverload(rec, 1)) return;
  const bool results = measure || CommandHeader.overload == 1;
  ReadGrpCommandParams(rec, results ? "$$$$$$$$$$$$$$$$$$%%%%" : "$$$$$$$$$$$$$$$$$$");
  GrpStackEntry e = GrpStackEntryFor(opcode);
  // The cursor hands out values strictly in script order, so the assignments below must keep the
  // order of the signature.
  GrpValueCursor v;
  v.RectOrWhole(e.srcX1, e.srcY1, e.srcX2, e.srcY2);
  e.srcCentreX = v.Next();
  e.srcCentreY = v.Next();
  e.srcBank = v.Next();
  v.RectOrWhole(e.dstX, e.dstY, e.dstX2, e.dstY2);
  e.dstCentreX = v.Next();
  e.dstCentreY = v.Next();
  e.dstBank = v.Next();
  e.angle = v.Next();
  e.zoomX = v.Next();
  e.zoomY = v.Next();
  e.alpha = v.Next();
  if (!measure) {
    // Opcodes from 160 on come in pairs: base 163 gives blendMode 1 and kind 1, base 164 gives
    // blendMode 2 and kind 0.
    e.blendMode = (base - 160) / 2;
    e.kind = (base - 160) % 2;
  }
  // Leaving here also keeps the script's result variables as they were.
  if (!BothUserBanks(e)) return;
  // A result that the operation does not set reaches the script as -1.
  int covered[kRotateResults] = {-1, -1, -1, -1};
  GrpRotateCopy(e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcCentreX, e.srcCentreY,
                e.dstBank, e.dstCentreX, e.dstCentreY, e.dstX, e.dstY, e.dstX2, e.dstY2, e.angle,
                e.zoomX, e.zoomY, e.alpha, e.blendMode, &covered[0], &covered[1], &covered[2],
                &covered[3], measure ? 1 : 0);
  if (!measure) GrpStackPush(e);
  if (!results) return;
  for (int i = 0; i < kRotateResults; ++i) {
    // These parameters are variable references, so their index and bank are used here and not a
    // value.
    const CommandParam& var = CommandParams[kRotateValues + i];
    WriteIntVar(LiveLocalVars(), covered[i], var.index, var.bank);
  }
}

void ExecGrpStretchCmd(InterpContext&, SceneRecord& rec) {
  if (!ListedOverload(rec, 1)) return;
  const int opcode = CommandHeader.opcode;
  const bool alpha = CommandHeader.overload == 1;
  // Two rectangles with a bank each make 4 + 1 + 4 + 1 = 10 values, and overload 1 adds the alpha.
  ReadGrpValueParams(rec, alpha ? 11 : 10);
  GrpStackEntry e = GrpStackEntryFor(opcode);
  GrpValueCursor v;
  v.Rect(e.srcX1, e.srcY1, e.srcX2, e.srcY2);
  e.srcBank = v.Next();
  v.Rect(e.dstX, e.dstY, e.dstX2, e.dstY2);
  e.dstBank = v.Next();
  if (alpha) e.alpha = v.Next();
  // The size form counts as well: 1409 has base 409.
  e.kind = GrpBaseOpcode(opcode) == 409 ? 1 : 0;
  if (!BothUserBanks(e)) return;
  GrpStretch(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstX2, e.dstY2,
             e.dstBank, e.alpha, e.kind);
  GrpStackPush(e);
}

// The entry filled from the parameters supplies the arguments of the exchange and is then pushed,
// so the record matches what was done.
void ExecGrpExchangeCmd(InterpContext&, SceneRecord& rec) {
  GrpStackEntry e;
  if (!ReadBankPairCommand(rec, &e)) return;
  GrpExchange(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank);
  GrpStackPush(e);
}

// Overload 0 reads 16 values and overload 1 an alpha after them; without it the alpha stays as
// GrpStackEntryFor left it.
void ExecGrpNumberCmd(InterpContext&, SceneRecord& rec) {
  if (!ListedOverload(rec, 1)) return;
  const int opcode = CommandHeader.opcode;
  const bool alpha = CommandHeader.overload == 1;
  ReadGrpValueParams(rec, alpha ? 17 : 16);
  GrpStackEntry e = GrpStackEntryFor(opcode);
  GrpValueCursor v;
  e.number = v.Next();
  e.digitWidth = v.Next();
  e.zeroPad = v.Next();
  e.signForm = v.Next();
  // The cell's place, size and step between codes share the rotate copy's fields.
  e.srcX1 = v.Next();
  e.srcY1 = v.Next();
  e.zoomX = v.Next();
  e.zoomY = v.Next();
  e.srcCentreX = v.Next();
  e.srcCentreY = v.Next();
  e.srcBank = v.Next();
  e.dstX = v.Next();
  e.dstY = v.Next();
  e.dstCentreX = v.Next();
  e.dstCentreY = v.Next();
  e.dstBank = v.Next();
  if (alpha) e.alpha = v.Next();
  e.kind = opcode == 411 ? 1 : 0;
  if (!BothUserBanks(e)) return;
  GrpDrawNumber(e.number, e.digitWidth, e.zeroPad, e.signForm, e.srcX1, e.srcY1, e.zoomX, e.zoomY,
                e.srcCentreX, e.srcCentreY, e.srcBank, e.dstX, e.dstY, e.dstCentreX, e.dstCentreY,
                e.dstBank, e.alpha, e.kind);
  GrpStackPush(e);
}

void ExecGrpCopyEasyCmd(InterpContext&, SceneRecord& rec) {
  if (!ListedOverload(rec, 3)) return;
  const int overload = CommandHeader.overload;
  const bool rect = overload >= 2;
  const bool alpha = overload % 2 == 1;
  // The overload's low bit adds the alpha and its high bit the rectangle: overload 0 reads 2 + 3 =
  // 5 values, overload 3 reads 8 + 3 + 1 = 12.
  ReadGrpValueParams(rec, (rect ? 8 : 2) + 3 + (alpha ? 1 : 0));
  GrpStackEntry e = GrpStackEntryFor(CommandHeader.opcode);
  GrpValueCursor v;
  v.CopyPlaces(rect, e);
  e.colourR = v.Next();
  e.colourG = v.Next();
  e.colourB = v.Next();
  if (alpha) e.alpha = v.Next();
  if (!BothUserBanks(e)) return;
  GrpCopyColorKey(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank,
                  e.colourR, e.colourG, e.colourB, e.alpha);
  GrpStackPush(e);
}

void ExecGrpCopyAndOrCmd(InterpContext&, SceneRecord& rec) {
  GrpStackEntry e;
  if (!ReadBankPairCommand(rec, &e)) return;
  // Set after ReadBankPairCommand, which overwrites the whole entry. Opcodes 502 and 1502 both
  // give 1.
  e.kind = GrpBaseOpcode(e.opcode) == 502 ? 1 : 0;
  GrpCopyAndOr(e.srcX1, e.srcY1, e.srcX2, e.srcY2, e.srcBank, e.dstX, e.dstY, e.dstBank, e.kind);
  GrpStackPush(e);
}

}  // namespace sf
