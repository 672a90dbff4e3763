/*
 * Tests the choice commands from their bytecode to the answer the scene receives. Parse hands a
 * built block straight to ParseSelList, while RunChoice sends a whole command through the
 * dispatcher; both leave their items in the global CurrentSelList, which the checks read. Later
 * tests look at the window layouts, the button choice, the button object groups and a click played
 * frame by frame. Answers arrive in the store register, which SetUp fills with a value no test
 * expects. Lists and windows are global too, so a test that needs a fresh start between two
 * choices has to clear them itself.
 */
#include "text_commands/sel_cmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "objects/obj_record.h"
#include "printer_fakes.h"
#include "printer_fixture.h"
#include "support/headless_session.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"
#include "text/msg_store.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {
namespace {

using test::Lit;
using test::Op;
using test::SelBlock;
using test::SelEntry;
using test::SelItemPiece;
using test::Var;

// Differs from the colours the item codes below set (3, 5, 7 and 9), so an item that kept the
// default can be told from one that was changed.
constexpr int kDefaultColour = 12;
const std::string kA0IsOne = Var(test::kBankA, Lit(0)) + Op(test::op::kEq) + Lit(1);
const std::string kA0IsZero = Var(test::kBankA, Lit(0)) + Op(test::op::kEq) + Lit(0);
// "■ＥＲＲ：SEL"
const std::string kSelError = "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46SEL";

// A reference, so that a test can plant a value in the store register as well as read the answer
// from it.
int32_t& Result() { return LiveLocalVars().storeRegister; }

class SelCmdTest : public test::PrinterTest {
 protected:
  // The base runs first because it starts the memory manager and clears the live state block; the
  // values planted here have to come after that.
  void SetUp() override {
    PrinterTest::SetUp();
    InitSelLists();
    ClearSaveStateBlock(SavePointImage);
    SavePointExists = 0;
    ResetSavePointInfo();
    // The answers checked below are -2, -1, 1 and the like, so a 99 still standing means that the
    // command wrote nothing.
    Result() = 99;
    Rec().stop = 0;
    // A window left holding text by an earlier test would refuse the choice's save point.
    for (MsgWinWork& work : MsgWinWorks) work.layout.hasText = 0;
  }
  // The choice lists are cleared before the base's TearDown, because that ends with the leak
  // report.
  void TearDown() override {
    InitSelLists();
    Gameexe.program = {};
    PrinterTest::TearDown();
  }

