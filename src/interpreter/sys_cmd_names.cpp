// Module 1:4's name commands (1300-1320): the global and local name variables, their initial
// values and the name-entry dialog.

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/command_params.h"
#include "interpreter/dispatch.h"
#include "interpreter/global_vars.h"
#include "interpreter/int_var_banks.h"
#include "interpreter/local_vars.h"
#include "interpreter/scene_files.h"
#include "interpreter/str_var_banks.h"
#include "interpreter/sys_cmd.h"
#include "sysmenu/name_entry_dialog.h"

namespace sf {

namespace {

bool IsName(int n) { return n >= 0 && n < kNameVarCount; }

// The global names (1300-1305) or the local ones (1310-1315).
struct NameSet {
  char (*names)[kNameVarCellSize];
  const std::array<NameCell, kNameCount>* initial;
  bool local;

  void Set(int n, const char* text) const {
    if (local) {
      SetLocalName(&LiveLocalVars(), n, text);
    } else {
      SetGlobalName(n, text);
    }
  }
};

NameSet NamesOf(int opcode) {
  if (opcode >= 1310) return {LiveLocalVars().names, &Gameexe.init.localNameTable, true};
  return {LiveGlobalVars.names, &Gameexe.init.nameTable, false};
}

int NameChars() { return (Gameexe.init.nameMaxLen - 1) / 2; }

// The dialog over one name: its current name, the prompt and its initial value; the edited name
// comes back bounded as any name is.
void EditName(const NameSet& set, int n, const char* prompt) {
  NameEntryDlgSetEntry(0, set.names[n], prompt, (*set.initial)[n].data());
  NameEntryDlgShow(1, NameChars());
  set.Set(n, NameEntryDlgGetResult(0));
}

}  // namespace

void ExecSysCmd1300(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (opcode == 1320) {
    SetStoreRegister(NameChars());
    return;
  }
  if (opcode < 1300 || opcode > 1315 || opcode % 10 > 5 || opcode % 10 == 3) {
    UnhandledCommandFlag = 1;  // Stand-in: the list forms 1303 and 1313
    return;
  }
  const NameSet set = NamesOf(opcode);
  switch (opcode % 10) {
    case 0:
    case 4:
      ReadSysCmdParams(rec, "$&");
      if (!IsName(CommandParams[0].value)) return;
      WriteStrVar(CommandParams[1].index,
                  opcode % 10 == 0 ? set.names[CommandParams[0].value]
                                   : (*set.initial)[CommandParams[0].value].data(),
                  CommandParams[1].bank);
      return;
    case 1:
      ReadSysCmdParams(rec, "$S");
      if (IsName(CommandParams[0].value)) set.Set(CommandParams[0].value, CommandParams[1].Text());
      return;
    case 2:
      ReadSysCmdParams(rec, "$S");
      if (IsName(CommandParams[0].value))
        EditName(set, CommandParams[0].value, CommandParams[1].Text());
      return;
    default:
      ReadSysCmdParams(rec, "$");
      if (IsName(CommandParams[0].value)) {
        set.Set(CommandParams[0].value, (*set.initial)[CommandParams[0].value].data());
      }
      return;
  }
}

}  // namespace sf
