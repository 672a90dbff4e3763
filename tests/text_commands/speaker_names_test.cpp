/*
 * Tests how names and markers in a scene's text are read, expanded and printed. HandleSpeakerName
 * collects a bracketed name into the window's pending text, and ContinuePendingMsgText then prints
 * it in steps until pendingPos is back at 0, when the colours for the following text take over.
 * Name references and print escapes are checked through the expanding functions and again in
 * running scenes. ReadMarkerTest adds a table of read flags and recording debugger entries, then
 * calls HandleReadMarker directly to follow its effect on the skip, the read state and the voice.
 */
#include "text_commands/speaker_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/read_flags.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/waits.h"
#include "printer_fakes.h"
#include "printer_fixture.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/virtual_clock.h"
#include "text/msg_windows.h"
#include "text_commands/msg_printer.h"

namespace sf {
namespace {

const char kNameError[] = "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x96\xbc\x91\x4f";
const char kOpen[] = "\x81\x79";   // 【
const char kClose[] = "\x81\x7a";  // 】

std::string Text(const MemBlock& block) {
  return block.data != nullptr ? block.As<const char>() : "<none>";
}

class SpeakerNamesTest : public test::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    OpenWindow(24, 4);
    // With the waits off, text goes out without the clock having to be advanced.
    NoWait();
  }
  static std::string Pending() { return Text(MsgWinWorks[0].pendingText); }
};

TEST_F(SpeakerNamesTest, ANameIsReadUpToItsCloseWithItsMarkersCollected) {
  const std::string body = std::string(kOpen) + "\x88\xa4\"@x\"" + test::ReadMarker(1, 3) + kClose;
  Install(body + "\x82\xa0");
  EXPECT_EQ(HandleSpeakerName(Ctx(), Rec()), 1);
  EXPECT_EQ(Pending(), "\x88\xa4@x");  // quoted markers are text
  // The reader stops right behind the closing bracket; the character after it is left for the
  // text.
  EXPECT_EQ(Offset(), static_cast<int>(body.size()));
  EXPECT_EQ(MsgWinWorks[0].pendingPos, 1);  // NAME_MOD 0: printed into the text
  EXPECT_EQ(Text(MsgWinWorks[0].msgStore.name), "\x88\xa4@x");
  EXPECT_EQ(TestReadFlag(1, 3), 2);  // scene 1 has no read flags: the marker counts as neither

  Install("\x82\xa0");
  // At anything but an opening bracket the function answers 0, so the caller can treat the bytes
  // as text.
  EXPECT_EQ(HandleSpeakerName(Ctx(), Rec()), 0);
}

// A name without its closing bracket, or one too long, is still taken as a name: the part read so
// far is kept and an error is logged. Of 130 characters 127 remain. An empty name is valid and
// gives no report.
TEST_F(SpeakerNamesTest, BadNamesAreReportedAndKeepWhatWasRead) {
  DebugModeFlag = 1;
  const struct {
    std::string body;
    std::string name;
    bool reported;
  } cases[] = {
      {std::string(kOpen) + "ab", "ab", true},            // the scene's zero byte
      {std::string(kOpen) + "ab\n\x01\x00", "ab", true},  // a line feed
      {std::string(kOpen) + std::string(130, 'x') + kClose, std::string(127, 'x'), true},
      {std::string(kOpen) + kClose, "", false},  // empty: a one-byte block
  };
  for (const auto& c : cases) {
    // The log is emptied for each case; otherwise the last case, which expects no report, would
    // find the one before it.
    DebugMsgRingFree();
    DebugMsgRingInit();
    Install(c.body);
    EXPECT_EQ(HandleSpeakerName(Ctx(), Rec()), 1);
    EXPECT_EQ(Pending(), c.name);
    EXPECT_EQ(NewestMessage() == kNameError, c.reported) << c.name;
  }
}

