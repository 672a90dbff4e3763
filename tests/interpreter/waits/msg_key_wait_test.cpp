#include "interpreter/waits/msg_key_wait.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/koe_player.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "base/text_refresh.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_record.h"
#include "support/key_frames.h"
#include "text/koe_replay_icons.h"
#include "text/msg_backlog.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/text_images.h"
#include "text/text_resources.h"
#include "text/waku_images.h"

namespace sf {
namespace {

constexpr int kSkipButton = 13;
constexpr int kAutoButton = 14;

class MsgKeyWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.skipAllowed = LiveStateBlock.skipEnabled = LiveStateBlock.ctrlSkipEnabled = 1;
    // Every window button enabled, as the configuration starts them.
    std::fill(std::begin(LiveStateBlock.windowButtonUse), std::end(LiveStateBlock.windowButtonUse),
              1);
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    FreeMsgBk();
    FreeFsMsgBk();  // the full-screen backlog's page collected
    FreeAllMsgWins();
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
    MemReportLeaks();
  }

  static void ResetAll() {
    ResetInput();
    SystemSave.clickSkipsDim = SystemSave.noDimAnimation = 0;
    MessageSpeedMode = 0;
    SystemSave.skipUnread = SystemSave.autoMode = SystemSave.wheelDownReads = 0;
    SystemSave.autoReadSkip = 0;
    SkipSwitches = {};
    Hover = {};
    ButtonSets[0] = ButtonSets[1] = {};
    AutoMode = {};
    MsgBkBrowse = {};
    MsgBkCounts = {};
    ActiveWaitTimers = {};
    AutoModeHold = AutoTimerRestart = KoeHoldFlag = KoeOnlyMark = 0;
    SkipKeyWaits = MsgPageCharCount = MsgWinUiMode = MsgWinsHidden = MsgKeyPhase = 0;
    SpecialCallActive = SpecialCallDeferred = SpecialCallPending = 0;
  }

  // A message key wait entered from EVENT now.
  static void EnterKeyWait() {
    PushCurrentProcState();
    SetProcState(kProcMsgKeyWait, nullptr);
  }
  // The player's auto mode: 100 ms per character and 500 ms on top; the mouse has rested.
  static void AutoModeOn() {
    SystemSave.autoMode = 1;
    SystemSave.autoModeCharTime = 100;
    SystemSave.autoModeBaseTime = 500;
    LiveStateBlock.sysComState[13] = 1;
    AutoMode.lastMove = WaitClock - 1000;
  }
  // The text printer's start of a message of `chars` characters at the current clock.
  static void MessageStarts(int chars) {
    MsgPageCharCount = chars;
    AutoMode.start = WaitClock;
    AutoMode.textPartDone = 0;
    AutoMode.messageStart = 1;
  }
  static void ReleaseDecide() { test::PlantKeys({{kKeyDecide, test::KeyFrame::kReleased}}); }
  static void HoldDecide() { test::PlantKeys({{kKeyDecide, test::KeyFrame::kHeld}}); }
};

TEST_F(MsgKeyWaitTest, LaterEndRulesOverrideEarlierOnes) {
  struct Case {
    bool timeOut, carried, voiceEnded, skip, click;
    int reason;
  };
  const Case cases[] = {
      {true, false, false, false, false, kKeyWaitByTimeOut},
      {true, true, false, false, false, kKeyWaitByCarriedVoice},
      {false, true, true, false, false, kKeyWaitByVoiceEnd},
      {false, false, true, true, false, kKeyWaitBySkip},
      {true, true, true, true, true, kKeyWaitByKey},
      {false, false, false, false, false, kKeyWaitGoesOn},
  };
  for (const Case& c : cases) {
    ResetAll();
    WriteBlockInt(LiveStateBlock, 1552, c.timeOut ? 1 : 0);
    WriteBlockInt(LiveStateBlock, 1556, 1000);
    ActiveWaitTimers.timers[kMessageKeyLimitTimer] = {WaitClock - 1000, 1000, 0};
    AutoMode.carriedVoice = c.carried ? 1 : 0;
    KoeOnlyMark = c.voiceEnded ? 1 : 0;
    SkipKeyWaits = c.skip ? 1 : 0;
    if (c.click) ReleaseDecide();
    EXPECT_EQ(TestMsgKeyWaitEnd(), c.reason) << c.reason;
  }
}

