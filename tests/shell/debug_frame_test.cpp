// The debugger's steps of the frame: the release of the source debugger's hold, the hot keys, the
// debug clock speeds, the hold loop and the debug report.
#include "shell/debug_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/debug_sound_records.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/source/source_debugger.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/waits/msg_key_wait.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "shell/devices.h"
#include "shell/game_system.h"
#include "shell/startup_init.h"
#include "shell/window_proc.h"
#include "shell_fixture.h"
#include "support/game_folder.h"
#include "support/key_frames.h"
#include "support/seen_files.h"
#include "text/fs_msg_backlog.h"
#include "text/msg_store.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

using platform::KeyEvent;

// Each test starts with debug mode on, no hold and the window focused. Keys reach the code in two
// ways: Key sends an event through the platform's queue, and PlantKeys sets the key frames
// directly when a test needs an exact press, hold or release.
class DebugFrameTest : public test::ShellTest {
 protected:
  DebugFrameTest() {
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    // The windows' drawing order as the game's start leaves it (a cleared block would repeat
    // priority 0, which debug mode reports in a box of its own).
    for (int window = 0; window < kMsgWinCount; ++window) MsgWinStates[window].priority = window;
    DebugModeFlag = 1;
    SourceDebuggerHold = 0;
    SystemSave.sourceDebuggerOptions.clickAdvances = 0;
    ResetDebugFrameState();
    ResetDebugSoundRecords();
    std::fill(std::begin(SystemSave.debugOverlayFlags), std::end(SystemSave.debugOverlayFlags), 0);
    // The debug keys do nothing without the focus, so it has to be given before a test sends one.
    Focus(true);
  }
  // Closes the source debugger's window, which the F3 test opens, and clears the hold, the options
  // and the key input, since they are globals that outlive the test.
  ~DebugFrameTest() override {
    CloseDebugWindow(kDebugWindowSlotSource, 0);
    SourceDebuggerHold = 0;
    SourceDebuggerBreakRequested = 0;
    SystemSave.sourceDebuggerOptions.clickAdvances = 0;
    ResetDebugFrameState();
    ResetDebugSoundRecords();
    std::fill(std::begin(SystemSave.debugOverlayFlags), std::end(SystemSave.debugOverlayFlags), 0);
    ClearSaveStateBlock(LiveStateBlock);
    ClearKeyInput(-2);
    DebugMsgRingFree();
  }

  static void Focus(bool on) {
    platform::Event event;
    event.type = on ? platform::EventType::kFocusGained : platform::EventType::kFocusLost;
    Deliver(event);
  }
  // Hands an event to the platform's key state, as the message loop's poll does.
  static void Deliver(const platform::Event& event) {
    // Polling is what updates the key state; the events taken out are thrown away and never reach
    // the window procedure. The loop runs until the queue is empty, so nothing is left over for a
    // later poll.
    platform::headless::PushEvent(event);
    platform::Event taken;
    while (platform::PollEvent(&taken)) {
    }
  }
  static void Key(int vk, bool down) { Deliver(KeyEvent(down, vk)); }
  // One frame's system step after the clock moved ms.
  void Frame(std::uint32_t ms = 16) {
    // The clock moves before the step, so the step already sees the new time.
    clock_.Advance(ms);
    SystemFrameStep();
  }
};

// Ctrl works by being down, not by being pressed: the hold is set anew three times under a single
// press, and every frame releases it.
TEST_F(DebugFrameTest, CtrlHeldReleasesTheHoldEveryFrameUntilItComesUp) {
  Key(platform::kVkControl, true);
  for (int line = 0; line < 3; ++line) {
    SourceDebuggerHold = 1;  // the debugger breaks at every line
    Frame();
    EXPECT_EQ(SourceDebuggerHold, 0) << line;
  }
  Key(platform::kVkControl, false);
  SourceDebuggerHold = 1;
  Frame();
  Frame();
  EXPECT_EQ(SourceDebuggerHold, 1);
  // Without the focus the keys do nothing.
  Focus(false);
  Key(platform::kVkControl, true);
  Frame();
  EXPECT_EQ(SourceDebuggerHold, 1);
}