// The table's second value is the text colour and its first the shadow, so entry A gives 20 and
// 10. Mode 1 colours both the name and the text after it, mode 2 only the text and mode 3 only the
// name. A name missing from the table is shown as written, with -1 for no colour.
TEST_F(SpeakerNamesTest, TheNamaeTableGivesTheShownNameAndTheColours) {
  AddNamae("A", "Alpha", 1, 10, 20);
  AddNamae("B", "Beta", 2, 11, 21);
  AddNamae("C", "Gamma", 3, 12, 22);
  const struct {
    const char* name;
    const char* shown;
    int colour, shadow;          // while the name prints
    int textColour, textShadow;  // for the text after it
  } cases[] = {
      {"A", "Alpha", 20, 10, 20, 10},
      {"B", "Beta", -1, -1, 21, 11},
      {"C", "Gamma", 22, 12, -1, -1},
      {"D", "D", -1, -1, -1, -1},
  };
  // The cases share one window, so B's -1 while its name prints also proves that A's colours do
  // not linger.
  for (const auto& c : cases) {
    Install(std::string(kOpen) + c.name + kClose);
    HandleSpeakerName(Ctx(), Rec());
    EXPECT_EQ(Pending(), c.shown);
    EXPECT_EQ(MsgWinStates[0].speakerColor, c.colour) << c.name;
    EXPECT_EQ(MsgWinStates[0].speakerShadowColor, c.shadow) << c.name;
    // The name prints into the text without waiting; then the text takes its colours.
    while (MsgWinWorks[0].pendingPos != 0) ContinuePendingMsgText(Ctx(), Rec());
    EXPECT_EQ(MsgWinStates[0].speakerColor, c.textColour) << c.name;
    EXPECT_EQ(MsgWinStates[0].speakerShadowColor, c.textShadow) << c.name;
    EXPECT_EQ(MsgWinWorks[0].layout.nameState, 1);
  }
  EXPECT_EQ(test::PrintedCodes().back(), 'D');
}

// Mode 0 prints the name into the text, which leaves text pending. Mode 1 sends it to the name
// box, but only if a frame set is configured; with -1 there is no box call. Mode 2 shows it in
// neither place, yet the pending text still holds the name.
TEST_F(SpeakerNamesTest, NameModeDecidesWhereTheNameGoes) {
  const struct {
    int nameMod, wakuSetNo;
    int pendingPos, boxCalls;
  } cases[] = {{0, 0, 1, 0}, {1, 0, 0, 1}, {1, -1, 0, 0}, {2, 0, 0, 0}};
  for (const auto& c : cases) {
    // The calls are counted per case, so the record starts empty each time.
    test::PrinterFakes = {};
    Gameexe.windows.msgWin[0].nameMod = c.nameMod;
    Gameexe.windows.msgWin[0].wakuSetNo = c.wakuSetNo;
    Install(std::string(kOpen) + "N" + kClose);
    HandleSpeakerName(Ctx(), Rec());
    EXPECT_EQ(MsgWinWorks[0].pendingPos, c.pendingPos) << c.nameMod;
    EXPECT_EQ(test::CountCalls("name"), c.boxCalls) << c.nameMod;
    EXPECT_EQ(Pending(), "N");
    // The full-screen backlog's page takes the name whether it is shown or not.
    ASSERT_EQ(test::CountCalls("bkpage-name"), 1) << c.nameMod;
    EXPECT_EQ(test::PrinterFakes.calls.back().text, "N");
  }
}

TEST_F(SpeakerNamesTest, ANamePrintedIntoTheTextEndsItsLineWithALineRecord) {
  DebugModeFlag = 1;
  Gameexe.windows.msgWin[0].nameMod = 0;
  Gameexe.windows.msgWin[0].nameReturn = 1;
  Install(std::string(kOpen) + "N" + kClose);
  HandleSpeakerName(Ctx(), Rec());
  while (MsgWinWorks[0].pendingPos != 0) ContinuePendingMsgText(Ctx(), Rec());
  const MsgStore& store = MsgWinWorks[0].msgStore;
  // The two records are the N itself and the end of its line, which has kind 3; the text position
  // has moved down one line with it.
  ASSERT_EQ(store.count, 2);
  EXPECT_EQ(store.records.As<const MsgStoreRecord>()[1].kind, 3);
  EXPECT_EQ(MsgWinStates[0].textY, MsgWinWorks[0].layout.pitchY);
  DebugModeFlag = 0;
}