TEST_F(MsgKeyWaitTest, ATimeOutBelow60000MsIsAppliedAndLongerOnesAreNot) {
  WriteBlockInt(LiveStateBlock, 1552, 1);
  WriteBlockInt(LiveStateBlock, 1556, 1);
  for (int target : {59999, 60000}) {
    ActiveWaitTimers.timers[kMessageKeyLimitTimer] = {WaitClock, target, 0};
    WaitClock += target - 1;
    EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn) << target;
    WaitClock += 1;
    EXPECT_EQ(TestMsgKeyWaitEnd(), target == 59999 ? kKeyWaitByTimeOut : kKeyWaitGoesOn) << target;
  }
}

TEST_F(MsgKeyWaitTest, AutoModeWaitsForTheTextAndThenTheExtraTime) {
  struct Case {
    int chars;
    int firstFrameAfter;  // ms from the first character to the first frame of the wait
    int endsAfter;        // ms from the first character
  };
  const Case cases[] = {
      {3, 0, 700 + 500},    // three characters count as seven
      {12, 0, 1200 + 500},  // longer text counts as it is
      {3, 900, 900 + 500},  // text that took longer than its reading time: extra time only
      {0, 0, 500},          // no text: extra time only
  };
  for (const Case& c : cases) {
    ResetAll();
    AutoModeOn();
    const int t0 = WaitClock;
    MessageStarts(c.chars);
    WaitClock = t0 + c.firstFrameAfter;
    EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn) << c.chars << " " << c.firstFrameAfter;
    WaitClock = t0 + c.endsAfter - 1;
    EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn) << c.chars << " " << c.firstFrameAfter;
    WaitClock = t0 + c.endsAfter;
    EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitByAutoMode) << c.chars << " " << c.firstFrameAfter;
  }
}

TEST_F(MsgKeyWaitTest, AutoModeWaitsForTheMouseToRestAndNoButtonHeld) {
  AutoModeOn();
  MessageStarts(0);
  TestMsgKeyWaitEnd();
  WaitClock += 500;
  PlaceGameCursor(10, Input.gameMouseY);  // moved: 700 ms of rest from here
  EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn);
  WaitClock += 699;
  EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn);
  WaitClock += 1;
  TakeMouseButtonsHeld(1, 0);
  EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn);
  TakeMouseButtonsHeld(0, 0);
  EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitByAutoMode);
  // A voice still holding, or the hold of the scenario, keeps the wait.
  KoeHoldFlag = 1;
  EXPECT_EQ(TestMsgKeyWaitEnd(), kKeyWaitGoesOn);
}

