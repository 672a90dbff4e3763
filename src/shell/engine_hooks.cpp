#include "shell/engine_hooks.h"

#include <cstdint>
#include <cstring>

#include "audio/system_se.h"
#include "base/debug_log.h"
#include "config/gameexe_config.h"
#include "debugger/debug_msg_window.h"
#include "debugger/debug_window.h"
#include "interpreter/far_call.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"

namespace sf {
namespace {

// The scene is the first field of the interpreter's InterpContext.
void InterpreterPosition(int* scene, int* line) {
  std::int32_t current;
  std::memcpy(&current, LiveStateBlock.interpContext, sizeof current);
  *scene = current;
  *line = LiveStateBlock.currentLine;
}

bool ScenarioSuppressesNotes() {
  return LiveStateBlock.debugMsgSuppression[0] != 0 || LiveStateBlock.debugMsgSuppression[1] != 0;
}

bool SpecialCallRuns() { return SpecialCallActive != 0; }
bool InterruptCallRuns() { return InterruptCallActive != 0; }
int LogKeepCount() { return Gameexe.debug.messageLog; }
bool MessageWindowOpen() { return DebugWindowTable[kDebugWindowSlotMessages] != 0; }

}  // namespace

void InstallEngineHooks() {
  DebugMsgEngine = {
      InterpreterPosition, ScenarioSuppressesNotes, SpecialCallRuns,      InterruptCallRuns,
      LogKeepCount,        MessageWindowOpen,       DebugMsgWindowAddRow, PlaySystemSe};
}

}  // namespace sf
