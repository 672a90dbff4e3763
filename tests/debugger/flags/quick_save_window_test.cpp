// The quick save/load window on save files in a temporary save folder: the labels of the files'
// times, the save switches, the saves and loads without a question, and the jumps.
#include "debugger/flags/quick_save_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_requests.h"
#include "base/debug_log.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debugger_shell.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "support/game_folder.h"

namespace sf {
namespace {

constexpr int kSlot = 30;
// The switches, save buttons, load buttons and labels each have consecutive ids, so a control's id
// is its base plus the quick slot: the save button of slot 2 is 20317.
constexpr int kSwitch = 20320;  // + quick slot
constexpr int kSave = 20315;
constexpr int kLoad = 20310;
constexpr int kLabel = 20441;

using test::Sj;

// A file time at a local time of day.
platform::FileTime LocalFileTime(int hour, int minute) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 May 2024.
  local.tm_year = 124;
  local.tm_mon = 4;
  local.tm_mday = 5;
  local.tm_hour = hour;
  local.tm_min = minute;
  // With -1 mktime works out daylight saving itself. A fixed value could shift the hour in some
  // time zones, and the labels would then show another time than the one asked for.
  local.tm_isdst = -1;
  const auto unixSeconds = static_cast<platform::FileTime>(std::mktime(&local));
  constexpr platform::FileTime kUnixEpochSeconds = 11644473600;  // from 1601
  // A file time counts steps of 100 ns, ten million to the second.
  return (unixSeconds + kUnixEpochSeconds) * 10000000;
}

// The hook is a free function with no test object to write to, so the ids collect here. A test
// must clear the list before it uses it.
std::vector<int> posted;
void RecordCommand(int id) { posted.push_back(id); }

class QuickSaveWindowTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    // The table is emptied before the temporary folder becomes the save folder, so no folder of an
    // earlier test remains in it.
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    GameexeRebuild(Gameexe.program);
    std::strcpy(Gameexe.program.caption, "QUICK");
    // The cache outlives a test's folder, while the slot names repeat from test to test. Headers
    // read for an earlier test must not answer for this one.
    ClearSaveHeaderCache();
    ClearSaveStateBlock(SavePointImage);
    SavePointExists = 0;
    ChoicePointExists = 0;
  }
  void TearDown() override {
    ListWindowsTest::TearDown();
    SavePointExists = 0;
    ChoicePointExists = 0;
    SavedMovieState = {};
    ClearSaveHeaderCache();
    ClearSaveStateBlock(SavePointImage);
    SetProcState(kProcNop, nullptr);
    GameexeRebuild(Gameexe.program);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  }

  // The player's steps in the window; false when one was refused (a greyed control).
  bool Steps(const std::string& steps) {
    // The windows are drawn even after a refused step, so the controls a test reads next are up to
    // date.
    const bool done = session_.WindowSteps(kSlot, steps);
    DrawDebugWindows();
    return done;
  }
  static const platform::DialogControl& Control(int id) {
    return *platform::FindDialogControl(*DebugWindowSpec(kSlot), id);
  }
  static std::string Label(int quickSlot) { return Control(kLabel + quickSlot).textSjis; }
  static bool SlotFileExists(int quickSlot) {
    char name[16];
    SaveFileName(name, quickSlot);
    return FileExists(name, kBaseSlotSave, kKindSlotSaveData) == 1;
  }
  void PutSlotFile(int quickSlot, int hour, int minute) {
    char name[16];
    SaveFileName(name, quickSlot);
    // Sixteen x's are no real save: the labels need only the file and its time, not its contents.
    game_.AddFile(std::string("SAVEDATA/") + name, std::string(16, 'x'));
    const platform::FileTime written = LocalFileTime(hour, minute);
    // Only the last of the three times is set. A failed ASSERT here leaves this helper, not the
    // test that called it.
    ASSERT_EQ(SaveFolderSetFileTimes(name, nullptr, nullptr, &written), 1);
  }
  // A save point whose image holds A0 = value.
  static void TakeSavePoint(int value) {
    // The value tells one save from another when the file is read back, as with 42 and 43 below.
    WriteIntVar(SavePointImage.localVars, value, 0, kVarBankA);
    SavePointExists = 1;
  }

  test::GameFolder game_;
};

TEST_F(QuickSaveWindowTest, TheLabelsShowTheFilesTimesAndMarkTheNewestTwo) {
  PutSlotFile(1, 10, 5);
  PutSlotFile(3, 10, 7);
  // The oldest file sits in the highest slot, so the marks must follow the times and not the slot
  // order: 10:07 gets the full star, 10:05 the hollow one, 09:30 none.
  PutSlotFile(4, 9, 30);
  game_.AddFolder("SAVEDATA/save002.sav");  // a folder is no save
  Open(kSlot);
  EXPECT_EQ(Label(0), "");
  EXPECT_EQ(Label(1), Sj(" ☆ 10:05"));
  EXPECT_EQ(Label(2), "");
  EXPECT_EQ(Label(3), Sj(" ★ 10:07"));
  EXPECT_EQ(Label(4), "     09:30");
}