  // Parses the block at the start of the scene; the reader's offset afterwards in *offset.
  static int Parse(const std::string& block, int* hasCursorCodes, int* offset = nullptr) {
    Install(block);
    // The cursor's end is the scene's size, which lets a shortened block run out of bytes in the
    // middle of an item.
    CodeCursor at{Rec().bytecode, Rec().bytecode + Rec().size};
    const int result =
        ParseSelList(&CurrentSelList, at, Ctx(), 0, kDefaultColour, 1, hasCursorCodes);
    // The parser advances the cursor it was given, so the distance from the start is the number of
    // bytes it consumed.
    if (offset != nullptr) *offset = static_cast<int>(at.pos - Rec().bytecode);
    return result;
  }
  // Runs choice opcode with its prefix and block through the dispatcher.
  static void RunChoice(int opcode, const std::string& prefix, const std::string& block,
                        int overload = 0) {
    // The scene is the command, its prefix and block, and then an assignment that sets A[1] to 1.
    // Only the choice is dispatched here; a later Run reaches the assignment only if the reader
    // was left right behind the block.
    Install(test::Cmd8(0, 2, opcode, 0, overload) + prefix + block + test::SetA(1, 1));
    DispatchCommand(Ctx(), Rec());
  }
  // An item without a text block reads as an empty string, so callers need no null check.
  static std::string ItemText(int i) {
    const SelItem& item = CurrentSelList.Items()[i];
    return item.text.data != nullptr ? item.text.As<const char>() : "";
  }
  static const SelItem& Item(int i) { return CurrentSelList.Items()[i]; }
};

// Kind is compared with the item's state: 0 can be chosen, 1 is darkened, 2 is hidden and 3 is a
// blank line. Number is the answer the item gives. A cursorNo of -2 means that no cursor code took
// effect, -1 that the code named a cursor out of range.
struct ItemWant {
  int kind;
  int number;
  int colour;
  int cursorNo;
};
struct ParseCase {
  const char* name;
  std::vector<SelItemPiece> items;
  int retMod;
  std::vector<ItemWant> want;
  int cursorCodes;
};

// Each case builds one block and compares every item with its expected kind, number, colour and
// cursor. Darkened and hidden items use up a number, blank ones do not: "a", "", "b" get 0, 0 and
// 1, where the blank's 0 is only its unset value. With "a" hidden, "b" still answers 1.
TEST_F(SelCmdTest, ConditionsAndNumbersGiveEachItemItsKindColourCursorAndNumber) {
  // A[0] is 1 for the whole test, so a code under kA0IsOne applies and one under kA0IsZero is
  // passed over.
  LiveStateBlock.localVars.intBanks[0][0] = 1;
  // Codes apply in order, and code 0 sets the kind as well as the colour: code 1 with 3 darkens
  // the item, then code 0 with 7 makes it selectable again in colour 7. The cursor flag follows
  // the presence of a code 4 and not its condition, hence the 1 in the last case, whose item keeps
  // -2.
  const std::vector<ParseCase> cases = {
      {"a false 0 changes nothing",
       {{"a", 1, {SelEntry(0, Lit(5), kA0IsZero)}}},
       0,
       {{0, 0, kDefaultColour, -2}},
       0},
      {"later codes override earlier ones",
       {{"a", 1, {SelEntry(1, Lit(3)), SelEntry(0, Lit(7))}}},
       0,
       {{0, 0, 7, -2}},
       0},
      {"a true 1 darkens",
       {{"a", 1, {SelEntry(1, Lit(9), kA0IsOne)}}, {"b", 2}},
       0,
       {{1, 0, 9, -2}, {0, 1, kDefaultColour, -2}},
       0},
      {"hidden items use up numbers",
       {{"a", 1, {SelEntry(2)}}, {"b", 2}, {"c", 3, {SelEntry(7)}}},
       0,
       {{2, 0, kDefaultColour, -2}, {0, 1, kDefaultColour, -2}, {2, 2, kDefaultColour, -2}},
       0},
      {"an empty item is a blank line without a number",
       {{"a", 1}, {"", 2}, {"b", 3}},
       0,
       {{0, 0, kDefaultColour, -2}, {3, 0, kDefaultColour, -2}, {0, 1, kDefaultColour, -2}},
       0},
      {"SEL_RET_MOD numbers from 1",
       {{"a", 1}, {"b", 2}},
       1,
       {{0, 1, kDefaultColour, -2}, {0, 2, kDefaultColour, -2}},
       0},
      {"a cursor out of range is none, still in cursor mode",
       {{"a", 1, {SelEntry(4, Lit(40))}}, {"b", 2, {SelEntry(4, Lit(6))}}},
       0,
       {{0, 0, kDefaultColour, -1}, {0, 1, kDefaultColour, 6}},
       1},
      {"a false cursor code still marks the list",
       {{"a", 1, {SelEntry(4, Lit(3), kA0IsZero)}}},
       0,
       {{0, 0, kDefaultColour, -2}},
       1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Gameexe.program.systemFlagSelRetMod = c.retMod;
    // Starts at neither 0 nor 1, so a parser that leaves the flag unwritten fails in every case.
    int cursorCodes = -1;
    ASSERT_EQ(Parse(SelBlock(c.items), &cursorCodes), kSelParseBuilt);
    // Asserted before the loop, which would otherwise index past a list that came out shorter than
    // expected.
    ASSERT_EQ(CurrentSelList.count, static_cast<int>(c.want.size()));
    for (size_t i = 0; i < c.want.size(); ++i) {
      const SelItem& item = Item(static_cast<int>(i));
      EXPECT_EQ(item.state, c.want[i].kind) << i;
      EXPECT_EQ(item.value, c.want[i].number) << i;
      EXPECT_EQ(item.colour, c.want[i].colour) << i;
      EXPECT_EQ(item.cursorNo, c.want[i].cursorNo) << i;
    }
    EXPECT_EQ(cursorCodes, c.cursorCodes);
    // The next case builds into the same global list, so this one's items are released first.
    FreeSelList(&CurrentSelList);
  }
}

// One block carries four kinds of text: a very long one, a quoted one with escapes, one with a
// print escape, and one mixing a wide character with narrow ones. Width counts half cells, so the
// wide character takes 2 and "#A" another 2, which makes 4.
TEST_F(SelCmdTest, TextsAreCopiedWholeUnquotedAndExpandedWithTheirWidths) {
  const std::string longText(5000, 'x');
  const std::string printed = "###PRINT(" + Var(test::kBankRegister) + ")";
  // The third item prints the store register, so its text becomes "n42" and its width is measured
  // after the expansion: 3.
  Result() = 42;
  int cursorCodes = 0, offset = 0;
  const std::string block = SelBlock(
      {{longText, 1}, {"\"q\\\"u\\\\o\\te\"d", 2}, {"n" + printed, 3}, {"\x82\xa0#A", 4}}, 7);
  ASSERT_EQ(Parse(block + "rest", &cursorCodes, &offset), kSelParseBuilt);
  // "rest" stands behind the block and must stay unread; the parser stops right after the closing
  // brace.
  EXPECT_EQ(offset, static_cast<int>(block.size()));
  EXPECT_EQ(ItemText(0), longText);
  EXPECT_EQ(Item(0).width, 5000);
  EXPECT_EQ(ItemText(1), "q\"u\\o\\ted");
  EXPECT_EQ(ItemText(2), "n42");
  EXPECT_EQ(Item(2).width, 3);
  EXPECT_EQ(Item(3).width, 4);
  // The context's line ends at that of the last item, 4, and not at the 7 given to SelBlock.
  EXPECT_EQ(Ctx().line, 4);
}

TEST_F(SelCmdTest, BlocksWithoutSelectableItemsOrWithoutTheirEndAreRefused) {
  int cursorCodes = 0, offset = 0;
  // One item is darkened and the other blank, so nothing can be chosen. The block is still
  // consumed whole, which lets the scene continue behind it, and no item list is left allocated.
  const std::string none = SelBlock({{"a", 1, {SelEntry(1, Lit(0))}}, {"", 2}});
  EXPECT_EQ(Parse(none + "rest", &cursorCodes, &offset), kSelParseNone);
  EXPECT_EQ(offset, static_cast<int>(none.size()));
  EXPECT_EQ(CurrentSelList.items.data, nullptr);

  const std::string whole = SelBlock({{"a", 1}, {"b", 2, {SelEntry(0, Lit(3))}}});
  // Tries every proper prefix, from no bytes at all to one short of the whole. Each must be
  // refused as bad, not as empty, and must leave no items behind.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Parse(whole.substr(0, cut), &cursorCodes), kSelParseBad);
    EXPECT_EQ(CurrentSelList.items.data, nullptr);
  }
}

// Runs two choices. The first names window 5 in its prefix although window 0 is the current one,
// and takes a save point; the second has no prefix and falls back to the configured window.
TEST_F(SelCmdTest, TheChoiceCommandReadsItsWindowTakesItsSavePointAndWaits) {
  OpenWindow(20, 6);
  for (int w : {0, 5}) MsgWinStates[w].mojiColor = kDefaultColour;
  InitMsgWin(5);
  // The state's switch and the configuration's switch for choices are both turned on for the save
  // point checked below.
  LiveStateBlock.savePointsEnabled = 1;
  Gameexe.program.savePointSelCom = 1;
  RunChoice(0, "(" + Lit(5) + ")", SelBlock({{"one", 1}, {"two", 2}, {"three", 3}}));
  EXPECT_EQ(Rec().cmdWindow, 5);
  EXPECT_EQ(CurrentSelList.window, 5);
  EXPECT_EQ(CurrentSelList.count, 3);
  EXPECT_EQ(CurrentProcState(), kProcSel);
  EXPECT_EQ(SelCmdKind, kSelCmdOwnWindow);
  EXPECT_EQ(SelInput.cancelAllowed, 0);
  // The save point lies at the command, so that a load offers the choice again.
  EXPECT_EQ(SavePointExists, 1);
  EXPECT_EQ(SavePointImage.interpContext.offset, 0);
  // Its description is the choice: the title and the items between wide spaces.
  EXPECT_STREQ(SavePointImage.savePointInfo.title, "\x91I\x91\xf0\x8e\x88");
  EXPECT_STREQ(SavePointImage.savePointInfo.text, "one\x81@two\x81@three");
  // The test never opened window 5; the choice itself asked for it.
  EXPECT_EQ(MsgWinWorks[5].requested, 1);

  // Without a prefix: the configured default window; a cancellable opcode.
  InitSelLists();
  Gameexe.program.defaultSelWindow = 0;
  // Opcode 10 differs from the opcode 0 above in that the player may cancel, which shows both in
  // the input state and in the global flag.
  RunChoice(10, "", SelBlock({{"x", 1}}));
  EXPECT_EQ(Rec().cmdWindow, 0);
  EXPECT_EQ(SelInput.cancelAllowed, 1);
  EXPECT_EQ(SelCancelAllowed, 1);
}

// A refused choice answers -2, leaves no list, does not enter the choice state and reports a
// message, yet the scene carries on behind the block. Only a block without its end stops the
// scene.
TEST_F(SelCmdTest, ChoicesThatCannotStartAnswerMinusTwoAndTheSceneGoesOn) {
  DebugModeFlag = 1;
  OpenWindow(20, 6);
  struct Case {
    const char* name;
    int opcode;
    std::string prefix;
    std::vector<SelItemPiece> items;
    std::string report;
  };
  // Windows 64 and -5 are out of range and give the error message; a block whose only item is
  // darkened gives a different one.
  const std::vector<Case> cases = {
      {"window 64", 0, "(" + Lit(64) + ")", {{"a", 1}}, kSelError},
      {"window -5", 1, "(" + Lit(-5) + ")", {{"a", 1}}, kSelError},
      {"nothing selectable",
       0,
       "(" + Lit(0) + ")",
       {{"a", 1, {SelEntry(1, Lit(2))}}},
       "\x91I\x91\xf0\x8c\x8b\x89\xca"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result() = 99;
    RunChoice(c.opcode, c.prefix, SelBlock(c.items));
    EXPECT_EQ(Result(), -2);
    EXPECT_EQ(CurrentSelList.items.data, nullptr);
    EXPECT_NE(CurrentProcState(), kProcSel);
    EXPECT_EQ(NewestMessage(), c.report);
    EXPECT_EQ(Rec().stop, 0);
    // Reaches the assignment behind the block, which proves that the refused command left the
    // reader in the right place.
    Run();
    EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][1], 1);
    // Put back to 0, so that the next case cannot pass on this one's mark.
    LiveStateBlock.localVars.intBanks[0][1] = 0;
  }
  // SELCOM_USE = 0 refuses a choice in a window of its own, not one in the current window.
  Gameexe.windows.msgWin[0].selComUse = 0;
  RunChoice(0, "(" + Lit(0) + ")", SelBlock({{"a", 1}}));
  EXPECT_EQ(Result(), -2);
  RunChoice(1, "(" + Lit(0) + ")", SelBlock({{"a", 1}}));
  EXPECT_EQ(CurrentProcState(), kProcSel);

