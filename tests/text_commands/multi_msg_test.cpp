/*
 * Checks a message command that types several items at once, at three levels: parsing a select
 * block into a record, printing the speaker names, and running the whole command. The parsing and
 * name tests call Build, which fills the fixture's own record_ and notes where the parser stopped.
 * The command tests install bytecode and call Run, then look at the windows' glyphs and message
 * stores. Windows have to be opened before anything is printed to them.
 */
#include "text_commands/multi_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "printer_fakes.h"
#include "printer_fixture.h"
#include "support/scene_builder.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"
#include "text_commands/msg_speed.h"
#include "text_commands/sel_cmd.h"

namespace sf {
namespace {

using test::Lit;
using test::SelBlock;
using test::SelEntry;
using test::SelItemPiece;

constexpr char kOpen[] = "\x81\x79";   // 【
constexpr char kClose[] = "\x81\x7a";  // 】

class MultiMsgTest : public test::PrinterTest {
 protected:
  // LiveMultiMsg is released along with record_, since the tests that run the command do not go
  // through Build.
  void TearDown() override {
    FreeMultiMsg(LiveMultiMsg);
    FreeMultiMsg(record_);
    PrinterTest::TearDown();
  }
  // Window n with cols x rows cells, used and open.
  static void OpenWindowN(int window, int cols, int rows) {
    // The cell counts are set before InitMsgWin. The text area is then fixed by hand at exactly
    // cols x rows pitches, so line positions in the tests are plain multiples of the pitch.
    Gameexe.windows.msgWin[window].mojiCnt[0] = cols;
    Gameexe.windows.msgWin[window].mojiCnt[1] = rows;
    InitMsgWin(window);
    MsgWinLayoutValues& layout = MsgWinWorks[window].layout;
    layout.bufWidth = cols * layout.pitchX;
    layout.bufHeight = rows * layout.pitchY;
    MsgWinWorks[window].used = MsgWinWorks[window].shown = MsgWinWorks[window].requested = 1;
    NoteMsgWinTransition(MsgWinWorks[window]);
  }
  // The cursor moves as the block is parsed, so offset_ ends as the number of bytes consumed. A
  // second Build in one test reuses the same record_.
  int Build(const std::string& bytecode, int defaultWindow) {
    Install(bytecode);
    CodeCursor at{Rec().bytecode, Rec().bytecode + Rec().size};
    const int result = BuildMultiMsg(record_, at, Ctx(), defaultWindow);
    offset_ = static_cast<int>(at.pos - Rec().bytecode);
    return result;
  }
  const MultiMsgItem& Item(int i) const { return record_.Items()[i]; }
  static std::string Text(const MemBlock& block) {
    return block.data != nullptr ? block.As<const char>() : "<none>";
  }
  // Returns a copy, so the result stays valid if the store changes later.
  static std::vector<MsgStoreRecord> Stored(int window) {
    const MsgStore& store = MsgWinWorks[window].msgStore;
    const auto* records = store.records.As<MsgStoreRecord>();
    return {records, records + store.count};
  }

