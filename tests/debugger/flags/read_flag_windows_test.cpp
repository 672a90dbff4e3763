// Read flags on the recorded host: the information window (slot 46) with its scene and flag rows,
// the total line, the searches and the read position it follows, and the status dialog (313)
// that changes the flags by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/read_flags.h"
#include "platform/headless/headless.h"
#include "platform/process.h"
#include "support/game_folder.h"

namespace sf {
namespace {

using test::Sj;

constexpr int kSlot = kDebugWindowSlotReadFlagInfo;
constexpr int kScenes = 20274;
constexpr int kFlags = 20275;
constexpr int kTotal = 20493;
constexpr int kPosition = 20438;
constexpr int kAutoFollow = 20439;

class ReadFlagWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    ReadFlagStatusShownScene = -1;
    RebuildReadFlagInfo(1);
  }
  void TearDown() override {
    // Before the base's leak report, which forgets the blocks.
    FreeReadFlags();
    MemFree(ReadFlagTable);
    ListWindowsTest::TearDown();
    ReadFlagStatusShownScene = -1;
    platform::TakeLaunchRecords();
    platform::SetLaunchMode(platform::LaunchMode::kFollowBackend);
  }

  // The scenes' flag counts as the pack's read-flag table gives them, all unread.
  static void Alloc(std::initializer_list<std::pair<int, int>> counts) {
    FreeReadFlags();
    MemFree(ReadFlagTable);
    MemAlloc(ReadFlagTable, kSceneCount * 4, "ReadFlagTable");
    for (const auto& [scene, count] : counts) ReadFlagTable.As<int32_t>()[scene] = count;
    AllocReadFlags();
  }
  // The scene's flags from a pattern of 'R' (read) and 'U', recounted.
  static void Mark(int scene, const std::string& pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == 'R') SetReadFlag(scene, static_cast<int>(i));
    }
    CountReadFlags();
  }
  // The scene's read-flag information block: a line per flag as far as given.
  static void Lines(int scene, const std::vector<int32_t>& lines) {
    ReadFlagRecord& record = ReadFlags[scene];
    record.infoSize = static_cast<int>(lines.size() * 4);
    MemAlloc(record.info, record.infoSize, "VYK_READ_FLAG_C");
    std::memcpy(record.info.data, lines.data(), lines.size() * 4);
  }

  // The player's steps in the information window; false when one was refused.
  bool Steps(const std::string& steps) {
    const bool done = session_.WindowSteps(kSlot, steps);
    DrawDebugWindows();
    return done;
  }
  static platform::DialogControl& Control(int id) {
    return *platform::FindDialogControl(*DebugWindowSpec(kSlot), id);
  }
  static std::vector<std::string> Rows(const platform::DialogControl& list, int column = 0) {
    std::vector<std::string> texts;
    for (int row = 0; row < platform::ListRowCount(list.listView); ++row) {
      texts.push_back(platform::ListCellText(list.listView, row, column));
    }
    return texts;
  }
  static int SelectedRow(const platform::DialogControl& list) {
    return FirstSelectedRow(list.listView);
  }

  // Runs the status dialog with the steps; the dialog as it opened and as it ended.
  using Run = std::pair<platform::DialogSpec, platform::DialogSpec>;
  static Run RunStatus(const std::string& steps) {
    std::vector<platform::headless::DialogStep> parsed;
    EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kOk, {}, parsed});
    const std::size_t errors = platform::headless::UiScriptErrors().size();
    OpenReadFlagStatus();
    EXPECT_EQ(platform::headless::UiScriptErrors().size(), errors) << steps;
    return {platform::headless::Dialogs().back(), platform::headless::EndedDialogs().back()};
  }
  static const platform::DialogControl& Of(const platform::DialogSpec& dialog, int id) {
    return *platform::FindDialogControl(dialog, id);
  }
};