// Added up, the frames fall at 0, 150, 199, 200, 240, 250, 299 and 300 ms after the press. The
// hold is released at 0, 200, 250 and 300 only, so the frames 1 ms before a step prove that the
// wait is not shorter.
TEST_F(DebugFrameTest, StepKeyStepsAtOnceThenAfter200ThenEvery50) {
  SourceDebuggerHold = 1;
  Key('1', true);
  struct Step {
    std::uint32_t ms;  // clock moves before the frame
    int released;
  } steps[] = {{0, 1}, {150, 0}, {49, 0}, {1, 1}, {40, 0}, {10, 1}, {49, 0}, {1, 1}};
  for (const Step& step : steps) {
    Frame(step.ms);
    EXPECT_EQ(SourceDebuggerHold == 0 ? 1 : 0, step.released) << step.ms;
    // The hold is set again after every frame, as the debugger would at the next line; otherwise a
    // later frame could not show whether it released anything.
    SourceDebuggerHold = 1;
  }
  // Up and down again: a step at once.
  Key('1', false);
  // A frame has to run while the key is up for the repeat to start over. The new press then steps
  // at once, though only 1 ms has passed since.
  Frame(1);
  EXPECT_EQ(SourceDebuggerHold, 1);
  Key('1', true);
  Frame(1);
  EXPECT_EQ(SourceDebuggerHold, 0);
}

// The press alone must leave the hold in place; only the frame after the key comes up ends it.
TEST_F(DebugFrameTest, ClickAdvanceReleasesOnTheButtonComingUp) {
  SourceDebuggerHold = 1;
  SystemSave.sourceDebuggerOptions.clickAdvances = 1;
  Key(platform::kVkReturn, true);
  Frame();
  EXPECT_EQ(SourceDebuggerHold, 1);
  Key(platform::kVkReturn, false);
  Frame();
  EXPECT_EQ(SourceDebuggerHold, 0);
}

TEST_F(DebugFrameTest, HotKeysActWhenTheKeyComesUp) {
  // The offsets count from F1, so 1 is F2 and 3 is F4. A key that is pressed or held changes
  // nothing yet.
  test::PlantKeys({{kKeyVirtual + platform::kVkF1 + 1, test::KeyFrame::kPressed},
                   {kKeyVirtual + platform::kVkF1 + 3, test::KeyFrame::kHeld}});
  FullRedrawFlag = 0;
  Frame();
  EXPECT_EQ(SystemSave.debugOverlayFlags[2], 0);
  EXPECT_EQ(SystemSave.debugOverlayFlags[0], 0);
  test::PlantKeys({{kKeyVirtual + platform::kVkF1 + 1, test::KeyFrame::kReleased},
                   {kKeyVirtual + platform::kVkF1 + 3, test::KeyFrame::kReleased}});
  Frame();
  // The flag index does not follow the number of the key: F2 switches flag 2 and F4 switches flag
  // 0.
  EXPECT_EQ(SystemSave.debugOverlayFlags[2], 1);  // F2
  EXPECT_EQ(SystemSave.debugOverlayFlags[0], 1);  // F4
  EXPECT_NE(FullRedrawFlag, 0);
  // The next frame copies the debug switch for the title.
  test::PlantKeys({});
  Frame();
  EXPECT_EQ(Display.f2SwitchCopy, 1);
  // F3 ends a hold on its release: the source debugger opens without one.
  SourceDebuggerHold = 1;
  test::PlantKeys({{kKeyVirtual + platform::kVkF1 + 2, test::KeyFrame::kReleased}});
  Frame();
  EXPECT_EQ(SourceDebuggerHold, 0);
  // The release is used up by the step, so code that runs later in the frame cannot act on the
  // same key again.
  EXPECT_EQ(KeyState[kKeyVirtual + platform::kVkF1 + 2].releasedEdge, 0);
}

