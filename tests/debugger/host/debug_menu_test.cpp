/*
 * Picks debugger menu bars, sends command ids to HandleDebugMenuCommand and checks what follows in
 * the bar, the system save and the list of restarts. The restart hook is replaced by one that only
 * records its arguments, so no game is restarted. ChooseMainMenu only selects a bar; AttachMenuBar
 * must follow before the bar can be inspected. The save record, switches and hooks are global, so
 * the fixture sets them up and puts them back around each test.
 */
#include "debugger/host/debug_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/host/debugger_shell.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "platform/ui.h"
#include "shell/command_line.h"
#include "shell/engine_hooks.h"
#include "shell/first_frame.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "support/headless_session.h"

namespace sf {
namespace {

struct Restart {
  std::string title;  // UTF-8
  int scene;
  int entry;
  friend bool operator==(const Restart&, const Restart&) = default;
};
std::vector<Restart> restarts;

// The title arrives in Shift-JIS and is converted, so it compares with the UTF-8 literals of the
// tests. The fourth argument is not recorded.
void RecordRestart(const char* title, int scene, int entry, const char*) {
  restarts.push_back({platform::SjisToUtf8(title), scene, entry});
}

class DebugMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    // This must come after InstallEngineHooks, which sets the hooks itself; TearDown calls it
    // again to remove the recorder.
    DebuggerShell.restartFromSeen = RecordRestart;
    restarts.clear();
    DebugModeFlag = 1;
    DebugMsgRingInit();
    keptSave_ = SystemSave;
    keptSwitches_ = StartUpSwitches;
    // With no start scene from the command line, the configured scene 7 is the start scene that
    // the restarts fall back to.
    StartUpSwitches.startSceneGiven = 0;
    Gameexe.program.seenStart = 7;
    ResetDebugWindowPlacements();
  }
  void TearDown() override {
    CloseAllDebugWindows();
    DrawDebugWindows();
    ChooseMainMenu(0);
    DetachMenuBar();
    SystemSave = keptSave_;
    StartUpSwitches = keptSwitches_;
    GameexeRebuild(Gameexe.program);
    ShuttingDownFlag = 0;
    DebugMsgRingFree();
    DebugModeFlag = 0;
    InstallEngineHooks();
  }

  static const platform::MenuItem* Item(int id) {
    return platform::FindMenuItem(platform::CurrentMenuBar(), id);
  }

  test::HeadlessSession session_;
  SystemSaveRecord keptSave_;
  CommandLineSwitches keptSwitches_;
};

TEST_F(DebugMenuTest, EachMenuGivesItsBar) {
  const struct {
    int id;
    std::size_t popups;
    const char* first;  // UTF-8
  } cases[] = {{201, 6, "ﾌｧｲﾙ"}, {202, 4, "ｼｽﾃﾑ"}, {203, 2, "ﾌｧｲﾙ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ChooseMainMenu(c.id);
    AttachMenuBar();
    ASSERT_EQ(platform::CurrentMenuBar().size(), c.popups);
    EXPECT_EQ(platform::SjisToUtf8(platform::CurrentMenuBar()[0].captionSjis), c.first);
    EXPECT_EQ(Display.menuBarHeight, platform::headless::kMenuBarPixels);
  }
  // Menu 0 means no bar: attaching it has to take away the one left by the last case.
  ChooseMainMenu(0);
  AttachMenuBar();
  EXPECT_TRUE(platform::CurrentMenuBar().empty());
  EXPECT_EQ(Display.menuPresent, 0);
}

TEST_F(DebugMenuTest, OpeningTheBarShowsTheHiddenStateAndTheOpenWindows) {
  ChooseMainMenu(202);
  AttachMenuBar();
  ToggleDebugWindow(kDebugWindowSlotMessages);
  // The sequence 0, 1, 0 checks that the caption changes in both directions.
  for (int hidden : {0, 1, 0}) {
    SCOPED_TRACE(hidden);
    SystemSave.debugWindowsHidden = hidden;
    UpdateMainMenuTexts();
    EXPECT_EQ(platform::SjisToUtf8(Item(10030)->captionSjis),
              hidden != 0 ? "ウィンドウを開く ( F9 )" : "ウィンドウを閉じる ( F9 )");
  }
  EXPECT_TRUE(Item(10001)->checked);
  EXPECT_FALSE(Item(10016)->checked);
  // The shell's own items keep their marks beside the debugger's.
  EXPECT_TRUE(Item(10080)->checked);
}

TEST_F(DebugMenuTest, ARestartRequestKeepsItsPointForLaterRestarts) {
  const std::string kept = "最初から（Seen0120 #Z05）";
  // A request holds the entry in its high 16 bits and the scene in the low ones: 5 and 120 give
  // 327800. The 0 sent next names no point and repeats the kept one.
  HandleDebugMenuCommand(10041, (5u << 16) | 120u);
  HandleDebugMenuCommand(10041, 0);
  EXPECT_EQ(restarts, (std::vector<Restart>{{kept, 120, 5}, {kept, 120, 5}}));
  int scene = 0, entry = 0;
  FirstFrameStartScene(&scene, &entry);  // what F1 reads
  EXPECT_EQ(scene, 120);
  EXPECT_EQ(entry, 5);

  // A point out of range restarts at the start scene and forgets the kept one.
  for (std::uint32_t request : {(5u << 16) | 0u, (100u << 16) | 120u}) {
    SCOPED_TRACE(request);
    HandleDebugMenuCommand(10041, (5u << 16) | 120u);
    restarts.clear();
    HandleDebugMenuCommand(10041, request);
    HandleDebugMenuCommand(10041, 0);
    const Restart start = {"最初から（Seen0007）", 7, 0};
    EXPECT_EQ(restarts, (std::vector<Restart>{start, start}));
  }

  restarts.clear();
  // During shutdown a restart request is dropped. TearDown clears the flag for the next test.
  ShuttingDownFlag = 1;
  HandleDebugMenuCommand(10041, 0);
  EXPECT_TRUE(restarts.empty());
}

TEST_F(DebugMenuTest, WithoutABarOnlyTheRestartIsHeard) {
  ChooseMainMenu(0);
  AttachMenuBar();
  // The same command hides the windows further down, once a bar is attached, so here only the
  // missing bar stops it.
  HandleDebugMenuCommand(10030, 0);
  EXPECT_EQ(SystemSave.debugWindowsHidden, 0);
  HandleDebugMenuCommand(10041, 0);
  EXPECT_EQ(restarts.size(), 1u);

  ChooseMainMenu(202);
  AttachMenuBar();
  HandleDebugMenuCommand(10030, 0);
  EXPECT_EQ(SystemSave.debugWindowsHidden, 1);
  HandleDebugMenuCommand(10001, 0);  // opening a window brings the hidden ones back
  EXPECT_EQ(SystemSave.debugWindowsHidden, 0);
  EXPECT_EQ(IsDebugWindowOpen(kDebugWindowSlotMessages), 1);
  // The id carries the value: 10038 lies 2 above 10036, and 2 is what overlay flag 1 receives.
  HandleDebugMenuCommand(10036 + 2, 0);
  EXPECT_EQ(SystemSave.debugOverlayFlags[1], 2);
}

}  // namespace
}  // namespace sf