  // Zeroed so that TearDown can release it even when a test never calls Build.
  MultiMsgRecord record_ = {};
  int offset_ = 0;
};

TEST_F(MultiMsgTest, ItemsGoToTheListedWindowsOrOneUnderTheOtherInTheDefaultWindow) {
  struct Case {
    const char* name;
    std::string list;
    std::vector<SelItemPiece> items;
    std::vector<int> windows, lines;
    int listGiven;
  };
  // A condition that evaluates to 0, which disables the item carrying it.
  const std::string dark = SelEntry(1, Lit(0));
  const Case cases[] = {
      // The third item takes the table's third entry: the default window.
      {"list",
       "(" + Lit(0) + "," + Lit(2) + ")",
       {{"a", 1}, {"b", 2}, {"c", 3}},
       {0, 2, 1},
       {0, 0, 0},
       1},
      {"a window listed twice",
       "(" + Lit(0) + ", " + Lit(0) + ")",
       {{"a", 1}, {"b", 2}},
       {0, 0},
       {0, 1},
       1},
      // A number outside the windows leaves its entry at the default window.
      {"bad number", "(" + Lit(70) + ")", {{"a", 1}}, {1}, {0}, 1},
      // Without a list a disabled item still takes its line.
      {"no list", "", {{"a", 1}, {"b", 2, {dark}}, {"c", 3}}, {1, 1}, {0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.list + SelBlock(c.items);
    // The trailing X is not part of the block. The offset check proves that the parser stops right
    // in front of it.
    ASSERT_EQ(Build(bytes + "X", 1), kSelParseBuilt);
    EXPECT_EQ(offset_, static_cast<int>(bytes.size()));
    ASSERT_EQ(record_.count, static_cast<int>(c.windows.size()));
    EXPECT_EQ(record_.windowListGiven, c.listGiven);
    for (int i = 0; i < record_.count; ++i) {
      EXPECT_EQ(Item(i).window, c.windows[i]) << i;
      EXPECT_EQ(Item(i).line, c.lines[i]) << i;
    }
  }
}

TEST_F(MultiMsgTest, NoEnabledItemLeavesTheRecordEmptyAndA65thItemIsDropped) {
  // The second item is enabled but has no text, so it does not count either and no item array is
  // left behind.
  EXPECT_EQ(Build(SelBlock({{"a", 1, {SelEntry(1, Lit(0))}}, {"", 2}}), 0), kSelParseNone);
  EXPECT_EQ(record_.count, 0);
  EXPECT_EQ(record_.items.data, nullptr);

  // Items x0 to x64 make 65. The last one kept is x63 at index 63.
  std::vector<SelItemPiece> many;
  for (int i = 0; i < 65; ++i) many.push_back({"x" + std::to_string(i), i + 1});
  ASSERT_EQ(Build(SelBlock(many), 0), kSelParseBuilt);
  ASSERT_EQ(record_.count, kMultiMsgMaxItems);
  EXPECT_EQ(Text(Item(63).text), "x63");
}

TEST_F(MultiMsgTest, NamesAreSplitOffAndJoinedInTheNameBoxWithTheSpeakerColourOnlyForOne) {
  OpenWindowN(0, 20, 4);
  OpenWindowN(1, 20, 4);
  Gameexe.windows.msgWin[0].nameMod = 1;  // a box (the window has a frame set)
  Gameexe.windows.msgWin[1].nameMod = 0;  // the name in the text
  // The last two numbers are the shadow colour and the text colour, in that order: B's 10 and 9
  // come back below as speakerShadowColor and speakerColor.
  AddNamae("A", "A", 1, 8, 7);
  AddNamae("B", "B", 1, 10, 9);
  const int before = MsgWinStates[0].speakerColor;
  const std::string two = SelBlock({{std::string(kOpen) + "A" + kClose + "xy", 1},
                                    {std::string(kOpen) + "B" + kClose + "z", 2},
                                    {"plain", 3}});
  ASSERT_EQ(Build(two, 0), kSelParseBuilt);
  EXPECT_EQ(Text(Item(0).name), "A");
  EXPECT_EQ(Text(Item(0).text), "xy");
  EXPECT_EQ(Item(0).namaeIndex, 0);
  EXPECT_EQ(Item(0).nameMode, kMultiMsgNameInBox);
  EXPECT_EQ(Item(2).name.data, nullptr);
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape before it. The names are joined by the two-byte character 0x8145, and the item without
  // a name adds nothing.
  EXPECT_EQ(Text(record_.windows[0].names),
            "A\x81\x45"
            "B");
  EXPECT_EQ(Text(record_.composedName),
            "A\x81\x45"
            "B");
  PrintMultiMsgNames(record_, 0);
  ASSERT_EQ(test::CountCalls("name"), 1);
  EXPECT_EQ(test::PrinterFakes.calls.back().text,
            "A\x81\x45"
            "B");
  EXPECT_EQ(MsgWinStates[0].speakerColor, before);  // two speakers: neither colour
  EXPECT_EQ(record_.windows[0].state, 2);

  // One speaker colours the window; a window without a box keeps the name in its store.
  ASSERT_EQ(Build("(" + Lit(0) + "," + Lit(1) + ")" +
                      SelBlock({{std::string(kOpen) + "B" + kClose + "z", 1},
                                {std::string(kOpen) + "A" + kClose + "w", 2}}),
                  0),
            kSelParseBuilt);
  // Window 1 has nameMod 0, so A does not go to a name box and is found in that window's message
  // store after printing.
  EXPECT_EQ(Item(1).nameMode, kMultiMsgNameInText);
  PrintMultiMsgNames(record_, 0);
  EXPECT_EQ(MsgWinStates[0].speakerColor, 9);
  EXPECT_EQ(MsgWinStates[0].speakerShadowColor, 10);
  EXPECT_EQ(Text(MsgWinWorks[1].msgStore.name), "A");
}

TEST_F(MultiMsgTest, TheCommandTypesItsItemsTogetherAndStoresEachOnce) {
  OpenWindowN(0, 10, 3);
  Ctx().msgWindow = 0;
  NoWait();
  Install(test::Cmd8(0, 3, 112, 0, 0) +
          SelBlock({{"\x82\xa0\x82\xa2\x82\xa4", 1}, {"\x82\xa9\x82\xab", 2}}) + test::SetA(0, 1));
  Run();
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 1);
  EXPECT_EQ(IsMultiMsgActive(), 0);
  // Three characters of the first item plus two of the second. The page count below is 3, not 5,
  // because the items advance side by side.
  EXPECT_EQ(MsgWinWorks[0].glyphs.count, 5);
  EXPECT_EQ(MsgPageCharCount, 3);  // the longest item's characters
  // The first item's line, its line end, then the second item's line below it.
  const std::vector<MsgStoreRecord> stored = Stored(0);
  ASSERT_EQ(stored.size(), 6u);
  // The store keeps the items one after the other. The entry at index 3 is the line end: code 0,
  // kind 3, placed three pitches in, just past the first item's last character.
  const int pitchX = MsgWinWorks[0].layout.pitchX, pitchY = MsgWinWorks[0].layout.pitchY;
  const int want[6][3] = {{0, 0, 0x82a0},     {pitchX, 0, 0x82a2}, {2 * pitchX, 0, 0x82a4},
                          {3 * pitchX, 0, 0}, {0, pitchY, 0x82a9}, {pitchX, pitchY, 0x82ab}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[i].x, want[i][0]);
    EXPECT_EQ(stored[i].y, want[i][1]);
    EXPECT_EQ(stored[i].code, want[i][2]);
    EXPECT_EQ(stored[i].kind, i == 3 ? 3 : 0);
  }
}

TEST_F(MultiMsgTest, EachStepShowsOneMoreCharacterOfEveryItemOnTheTextSchedule) {
  OpenWindowN(0, 10, 3);
  OpenWindowN(1, 10, 3);
  Ctx().msgWindow = 0;
  MessageSpeed = 40;
  Install(test::Cmd8(0, 3, 112, 0, 0) + "(" + Lit(0) + "," + Lit(1) + ")" +
          SelBlock({{"\x82\xa0\x82\xa2", 1}, {"\x82\xa9\x82\xab\x82\xad", 2}}) + test::SetA(0, 1));
  Run();
  EXPECT_EQ(CurrentProcState(), kProcNopMessWaitStartTime);  // the windows open first
  EXPECT_EQ(MsgWinWorks[0].glyphs.count + MsgWinWorks[1].glyphs.count, 0);

  // Glyphs in windows 0 and 1 after each step. The first item has two characters and the second
  // three, so window 0 stays at 2 in the last step.
  const int counts[3][2] = {{1, 1}, {2, 2}, {2, 3}};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // Ends the wait left by the previous Run, first the window opening and then the display wait,
    // so the text can go on.
    PopProcStateEx();
    // With the clock equal to the base, one character puts the printer 40 ms ahead, so each Run
    // stops after a single step.
    AnimClock = MsgSpeedBase;  // on schedule: the next character waits its time
    Run();
    EXPECT_EQ(MsgWinWorks[0].glyphs.count, counts[step][0]);
    EXPECT_EQ(MsgWinWorks[1].glyphs.count, counts[step][1]);
    EXPECT_EQ(MsgWinWorks[0].msgStore.count, counts[step][0]);
    EXPECT_EQ(MsgWinWorks[1].msgStore.count, counts[step][1]);
    EXPECT_EQ(CurrentProcState(), kProcMsgDispWait);
  }
  // The command is finished once the longest item is out, but the assignment after it runs only
  // when the last character's wait has been popped.
  EXPECT_EQ(IsMultiMsgActive(), 0);
  PopProcStateEx();
  Run();
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 1);
}

}  // namespace
}  // namespace sf
