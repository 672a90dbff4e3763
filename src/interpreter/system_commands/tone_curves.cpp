// Module 1:4's tone-curve assignments (700-713): the curve that image loading applies to each kind
// of image and to each object.

#include <algorithm>
#include <utility>

#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/system_commands/tone_curve_option.h"

namespace sf {

namespace {

// The assignment of each pair of opcodes from 700: background, foreground, expand, all objects,
// -, -, face (the slots of toneCurveAssign).
constexpr int kAssignSlot[] = {0, 1, 2, 4, -1, -1, 3};

int ObjectCount() { return std::clamp(Gameexe.tables.objectMax, 0, kObjectCount); }
bool IsObject(int o) { return o >= 0 && o < ObjectCount(); }

// The curve of the parameter at index: a number or a text to parse.
int32_t CurveParam(int index, bool text) {
  if (!text) return CommandParams[index].value;
  int32_t value = -1;
  ParseToneCurveOption(CommandParams[index].Text(), &value);
  return value;
}

// 700, 702, 704, 706, 712: overload 0 a number, 1 a text, 2 the flag alone.
void SetAssign(SceneRecord& rec, int32_t (&assign)[2]) {
  const int overload = CommandHeader.overload;
  if (overload > 2) {
    UnhandledCommandFlag = 1;
    return;
  }
  if (overload < 2) {
    ReadSysCmdParams(rec, overload == 0 ? "$" : "S");
    assign[1] = CurveParam(0, overload == 1);
  }
  assign[0] = 1;
}

// 708 and 710: object o or the objects from a to b set, with a curve by overloads 1 and 2.
void SetObjects(SceneRecord& rec, bool range) {
  static constexpr const char* kSignatures[2][3] = {{"$", "$$", "$S"}, {"$$", "$$$", "$$S"}};
  const int overload = CommandHeader.overload;
  if (overload > 2) {
    UnhandledCommandFlag = 1;
    return;
  }
  ReadSysCmdParams(rec, kSignatures[range ? 1 : 0][overload]);
  int from = CommandParams[0].value;
  int to = range ? CommandParams[1].value : from;
  if (!IsObject(from) || !IsObject(to)) return;
  if (from > to) std::swap(from, to);
  const int curveAt = range ? 2 : 1;
  for (int o = from; o <= to; ++o) {
    LiveStateBlock.objToneCurveSet[o] = 1;
    if (overload > 0) LiveStateBlock.objToneCurve[o] = CurveParam(curveAt, overload == 2);
  }
}

// 709 and 711: the objects' set flags cleared.
void ClearObjects(SceneRecord& rec, bool range) {
  ReadSysCmdParams(rec, range ? "$$" : "$");
  int from = CommandParams[0].value;
  int to = range ? CommandParams[1].value : from;
  if (!IsObject(from) || !IsObject(to)) return;
  if (from > to) std::swap(from, to);
  std::fill(LiveStateBlock.objToneCurveSet + from, LiveStateBlock.objToneCurveSet + to + 1, 0);
}

}  // namespace

void ExecSysCmd700(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 708:
    case 710:
      SetObjects(rec, opcode == 710);
      return;
    case 709:
    case 711:
      ClearObjects(rec, opcode == 711);
      return;
    case 745:
      return;
    default:
      break;
  }
  const int pair = (opcode - 700) / 2;
  if (opcode >= 700 && opcode <= 713 && kAssignSlot[pair] >= 0) {
    int32_t(&assign)[2] = LiveStateBlock.toneCurveAssign[kAssignSlot[pair]];
    if (opcode % 2 == 0) {
      SetAssign(rec, assign);
    } else {
      assign[0] = 0;
    }
    return;
  }
  ExecWindowEraseCmd(rec, opcode);
}

}  // namespace sf
