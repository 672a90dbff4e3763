/*
 * Sends window messages to the main window procedure and checks the global records they leave
 * behind: mouse buttons, wheel, key state, client size, menu items and the shutdown mark. Messages
 * go in through MainWndProc, except that menu commands are handed straight to OnMainMenuCommand.
 * Closing takes two steps, because a confirmed close only posts the destruction:
 * DispatchPostedMessages has to run before the shutdown can be seen. Message boxes and dialogs are
 * answered by the headless platform from answers queued before the message is sent. The records
 * are shared by all tests, so the fixture resets them, and a test that ran the shutdown ends with
 * MemStartUp.
 */
#include "shell/window_proc.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_system.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "shell/devices.h"
#include "shell/frame_driver.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/shell_records.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// Names of the shell steps in the order the observer reported them. It is global so that the free
// function RecordStep can reach it, and SetUp empties it.
std::vector<std::string> steps;
void RecordStep(const char* step) { steps.push_back(step); }

class WindowProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetShellRecords();
    MouseButtons[0] = MouseButtons[1] = MouseButtonRecord{};
    Wheel = WheelRecord{};
    DebugModeFlag = 0;
    steps.clear();
    SetShellStepObserver(RecordStep);
  }
  // The observer comes off first, so a destruction still waiting in the queue runs here without
  // being recorded and cannot reach the next test. The warning goes back to 1 because the debug
  // mode test switches it off.
  void TearDown() override {
    SetShellStepObserver(nullptr);
    DispatchPostedMessages();
    DebugModeFlag = 0;
    Gameexe.debug.gameEndWarning = 1;
  }

  // The delta travels in the high half of the first parameter. The cast to unsigned before the
  // shift keeps the bits of a negative value: -120 becomes 0xFF880000.
  static void Wheel120(int delta) {
    MainWndProc(WindowMessage::kMouseWheel, static_cast<std::uint32_t>(delta) << 16, 0);
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the platform calls in
  // both run inside the session.
  test::HeadlessSession session_;
};

// One notch is 120: 240 gives two steps, while 60 and -30 are less than a notch and still count as
// one. A delta of 0 is not above zero and so counts as one step down.
TEST_F(WindowProcTest, WheelCountsNotchesOfAtLeastOneAndClampsThePosition) {
  struct Case {
    int delta;
    int upSteps;
    int downSteps;
  };
  for (const Case& c :
       {Case{240, 2, 0}, Case{60, 1, 0}, Case{-240, 0, 2}, Case{-30, 0, 1}, Case{0, 0, 1}}) {
    // Without this reset the counts would add up over the cases, and the direction of the first
    // case would stay.
    Wheel = WheelRecord{};
    Wheel120(c.delta);
    EXPECT_EQ(Wheel.upSteps, c.upSteps) << c.delta;
    EXPECT_EQ(Wheel.downSteps, c.downSteps) << c.delta;
    EXPECT_EQ(Wheel.direction, c.delta > 0 ? -1 : 1) << c.delta;
  }

  Wheel = WheelRecord{};
  ClearWheelCounts();
  // Eleven notches down: the position stops at 10, yet the input count goes on to 11, so the clamp
  // touches the position alone.
  for (int i = 0; i < 11; ++i) Wheel120(-120);
  EXPECT_EQ(Wheel.position, 10);
  EXPECT_EQ(Input.wheelDownCount, 11);
  // The first direction of the frame stays until the input update clears it.
  Wheel120(120);
  EXPECT_EQ(Wheel.direction, 1);
  // One notch up from the limit gives 9 at once; the notch that went past the limit is not
  // remembered.
  EXPECT_EQ(Wheel.position, 9);
  // Thirty notches up from 9 would reach -21, so the lower limit of -10 is what stops them.
  for (int i = 0; i < 30; ++i) Wheel120(120);
  EXPECT_EQ(Wheel.position, -10);
}

