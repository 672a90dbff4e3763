#include "text_commands/msg_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/str_block.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "printer_fakes.h"
#include "printer_fixture.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/virtual_clock.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_resources.h"
#include "text_commands/msg_speed.h"

namespace sf {
namespace {

const char kBadWindowText[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83"
    "\x42\x83\x93\x83\x68\x83\x45\x82\xcc\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7"
    "\x81\x42";

class MsgPrinterTest : public test::PrinterTest {
 protected:
  static void Print(int mode = kPrintTwoByte) { PrintMessageText(Ctx(), Rec(), mode, 0); }
  static int State() { return CurrentProcState(); }
};

TEST_F(MsgPrinterTest, AnUnusedWindowOpensFirstAndTheScheduleStartsAfterIt) {
  OpenWindow(10, 3);
  MsgWinWorks[0].used = 0;
  MessageSpeed = 40;
  Install("\x82\xa0\x82\xa2");
  Print();
  EXPECT_EQ(State(), kProcNopMessWaitStartTime);
  EXPECT_TRUE(test::PrintedCodes().empty());
  EXPECT_EQ(Offset(), 0);

  PopProcStateEx();
  AnimClock = 1500;
  Print();
  EXPECT_EQ(test::PrintedCodes(), std::vector<int>{0x82a0});
  EXPECT_EQ(MsgWinOpenWait, 0);
  EXPECT_EQ(Offset(), 2);
  // The schedule counts from the open: one character ahead at 40 ms each.
  EXPECT_EQ(State(), kProcMsgDispWait);
  EXPECT_EQ(ActiveWaitTimers.timers[kMessageDisplayTimer].target, 40);
}

TEST_F(MsgPrinterTest, WithoutWaitsTheWholeTextGoesOutInOneRun) {
  OpenWindow(10, 3);
  MsgWinWorks[0].used = 0;
  MessageSpeed = 40;
  NoWait();
  Install("\x82\xa0\x82\xa2\x82\xa4" + test::SetA(0, 1));
  Run();
  EXPECT_EQ(test::PrintedCodes(), (std::vector<int>{0x82a0, 0x82a2, 0x82a4}));
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 1);
  EXPECT_EQ(MsgPageCharCount, 3);
  // The frame shows the text; the next frame starts without the mark.
  EXPECT_EQ(MsgTextChanged, 1);
  EndMsgPrinterFrame();
  EXPECT_EQ(MsgTextChanged, 0);
}

// The player's no-wait modes (no wait, no wait by page) put the page out in the frame the text
// command runs; the per-character mode types it out.
TEST_F(MsgPrinterTest, TheNoWaitModesShowThePageAtOnce) {
  const struct {
    int mode;
    size_t printed;
  } cases[] = {{0, 1}, {1, 3}, {2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    OpenWindow(10, 3);
    MessageSpeed = 40;
    MessageSpeedMode = c.mode;
    UpdateSkipFlags();
    MsgSpeedBase = AnimClock;  // the first character is due now, the next 40 ms later
    Install("\x82\xa0\x82\xa2\x82\xa4" + test::SetA(0, 1));
    Run();
    EXPECT_EQ(test::PrintedCodes().size(), c.printed);
    EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], c.printed == 3 ? 1 : 0);
  }
}

TEST_F(MsgPrinterTest, BehindTheScheduleSeveralCharactersGoInOneFrame) {
  OpenWindow(10, 3);
  MessageSpeed = 40;
  Install("\x82\xa0\x82\xa2\x82\xa4\x82\xa6" + test::SetA(0, 1));
  MsgSpeedBase = 1000;
  AnimClock = 1090;  // the third character is due at 1080, the fourth at 1120
  Run();
  EXPECT_EQ(test::PrintedCodes().size(), 3u);
  EXPECT_EQ(State(), kProcMsgDispWait);
  EXPECT_EQ(ActiveWaitTimers.timers[kMessageDisplayTimer].target, 30);
}

TEST_F(MsgPrinterTest, ABadWindowStopsTheReader) {
  DebugModeFlag = 1;
  Install("\x82\xa0");
  Ctx().msgWindow = 64;
  Print();
  EXPECT_EQ(Rec().stop, 1);
  EXPECT_EQ(NewestMessage(), kBadWindowText);
  EXPECT_TRUE(test::PrintedCodes().empty());
}

TEST_F(MsgPrinterTest, AFullPageOverflowsIntoAKeyWaitAndKeepsTheCharacter) {
  OpenWindow(2, 1);
  NoWait();
  LiveStateBlock.keyWaitTimeOutOn = 1;
  LiveStateBlock.keyWaitTimeOut = 500;
  StrDupToBlock(MsgWinWorks[0].pendingText, "\x82\x60", "NAME");
  Install("\x82\xa0\x82\xa2\x82\xa4");
  MsgNoWaitHold = 0;  // the overflow's wait is not skipped
  UpdateSkipFlags();
  MsgWinOpenWait = 0;
  MessageSpeed = 0;
  int printed = 0;
  for (int i = 0; i < 3 && State() == kProcEvent; ++i) {
    Print();
    printed = static_cast<int>(test::PrintedCodes().size());
    if (State() == kProcDisp) PopProcStateEx();
  }
  EXPECT_EQ(State(), kProcMsgKeyWait);
  EXPECT_EQ(MsgWinStates[0].clearMode, 1);
  EXPECT_EQ(Offset(), 2 * printed);         // the character waits for the new page
  EXPECT_EQ(MsgWinWorks[0].pendingPos, 1);  // the speaker name is printed again on it
  EXPECT_EQ(test::CountCalls("cursor"), 1);
  EXPECT_EQ(test::PrinterFakes.calls.back().value, 1);  // the page-end cursor
  EXPECT_EQ(ActiveWaitTimers.timers[kMessageKeyLimitTimer].target, 500);
  EXPECT_EQ(MsgKeyWaitAuto, 1);

  // The message key wait ends it by a click.
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kReleased}});
  StepMsgKeyWait();
  EXPECT_EQ(State(), kProcEvent);
}

