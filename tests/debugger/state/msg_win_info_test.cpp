// The message window information window: its rows by the windows' use, its cells by view, and
// its views keeping the place in the list and their own column widths.
#include "debugger/state/msg_win_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/waits/msg_key_wait.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

constexpr int kSlot = 48;
// The view buttons have consecutive ids: this one plus n selects view n.
constexpr int kFirstViewId = 20181;

using test::RowsWritten;
using test::Sj;

// Starts each test with windows 0 and 1 configured and visible, so the list has exactly two rows
// until the unused windows are asked for.
class MsgWinInfoTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    GameexeRebuild(Gameexe.windows);
    Gameexe.windows.msgWin[0].configured = 1;
    Gameexe.windows.msgWin[1].configured = 1;
    // The switch, the shown frame and full alpha are set together so that both windows read as
    // displayed.
    for (int w : {0, 1}) {
      MsgWinStates[w].dispSwitch = 1;
      MsgWinWorks[w].wakuDisp.show = 1;
      MsgWinWorks[w].wakuDisp.alpha = 255;
    }
  }
  void TearDown() override {
    // These are globals outside the fixture, so a hidden state or a shown frame would reach the
    // next test.
    MsgWinsHidden = 0;
    for (int w : {0, 1}) MsgWinWorks[w].wakuDisp = {};
    GameexeRebuild(Gameexe.windows);
    ListWindowsTest::TearDown();
  }
  // Sends the command straight to the window's procedure. It does not change the control's own
  // value, so a check box has to be set before the click.
  static void Click(int control) {
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kCommand;
    event.control = control;
    DebugWindowSlot[kSlot].proc(kSlot, event);
  }
  // Dereferences the list without a check, so the window must be open. Calling it anew after a
  // view change or a reopening avoids holding an old reference.
  static platform::ListViewData& List() { return *DebugWindowList(kSlot, kDebugListId); }
};

TEST_F(MsgWinInfoTest, TheRowsAreTheUsedWindowsOrAllWithTheUnused) {
  Open(kSlot);
  Refresh();
  ASSERT_EQ(RowCount(kSlot), 2);
  EXPECT_EQ(Cell(kSlot, 0, 0), "000");
  EXPECT_EQ(Cell(kSlot, 1, 0), "001");
  EXPECT_EQ(Cell(kSlot, 1, 1), Sj("●表示"));
  EXPECT_TRUE(Refresh().empty());

  platform::FindDialogControl(*DebugWindowSpec(kSlot), kMsgWinInfoShowUnusedId)->value = 1;
  Click(kMsgWinInfoShowUnusedId);
  Refresh();
  // With the unused windows shown, the row number equals the window number, 000 to 063.
  ASSERT_EQ(RowCount(kSlot), 64);
  EXPECT_EQ(Cell(kSlot, 63, 0), "063");
  EXPECT_EQ(Cell(kSlot, 63, 1), Sj("未使用"));
  EXPECT_EQ(Cell(kSlot, 1, 1), Sj("●表示"));
}

TEST_F(MsgWinInfoTest, ThePlayersWindowEraseShowsAtTheNextFrame) {
  Open(kSlot);
  Refresh();
  // Hiding affects the state cell of both rows but not their use, so the row count stays at two.
  MsgWinsHidden = 1;
  const std::vector<DebugListCellWrite> writes = Refresh();
  EXPECT_EQ(RowsWritten(writes), (std::vector<int>{0, 1}));
  EXPECT_EQ(RowCount(kSlot), 2);
  EXPECT_EQ(Cell(kSlot, 0, 1), Sj("○消去"));
}

TEST_F(MsgWinInfoTest, TheBasicViewsCells) {
  // -1 makes window 1 read as full screen, while window 0, left as rebuilt, reads as a window.
  Gameexe.windows.msgWin[1].wakuSetNo = -1;
  MsgWinState& state = MsgWinStates[1];
  // Horizontal anchor 0 with vertical anchor 1 reads as 2, the bottom left, followed by the
  // position 8, 8.
  state.curXAnchor = 0;
  state.curYAnchor = 1;
  state.curX = 8;
  state.curY = 8;
  state.mojiSize = 24;
  state.mojiColor = 3;
  state.shadowColor = 255;
  state.wakuNo = 4;
  state.wakuMod = 1;
  // Until the scenario takes over, the background cell shows these five values from SystemSave
  // under the user's control.
  SystemSave.windowAttr[0] = 1;
  SystemSave.windowAttr[1] = 2;
  SystemSave.windowAttr[2] = 3;
  SystemSave.windowAttr[3] = 128;
  SystemSave.windowAttr[4] = 0;
  Open(kSlot);
  Refresh();
  ASSERT_EQ(List().columns.size(), 9u);
  EXPECT_EQ(Cell(kSlot, 0, 2), Sj("ｳｨﾝﾄﾞｳ"));
  EXPECT_EQ(Row(kSlot, 1), (std::vector<std::string>{"001", Sj("●表示"), Sj("ﾌﾙｽｸﾘｰﾝ"), "0 x 0",
                                                     "24", "003, 255", Sj("2 (左下基準) ： 8, 8"),
                                                     Sj("ﾕｰｻﾞｰ制御 ： 1, 2, 3,  128,  0"),
                                                     Sj("ｵｰﾅｰ制御 ： 004")}));

  // The scenario takes the background over.
  state.attrMod = 1;
  state.attr[0] = 10;
  state.attr[1] = 20;
  state.attr[2] = 30;
  state.attr[3] = 40;
  state.attrMode = 2;
  const std::vector<DebugListCellWrite> writes = Refresh();
  // Only the source of the background values changed, so a single cell is rewritten.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].text, Sj("ｵｰﾅｰ制御 ： 10, 20, 30,  40,  2"));
}

TEST_F(MsgWinInfoTest, AViewKeepsThePlaceInTheListAndItsOwnWidths) {
  Open(kSlot);
  Refresh();
  // The player scrolled and selected the second row.
  platform::FindDialogControl(*DebugWindowSpec(kSlot), kDebugListId)->topIndex = 1;
  SetDebugListPosition(kSlot, 1, -1);
  // Changing the view replaces the columns, so the selection and the scroll position have to be
  // carried over, and the next refresh must fill both rows again.
  Click(kFirstViewId + 1);
  ASSERT_EQ(List().columns.size(), 9u);
  EXPECT_EQ(List().columns[3].titleSjis, Sj("現在の文字数"));
  EXPECT_EQ(FirstSelectedRow(List()), 1);
  EXPECT_EQ(List().scrollToRow, 1);
  EXPECT_EQ(RowsWritten(Refresh()), (std::vector<int>{0, 1}));

  // Column 3 exists in both views. The width set in view 1 must not appear in view 3, which has
  // 80, and must return with view 1.
  List().columns[3].width = 77;
  Click(kFirstViewId + 3);
  ASSERT_EQ(List().columns.size(), 8u);
  EXPECT_EQ(List().columns[3].width, 80);
  EXPECT_EQ(FirstSelectedRow(List()), 1);
  Click(kFirstViewId + 1);
  EXPECT_EQ(List().columns[3].width, 77);

  // Closed and opened again: the view and its widths come back.
  CloseDebugWindow(kSlot, 0);
  // The view number is kept in SystemSave, which is how the reopened window finds view 1 without a
  // click.
  Open(kSlot);
  EXPECT_EQ(SystemSave.msgWinInfoSettings.view, 1);
  EXPECT_EQ(List().columns[3].width, 77);
}

}  // namespace
}  // namespace sf
