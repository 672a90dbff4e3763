/*
 * Tests the object windows' column settings and the text of their cells. The first fixture scripts
 * the column dialog and checks the stored sets; the second puts plain two-row lists into the
 * object and child slots and calls the row formatter directly. There a test chooses columns, opens
 * the window, which builds its columns from the loaded set, writes one row and reads it back.
 * Column sets and widths are indexed by column definition and not by position on screen. The
 * fixtures change globals such as SystemSave, the slot table and objectMax, and put them back.
 */
#include "debugger/objects/obj_info_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/list_windows_fixture.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/tone_curve.h"
#include "objects/bust_shots.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_records.h"
#include "platform/headless/dialog_steps.h"
#include "platform/headless/headless.h"
#include "shell/engine_hooks.h"
#include "support/game_folder.h"
#include "support/gan_writer.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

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
    // Queued first, because showing the dialog uses up the answer. A script without a closing
    // press ends in the kCancel given here.
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kCancel, {}, parsed});
    // The count is taken before the run, so that errors already listed are not blamed on these
    // steps.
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
  // Both edits must survive, although the dialog had moved on to the second set when it was
  // confirmed.
  EXPECT_EQ(Differing(0, 1), std::vector<int>{1});
  EXPECT_EQ(Differing(1, 1), std::vector<int>{2});
  EXPECT_EQ(ObjInfoColumnsCurrentSet, 1);
  // The dialog opens on the current set with its boxes.
  Run("press 20052");
  // The second set is shown as chosen. Its column 2 box is off, while the column 1 box is on,
  // since that column was switched off in the first set alone.
  const platform::DialogSpec& shown = platform::headless::Dialogs().back();
  EXPECT_EQ(platform::FindDialogControl(shown, 20330)->value, 1);
  EXPECT_EQ(platform::FindDialogControl(shown, 20329)->value, 0);
  EXPECT_EQ(platform::FindDialogControl(shown, 20080)->value, 0);
  EXPECT_EQ(platform::FindDialogControl(shown, 20079)->value, 1);
}

TEST_F(ObjInfoColumnsTest, CancelKeepsTheStoredSetsButTheChosenSetStaysCurrent) {
  Fill(1);
  Run("press 20331; press 20507; press 20052");
  // The set was switched and its boxes cleared, but neither cancelling nor closing without a
  // choice may store the columns.
  for (int set = 0; set < kObjColumnSetCount; ++set) EXPECT_TRUE(Differing(set, 1).empty()) << set;
  EXPECT_EQ(ObjInfoColumnsCurrentSet, 2);
  // Closed without a choice it is as cancelled.
  Run("press 20507");
  EXPECT_TRUE(Differing(2, 1).empty());
}

