/*
 * Drives the debugger's modal status and information dialogs on the headless platform. A test
 * fills the live variables, tables or a flag.ini, then hands Run a dialog's show function and a
 * script of steps. Run queues the script, shows the dialog and turns the recorded controls into a
 * Shown, which the test compares with the expected texts. Edits are checked a second time in the
 * live variables, since the dialogs work on copies until they close. Variables, configuration and
 * placements are process-wide, so the fixture or the test itself puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/host/debug_window.h"
#include "graphics/file_set.h"
#include "graphics/g00_fs.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "shell/engine_hooks.h"
#include "support/cg_table_writer.h"
#include "support/file_set_writer.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// What a modal dialog showed when it ended, taken from the recorded host.
struct Shown {
  // Filled only where control 20274 is a plain list; where a dialog has a list view under that id,
  // its contents go to rows and this stays empty.
  std::vector<std::string> views;
  std::vector<std::string> ranges;
  std::vector<std::vector<std::string>> rows;
  bool editShown = false;
  std::string total;
};

// Gives each test cleared variables, a debug log folder that points into a temporary game folder,
// and placements as before any dialog was opened.
class StatusDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    DebugMsgRingInit();
    DebugModeFlag = 1;
    // Taken before the placements are reset, because the dialogs store theirs in SystemSave;
    // TearDown puts the whole record back.
    kept_ = SystemSave;
    ResetDebugWindowPlacements();
    ClearSaveStateBlock(LiveStateBlock);
    std::memset(&LiveGlobalVars, 0, sizeof(LiveGlobalVars));
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    // LoadFlagIni finds the file through this folder slot, so it must name the folder FlagIni
    // writes to.
    StrCopy(BaseFolderTable[kBaseSlotDebugLog], game_.Path().c_str(), kPathSize);
  }
  void TearDown() override {
    FreeFlagIni();
    FreeAllocFlagBanks();
    // Writing a null text empties an M string, so no text is left for the next test.
    for (int i = 0; i < kStrBankSize; ++i) WriteStrVar(i, nullptr, kVarBankM);
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    SystemSave = kept_;
    DebugMsgRingFree();
    DebugModeFlag = 0;
  }

  // Replaces the loaded table by one read from the given text. The bytes are written as they are,
  // so non-ASCII text would have to be Shift-JIS already.
  void FlagIni(const std::string& text) {
    FreeFlagIni();
    std::ofstream(game_.PathOf("flag.ini"), std::ios::binary) << text;
    LoadFlagIni();
  }

  // Runs the dialog with the steps, then closes it with its close box unless they ended it; what
  // it showed at its end.
  static Shown Run(void (*show)(), const std::string& steps) {
    std::vector<platform::headless::DialogStep> parsed;
    EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
    // The answer has to be queued first: show() is modal and comes back only after the dialog has
    // ended.
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kCancel, {}, parsed});
    // Script errors pile up over the process, so only a growth during this run counts. The message
    // with back() is evaluated only when the counts differ.
    const std::size_t errors = platform::headless::UiScriptErrors().size();
    show();
    EXPECT_EQ(platform::headless::UiScriptErrors().size(), errors)
        << platform::headless::UiScriptErrors().back();
    Shown shown;
    // Only the dialog that ended last is read. If none was recorded, the Shown keeps its empty
    // defaults and the caller's size checks fail.
    if (!platform::headless::EndedDialogs().empty()) {
      for (const platform::DialogControl& control :
           platform::headless::EndedDialogs().back().controls) {
        // The dialogs share ids: 20274 is the view list in the flag status but the main list view
        // in others, so the kind has to be tested as well.
        if (control.id == 20274 && control.kind == platform::DialogControlKind::kList) {
          shown.views = control.itemsSjis;
        }
        if (control.id == 20275) shown.ranges = control.itemsSjis;
        if (control.id == 20276 ||
            (control.id == 20274 && control.kind == platform::DialogControlKind::kListView)) {
          shown.rows = control.listView.rows;
        }
        if (control.id == 20214) shown.editShown = control.visible;
        if (control.id == 20493) shown.total = control.textSjis;
      }
    }
    return shown;
  }

  test::HeadlessSession session_;
  test::GameFolder game_;
  SystemSaveRecord kept_;
};

TEST_F(StatusDialogTest, FlagStatusViewsRangesAndRows) {
  struct Case {
    const char* name;
    std::string steps;
    std::size_t ranges;
    std::size_t rows;
    const char* firstLabel;
  };
  // A view is cut into ranges of 1000 rows. A has 2000 elements, which gives 2 ranges; its 1-bit
  // view has 2000 x 32 = 64000 elements, which gives 64. Range 1 of A therefore starts at A[1000].
  const Case cases[] = {
      {"first opening: flag window 0, no view chosen", "wait 0", 0, 2, "A[0001]"},
      {"a separator empties both lists", "set 20274 20", 0, 0, ""},
      {"A[0000]: two ranges, A[0000] to A[0999]", "set 20274 21", 2, 1000, "A[0000]"},
      {"Ab[00000]: 64 ranges", "set 20274 36", 64, 1000, "Ab[00000]"},
      {"A's second range", "set 20274 21; set 20275 1", 2, 1000, "A[1000]"},
  };
  // Two entries for one variable with different comments: a flag window lists both, while a bank
  // view has a single row for A[0001].
  FlagIni("A[1]:0:first\nA[1]:0:second\n");
  for (const Case& c : cases) {
    // Without this a case would open at the view and range the previous one left behind, and the
    // first case would not be a first opening.
    ResetDebugWindowPlacements();
    const Shown shown = Run(FlagStatusDlgShow, c.steps);
    EXPECT_EQ(shown.views.size(), 71u) << c.name;
    EXPECT_EQ(shown.ranges.size(), c.ranges) << c.name;
    // An ASSERT, because the comparison of the first label below indexes into rows.
    ASSERT_EQ(shown.rows.size(), c.rows) << c.name;
    if (!shown.rows.empty()) {
      EXPECT_EQ(shown.rows[0][0], c.firstLabel) << c.name;
    }
  }
  // The later entry's comment in the bank view, both rows with their own in the flag window.
  ResetDebugWindowPlacements();
  const Shown bank = Run(FlagStatusDlgShow, "set 20274 21");
  EXPECT_EQ(bank.rows[1][2], "second");
  // View 0 is chosen explicitly, since the dialog would otherwise reopen at view 21, where the run
  // before closed it.
  const Shown window = Run(FlagStatusDlgShow, "set 20274 0");
  ASSERT_EQ(window.rows.size(), 2u);
  EXPECT_EQ(window.rows[0][2], "first");
  EXPECT_EQ(window.rows[1][2], "second");
}

TEST_F(StatusDialogTest, FlagStatusEditsAreMaskedStoredAndWrittenBackOnClose) {
  WriteStrVar(5, "abc", kVarBankM);
  // One int of H is allocated, so H[3] exists in flag.ini but lies beyond the bank.
  AllocFlagBankH(1);
  FlagIni("H[3]:0:\n");
  struct Case {
    const char* name;
    std::string steps;
    int row;
    const char* shown;
  };
  // A click on the selected row opens the editor, and selecting another row ends the edit and
  // takes the text. Values are cut to the width of the view: 300 is 0x12C, whose low 8 bits are
  // 0x2C = 44, and the low bit of 2 is 0. The row given is the edited one, read after the edit has
  // ended.
  const Case cases[] = {
      {"300 into an 8-bit row shows 44",
       "set 20274 63; select 20276 3; click 20276 3; "
       "type 20214 300; select 20276 4",
       3, "44"},
      {"2 into a 1-bit row shows 0",
       "set 20274 36; select 20276 9; click 20276 9; "
       "type 20214 2; select 20276 4",
       9, "0"},
      {"5000 into a 32-bit row is stored as typed",
       "set 20274 21; select 20276 7; "
       "click 20276 7; type 20214 5000; select 20276 4",
       7, "5000"},
      {"an H element beyond its size shows ? and opens no editor", "select 20276 0; click 20276 0",
       0, "?"},
      {"UNDO during an edit drops the text",
       "set 20274 22; select 20276 2; click 20276 2; "
       "type 20214 77; press 20505",
       2, "0"},
  };
  for (const Case& c : cases) {
    ResetDebugWindowPlacements();
    const Shown shown = Run(FlagStatusDlgShow, c.steps);
    ASSERT_GT(shown.rows.size(), static_cast<std::size_t>(c.row)) << c.name;
    // Column 1 holds the value; column 0 is the label and column 2 the comment.
    EXPECT_EQ(shown.rows[static_cast<std::size_t>(c.row)][1], c.shown) << c.name;
    EXPECT_FALSE(shown.editShown) << c.name;
  }
  // What was typed is in the variables once the dialog closed.
  EXPECT_EQ(LiveLocalVars().intBanks[0][7], 5000);
  // A8b[3] is the top byte of A[0], at bit 3 x 8 = 24, and 44 is 0x2C. The edit of Ab[9] stored a
  // 0 in the same int and so leaves it unchanged.
  EXPECT_EQ(static_cast<uint32_t>(LiveLocalVars().intBanks[0][0]), 0x2Cu << 24);  // A8b[3]
  // B[2] is the row of the UNDO case: the 77 never left the editor.
  EXPECT_EQ(LiveLocalVars().intBanks[1][2], 0);

  // An emptied M row is empty after OK.
  ResetDebugWindowPlacements();
  // M[5] still holds "abc", so three backspaces empty the editor, and selecting row 6 takes the
  // empty text before OK closes the dialog.
  Run(FlagStatusDlgShow,
      "set 20274 30; select 20276 5; click 20276 5; keydown 20214 0x08; keydown 20214 0x08; "
      "keydown 20214 0x08; select 20276 6; end ok");
  // An empty text is stored as no string at all, not as a string of length 0.
  EXPECT_EQ(MStrVars[5].data, nullptr);
}

TEST_F(StatusDialogTest, FlagStatusReopensWhereItWasLeft) {
  // Run ends this with the close box, so the placement is stored on cancel too, not only on OK.
  Run(FlagStatusDlgShow, "set 20274 36; set 20275 5; top 20276 40; select 20276 41");
  const DebugDialogPlacement<11>& placement = SystemSave.flagStatusPlacement;
  EXPECT_EQ(placement.notStored, 0);
  // For this dialog values[5] is the chosen view and values[7] the chosen range.
  EXPECT_EQ(placement.values[5], 36);
  EXPECT_EQ(placement.values[7], 5);
  const Shown again = Run(FlagStatusDlgShow, "wait 0");
  ASSERT_EQ(again.ranges.size(), 64u);
  ASSERT_FALSE(again.rows.empty());
  // Range 5 of the 1-bit view starts at 5 x 1000. No step chose a view this time, so both choices
  // came from the stored placement.
  EXPECT_EQ(again.rows[0][0], "Ab[05000]");
}

// Four CGs: flags 10 and 11, one without a flag, and one whose flag lies outside Z.
void LoadCgTable() {
  std::vector<std::uint8_t> file = test::CgTableFileOf(
      "CGTABLE2", {{"CG_A", 10, {1}}, {"CG_B", 11, {1}}, {"CG_C", -1, {2}}, {"CG_D", 70000, {2}}});
  // ASSERT_EQ returns from this helper only; the calling test goes on after a failure.
  ASSERT_EQ(CgTableDecode(static_cast<int>(file.size()), file.data()), 1);
}

TEST_F(StatusDialogTest, CgStatusShowsSetsAndWritesTheFlags) {
  LoadCgTable();
  const int keptMode = Gameexe.program.cgTableMod;
  struct Case {
    const char* name;
    // With 0 each flag is a whole element of Z. With 1 each flag is one bit, and z10 and z10After
    // then hold the int Z[0], which contains bits 10 and 11.
    int mode;
    int z10;  // Z[10] before
    int z11;
    std::string steps;
    std::vector<std::string> look;
    int z10After;
    int z11After;
  };
  // A set flag shows "x", a zero one \x81~, and \x81| stands for a negative value or a CG without
  // a usable flag, as the last two rows are in each case. In bit mode 1 << 10 is flag 10 alone;
  // setting all adds flag 11, which makes 3 << 10. The two CGs without a usable flag are left out
  // of that.
  const Case cases[] = {
      {"Z mode: 5 shows x and is written back as 5, -1 shows - and is never written",
       0,
       5,
       -1,
       "wait 0",
       {"x", "\x81|", "\x81|", "\x81|"},
       5,
       -1},
      {"set without a selection changes nothing",
       0,
       0,
       0,
       "press 20390",
       {"\x81~", "\x81~", "\x81|", "\x81|"},
       0,
       0},
      {"set on the selected row",
       0,
       0,
       0,
       "select 20274 1; press 20390",
       {"\x81~", "x", "\x81|", "\x81|"},
       0,
       1},
      {"set all, then UNDO reads the flags again",
       0,
       0,
       0,
       "press 20305; press 20505",
       {"\x81~", "\x81~", "\x81|", "\x81|"},
       0,
       0},
      {"bit mode: a flag read as 1 is written back as 1",
       1,
       1 << 10,
       0,
       "press 20305",
       {"x", "x", "\x81|", "\x81|"},
       3 << 10,
       0},
  };
  for (const Case& c : cases) {
    Gameexe.program.cgTableMod = c.mode;
    // The dialog writes into Z when it closes, so the bank has to be cleared for each case.
    std::memset(LiveGlobalVars.bankZ, 0, sizeof LiveGlobalVars.bankZ);
    if (c.mode == 0) {
      LiveGlobalVars.bankZ[10] = c.z10;
      LiveGlobalVars.bankZ[11] = c.z11;
    } else {
      LiveGlobalVars.bankZ[0] = c.z10;
    }
    const Shown shown = Run(CgStatusDlgShow, c.steps);
    ASSERT_EQ(shown.rows.size(), 4u) << c.name;
    for (std::size_t row = 0; row < 4; ++row) {
      EXPECT_EQ(shown.rows[row][2], c.look[row]) << c.name << " row " << row;
    }
    if (c.mode == 0) {
      EXPECT_EQ(LiveGlobalVars.bankZ[10], c.z10After) << c.name;
      EXPECT_EQ(LiveGlobalVars.bankZ[11], c.z11After) << c.name;
    } else {
      EXPECT_EQ(LiveGlobalVars.bankZ[0], c.z10After) << c.name;
    }
  }
  Gameexe.program.cgTableMod = keptMode;
  // The close box stored the place, and the next opening keeps the selected row.
  EXPECT_EQ(SystemSave.cgStatusPlacement.notStored, 0);
  Run(CgStatusDlgShow, "select 20274 2");
  // Here values[5] is the selected row, whereas the flag status keeps its view at that index.
  EXPECT_EQ(SystemSave.cgStatusPlacement.values[5], 2);
  CgTableFree();
}

TEST_F(StatusDialogTest, TheInformationDialogsListLoadedImagesAndNames) {
  // No image: an empty list and a total of 0; a released slot is not listed.
  Shown g00 = Run(G00ListDlgShow, "wait 0");
  EXPECT_TRUE(g00.rows.empty());
  // The literals are split because a hex escape takes in every hex digit after it: "\x83C" would
  // be read as one escape instead of a byte and a letter.
  EXPECT_EQ(g00.total,
            " \x91\x8d\x83t\x83@\x83"
            "C\x83\x8b\x90\x94 = 0");
  StrCopy(G00FsTable[3].name, "BG01", kG00FsNameSize);
  G00FsTable[3].refCount = 2;
  // Slot 4 keeps its name but has a reference count of 0, so it is left out of both the list and
  // the total.
  StrCopy(G00FsTable[4].name, "OLD", kG00FsNameSize);
  g00 = Run(G00ListDlgShow, "wait 0");
  // The fixture does not clean the image table, so both slots are emptied here.
  G00FsTable[3] = G00FsTable[4] = G00FsEntry{};
  EXPECT_EQ(g00.rows, (std::vector<std::vector<std::string>>{{"BG01", "2"}}));
  EXPECT_EQ(g00.total,
            " \x91\x8d\x83t\x83@\x83"
            "C\x83\x8b\x90\x94 = 1");

  // No names at all: an empty list; a registered name no scene uses: the third section alone.
  EXPECT_TRUE(Run(NameRegistryDlgShow, "wait 0").rows.empty());
  const int keptCount = Gameexe.tables.namaeCount;
  const NamaeEntry keptEntry = Gameexe.tables.namae[0];
  Gameexe.tables.namaeCount = 1;
  Gameexe.tables.namae[0] = {};
  StrCopy(Gameexe.tables.namae[0].name, "Ken", kNamaeNameSize);
  // The size counts the terminator: three letters and the zero.
  Gameexe.tables.namae[0].nameSize = 4;
  // The three values come out as "1:020(003)": the second and third are padded to three digits.
  Gameexe.tables.namae[0].value[0] = 1;
  Gameexe.tables.namae[0].value[1] = 20;
  Gameexe.tables.namae[0].value[2] = 3;
  const Shown names = Run(NameRegistryDlgShow, "wait 0");
  // Put back before the ASSERT below, which would leave the test with the registry still changed.
  Gameexe.tables.namaeCount = keptCount;
  Gameexe.tables.namae[0] = keptEntry;
  ASSERT_EQ(names.rows.size(), 2u);
  EXPECT_EQ(names.rows[1], (std::vector<std::string>{"Ken", "", "1:020(003)"}));
  EXPECT_EQ(NamaeControlCount, 0);

  // The BGM status shows an empty list and ends with OK.
  const Shown bgm = Run(BgmStatusDlgShow, "press 20303");
  EXPECT_TRUE(bgm.views.empty());
}

TEST_F(StatusDialogTest, TheFileSetCheckListsTheSetsAndReportsMissingFiles) {
  std::vector<uint8_t> file = test::FileSetFile({{"OBJSET", 0, 0, 5, {"?"}},
                                                 {"BGSET", 1, 1, 2, {"?"}},
                                                 {"ODD", 7, -1, 0, {"X"}},
                                                 {"BGTWO", 1, -2, 0, {"BG1", "BG2"}}});
  FileSetParse(static_cast<int>(file.size()), file.data());
  const Shown listed = Run(FileSetCheckDlgShow, "wait 0");
  ASSERT_EQ(listed.rows.size(), 4u);
  // Every file name is followed by " , ", the last one included.
  EXPECT_EQ(listed.rows[0],
            (std::vector<std::string>{"", "OBJSET", "OBJ", "A", "A[0005]", "1", "? , "}));
  EXPECT_EQ(listed.rows[1][4], "B[0002]");
  EXPECT_EQ(listed.rows[2][2], "???");
  EXPECT_EQ(listed.rows[2][4], "0");
  EXPECT_EQ(listed.rows[3][4], "1");
  EXPECT_EQ(listed.rows[3][6], "BG1 , BG2 , ");
  // A second check gives the same result.
  const Shown checked = Run(FileSetCheckDlgShow, "press 20077; press 20077");
  const std::string error =
      "\x81\x9a"
      "ERR";
  const std::string missing =
      "\x83t\x83@\x83"
      "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
      "\x81"
      "F";
  ASSERT_EQ(checked.rows.size(), 4u);
  EXPECT_EQ(checked.rows[0][0], "OK");
  EXPECT_EQ(checked.rows[0][6], "? , ");
  // The same name "?" passes in the OBJ set but counts as missing in the BG set.
  EXPECT_EQ(checked.rows[1][0], error);
  EXPECT_EQ(checked.rows[1][6], missing + "? , ");
  EXPECT_EQ(checked.rows[2][0], error);
  // For an unknown kind the message replaces the file names, while a missing file only puts its
  // message in front of them.
  EXPECT_EQ(checked.rows[2][6],
            "\x96\xa2\x92\xe8\x8b`\x82\xcc\x83t\x83@\x83"
            "C\x83\x8b\x83^\x83"
            "C\x83v\x82\xc5"
            "\x82\xb7\x81"
            "B");
  EXPECT_EQ(checked.rows[3][6], missing + "BG1 , BG2 , ");
  FileSetFree();
}

}  // namespace
}  // namespace sf
