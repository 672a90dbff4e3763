// The object information windows over a few objects, frame by frame with the objects' watch:
// rows follow the objects' use and their changes, the child window follows the chosen parent,
// and the selected row becomes the debugger's object selection.
#include "debugger/objects/obj_info_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/list_windows_fixture.h"
#include "debugger/objects/obj_info_columns.h"
#include "objects/obj_hooks.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_records.h"
#include "objects/obj_wipe.h"

namespace sf {
namespace {

using test::RowsWritten;
using test::Sj;

constexpr int kObjSlot = kDebugWindowSlotObjects;
constexpr int kChildSlot = kDebugWindowSlotObjChildren;
constexpr int kPosColumn = 15;  // with every column shown, a column is its definition
constexpr int kTypeColumn = 1;
constexpr int kFilterBoth = 20277;
constexpr int kShowUnused = 20301;
constexpr int kChildBox = 20179;
constexpr int kClearSelection = 20506;

class ObjInfoWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    Gameexe.tables.objectMax = 8;
    InitObjSide(0);
    InitObjSide(1);
    keptClock_ = WaitClock;
    WaitClock = 1000;
    // Two filters in use, objects 1 and 3.
    CreateObjOfType(0, 1, kObjFilter, 0);
    CreateObjOfType(0, 3, kObjFilter, 0);
  }
  void TearDown() override {
    CloseAllDebugWindows();
    ClearAllObjs(1);
    FreeObjWatchSnapshots();
    Gameexe.tables.objectMax = 256;
    WaitClock = keptClock_;
    DebugObjectSelection = {-1, -1, -1};
    ListWindowsTest::TearDown();
  }

  // One debug frame: the watch's snapshot, what the scenario changes, the watch's count, the
  // windows' refresh and the selection the render reads.
  std::vector<DebugListCellWrite> Frame(const std::function<void()>& change = {}) {
    WatchObjChanges(0);
    WatchObjChildChanges(0);
    if (change) change();
    WatchObjChanges(1);
    WatchObjChildChanges(1);
    std::vector<DebugListCellWrite> writes = Refresh();
    UpdateDebugObjectSelection();
    return writes;
  }
  static void Send(int slot, DebugWindowMsg message, int control, int code = kBnClicked,
                   int row = -1) {
    DebugWindowEvent event;
    event.message = message;
    event.control = control;
    event.code = code;
    event.row = row;
    event.newState = platform::kRowSelected;
    DebugWindowSlot[slot].proc(slot, event);
  }
  // A check box or radio as the player clicks it.
  static void Click(int control, int value = 1) {
    platform::FindDialogControl(*DebugWindowSpec(kObjSlot), control)->value = value;
    Send(kObjSlot, DebugWindowMsg::kCommand, control);
  }
  // The player selects a row: the list tells the window.
  static void Select(int slot, int row) {
    SetDebugListPosition(slot, row, -1);
    Send(slot, DebugWindowMsg::kNotify, kDebugListId, kLvnItemChanged, row);
  }
  static void Unselect(int slot) {
    for (std::uint32_t& state : DebugWindowList(slot, kDebugListId)->rowStates) state = 0;
  }
  static std::vector<std::string> Labels(int slot) {
    std::vector<std::string> labels;
    for (int row = 0; row < RowCount(slot); ++row) labels.push_back(Cell(slot, row, 0));
    return labels;
  }
  static std::string Caption(int slot) { return DebugWindowSpec(slot)->captionSjis; }
  static bool SelectionIs(int object, int side, int child) {
    return DebugObjectSelection.object == object && DebugObjectSelection.side == side &&
           DebugObjectSelection.child == child;
  }

  std::int32_t keptClock_ = 0;
};

TEST_F(ObjInfoWindowsTest, OnlyTheChangedObjectsRowIsWrittenAgain) {
  Open(kObjSlot);
  const std::vector<DebugListCellWrite> first = Frame();
  EXPECT_EQ(RowsWritten(first), (std::vector<int>{0, 1}));
  EXPECT_EQ(Labels(kObjSlot), (std::vector<std::string>{Sj("001 前"), Sj("003 前")}));
  EXPECT_TRUE(Frame().empty()) << "a frame with nothing changed";

  const std::vector<DebugListCellWrite> moved = Frame([] { ObjSetPos(3, 0, 40, -50, 0, 0, 0); });
  EXPECT_EQ(RowsWritten(moved), std::vector<int>{1});
  EXPECT_EQ(Cell(kObjSlot, 1, kPosColumn), "40, -50");
  // A back side's change is not the front row's.
  EXPECT_TRUE(Frame([] { ObjSetPos(3, 1, 1, 1, 0, 0, 0); }).empty());
}

