// What the layers below read from above once start-up has installed the engine's answers.
#include "shell/engine_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "config/gameexe_program.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_hooks.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "whole_run.h"

namespace sf {
namespace {

class ObjEngineHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    ClearCallSwitches();
    SkipActive = 0;
    InstallEngineHooks();
  }
  void TearDown() override {
    SpecialCallActive = 0;
    MsgWinsHidden = 0;
    SkipActive = 0;
    ExcallFreezeFlag = 0;
    SetMsgWinHiddenFlag(0);
    ClearCallSwitches();
    ClearSaveStateBlock(LiveStateBlock);
    ResetObjHooks();
    ResetMsgWinHooks();
  }
};

TEST_F(ObjEngineHooksTest, BackgroundSlotsAreTheSidesOwn) {
  LiveStateBlock.haikeiSlotSettings[1] = {};
  LiveStateBlock.haikeiSlotSettings[1].inUse = 1;
  LiveStateBlock.haikeiSlotSettings[1].x = -7;
  LiveStateBlock.haikeiSlotSettings[1].y = 12;
  int x = 0, y = 0;
  EXPECT_EQ(ObjEngine.backgroundSlot(0, &x, &y), 0);
  EXPECT_EQ(ObjEngine.backgroundSlot(1, &x, &y), 1);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 12);
  int32_t words[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  ObjEngine.layerQuakeOffsets(0, words);
  for (int32_t w : words) EXPECT_EQ(w, 0);  // no layer shakes: every word written
}

TEST_F(ObjEngineHooksTest, CallSwitchesHideObjectsOnlyDuringASpecialCall) {
  SetCallObjectSwitches(3, 5, 1);
  EXPECT_EQ(ObjEngine.objectHidden(4), 0);
  SpecialCallActive = 1;
  EXPECT_EQ(ObjEngine.objectHidden(4), 1);
  EXPECT_EQ(ObjEngine.objectHidden(6), 0);
  EXPECT_EQ(ObjEngine.objectHidden(-1), 0);
  EXPECT_EQ(ObjEngine.objectHidden(kCallObjectSwitches), 0);
}

TEST_F(ObjEngineHooksTest, PutAwayWindowsAndTheSkip) {
  EXPECT_EQ(ObjEngine.windowsPutAway(), 0);
  MsgWinsHidden = 1;
  EXPECT_EQ(ObjEngine.windowsPutAway(), 1);
  MsgWinsHidden = 0;
  PushProcState(kProcFullScreenMsgBk, nullptr);
  EXPECT_EQ(ObjEngine.windowsPutAway(), 1);
  SetProcState(kProcEvent, nullptr);
  EXPECT_EQ(ObjEngine.windowsPutAway(), 0);
  SetMsgWinHiddenFlag(1);  // the windows hidden for a special call or an EX call
  EXPECT_EQ(ObjEngine.windowsPutAway(), 1);
  EXPECT_EQ(ObjEngine.textSkip(), 0);
  SkipActive = 1;
  EXPECT_EQ(ObjEngine.textSkip(), 1);
}

TEST_F(ObjEngineHooksTest, FreezeAndSwitchGroupsComeFromTheScenario) {
  EXPECT_EQ(ObjEngine.animationFrozen(), 0);
  ExcallFreezeFlag = 1;
  EXPECT_EQ(ObjEngine.animationFrozen(), 1);
  // Groups 1 and 2 are the first two setting-effect switches; no other group has one.
  LiveStateBlock.settingEffect[0] = 1;
  LiveStateBlock.settingEffect[1] = 0;
  LiveStateBlock.settingEffect[2] = 1;
  EXPECT_EQ(ObjEngine.switchGroupFlag(1), 1);
  EXPECT_EQ(ObjEngine.switchGroupFlag(2), 0);
  EXPECT_EQ(ObjEngine.switchGroupFlag(3), 0);
  EXPECT_EQ(ObjEngine.switchGroupFlag(0), 0);
}

