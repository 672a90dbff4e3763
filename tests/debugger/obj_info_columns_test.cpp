/*
 * Tests the dialog that chooses which columns the object list shows. Scripted button presses edit
 * the column sets, and the tests then compare ObjColumnSets with a uniform fill, so that the
 * changed columns stand out. Pressing 20303 stores the edits of all sets; 20052, or no closing
 * press, drops them. The current set is shared state that survives either way, so the fixture
 * resets it around each test.
 */
#include "debugger/obj_info_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "platform/headless/dialog_steps.h"
#include "platform/headless/headless.h"
#include "shell/engine_hooks.h"
#include "support/headless_session.h"

namespace sf {
namespace {

class ObjInfoColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    DebugModeFlag = 1;
    kept_ = SystemSave;
    ObjInfoColumnsCurrentSet = 0;
  }
  void TearDown() override {
    SystemSave = kept_;
    ObjInfoColumnsCurrentSet = 0;
    DebugModeFlag = 0;
  }

  static void Fill(int value) {
    for (auto& set : ObjColumnSets) std::fill(std::begin(set), std::end(set), value);
  }
  // Runs dialog 305 with the steps.
  static void Run(const std::string& steps) {
    std::vector<platform::headless::DialogStep> parsed;
    ASSERT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
    // The answer is queued before the dialog is shown, as the steps run while it is up. The
    // kCancel result applies when no step closes the dialog.
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kCancel, {}, parsed});
    // Errors of earlier runs stay in the list, so the count is compared before and after.
    const std::size_t errors = platform::headless::UiScriptErrors().size();
    ObjInfoColumnsDlgShow();
    EXPECT_EQ(platform::headless::UiScriptErrors().size(), errors);
  }
  // The columns of a set that differ from value.
  static std::vector<int> Differing(int set, int value) {
    std::vector<int> columns;
    for (int column = 0; column < kObjInfoColumnCount; ++column) {
      if (ObjColumnSets[set][column] != value) columns.push_back(column);
    }
    return columns;
  }

  test::HeadlessSession session_;
  SystemSaveRecord kept_;
};

TEST_F(ObjInfoColumnsTest, OkStoresEveryEditedSet) {
  Fill(1);
  // "Type" off in set 1, "FileName" off in set 2.
  Run("press 20079; press 20330; press 20080; press 20303");
  // Sets are counted from 0 here: the first press acts on set 0, 20330 switches to set 1, and the
  // next box belongs to that one.
  EXPECT_EQ(Differing(0, 1), std::vector<int>{1});
  EXPECT_EQ(Differing(1, 1), std::vector<int>{2});
  EXPECT_EQ(ObjInfoColumnsCurrentSet, 1);
  // The dialog opens on the current set with its boxes.
  Run("press 20052");
  const platform::DialogSpec& shown = platform::headless::Dialogs().back();
  EXPECT_EQ(platform::FindDialogControl(shown, 20330)->value, 1);
  EXPECT_EQ(platform::FindDialogControl(shown, 20329)->value, 0);
  EXPECT_EQ(platform::FindDialogControl(shown, 20080)->value, 0);
  EXPECT_EQ(platform::FindDialogControl(shown, 20079)->value, 1);
}

TEST_F(ObjInfoColumnsTest, CancelKeepsTheStoredSetsButTheChosenSetStaysCurrent) {
  Fill(1);
  Run("press 20331; press 20507; press 20052");
  // No stored column may change, yet the chosen set, index 2, remains current.
  for (int set = 0; set < kObjColumnSetCount; ++set) EXPECT_TRUE(Differing(set, 1).empty()) << set;
  EXPECT_EQ(ObjInfoColumnsCurrentSet, 2);
  // Closed without a choice it is as cancelled.
  Run("press 20507");
  EXPECT_TRUE(Differing(2, 1).empty());
}

TEST_F(ObjInfoColumnsTest, AllAndGroupButtonsChangeOnlyTheBoxedColumnsOfTheCurrentSet) {
  Fill(1);
  Run("press 20507; press 20303");
  // The button clears columns 1 to 57. Column 0 and columns 58 to 63 have no box and keep their 1.
  const std::vector<int> kept{0, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(Differing(0, 0), kept);
  EXPECT_EQ(Differing(1, 1), std::vector<int>{});

  // The position group's select ("座標", columns 14 to 18) in set 4 alone.
  Fill(0);
  // Index 3 is the fourth set, the one the dialog opens on.
  ObjInfoColumnsCurrentSet = 3;
  Run("press 20375; press 20303");
  EXPECT_EQ(Differing(3, 0), (std::vector<int>{14, 15, 16, 17, 18}));
  for (int set : {0, 1, 2, 4}) EXPECT_TRUE(Differing(set, 0).empty()) << set;
}

}  // namespace
}  // namespace sf
