/*
 * Sets up and runs single interpreter commands for the command tests. SetUp puts the interpreter's
 * global state into a known start and replaces shell hooks with counters; a test then builds
 * bytecode with Command, runs it through Exec and reads the live globals through the short
 * accessors. TearDown frees what commands may have left behind. SaveGameCommandTest wraps both
 * steps with a save folder, a game configuration and a cleared save point.
 */
#include "interpreter/command_fixture.h"

#include <cstddef>
#include <cstring>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/waits.h"
#include "shell/engine_hooks.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "text/msg_windows.h"

namespace sf::test {

// Static, because the hooks that write them are lambdas without captures. They outlive each test,
// so SetUp resets them.
int CommandTest::keyResets = 0;
int CommandTest::titleUpdates = 0;
std::vector<int> CommandTest::frameWaits;

// Builds one command: the head from Cmd8, then the parameter list if there is one. A negative argc
// means the number of params; any other value is written as given, even when it differs from the
// list.
std::string Command(int type, int module, int opcode,
                    std::initializer_list<std::string_view> params, int overload, int argc) {
  const int count = argc >= 0 ? argc : static_cast<int>(params.size());
  std::string bytes = Cmd8(type, module, opcode, count, overload);
  if (params.size() != 0) bytes += ParamList(params);
  return bytes;
}

std::int32_t Sr() { return LiveStateBlock.localVars.storeRegister; }
int State() { return CurrentProcState(); }
const WaitTimer& TimeWaitTimer() { return ActiveWaitTimers.timers[kTimeWaitTimer]; }
TimerEntry& Timer(int set, int n) { return LiveTimerTable.sets[set][n]; }
AnimValue& Counter(int set, int c) { return LiveCounterTable.sets[set][c]; }
std::int32_t BankA(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

void CommandTest::SetUp() {
  MemStartUp();
  DebugMsgRingInit();
  ClearSaveStateBlock(LiveStateBlock);
  for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  LiveStateBlock.procState.state = kProcEvent;
  WaitClock = 1000;
  AnimClock = 5000;
  ResetTimersAndCounters();
  ActiveWaitTimers = {};
  CountWait = {};
  DebugModeFlag = 0;
  SkipTimeWaits = InterruptCallActive = TimerStartSyncFlag = 0;
  MsgPageCharCount = 0;
  MsgTextStartTime = 0;
  UnhandledCommandFlag = 0;
  keyResets = titleUpdates = 0;
  frameWaits.clear();
  InterpreterShell.requestKeyReset = [] { ++keyResets; };
  InterpreterShell.updateWindowTitle = [] { ++titleUpdates; };
  InterpreterShell.requestFrameWait = [](int ms) { frameWaits.push_back(ms); };
  InstallInterpreterSysMenuHooks();
}

void CommandTest::TearDown() {
  InterpreterShell = {};
  InterpreterSysMenu = {};
  FreeQueuedText(LiveSceneRecord);
  ReleaseSceneImage();
  FreeSStrVars();
  for (int i = 0; i < kStrBankSize; ++i) WriteStrVar(i, nullptr, kVarBankM);
  ResetTimersAndCounters();
  FreeFsMsgBk();  // the full-screen backlog's page collected
  FreeAllMsgWins();
  ClearSaveStateBlock(LiveStateBlock);
  DebugModeFlag = 0;
  SkipTimeWaits = InterruptCallActive = TimerStartSyncFlag = 0;
  MsgPageCharCount = 0;
  UnhandledCommandFlag = 0;
  DebugMsgRingFree();
  // Comes last, so that memory released above isn't still counted as held.
  MemReportLeaks();
}

// Runs one command as the whole of scene 1. The parameters are freed after dispatch, so tests must
// look at the state the command changed and not at CommandParams. The cursor has to end exactly
// past the bytes, so a command that moves it elsewhere fails here, as does one that leaves a
// parameter unread.
void CommandTest::Exec(const std::string& bytes) {
  InstallSceneImage(1, bytes);
  LiveSceneRecord.cur = LiveSceneRecord.bytecode;
  DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
  FreeCommandParams(kCommandParamCount, CommandParams);
  EXPECT_EQ(LiveSceneRecord.cur - LiveSceneRecord.bytecode,
            static_cast<std::ptrdiff_t>(bytes.size()))
      << "the command's parameters were not all read";
}

// Drops pushed states too, so that another command can run from the event state in the same test.
void CommandTest::BackToEvent() {
  LiveStateBlock.procStack.count = 0;
  LiveStateBlock.procState.state = kProcEvent;
}

void SaveGameCommandTest::SetUp() {
  CommandTest::SetUp();
  std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  game_.UseAsSaveFolder();
  GameexeRebuild(Gameexe.program);
  std::strcpy(Gameexe.program.caption, "Lantern Road");
  ClearSaveHeaderCache();
  ClearSaveStateBlock(SavePointImage);
}

// Undoes the save setup before the base TearDown, so that SavePointImage is already cleared when
// the leak report runs.
void SaveGameCommandTest::TearDown() {
  ClearSaveStateBlock(SavePointImage);
  ClearSaveHeaderCache();
  GameexeRebuild(Gameexe.program);
  std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  CommandTest::TearDown();
}

}  // namespace sf::test