TEST_F(WindowProcTest, DownAndUpBetweenFramesBecomeASyntheticHold) {
  PlaceGameCursor(10, 20);
  const int latchKeys[5] = {platform::kVkReturn, 'X', platform::kVkEscape, platform::kVkBack, 'Z'};
  bool nothingDown[platform::kKeyCount] = {};
  // The latches are worked once with no key held before the button goes down; after the button
  // message each of them must read 0.
  ApplyKeyReleaseLatches(latchKeys, nothingDown);
  MainWndProc(WindowMessage::kLButtonDown, 0, 0);
  EXPECT_EQ(MouseButtons[0].eventThisFrame, 1);
  EXPECT_EQ(MouseButtons[0].clickPending, 1);
  EXPECT_EQ(MouseButtons[0].pressX, 10);
  for (int latch : Input.keyReleaseLatches) EXPECT_EQ(latch, 0);

  // Only x moves. A release at 30 with the press still at 10 shows that the two points are kept
  // apart.
  PlaceGameCursor(30, Input.gameMouseY);
  MainWndProc(WindowMessage::kLButtonUp, 0, 0);
  // The up message finds the down of the same frame still marked in eventThisFrame, and that
  // starts the hold. The event then turns from 1 to 2 and the pending click is taken back.
  EXPECT_EQ(MouseButtons[0].syntheticHold, kSyntheticHoldStart);
  EXPECT_EQ(MouseButtons[0].eventThisFrame, 2);
  EXPECT_EQ(MouseButtons[0].clickPending, 0);
  EXPECT_EQ(MouseButtons[0].releaseX, 30);
  EXPECT_EQ(MouseButtons[0].releaseY, 20);

  // A second click in the same frame is dropped while the hold runs.
  PlaceGameCursor(50, Input.gameMouseY);
  MainWndProc(WindowMessage::kLButtonDown, 0, 0);
  MainWndProc(WindowMessage::kLButtonUp, 0, 0);
  EXPECT_EQ(MouseButtons[0].pressX, 10);
  EXPECT_EQ(MouseButtons[0].releaseX, 30);
  // The right button has its own record.
  EXPECT_EQ(MouseButtons[1].eventThisFrame, 0);

  // Down in one frame, up in a later one: an ordinary press, no hold.
  MainWndProc(WindowMessage::kRButtonDown, 0, 0);
  MouseButtons[1].eventThisFrame = 0;  // the input update of the next frame
  MainWndProc(WindowMessage::kRButtonUp, 0, 0);
  EXPECT_EQ(MouseButtons[1].syntheticHold, 0);
  EXPECT_EQ(MouseButtons[1].eventThisFrame, 2);
}

// Both script lines belong to poll 1. The single click line yields a down and an up in that poll,
// which is why the right button ends with a synthetic hold; the wheel line of 240 makes two steps.
TEST_F(WindowProcTest, PlatformButtonEventsArriveAsTheirMessages) {
  session_.Script("1 click right 7 8\n1 wheel 240\n");
  for (const platform::Event& event : session_.NextPoll()) MainWndProc(event);
  EXPECT_EQ(MouseButtons[1].syntheticHold, kSyntheticHoldStart);
  EXPECT_EQ(MouseButtons[0].eventThisFrame, 0);
  EXPECT_EQ(Wheel.upSteps, 2);
}

// Keys pressed and let go while Alt is held are system keys: Enter held with Alt until it repeats
// counts no message of the decide key, and Enter alone counts its own.
TEST_F(WindowProcTest, EnterWhileAltIsHeldCountsNoMessage) {
  // Delivers one poll of the script: the pump fetches its events, and the loop drains them all
  // before the next poll can begin.
  const auto deliverPoll = [] {
    platform::PumpEvents();
    platform::Event event;
    while (platform::PollEvent(&event)) MainWndProc(event);
  };
  // The first number of each entry is the poll. Poll 1 holds Alt (0x12) around three Enter downs
  // (0x0D) and one Enter up; poll 2 is a plain Enter, whose down and up make the count of 2.
  session_.Script(
      "1 keydown 0x12\n1 keydown 0x0D\n1 keydown 0x0D\n1 keydown 0x0D\n1 keyup 0x0D\n"
      "1 keyup 0x12\n2 keydown 0x0D\n2 keyup 0x0D\n");
  deliverPoll();
  EXPECT_EQ(KeyState[kKeyDecide].messageCount, 0);
  deliverPoll();
  EXPECT_EQ(KeyState[kKeyDecide].messageCount, 2);
}

