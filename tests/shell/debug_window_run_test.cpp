// A whole headless run of the demo in debug mode: F8 opens the debug message window, and the menu
// bar's F9 item hides it and brings it back where the developer had moved it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"
#include "whole_run.h"

namespace sf {
namespace {

// F8 (VK 0x77), the window moved, then the bar's F9 item twice.
constexpr char kScript[] =
    "100 key 0x77\n"
    "130 tool 11 0 move 50 60 700 264\n"
    "200 bar 10030\n"
    "300 bar 10030\n";
constexpr int kPolls = 400;

struct Seen {
  bool open = false;
  WinRect rect{};
  std::vector<std::string> lastRow;
  std::string lastMessage;
  std::size_t barPopups = 0;
  std::vector<platform::headless::ModelessAction> actions;
} seen;
bool scheduled = false;

void Observe(const char* step) {
  if (!scheduled) {
    std::vector<platform::headless::ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(platform::headless::ParseInputScript(kScript, &events, &error)) << error;
    for (const auto& event : events) platform::headless::ScheduleScripted(event);
    scheduled = true;
  }
  if (std::string(step) != "ReleaseVoiceCaches") return;
  seen.open = DebugWindowTable[kDebugWindowSlotMessages] != 0;
  seen.rect = DebugWindowRect(kDebugWindowSlotMessages);
  if (const platform::ListViewData* list =
          DebugWindowList(kDebugWindowSlotMessages, kDebugListId)) {
    seen.lastRow = list->rows.back();
  }
  const DebugMsgRingState& ring = DebugMsgRing;
  seen.lastMessage =
      ring.entries[(ring.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize].message.Text();
  seen.barPopups = platform::CurrentMenuBar().size();
  for (const auto& record : platform::headless::ModelessLog()) {
    if (record.action != platform::headless::ModelessAction::kStepped) {
      seen.actions.push_back(record.action);
    }
  }
}

TEST(DebugWindowRun, F8OpensTheMessageWindowAndTheF9ItemHidesItAndBringsItBack) {
  test::GameFolder game;
  test::CopyDemoGame(game);
  seen = {};
  scheduled = false;
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, kPolls, Observe, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();

  // Debug mode without "#WINDOWMENU_USE=": the bar of the last four popups.
  EXPECT_EQ(seen.barPopups, 4u);
  ASSERT_TRUE(seen.open);
  ASSERT_EQ(seen.lastRow.size(), 3u);
  EXPECT_FALSE(seen.lastMessage.empty());
  EXPECT_EQ(seen.lastRow[1], seen.lastMessage);
  EXPECT_EQ(seen.rect.left, 50);
  EXPECT_EQ(seen.rect.top, 60);
  EXPECT_EQ(seen.rect.right - seen.rect.left, 700);
  // Opened by F8, closed by the first F9 item, opened again by the second.
  using platform::headless::ModelessAction;
  EXPECT_EQ(seen.actions,
            (std::vector<ModelessAction>{ModelessAction::kOpened, ModelessAction::kHidden,
                                         ModelessAction::kClosed, ModelessAction::kOpened}));
}

}  // namespace
}  // namespace sf