TEST_F(MsgKeyWaitTest, AClickHeldOverAButtonKeepsTheWait) {
  EnterKeyWait();
  AutoModeOn();
  MessageStarts(0);
  StepMsgKeyWait();
  WaitClock += 1000;
  Hover = {kHoverFrameBtn, 2, 0};
  HoldDecide();
  StepMsgKeyWait();
  EXPECT_EQ(CurrentProcState(), kProcMsgKeyWait);
  test::PlantKeys({});
  StepMsgKeyWait();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

TEST_F(MsgKeyWaitTest, AButtonActsOnlyOnAReleaseOverTheIdItsPressBeganOn) {
  struct Case {
    int pressOn;  // hovered id in the press frame, -1 none
    int releaseOn;
    int toggled;
  };
  for (const Case& c : {Case{kSkipButton, -1, 0}, Case{-1, kSkipButton, 0},
                        Case{kAutoButton, kSkipButton, 0}, Case{kSkipButton, kSkipButton, 1}}) {
    ResetAll();
    auto hover = [](int id) {
      Hover = id < 0 ? HoverRecord{} : HoverRecord{kHoverFrameBtn, id, 0};
    };
    hover(c.pressOn);
    HoldDecide();
    PollWaitInput(0);
    hover(c.releaseOn);
    ReleaseDecide();
    const int taken = PollWaitInput(0);
    EXPECT_EQ(SkipSwitches.readSkipMode, c.toggled) << c.pressOn << " -> " << c.releaseOn;
    EXPECT_EQ(taken, c.toggled ? kPollSkipToggled : kPollTookNothing);
    EXPECT_EQ(SystemSave.autoMode, 0);
  }
}

// A press on a window's move button starts the move; while the button is held each frame's state
// step moves the window with the mouse, and the release ends the drag and the move state.
TEST_F(MsgKeyWaitTest, TheMoveButtonDragsTheWindowUntilTheRelease) {
  MsgWinSettings& settings = Gameexe.windows.msgWin[0];
  struct Restore {
    MsgWinSettings& settings;
    const MsgWinSettings saved;
    ~Restore() { settings = saved; }
  } restore{settings, settings};
  settings.configured = 1;
  settings.buttonUse[kWindowButtonMove] = 1;
  InitMsgWin(0);
  UpdateAllMsgWinGeometry();
  const MsgWinRectXYWH& outer = MsgWinWorks[0].layout.frame.outer;
  ASSERT_GT(outer.w, 0);
  const int startX = outer.x, startY = outer.y;
  EnterKeyWait();
  TakeCursorPosition(0, 0, 100, 300);
  Hover = {kHoverFrameBtn, kWindowButtonMove, 0};
  HoldDecide();
  EXPECT_EQ(PollWaitInput(1), kPollMoveStarted);
  EXPECT_EQ(CurrentProcState(), kProcMessWindMove);
  EXPECT_EQ(MsgWinWorks[0].dragState, 1);

  // The key frames start from a key reset, so the mouse is set after them.
  HoldDecide();
  TakeMouseButtonsHeld(1, 0);
  TakeCursorPosition(0, 0, 110, 250);
  StepProcState();
  EXPECT_EQ(CurrentProcState(), kProcMessWindMove);
  EXPECT_EQ(outer.x, startX + 10);
  EXPECT_EQ(outer.y, startY - 50);

  ReleaseDecide();
  TakeMouseButtonsHeld(0, 0);
  StepProcState();
  EXPECT_EQ(MsgWinWorks[0].dragState, 0);
  EXPECT_EQ(CurrentProcState(), kProcMsgKeyWait);
  EXPECT_EQ(outer.x, startX + 10) << "the window stays where it was left";
}

TEST_F(MsgKeyWaitTest, ThePollTakesNothingDuringASpecialCall) {
  SpecialCallActive = 1;
  Hover = {kHoverFrameBtn, kAutoButton, 0};
  HoldDecide();
  PollWaitInput(1);
  ReleaseDecide();
  EXPECT_EQ(PollWaitInput(1), kPollTookNothing);
  EXPECT_EQ(SystemSave.autoMode, 0);
  SpecialCallActive = 0;
}

int mouseActionChecks = 0;
int StartAMouseActionCall() {
  ++mouseActionChecks;
  return 1;
}

TEST_F(MsgKeyWaitTest, AMouseActionAreaIsCheckedOnlyAwayFromTheButtons) {
  InterpreterShell.checkMouseActionAreas = StartAMouseActionCall;
  mouseActionChecks = 0;
  EXPECT_EQ(PollWaitInput(0), kPollTookNothing);  // only the full poll of the waits
  EXPECT_EQ(PollWaitInput(1), kPollMouseActionCall);
  Hover = {kHoverFrameBtn, 2, 0};
  EXPECT_EQ(PollWaitInput(1), kPollTookNothing);
  EXPECT_EQ(mouseActionChecks, 1);
  InterpreterShell.checkMouseActionAreas = nullptr;
}

// Also the window of a page's key wait, whose text waits for the next page's clear.
TEST_F(MsgKeyWaitTest, TheSpaceKeyHidesAnOpenWindow) {
  MsgWinMarkHoldsText(0);
  MsgWinStates[0].pageEndPending = 1;
  test::PlantKeys({{kKeySpace, test::KeyFrame::kReleased}});
  EXPECT_EQ(PollWaitInput(1), kPollTookNothing);  // not open: nothing on the screen
  MsgWinWorks[0].wakuDisp.show = 1;
  test::PlantKeys({{kKeySpace, test::KeyFrame::kReleased}});
  EXPECT_EQ(PollWaitInput(1), kPollWindowsHidden);
  EXPECT_EQ(CurrentProcState(), kProcMessWindErase);
  EXPECT_EQ(MsgWinsHidden, 1);
  MsgWinsHidden = 0;
}

TEST_F(MsgKeyWaitTest, TheSpaceKeyHidesAnObjectThatHidesWithTheWindows) {
  test::PlantKeys({{kKeySpace, test::KeyFrame::kReleased}});
  EXPECT_EQ(PollWaitInput(1), kPollTookNothing);  // nothing on the screen to hide
  const ObjectRecord kept = ObjRecords[0][0];
  Gameexe.tables.objectSettings[0].spaceKey = 1;
  ObjRecords[0][0].type = kObjFilter;
  ObjRecords[0][0].params.disp = 1;
  test::PlantKeys({{kKeySpace, test::KeyFrame::kReleased}});
  EXPECT_EQ(PollWaitInput(1), kPollWindowsHidden);
  EXPECT_EQ(CurrentProcState(), kProcMessWindErase);
  Gameexe.tables.objectSettings[0] = {};
  ObjRecords[0][0] = kept;
}

TEST_F(MsgKeyWaitTest, HiddenWindowsComeBackOnARelease) {
  EnterMsgWinErase();
  EXPECT_EQ(CurrentProcState(), kProcMessWindErase);
  EXPECT_EQ(MsgWinsHidden, 1);
  EXPECT_EQ(MsgWinUiMode, 1);
  test::PlantKeys({{kKeySpace, test::KeyFrame::kHeld}});
  StepMsgWinErase();
  EXPECT_EQ(CurrentProcState(), kProcMessWindErase);
  test::PlantKeys({{kKeySpace, test::KeyFrame::kReleased}});
  StepMsgWinErase();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(MsgWinsHidden, 0);
  EXPECT_EQ(MsgWinUiMode, 0);
  EXPECT_EQ(Input.keyFullResetRequest, 1);
}

TEST_F(MsgKeyWaitTest, TheBacklogOpensAtTheNewestPageAndPagesUpTo999) {
  WriteBlockInt(LiveStateBlock, 1572, 1);
  // With nothing stored Page Up only resets the keys.
  test::PlantKeys({{kKeyPageUp, test::KeyFrame::kReleased}});
  EXPECT_EQ(PollWaitInput(1), kPollTookNothing);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(Input.keyFullResetRequest, 1);

  struct Case {
    int entries;
    int lastPosition;
  };
  for (const Case& c : {Case{3, 3}, Case{1500, kMsgBkMaxPosition}}) {
    ResetAll();
    LiveStateBlock.procStack.count = 0;
    LiveStateBlock.procState.state = kProcEvent;
    MsgBkCounts.entries = c.entries;
    test::PlantKeys({{kKeyPageUp, test::KeyFrame::kReleased}});
    EXPECT_EQ(PollWaitInput(1), kPollBacklogOpened);
    EXPECT_EQ(CurrentProcState(), kProcMessWindMsgBk);
    EXPECT_EQ(MsgBkBrowse.position, 1);
    test::PlantKeys({{kKeyPageUp, test::KeyFrame::kClicked}});
    for (int i = 0; i < 1200; ++i) StepMsgBkWindow();
    EXPECT_EQ(MsgBkBrowse.position, c.lastPosition) << c.entries;
    // Page Down pages back; Escape closes.
    test::PlantKeys({{kKeyPageDown, test::KeyFrame::kClicked}});
    StepMsgBkWindow();
    EXPECT_EQ(MsgBkBrowse.position, c.lastPosition - 1);
    test::PlantKeys({{kKeyCancel, test::KeyFrame::kReleased}});
    StepMsgBkWindow();
    EXPECT_EQ(CurrentProcState(), kProcEvent);
    EXPECT_EQ(MsgBkBrowse.position, 0);
    EXPECT_EQ(MsgWinUiMode, 0);
  }
}

// Window 0 shows a page of one line break whose voice is `voice` (layout byte 7), or none.
void BacklogPage(int voice) {
  MsgWinWork& work = MsgWinWorks[0];
  FreeMsgStore(work.msgStore);
  work.used = work.requested = 1;
  NoteMsgWinTransition(work);
  AppendMsgStoreOfWin(0, 3, 0, 0, 20, 0, 0, 0, -1, -1, 0);
  work.msgStore.records.As<MsgStoreRecord>()[0].voice = voice;
  work.msgStore.records.As<MsgStoreRecord>()[0].voiceLayout = 7;
}

TEST_F(MsgKeyWaitTest, TheVoiceButtonReplaysTheShownPagesFirstVoiceWithItsLayout) {
  InitMsgBk();
  BacklogPage(300);
  MsgBkStoreAll(0);
  BacklogPage(-1);
  EnterMsgBk(0, 0, 0);
  EXPECT_EQ(MsgBkCounts.entries, 1);
  MsgWinWorks[0].wakuDisp.show = 1;
  test::InterpreterFakes.calls.clear();
  Hover = {kHoverFrameBtn, 15, 0};
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kPressed}});
  StepMsgBkWindow();
  EXPECT_EQ(test::InterpreterFakes.calls, std::vector<std::string>{"ReplayKoe 300 7 1"});
  EXPECT_EQ(CurrentProcState(), kProcMessWindMsgBk);
  MsgWinUiMode = 0;
}

