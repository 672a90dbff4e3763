/*
 * Tests the debugger window that lists the graphics command stack, one row per entry with the
 * newest selected. Entries are either pushed through the stack's own calls, which update an open
 * window without a refresh, or written straight into the global array to imitate a loaded stack.
 * The expected cells show how the opcode decides which of an entry's parameters appear. The stack
 * is global, so its count is set back to zero after each test.
 */
#include "debugger/pictures/grp_stack_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "debugger/list_windows_fixture.h"
#include "graphics/grp_stack.h"
#include "graphics/tone_curve.h"
#include "platform/headless/headless.h"

namespace sf {
namespace {

constexpr int kSlot = 14;

// Every entry starts with the same distinct coordinates, so a cell built from the wrong field
// shows up in the comparison. The 255 in the expected cells is not set here; it comes from the
// code under test.
GrpStackEntry Entry(int opcode) {
  GrpStackEntry e = GrpStackEntryFor(opcode);
  e.srcBank = 2;
  e.srcX1 = -4;
  e.srcY1 = 5;
  e.srcX2 = 100;
  e.srcY2 = 60;
  e.dstBank = 0;
  e.dstX = -10;
  e.dstY = 20;
  e.dstX2 = 30;
  e.dstY2 = 40;
  // With -1 the name cell carries no tone label; the cases that want one set tone to 3.
  e.tone = -1;
  return e;
}

// Takes the label from the engine's own formatter, so the expected cells don't depend on its
// wording.
std::string ToneLabel(int tone) {
  char label[32];
  ToneCurveFormatLabel(tone, label, sizeof label);
  return label;
}

class GrpStackWindowTest : public test::ListWindowsTest {
 protected:
  void TearDown() override {
    GrpStackCount = 0;
    ListWindowsTest::TearDown();
  }
  // Columns 1 to 7 of an entry pushed while the window is open.
  std::vector<std::string> Pushed(const GrpStackEntry& entry) {
    // The window must already be open. The new entry is the last one, at row GrpStackCount - 1,
    // and column 0 is dropped from the result.
    GrpStackPush(entry);
    const std::vector<std::string> row = Row(kSlot, GrpStackCount - 1);
    return std::vector<std::string>(row.begin() + 1, row.end());
  }
};

TEST_F(GrpStackWindowTest, RowsShowEachOpcodeGroupsParameters) {
  Open(kSlot);
  GrpStackEntry copy = Entry(100);
  GrpStackEntry masked = copy;
  masked.maskSlot = 2;
  GrpStackEntry whole = Entry(17);
  whole.wholeFlag = 1;
  GrpStackEntry expand = Entry(70);
  std::strcpy(expand.text1, "BG001");
  expand.tone = 3;
  GrpStackEntry bg = Entry(73);
  std::strcpy(bg.text1, "BG001");
  bg.tone = 3;
  bg.repeatFlag = 1;
  GrpStackEntry plain = Entry(73);
  std::strcpy(plain.text1, "BG001");
  GrpStackEntry twin = Entry(1201);
  twin.colourR = 1;
  twin.colourG = 2;
  twin.colourB = 3;
  const std::string tc = ToneLabel(3);
  const struct {
    const char* what;
    GrpStackEntry entry;
    std::vector<std::string> cells;
  } cases[] = {
      {"BOXCOPY without mask",
       copy,
       {"BOXCOPY", "", "002 : -4, 5, 100, 60", "000 : -10, 20", "255", "", ""}},
      {"BOXCOPY with mask 2",
       masked,
       {"BOXCOPY", "", "002 : -4, 5, 100, 60", "000 : -10, 20", "255", "002", ""}},
      {"BANKBANK whole", whole, {"BANKBANK", "", "002", "000", "", "", ""}},
      {"BANKBANK rectangle",
       Entry(17),
       {"BANKBANK", "", "002 : -4, 5, 100, 60", "000 : -10, 20", "", "", ""}},
      {"PDTEXPAND with tone",
       expand,
       {"PDTEXPAND", "BG001 (" + tc + ")", "-4, 5, 100, 60", "000 : -10, 20", "255", "", ""}},
      {"BG repeated",
       bg,
       {"BG", "BG001 (" + tc + ") ( ??? )", "002 : -4, 5, 100, 60", "000 : -10, 20", "255", "",
        ""}},
      {"BG without tone",
       plain,
       {"BG", "BG001", "002 : -4, 5, 100, 60", "000 : -10, 20", "255", "", ""}},
      {"RECT twin of BOXFILL",
       twin,
       {"RECTFILL", "", "", "000 : -10, 20, 30, 40", "1, 2, 3, (255)", "", ""}},
  };
  // The stack is not emptied between cases, so the eight entries fill rows 0 to 7 and the
  // selection has to move down with each push.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Pushed(c.entry), c.cells);
    EXPECT_TRUE(Selected(kSlot, GrpStackCount - 1));
  }
  // Opcodes 70 to 78 and the others have no twin.
  std::string name;
  EXPECT_FALSE(GrpStackOpcodeName(1073, &name));
  EXPECT_FALSE(GrpStackOpcodeName(-100, &name));
}

TEST_F(GrpStackWindowTest, ATruncationEmptiesTheRowsAboveAndSelectsTheLastKept) {
  // Pushed before the window opens, so opening has to fill the rows from the stack and select the
  // last one.
  for (int i = 0; i < 8; ++i) GrpStackPush(Entry(100));
  Open(kSlot);
  EXPECT_EQ(Row(kSlot, 7)[1], "BOXCOPY");
  EXPECT_TRUE(Selected(kSlot, 7));
  GrpStackTruncate(5);
  EXPECT_EQ(Row(kSlot, 4)[1], "BOXCOPY");
  for (int row : {5, 7, 127}) {
    // Column 0 is compared with itself because it keeps its text on an empty row; the other seven
    // cells must be blank. Row 127 lies far beyond any entry pushed here.
    EXPECT_EQ(Row(kSlot, row),
              (std::vector<std::string>{Row(kSlot, row)[0], "", "", "", "", "", "", ""}))
        << row;
  }
  EXPECT_TRUE(Selected(kSlot, 4));
  GrpStackPop(1);
  EXPECT_EQ(Row(kSlot, 4)[1], "");
  EXPECT_TRUE(Selected(kSlot, 3));
}

TEST_F(GrpStackWindowTest, UnknownOpcodesOfALoadedStackRaiseOneBoxPerRewrite) {
  // Entries 0 and 2 get the unknown opcode, yet one box is expected for the whole rewrite, not one
  // per entry.
  for (int i = 0; i < 3; ++i) GrpStackEntries[i] = Entry(i == 1 ? 100 : 9999);
  GrpStackCount = 3;
  const std::size_t boxes = platform::headless::MessageBoxes().size();
  Open(kSlot);
  ASSERT_EQ(platform::headless::MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(platform::headless::MessageBoxes().back().captionSjis, "GRPSTACKSTATUS");
  EXPECT_EQ(Row(kSlot, 0)[1], "");
  EXPECT_EQ(Row(kSlot, 1)[1], "BOXCOPY");
  // A refresh with 1 rewrites the rows and raises the box again; with 0 nothing has changed, so no
  // further box appears.
  RefreshDebugWindows(1);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes + 2);
  RefreshDebugWindows(0);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes + 2);
}

}  // namespace
}  // namespace sf
