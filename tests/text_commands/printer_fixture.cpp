/*
 * Gives each printer test an empty interpreter state and dismantles it afterwards. SetUp starts
 * memory and the debug log, then clears the live state block, configuration and globals that the
 * printer reads; TearDown frees the windows and the scene image before it reports leaks. A test
 * usually opens window 0, installs bytecode as scene 1 and then steps it with Dispatch or lets Run
 * take it on. The helpers work directly on the live globals, so SetUp has to come before them.
 */
#include "printer_fixture.h"

#include <cstdint>
#include <cstring>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/waits/waits.h"
#include "printer_fakes.h"
#include "support/msg_win_frames.h"
#include "support/scene_image.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"
#include "text_commands/msg_printer.h"
#include "text_commands/msg_speed.h"

namespace sf::test {

namespace {

void ResetPrinterGlobals() {
  MsgWinOpenWait = MsgPageCharCount = 0;
  MsgSpeedBase = MsgSpeedCount = 0;
  MessageSpeed = MessageSpeedMode = 0;
  PendingVoiceReplay = 0;
  SkipSwitches = {};
  // Called after the switches are cleared, so that the skip flags follow the new values and not
  // those of the last test.
  UpdateSkipFlags();
  std::memset(LiveGlobalVars.names, 0, sizeof LiveGlobalVars.names);
}

}  // namespace

void PrinterTest::SetUp() {
  MemStartUp();
  DebugMsgRingInit();
  ClearSaveStateBlock(LiveStateBlock);
  LiveStateBlock.procState.state = kProcEvent;
  GameexeResetWindows(640, 480);
  Gameexe.early.screenWidth = 640;
  Gameexe.early.screenHeight = 480;
  Gameexe.tables.namaeCount = 0;
  PrinterFakes = {};
  ResetPrinterGlobals();
  AnimClock = WaitClock = 1000;
}

void PrinterTest::TearDown() {
  FreeFsMsgBk();  // the full-screen backlog's page collected
  FreeAllMsgWins();
  ReleaseSceneImage();
  GameexeResetWindows(640, 480);
  Gameexe.tables = {};
  ClearSaveStateBlock(LiveStateBlock);
  ResetPrinterGlobals();
  DebugModeFlag = 0;
  DebugMsgRingFree();
  // Last on purpose: what is still allocated after the releases above counts as a leak.
  MemReportLeaks();
}

InterpContext& PrinterTest::Ctx() { return LiveStateBlock.interpContext; }
SceneRecord& PrinterTest::Rec() { return LiveSceneRecord; }
int PrinterTest::Offset() { return static_cast<int>(Rec().cur - Rec().bytecode); }

void PrinterTest::Install(const std::string& bytecode) {
  InstallSceneImage(1, bytecode);
  Rec().cur = Rec().bytecode;
}

void PrinterTest::Run() { RunScriptOpeningWindows(Ctx(), Rec()); }

void PrinterTest::Dispatch() {
  const std::uint8_t* start = Rec().cur;
  DispatchCommand(Ctx(), Rec());
  // An unmoved reader is not enough for a second dispatch; a window must also be animating, or a
  // command that stays put for another reason would run twice.
  if (Rec().cur != start || IsMsgWinAnimating() == 0) return;
  FinishMsgWinOpenClose();
  DispatchCommand(Ctx(), Rec());
}

void PrinterTest::OpenWindow(int cols, int rows) {
  Gameexe.windows.msgWin[0].mojiCnt[0] = cols;
  Gameexe.windows.msgWin[0].mojiCnt[1] = rows;
  InitMsgWin(0);
  MsgWinLayoutValues& layout = MsgWinWorks[0].layout;
  // Set after InitMsgWin, so that the buffer holds exactly cols by rows cells whatever size it had
  // chosen.
  layout.bufWidth = cols * layout.pitchX;
  layout.bufHeight = rows * layout.pitchY;
  // A used window has been opened by the frame step.
  MsgWinWorks[0].used = MsgWinWorks[0].shown = MsgWinWorks[0].requested = 1;
  NoteMsgWinTransition(MsgWinWorks[0]);
  Ctx().msgWindow = 0;
}

void PrinterTest::NoWait() {
  MsgNoWaitHold = 1;
  UpdateSkipFlags();
}

void PrinterTest::AddNamae(const char* name, const char* shown, int mode, int c1, int c2) {
  NamaeEntry& e = Gameexe.tables.namae[Gameexe.tables.namaeCount++];
  std::strcpy(e.name, name);
  std::strcpy(e.shownName, shown);
  e.value[0] = mode;
  e.value[1] = c1;
  e.value[2] = c2;
}

std::string PrinterTest::NewestMessage(bool comment) {
  // The write position is the next slot to fill, so the newest entry lies one before it. Adding
  // the ring size first keeps the index from going negative: position 0 gives the last slot.
  const DebugMsgEntry& e =
      DebugMsgRing
          .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  return comment ? e.comment.Text() : e.message.Text();
}

}  // namespace sf::test
