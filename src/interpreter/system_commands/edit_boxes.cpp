// Module 1:4's text input boxes (1700-1715): boxes made over the picture, destroyed and
// focused, their texts set and read, and the markers of the last Enter, Escape and focus change.

#include <algorithm>

#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/sys_menu_records.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

namespace {

// What 1711 reads for bank K, whose cells keep 63 bytes.
constexpr int kBankKTextSize = 64;

bool IsBox(int box) { return box >= 0 && box < kEditBoxCount; }

int Colour(int c) { return std::clamp(c, 0, 255); }

// 1700: the markers are cleared and an existing box goes first, even when the sizes then make
// no new one.
void CreateBox(SceneRecord& rec) {
  ReadSysCmdParams(rec, "$$$$$$$$$$$$");
  int p[12];
  for (int i = 0; i < 12; ++i) p[i] = CommandParams[i].value;
  ResetEditBoxEventMarkers();
  if (!IsBox(p[0])) return;
  EditBoxDestroyFromInterpreter(p[0], 1);
  if (p[3] < 0 || p[4] < 0) return;
  EditBoxCreateFromInterpreter(p[0], p[1], p[2], p[3], p[4], p[5], Colour(p[6]), Colour(p[7]),
                               Colour(p[8]), Colour(p[9]), Colour(p[10]), Colour(p[11]));
}

void ReadBoxText(SceneRecord& rec) {
  ReadSysCmdParams(rec, "$&");
  const CommandParam& var = CommandParams[1];
  if (!IsBox(CommandParams[0].value)) return;
  char text[kEditBoxTextSize] = "";
  EditBoxGetTextFromInterpreter(CommandParams[0].value, text,
                                var.bank == kVarBankK ? kBankKTextSize : kEditBoxTextSize);
  WriteStrVar(var.index, text, var.bank);
}

// 1712-1715 give a marker and let a frame pass, so that a scene polling them in a loop gives the
// boxes their input.
void ReadMarker(int marker) {
  SetStoreRegister(marker);
  YieldSysCmdFrame(kProcNop);
}

}  // namespace

void ExecSysCmd1700(InterpContext&, SceneRecord& rec, int) {
  switch (CommandHeader.opcode) {
    case 1700:
      CreateBox(rec);
      return;
    case 1701:
      ReadSysCmdParams(rec, "$");
      if (IsBox(CommandParams[0].value)) EditBoxDestroyFromInterpreter(CommandParams[0].value, 1);
      return;
    case 1702:
      EditBoxDestroyAllFromInterpreter();
      return;
    case 1703:
      ReadSysCmdParams(rec, "$");
      if (IsBox(CommandParams[0].value)) EditBoxSetFocusFromInterpreter(CommandParams[0].value);
      return;
    case 1710:
      ReadSysCmdParams(rec, "$S");
      if (IsBox(CommandParams[0].value)) {
        EditBoxSetTextFromInterpreter(CommandParams[0].value, CommandParams[1].Text());
      }
      return;
    case 1711:
      ReadBoxText(rec);
      return;
    case 1712:
      ReadMarker(EditBoxMarkers.enter);
      return;
    case 1713:
      ReadMarker(EditBoxMarkers.escape);
      return;
    case 1714:
      ReadMarker(EditBoxMarkers.focusGained);
      return;
    case 1715:
      ReadMarker(EditBoxMarkers.focusLost);
      return;
    default:
      UnhandledCommandFlag = 1;
  }
}

}  // namespace sf
