// The save/load list dialog driven headless: what can be chosen, the Enter rules, the quick
// button, and what the dialog remembers between openings.
#include "sysmenu/save_load_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_files.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/game_folder.h"
#include "sysmenu/dialog_answer.h"
#include "sysmenu/slot_header.h"

namespace sf {
namespace {

namespace headless = platform::headless;

class SaveLoadDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    headless::Reset();
    ASSERT_TRUE(platform::CreateMainWindow(800, 600, "Lantern Road"));
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    SystemSave = {};
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    game_.UseAsSaveFolder();
    std::strcpy(Gameexe.program.caption, "Lantern Road");
    ClearSaveHeaderCache();
  }
  void TearDown() override {
    ClearSaveHeaderCache();
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    SystemSave = {};
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    headless::Reset();
  }

  void WriteSave(int slot, const char* gameId = "Lantern Road") {
    test::WriteSlotHeader(game_, slot, gameId);
  }

  // Runs the dialog with the steps (the input script's dialog line) and the end given.
  static int Run(int load, const std::string& steps,
                 platform::DialogEnd end = platform::DialogEnd::kCancel) {
    test::AnswerDialog(steps, end);
    return SaveLoadDlgRun(load);
  }
  static const platform::DialogSpec& Shown() { return headless::Dialogs().back(); }
  static const platform::DialogControl& ShownControl(int id) {
    return *platform::FindDialogControl(Shown(), id);
  }
  static bool Refused(const std::string& what) {
    for (const std::string& error : headless::UiScriptErrors()) {
      if (error.find(what) != std::string::npos) return true;
    }
    return false;
  }

  test::GameFolder game_;
};

TEST_F(SaveLoadDialogTest, AnEnterHeldAtTheOpeningMustBeReleasedFirst) {
  using platform::DialogEnd;
  struct Case {
    const char* steps;
    DialogEnd end;  // when the steps leave it open; OK takes the selected slot 0
    int want;
  };
  const Case cases[] = {
      // No tick saw Enter up: the second press does nothing either.
      {"keydown 20251 13; keyup 20251 13; keydown 20251 13; keyup 20251 13", DialogEnd::kCancel,
       -1},
      // Held through a tick, released, then pressed again on the list: row 0 is chosen.
      {"keydown 20251 13; wait 20; keyup 20251 13; wait 20; keydown 20251 13; keyup 20251 13",
       DialogEnd::kCancel, 0},
      // Enter going down on the list and up on OK confirms nothing.
      {"wait 20; keydown 20251 13; keyup 20303 13", DialogEnd::kCancel, -1},
      // On cancel it cancels though a slot is selected.
      {"wait 20; keydown 20052 13; keyup 20052 13", DialogEnd::kOk, -1},
      {"wait 20; click 20251 6; keydown 20303 13; keyup 20303 13", DialogEnd::kCancel, 6},
      // Escape and the close box cancel.
      {"keydown 20251 27", DialogEnd::kOk, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(0, c.steps, c.end), c.want) << c.steps;
  }
  // An Enter held in the game when the dialog opens is waited for in the same way.
  SystemSave.saveLoadDlg = {};
  headless::PushEvent(platform::KeyEvent(true, platform::kVkReturn));
  platform::Event event;
  while (platform::PollEvent(&event)) {
  }
  ASSERT_TRUE(platform::IsKeyDown(platform::kVkReturn));
  EXPECT_EQ(Run(0, "wait 20; keydown 20251 13; keyup 20251 13"), -1);
  EXPECT_EQ(Run(0, "wait 20; keyup 20251 13; wait 20; keydown 20251 13; keyup 20251 13"), 0);
}

TEST_F(SaveLoadDialogTest, LoadingChoosesOnlySlotsThatHoldASaveOfThisGame) {
  WriteSave(2);
  WriteSave(3, "Another Game");
  // Slot 0 is focused at the opening but empty: OK waits.
  EXPECT_EQ(Run(1, "wait 20; keydown 20251 13; keyup 20251 13; press 20303"), -1);
  EXPECT_FALSE(ShownControl(kSaveLoadOkId).enabled);
  EXPECT_TRUE(Refused("control 20303 is disabled"));
  EXPECT_EQ(Run(1, "click 20251 3; press 20303"), -1);
  EXPECT_EQ(Run(1, "click 20251 3; dblclick 20251 3; click 20251 2; press 20303"), 2);
  // Saving takes any slot; the newest save is marked.
  EXPECT_EQ(Run(0, "click 20251 5; press 20303"), 5);
  EXPECT_EQ(ShownControl(kSaveLoadListId).listView.rows[2][0], "New");
  EXPECT_EQ(ShownControl(kSaveLoadListId).listView.rows[3][0], "");
  // A double click confirms only with its check box on.
  EXPECT_EQ(Run(1, "dblclick 20251 2"), -1);
  EXPECT_EQ(Run(1, "press 20213; dblclick 20251 2"), 2);
}