// The backlog page lists an icon at its voiced line; the icon under the mouse takes the Hover
// unless another element has it, and a press on it replays its voice.
TEST_F(MsgKeyWaitTest, APressOnAReplayIconReplaysItsVoice) {
  InitMsgBk();
  MemAlloc(KoeReplayIcons.image.block, 16, "KOEICON");
  KoeReplayIcons.width = KoeReplayIcons.height = 8;
  BacklogPage(300);
  MsgBkStoreAll(0);
  BacklogPage(-1);
  EnterMsgBk(0, 0, 0);
  ASSERT_EQ(KoeReplayIcons.count, 1);
  MsgWinWorks[0].wakuDisp.show = 1;
  BuildMsgWinOrder();
  int x = 0, y = 0, pair = 0;
  KoeReplayIconPos(KoeReplayIcons.entries[0], &x, &y, &pair);
  PlaceGameCursor(x + 7, y + 7);
  Hover = {kHoverSysBtn, 3, -1};
  HitTestKoeReplayIcons();
  EXPECT_EQ(Hover.kind, kHoverSysBtn);
  EXPECT_EQ(KoeReplayIcons.hovered, -1);
  Hover = {};
  HitTestKoeReplayIcons();
  EXPECT_EQ(Hover.kind, kHoverKoeIcon);
  EXPECT_EQ(Hover.id, 0);
  test::InterpreterFakes.calls.clear();
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kPressed}});
  StepMsgBkWindow();
  EXPECT_EQ(test::InterpreterFakes.calls, std::vector<std::string>{"ReplayKoe 300 7 1"});
  EXPECT_EQ(CurrentProcState(), kProcMessWindMsgBk);
  MsgWinUiMode = 0;
  FreeKoeReplayIcon();
}