// Home and End set the divisor, Insert and Delete the multiplier. Home gives 4 and End 16, but the
// two together give -1, which stops the clocks. Insert gives 8 and Delete 4, and together they
// give 8 * 4 = 32. The last case shows that divisor and multiplier are set independently of each
// other.
TEST_F(DebugFrameTest, ClockKeysSetBothClocksForOneFrame) {
  struct Case {
    std::vector<int> keys;
    int divisor;
    int multiplier;
  } cases[] = {
      {{platform::kVkHome}, 4, 0},
      {{platform::kVkHome, platform::kVkEnd}, -1, 0},
      {{platform::kVkEnd}, 16, 0},
      {{platform::kVkInsert}, 0, 8},
      {{platform::kVkInsert, platform::kVkDelete}, 0, 32},
      {{platform::kVkDelete}, 0, 4},
      {{platform::kVkEnd, platform::kVkDelete}, 16, 4},
  };
  for (const Case& c : cases) {
    for (int key : c.keys) Key(key, true);
    // Cleared for each case, so that the values read below come from this step and not from the
    // keys of the case before.
    FrameClocks.waitClockDivisor = FrameClocks.animClockDivisor = 0;
    FrameClocks.waitClockMultiplier = FrameClocks.animClockMultiplier = 0;
    SystemFrameStep();
    EXPECT_EQ(FrameClocks.waitClockDivisor, c.divisor) << c.keys[0];
    EXPECT_EQ(FrameClocks.animClockDivisor, c.divisor) << c.keys[0];
    EXPECT_EQ(FrameClocks.waitClockMultiplier, c.multiplier) << c.keys[0];
    EXPECT_EQ(FrameClocks.animClockMultiplier, c.multiplier) << c.keys[0];
    for (int key : c.keys) Key(key, false);
  }
  // Home and End together freeze both clocks through the pacing.
  Key(platform::kVkHome, true);
  Key(platform::kVkEnd, true);
  const std::int32_t wait = WaitClock, anim = AnimClock;
  // RunFrame includes the pacing that moves the clocks, which SystemFrameStep alone does not show.
  RunFrame();
  RunFrame();
  EXPECT_EQ(WaitClock, wait);
  EXPECT_EQ(AnimClock, anim);
}

TEST_F(DebugFrameTest, ClosingTheWindowDuringAHoldEndsItAndLeavesTheClose) {
  Gameexe.debug.gameEndWarning = 0;  // debug mode closes without asking
  SourceDebuggerHold = 1;
  // The close arrives three polls from now, so the hold loop gets to run frames before it has to
  // end.
  platform::headless::ScheduleEvent(platform::headless::PollCount() + 3, [] {
    platform::Event close;
    close.type = platform::EventType::kClose;
    return close;
  }());
  const std::int32_t waitBefore = WaitClock;
  // Returns 0 when a close ends the hold. The loop clears the hold itself but does not shut the
  // program down.
  EXPECT_EQ(RunDebugHoldLoop(), 0);
  EXPECT_EQ(SourceDebuggerHold, 0);
  EXPECT_NE(WaitClock, waitBefore);  // frames ran during the hold
  // The close is still queued for the message loop, which then shuts down in order.
  EXPECT_TRUE(MainWindowDestroyPosted());
  EXPECT_EQ(AppStart.shutdownDone, 0);
  SetShellStepObserver([](const char*) {});
  DispatchPostedMessages();
  SetShellStepObserver(nullptr);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  // The shutdown has just run, so memory is started up again for the teardown that follows.
  MemStartUp();
}

// Builds the memory part of the expected report. Both divisions cut off and add 1, so the figures
// are rounded up and an exact multiple still gains one: 1500000 bytes give 1464 + 1 = 1465 KB, and
// 1465 KB give 1 + 1 = 2 MB.
std::string ReportMemory() {
  const MemStats memory = MemReadStats();
  const std::int64_t maxKb = memory.peakTotal / 1024 + 1, nowKb = memory.currentTotal / 1024 + 1;
  return "MemMax[" + std::to_string(maxKb / 1024 + 1) + "MB(" + std::to_string(maxKb) +
         "KB)]  MemNow[" + std::to_string(nowKb / 1024 + 1) + "MB(" + std::to_string(nowKb) +
         "KB)]";
}

