// Opcodes 1500 to 1521 and 1800 to 1853 of module 1:4: the scenario's view of the CG table and
// its seen flags.
#include "scene_effects/backgrounds/cg_table.h"

#include <algorithm>
#include <string>

#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

namespace {

// 1800 + 10 x selector + operation, for the selectors and operations below.
enum CgSelector { kByName, kByIndex, kByFlagNo, kByCode, kSelectorCount };
// The operation is the opcode's last digit, so the order here is part of the numbering: 1823 gives
// selector 2 and operation 3, the name found by flag number. Digits 7 to 9 reach kOpCount and are
// refused.
enum CgOperation { kSet, kClear, kGetFlag, kGetName, kGetFlagNo, kGetCode, kGetCodes, kOpCount };

// The operation's signature is appended to the selector's. By code with kGetCode this reads
// "$$$$$$%": the code fills slots 0 to 4, the level slot 5 and the target variable slot 6.
constexpr const char* kSelectorSignature[kSelectorCount] = {"S", "$", "$", "$$$$$"};
// Must match the lengths of the signatures above; RunSelectorOp takes it as the first slot of the
// operation's own parameters.
constexpr int kSelectorParams[kSelectorCount] = {1, 1, 1, 5};
constexpr const char* kOperationSignature[kOpCount] = {"", "", "%", "&", "%", "$%", "%%%%%"};
// Which operation each selector has: by name there is no name getter, by flag number no flag
// number getter.
constexpr bool kListed[kSelectorCount][kOpCount] = {
    {true, true, true, false, true, true, true},
    {true, true, true, true, true, true, true},
    {true, true, true, true, false, true, true},
    {true, true, true, true, true, true, true},
};

constexpr int kCgGroupCount = 1850;
constexpr int kCgGroupCountSeen = 1851;
constexpr int kCgGroupSet = 1852;
constexpr int kCgGroupClear = 1853;

void WriteIntParam(const CommandParam& var, int value) {
  WriteIntVar(LiveLocalVars(), value, var.index, var.bank);
}

// The entry the selector's parameters name; -1 none.
int SelectedEntry(int selector) {
  switch (selector) {
    case kByName:
      return CgTableFindByName(CommandParams[0].Text());
    case kByIndex: {
      const int index = CommandParams[0].value;
      // An index outside the table becomes -1 before it goes any further: with 40 entries, 39
      // passes and 40 gives -1.
      return index >= 0 && index < CgTableCount() ? index : -1;
    }
    case kByFlagNo:
      return CgTableFindByFlagNo(CommandParams[0].value);
    default: {
      CgTablePath path;
      for (int level = 0; level < kCgCodeLevels; ++level) path[level] = CommandParams[level].value;
      return CgTableFindByCode(path);
    }
  }
}

void RunSelectorOp(SceneRecord& rec, int selector, int op) {
  const std::string signature = std::string(kSelectorSignature[selector]) + kOperationSignature[op];
  ReadSysCmdParams(rec, signature.c_str());
  const int entry = SelectedEntry(selector);
  const CommandParam* out = CommandParams + kSelectorParams[selector];
  int found = 0;
  switch (op) {
    case kSet:
    case kClear: {
      const int value = op == kSet ? 1 : 0;
      found = selector == kByName ? CgTableSetFlagByName(value, CommandParams[0].Text())
                                  : CgTableSetFlagByIndex(entry, value);
      break;
    }
    case kGetFlag:
    case kGetFlagNo: {
      int value = -1;
      found = op == kGetFlag ? CgTableGetFlagByIndex(entry, &value)
                             : CgTableGetFlagNoByIndex(entry, &value);
      // On failure the variable gets -1 instead of keeping its old content, so the scenario can
      // tell a missing entry from a clear flag, which reads 0.
      WriteIntParam(out[0], found != 0 ? value : -1);
      break;
    }
    case kGetName: {
      char name[kCgNameSize] = {};
      found = CgTableGetNameByIndex(entry, name);
      WriteStrVar(out[0].index, found != 0 ? name : "", out[0].bank);
      break;
    }
    case kGetCode: {
      int value = -1;
      // The wanted level is the operation's first slot, so the result goes to the second one,
      // out[1].
      found = CgTableGetCodeByIndex(out[0].value, entry, &value);
      WriteIntParam(out[1], found != 0 ? value : -1);
      break;
    }
    default: {
      int codes[kCgCodeLevels];
      found = CgTableGetCodesByIndex(entry, codes);
      for (int level = 0; level < kCgCodeLevels; ++level) {
        // The array has no initial values, so it is read only when the call reported success.
        WriteIntParam(out[level], found != 0 ? codes[level] : -1);
      }
      break;
    }
  }
  SetStoreRegister(found != 0 ? 1 : 0);
}

// 1509: the first n entries' names, seen flags (0 when unreadable) and, for overload 1, flag
// numbers into consecutive variables.
void ListEntries(SceneRecord& rec, int overload) {
  ReadSysCmdParams(rec, overload == 0 ? "$&%" : "$&%%");
  // A request beyond the table is cut to its size, and variables past the cut keep their values:
  // 50 asked of 30 entries writes 30. Zero or a negative count writes nothing.
  const int count = std::min(CommandParams[0].value, CgTableCount());
  const CommandParam& names = CommandParams[1];
  const CommandParam& flags = CommandParams[2];
  const CommandParam& numbers = CommandParams[3];
  for (int k = 0; k < count; ++k) {
    char name[kCgNameSize] = {};
    CgTableGetNameByIndex(k, name);
    WriteStrVar(names.index + k, name, names.bank);
    int seen = 0;
    if (CgTableGetFlagByIndex(k, &seen) == 0) seen = 0;
    WriteIntVar(LiveLocalVars(), seen, flags.index + k, flags.bank);
    if (overload == 1) {
      int flagNo = 0;
      CgTableGetFlagNoByIndex(k, &flagNo);
      WriteIntVar(LiveLocalVars(), flagNo, numbers.index + k, numbers.bank);
    }
  }
}

}  // namespace