// A speaker name wider than the whole page is not printed again at the top of every page: the
// pages move on and the text finishes.
TEST_F(MsgPrinterTest, ANameWiderThanThePageDoesNotHoldTheTextBack) {
  OpenWindow(2, 1);
  NoWait();
  StrDupToBlock(MsgWinWorks[0].pendingText, "\x82\x60\x82\x61\x82\x62", "NAME");
  MsgWinWorks[0].pendingPos = 1;
  Install("\x82\xa0" + test::SetA(0, 1));
  for (int page = 0; page < 10 && LiveStateBlock.localVars.intBanks[0][0] == 0; ++page) {
    Run();
    while (State() != kProcEvent && State() != kProcNone) PopProcStateEx();
  }
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 1);
}

TEST_F(MsgPrinterTest, WithoutATextAreaTheCharacterIsLost) {
  OpenWindow(10, 3);
  NoWait();
  MsgWinWorks[0].layout.bufWidth = -1;
  Install("\x82\xa0\x82\xa2");
  Print();
  EXPECT_EQ(Offset(), 2);
  EXPECT_TRUE(test::PrintedCodes().empty());
  EXPECT_EQ(State(), kProcMsgKeyWait);
}

TEST_F(MsgPrinterTest, ASpaceAtTheStartOfAWrappedLineIsNotShown) {
  OpenWindow(3, 3);
  NoWait();
  Gameexe.windows.msgWin[0].keyCurMod = 2;  // no cell kept for the cursor
  Install("\x82\xa0\x82\xa2\x81\x40\x82\xa4" + test::SetA(0, 1));
  // Two characters fill the line for a character that needs a further cell after it.
  Run();
  EXPECT_EQ(test::CountCalls("break"), 1);
  EXPECT_EQ(test::PrintedCodes(), (std::vector<int>{0x82a0, 0x82a2, 0x82a4}));
  // The full-screen backlog lays the text out itself: the scene's space reaches its page.
  std::vector<int> page;
  for (const test::PrinterCall& call : test::PrinterFakes.calls) {
    if (call.what == "bkpage-char") page.push_back(call.value);
  }
  EXPECT_EQ(page, (std::vector<int>{0x82a0, 0x82a2, 0x8140, 0x82a4}));
}

TEST_F(MsgPrinterTest, PictographReferencesAreOneCharacter) {
  OpenWindow(20, 3);
  NoWait();
  // ＃Ａ０７ draws pictograph 7 in its own colours; ＃Ｃ０７ is four characters of text.
  test::InstallSceneImage(1,
                          "\x81\x94\x82\x60\x82\x4f\x82\x56"
                          "\x81\x94\x82\x62\x82\x4f\x82\x56" +
                              test::SetA(0, 1));
  Run();
  ASSERT_EQ(test::CountCalls("picto"), 1);
  EXPECT_EQ(test::PrinterFakes.calls[0].value, 7);
  EXPECT_EQ(test::PrinterFakes.calls[0].extra, 0);
  EXPECT_EQ(test::PrintedCodes(), (std::vector<int>{0x8194, 0x8262, 0x824f, 0x8256}));
}

TEST_F(MsgPrinterTest, APunctuationMarkMayTakeTheLastCell) {
  const struct {
    const char* text;
    int breaks;
  } cases[] = {
      {"\x82\xa0\x82\xa2\x82\xa4", 1},  // あいう: the third needs a further cell
      {"\x82\xa0\x82\xa2\x81\x42", 0},  // あい。: the full stop may end the line
  };
  for (const auto& c : cases) {
    test::PrinterFakes = {};
    OpenWindow(3, 3);
    NoWait();
    Gameexe.windows.msgWin[0].keyCurMod = 2;
    Install(std::string(c.text) + test::SetA(0, 1));
    Run();
    EXPECT_EQ(test::CountCalls("break"), c.breaks) << c.text;
    EXPECT_EQ(test::PrintedCodes().size(), 3u);
    test::ReleaseSceneImage();
    FreeAllMsgWins();
  }
}