TEST_F(ObjInfoWindowsTest, AnUnusedObjectLeavesTwoSecondsLaterUnlessUnusedAreShown) {
  Open(kObjSlot);
  Frame();
  Select(kObjSlot, 1);
  Frame();
  EXPECT_TRUE(SelectionIs(3, 0, -1));

  // Out of use: the row stays with its cells written, and stays selected.
  EXPECT_EQ(RowsWritten(Frame([] { ClearObj(3, 0, 1); })), std::vector<int>{1});
  EXPECT_EQ(Cell(kObjSlot, 1, kTypeColumn), Sj("未使用"));
  WaitClock += 1999;
  Frame();
  ASSERT_EQ(RowCount(kObjSlot), 2);
  EXPECT_TRUE(SelectionIs(3, 0, -1));
  WaitClock += 1;
  Frame();
  EXPECT_EQ(Labels(kObjSlot), std::vector<std::string>{Sj("001 前")});
  EXPECT_FALSE(Selected(kObjSlot, 0));
  EXPECT_TRUE(SelectionIs(-1, -1, -1));

  // Shown unused, every object is listed and one falling out of use stays.
  Click(kShowUnused);
  EXPECT_EQ(RowCount(kObjSlot), 8);
  Frame([] { ClearObj(1, 0, 1); });
  WaitClock += 5000;
  Frame();
  EXPECT_EQ(RowCount(kObjSlot), 8);
  EXPECT_EQ(Cell(kObjSlot, 1, kTypeColumn), Sj("未使用"));
}

TEST_F(ObjInfoWindowsTest, ChangingTheSideFilterHidesUnusedObjectsAtOnce) {
  Open(kObjSlot);
  Frame();
  Frame([] { ClearObj(3, 0, 1); });
  ASSERT_EQ(RowCount(kObjSlot), 2);
  Click(kFilterBoth);
  EXPECT_EQ(SystemSave.objInfoSettings.sideFilter, 0);
  // Both sides of object 1, the back under its front; object 3 gone without its two seconds.
  EXPECT_EQ(Labels(kObjSlot), (std::vector<std::string>{Sj("001 前"), Sj("    (後)")}));
  EXPECT_EQ(platform::FindDialogControl(*DebugWindowSpec(kObjSlot), 20278)->value, 0);
}

// Object 5's back side is a parent of three children, the last unused.
class ObjInfoChildWindowTest : public ObjInfoWindowsTest {
 protected:
  void SetUp() override {
    ObjInfoWindowsTest::SetUp();
    ClearObj(1, 0, 1);
    ClearObj(3, 0, 1);
    GetObjRecord(5, 1)->type = kObjParent;
    SetObjChildCount(5, 1, 3);
    ObjChildRecord* children = ObjChildren(GetObjWork(5, 1)->children);
    children[0].record.type = kObjFilter;
    children[1].record.type = kObjFilter;
    SystemSave.objInfoSettings = {2, 0, 0, 0, 1, -1, -1};
    DebugWindowPlacement& placement = DebugPlacementOf(kObjSlot);
    placement.notStored = 0;
    placement.selectedRow = -1;
    placement.topRow = 0;
    for (auto& set : ObjColumnSets) std::fill(std::begin(set), std::end(set), 1);
    Open(kObjSlot);
    Frame();
  }
};

