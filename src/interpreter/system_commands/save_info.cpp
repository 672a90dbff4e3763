// Module 1:4's save information (1400-1472): the time, subtitle, titles and save-point text of a
// slot's header read without loading the game, the titles and user values set, the newest slots,
// and the save configuration; GET_SAVE_FLAG and the user values' copies are the save gate's.

#include <algorithm>

#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

namespace {

// Year, month, day, weekday, hour, minute, second, millisecond: the order of 1400-1407 and of the
// variable forms.
void SaveTimeValues(const SaveHeader& header, int (&v)[8]) {
  // The position of each value is its opcode less 1400, so 1403 answers values[3], the weekday.
  // Reordering this list would change both the single reads and the variable forms.
  const platform::LocalTime& t = header.time;
  const int values[8] = {t.year, t.month,  t.day,    t.dayOfWeek,
                         t.hour, t.minute, t.second, t.milliseconds};
  std::copy(values, values + 8, v);
}

void WriteStr(const CommandParam& var, const char* text) { WriteStrVar(var.index, text, var.bank); }

// 1410-1413: count time values from first into the variables after the slot; with the subtitle
// into the string variable after them.
void ReadSaveTime(SceneRecord& rec, const char* signature, int first, int count, bool subtitle) {
  ReadSysCmdParams(rec, signature);
  // The register is cleared before the lookup, so a slot without a valid header answers 0 and none
  // of the scenario's variables is written.
  SetStoreRegister(0);
  const SaveHeader* header = GetSaveHeader(CommandParams[0].value);
  if (header == nullptr) return;
  int v[8];
  SaveTimeValues(*header, v);
  for (int i = 0; i < count; ++i) {
    const CommandParam& var = CommandParams[1 + i];
    // CommandParams[0] is the slot, hence the 1 + i. For 1411 first is 4 and count is 4: v[4] to
    // v[7], hour to millisecond, go to parameters 1 to 4.
    WriteIntVar(LiveLocalVars(), v[first + i], var.index, var.bank);
  }
  // With count 8 this is parameter 9, the "&" that ends 1413's signature.
  if (subtitle) WriteStr(CommandParams[1 + count], header->subtitle);
  SetStoreRegister(1);
}

// 1450, 1453, 1456, 1459: the variable is emptied, then takes the text of a valid slot.
template <typename TextOf>
void ReadSaveText(SceneRecord& rec, TextOf textOf) {
  ReadSysCmdParams(rec, "$&");
  SetStoreRegister(0);
  // Emptying comes before the header test, so a bad slot leaves an empty text here, whereas 1408
  // leaves its variable as it was.
  WriteStr(CommandParams[1], "");
  const SaveHeader* header = GetSaveHeader(CommandParams[0].value);
  if (header == nullptr) return;
  WriteStr(CommandParams[1], textOf(*header));
  SetStoreRegister(1);
}

// Indexed by the same title number, 0 to 2, as SaveHeader's titles, so the order must match
// theirs.
bool (*const kTitleSetters[3])(int, const char*) = {SetSaveTitle1, SetSaveTitle2, SetSaveTitle3};

// The save-point description as the slot lists show it.
const char* SavePointText(const SavePointInfo& info) {
  // The buffer is shared by all calls and the next one overwrites it. Callers pass the result
  // straight to WriteStr and must not keep the pointer.
  static char text[kSavePointInfoTextSize];
  FormatSavePointInfoText(&info, text);
  return text;
}

bool RunSaveList(SceneRecord& rec, int opcode) {
  switch (opcode) {
    case 1420:
      SetStoreRegister(Gameexe.program.saveCnt);
      return true;
    case 1421:
    case 1425:
      SetStoreRegister(FindNewestSaveSlot(opcode == 1425));
      return true;
    case 1422:
    case 1426:
      ReadSysCmdParams(rec, "%$");
      // The "%" parameter is handed on as a bank and index, not as a value; the second parameter
      // goes by value. The two opcodes differ only in the last flag.
      SetStoreRegister(ListSaveSlotsByTime(CommandParams[0].bank, CommandParams[0].index,
                                           CommandParams[1].value, opcode == 1426));
      return true;
    case 1423:
      ReadSysCmdParams(rec, "&");
      WriteStr(CommandParams[0], Gameexe.program.saveNoData);
      return true;
    case 1424:
      SetStoreRegister(Gameexe.program.quickSaveSlot);
      return true;
    default:
      return false;
  }
}

bool RunSaveTitles(SceneRecord& rec, int opcode) {
  // Three titles with three opcodes each: the quotient picks the title, the remainder read, set or
  // set with null. 1454 gives 4 / 3 = 1 and 4 % 3 = 1, so it sets the second title.
  if (opcode < 1450 || opcode > 1458) return false;
  const int title = (opcode - 1450) / 3;
  switch ((opcode - 1450) % 3) {
    case 0:
      ReadSaveText(rec, [title](const SaveHeader& h) { return h.titles[title]; });
      return true;
    case 1:
      ReadSysCmdParams(rec, "$S");
      kTitleSetters[title](CommandParams[0].value, CommandParams[1].Text());
      return true;
    default:
      ReadSysCmdParams(rec, "$");
      // The setter gets a null pointer here, not an empty string; the two need not mean the same
      // to it.
      kTitleSetters[title](CommandParams[0].value, nullptr);
      return true;
  }
}

bool RunSaveInfo(SceneRecord& rec, int opcode) {
  if (opcode >= 1400 && opcode <= 1407) {
    ReadSysCmdParams(rec, "$");
    SetStoreRegister(0);
    if (const SaveHeader* header = GetSaveHeader(CommandParams[0].value)) {
      int v[8];
      SaveTimeValues(*header, v);
      // A bad slot answers 0, which is also a real value, such as the hour at midnight; 1409 tells
      // the two apart.
      SetStoreRegister(v[opcode - 1400]);
    }
    return true;
  }
  switch (opcode) {
    case 1408:
      ReadSysCmdParams(rec, "$&");
      SetStoreRegister(0);
      if (const SaveHeader* header = GetSaveHeader(CommandParams[0].value)) {
        WriteStr(CommandParams[1], header->subtitle);
      }
      return true;
    case 1409:
      ReadSysCmdParams(rec, "$");
      SetStoreRegister(GetSaveHeader(CommandParams[0].value) != nullptr ? 1 : 0);
      return true;
    case 1410:
      ReadSaveTime(rec, "$%%%%", 0, 4, false);
      return true;
    case 1411:
      ReadSaveTime(rec, "$%%%%", 4, 4, false);
      return true;
    case 1412:
      ReadSaveTime(rec, "$%%%%%%%%", 0, 8, false);
      return true;
    case 1413:
      ReadSaveTime(rec, "$%%%%%%%%&", 0, 8, true);
      return true;
    case 1414:
      ExecGetSaveFlag(rec);
      return true;
    case 1459:
      ReadSaveText(rec, [](const SaveHeader& h) { return SavePointText(h.savePointInfo); });
      return true;
    case 1462:
      ReadSysCmdParams(rec, "&");
      SetStoreRegister(0);
      WriteStr(CommandParams[0], "");
      // This reads the save point in memory, not a slot's file. The flag must be tested first,
      // because command 3503 only clears the flag and leaves SavePointImage as it was.
      if (SavePointExists != 0) {
        WriteStr(CommandParams[0], SavePointText(SavePointImage.savePointInfo));
        SetStoreRegister(1);
      }
      return true;
    case 1470:
    case 1471:
      ExecSaveValue(rec, opcode == 1471);
      return true;
    case 1472:
      ReadSysCmdParams(rec, "$$");
      // A count of zero or less does nothing, and a larger one than kSaveUserValueCount is cut to
      // it. The scenario supplies no values, hence the null pointer.
      if (CommandParams[1].value > 0) {
        SetSaveUserValues(nullptr, std::min(CommandParams[1].value, kSaveUserValueCount),
                          CommandParams[0].value);
      }
      return true;
    default:
      // Each helper returns false without reading parameters when the opcode is not its own, so
      // they can be tried in turn. 1459 was answered above and does not reach the title
      // arithmetic.
      return RunSaveList(rec, opcode) || RunSaveTitles(rec, opcode);
  }
}

}  // namespace

void ExecSysCmd1400(InterpContext&, SceneRecord& rec, int) {
  if (!RunSaveInfo(rec, CommandHeader.opcode)) UnhandledCommandFlag = 1;
}

}  // namespace sf