TEST_F(WindowProcTest, SizeStoresOnlyANewNonZeroClientSize) {
  TakeClientSize(640, 480);
  // Settles the redraw state first, so that a flag found at 1 later can only come from a size
  // message.
  RedrawWholeClient();
  // The low half is the width and the high half the height. The four values are both zero, height
  // zero, width zero, and the 640 x 480 already stored; none of them may change the size or ask
  // for a redraw.
  for (std::uint32_t lParam : {0u, 800u, 600u << 16, 480u << 16 | 640u}) {
    MainWndProc(WindowMessage::kSize, 0, lParam);
  }
  EXPECT_EQ(Display.clientWidth, 640);
  EXPECT_EQ(FrameRenderedFlag, 0);
  EXPECT_EQ(Presentation.wholeRedraw, 0);
  MainWndProc(WindowMessage::kSize, 0, 600u << 16 | 800u);
  EXPECT_EQ(Display.clientWidth, 800);
  EXPECT_EQ(Display.clientHeight, 600);
  EXPECT_EQ(FrameRenderedFlag, 1);
  EXPECT_EQ(Presentation.wholeRedraw, 1);
}

TEST_F(WindowProcTest, CloseAsksThePlayerAndOnlyYesShutsDown) {
  // The queued No serves the first close only. The second close finds the queue empty and gets the
  // headless default, Yes.
  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kNo);
  MainWndProc(WindowMessage::kClose, 0, 0);
  DispatchPostedMessages();
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].textSjis, Gameexe.init.texts.gameEndMess);
  // The last byte is the letter F written as an escape, because a plain F after \x94 would be read
  // as one more hex digit of that escape.
  EXPECT_EQ(boxes[0].captionSjis, "\x8Am\x94\x46");
  EXPECT_EQ(boxes[0].kind, platform::MessageBoxKind::kYesNo);
  EXPECT_EQ(Input.modalBoxFlags[0], 0);
  EXPECT_TRUE(steps.empty());

  MainWndProc(WindowMessage::kClose, 0, 0);  // the headless box answers yes
  EXPECT_TRUE(steps.empty());                // the destruction is posted, not run at once
  DispatchPostedMessages();
  // The reference taken above still names the platform's own list, so the second box shows up
  // without asking for the list again.
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "ReleaseVoiceCaches");
  // The shutdown has run in this process, so the start-up state is set again before TearDown and
  // the following tests use it.
  MemStartUp();
}

std::vector<std::string> refusedBoxes;
// Joins both parts with a bar into one string and copies them, since the views need not outlive
// the call.
void RecordRefusedBox(std::string_view caption, std::string_view reason) {
  refusedBoxes.push_back(std::string(caption) + "|" + std::string(reason));
}

// A desktop that cannot show the confirmation asks in a dialog of the game window instead, and
// the refusal is reported; a question nobody answered is never taken as Yes.
TEST_F(WindowProcTest, CloseWhoseBoxCannotBeShownAsksInTheGameWindow) {
  refusedBoxes.clear();
  platform::SetMessageBoxFailureReporter(RecordRefusedBox);
  // The player presses the dialog's Yes (button 10 + kYes).
  std::vector<platform::headless::DialogStep> yes;
  ASSERT_TRUE(platform::headless::ParseDialogSteps("press 11", &yes));
  platform::headless::QueueMessageBoxFailure();
  // The dialog's own end is set to Cancel, so the shutdown checked below can only come from the
  // Yes press among the steps.
  platform::headless::QueueDialogAnswer({platform::DialogEnd::kCancel, {}, yes});
  MainWndProc(WindowMessage::kClose, 0, 0);
  DispatchPostedMessages();
  // Taken off before the ASSERT lines below, which leave the function at once when they fail.
  platform::SetMessageBoxFailureReporter(nullptr);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  ASSERT_EQ(refusedBoxes.size(), 1u);
  // A search from the back limited to position 0 matches only at the start, so this asks whether
  // the text begins with the caption and the bar. Those are 4 + 1 bytes, so a size above 5 means
  // that a reason follows.
  EXPECT_EQ(refusedBoxes[0].rfind("\x8Am\x94\x46|", 0), 0u);
  EXPECT_GT(refusedBoxes[0].size(), 5u);  // with its reason
  ASSERT_FALSE(platform::headless::Dialogs().empty());
  EXPECT_EQ(platform::headless::Dialogs().back().captionSjis, "\x8Am\x94\x46");
  MemStartUp();
}