// Letters count from A = 0, and pairs follow the 26 single letters: AB is 26 + 0 * 26 + 1 = 27. A
// digit picks one character and not one byte, so in the local name digit 1 gives the whole wide
// character and digit 2 the z behind it. A digit beyond the end gives nothing.
TEST_F(SpeakerNamesTest, NameReferencesSelectANameOrOneOfItsCharacters) {
  std::strcpy(LiveGlobalVars.names[27], "Bob");
  std::strcpy(LiveStateBlock.localVars.names[0], "x\x88\xa4z");
  const struct {
    std::string text;
    int global, index, digit, bytes;
    std::string expanded;
  } cases[] = {
      {"\x81\x96\x82\x60\x82\x61", 1, 27, -1, 6, "Bob"},              // ＊ＡＢ
      {"\x81\x93\x82\x60\x82\x51", 0, 0, 2, 6, "z"},                  // ％Ａ２
      {"\x81\x93\x82\x60\x82\x50", 0, 0, 1, 6, "\x88\xa4"},           // ％Ａ１
      {"\x81\x93\x82\x60\x82\x55", 0, 0, 6, 6, ""},                   // beyond the end
      {"\x81\x96\x82\x79\x82\x79", 1, 26 + 26 * 25 + 25, -1, 6, ""},  // ＊ＺＺ
  };
  for (const auto& c : cases) {
    // The mark, the letters and the digit take two bytes each, which makes 6 in every case here.
    NameVarRef ref;
    ASSERT_EQ(ParseNameVarRef(c.text.data(), c.text.data() + c.text.size(), &ref), 1) << c.index;
    EXPECT_EQ(ref.global, c.global);
    EXPECT_EQ(ref.index, c.index);
    EXPECT_EQ(ref.digit, c.digit);
    EXPECT_EQ(ref.bytes, c.bytes);
    // The angle brackets show that the text around a reference survives. The block returned
    // belongs to the caller, who frees it.
    MemBlock expanded = ExpandTextEscapes(("<" + c.text + ">").c_str());
    EXPECT_EQ(Text(expanded), "<" + c.expanded + ">");
    MemFree(expanded);
  }
  NameVarRef ref;
  // A digit straight after the mark names no variable, so this is not a reference.
  const std::string notOne = "\x81\x96\x82\x4f";  // ＊０
  EXPECT_EQ(ParseNameVarRef(notOne.data(), notOne.data() + notOne.size(), &ref), 0);
}

TEST_F(SpeakerNamesTest, ANameReferencePrintsThroughTheExpandedText) {
  std::strcpy(LiveGlobalVars.names[0], "\x82\xa0\x82\xa2");
  Install("\x81\x96\x82\x60" + test::SetA(0, 1));
  Run();
  EXPECT_EQ(test::PrintedCodes(), (std::vector<int>{0x82a0, 0x82a2}));
  // The expanded text is queued at the reader and must be released once it has been read.
  EXPECT_EQ(Rec().queuedText.handle, 0u);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 1);
}

TEST_F(SpeakerNamesTest, TheSceneTakesNamesAndReferencesInEveryForm) {
  // The global and the local name at index 0 differ, so the printed code shows which of them the
  // mark selected.
  std::strcpy(LiveGlobalVars.names[0], "\x82\xa0");
  std::strcpy(LiveStateBlock.localVars.names[0], "\x82\xa2");
  const struct {
    const char* what;
    std::string scene;
    std::vector<int> printed;
  } cases[] = {
      {"a name in Shift-JIS brackets", "\x81\x79N\x81\x7a\x82\xa4", {'N', 0x82a4}},
      {"a name in the other brackets", "\xa1\xbeN\xa1\xbf\x82\xa4", {'N', 0x82a4}},
      {"a global name", "\x82\xa4\x81\x96\x82\x60", {0x82a4, 0x82a0}},
      {"a local name", "\x82\xa4\x81\x93\x82\x60", {0x82a4, 0x82a2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::PrinterFakes = {};
    Install(c.scene + test::SetA(0, 1));
    Run();
    EXPECT_EQ(test::PrintedCodes(), c.printed);
  }
}

TEST_F(SpeakerNamesTest, PrintEscapesExpandNumbersAndStringsToADepthOfEight) {
  const std::string number = "n=###PRINT" + test::ParamList({test::Lit(-42)}) + ".";
  MemBlock a = ExpandTextEscapes(number.c_str());
  EXPECT_EQ(Text(a), "n=-42.");
  MemFree(a);

  // A string that prints itself stops at the depth limit instead of recursing for ever.
  // S[1], its index written without a zero byte: -1 * -1.
  const std::string one = test::Lit(-1) + test::Op(test::op::kMul) + test::Lit(-1);
  const std::string self = "s###PRINT" + test::ParamList({test::Var(test::kBankS, one)});
  WriteStrVar(1, self.c_str(), kVarBankS);
  MemBlock b = ExpandTextEscapes(self.c_str());
  // Each level adds one s and expands the next; after eight levels the escape is dropped without a
  // trace.
  EXPECT_EQ(Text(b), std::string(8, 's'));
  MemFree(b);
  WriteStrVar(1, "", kVarBankS);

  // Empty and null input both give no block at all, so there is nothing to free.
  EXPECT_EQ(ExpandTextEscapes("").handle, 0u);
  EXPECT_EQ(ExpandTextEscapes(nullptr).handle, 0u);
}

// Gives scene 5 eight read flags, 0 to 7, and turns on what the read skip depends on.
class ReadMarkerTest : public SpeakerNamesTest {
 protected:
  void SetUp() override {
    SpeakerNamesTest::SetUp();
    MemAlloc(ReadFlagTable, kSceneCount * 4, "ReadFlagTable");
    // Filled in before AllocReadFlags, which needs the count to make room for the scene's flags.
    ReadFlagTable.As<int32_t>()[5] = 8;
    AllocReadFlags();
    Gameexe.program.readJumpSystemUse = 1;
    LiveStateBlock.skipAllowed = LiveStateBlock.skipEnabled = 1;
    // The read-flag window hears the markers through the debugger's entries, recorded here.
    InterpreterDebugger.showReadFlagInfoPosition = [](int scene, int flag, int keepSelection) {
      test::PrinterFakes.calls.push_back({"readflag-show", scene, flag, keepSelection, {}});
    };
    InterpreterDebugger.setReadFlagInfoPosition = [](int scene, int flag, int keepSelection) {
      test::PrinterFakes.calls.push_back({"readflag-set", scene, flag, keepSelection, {}});
    };
  }
  void TearDown() override {
    // The debugger entries are emptied and the flag memory is freed before the base's TearDown,
    // which reports leaks at its end.
    InterpreterDebugger = {};
    FreeReadFlags();
    MemFree(ReadFlagTable);
    SpecialCallActive = 0;
    Gameexe.program.readJumpSystemUse = 1;
    PrinterTest::TearDown();
  }
};

// Each case plants a skip mode and a read state and passes one marker. For unread text a skip of 1
// drops to 0 and the state from 2 to 0. For read text with the automatic skip on, an entry marker
// (kind 0) starts the skip from state 0, while kind 1 needs state 2 and leaves the skip off in
// state 1.
TEST_F(ReadMarkerTest, MarkersSetFlagsAndDriveTheReadSkip) {
  const struct {
    int flag, kind;
    bool alreadyRead;
    int skipBefore, autoSkip, stateBefore;
    int skipAfter, stateAfter, voiceReplay, setCount;
  } cases[] = {
      // unread: the skip stops, an entry marker keeps the voice for the next character
      {2, 0, false, 1, 0, 2, 0, 0, 1, 1},
      {2, 1, false, 1, 0, 2, 0, 0, 0, 1},
      // read: the text counts as read; the automatic read skip switches the skip on
      {2, 1, true, 0, 0, 0, 0, 1, 0, 0},
      {2, 0, true, 0, 1, 0, 1, 1, 0, 0},
      {2, 1, true, 0, 1, 1, 0, 1, 0, 0},  // a read marker needs read text shown
      {2, 1, true, 0, 1, 2, 1, 2, 0, 0},
      // a flag beyond the scene's count is neither read nor unread
      {8, 0, false, 1, 1, 0, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Fresh flags for every case, since flag 2 is used again and has to be unread unless the case
    // sets it.
    FreeReadFlags();
    AllocReadFlags();
    if (c.alreadyRead) SetReadFlag(5, c.flag);
    SkipSwitches.readSkipMode = c.skipBefore;
    SystemSave.autoReadSkip = c.autoSkip;
    LiveStateBlock.readTextState = c.stateBefore;
    PendingVoiceReplay = 0;
    HandleReadMarker(c.flag, 5, c.kind);
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.kind << " " << c.alreadyRead);
    EXPECT_EQ(SkipSwitches.readSkipMode, c.skipAfter);
    EXPECT_EQ(LiveStateBlock.readTextState, c.stateAfter);
    EXPECT_EQ(PendingVoiceReplay, c.voiceReplay);
    // Counts only flags that a marker newly set: those already read were set by SetReadFlag and
    // leave it at 0.
    EXPECT_EQ(ReadFlags[5].setCount, c.setCount);
    // Flag 8 lies behind the scene's last flag, 7, and so has no read state to check.
    if (c.flag < 8) {
      EXPECT_EQ(TestReadFlag(5, c.flag), 1);
    }
  }
}

// In debug mode the read-flag window follows every marker: Show for a flag the marker set, Set
// for one set before; an entry marker keeps the window's selection.
TEST_F(ReadMarkerTest, TheReadFlagWindowFollowsTheMarkersInDebugMode) {
  HandleReadMarker(2, 5, 1);  // not in debug mode: nothing
  EXPECT_EQ(test::CountCalls("readflag-show") + test::CountCalls("readflag-set"), 0);
  DebugModeFlag = 1;
  // The flag is new, so this one shows it, with the selection kept for an entry marker. The second
  // call finds it set already and only moves the position.
  HandleReadMarker(3, 5, 0);
  HandleReadMarker(3, 5, 1);
  HandleReadMarker(9, 5, 1);  // out of the scene's flags: no call
  DebugModeFlag = 0;
  std::vector<std::string> seen;
  for (const test::PrinterCall& call : test::PrinterFakes.calls) {
    // The fakes record other window calls in the same list, so only the read-flag ones are
    // compared.
    if (call.what.rfind("readflag", 0) != 0) continue;
    seen.push_back(call.what + " " + std::to_string(call.window) + " " +
                   std::to_string(call.value) + " " + std::to_string(call.extra));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"readflag-show 5 3 1", "readflag-set 5 3 0"}));
}

// The flag is unread and would normally stop the skip and reset the read state to 0. During a
// special call the planted 1 and 2 stay, while the flag and its count still change.
TEST_F(ReadMarkerTest, InASpecialCallMarkersOnlySetAndCount) {
  SpecialCallActive = 1;
  SkipSwitches.readSkipMode = 1;
  LiveStateBlock.readTextState = 2;
  HandleReadMarker(3, 5, 0);
  EXPECT_EQ(TestReadFlag(5, 3), 1);
  EXPECT_EQ(ReadFlags[5].setCount, 1);
  EXPECT_EQ(SkipSwitches.readSkipMode, 1);
  EXPECT_EQ(LiveStateBlock.readTextState, 2);
}

}  // namespace
}  // namespace sf
