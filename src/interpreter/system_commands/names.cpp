// Module 1:4's name commands (1300-1320): the global and local name variables, their initial
// values and the name-entry dialog.

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/expressions.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"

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

// The dialog over the rows filled: each row's current name, prompt and initial value; the edited
// names come back bounded as any name is. Without the dialog the names stay.
void EditNames(const NameSet& set, const int* names, int rows) {
  if (rows == 0 || !NameEntryDlgShowFromInterpreter(rows, NameChars())) return;
  for (int row = 0; row < rows; ++row) {
    set.Set(names[row], NameEntryDlgGetResultFromInterpreter(row));
  }
}

int FillNameEntryRow(const NameSet& set, int row, int n, const char* prompt) {
  NameEntryDlgSetEntryFromInterpreter(row, set.names[n], prompt, (*set.initial)[n].data());
  return n;
}

// 1303 and 1313: a list of (name number, prompt) items, as many as the header counts. Every item
// is read, so the scene goes on after the list however long it is; the dialog takes the first 16
// names in range.
void EditNameList(const NameSet& set, SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  if (!at.AtEnd()) ++at.pos;
  int names[kNameEntryRows];
  int rows = 0;
  for (int item = 0; item < CommandHeader.argCount && !at.AtEnd() && at.Peek() != ')'; ++item) {
    CommandParam entry[2];
    ReadMoreCommandParams(entry, at, "$S@");
    if (rows < kNameEntryRows && IsName(entry[0].value)) {
      names[rows] = FillNameEntryRow(set, rows, entry[0].value, entry[1].Text());
      ++rows;
    }
    FreeCommandParams(2, entry);
  }
  ReadMoreCommandParams({}, at, "");
  rec.cur = at.pos;
  EditNames(set, names, rows);
}

}  // namespace

void ExecSysCmd1300(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (opcode == 1320) {
    SetStoreRegister(NameChars());
    return;
  }
  if (opcode < 1300 || opcode > 1315 || opcode % 10 > 5) {
    UnhandledCommandFlag = 1;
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
      if (IsName(CommandParams[0].value)) {
        const int n = FillNameEntryRow(set, 0, CommandParams[0].value, CommandParams[1].Text());
        EditNames(set, &n, 1);
      }
      return;
    case 3:
      EditNameList(set, rec);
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