// When neither the box nor the dialog gets an answer, each kind takes the answer that loses
// nothing.
TEST_F(WindowProcTest, AQuestionNobodyAnswersTakesTheAnswerThatLosesNothing) {
  using platform::MessageBoxAnswer;
  using platform::MessageBoxKind;
  const std::pair<MessageBoxKind, MessageBoxAnswer> cases[] = {
      {MessageBoxKind::kOk, MessageBoxAnswer::kOk},
      {MessageBoxKind::kYesNo, MessageBoxAnswer::kNo},
      {MessageBoxKind::kOkCancel, MessageBoxAnswer::kCancel},
      {MessageBoxKind::kYesNoCancel, MessageBoxAnswer::kCancel},
  };
  for (const auto& [kind, safe] : cases) {
    // Only the box failure is queued and no dialog answer, so the dialog asked in its place stays
    // unanswered too.
    platform::headless::QueueMessageBoxFailure();
    EXPECT_EQ(platform::ShowMessageBox(platform::MessageBoxOwner::kNone, "t", "c", kind), safe);
  }
  // The close question: the window stays.
  platform::headless::QueueMessageBoxFailure();
  // The close question is of the Yes/No kind, so with no answer it counts as No and nothing is
  // posted that would shut down.
  MainWndProc(WindowMessage::kClose, 0, 0);
  DispatchPostedMessages();
  EXPECT_EQ(AppStart.shutdownDone, 0);
}

TEST_F(WindowProcTest, InDebugModeCloseAsksOnlyWhenTheWarningIsOn) {
  DebugModeFlag = 1;
  Gameexe.debug.gameEndWarning = 1;
  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kNo);
  MainWndProc(WindowMessage::kClose, 0, 0);
  DispatchPostedMessages();
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(AppStart.shutdownDone, 0);

  // With the warning off the close skips the question: the count of boxes stays at 1 and the
  // shutdown follows.
  Gameexe.debug.gameEndWarning = 0;
  MainWndProc(WindowMessage::kClose, 0, 0);
  DispatchPostedMessages();
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  MemStartUp();
}

TEST_F(WindowProcTest, EndRequestIsDroppedWhileAModalBoxIsOpen) {
  MarkModalBoxOpen(1);
  // The mark in the last parameter tells an end request from an ordinary destruction. The box is
  // still marked open for the second message, so only the missing mark lets that one through.
  MainWndProc(WindowMessage::kDestroy, 0, kEndRequest);
  EXPECT_EQ(AppStart.shutdownDone, 0);
  // An ordinary destruction is never dropped.
  MainWndProc(WindowMessage::kDestroy, 0, 0);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  MemStartUp();
}