TEST_F(ReadFlagWindowsTest, SceneRowsCountTheReadFlagsAndTheTotalLineSumsThem) {
  // Scene 0 has flags but is never listed; scene 9999 is.
  Alloc({{0, 4}, {12, 5}, {40, 2}, {9999, 3}});
  const struct {
    const char* pattern;
    std::vector<std::string> row;
    const char* total;
  } cases[] = {
      {"RRRRR", {Sj("0012 ★"), "5 / 5", "0"}, " Total  5 / 10  ( 50 ％  残り 5 )"},
      {"RUURU", {Sj("0012 ☆"), "2 / 5", "3"}, " Total  2 / 10  ( 20 ％  残り 8 )"},
      {"UUUUU", {"0012", "0 / 5", "5"}, " Total  0 / 10  ( 0 ％  残り 10 )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ClearAllReadFlags();
    Mark(12, c.pattern);
    if (IsDebugWindowOpen(kSlot) != 0) ToggleDebugWindow(kSlot);
    Open(kSlot);
    ASSERT_EQ(Rows(Control(kScenes)).size(), 3u);
    EXPECT_EQ(Control(kScenes).listView.rows[0], c.row);
    EXPECT_EQ(Control(kScenes).listView.rows[1][0], "0040");
    EXPECT_EQ(Control(kScenes).listView.rows[2][0], "9999");
    EXPECT_EQ(Control(kTotal).textSjis, Sj(c.total));
  }
}

TEST_F(ReadFlagWindowsTest, TheTotalLineOfNoFlagsIsAHundredAndLargeSumsDoNotOverflow) {
  Alloc({});
  Open(kSlot);
  EXPECT_EQ(Control(kTotal).textSjis, Sj(" Total  0 / 0  ( 100 ％  残り 0 )"));
  EXPECT_TRUE(Rows(Control(kScenes)).empty());
  EXPECT_TRUE(Rows(Control(kFlags)).empty());
  ToggleDebugWindow(kSlot);

  // 24,000,000 read flags times 100 do not fit an int.
  Alloc({{1, 8000000}, {2, 8000000}, {3, 8000000}, {4, 8000000}});
  SetAllReadFlags();
  std::memset(ReadFlags[4].bits.data, 0, ReadFlags[4].byteSize);
  CountReadFlags();
  Open(kSlot);
  EXPECT_EQ(Control(kTotal).textSjis, Sj(" Total  24000000 / 32000000  ( 75 ％  残り 8000000 )"));
}

// The flag rows by the line the information block holds, and a scene without a block.
TEST_F(ReadFlagWindowsTest, FlagRowsShowTheReadMarksAndTheLinesOfTheInformationBlock) {
  Alloc({{12, 7}, {40, 2}});
  Mark(12, "RURUUUU");
  Lines(12, {17, 1000003, 1001000, 1001001, 1000100, -5});  // flag 6 lies past the block
  Open(kSlot);
  ASSERT_TRUE(Steps("select 20274 0"));
  EXPECT_EQ(Rows(Control(kFlags)),
            (std::vector<std::string>{Sj("■00000 (17)"), Sj("□00001 (#Z03)"), Sj("■00002 (#IN)"),
                                      Sj("□00003 (#OUT)"), Sj("□"), Sj("□00005 (-5)"),
                                      Sj("□00006 (?)")}));
  ASSERT_TRUE(Steps("select 20274 1"));
  EXPECT_EQ(Rows(Control(kFlags)), (std::vector<std::string>{Sj("□00000 (?)"), Sj("□00001 (?)")}));
}

// Read, read, unread, unread, read, unread: down from row 0 finds the starts of the unread runs
// 2, 5 and 2 again; up 5, 2, 5. With every flag read nothing is selected.
TEST_F(ReadFlagWindowsTest, SearchesFindTheStartsOfUnreadRunsWrappingAround) {
  Alloc({{12, 6}, {13, 3}});
  Mark(12, "RRUURU");
  Mark(13, "RRR");
  Open(kSlot);
  for (const auto& [button, expected] :
       {std::pair{20370, std::vector<int>{2, 5, 2}}, std::pair{20371, std::vector<int>{5, 2, 5}}}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Steps("select 20274 0; select 20275 0"));
    std::vector<int> found;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(Steps("press " + std::to_string(button)));
      found.push_back(SelectedRow(Control(kFlags)));
    }
    EXPECT_EQ(found, expected);
  }

  ASSERT_TRUE(Steps("select 20274 1; press 20370; press 20371"));
  EXPECT_EQ(SelectedRow(Control(kFlags)), -1);
}