  // A block cut before its "}" stops the scene.
  Install(test::Cmd8(0, 2, 0, 0, 0) + "{" + "a" + test::Line(1));
  // Here there is no known position behind the block from which the scene could continue, unlike
  // in the refusals above.
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(Result(), -2);
  EXPECT_EQ(Rec().stop, 1);
}

// Each laid-out item of a button choice takes the next slot, a blank line too; the items with a
// caption take their buttons' rectangles, the others none, so the pointer never finds them.
TEST_F(SelCmdTest, AButtonChoiceGivesEachLaidOutItemItsButton) {
  test::HeadlessSession session;  // the captions' fonts
  SelBtnConfig& config = Gameexe.choices.selBtn[1];
  // The first button stands at 100, 50 and each further slot lies 40 lower, so slot 2 is at y 130
  // and slot 3 at y 170.
  config.basePos[0] = 100;
  config.basePos[1] = 50;
  config.repPos[1] = 40;
  RunChoice(2, "(" + Lit(1) + ")",
            SelBlock({{"a", 1}, {"", 2}, {"b", 3, {SelEntry(1, Lit(4))}}, {"c", 4}}));
  EXPECT_EQ(CurrentProcState(), kProcSel);
  EXPECT_EQ(SelCmdKind, kSelCmdButton);
  ASSERT_EQ(SelBtnLive.set, 1);
  EXPECT_EQ(SelBtnLive.openRequested, 1);
  EXPECT_EQ(SelBtnLive.cursorNo, -2);
  struct Want {
    int item, slot, number, kind;
  };
  // The blank item 1 takes slot 1 but no number. Item 2 therefore sits in slot 2 with number 1,
  // darkened, and item 3 in slot 3 with number 2.
  for (const Want& w : {Want{0, 0, 0, 0}, Want{2, 2, 1, 1}, Want{3, 3, 2, 0}}) {
    SCOPED_TRACE(w.item);
    const SelBtnButton& button = SelBtnLive.buttons[w.slot];
    EXPECT_EQ(button.number, w.number);
    EXPECT_EQ(button.kind, w.kind);
    EXPECT_EQ(button.y, 50 + 40 * w.slot);
    EXPECT_GT(button.rect[2], button.rect[0]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Item(w.item).rect[i], button.rect[i]);
  }
  EXPECT_EQ(SelBtnLive.buttons[1].number, -1);
  // A right edge left of the left edge makes the rectangle empty, so no pointer position falls
  // inside it.
  EXPECT_LT(Item(1).rect[2], Item(1).rect[0]);
  // The button record and its configuration belong to this test alone, so it puts both back
  // itself.
  FreeSelBtnRecord(SelBtnLive);
  config = SelBtnConfig{};
}