// The frame buttons follow the scenario's switches and the states it gives the extra buttons.
TEST_F(ObjEngineHooksTest, FrameButtonsAndModeIconsFollowTheScenariosSwitches) {
  LiveStateBlock.windowButtonUse[kWindowButtonAutoMode] = 1;
  EXPECT_EQ(MsgWinEngine.buttonSwitchOn(kWindowButtonAutoMode), 1);
  LiveStateBlock.windowButtonUse[kWindowButtonAutoMode] = 0;
  EXPECT_EQ(MsgWinEngine.buttonSwitchOn(kWindowButtonAutoMode), 0);
  EXPECT_EQ(MsgWinEngine.buttonSwitchOn(-1), 0);
  EXPECT_EQ(MsgWinEngine.buttonSwitchOn(kWindowButtonSlots), 0);
  LiveStateBlock.windowButtonMode[kWindowButtonExtra0 + 2] = 5;
  EXPECT_EQ(MsgWinEngine.extraButtonState(2), 5);
  EXPECT_EQ(MsgWinEngine.extraButtonState(0), 0);
  EXPECT_EQ(MsgWinEngine.extraButtonState(kWindowButtonExtraCount), 0);
  // The mode icons' show switches, one per icon.
  LiveStateBlock.modeIcon0 = 0;
  LiveStateBlock.modeIcon1 = 1;
  EXPECT_EQ(MsgWinEngine.modeIconSwitch(0), 0);
  EXPECT_EQ(MsgWinEngine.modeIconSwitch(1), 1);
}

// The key-wait cursors are the scenario's: a number it sets outside the images shows none.
TEST_F(ObjEngineHooksTest, KeyWaitCursorsAreTheScenariosChoice) {
  LiveStateBlock.keyWaitRCursor = 3;
  LiveStateBlock.keyWaitPCursor = 7;
  EXPECT_EQ(MsgWinEngine.keyWaitCursorNo(0), 3);
  EXPECT_EQ(MsgWinEngine.keyWaitCursorNo(1), 7);
  KeyWaitCursor.shown = 1;
  LiveStateBlock.keyWaitRCursor = 40;
  PlaceKeyWaitCursor(0, 0);
  EXPECT_EQ(KeyWaitCursor.shown, 0);
}

// The button choices read the running choice: the item numbers under the pointer and pressed,
// whether a button choice waits in SEL or its decision, and the special call's hiding switch.
TEST_F(ObjEngineHooksTest, ButtonChoicesReadTheRunningChoice) {
  SelList& list = CurrentSelList;
  list.count = 3;
  MemAlloc(list.items, 3 * static_cast<int>(sizeof(SelItem)), "TEST_SEL");
  for (int i = 0; i < 3; ++i) list.Items()[i].value = 20 + i;
  list.window = -1;
  list.highlight = 2;
  list.pressed = -2;
  int hovered = 0, pressed = 0;
  MsgWinEngine.selHoveredPressed(&hovered, &pressed);
  EXPECT_EQ(hovered, 22);
  EXPECT_EQ(pressed, -2);
  EXPECT_EQ(MsgWinEngine.activeSelWindow(), -1);
  FreeSelList(&list);

  struct Case {
    int kind, state, wait;
  };
  for (const Case& c :
       {Case{kSelCmdButton, kProcSel, 1}, Case{kSelCmdButton, kProcBtnSelDesideAnm, 2},
        Case{kSelCmdButton, kProcEvent, 0}, Case{kSelCmdOwnWindow, kProcSel, 0}}) {
    SelCmdKind = c.kind;
    LiveStateBlock.procState.state = c.state;
    EXPECT_EQ(MsgWinEngine.btnChoiceWait(), c.wait) << c.kind << " " << c.state;
  }
  CallSwitches.selBtn = 1;
  EXPECT_EQ(MsgWinEngine.choicesHiddenForCall(), 1);
  MsgBkBrowse.position = 3;
  EXPECT_EQ(MsgWinEngine.backlogDistance(), 3);
  MsgBkBrowse.position = 0;
}

// The program's own start-up fills every entry the game tells the debugger through: an empty
// one would cut a window off from the game without a word.
InterpreterDebuggerHooks debuggerHooksSeen = {};

void SeeDebuggerHooks(const char* step) {
  if (std::strcmp(step, "ReleaseVoiceCaches") == 0) debuggerHooksSeen = InterpreterDebugger;
}

TEST(DebuggerHooksRun, StartUpInstallsEveryEntry) {
  InterpreterDebugger = {};
  debuggerHooksSeen = {};
  test::GameFolder game({"#CAPTION=\"HOOKS\"", "#SEEN_START=1"});
  test::AddWaitingScene(game);
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, 20, SeeDebuggerHooks, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();

  // Every entry is a function pointer of the same size, so the record reads as a row of them.
  std::array<std::uintptr_t, sizeof(InterpreterDebuggerHooks) / sizeof(std::uintptr_t)> entries;
  static_assert(sizeof entries == sizeof(InterpreterDebuggerHooks));
  std::memcpy(entries.data(), &debuggerHooksSeen, sizeof entries);
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_NE(entries[i], 0u) << "entry " << i;
}

}  // namespace
}  // namespace sf
