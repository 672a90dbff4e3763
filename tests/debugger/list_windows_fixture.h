// A debugger test with the list windows' cell writes recorded: each test opens windows through
// the framework and reads what a refresh wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system_save_record.h"
#include "debugger/host/list_windows.h"
#include "platform/text_encoding.h"
#include "support/headless_session.h"

namespace sf::test {

class ListWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the slot's window; the writes of its opening are forgotten.
  static void Open(int slot);
  // The writes of one refresh of every window.
  std::vector<DebugListCellWrite> Refresh(int full = 0);
  // The row's texts in the open window.
  static std::vector<std::string> Row(int slot, int row);
  // One cell of the open window, empty when the row or column is not there.
  static std::string Cell(int slot, int row, int column = 1);
  static int RowCount(int slot);
  static bool Selected(int slot, int row);

  std::vector<DebugListCellWrite> writes_;
  HeadlessSession session_;
  SystemSaveRecord keptSave_;
};

// A text of the test's source as the windows show it.
inline std::string Sj(const char* utf8) { return platform::Utf8ToSjis(utf8); }

// The rows a list of writes touched, in order, without repeats.
std::vector<int> RowsWritten(const std::vector<DebugListCellWrite>& writes);

}  // namespace sf::test