TEST_F(DebugFrameTest, ReportOfAKnownStateGoesToTheClipboard) {
  // The third number of both times, between month and day, is not printed. Hours and minutes get
  // no leading zero, so the clock reads 9:5.
  clock_.SetLocalTime({2026, 12, 2, 15, 9, 5, 0, 0});
  CurrentSceneFileTime = {2026, 11, 1, 30, 23, 59, 0, 0};
  std::strcpy(LiveStateBlock.gameSubtitle, "\x91\xe6\x88\xea\x98\x62");  // 第一話
  InterpContext& ctx = LiveStateBlock.interpContext;
  ctx.scene = 12;
  ctx.line = 345;
  ctx.depth = 2;
  LiveStateBlock.grpStackCount = 7;
  std::strcpy(LiveStateBlock.lastBgName, "BG001");
  std::strcpy(LiveStateBlock.lastHaikeiName, "HIK02");
  std::strcpy(BgmState.name, "BGM03");
  // In the layout used first, the number is split at 10000: 1230045 gives 123 and 45, printed as
  // "z123 0045" with the second part padded to four digits.
  DebugSoundRecords.lastKoe = 1230045;
  std::strcpy(DebugSpeakerName, "\x88\xa4");         // 愛
  std::strcpy(MsgTextLog.text, "\x82\xa0\x82\xa2");  // あい
  // Cleared first, so that the 1 checked below must come from the report.
  AutoModeHold = 0;

  CopyDebugReport();
  const std::string rule = [] {
    std::string r;
    for (int i = 0; i < 50; ++i) r += "\xe2\x96\xa0";
    return r;
  }();
  // The memory figures are read after the report was made, so the comparison holds only if nothing
  // in between changes the tracked memory.
  const std::string expected =
      rule + "\r\n" + Gameexe.program.caption +
      "\xef\xbc\x9a\xe7\xac\xac\xe4\xb8\x80\xe8\xa9\xb1\r\n"
      "DebugTime[12/15(9:5)]  CompileTime[11/30(23:59)]  " +
      ReportMemory() +
      "\r\nSeen0012(00345)  CALL(2)  GRP(7)  BG[BG001]  HIK[HIK02]  BGM[BGM03]  KOE[z123 0045]\r\n"
      "\xe3\x80\x90\xe6\x84\x9b\xe3\x80\x91\r\n\xe3\x81\x82\xe3\x81\x84\r\n";
  EXPECT_EQ(platform::headless::ClipboardText(), expected);
  EXPECT_EQ(AutoModeHold, 1);
  AutoModeHold = 0;

  // Layout 2 and an empty text, without a speaker.
  DebugSoundRecords.lastKoeLayout = 2;
  DebugSpeakerName[0] = '\0';
  MsgTextLog.text[0] = '\0';
  CopyDebugReport();
  const std::string& text = platform::headless::ClipboardText();
  EXPECT_NE(text.find("KOE[z0012 30045]\r\n\xe2\x89\xaa\xe3\x83\xa1"), std::string::npos) << text;
}

