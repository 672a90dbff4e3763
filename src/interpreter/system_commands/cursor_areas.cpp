/*
 * Carries out the cursor-area opcodes 1600 to 1620: loading and freeing the area map, switching it
 * on and off, asking which area lies at a point, and entering the wait state. The map is reached
 * through the shell's hooks, which are tested for null before each call here, while the on/off
 * switch sits in LiveStateBlock. Leaving the areas by 1601 or 1603 also selects the scenario's
 * cursor again.
 */
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"

namespace sf {
namespace {

void FreeMap() {
  if (InterpreterShell.freeCursorArea != nullptr) InterpreterShell.freeCursorArea();
}

void RestartIdleTime() {
  if (InterpreterShell.restartCursorIdleTime != nullptr) InterpreterShell.restartCursorIdleTime();
}

// The scenario's mouse cursor chosen again: an area's own cursor may have been showing.
void SelectCursorAgain() { SelectMouseCursorFromInterpreter(LiveStateBlock.mouseCursorNumber, 1); }

}  // namespace

void ExecSysCmd1600(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  // 1610 has two overloads, a given point or the mouse; the other opcodes accept overload 0 alone.
  const bool listed = opcode == 1610 ? overload <= 1 : overload == 0;
  if (!listed) {
    UnhandledCommandFlag = 1;
    return;
  }
  switch (opcode) {
    case 1600:
      ReadSysCmdParams(rec, "S");
      FreeMap();
      if (InterpreterShell.reloadCursorArea != nullptr) {
        InterpreterShell.reloadCursorArea(CommandParams[0].Text());
      }
      return;
    case 1601:
      FreeMap();
      SelectCursorAgain();
      return;
    case 1602:
      LiveStateBlock.cursorAreaEnabled = 1;
      return;
    case 1603:
      LiveStateBlock.cursorAreaEnabled = 0;
      SelectCursorAgain();
      return;
    case 1610:
      if (overload == 0) {
        ReadSysCmdParams(rec, "$$");
        // Without the hook the answer is -3.
        SetStoreRegister(
            InterpreterShell.cursorAreaAt != nullptr
                ? InterpreterShell.cursorAreaAt(CommandParams[0].value, CommandParams[1].value)
                : -3);
      } else {
        SetStoreRegister(CursorAreaAtMouse);
      }
      RestartIdleTime();
      return;
    case 1620: {
      RestartIdleTime();
      RequestKeyResetFromInterpreter();
      LiveStateBlock.cursorAreaEnabled = 1;
      // Cleared before the wait starts, so that a press left from earlier does not answer it.
      CursorAreaPress = kNoCursorAreaPress;
      // The current state is pushed before the wait takes its place.
      PushCurrentProcState();
      const ProcParams cleared{};
      SetProcState(kProcCursorAreaWait, &cleared);
      return;
    }
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf
