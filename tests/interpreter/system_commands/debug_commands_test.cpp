/*
 * Drives the debug commands of module 1:255 from hand-built bytecode in a headless session.
 * Answers to dialogs and message boxes are queued before the command runs; afterwards the tests
 * look at the store register, the script variables, the message ring, the recorded dialogs or the
 * files written. Whether a command acts often depends on DebugModeFlag, which SetUp turns on and
 * single tests turn off.
 */
#include "interpreter/system_commands/debug_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/headless/headless.h"
#include "shell/engine_hooks.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

using platform::MessageBoxAnswer;
using test::Lit;
using test::Quoted;

std::string A(int index) { return test::Var(test::kBankA, Lit(index)); }
std::string S(int index) { return test::Var(test::kBankS, Lit(index)); }

std::string Debug(int opcode, std::initializer_list<std::string_view> params, int overload = 0) {
  std::string bytes = test::Cmd8(1, 255, opcode, static_cast<int>(params.size()), overload);
  // A command without parameters gets no list at all, not an empty one.
  if (params.size() != 0) bytes += test::ParamList(params);
  return bytes;
}

// An item of opcode 32's list: a byte stepped over, its kind and its parameters.
std::string Item(int kind, std::initializer_list<std::string_view> params) {
  return "a" + std::string(1, static_cast<char>(kind)) + test::ParamList(params);
}

// Opcode 32 with its title and items; count is the header's argument count.
std::string Numbers(const std::vector<std::string>& items, int count, bool closed = true) {
  // The header's count is separate from the items added below, so a test can claim more items than
  // it supplies.
  std::string bytes = test::Cmd8(1, 255, 32, count, 0) + "(" + Quoted("T");
  for (const std::string& item : items) bytes += "," + item;
  return closed ? bytes + ")" : bytes;
}

std::int32_t Sr() { return LiveStateBlock.localVars.storeRegister; }
std::int32_t BankA(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

class DebugCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module's dialogs run through the debugger, and the log hears the scenario's suppression
    // as the running program's log does.
    InstallInterpreterDebuggerHooks();
    // No message window animates here, whatever an earlier test left: a command would wait.
    test::InterpreterFakes.msgWinAnimating = 0;
    DebugMsgEngine.scenarioSuppressesNotes = [] {
      return LiveStateBlock.debugMsgSuppression[0] != 0 ||
             LiveStateBlock.debugMsgSuppression[1] != 0;
    };
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    UnhandledCommandFlag = 0;
    // On by default because most of the commands tested do nothing visible without it.
    DebugModeFlag = 1;
    FixedFrameStep = 0;
    DebugDumpCounter = 0;
  }
  void TearDown() override {
    InterpreterDebugger = {};
    test::InterpreterFakes = {};
    ResetDebugMsgHooks();
    test::ReleaseSceneImage();
    FreeCommandParams(kCommandParamCount, CommandParams);
    // Empties the string variables the tests write, S(0) to S(3), so that no text carries over.
    for (int i = 0; i < 4; ++i) WriteStrVar(i, nullptr, kVarBankS);
    BankFreeAll(1);
    DebugMsgRingFree();
    DebugModeFlag = 0;
    FixedFrameStep = 0;
  }

  static void Run(const std::string& bytes) {
    test::DispatchCommandImage(bytes);
    // Parameters are released after each command, so the next one in the same test starts without
    // the previous texts.
    FreeCommandParams(kCommandParamCount, CommandParams);
  }
  // The next dialog takes these steps and ends with OK.
  static void Answer(const std::string& steps) {
    std::vector<platform::headless::DialogStep> parsed;
    ASSERT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed));
    // The answer waits in a queue, so Answer has to be called before the Run that opens the
    // dialog.
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kOk, {}, parsed});
  }

  test::HeadlessSession session_;
};

TEST_F(DebugCommandsTest, BoxesShowTheirTextAndStoreTheAnswer) {
  // Yes or OK gives 0, No gives 1 and the cancel of a three-button box gives 2. Where no box
  // appears, because the string is null or debug mode is off, the commands that return an answer
  // still store 0.
  struct Case {
    const char* name;
    int debug;
    std::string command;
    MessageBoxAnswer answer;
    int result;        // -1: the register is left alone
    const char* text;  // null: no box
  };
  const Case cases[] = {
      {"YESNOCANCEL closed by its close button", 1, Debug(3, {Lit(-5)}), MessageBoxAnswer::kCancel,
       2, "-5"},
      {"YESNO No", 1, Debug(2, {Quoted("a\\nb")}, 1), MessageBoxAnswer::kNo, 1, "a\nb"},
      {"OKCANCEL OK", 1, Debug(1, {Lit(3)}), MessageBoxAnswer::kOk, 0, "3"},
      {"OKCANCEL with a null string", 1, Debug(1, {S(3)}, 1), MessageBoxAnswer::kCancel, 0,
       nullptr},
      {"OK", 1, Debug(0, {Lit(7)}), MessageBoxAnswer::kOk, -1, "7"},
      {"OK outside debug mode", 0, Debug(0, {Lit(7)}), MessageBoxAnswer::kOk, -1, nullptr},
      {"YESNOCANCEL outside debug mode", 0, Debug(3, {Lit(7)}), MessageBoxAnswer::kNo, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes pile up over the whole session, so each case compares the growth of the list and not
    // its size.
    const std::size_t before = platform::headless::MessageBoxes().size();
    DebugModeFlag = c.debug;
    // Queued only when a box is expected; an unused answer would be taken by a later case.
    if (c.text != nullptr) platform::headless::QueueMessageBoxAnswer(c.answer);
    // 77 is none of the possible answers, so finding it again shows that the plain OK box leaves
    // the register alone.
    LiveStateBlock.localVars.storeRegister = 77;
    Run(c.command);
    EXPECT_EQ(Sr(), c.result == -1 ? 77 : c.result);
    const auto& boxes = platform::headless::MessageBoxes();
    ASSERT_EQ(boxes.size() - before, c.text != nullptr ? 1u : 0u);
    if (c.text != nullptr) {
      EXPECT_EQ(boxes.back().textSjis, c.text);
    }
  }
}

TEST_F(DebugCommandsTest, SwitchesLocksAndQueries) {
  Run(Debug(11, {}));
  EXPECT_EQ(LiveStateBlock.debugMsgSuppression[1], 2);
  const int before = DebugMsgRing.count;
  Run(Debug(10, {Quoted("dropped")}, 1));
  EXPECT_EQ(DebugMsgRing.count, before);
  // Clearing the counter by hand stands for the steps passing; left at 2 it would swallow the next
  // message as well.
  LiveStateBlock.debugMsgSuppression[1] = 0;  // two steps on
  Run(Debug(10, {Lit(42)}));
  ASSERT_EQ(DebugMsgRing.count, before + 1);
  // The ring held that many entries before the command, so the new message sits at exactly this
  // index.
  const DebugMsgEntry& logged = DebugMsgRing.entries[before];
  EXPECT_STREQ(logged.message.Text(), "DEBUG_MESSAGE");
  EXPECT_STREQ(logged.comment.Text(), "42");

  Run(Debug(12, {}));
  EXPECT_EQ(LiveStateBlock.debugMsgSuppression[0], 1);
  Run(Debug(13, {}));
  EXPECT_EQ(LiveStateBlock.debugMsgSuppression[0], 0);
  Run(Debug(14, {}));
  EXPECT_EQ(LiveStateBlock.titleDisplay[0], 1);

  DebugModeFlag = 0;  // the locks and queries work in any mode
  // Opcode 17 leaves the lock at 2 when given 1 and at 1 when given nothing, and 16 brings it back
  // to 0.
  Run(Debug(17, {Lit(1)}));
  EXPECT_EQ(DebugHotKeyLock(), 2);
  Run(Debug(17, {}, 1));
  EXPECT_EQ(DebugHotKeyLock(), 1);
  Run(Debug(16, {}));
  EXPECT_EQ(DebugHotKeyLock(), 0);
  // The flag is set before the first query, so the 0 outside debug mode comes from the mode and
  // not from the flag. The same query gives 1 once the mode is on.
  SystemSave.debugOverlayFlags[2] = 1;
  Run(Debug(20, {}));
  EXPECT_EQ(Sr(), 0);
  Run(Debug(21, {}));
  EXPECT_EQ(Sr(), 0);
  DebugModeFlag = 1;
  Run(Debug(20, {}));
  EXPECT_EQ(Sr(), 1);
  // SystemSave is not reset by TearDown, so the flag is cleared here.
  SystemSave.debugOverlayFlags[2] = 0;

  Run(Debug(99, {Lit(1)}));
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

TEST_F(DebugCommandsTest, StopwatchesAndTheFixedFrameStep) {
  test::VirtualClock clock;
  Run(Debug(40, {Lit(3)}));
  clock.Advance(250);
  Run(Debug(41, {Lit(3)}));
  EXPECT_EQ(Sr(), 250);
  // Number 32 has no stopwatch behind it and reads as 0 instead of the 250 still in the register.
  Run(Debug(41, {Lit(32)}));
  EXPECT_EQ(Sr(), 0);

  // A step of 0 and one of 20000 are both rejected, and the setting stays at 0.
  for (int refused : {0, 20000}) {
    Run(Debug(50, {Lit(refused)}));
    EXPECT_EQ(FixedFrameStep, 0);
  }
  Run(Debug(50, {Lit(16)}));
  EXPECT_EQ(FixedFrameStep, 16);
  DebugModeFlag = 0;
  // Outside debug mode a new step is ignored and 16 stays, but the form without a number still
  // switches the fixed step off.
  Run(Debug(50, {Lit(30)}));
  EXPECT_EQ(FixedFrameStep, 16);
  Run(Debug(50, {}, 1));
  EXPECT_EQ(FixedFrameStep, 0);
}

TEST_F(DebugCommandsTest, InputDialogsFillTheVariables) {
  // 31 with the range 1 to 5: 9 is kept to 5, a text that is no number reads 0 and becomes 1.
  Answer("type 20214 9; press 20303");
  // The last two arguments are the lowest and highest value allowed, so the typed 9 is stored as
  // 5.
  Run(Debug(31, {Quoted("n"), A(0), Lit(0), Lit(1), Lit(5)}, 2));
  EXPECT_EQ(BankA(0), 5);
  Answer("type 20214 x; press 20303");
  Run(Debug(31, {Quoted("n"), A(1), Lit(0), Lit(1), Lit(5)}, 2));
  EXPECT_EQ(BankA(1), 1);
  // A minimum above the maximum wins.
  EXPECT_EQ(ClampToItemRange(9, 7, 3), 7);

  Answer("type 20214 abc; press 20303");
  Run(Debug(30, {Quoted("p"), S(0)}));
  EXPECT_STREQ(SStrVars[0].As<const char>(), "abc");
  // An old text is needed here, or an emptied variable could not be told from one never written.
  WriteStrVar(1, "old", kVarBankS);
  Answer("press 20303");
  Run(Debug(30, {Quoted("p"), S(1)}));
  EXPECT_EQ(SStrVars[1].handle, 0u);  // an empty entry empties it

  // Outside debug mode nothing is asked.
  DebugModeFlag = 0;
  // Earlier answers in this test already recorded dialogs, so the number before the command is the
  // one to compare with.
  const std::size_t dialogs = platform::headless::Dialogs().size();
  Run(Debug(31, {Quoted("n"), A(2)}));
  EXPECT_EQ(platform::headless::Dialogs().size(), dialogs);
}

TEST_F(DebugCommandsTest, TheNumbersDialogShowsSixteenRowsAndWritesSixteenVariables) {
  std::vector<std::string> items;
  // Each item carries its own start value, 100 for the first up to 119 for the last. A variable
  // that is still 0 therefore belongs to an item that got no row.
  for (int i = 0; i < 20; ++i) items.push_back(Item(1, {Quoted("c"), A(i), Lit(100 + i)}));
  Run(Numbers(items, 20));
  ASSERT_FALSE(platform::headless::Dialogs().empty());
  const platform::DialogSpec& shown = platform::headless::Dialogs().back();
  EXPECT_TRUE(platform::FindDialogControl(shown, 20231)->visible);  // row 15's edit
  for (int i = 0; i < 16; ++i) EXPECT_EQ(BankA(i), 100 + i) << i;
  for (int i = 16; i < 20; ++i) EXPECT_EQ(BankA(i), 0) << i;

  // Three items hide the other rows; a row's typed value is limited to its range.
  Answer("type 20217 9; press 20303");
  // Kind 0 gives a title and a variable, kind 1 adds a start value and kind 2 adds a range as
  // well. Typing 9 behind the third row's 0 makes 09, which the range -3 to 5 cuts to 5.
  Run(Numbers({Item(0, {Quoted("a"), A(30)}), Item(1, {Quoted("b"), A(31), Lit(4)}),
               Item(2, {Quoted("c"), A(32), Lit(0), Lit(-3), Lit(5)})},
              3));
  const platform::DialogSpec& three = platform::headless::Dialogs().back();
  EXPECT_FALSE(platform::FindDialogControl(three, 20218)->visible);
  // The buttons come up under row 2 and the dialog is shorter by as much: no empty band.
  for (int button : {20303, 20505}) {
    // With 24 units per row below a margin of 8, three rows put the buttons at 8 + 72 = 80. The
    // dialog height checked below is then 80 + 24 + 8 = 112.
    EXPECT_EQ(platform::FindDialogControl(three, button)->rect.y, 8 + 3 * 24) << button;
  }
  EXPECT_EQ(three.clientHeight, 8 + 3 * 24 + 24 + 8);
  EXPECT_EQ(BankA(30), 0);
  EXPECT_EQ(BankA(31), 4);
  EXPECT_EQ(BankA(32), 5);  // 9 typed after the 0
}

TEST_F(DebugCommandsTest, AListThatClaimsMoreItemsThanTheSceneHoldsStopsAtItsEnd) {
  // Thirty items claimed, three in the scene's last bytes and no closing byte.
  std::vector<std::string> items;
  for (int i = 0; i < 3; ++i) items.push_back(Item(1, {Quoted("c"), A(i), Lit(7)}));
  test::DispatchCommandImage(Numbers(items, 30, false), false);
  // The read position must not pass the end of the bytecode, however many items the header claims.
  EXPECT_LE(LiveSceneRecord.cur, LiveSceneRecord.bytecode + LiveSceneRecord.size);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(BankA(i), 7);
  // The fourth row is hidden, which shows that the dialog was built from the three items found and
  // not from the thirty claimed.
  EXPECT_EQ(platform::FindDialogControl(platform::headless::Dialogs().back(), 20218)->visible,
            false);
}

TEST_F(DebugCommandsTest, DumpsWriteBmpFilesInTheirFolderOnly) {
  test::GameFolder game;
  // The dump folder is created below the base folder, so this entry has to point at the temporary
  // game folder first.
  StrCopy(BaseFolderTable[0], game.Path().c_str(), kPathSize);
  // Bank 3 becomes 4 by 2 pixels. At 3 bytes a pixel a row takes 12 bytes and needs no padding, so
  // the file size checked below is 54 + 2 * 12 = 78.
  BankEnsureSize(3, 4, 2);
  const std::string folder = game.PathOf("_DebugBankSave");
  auto exists = [&](const char* name) { return std::filesystem::exists(folder + "/" + name); };

  // Opcode 101 drops the extension, lowers the case and adds a four-digit number. Running it twice
  // must move on to 0001 and leave the first file in place.
  Run(Debug(101, {Quoted("Test.png"), Lit(3)}, 1));
  Run(Debug(101, {Quoted("Test.png"), Lit(3)}, 1));
  EXPECT_TRUE(exists("test0000.bmp"));
  EXPECT_TRUE(exists("test0001.bmp"));
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);  // the folder was made once
  EXPECT_EQ(std::filesystem::file_size(folder + "/test0000.bmp"), 54u + 2 * 12);

  // The path in front of the name is dropped, so the file lands in the dump folder as x.bmp and
  // not in a folder above it.
  Run(Debug(100, {Quoted("../../x"), Lit(3)}, 1));
  EXPECT_TRUE(exists("x.bmp"));
  EXPECT_FALSE(std::filesystem::exists(game.PathOf("x.bmp")));
  for (const char* name : {"..", "sub/"}) {
    Run(Debug(100, {Quoted(name), Lit(3)}, 1));
  }
  // Neither bank 40 nor bank 5, which was given no size here, has a picture to write, so no file
  // may appear for them.
  Run(Debug(100, {Quoted("far"), Lit(40)}, 1));
  Run(Debug(100, {Quoted("empty"), Lit(5)}, 1));
  EXPECT_FALSE(exists("far.bmp") || exists("empty.bmp"));
  // The game folder is temporary and TearDown leaves this table alone, so the path is removed
  // before another test can use it.
  std::memset(BaseFolderTable[0], 0, kPathSize);
}

}  // namespace
}  // namespace sf