// In the full-screen backlog the report copies the entry at the middle of the view: its name,
// its characters, its scene and line.
TEST_F(DebugFrameTest, TheReportInTheFullScreenBacklogCopiesItsMiddleEntry) {
  MemStartUp();
  InitFsMsgBk();
  ResetMsgWinHooks();
  // Both hooks have to answer 1: the first lets the backlog collect characters, the second makes
  // it count as shown.
  MsgWinEngine.msgBkCollect = [] { return 1; };
  MsgWinEngine.fullScreenBacklogShown = [] { return 1; };
  for (int code : {0x82A0, 0x82A2}) FsMsgBkAppendChar(0, 20, code, 0);  // あい
  FsMsgBkSetNameOfWin(0, "\x88\xa4");                                   // 愛
  // Scene and line are put on the open page before it is committed, so they belong to the entry.
  // The live state is not given scene 12 here, so finding it in the report proves that the entry
  // was read.
  FsMsgBkPage.scene = 12;
  FsMsgBkPage.line = 345;
  CommitFsMsgBkPage(0);
  // With a single entry in the view, that entry is also the middle one.
  FsMsgBkView.entryCount = 1;
  FsMsgBkView.positions[0] = 0;
  SetProcState(kProcFullScreenMsgBk, nullptr);

  CopyDebugReport();
  const std::string& text = platform::headless::ClipboardText();
  EXPECT_NE(text.find("Seen0012(00345)"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\xe3\x80\x90\xe6\x84\x9b\xe3\x80\x91\r\n\xe3\x81\x82\xe3\x81\x84\r\n"),
            std::string::npos)
      << text;
  AutoModeHold = 0;
  FreeFsMsgBk();
  ResetFsMsgBkView();
  // The hooks are global, so they are reset; otherwise later tests would run as if the backlog
  // were on screen.
  ResetMsgWinHooks();
}

TEST_F(DebugFrameTest, TheIKeyStartsTheToolOnTheLastVoicesRawFile) {
  test::GameFolder folder;
  // The voice files are sorted into folders by number: 1230045 / 10000 gives folder 123, and the
  // file name carries the whole number after the z.
  folder.AddFile("raw/123/z1230045.wav", "RIFF");
  folder.AddFile("tools/tool", "#!/bin/sh\n");
  const std::string tool = folder.PathOf("tools/tool");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  StrCopy(SystemSave.debugPaths[kDebugPathRawVoice], folder.PathOf("raw").c_str(), kDebugPathSize);
  StrCopy(SystemSave.debugPaths[kDebugPathTool], tool.c_str(), kDebugPathSize);
  DebugSoundRecords.lastKoe = 1230045;
  // Taken once beforehand, so that an earlier launch cannot upset the count of one below.
  platform::TakeLaunchRecords();
  test::PlantKeys({{kKeyVirtual + 'I', test::KeyFrame::kReleased}});
  Frame();
  const std::vector<platform::LaunchRecord> launches = platform::TakeLaunchRecords();
  ASSERT_EQ(launches.size(), 1u);
  // The launch record holds resolved paths, so the expected ones are resolved too; otherwise a
  // link somewhere in the folder's path would make equal files look different.
  const auto canonical = [](const std::string& path) {
    return std::filesystem::canonical(path).string();
  };
  EXPECT_EQ(launches[0].argv,
            (std::vector<std::string>{canonical(tool),
                                      canonical(folder.PathOf("raw/123/z1230045.wav"))}));
  EXPECT_EQ(launches[0].workingFolder, canonical(folder.PathOf("tools")));
  // The fixture does not restore the debug paths, so they are cleared here.
  std::memset(SystemSave.debugPaths, 0, sizeof SystemSave.debugPaths);
}

// F1 restarts at the start scene after a Yes; No changes nothing.
class RestartKeyTest : public DebugFrameTest {
 protected:
  RestartKeyTest() {
    MemStartUp();
    ClearSaveStateBlock(SavePointImage);
    InitSavePoints();
    GameexeRebuild(Gameexe.program);
    // The start scene is set after GameexeRebuild has worked on the same structure, so the 5
    // stands when the test runs.
    Gameexe.program.seenStart = 5;
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.interpContext.loadedScene = -1;
    // Both scenes a restart can lead to must exist: 5 from the configuration and 7 from the
    // command line. They are written before the location table is built from the folder.
    for (int scene : {5, 7}) {
      scenes_.WriteData(scene, test::SeenFileBuilder().Bytecode(std::string(64, 'x')).Build());
    }
    BuildSeenLocationTable();
    StartUpSwitches = {};
  }
  // Lets go of the scene the restart loaded, then the game system and the scene index, and clears
  // the switches and save point flags the next test would otherwise inherit.
  ~RestartKeyTest() override {
    ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
    ReleaseGameSystem(1);
    FreeSeenPackIndex();
    ResetSavePointInfo();
    SavePointExists = ChoicePointExists = 0;
    StartUpSwitches = {};
    GameexeRebuild(Gameexe.program);
  }

  test::SceneFolder scenes_;
};

TEST_F(RestartKeyTest, YesRestartsAtTheStartSceneAndNoDoesNothing) {
  // Scene 40 is neither of the two restart targets, so any restart would change it.
  LiveStateBlock.interpContext.scene = 40;
  // The answer is queued before the frame runs, because the box opens inside that frame and needs
  // it there.
  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kNo);
  test::PlantKeys({{kKeyVirtual + platform::kVkF1, test::KeyFrame::kReleased}});
  Frame();
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxes()[0].captionSjis, "\x8a\x6d\x94\x46");
  EXPECT_EQ(platform::headless::MessageBoxes()[0].kind, platform::MessageBoxKind::kYesNo);
  EXPECT_EQ(LiveStateBlock.interpContext.scene, 40);

  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kYes);
  // Called directly, since the way from the F1 key to the box was shown by the first part.
  AskRestartFromStart();
  EXPECT_EQ(LiveStateBlock.interpContext.scene, 5);
  // The command line's scene wins when one was given.
  StartUpSwitches.startSceneGiven = 1;
  StartUpSwitches.startScene = 7;
  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kYes);
  AskRestartFromStart();
  EXPECT_EQ(LiveStateBlock.interpContext.scene, 7);
}

}  // namespace
}  // namespace sf
