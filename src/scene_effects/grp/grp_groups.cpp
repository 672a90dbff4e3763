/*
 * Turns a drawing command's parameters into bank numbers and inclusive rectangles for the group
 * handlers. A read decodes at the scene's position into the shared CommandParams and moves the
 * position past them; a GrpValueCursor then hands the values out one by one. The read must
 * therefore come first, and the values must be taken in the order the scene gives them.
 */
#include "scene_effects/grp/grp_groups.h"

#include <algorithm>
#include <cstring>

#include "graphics/grp_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "scene_effects/grp/grp_commands.h"

namespace sf {
namespace {

constexpr int kGrpUserBankLast = 15;
constexpr int kGrpSizeFormBase = 1000;

}  // namespace

void SkipGrpCommandParams(SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  SkipCommandParams(at, CommandHeader.argCount);
  rec.cur = at.pos;
}

void ReadGrpCommandParams(SceneRecord& rec, const char* signature) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, signature);
  rec.cur = at.pos;
}

void ReadGrpValueParams(SceneRecord& rec, int count) {
  char signature[kCommandParamCount + 1];
  count = std::clamp(count, 0, kCommandParamCount);
  // The clamp above leaves room for the terminator.
  std::memset(signature, '$', count);
  signature[count] = '\0';
  ReadGrpCommandParams(rec, signature);
}

int GrpParamValue(int i) { return CommandParams[i].value; }

bool GrpIsUserBank(int bank) { return bank >= 0 && bank <= kGrpUserBankLast; }

int GrpBaseOpcode(int opcode) {
  return opcode >= kGrpSizeFormBase ? opcode - kGrpSizeFormBase : opcode;
}

int GrpValueCursor::Next() { return GrpParamValue(next_++); }

void GrpValueCursor::Rect(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) {
  x1 = Next();
  y1 = Next();
  x2 = Next();
  y2 = Next();
  // Size form 10, 20, 100, 50 becomes corners 10, 20, 109, 69.
  GrpRectFromSize(x1, y1, x2, y2);
}

void GrpValueCursor::RectOrWhole(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
                                 std::int32_t& y2) {
  x1 = Next();
  y1 = Next();
  x2 = Next();
  y2 = Next();
  // Four times -1 passes through unchanged; the size form would otherwise turn x2 into -3.
  if (x1 != -1 || y1 != -1 || x2 != -1 || y2 != -1) GrpRectFromSize(x1, y1, x2, y2);
}

// Takes eight values with a rectangle, two without, matching the count ExecGrpCopyCmd reads.
void GrpValueCursor::CopyPlaces(bool rect, GrpStackEntry& e) {
  if (!rect) {
    e.srcBank = Next();
    e.dstBank = Next();
    GrpRectOfBank(e.srcBank, e.srcX1, e.srcY1, e.srcX2, e.srcY2, &e.dstX, &e.dstY);
    return;
  }
  Rect(e.srcX1, e.srcY1, e.srcX2, e.srcY2);
  e.srcBank = Next();
  e.dstX = Next();
  e.dstY = Next();
  e.dstBank = Next();
}

}  // namespace sf
