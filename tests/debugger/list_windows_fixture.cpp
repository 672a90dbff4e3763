/*
 * Prepares the engine for tests of debugger windows and gives them short ways to open, refresh and
 * read a list. While a test runs, DebugListCellRecorder points at writes_, and the windows' cell
 * writes collect there. SetUp starts memory and the message ring first, and TearDown releases the
 * ring and reports leaks last, after the windows are closed.
 */
#include "debugger/list_windows_fixture.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/ui.h"
#include "shell/engine_hooks.h"

namespace sf::test {

void ListWindowsTest::SetUp() {
  MemStartUp();
  DebugMsgRingInit();
  InstallEngineHooks();
  DebugModeFlag = 1;
  ClearSaveStateBlock(LiveStateBlock);
  keptSave_ = SystemSave;
  ResetDebugWindowPlacements();
  DebugListCellRecorder = &writes_;
}

void ListWindowsTest::TearDown() {
  CloseAllDebugWindows();
  DrawDebugWindows();
  // The pointer leads into this test object, so it must not outlive it.
  DebugListCellRecorder = nullptr;
  SystemSave = keptSave_;
  ClearSaveStateBlock(LiveStateBlock);
  DebugModeFlag = 0;
  DebugMsgRingFree();
  MemReportLeaks();
}

void ListWindowsTest::Open(int slot) {
  ToggleDebugWindow(slot);
  ASSERT_NE(IsDebugWindowOpen(slot), 0);
  // Open is static and cannot reach writes_, so it empties the list through the recorder.
  if (DebugListCellRecorder != nullptr) DebugListCellRecorder->clear();
}

std::vector<DebugListCellWrite> ListWindowsTest::Refresh(int full) {
  writes_.clear();
  RefreshDebugWindows(full);
  return writes_;
}

std::vector<std::string> ListWindowsTest::Row(int slot, int row) {
  const platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr || row < 0 || row >= static_cast<int>(list->rows.size())) return {};
  return list->rows[static_cast<std::size_t>(row)];
}

std::string ListWindowsTest::Cell(int slot, int row, int column) {
  const std::vector<std::string> cells = Row(slot, row);
  return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

int ListWindowsTest::RowCount(int slot) {
  const platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  // -1 tells a missing window from an open list with no rows.
  return list != nullptr ? platform::ListRowCount(*list) : -1;
}

bool ListWindowsTest::Selected(int slot, int row) {
  const platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  return list != nullptr && (platform::ListRowState(*list, row) & platform::kRowSelected) != 0;
}

std::vector<int> RowsWritten(const std::vector<DebugListCellWrite>& writes) {
  std::vector<int> rows;
  for (const DebugListCellWrite& w : writes) {
    // Keeps the order of first appearance: rows 5, 3, 5 give 5, 3.
    if (std::find(rows.begin(), rows.end(), w.row) == rows.end()) rows.push_back(w.row);
  }
  return rows;
}

}  // namespace sf::test
