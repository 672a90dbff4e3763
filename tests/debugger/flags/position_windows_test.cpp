// Where the game is and where it could go back to: the execution position, the save-point
// history with its loads, and the save message.
#include "debugger/flags/position_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/save_points.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

// These slot numbers open a window and also index DebugWindowSpec and DebugWindowSlot, so they
// must agree with the host's numbering.
constexpr int kExecPosition = 12;
constexpr int kHistory = 47;
constexpr int kSaveMessage = 50;

using test::RowsWritten;
using test::Sj;

class PositionWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    ClearSaveStateBlock(SavePointImage);
  }
  // The history, the load flag and the save-point image are globals that outlive a test.
  // Rebuilding the configuration also drops the capacity that History() wrote into it.
  void TearDown() override {
    ResetSaveHistory();
    SaveHistoryLoadReady = 0;
    SavePointExists = 0;
    ClearSaveStateBlock(SavePointImage);
    GameexeRebuild(Gameexe.debug);
    ListWindowsTest::TearDown();
  }
  // A history of the capacity with one save point per scene number given, 3 s apart.
  void History(int capacity) {
    // The capacity goes into the configuration as well as the ring, so the two agree.
    Gameexe.debug.saveHistoryCnt = capacity;
    AllocSaveHistory(capacity);
  }
  void SavePointAt(int scene) {
    // The clock moves before the push, so no two entries share a time: the first is taken at
    // 13000, the second at 16000. One image serves every push, and only its scene changes.
    clock_.Advance(3000);
    SavePointImage.interpContext.scene = scene;
    PushSaveHistory(&SavePointImage);
  }
  static void DoubleClick(int row) {
    // The event carries no row, so the row has to be selected before the double click is sent.
    SetDebugListPosition(kHistory, row, -1);
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kNotify;
    event.control = kDebugListId;
    event.code = kNmDblClk;
    DebugWindowSlot[kHistory].proc(kHistory, event);
  }

  test::VirtualClock clock_{10000};
};

TEST_F(PositionWindowsTest, TheExecutionPositionFollowsTheLineAndTheSavePoint) {
  LiveStateBlock.interpContext.scene = 12;
  LiveStateBlock.interpContext.line = 34;
  SavePointImage.interpContext.scene = 12;
  SavePointImage.interpContext.offset = 400;
  SavePointImage.interpContext.line = 30;
  // Kind 2 gives the row its choice label; the kind that ClearSaveStateBlock leaves reads as the
  // SAVEPOINT command, as the history rows show.
  SavePointImage.savePointKind = 2;
  Open(kExecPosition);
  Refresh();
  EXPECT_EQ(Cell(kExecPosition, 0, 1), "Seen0012 (00034)");
  EXPECT_EQ(Cell(kExecPosition, 1, 1), Sj("Seen0012 (00030) ★ 選択肢"));
  // Nothing changed since the last refresh, so no cell may be written again.
  EXPECT_TRUE(Refresh().empty());

  LiveStateBlock.interpContext.line = 35;
  // Only the offset moves while the line stays 30. Row 1 must still be rewritten, although its
  // text shows the line and not the offset.
  SavePointImage.interpContext.offset = 420;
  EXPECT_EQ(RowsWritten(Refresh()), (std::vector<int>{0, 1}));
}

TEST_F(PositionWindowsTest, AFullHistoryShowsTheLastEntriesAndTheSelectionFollowsItsEntry) {
  History(5);
  Open(kHistory);
  // The list has a row per place in the ring, even before the first save point.
  ASSERT_EQ(RowCount(kHistory), 5);
  for (int scene = 1; scene <= 5; ++scene) SavePointAt(scene);
  EXPECT_EQ(Cell(kHistory, 2, 2), Sj("Seen0003 (00000) ★ SAVEPOINT 命令"));
  SetDebugListPosition(kHistory, 2, -1);

  // Scene 6 pushes out scene 1, so the selected entry, scene 3, moves up from row 2 to row 1.
  SavePointAt(6);
  EXPECT_TRUE(Selected(kHistory, 1));
  SavePointAt(7);
  EXPECT_TRUE(Selected(kHistory, 0));
  // The ring now holds scenes 3 to 7, so row 0 is scene 3. The first column numbers the rows, not
  // the scenes.
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Cell(kHistory, row, 2).substr(0, 8), "Seen000" + std::to_string(row + 3));
    EXPECT_EQ(Cell(kHistory, row, 0), "0" + std::to_string(row));
  }
  // The selected entry left the ring: nothing stays selected.
  SavePointAt(8);
  for (int row = 0; row < 5; ++row) EXPECT_FALSE(Selected(kHistory, row));
}

TEST_F(PositionWindowsTest, ADoubleClickLoadsTheEntryAndMarksTheLastTwoLoads) {
  History(5);
  for (int scene = 1; scene <= 5; ++scene) SavePointAt(scene);
  Open(kHistory);
  DoubleClick(2);
  EXPECT_EQ(Cell(kHistory, 2, 0), Sj("★"));
  DoubleClick(4);
  EXPECT_EQ(Cell(kHistory, 4, 0), Sj("★"));
  EXPECT_EQ(Cell(kHistory, 2, 0), Sj("☆"));
  // A row that was not loaded keeps its number where the others have a star.
  EXPECT_EQ(Cell(kHistory, 3, 0), "03");

  EXPECT_EQ(SaveHistoryLoadReady, 1);
  // Row 4 of scenes 1 to 5 is scene 5, so the second load has replaced the image of the first.
  EXPECT_EQ(SaveHistoryLoadImage.interpContext.scene, 5);
  EXPECT_EQ(std::string(SaveHistoryLoadHeadline), Sj("セーブポイント履歴ロード"));
  EXPECT_EQ(CurrentProcState(), kProcLoad);
  EXPECT_EQ(LiveStateBlock.procState.params.words[0], kRestorePointHistory);
}

TEST_F(PositionWindowsTest, AHistoryOfNoEntriesOpensEmpty) {
  History(0);
  Open(kHistory);
  EXPECT_EQ(RowCount(kHistory), 0);
  EXPECT_NE(DebugWindowSpec(kHistory)->captionSjis.find("[ 0MByte ]"), std::string::npos);
  // There is no row 0 to select, so the double click must not prepare a load.
  DoubleClick(0);
  EXPECT_EQ(SaveHistoryLoadReady, 0);
}

TEST_F(PositionWindowsTest, TheSaveMessageIsEmptyUntilASavePoint) {
  Open(kSaveMessage);
  const auto message = [] {
    return platform::FindDialogControl(*DebugWindowSpec(kSaveMessage), 20440)->textSjis;
  };
  // Title and text are in the image before SavePointExists is set, so the empty message below can
  // only come from that flag.
  SetSavePointTitle(&SavePointImage.savePointInfo, "A");
  SavePointImage.savePointInfo.titleTaken = 1;
  SetSavePointText(&SavePointImage.savePointInfo, "B");
  Refresh();
  EXPECT_EQ(message(), "");
  SavePointExists = 1;
  Refresh();
  EXPECT_EQ(message(), Sj("【A】B"));
}

}  // namespace
}  // namespace sf
