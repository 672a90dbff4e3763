// The scenario's save, load and save-point commands of module 1:4 (3000 to 3621): saves to a
// numbered slot, the quick slot or the slot list, loads likewise, slot management, the save
// thumbnail, save points and the allocatable banks H, I and J.
#include "base/debug_log.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {
namespace {

constexpr int kLoadSound = 5;

constexpr char kDataLoadHead[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FDATALOAD";  // "■ＥＲＲ：DATALOAD"
constexpr char kBadSlotText[] =
    "\x83"
    "f\x81[\x83^\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
    "B";  // "データ番号が異常です。"
constexpr char kLoadFailedText[] =
    "\x83\x8d\x81[\x83h\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\x83"
    "f\x81[\x83^\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
    "B";  // "ロードに失敗しました。データが異常です。"

// The save commands that name their slot or use the quick slot.
struct SaveCmdForm {
  int opcode;
  bool quickSlot;
  bool savePoint;
  bool confirm;
  bool sound;
};
constexpr SaveCmdForm kSaveForms[] = {
    {3004, false, true, true, true},   {3005, false, true, true, false},
    {3104, false, true, false, true},  {3105, false, true, false, false},
    {3006, false, false, true, true},  {3007, false, false, true, false},
    {3106, false, false, false, true}, {3107, false, false, false, false},
    {3024, true, true, true, true},    {3025, true, true, true, false},
    {3124, true, true, false, true},   {3125, true, true, false, false},
    {3026, true, false, true, true},   {3027, true, false, true, false},
    {3126, true, false, false, true},  {3127, true, false, false, false},
};

struct LoadCmdForm {
  int opcode;
  bool quickSlot;
  bool confirm;
  bool sound;
  bool keepChoicePoint;
};
constexpr LoadCmdForm kLoadForms[] = {
    {3008, false, true, true, false},  {3009, false, true, false, false},
    {3010, false, true, true, true},   {3011, false, true, false, true},
    {3108, false, false, true, false}, {3109, false, false, false, false},
    {3110, false, false, true, true},  {3111, false, false, false, true},
    {3028, true, true, true, false},   {3029, true, true, false, false},
    {3030, true, true, true, true},    {3031, true, true, false, true},
    {3128, true, false, true, false},  {3129, true, false, false, false},
    {3130, true, false, true, true},   {3131, true, false, false, true},
};

template <typename Form, size_t N>
const Form* FindForm(const Form (&forms)[N], int opcode) {
  for (const Form& form : forms) {
    if (form.opcode == opcode) return &form;
  }
  return nullptr;
}

// Reads the slot and title of a save form. Forms that take a save point have a second overload
// with the save point's title; the others have only the first. False for another overload.
bool ReadSaveParams(SceneRecord& rec, const SaveCmdForm& form, int* slot, const char** title) {
  const int overload = CommandHeader.overload;
  if (overload != 0 && !(overload == 1 && form.savePoint)) return false;
  const bool withTitle = overload == 1;
  if (form.quickSlot) {
    if (withTitle) ReadSysCmdParams(rec, "S");
    *slot = Gameexe.program.quickSaveSlot;
    *title = withTitle ? CommandParams[0].Text() : nullptr;
  } else {
    ReadSysCmdParams(rec, withTitle ? "$S" : "$");
    *slot = CommandParams[0].value;
    *title = withTitle ? CommandParams[1].Text() : nullptr;
  }
  return true;
}

// The scenario's save to a slot (0 to 256; SR 0 for any other): with takeSavePoint a new save
// point is taken first when the gate allows it, and the file is always written from the latest
// save point. SR = SaveToSlot's result, which it also returns.
int DataSave(InterpContext& ctx, SceneRecord& rec, int slot, bool takeSavePoint, bool confirm,
             bool playSound, const char* title) {
  SetStoreRegister(0);
  if (!IsSaveSlot(slot)) return 0;
  // A refused save point is reported by the gate; the save goes on from the previous one.
  if (takeSavePoint) {
    SetSavePoint(&ctx, &rec, -1, static_cast<int>(SavePointKind::kDataSaveCommand), nullptr, title);
  }
  const int saved = SaveToSlot(slot, playSound, confirm);
  SetStoreRegister(saved);
  return saved;
}

// The scenario's load of a slot: tested first, then requested behind a fade-out; keepChoicePoint
// keeps the previous-choice restore point across it. 1 when the load was started.
int DataLoad(bool confirm, bool playSound, int slot, bool keepChoicePoint) {
  if (!IsSaveSlot(slot)) {
    DebugMsgReport(kDataLoadHead, kBadSlotText, kDebugMsgError, kDebugMsgNoCategory);
    return 0;
  }
  const int result = LoadSaveSlotState(slot, true, confirm, 0);
  if (result == 0) {
    DebugMsgReport(kDataLoadHead, kLoadFailedText, kDebugMsgError, kDebugMsgNoCategory);
    return 0;
  }
  if (result != 1) return 0;  // the player declined
  RequestLoad(slot, 1, playSound ? kLoadSound : -1, true);
  KeepChoicePointOnReset = keepChoicePoint ? 1 : 0;
  return 1;
}

// 3000 to 3003 and 3100, 3101: the slot list of the save or load menu.
void SlotListCommand(InterpContext& ctx, SceneRecord& rec, int opcode) {
  const bool load = opcode == 3001 || opcode == 3003 || opcode == 3101;
  const int slot = SaveSlotPopupFromInterpreter(load ? 1 : 0);
  if (!IsSaveSlot(slot)) {
    SetStoreRegister(-1);
    return;
  }
  switch (opcode) {
    // A save that did not happen answers as no choice: the slot keeps its old file.
    case 3000:
      if (SaveToSlot(slot, true, true) == 0) {
        SetStoreRegister(-1);
        return;
      }
      break;
    case 3100:
      if (DataSave(ctx, rec, slot, false, false, true, nullptr) == 0) {
        SetStoreRegister(-1);
        return;
      }
      break;
    case 3001:
    case 3101:
      if (DataLoad(opcode == 3001, true, slot, false) == 0) {
        SetStoreRegister(-1);
        return;
      }
      break;
    case 3003:
      if (LoadSaveSlotState(slot, true, false, 0) != 1) {
        SetStoreRegister(-1);
        return;
      }
      break;
    default:  // 3002 only asks
      break;
  }
  SetStoreRegister(slot);
}

void SlotFileCommand(SceneRecord& rec, int opcode) {
  if (opcode == 3220) {
    ReadSysCmdParams(rec, "$");
    DeleteSaveSlot(CommandParams[0].value);
    return;
  }
  ReadSysCmdParams(rec, "$$");
  if (opcode == 3221) {
    CopySaveSlot(CommandParams[0].value, CommandParams[1].value);
  } else {
    SwapSaveSlots(CommandParams[0].value, CommandParams[1].value);
  }
}

// 3600 to 3621: allocate (x0) or free (x1) bank H, I or J (3600, 3610, 3620).
bool AllocBankCommand(SceneRecord& rec, int opcode) {
  using Alloc = void (*)(int);
  using Free = void (*)();
  constexpr Alloc kAlloc[kAllocFlagBankCount] = {AllocFlagBankH, AllocFlagBankI, AllocFlagBankJ};
  constexpr Free kFree[kAllocFlagBankCount] = {FreeFlagBankH, FreeFlagBankI, FreeFlagBankJ};
  const int bank = (opcode - 3600) / 10;
  const int action = (opcode - 3600) % 10;
  if (bank >= kAllocFlagBankCount || action > 1) return false;
  if (action == 0) {
    ReadSysCmdParams(rec, "$");
    kAlloc[bank](CommandParams[0].value);
  } else {
    kFree[bank]();
  }
  return true;
}

bool SavePointCommand(InterpContext& ctx, SceneRecord& rec, int opcode) {
  switch (opcode) {
    case 3500: {
      const int overload = CommandHeader.overload;
      if (overload != 0 && overload != 1) return false;
      if (overload == 1) ReadSysCmdParams(rec, "S");
      SetSavePoint(&ctx, &rec, -1, static_cast<int>(SavePointKind::kSavePointCommand), nullptr,
                   overload == 1 ? CommandParams[0].Text() : nullptr);
      return true;
    }
    case 3501:
    case 3502:
      LiveStateBlock.savePointsEnabled = opcode == 3501 ? 1 : 0;
      return true;
    case 3503:
      SavePointExists = 0;
      return true;
    default:
      return false;
  }
}

bool ThumbnailCommand(SceneRecord& rec, int opcode) {
  switch (opcode) {
    case 3200:
      ThumbnailRequest = 1;
      YieldSysCmdFrame(kProcDisp);
      return true;
    case 3201:
      ForgetThumbnailCapture();
      return true;
    case 3202:
      ReadSysCmdParams(rec, "S");
      CaptureThumbnail(CommandParams[0].Text(), 1);
      return true;
    default:
      return false;
  }
}

}  // namespace

void ExecSysCmd3000(InterpContext& ctx, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  if (const SaveCmdForm* form = FindForm(kSaveForms, opcode)) {
    int slot = 0;
    const char* title = nullptr;
    if (!ReadSaveParams(rec, *form, &slot, &title)) {
      UnhandledCommandFlag = 1;
      return;
    }
    DataSave(ctx, rec, slot, form->savePoint, form->confirm, form->sound, title);
    return;
  }
  if (const LoadCmdForm* form = FindForm(kLoadForms, opcode)) {
    int slot = Gameexe.program.quickSaveSlot;
    if (!form->quickSlot) {
      ReadSysCmdParams(rec, "$");
      slot = CommandParams[0].value;
    }
    SetStoreRegister(DataLoad(form->confirm, form->sound, slot, form->keepChoicePoint));
    return;
  }
  if ((opcode >= 3000 && opcode <= 3003) || opcode == 3100 || opcode == 3101) {
    SlotListCommand(ctx, rec, opcode);
  } else if (opcode >= 3220 && opcode <= 3222) {
    SlotFileCommand(rec, opcode);
  } else if (!ThumbnailCommand(rec, opcode) && !SavePointCommand(ctx, rec, opcode) &&
             !(opcode >= 3600 && AllocBankCommand(rec, opcode))) {
    UnhandledCommandFlag = 1;
  }
}

}  // namespace sf