TEST_F(ObjInfoColumnsTest, AllAndGroupButtonsChangeOnlyTheBoxedColumnsOfTheCurrentSet) {
  Fill(1);
  Run("press 20507; press 20303");
  // These seven columns have no box in the dialog, so clearing all boxes leaves them at 1.
  const std::vector<int> kept{0, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(Differing(0, 0), kept);
  EXPECT_EQ(Differing(1, 1), std::vector<int>{});

  // The position group's select ("座標", columns 14 to 18) in set 4 alone.
  Fill(0);
  ObjInfoColumnsCurrentSet = 3;
  Run("press 20375; press 20303");
  // Starting from zeros, the group button switches on five neighbouring columns; the loop then
  // shows that the other sets stay empty.
  EXPECT_EQ(Differing(3, 0), (std::vector<int>{14, 15, 16, 17, 18}));
  for (int set : {0, 1, 2, 4}) EXPECT_TRUE(Differing(set, 0).empty()) << set;
}

// The object windows' rows over a few objects: slots 23 and 45 stand in as plain list windows of
// two rows, so that the cells are the formatter's alone.
class ObjInfoRowsTest : public test::ListWindowsTest {
 protected:
  static constexpr int kObjects = 8;

  void SetUp() override {
    // The base fixture goes first: it starts memory and clears the save block that the rest builds
    // on.
    test::ListWindowsTest::SetUp();
    Gameexe.tables.objectMax = kObjects;
    folder_.UseAsDataFolder();
    G00FsInit();
    GanFsInit();
    InitObjSide(0);
    InitObjSide(1);
    for (int slot : {kDebugWindowSlotObjects, kDebugWindowSlotObjChildren}) {
      // The entries are kept in loop order, objects at 0 and children at 1, and TearDown relies on
      // that order.
      keptSlots_.push_back(DebugWindowSlot[slot]);
      DebugWindowSlot[slot] = {"objects", 316, 0, TwoRowProc, nullptr, nullptr};
    }
    ApplyObjInfoSettingsDefaults();
    LoadObjColumnSet();
  }
  void TearDown() override {
    // The windows close while TwoRowProc is still in their slots. Objects and files are freed
    // before the base TearDown, which ends with the leak report.
    CloseAllDebugWindows();
    DebugWindowSlot[kDebugWindowSlotObjects] = keptSlots_[0];
    DebugWindowSlot[kDebugWindowSlotObjChildren] = keptSlots_[1];
    ClearAllObjs(1);
    G00FsFreeAll();
    GanFsFreeAll();
    Gameexe.tables.objectMax = 256;
    std::memset(ObjInfoColumnFlags, 0, sizeof ObjInfoColumnFlags);
    test::ListWindowsTest::TearDown();
  }

  static int TwoRowProc(int slot, const DebugWindowEvent& event) {
    if (event.message != DebugWindowMsg::kInitDialog) return DebugWindowMessage(slot, event);
    RegisterDebugWindow(nullptr, slot, DebugWindowTable[slot]);
    platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
    // The two rows start without cells and no columns are made here. OpenObjects adds the columns,
    // and a row gets its cells when it is formatted.
    list->rows.assign(2, {});
    list->rowCount = 2;
    return 0;
  }

  // Set 0 shows only these columns; the object window opens on it.
  static void ShowColumns(const std::vector<int>& defs) {
    std::fill(std::begin(ObjColumnSets[0]), std::end(ObjColumnSets[0]), 0);
    for (int def : defs) ObjColumnSets[0][def] = 1;
    SystemSave.objInfoSettings.columnSet = 0;
    // Editing the stored set is not enough: it has to be loaded before a window is opened on it.
    LoadObjColumnSet();
  }
  // The child window opens only from the object window: straight from its slot here.
  static void OpenObjects(int slot = kDebugWindowSlotObjects) {
    if (slot == kDebugWindowSlotObjects) {
      Open(slot);
    } else {
      // This path does not go through the toggle, so the handle is put into the window table here.
      DebugWindowTable[slot] = CreateDebugWindow(slot);
      ASSERT_NE(DebugWindowTable[slot], 0u);
    }
    // The two windows keep separate width arrays of 64 entries, one for each column definition.
    int32_t(&widths)[64] = slot == kDebugWindowSlotObjects ? SystemSave.objColumnWidths
                                                           : SystemSave.objChildColumnWidths;
    SetObjInfoColumns(slot, DebugPlacementOf(slot), widths);
  }
  // The row of an object side as the object window writes it.
  static void WriteObjectRow(int object, int side, int row) {
    // The -1 in the call below stands where a child's index would go and makes this the row of the
    // object itself; the grandchild check passes 7 there.
    const ObjectWork& work = *GetObjWork(object, side);
    FormatObjInfoRow(object, side, kDebugWindowSlotObjects, row, -1, *GetObjRecord(object, side),
                     work.ganSlot, work.bustShotRecord, work.text, &work.children,
                     Gameexe.tables.objectSettings[object]);
  }
  static std::vector<std::string> Sj(std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    for (const char* text : texts) out.push_back(test::Sj(text));
    return out;
  }
  static std::vector<std::string> Captions(int slot) {
    std::vector<std::string> out;
    for (const platform::ListColumn& column : DebugWindowList(slot, kDebugListId)->columns) {
      out.push_back(column.titleSjis);
    }
    return out;
  }

  test::GameFolder folder_;
  std::vector<DebugWindowSlotEntry> keptSlots_;
};

TEST_F(ObjInfoRowsTest, CellsOfTheObjectTypes) {
  struct Case {
    const char* name;
    std::function<void(test::GameFolder&)> make;  // object 0, front
    std::vector<int> columns;
    std::vector<std::string> cells;
  };
  // The cells follow the chosen columns without gaps: with columns 1 and 15 shown, column 15 is
  // the second cell.
  const Case cases[] = {
      {"only Type and Pos: two cells",
       [](test::GameFolder&) {
         CreateObjOfType(0, 0, kObjFilter, 0);
         ObjSetPos(0, 0, 12, -34, 0, 0, 0);
       },
       {1, 15},
       Sj({"ﾌｨﾙﾀｰ", "12, -34"})},
      {"an image with a GAN and a tone curve",
       [](test::GameFolder& folder) {
         const std::vector<uint32_t> pixels(4 * 4, 0xFF102030u);
         folder.AddFile("G00/pic.g00", test::G00Type0File(4, 4, pixels));
         test::GanBuilder gan;
         gan.Header("pic", 1).Set(1).Frame({{30100, 0}, {30101, 0}, {30103, 30}});
         folder.AddFile("GAN/walk.gan", gan.Build());
         // With an animation loaded, the type cell reads GAN instead of the image type. The file
         // cell joins the image name, a mark for the tone curve and the animation name in
         // brackets.
         LoadObjFile(0, 0, kObjImage, "pic", kToneMonoFlag, "walk", "", 0);
         ObjSetGanPat(0, 0, 0, 0);
         ObjSetRepPatNo(0, 0, -2);
       },
       {1, 2, 7},
       Sj({"GAN", "pic (TC:M)  [walk]", "000 [-2] (000, 000)"})},
      {"a button filter",
       [](test::GameFolder&) {
         CreateObjOfType(0, 0, kObjFilter, 0);
         // The four values show in the order given, as action, sound, group and button number, and
         // the type cell gains a suffix for buttons.
         ObjSetButton(0, 0, 2, 1, 3, 4);
       },
       {1, 4},
       Sj({"ﾌｨﾙﾀｰ (ﾎﾞﾀﾝ)", "Act=2  SE=1  GpNo=3  BtnNo=4"})},
      {"a number with only the sign switch",
       [](test::GameFolder&) {
         GetObjRecord(0, 0)->type = kObjNumber;
         ObjSetNumber(0, 0, -5);
         // Three digits and the sign switch are set; the switches left at 0 add nothing to the
         // cell.
         ObjSetNumberStyle(0, 0, 3, 0, 1, 0, 0);
       },
       {3},
       Sj({"-5  ３桁  符  Xrep=0"})},
      {"GanTr scaled by the second GAN alpha",
       [](test::GameFolder&) {
         CreateObjOfType(0, 0, kObjFilter, 0);
         GetObjRecord(0, 0)->ganTr = 200;
         // An alpha of 128 is about half of full strength, so 200 is shown as 100.
         GetObjRecord(0, 0)->savedGanFrame.alpha = 128;
       },
       {29},
       Sj({"100"})},
      {"a text object, its text, its defaults",
       [](test::GameFolder&) {
         CreateObjOfType(0, 0, kObjText, 0);
         // Only the text is set. Size, colour and the last three cells show what a new text object
         // starts with, including the words used when no display area is given.
         ObjSetText(0, 0, "abc");
       },
       {3, 8, 39, 50},
       Sj({"Size=16  Col=0  abc", "非表示", "通常", "指定なし"})},
      {"values outside their tables",
       [](test::GameFolder&) {
         ObjectRecord& r = *GetObjRecord(0, 0);
         r.type = kObjImage;
         // Modes 11 and 3 have no name and take the fallback texts. For the display area one value
         // other than -1 is enough to print all four numbers.
         r.anime.animeMode = 11;
         r.params.dispMod = 3;
         r.params.dispArea[2] = 5;
       },
       {3, 39, 50},
       Sj({"未定義", "不明", "-1, -1, 5, -1"})},
      {"an unknown type and an unterminated file name",
       [](test::GameFolder&) {
         ObjectRecord& r = *GetObjRecord(0, 0);
         r.type = 12;
         r.toneCurve = -1;
         // Both names fill their fields with no terminator, so the cell must stop at kObjNameSize
         // characters and not run into the next field.
         std::memset(r.fileName, 'f', sizeof r.fileName);
         std::memset(r.ganFileName, 'g', sizeof r.ganFileName);
       },
       {1, 2},
       {test::Sj("未定義"), std::string(kObjNameSize, 'f')}},
      {"a bust shot of the table",
       [](test::GameFolder&) {
         GetObjRecord(0, 0)->type = kObjBustShot;
         GetObjWork(0, 0)->bustShotRecord = 0;
       },
       {3},
       {"b,  e,  " + std::string(kBustShotNameSize, 'm')}},
      {"a bust shot outside the table",
       [](test::GameFolder&) {
         GetObjRecord(0, 0)->type = kObjBustShot;
         // The table holds one record, so index 1 is the first one past its end.
         GetObjWork(0, 0)->bustShotRecord = 1;
       },
       {3},
       Sj({"未登録"})},
      {"a parent with children",
       [](test::GameFolder&) {
         GetObjRecord(0, 0)->type = kObjParent;
         // This call gives the parent its child array. The next case sets the type alone, and a
         // parent without an array is shown as lost.
         SetObjChildCount(0, 0, 3);
       },
       {3},
       Sj({"Cnt=3"})},
      {"a parent that lost its array",
       [](test::GameFolder&) { GetObjRecord(0, 0)->type = kObjParent; },
       {3},
       Sj({"★ロスト"})},
  };
  // One set whose mouth name fills its field.
  BustShotRecord shot{};
  std::strcpy(shot.baseName, "b");
  std::strcpy(shot.eyeName, "e");
  std::memset(shot.mouthName, 'm', sizeof shot.mouthName);
  // The table is copied because it points at the local record during the cases, and it must be put
  // back before that record goes away.
  const BustShotTableState keptTable = BustShotTable;
  BustShotTable.records = &shot;
  BustShotTable.count = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAllObjs(1);
    c.make(folder_);
    // The columns are chosen before the window opens, since opening builds the list from the
    // loaded set.
    ShowColumns(c.columns);
    OpenObjects();
    ASSERT_EQ(Captions(kDebugWindowSlotObjects).size(), c.columns.size());
    WriteObjectRow(0, 0, 1);
    EXPECT_EQ(Row(kDebugWindowSlotObjects, 1), c.cells);
    // Opening is a toggle, so the window must be closed for the next case to open it again.
    CloseDebugWindow(kDebugWindowSlotObjects, 0);
  }
  BustShotTable = keptTable;
}