TEST_F(MsgPrinterTest, SpeechAfterNarrationStartsANewLineUnderMessageMod1) {
  OpenWindow(20, 3);
  NoWait();
  Gameexe.windows.msgWin[0].messageMod = 1;
  MsgWinWorks[0].kindBreakRequest = 1;
  MsgWinWorks[0].msgKindPrevious = 1;
  Install("\x81\x75\x82\xa0" + test::SetA(0, 1));  // 「あ
  Run();
  ASSERT_GE(test::PrinterFakes.calls.size(), 2u);
  EXPECT_EQ(test::PrinterFakes.calls[0].what, "break");
  EXPECT_EQ(MsgWinWorks[0].msgKind, 2);

  // With no line left the page ends instead.
  test::PrinterFakes = {};
  test::ReleaseSceneImage();
  FreeAllMsgWins();
  OpenWindow(20, 1);
  Gameexe.windows.msgWin[0].messageMod = 1;
  MsgWinWorks[0].kindBreakRequest = 1;
  MsgWinWorks[0].msgKindPrevious = 1;
  Install("\x81\x75\x82\xa0");
  Print();
  EXPECT_TRUE(test::PrintedCodes().empty());
  EXPECT_EQ(MsgWinStates[0].clearMode, 1);
}

TEST_F(MsgPrinterTest, ANameInTheTextIndentsTheLinesAfterIt) {
  OpenWindow(20, 3);
  NoWait();
  MsgWinWorks[0].layout.nameState = 1;
  MsgWinStates[0].textX = 48;
  const int pitch = MsgWinWorks[0].layout.pitchX;
  Install("\x82\xa0");
  Print();
  // One blank pitch after the name, and continuation lines start under the text.
  EXPECT_EQ(MsgWinStates[0].lineStartX, 48 + pitch);
  EXPECT_EQ(MsgWinStates[0].textX, 48 + 2 * pitch);
  EXPECT_EQ(MsgWinWorks[0].layout.nameState, 0);

  // An opening bracket: continuation lines start under the character after it.
  test::ReleaseSceneImage();
  MsgWinWorks[0].layout.nameState = 1;
  MsgWinStates[0].textX = 48;
  Install("\x81\x75");
  Print();
  EXPECT_EQ(MsgWinStates[0].lineStartX, 48 + pitch);
  EXPECT_EQ(MsgWinStates[0].textX, 48 + pitch);
}

TEST_F(MsgPrinterTest, APendingVoiceReplayPlaysAtTheNextCharacter) {
  OpenWindow(20, 3);
  NoWait();
  PendingVoiceReplay = 1;
  Install("\x82\xa0");
  Print();
  EXPECT_EQ(test::PrinterFakes.koeReplays, 1);
  EXPECT_EQ(PendingVoiceReplay, 0);
}

TEST_F(MsgPrinterTest, TextAfterAPageKeyWaitClearsThePageAndTheWindowHoldsTextAgain) {
  OpenWindow(20, 3);
  for (int w = 1; w < kMsgWinCount; ++w) {  // no other window holds text
    MsgWinWorks[w].layout.hasText = 0;
    MsgWinWorks[w].clearState = 0;
    NoteMsgWinTransition(MsgWinWorks[w]);
  }
  NoWait();
  Install("\x82\xa0\x82\xa2");
  Print();
  // The page key wait: the window counts as empty until the next text.
  MsgWinStates[0].pageEndPending = 1;
  EXPECT_EQ(IsAnyMsgWinOpen(0), 0);
  PrepareTextOutput(Ctx(), Rec(), kTextPrepareMessage);
  EXPECT_EQ(MsgWinStates[0].pageEndPending, 0);
  EXPECT_EQ(MsgWinWorks[0].clearState, 2);  // a whole new page
  EXPECT_EQ(MsgWinStates[0].textX, 0);
  // So the page's later characters find the window holding text and take no save point.
  EXPECT_EQ(IsAnyMsgWinOpen(0), 1);
}

// After a clear-all, the next text's start takes the show request of every window being cleared
// but the one printing: another window closes in that frame, with its text, instead of being
// emptied in place and closing as an empty box one text start later.
TEST_F(MsgPrinterTest, AClearAllClosesTheOtherWindowsAtTheNextTextStart) {
  OpenWindow(20, 3);
  InitMsgWin(1);
  MsgWinWorks[1].used = MsgWinWorks[1].shown = MsgWinWorks[1].requested = 1;
  NoteMsgWinTransition(MsgWinWorks[1]);
  MsgWinWorks[1].layout.hasText = 1;
  NoWait();
  RequestClearAllMsgWins();
  Install("\x82\xa0");
  PrepareTextOutput(Ctx(), Rec(), kTextPrepareMessage);
  EXPECT_EQ(MsgWinWorks[1].clearState, 2);
  EXPECT_EQ(MsgWinWorks[1].requested, 0);
  EXPECT_EQ(MsgWinWorks[1].shown, 1);  // it closes from here, its text still on it
  EXPECT_EQ(MsgWinWorks[0].requested, 1);
}

}  // namespace
}  // namespace sf