TEST_F(SelCmdTest, AnOwnWindowIsSizedToItsItemsAndMirrorsTheirRectangles) {
  // The minimum of 2 by 1 cells is smaller than the content, so the items decide the size.
  Gameexe.windows.msgWin[0].mojiMin[0] = 2;
  Gameexe.windows.msgWin[0].mojiMin[1] = 1;
  Gameexe.windows.msgWin[0].mojiPos[2] = 10;
  OpenWindow(20, 6);
  RunChoice(
      0, "(" + Lit(0) + ")",
      SelBlock({{"\x82\xa0\x82\xa2\x82\xa4", 1}, {"", 2}, {"ab", 3, {SelEntry(2)}}, {"cd", 4}}));
  const MsgWinLayoutValues& layout = MsgWinWorks[0].layout;
  const int pitchY = layout.pitchY;
  EXPECT_EQ(layout.cols, 3);  // 6 half cells
  EXPECT_EQ(layout.rows, 3);  // the hidden item takes no line
  // The first item's rectangle, symmetric about the window's centre.
  EXPECT_EQ(Item(0).rect[0], -4);
  // Rectangles count from the text origin, which lies 10 inside the window. The left edge is thus
  // at -4 + 10 = 6, and the sum requires the right edge to be at width - 1 - 6, the same gap on
  // the other side.
  EXPECT_EQ(Item(0).rect[0] + 10 + Item(0).rect[2] + 10, layout.width - 1);
  // Printing three lines has moved textY down by three pitches, so the first line's top lies that
  // far above it.
  EXPECT_EQ(Item(0).rect[1], MsgWinStates[0].textY - 3 * pitchY);
  // The blank line counts and the hidden item does not, which puts the fourth item on the third
  // line.
  EXPECT_EQ(Item(3).rect[1], Item(0).rect[1] + 2 * pitchY);
  EXPECT_EQ(Item(3).rect[3], Item(3).rect[1] + MsgWinStates[0].mojiSize - 1);
  // Each character goes out once with its item's number as its group.
  EXPECT_EQ(test::PrintedCodes(), (std::vector<int>{0x82a0, 0x82a2, 0x82a4, 'c', 'd'}));
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 5);
  // The group is the item's index in the list. "cd" has index 3, although the number it would
  // answer is 2, as the blank line uses none.
  EXPECT_EQ(MsgWinWorks[0].msgStore.records.As<MsgStoreRecord>()[4].group, 3);
}