TEST_F(QuickSaveWindowTest, TheSaveSwitchesStartOnAndASwitchTurnedOffKeepsItsSaveButtonGrey) {
  Open(kSlot);
  for (int i = 0; i < kQuickSaveSlots; ++i) {
    EXPECT_EQ(Control(kSwitch + i).value, 1);
    EXPECT_TRUE(Control(kSave + i).enabled);
    EXPECT_EQ(SystemSave.quickSaveEnabled[i], 1);
  }
  // With a save point taken, the switch is the only reason left for slot 2 not to be saved.
  TakeSavePoint(1);
  ASSERT_TRUE(Steps("press 20322"));
  EXPECT_EQ(SystemSave.quickSaveEnabled[2], 0);
  EXPECT_FALSE(Control(kSave + 2).enabled);
  // 20317 is the save button of slot 2. It is grey, so the step itself is refused and no file
  // appears.
  EXPECT_FALSE(Steps("press 20317"));
  EXPECT_FALSE(SlotFileExists(2));

  // A quick save greys every button while it writes and then leaves that one grey.
  QuickSave(0);
  EXPECT_TRUE(Control(kSave + 0).enabled);
  EXPECT_FALSE(Control(kSave + 2).enabled);
  // The switch greys saving only; its slot can still be loaded.
  EXPECT_TRUE(Control(kLoad + 2).enabled);

  // Reopened, the window keeps the switch; a value the system save cannot mean is on.
  ToggleDebugWindow(kSlot);
  Open(kSlot);
  EXPECT_EQ(Control(kSwitch + 2).value, 0);
  EXPECT_FALSE(Control(kSave + 2).enabled);
  // 7 is neither on nor off and becomes 1, while the valid 0 of slot 2 has to survive.
  SystemSave.quickSaveEnabled[1] = 7;
  SanitizeDebuggerSystemSave(SystemSave);
  EXPECT_EQ(SystemSave.quickSaveEnabled[1], 1);
  EXPECT_EQ(SystemSave.quickSaveEnabled[2], 0);
}

TEST_F(QuickSaveWindowTest, AQuickSaveWaitsForASavePointAndNeverAsks) {
  // Confirmation is on, so a quick save that asked would leave a message box behind.
  SystemSave.confirmSaveLoad = 1;
  Open(kSlot);
  // The button is not grey without a save point: the press is accepted, but nothing is written.
  ASSERT_TRUE(Steps("press 20316"));
  EXPECT_FALSE(SlotFileExists(1));
  EXPECT_EQ(Label(1), "");

  TakeSavePoint(42);
  ASSERT_TRUE(Steps("press 20316"));
  TakeSavePoint(43);
  // The second press overwrites an existing file, and even that must not raise a question.
  ASSERT_TRUE(Steps("press 20316"));
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  // The time is that of the test run, so only the mark is compared: a space, the two-byte star and
  // a space make four bytes.
  EXPECT_EQ(Label(1).substr(0, 4), Sj(" ★ "));
  auto image = std::make_unique<SaveStateBlock>();
  ASSERT_TRUE(LoadSaveBody(image.get(), 1));
  int32_t saved = 0;
  ReadIntVar(image->localVars, 0, kVarBankA, &saved);
  EXPECT_EQ(saved, 43);
}

TEST_F(QuickSaveWindowTest, AQuickLoadOfAnEmptySlotChangesNothingAndOfASaveLoadsItSilently) {
  SystemSave.confirmSaveLoad = 1;
  Open(kSlot);
  // The movie name serves as a probe: stopping the sound clears it, so a name that is still there
  // shows that the load never began.
  std::strcpy(SavedMovieState.name, "op");
  SetProcState(kProcNop, nullptr);
  ASSERT_TRUE(Steps("press 20312"));
  EXPECT_EQ(CurrentProcState(), kProcNop);
  EXPECT_STREQ(SavedMovieState.name, "op") << "no sound was stopped";

  TakeSavePoint(5);
  QuickSave(2);
  ASSERT_TRUE(Steps("press 20312"));
  EXPECT_EQ(CurrentProcState(), kProcLoad);
  // The first parameter of the load state is the quick slot, here 2.
  EXPECT_EQ(LiveStateBlock.procState.params.words[0], 2);
  EXPECT_EQ(LiveStateBlock.procState.params.words[1], 0);
  EXPECT_STREQ(SavedMovieState.name, "") << "the sound stopped";
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
}

TEST_F(QuickSaveWindowTest, TheJumpsGiveTheFocusToTheGameAndPostTheMenusCommands) {
  const DebuggerShellHooks kept = DebuggerShell;
  DebuggerShell.postMenuCommand = RecordCommand;
  posted.clear();
  Open(kSlot);
  // The tool host gets the focus first, otherwise the checks below would pass without any change
  // of focus.
  platform::headless::SetToolHostFocus(true);
  ASSERT_TRUE(Steps("press 20365; press 20384; press 20372"));
  // The ids come in the order of the presses: 20365 posts 10041, 20384 posts 10043 and 20372 posts
  // 10042.
  EXPECT_EQ(posted, (std::vector<int>{10041, 10043, 10042}));
  EXPECT_TRUE(platform::IsMainWindowFocused());
  EXPECT_FALSE(platform::headless::ToolHost().focused);
  DebuggerShell = kept;

  // Back to the previous choice only when there is one: without, not even the error report.
  SetProcState(kProcNop, nullptr);
  // A refused jump could still log an error, so the message count is compared as well as the
  // state.
  const int messages = DebugMsgRing.count;
  ASSERT_TRUE(Steps("press 20272"));
  EXPECT_EQ(CurrentProcState(), kProcNop);
  EXPECT_EQ(DebugMsgRing.count, messages);
  ChoicePointExists = 1;
  ASSERT_TRUE(Steps("press 20272"));
  EXPECT_EQ(CurrentProcState(), kProcFadeOut) << "the load of the choice point fades out first";
}

}  // namespace
}  // namespace sf