// A case that returns has handled its opcode; a break leads to the end, where the command is
// marked unhandled.
void ExecSysCmd1500(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 1500:
      SetStoreRegister(CgTableCount());
      return;
    case 1501:
      SetStoreRegister(CgTableCountSeen());
      return;
    case 1502: {
      const int count = CgTableCount();
      // Whole per cent, rounded down: 3 seen of 8 gives 300 / 8 = 37. An empty table counts as
      // complete, which also avoids dividing by zero.
      SetStoreRegister(count > 0 ? CgTableCountSeen() * 100 / count : 100);
      return;
    }
    case 1503: {
      ReadSysCmdParams(rec, "S");
      int flagNo = -1;
      // The name lookup feeds the getter directly, and a getter result of 0 puts the answer back
      // to -1.
      if (CgTableGetFlagNoByIndex(CgTableFindByName(CommandParams[0].Text()), &flagNo) == 0) {
        flagNo = -1;
      }
      SetStoreRegister(flagNo);
      return;
    }
    case 1504: {
      ReadSysCmdParams(rec, "S");
      int seen = -1;
      if (CgTableGetFlagByName(CommandParams[0].Text(), &seen) == 0) seen = -1;
      SetStoreRegister(seen);
      return;
    }
    case 1505:
    case 1506:
      ReadSysCmdParams(rec, "S");
      CgTableSetFlagByName(opcode == 1505 ? 1 : 0, CommandParams[0].Text());
      return;
    case 1507:
    case 1508:
      CgTableSetAllFlags(opcode == 1507 ? 1 : 0);
      return;
    case 1509:
      // The overload is checked before the parameters are read, so an unlisted one leaves rec
      // where it stands.
      if (CommandHeader.overload > 1) break;
      ListEntries(rec, CommandHeader.overload);
      return;
    case 1510: {
      ReadSysCmdParams(rec, "$&");
      char name[kCgNameSize] = {};
      const int found = CgTableGetNameByFlagNo(CommandParams[0].value, name);
      WriteStrVar(CommandParams[1].index, found != 0 ? name : "", CommandParams[1].bank);
      // Stored as the table returned it, without the folding to 0 or 1 that RunSelectorOp does.
      SetStoreRegister(found);
      return;
    }
    case 1520:
    case 1521:
      CgAutoMarkSwitch = opcode == 1520 ? 1 : 0;
      return;
    default:
      break;
  }
  UnhandledCommandFlag = 1;
}

void ExecSysCmd1800(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  // The group opcodes are taken out first: split like the others, 1850 would give selector 5,
  // which the check below refuses.
  if (opcode >= kCgGroupCount && opcode <= kCgGroupClear) {
    ReadSysCmdParams(rec, "$$$$$");
    CgTablePath path;
    for (int level = 0; level < kCgCodeLevels; ++level) path[level] = CommandParams[level].value;
    switch (opcode) {
      case kCgGroupCount:
        SetStoreRegister(CgTableGroupCount(path));
        return;
      case kCgGroupCountSeen:
        SetStoreRegister(CgTableGroupCountSeen(path));
        return;
      default:
        SetStoreRegister(CgTableGroupSetFlags(path, opcode == kCgGroupSet ? 1 : 0));
        return;
    }
  }
  const int selector = (opcode - 1800) / 10;
  const int op = (opcode - 1800) % 10;
  // The two range tests must come before kListed is indexed. 1803 passes them with selector 0 and
  // operation 3, and is then refused by the table.
  if (selector >= kSelectorCount || op >= kOpCount || !kListed[selector][op]) {
    UnhandledCommandFlag = 1;
    return;
  }
  RunSelectorOp(rec, selector, op);
}

}  // namespace sf