// Five items in a window of three rows need two columns, filled downwards: items 0 to 2 stand on
// the left, 3 and 4 on the right. The columns share the space from the left edge to the buffer's
// end equally.
TEST_F(SelCmdTest, TheCurrentWindowSplitsItsItemsIntoColumnsAndCentresWhenAsked) {
  OpenWindow(20, 3);
  MsgWinStates[0].textX = 48;
  RunChoice(1, "", SelBlock({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}));
  const MsgWinLayoutValues& layout = MsgWinWorks[0].layout;
  // The items start 4 left of the text position, the same overhang as in a window of the choice's
  // own.
  const int left = 48 - 4;
  const int width = (layout.bufWidth - left) / 2;
  EXPECT_EQ(Item(0).rect[0], left);
  EXPECT_EQ(Item(2).rect[0], left);
  EXPECT_EQ(Item(3).rect[0], left + width);
  EXPECT_EQ(Item(3).rect[2], left + 2 * width - 1);
  EXPECT_EQ(Item(3).rect[1], Item(0).rect[1]);
  // Text after the choice continues below the longer column, one line under its last item.
  EXPECT_EQ(MsgWinStates[0].textY, Item(2).rect[1] + layout.pitchY);

  // SELCOM_MOJIPOS centres a single column's texts in the text width.
  InitSelLists();
  // The window is freed and opened again, so that the second choice starts with an empty message
  // store.
  FreeAllMsgWins();
  Gameexe.windows.msgWin[0].selComMojiPos = 1;
  OpenWindow(20, 3);
  test::PrinterFakes = {};
  RunChoice(1, "", SelBlock({{"ab", 1}}));
  const MsgStoreRecord& first = MsgWinWorks[0].msgStore.records.As<MsgStoreRecord>()[0];
  // "ab" is two half cells, one full pitch wide, and half of the remaining width goes to its left.
  // The layout reference still names window 0's global record, so it gives the reopened window's
  // sizes.
  EXPECT_EQ(first.x, (layout.textWidth - layout.pitchX) / 2);
}