TEST_F(ObjInfoRowsTest, RowLabelsFollowTheSideFilterAndAChildOfAParentIsAGrandchild) {
  ShowColumns({0, 3});
  OpenObjects();
  // With filter 0 both sides are listed: the front row carries the object number and the back row
  // is indented without it. Filters 1 and 2 list one side, so either row shows its number.
  const struct {
    int filter, side;
    const char* label;
  } labels[] = {{0, 0, "003 前"}, {0, 1, "    (後)"}, {1, 0, "003 前"}, {2, 1, "003 後"}};
  for (const auto& l : labels) {
    // The filter is read when the row is written, so the window need not be reopened.
    SystemSave.objInfoSettings.sideFilter = l.filter;
    WriteObjectRow(3, l.side, 0);
    EXPECT_EQ(Cell(kDebugWindowSlotObjects, 0, 0), test::Sj(l.label)) << l.filter << l.side;
  }

  GetObjRecord(3, 1)->type = kObjParent;
  SetObjChildCount(3, 1, 8);
  // Index 7 is the last of the eight children. Being of the parent type itself, it shows the
  // grandchild mark instead of a child count.
  ObjChildRecord& child = ObjChildren(GetObjWork(3, 1)->children)[7];
  child.record.type = kObjParent;
  OpenObjects(kDebugWindowSlotObjChildren);
  FormatObjInfoRow(3, 1, kDebugWindowSlotObjChildren, 1, 7, child.record, child.ganSlot, 0,
                   child.text, nullptr, Gameexe.tables.objectSettings[3]);
  EXPECT_EQ(Row(kDebugWindowSlotObjChildren, 1), Sj({"007", "★孫？"}));
}

