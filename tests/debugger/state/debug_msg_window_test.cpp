/*
 * Checks the debugger's message window, which lists the ring of debug messages with the newest at
 * the bottom. Messages added before the window opens are read from the ring when it is toggled on;
 * for one that arrives later the test calls DebugMsgAdd and then DebugMsgShow. Keyboard input goes
 * through the headless session's steps, and its result is read from the headless clipboard.
 */
#include "debugger/state/debug_msg_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "shell/engine_hooks.h"
#include "support/headless_session.h"

namespace sf {
namespace {

class DebugMsgWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    DebugModeFlag = 1;
    DebugMsgRingInit();
    // Copied before the placements are reset, so TearDown can put back the record as it was.
    kept_ = SystemSave;
    ResetDebugWindowPlacements();
  }
  void TearDown() override {
    // The windows are closed while the ring still exists, and SystemSave is restored afterwards so
    // that anything closing them stores there is undone.
    CloseAllDebugWindows();
    DrawDebugWindows();
    SystemSave = kept_;
    DebugMsgRingFree();
    DebugModeFlag = 0;
  }

  static std::vector<std::vector<std::string>> Rows() {
    const platform::ListViewData* list = DebugWindowList(kDebugWindowSlotMessages, kDebugListId);
    return list != nullptr ? list->rows : std::vector<std::vector<std::string>>{};
  }

  // The player's steps on the window's list.
  void Steps(const std::string& steps) {
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(session_.WindowSteps(kDebugWindowSlotMessages, steps));
  }

  test::HeadlessSession session_;
  SystemSaveRecord kept_;
};

TEST_F(DebugMsgWindowTest, ANewWindowShowsTheRingNewestLastAndTakesNewRowsAtTheBottom) {
  // The ring keeps 256 messages, so of 300 the first 44 are gone and row 0 holds number 45.
  for (int n = 1; n <= 300; ++n) {
    DebugMsgAdd(1, n, ("m" + std::to_string(n)).c_str(), nullptr);
  }
  ToggleDebugWindow(kDebugWindowSlotMessages);
  ASSERT_EQ(Rows().size(), 256u);
  EXPECT_EQ(Rows()[0], (std::vector<std::string>{"Seen0001(00045)", "m45", ""}));
  EXPECT_EQ(Rows()[255][1], "m300");
  EXPECT_NE(DebugWindowList(11, kDebugListId)->rowStates[255] & platform::kRowSelected, 0u);

  // Scene -1 leaves the place column blank. The full ring drops m45 for this message, so row 0
  // becomes m46 and the count stays 256.
  DebugMsgAdd(-1, 0, "late", "note");
  DebugMsgShow(-1, 0, "late", "note");
  ASSERT_EQ(Rows().size(), 256u);
  EXPECT_EQ(Rows()[0][1], "m46");
  EXPECT_EQ(Rows()[255], (std::vector<std::string>{"", "late", "note"}));
  const platform::ListViewData* list = DebugWindowList(11, kDebugListId);
  // The row selected before has moved up to 254, and the selection has gone to the new last row.
  EXPECT_EQ(list->rowStates[254] & platform::kRowSelected, 0u);
  EXPECT_NE(list->rowStates[255] & platform::kRowSelected, 0u);
}

TEST_F(DebugMsgWindowTest, PCopiesTheSelectedRowInItsForm) {
  DebugMsgAdd(12, 34, "head message", "comment");
  DebugMsgAdd(12, 35, "", "only comment");
  DebugMsgAdd(-1, 0, "no scene", "");
  DebugMsgAdd(-1, 0, "", "");
  ToggleDebugWindow(kDebugWindowSlotMessages);
  // Four messages fill the bottom rows 252 to 255, leaving row 0 blank. An empty message or
  // comment adds no line, and scene -1 drops the place from the heading.
  const struct {
    int row;
    const char* clipboard;  // UTF-8; null: the clipboard keeps what it had
  } cases[] = {
      {252, "デバッグメッセージ Seen0012(00034)\r\nhead message\r\ncomment\r\n\r\n"},
      {253, "デバッグメッセージ Seen0012(00035)\r\nonly comment\r\n\r\n"},
      {254, "デバッグメッセージ\r\nno scene\r\n\r\n"},
      {255, nullptr},
      {0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Read before the key press, since a row with nothing to copy must leave this text in place.
    const std::string before = platform::headless::ClipboardText();
    Steps("select 20274 " + std::to_string(c.row) + "; keydown 20274 0x50; keyup 20274 0x50");
    EXPECT_EQ(platform::headless::ClipboardText(), c.clipboard != nullptr ? c.clipboard : before);
  }
}

}  // namespace
}  // namespace sf