TEST_F(SelCmdTest, SetPosPlacesTheWindowByAxis) {
  // The first axis gets a mode and the position 30, the second a mode of 0, which leaves it where
  // it is.
  Gameexe.windows.msgWin[0].selComSetPos[0] = 3;
  Gameexe.windows.msgWin[0].selComSetPos[1] = 0;
  Gameexe.windows.msgWin[0].selComSetPos[2] = 30;
  OpenWindow(20, 3);
  // Planted after the window was opened, so that an overwritten base and a window moved to its
  // base would both show on the y axis.
  MsgWinStates[0].baseY = 77;
  const int yAnchor = MsgWinStates[0].baseYAnchor;
  const int curY = MsgWinStates[0].curY;
  RunChoice(0, "(" + Lit(0) + ")", SelBlock({{"a", 1}}));
  EXPECT_EQ(MsgWinStates[0].baseX, 30);
  EXPECT_EQ(MsgWinStates[0].baseXAnchor, 1);
  EXPECT_EQ(MsgWinStates[0].baseY, 77);
  EXPECT_EQ(MsgWinStates[0].baseYAnchor, yAnchor);
  // The window itself moves on the placed axis only.
  EXPECT_EQ(MsgWinStates[0].curX, 30);
  EXPECT_EQ(MsgWinStates[0].curXAnchor, 1);
  EXPECT_EQ(MsgWinStates[0].curY, curY);
}

TEST_F(SelCmdTest, OnlyAChoiceInItsOwnWindowEndsWithANewPage) {
  LiveStateBlock.selWindowClose = 1;
  for (int opcode : {0, 1}) {
    SCOPED_TRACE(opcode);
    OpenWindow(20, 6);
    RunChoice(opcode, "(" + Lit(0) + ")", SelBlock({{"a", 1}, {"b", 2}}));
    // Without any glyphs in the window a clear would have nothing to do and the check below would
    // say little.
    ASSERT_GT(MsgWinWorks[0].glyphs.count, 0);
    SelEndWindows();
    // StartNewMsgPage asks every window for a full clear.
    EXPECT_EQ(MsgWinStates[0].clearMode != 0 || MsgWinWorks[0].clearState != 0, opcode == 0);
    InitSelLists();
    FreeAllMsgWins();
  }
}