TEST_F(MsgKeyWaitTest, TheBacklogWindowsBoxesAndTheDragStartReachTheHover) {
  // The backlog state as the engine's hooks tell it to the text.
  MsgWinEngine.msgBkState = [] {
    const int state = CurrentProcState();
    return state == kProcMessWindMsgBk ? 1 : state == kProcMessWindMsgBkMove ? 2 : 0;
  };
  const int screenWidth = Gameexe.early.screenWidth, screenHeight = Gameexe.early.screenHeight;
  Gameexe.early.screenWidth = 640;
  Gameexe.early.screenHeight = 480;
  InitMsgBk();
  BacklogPage(-1);
  MsgBkStoreAll(0);
  BacklogWindowConfig& c = Gameexe.choices.backlogWindow;
  MsgBkWindow.image.block.handle = 1;  // a window is held: its boxes answer
  MsgBkWindow.cellWidth = MsgBkWindow.cellHeight = 20;
  MsgBkWindow.x = 100;
  MsgBkWindow.y = 50;
  WriteBlockInt(LiveStateBlock, 1572, 1);
  EnterMsgBk(0, 0, 0);
  PlaceGameCursor(c.moveBox[0] + 101, c.moveBox[1] + 51);
  ProcessMsgBkWindowInput();
  EXPECT_EQ(Hover.kind, kHoverBacklogWindow);
  EXPECT_EQ(Hover.id, 2);
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kPressed}});
  StepMsgBkWindow();
  EXPECT_EQ(CurrentProcState(), kProcMessWindMsgBkMove);
  // The window follows the mouse from where the drag began.
  PlaceGameCursor(Input.gameMouseX + 30, Input.gameMouseY);
  ProcessMsgBkWindowInput();
  EXPECT_EQ(MsgBkWindow.x, 130);
  MsgBkWindow = {};
  MsgWinUiMode = 0;
  ResetMsgWinHooks();
  Gameexe.early.screenWidth = screenWidth;
  Gameexe.early.screenHeight = screenHeight;
}