TEST_F(ObjInfoChildWindowTest, TheChosenParentsChildrenAndTheChildSelectionWins) {
  EXPECT_EQ(Labels(kObjSlot), std::vector<std::string>{Sj("005 後")});
  Click(kChildBox);
  ASSERT_NE(IsDebugWindowOpen(kChildSlot), 0);
  EXPECT_EQ(Caption(kChildSlot),
            Sj("子供オブジェクト情報 （子供を持つ親オブジェクトを選択して下さい）"));
  Select(kObjSlot, 0);
  EXPECT_EQ(Caption(kChildSlot), Sj("子供オブジェクト情報 （００５ 後）"));
  int object = -1, side = -1;
  ASSERT_EQ(ObjEngine.watchedChildParent(&object, &side), 1);
  EXPECT_EQ(object, 5);
  EXPECT_EQ(side, 1);

  Frame();
  EXPECT_EQ(Labels(kChildSlot), (std::vector<std::string>{"000", "001"}));
  EXPECT_TRUE(SelectionIs(5, 1, -1));
  // A child's change rewrites its row alone.
  const std::vector<DebugListCellWrite> moved =
      Frame([] { ObjChildren(GetObjWork(5, 1)->children)[1].record.params.posX = 9; });
  ASSERT_EQ(RowsWritten(moved), std::vector<int>{1});
  EXPECT_EQ(moved.front().slot, kChildSlot);
  EXPECT_EQ(Cell(kChildSlot, 1, kPosColumn), "9, 0");

  Select(kChildSlot, 1);
  Frame();
  EXPECT_TRUE(SelectionIs(5, 1, 1));
  int child = -2;
  ASSERT_EQ(ObjEngine.debugSelection(&object, &child), 1);
  EXPECT_EQ(object, 5);
  EXPECT_EQ(child, 1);
  Unselect(kChildSlot);
  Frame();
  EXPECT_TRUE(SelectionIs(5, 1, -1));
  // Without the outline switch the render outlines nothing.
  Click(20385, 0);
  EXPECT_EQ(ObjEngine.debugSelection(&object, &child), 0);

  Select(kChildSlot, 0);
  Send(kObjSlot, DebugWindowMsg::kCommand, kClearSelection);
  Frame();
  EXPECT_TRUE(SelectionIs(-1, -1, -1));
}

TEST_F(ObjInfoChildWindowTest, TheChildWindowOpensAndClosesWithItsBox) {
  Click(kChildBox);
  Click(kChildBox, 0);
  EXPECT_EQ(IsDebugWindowOpen(kChildSlot), 0);
  Click(kChildBox);
  ASSERT_NE(IsDebugWindowOpen(kChildSlot), 0);

  // The object window closed and opened again brings its child window back.
  ToggleDebugWindow(kObjSlot);
  EXPECT_EQ(IsDebugWindowOpen(kChildSlot), 0);
  ToggleDebugWindow(kObjSlot);
  ASSERT_NE(IsDebugWindowOpen(kChildSlot), 0);
  EXPECT_EQ(platform::FindDialogControl(*DebugWindowSpec(kObjSlot), kChildBox)->value, 1);

  // Its own close box: closed and no longer wanted.
  Send(kChildSlot, DebugWindowMsg::kClose, 0);
  EXPECT_EQ(IsDebugWindowOpen(kChildSlot), 0);
  EXPECT_EQ(SystemSave.objInfoSettings.childWindow, 0);
  EXPECT_EQ(platform::FindDialogControl(*DebugWindowSpec(kObjSlot), kChildBox)->value, 0);
  int object = -1, side = -1;
  EXPECT_EQ(ObjEngine.watchedChildParent(&object, &side), 0);
}

TEST_F(ObjInfoChildWindowTest, AParentBeyondAThousandChildrenListsTheFirstThousand) {
  SetObjChildCount(5, 1, 1200);
  ObjChildRecord* children = ObjChildren(GetObjWork(5, 1)->children);
  for (int k = 0; k < 1200; ++k) children[k].record.type = kObjFilter;
  Click(kChildBox);
  Select(kObjSlot, 0);
  Frame([] { ObjChildren(GetObjWork(5, 1)->children)[1100].record.params.posX = 1; });
  ASSERT_EQ(RowCount(kChildSlot), 1000);
  EXPECT_EQ(Cell(kChildSlot, 999, 0), "999");

  // A row the list never had names no parent.
  SelectObjInfoParent(5000);
  EXPECT_EQ(Caption(kChildSlot),
            Sj("子供オブジェクト情報 （子供を持つ親オブジェクトを選択して下さい）"));
  Frame();
  EXPECT_EQ(RowCount(kChildSlot), 0);
}

}  // namespace
}  // namespace sf