TEST_F(SaveLoadDialogTest, TheQuickButtonFollowsTheQuickSlot) {
  const int quick = Gameexe.program.quickSaveSlot;
  Run(1, "");
  const platform::DialogControl& hidden = ShownControl(kSaveLoadQuickId);
  EXPECT_FALSE(hidden.visible);
  // The list takes its place, keeping its bottom.
  const platform::Rect list = ShownControl(kSaveLoadListId).rect;
  EXPECT_EQ(list.y, hidden.rect.y);

  Gameexe.init.quickSaveDataUse = 1;
  EXPECT_EQ(Run(1, "press 20328"), -1);
  EXPECT_FALSE(ShownControl(kSaveLoadQuickId).enabled);
  EXPECT_EQ(ShownControl(kSaveLoadListId).rect.y + ShownControl(kSaveLoadListId).rect.height,
            list.y + list.height);
  WriteSave(quick);
  EXPECT_EQ(Run(1, "press 20328"), quick);
  EXPECT_EQ(Run(0, "press 20328"), quick);
}

TEST_F(SaveLoadDialogTest, TheDialogComesBackAsThePlayerLeftIt) {
  Gameexe.init.saveLoadDlgWindowSize[0] = 410;
  Gameexe.init.saveLoadDlgWindowSize[1] = 330;
  // Not smaller than its opening size; larger it keeps its buttons at the corner.
  Run(0,
      "size 0 20 30 200 100 8; size 0 20 30 520 400 8; top 20251 4; select 20251 6; "
      "press 20213; press 20530");
  EXPECT_EQ(Shown().minWidth, 410);
  EXPECT_EQ(Shown().rect.width, 410);  // as it opened: centred at the configured size
  const SaveLoadDlgMemory first = SystemSave.saveLoadDlg;
  EXPECT_EQ(first.shown, 1);
  EXPECT_EQ(first.left, 20);
  EXPECT_EQ(first.right - first.left, 520);
  EXPECT_EQ(first.bottom - first.top, 400);
  EXPECT_EQ(first.topRow, 4);
  EXPECT_EQ(first.focusedRow, 6);
  EXPECT_EQ(first.doubleClickConfirms, 1);
  EXPECT_EQ(SystemSave.confirmSaveLoad, 1);
  EXPECT_EQ(first.columnWidth[0], 30);
  EXPECT_GT(first.columnWidth[1], 350);  // fitted to the widened list

  // The reopened dialog; a column dragged to 1600 keeps the width stored before.
  Run(0, "colwidth 20251 1 1600");
  const platform::DialogSpec& again = Shown();
  EXPECT_EQ(again.rect, (platform::Rect{20, 30, 520, 400}));
  const platform::DialogControl& list = ShownControl(kSaveLoadListId);
  EXPECT_EQ(list.topIndex, 4);
  EXPECT_EQ(list.listView.focused, 6);
  EXPECT_EQ(list.listView.columns[1].width, first.columnWidth[1]);
  EXPECT_EQ(ShownControl(kSaveLoadDoubleClickId).value, 1);
  EXPECT_EQ(ShownControl(kSaveLoadCancelId).rect.x + ShownControl(kSaveLoadCancelId).rect.width,
            520 - 14);
  EXPECT_EQ(SystemSave.saveLoadDlg.columnWidth[1], first.columnWidth[1]);

  // A stored rectangle off the window comes back inside it; one without area is not used.
  SystemSave.saveLoadDlg.left = 700;
  SystemSave.saveLoadDlg.right = 1220;
  SystemSave.saveLoadDlg.topRow = 99;
  Run(0, "");
  EXPECT_EQ(Shown().rect.x, 800 - 520);
  EXPECT_EQ(ShownControl(kSaveLoadListId).topIndex, 0);
  SystemSave.saveLoadDlg.right = SystemSave.saveLoadDlg.left;
  SystemSave.saveLoadDlg.columnWidth[1] = 0;
  Run(0, "");
  EXPECT_EQ(Shown().rect, (platform::Rect{(800 - 410) / 2, (600 - 330) / 2, 410, 330}));
  EXPECT_EQ(ShownControl(kSaveLoadListId).listView.columns[1].width, 350);
}

TEST_F(SaveLoadDialogTest, TheConfirmationBoxShowsOnlyWithItsText) {
  Run(0, "");
  EXPECT_TRUE(ShownControl(kSaveLoadConfirmId).visible);
  Gameexe.init.texts.saveLoadMessage[0] = '\0';
  Run(0, "");
  EXPECT_FALSE(ShownControl(kSaveLoadConfirmId).visible);
  // A title of the whole 255 bytes stays within the caption.
  std::memset(Gameexe.init.texts.dlgSaveTitle, 'a', kSystemTextSize - 1);
  Gameexe.init.texts.dlgSaveTitle[kSystemTextSize - 1] = '\0';
  Run(0, "");
  EXPECT_EQ(Shown().captionSjis, " " + std::string(kSystemTextSize - 1, 'a'));
}

}  // namespace
}  // namespace sf