TEST_F(MsgKeyWaitTest, AnExCallThatBeganInTheBacklogReturnsIntoIt) {
  InitMsgBk();
  BacklogPage(-1);
  MsgBkStoreAll(0);
  WriteBlockInt(LiveStateBlock, 1572, 1);
  KeepMsgBkOpenAtCall(1);
  ASSERT_EQ(BacklogReopenWanted(), 1);
  RequestBacklogReopen();
  EnterKeyWait();
  EXPECT_EQ(PollWaitInput(1), kPollBacklogOpened);
  EXPECT_EQ(CurrentProcState(), kProcMessWindMsgBk);
  EXPECT_EQ(BacklogReopenWanted(), 0);
  MsgWinUiMode = 0;
}

TEST_F(MsgKeyWaitTest, RepeatedPagingAsksForOneTextRefreshWhenItEnds) {
  MsgBkCounts.entries = 50;
  EnterMsgBk(0, 0, 0);
  TakeTextRefreshRequest();
  // Page Up held long enough to repeat: pages without a refresh.
  test::PlantKeys({{kKeyPageUp, test::KeyFrame::kHeld}});
  bool held[kKeyRecordCount] = {};
  held[kKeyPageUp] = true;
  for (int frame = 0; frame < 3; ++frame) {
    WaitClock += kKeyRepeatDelay + 10;
    BeginKeyUpdate(Input.numLockOn);
    StepKeyRecords(held, static_cast<uint32_t>(WaitClock));
    ASSERT_EQ(KeyState[kKeyPageUp].phase, 3);
    StepMsgBkWindow();
    EXPECT_EQ(MsgBkBrowse.repeat, 1);
  }
  EXPECT_EQ(MsgBkBrowse.position, 4);
  EXPECT_EQ(TakeTextRefreshRequest(), 0);
  test::PlantKeys({{kKeyPageUp, test::KeyFrame::kReleased}});
  StepMsgBkWindow();
  EXPECT_EQ(TakeTextRefreshRequest(), 1);
  test::PlantKeys({});
  StepMsgBkWindow();
  EXPECT_EQ(TakeTextRefreshRequest(), 0);
  MsgWinUiMode = 0;
}

TEST_F(MsgKeyWaitTest, TheSkipButtonShowsWhetherSkippingWouldAct) {
  EXPECT_EQ(IsMsgWinBtnUsable(kSkipButton, 0), 2);  // unread text under the read-only rule
  LiveStateBlock.readTextState = 2;
  EXPECT_EQ(IsMsgWinBtnUsable(kSkipButton, 0), 1);
  LiveStateBlock.readSkipForbidden = 1;
  EXPECT_EQ(IsMsgWinBtnUsable(kSkipButton, 0), 0);
  // The newer-page button only inside the backlog, and not on the newest page.
  EXPECT_EQ(IsMsgWinBtnUsable(4, 0), 0);
  LiveStateBlock.procState.state = kProcMessWindMsgBk;
  MsgBkBrowse.position = 2;
  EXPECT_EQ(IsMsgWinBtnUsable(4, 0), 1);
}

// The frames loaded each frame are those of the windows' own frame numbers; one no window uses
// any more is freed.
TEST_F(MsgKeyWaitTest, TheFramesInUseFollowEachWindowsOwnFrameNumber) {
  Gameexe.windows.msgWin[0].wakuSetNo = 5;
  MsgWinStates[0].wakuMod = 1;
  MsgWinStates[0].wakuNo = 6;
  InitWakuImages();
  LoadUsedWakuSets();
  EXPECT_EQ(WakuImageOf(5, 6)->loaded, 1);
  EXPECT_EQ(WakuImageOf(5, 0)->loaded, 0);
  MsgWinStates[0].wakuNo = 2;
  FreeUnusedWakuSets();
  LoadUsedWakuSets();
  EXPECT_EQ(WakuImageOf(5, 6)->loaded, 0);
  EXPECT_EQ(WakuImageOf(5, 2)->loaded, 1);
  FreeAllWakuImages();
  Gameexe.windows.msgWin[0].wakuSetNo = kWakuSetCount - 1;
}

}  // namespace
}  // namespace sf
