// Module 1:4's game control (1200-1260): ending the game, the returns to the title menu and to the
// previous choice, the system command menu and its items, the settings dialogs, the choice point
// and the menu bar's two popups.

#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/modal_box.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

namespace {

constexpr int kSysComItems = 32;

constexpr char kSelPointClearHeadline[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSELPOINT_CLEAR";  // "■ＥＲＲ：SELPOINT_CLEAR"
constexpr char kSelPointClearInCall[] =
    "\x93\xc1\x8e\xea\x83R\x81[\x83\x8b\x92\x86\x82\xcd SELPOINT_CLEAR "
    "\x82\xcd\x8eg\x97p\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // "特殊コール中は SELPOINT_CLEAR
                                                                   // は使用できません"

// Overload 0 takes an item number, overload 1 works on the whole menu.
void SetItemOrMenu(SceneRecord& rec, int value) {
  if (CommandHeader.overload == 1) {
    LiveStateBlock.sysComUse = value;
    return;
  }
  ReadSysCmdParams(rec, "$");
  const int item = CommandParams[0].value;
  if (item >= 0 && item < kSysComItems) LiveStateBlock.sysComState[item] = value;
}

// A settings dialog runs modally: the resolution dialog and the cursor as around a message box,
// and every key forgotten at the next input update, so that the click that closed the dialog
// does not reach the game.
void RunModalDialog(int (*dialog)()) {
  if (ModalBoxFrame.begin != nullptr) ModalBoxFrame.begin();
  RequestKeyReset();
  dialog();
  if (ModalBoxFrame.end != nullptr) ModalBoxFrame.end();
}

// Popup 0 is the game-command popup, 1 the settings popup.
void SetMenuBarPopup(int popup, int value) {
  LiveStateBlock.windowMenuSwitch[popup] = value;
  if (Gameexe.program.windowMenuUse == 0) return;
  if (popup == 0) {
    SysComFillWindowMenuFromInterpreter();
  } else {
    SysComFillWindowSettingsMenuFromInterpreter();
  }
}

}  // namespace

void ExecSysCmd1200(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  SaveStateBlock& block = LiveStateBlock;
  switch (opcode) {
    case 1200:
      if (InterpreterShell.quitGame != nullptr) InterpreterShell.quitGame();
      return;
    case 1201:
      SetProcState2(1, 0, kProcReturnMenu);
      return;
    case 1202:
      SetProcState2(1, 1, kProcReturnMenu);
      return;
    case 1203:
      SetProcState2(0, 0, kProcReturnMenu);
      return;
    case 1204:
    case 1205:
      SetProcState1(opcode - 1204, kProcReturnSelPoint);
      return;
    case 1210:
    case 1217:
      RequestCancelCall(opcode == 1210 ? 0 : 1);
      return;
    case 1211:
    case 1212:
      SetItemOrMenu(rec, opcode == 1211 ? 1 : 0);
      return;
    case 1213:
      ReadSysCmdParams(rec, "$");
      if (CommandParams[0].value >= 0 && CommandParams[0].value < kSysComItems) {
        block.sysComState[CommandParams[0].value] = 2;
      }
      return;
    case 1214:
      if (CommandHeader.overload == 1) {
        SetStoreRegister(block.sysComUse != 0 ? 1 : 0);
        return;
      }
      ReadSysCmdParams(rec, "$");
      SetStoreRegister(SysComGetStateFromInterpreter(CommandParams[0].value));
      return;
    case 1215:
      ReadSysCmdParams(rec, CommandHeader.overload == 1 ? "$$" : "$");
      SysComExecuteFromInterpreter(CommandParams[0].value,
                                   CommandHeader.overload == 1 ? CommandParams[1].value : 0, 1);
      return;
    case 1216:
      ReadSysCmdParams(rec, "$");
      SetStoreRegister(SysComGetValueFromInterpreter(CommandParams[0].value));
      return;
    case 1218:
      RunModalDialog([] { return MovieMethodDlgShowFromInterpreter(0); });
      return;
    case 1260:
      RunModalDialog(MmxDlgShowFromInterpreter);
      return;
    case 1219:
      ResolutionDlgOpenFromInterpreter();
      return;
    case 1220:
      SetStoreRegister(block.autoChoicePointSwitch);
      return;
    case 1221:
    case 1222:
      block.autoChoicePointSwitch = opcode == 1221 ? 1 : 0;
      return;
    case 1230:
      SetSelPoint(true);
      return;
    case 1231:
      if (SpecialCallActive != 0) {
        DebugMsgReport(kSelPointClearHeadline, kSelPointClearInCall, kDebugMsgError,
                       kDebugMsgNoCategory);
        return;
      }
      ChoicePointExists = 0;
      return;
    case 1232:
      SetStoreRegister(ChoicePointExists != 0 ? 1 : 0);
      return;
    case 1250:
    case 1251:
      SetMenuBarPopup(0, opcode == 1250 ? 1 : 0);
      return;
    case 1252:
    case 1253:
      SetMenuBarPopup(1, opcode == 1252 ? 1 : 0);
      return;
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