TEST_F(ReadFlagWindowsTest, TheWindowFollowsReportedReadPositionsUnlessAnEntryMarkerOrTheOption) {
  Alloc({{12, 40}, {40, 3}});
  Open(kSlot);
  EXPECT_FALSE(Control(kPosition).enabled);
  ASSERT_TRUE(Steps("press 20439"));  // auto follow on, kept in the system save
  EXPECT_EQ(SystemSave.readFlagAutoFollow, 1);

  // A read marker that set flag 30 of scene 12: its rows are written and selected.
  SetReadFlag(12, 30);
  ++ReadFlags[12].setCount;
  ShowReadFlagInfoPosition(12, 30, 0);
  EXPECT_TRUE(Control(kPosition).enabled);
  EXPECT_EQ(SelectedRow(Control(kScenes)), 0);
  EXPECT_EQ(SelectedRow(Control(kFlags)), 30);
  EXPECT_EQ(Control(kFlags).listView.scrollToRow, 27);  // three rows of margin
  EXPECT_EQ(Control(kScenes).listView.rows[0][1], "1 / 40");
  EXPECT_EQ(platform::ListCellText(Control(kFlags).listView, 30, 0), Sj("■00030 (?)"));

  // An entry marker moves the position, not the selection; the button then selects it.
  SetReadFlagInfoPosition(40, 1, 1);
  EXPECT_EQ(SelectedRow(Control(kScenes)), 0);
  ASSERT_TRUE(Steps("press 20438"));
  EXPECT_EQ(SelectedRow(Control(kScenes)), 1);
  EXPECT_EQ(SelectedRow(Control(kFlags)), 1);

  // Without auto follow a read marker selects nothing.
  ASSERT_TRUE(Steps("press 20439"));
  ShowReadFlagInfoPosition(12, 5, 0);
  EXPECT_EQ(SelectedRow(Control(kScenes)), 1);

  // The position outlives the window; a new game's start forgets it.
  ToggleDebugWindow(kSlot);
  Open(kSlot);
  EXPECT_TRUE(Control(kPosition).enabled);
  EXPECT_EQ(Control(kAutoFollow).value, 0);
  RebuildReadFlagInfo(1);
  EXPECT_FALSE(Control(kPosition).enabled);
}

TEST_F(ReadFlagWindowsTest, TheWindowReopensWhereItWasAndARebuildKeepsTheSelections) {
  Alloc({{3, 2}, {12, 6}});
  Open(kSlot);
  ASSERT_TRUE(Steps("select 20274 1; select 20275 4"));
  ToggleDebugWindow(kSlot);
  Open(kSlot);
  EXPECT_EQ(SelectedRow(Control(kScenes)), 1);
  EXPECT_EQ(Rows(Control(kFlags)).size(), 6u);
  EXPECT_EQ(SelectedRow(Control(kFlags)), 4);

  Mark(12, "RRRRRR");
  RebuildReadFlagInfo(0);
  EXPECT_EQ(Control(kScenes).listView.rows[1][0], Sj("0012 ★"));
  EXPECT_EQ(platform::ListCellText(Control(kFlags).listView, 4, 0), Sj("■00004 (?)"));
  EXPECT_EQ(SelectedRow(Control(kFlags)), 4);
  // Closing frees the scene list (the fixture's leak report would show it).
  ToggleDebugWindow(kSlot);
}

// A double click on a flag row opens the scene's source at the flag's line; without a line for
// it at line 1.
TEST_F(ReadFlagWindowsTest, ADoubleClickOpensTheSourceAtTheFlagsLine) {
  test::GameFolder game;
  game.AddFile("org/Seen0012.org", "line\n");
  game.AddFile("tools/sakura.exe", "#!/bin/sh\n");
  const std::string editor = game.PathOf("tools/sakura.exe");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  StrCopy(SystemSave.debugPaths[kDebugPathEditor], editor.c_str(), kDebugPathSize);
  StrCopy(SystemSave.debugPaths[kDebugPathOrg], game.PathOf("org").c_str(), kDebugPathSize);
  platform::SetLaunchMode(platform::LaunchMode::kRecord);
  platform::TakeLaunchRecords();
  Alloc({{12, 3}});
  Lines(12, {340});
  Open(kSlot);
  for (const auto& [row, line] : {std::pair{0, "-Y:340"}, std::pair{2, "-Y:1"}}) {
    ASSERT_TRUE(Steps("select 20274 0; dblclick 20275 " + std::to_string(row)));
    const std::vector<platform::LaunchRecord> launches = platform::TakeLaunchRecords();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].argv.back(), line);
  }
}