TEST_F(ObjInfoRowsTest, WidthsAreKeptPerColumnAcrossSetsAndClosedWindowsKeepTheirs) {
  ShowColumns({1, 15, 16});
  std::fill(std::begin(ObjColumnSets[1]), std::end(ObjColumnSets[1]), 0);
  // Both sets show column 15, which lets the test follow one width from set to set; column 27 has
  // never been shown.
  ObjColumnSets[1][15] = ObjColumnSets[1][27] = 1;
  OpenObjects();
  EXPECT_EQ(Captions(kDebugWindowSlotObjects), (std::vector<std::string>{"Type", "Pos", "Height"}));
  std::vector<platform::ListColumn>& columns =
      DebugWindowList(kDebugWindowSlotObjects, kDebugListId)->columns;
  EXPECT_EQ(columns[1].width, 80);
  columns[0].width = 3;
  columns[1].width = 222;
  columns[2].width = -7;  // beyond 1599 unsigned
  SaveObjInfoColumnWidths(kDebugWindowSlotObjects, SystemSave.objColumnWidths);
  // Widths go to the index of the column definition: the second column on screen is definition 15,
  // so its 222 is stored there. The 3 is raised to 6.
  EXPECT_EQ(SystemSave.objColumnWidths[1], 6);
  EXPECT_EQ(SystemSave.objColumnWidths[15], 222);
  // A negative width ends up at the minimum of 6, while 1600 below is replaced by 100.
  EXPECT_EQ(SystemSave.objColumnWidths[16], 6);
  columns[2].width = 1600;
  SaveObjInfoColumnWidths(kDebugWindowSlotObjects, SystemSave.objColumnWidths);
  EXPECT_EQ(SystemSave.objColumnWidths[16], 100);

  // Set 2 shows "Pos" at its width and "TotalTr" at its default.
  SystemSave.objInfoSettings.columnSet = 1;
  // The first call takes over the newly chosen set and returns 1; the second finds it already
  // loaded and returns 0.
  EXPECT_EQ(LoadObjColumnSet(), 1);
  EXPECT_EQ(LoadObjColumnSet(), 0);
  DebugPlacementOf(kDebugWindowSlotObjects).notStored = 0;
  SetObjInfoColumns(kDebugWindowSlotObjects, DebugPlacementOf(kDebugWindowSlotObjects),
                    SystemSave.objColumnWidths);
  const std::vector<platform::ListColumn>& shown =
      DebugWindowList(kDebugWindowSlotObjects, kDebugListId)->columns;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].width, 222);
  EXPECT_EQ(shown[1].titleSjis, "TotalTr");
  EXPECT_EQ(shown[1].width, 50);

  // Closing stores the rectangle and the widths; the closed windows store nothing more.
  DebugWindowList(kDebugWindowSlotObjects, kDebugListId)->columns[0].width = 300;
  CloseDebugWindow(kDebugWindowSlotObjects, 0);
  EXPECT_EQ(SystemSave.objColumnWidths[15], 300);
  int32_t kept[64];
  // The child window was never opened and the object window is now closed. Saving widths or
  // setting columns for them must leave both stored arrays as they are.
  std::memcpy(kept, SystemSave.objChildColumnWidths, sizeof kept);
  SaveObjInfoColumnWidths(kDebugWindowSlotObjChildren, SystemSave.objChildColumnWidths);
  SaveObjInfoColumnWidths(kDebugWindowSlotObjects, SystemSave.objColumnWidths);
  SetObjInfoColumns(kDebugWindowSlotObjChildren, DebugPlacementOf(kDebugWindowSlotObjChildren),
                    SystemSave.objChildColumnWidths);
  EXPECT_EQ(std::memcmp(kept, SystemSave.objChildColumnWidths, sizeof kept), 0);
  EXPECT_EQ(SystemSave.objColumnWidths[15], 300);
}