TEST_F(WindowProcTest, MenuCommandsSetLoadPriorityWindowModeAndSoundFormat) {
  struct Case {
    int id;
    int cpuLoad;
    int priority;
    int windowMode;
  };
  // A CPU load command carries its level as the distance from 10080, so 10092 gives 12. The window
  // commands do not follow the order of the modes, so each is listed. The last id is 10094 + 65536
  // = 75630, which must not act as 10094.
  const Case cases[] = {
      {10080, 0, 1, -1},
      {10084, 4, 1, -1},
      {10092, 12, 1, -1},
      {10094, 0, 0, -1},
      {10093, 0, 1, -1},
      {10128, 0, 1, 0},
      {10123, 0, 1, 1},
      {10126, 0, 1, 2},
      {10127, 0, 1, 3},
      {10124, 0, 1, 4},
      {10125, 0, 1, 5},
      {10129, 0, 1, 6},
      {10094 | 1 << 16, 0, 1, -1},  // a notification half makes it another command
  };
  StartDisplay(640, 480, 1920, 1080);  // the larger window sizes fit this desktop
  for (const Case& c : cases) {
    ChooseCpuLoadLevel(0);
    ChooseProcessPriority(1);
    // No command in the table sets -1, so an expected -1 means that the window mode was left
    // alone.
    test::RestoreWindowMode(-1);
    // This command sets 1, which is also the starting value; beginning at 0 makes its effect
    // visible.
    if (c.id == 10093) ChooseProcessPriority(0);
    OnMainMenuCommand(static_cast<std::uint32_t>(c.id), 0);
    EXPECT_EQ(FramePacing.cpuLoadLevel, c.cpuLoad) << c.id;
    EXPECT_EQ(FramePacing.processPriority, c.priority) << c.id;
    EXPECT_EQ(Display.windowMode, c.windowMode) << c.id;
  }
  // The commands below overwrite this global, so its value is kept and put back after the loop.
  const int saved = SoundOutputFormat;
  for (auto [id, code] :
       {std::pair{10107, 1}, {10110, 8}, {10122, 2048}, {10116, 1000001}, {10118, 1000000}}) {
    OnMainMenuCommand(static_cast<std::uint32_t>(id), 0);
    EXPECT_EQ(SoundOutputFormat, code) << id;
  }
  SoundOutputFormat = saved;
}

TEST_F(WindowProcTest, MenuTextsShowTheSizesOfThisScreenAndTheChecks) {
  ChooseMainMenu(kMainMenuDebug);
  // The sizes in the menu texts are shares of this screen: 50 percent gives 320 x 240, 75 percent
  // 480 x 360 and 200 percent 1280 x 960.
  TakeScreenSize(640, 480);
  test::RestoreWindowMode(2);
  ChooseCpuLoadLevel(3);
  ChooseProcessPriority(0);
  MainWndProc(WindowMessage::kInitMenu, 0, 0);

  const MainMenuItem* half = FindMainMenuItem(kCmdWindow50);
  ASSERT_NE(half, nullptr);
  EXPECT_STREQ(half->text, "\x82T\x82O\x81\x93 ( 320 x 240 )");
  EXPECT_EQ(half->checked, 1);
  EXPECT_STREQ(FindMainMenuItem(kCmdWindow75)->text, "\x82V\x82T\x81\x93 ( 480 x 360 )");
  EXPECT_EQ(FindMainMenuItem(kCmdWindowStandard)->checked, 0);
  EXPECT_STREQ(FindMainMenuItem(kCmdWindow200)->text, "\x82Q\x82O\x82O\x81\x93 ( 1280 x 960 )");
  EXPECT_EQ(FindMainMenuItem(kCmdCpuLoadFirst + 3)->checked, 1);
  EXPECT_EQ(FindMainMenuItem(kCmdCpuLoadFirst)->checked, 0);
  EXPECT_EQ(FindMainMenuItem(kCmdPriorityShared)->checked, 1);
  EXPECT_EQ(FindMainMenuItem(kCmdPriorityHigh)->checked, 0);
  // The test does not choose a sound format, so the expected check follows whatever the global
  // holds now.
  EXPECT_EQ(FindMainMenuItem(10114)->checked, SoundOutputFormat == 128 ? 1 : 0);
  EXPECT_EQ(FindMainMenuItem(10041), nullptr);

  // Without a menu nothing changes.
  ChooseMainMenu(0);
  // Half of 800 would be 400, so the old 320 in the text shows that the update left the items
  // alone. They can still be looked up although no menu is chosen.
  TakeScreenSize(800, Display.screenHeight);
  UpdateMainMenuTexts();
  EXPECT_STREQ(FindMainMenuItem(kCmdWindow50)->text, "\x82T\x82O\x81\x93 ( 320 x 240 )");
}

}  // namespace
}  // namespace sf