// Walks the group commands in order: select a group with parameters, select one without, query it,
// drop it, query again. The steps build on each other through LiveBtnObjGroup.current, so their
// order matters.
TEST_F(SelCmdTest, TheButtonObjectGroupCommands) {
  LiveBtnObjGroup.current = -1;
  for (auto& group : LiveBtnObjGroup.groups) {
    group.hit = group.pushed = group.decided = group.pushedRight = group.decidedRight = {-1, -1};
  }
  // The two parameters are the group, 3, and its cancel sound, 7. Opcode 122 further down has none
  // and takes group 0, where the right button decides.
  Install(test::Cmd8(0, 2, 22, 2, 1) + test::ParamList({Lit(3), Lit(7)}));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(LiveBtnObjGroup.current, 3);
  EXPECT_EQ(LiveBtnObjGroup.groups[3].cancelSe, 7);
  EXPECT_EQ(SelCancelAllowed, 1);
  EXPECT_EQ(SelRightDecides, 0);
  Install(test::Cmd8(0, 2, 122, 0, 2));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(LiveBtnObjGroup.current, 0);
  EXPECT_EQ(SelRightDecides, 1);

  struct Query {
    int opcode;
    int flag;
    int want;
  };
  // Group 0 holds no buttons: nothing decided answers -2, a blocked group -1.
  for (const Query& q : {Query{32, 0, -2}, Query{32, 1, -1}, Query{36, 0, -2}, Query{36, 1, -1}}) {
    LiveBtnObjGroup.groups[0].flag = q.flag;
    Install(test::Cmd8(0, 2, q.opcode, 0, 0));
    DispatchCommand(Ctx(), Rec());
    EXPECT_EQ(Result(), q.want) << q.opcode;
  }
  Install(test::Cmd8(0, 2, 23, 0, 0));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(LiveBtnObjGroup.current, -1);
  // With no current group the queries have nothing to look at and all answer -1.
  for (int opcode : {30, 31, 32, 33, 34, 35, 36}) {
    Install(test::Cmd8(0, 2, opcode, 0, 0));
    DispatchCommand(Ctx(), Rec());
    EXPECT_EQ(Result(), -1) << opcode;
  }
  // Cleared first, so that a set flag can only come from opcode 40.
  UnhandledCommandFlag = 0;
  Install(test::Cmd8(0, 2, 40, 0, 0));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(UnhandledCommandFlag, 1);
  UnhandledCommandFlag = 0;
}

// Plays a whole choice: the scene runs up to it, three frames of input click the second item, and
// the scene runs on with the answer.
TEST_F(SelCmdTest, AClickOnTheSecondItemGivesTheSceneItsNumber) {
  OpenWindow(20, 6);
  NoWait();
  // Copies the store register into A[3] right behind the choice, so the test sees what the scene
  // itself reads.
  const std::string store =
      test::Assign(Var(test::kBankA, Lit(3)), test::op::kSet, Var(test::kBankRegister));
  Install(test::Cmd8(0, 2, 0, 0, 0) + "(" + Lit(0) + ")" +
          SelBlock({{"one", 1}, {"two", 2}, {"three", 3}}) + store + test::SetA(1, 1));
  Run();
  ASSERT_EQ(CurrentProcState(), kProcSel);
  ASSERT_EQ(CurrentSelList.count, 3);
  const SelItem& second = Item(1);
  // The item rectangles are relative to the window's text origin.
  int originX = 0, originY = 0;
  MsgWinScreenPos(CurrentSelList.window, &originX, &originY);
  // Aims at the middle of the item, well away from the edges it shares with its neighbours.
  const int x = originX + (second.rect[0] + second.rect[2]) / 2;
  const int y = originY + (second.rect[1] + second.rect[3]) / 2;
  // A frame with the pointer on the item, one with the press, one with the release.
  const std::vector<std::vector<test::KeyPlant>> frames = {
      {}, {{kKeyDecide, test::KeyFrame::kPressed}}, {{kKeyDecide, test::KeyFrame::kReleased}}};
  // The pointer is placed again before every step, and the clock moves 16 on after it, so that
  // each input lands in a frame of its own.
  for (const auto& keys : frames) {
    PlaceGameCursor(x, y);
    test::PlantKeys(keys);
    StepSel();
    clock_.Advance(16);
  }
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  // Numbers start at 0, so the second item answers 1.
  EXPECT_EQ(Result(), 1);
  Run();
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][3], 1);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][1], 1);
}

TEST_F(SelCmdTest, AButtonObjectChoiceShowsAFrameBeforeItsWait) {
  Install(test::Cmd8(0, 2, 14, 0, 2));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(LiveBtnObjGroup.current, 0);
  EXPECT_EQ(LiveBtnObjGroup.groups[0].cancelSe, 2);
  EXPECT_EQ(SelCmdKind, kSelCmdBtnObj);
  // The display state lies on top of the choice's own state; popping it uncovers the wait beneath.
  EXPECT_EQ(CurrentProcState(), kProcDisp);
  PopProcState();
  EXPECT_EQ(CurrentProcState(), kProcSelBtnObj);
}

}  // namespace
}  // namespace sf