TEST_F(ObjInfoColumnsTest, StoredChoicesOutsideTheirRangesTakeTheirDefaults) {
  Gameexe.tables.objectMax = 8;
  // The first two rows are valid at their limits and stay unchanged. After that a first value of 3
  // or -1 becomes 1 and a second value of 5 or -1 becomes 0. The last two values stand or fall
  // together: object 8 reaches objectMax, side 2 is out of range, and -1 with side 0 is no pair,
  // so both become -1.
  const struct {
    ObjInfoSettings stored, expected;
  } cases[] = {
      {{2, 4, 1, 1, 0, 7, 1}, {2, 4, 1, 1, 0, 7, 1}},
      {{0, 0, 0, 0, 1, -1, -1}, {0, 0, 0, 0, 1, -1, -1}},
      {{3, 5, 0, 0, 1, 8, 0}, {1, 0, 0, 0, 1, -1, -1}},
      {{-1, -1, 0, 0, 1, 2, 2}, {1, 0, 0, 0, 1, -1, -1}},
      {{0, 0, 0, 0, 1, -1, 0}, {0, 0, 0, 0, 1, -1, -1}},
  };
  for (const auto& c : cases) {
    // Works on a copy, so the stored settings stay untouched from case to case.
    SystemSaveRecord save = SystemSave;
    save.objInfoSettings = c.stored;
    SanitizeDebuggerSystemSave(save);
    EXPECT_EQ(std::memcmp(&save.objInfoSettings, &c.expected, sizeof c.expected), 0)
        << c.stored.sideFilter << " " << c.stored.parentObject;
  }
  Gameexe.tables.objectMax = 256;
}

}  // namespace
}  // namespace sf
