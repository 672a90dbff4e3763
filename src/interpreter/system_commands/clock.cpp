// Module 1:4's clock, scene and substitute-name queries (1100-1133).

#include "base/maths.h"
#include "base/sjis_string.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

namespace {

// Year, month, day, weekday, hour, minute, second, millisecond.
struct LocalTimeValues {
  int v[8];
};
LocalTimeValues LocalTimeNow() {
  LocalTimeValues t{};
  // One call fills the eight fields together, whereas separate 1100 to 1107 commands each read the
  // clock anew.
  GetLocalTimeFields(&t.v[0], &t.v[1], &t.v[2], &t.v[3], &t.v[4], &t.v[5], &t.v[6], &t.v[7]);
  return t;
}

// The time values from first on into the variables of the parameters.
void WriteTimeVars(SceneRecord& rec, const char* signature, int first, int count) {
  // count has to equal the number of % signs in the signature, since the loop below reads that
  // many slots.
  ReadSysCmdParams(rec, signature);
  const LocalTimeValues t = LocalTimeNow();
  for (int i = 0; i < count; ++i) {
    // first shifts the source alone: 1111 passes 4, so parameter 0 receives v[4], the hour, and
    // parameter 3 the milliseconds.
    WriteIntVar(LiveLocalVars(), t.v[first + i], CommandParams[i].index, CommandParams[i].bank);
  }
}

void GetName(SceneRecord& rec, const char* name) {
  ReadSysCmdParams(rec, "&");
  WriteStrVar(CommandParams[0].index, name, CommandParams[0].bank);
}

// N is deduced from the array passed in, so the copy is bounded by that field's own size; a plain
// char pointer would not match.
template <int N>
void SetName(SceneRecord& rec, char (&name)[N]) {
  ReadSysCmdParams(rec, "S");
  StrCopyBounded(CommandParams[0].Text(), name, N);
}

}  // namespace

void ExecSysCmd1100(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  SaveStateBlock& block = LiveStateBlock;
  if (opcode >= 1100 && opcode <= 1107) {
    // The range test above keeps the index within 0 to 7: 1105 reads v[5], the minute.
    SetStoreRegister(LocalTimeNow().v[opcode - 1100]);
    return;
  }
  switch (opcode) {
    case 1110:
      WriteTimeVars(rec, "%%%%", 0, 4);
      return;
    case 1111:
      WriteTimeVars(rec, "%%%%", 4, 4);
      return;
    case 1112:
      WriteTimeVars(rec, "%%%%%%%%", 0, 8);
      return;
    case 1120:
      SetStoreRegister(ctx.scene);
      return;
    case 1121:
      SetStoreRegister(ctx.line);
      return;
    case 1130:
      // 1130 to 1133 work directly on the live state block: even opcodes read a name, odd ones
      // replace it.
      GetName(rec, block.lastBgName);
      return;
    case 1131:
      SetName(rec, block.lastBgName);
      return;
    case 1132:
      GetName(rec, block.lastHaikeiName);
      return;
    case 1133:
      SetName(rec, block.lastHaikeiName);
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