TEST_F(ReadFlagWindowsTest, TheStatusDialogChangesFlagsByCheckBoxAndWholeScenesAndUndoes) {
  Alloc({{12, 5}, {40, 3}});
  Mark(12, "RRUUU");
  Open(kSlot);

  // Checking flag 2 raises the read count at once; the total line follows.
  Run run = RunStatus("select 20274 0; check 20275 2; end 20303");
  EXPECT_TRUE(Of(run.first, kFlags).listView.rows.empty());
  EXPECT_EQ(Of(run.second, kScenes).listView.rows[0],
            (std::vector<std::string>{Sj("0012 ☆"), "3 / 5", "2"}));
  EXPECT_EQ(Of(run.second, kTotal).textSjis, Sj(" Total  3 / 8  ( 37 ％  残り 5 )"));
  EXPECT_EQ(Of(run.second, kFlags).listView.rowStates[2] & platform::kRowCheckMask,
            platform::kRowChecked);
  EXPECT_EQ(TestReadFlag(12, 2), 1);
  // The information window was rebuilt after it; the dialog's copies are gone.
  EXPECT_EQ(Control(kScenes).listView.rows[0][1], "3 / 5");
  EXPECT_EQ(ReadFlags[12].pushed.handle, 0u);
  EXPECT_EQ(ReadFlagStatusShownScene, -1);

  // It reopens on the scene it showed. Unchecking, setting both scenes and clearing one; UNDO
  // brings back the flags of the opening, not those of the last change.
  run = RunStatus(
      "check 20275 0; select 20274 1 ctrl; press 20390; select 20274 1; press 20518; press 20505; "
      "end 20303");
  EXPECT_EQ(Of(run.first, kFlags).listView.rows.size(), 5u);
  EXPECT_EQ(Of(run.first, kFlags).listView.rowStates[0] & platform::kRowCheckMask,
            platform::kRowChecked);
  EXPECT_EQ(Of(run.second, kTotal).textSjis, Sj(" Total  3 / 8  ( 37 ％  残り 5 )"));
  const char* afterUndo = "RRRUU";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TestReadFlag(12, i), afterUndo[i] == 'R' ? 1 : 0) << i;

  // Set on the two selected scenes, then clear on the second alone.
  run = RunStatus(
      "select 20274 0; select 20274 1 ctrl; press 20390; select 20274 1; press 20518; end 20303");
  EXPECT_EQ(Of(run.second, kTotal).textSjis, Sj(" Total  5 / 8  ( 62 ％  残り 3 )"));
  EXPECT_EQ(Of(run.second, kScenes).listView.rows[1][0], "0040");
  EXPECT_EQ(Control(kScenes).listView.rows[0][0], Sj("0012 ★"));
}

// The flag a check box clears is the one of the scene the dialog shows; the other scene keeps its
// flags.
TEST_F(ReadFlagWindowsTest, UncheckingAFlagClearsItInTheShownSceneAlone) {
  Alloc({{12, 3}, {40, 3}});
  Mark(12, "RRR");
  Mark(40, "RRR");
  const Run run = RunStatus("select 20274 1; check 20275 1; end 20303");
  EXPECT_EQ(Of(run.second, kScenes).listView.rows[1],
            (std::vector<std::string>{Sj("0040 ☆"), "2 / 3", "1"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TestReadFlag(40, i), i == 1 ? 0 : 1) << i;
    EXPECT_EQ(TestReadFlag(12, i), 1) << i;
  }
}

// Sized 100 wider and 60 taller: the buttons keep to the bottom right corner, the lists grow;
// never smaller than it opened.
TEST_F(ReadFlagWindowsTest, TheStatusDialogKeepsItsControlsToItsEdges) {
  Alloc({{12, 5}});
  Run run = RunStatus("size 0 0 0 620 440 8; end 20303");
  EXPECT_EQ(Of(run.second, 20303).rect, (platform::Rect{532, 388, 80, 22}));
  EXPECT_EQ(Of(run.second, kScenes).rect, (platform::Rect{8, 8, 360, 324}));
  EXPECT_EQ(Of(run.second, kFlags).rect, (platform::Rect{376, 8, 236, 324}));
  EXPECT_EQ(Of(run.second, 20390).rect, (platform::Rect{8, 360, 220, 22}));
  run = RunStatus("size 0 0 0 100 100 8; end 20303");
  EXPECT_EQ(Of(run.second, 20303).rect, (platform::Rect{432, 328, 80, 22}));
}

}  // namespace
}  // namespace sf
