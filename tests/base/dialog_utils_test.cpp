/*
 * Runs the dialog helpers against a DialogModel held in memory, so no real window is needed. The
 * builder functions add controls and list views in screen coordinates, a test passes the dialog
 * and usually a control id to a helper, and the checks read back the changed model or the filled
 * output. The last two tests leave the model: one sends text to the headless platform's clipboard,
 * the other resolves symbolic links in a temporary folder.
 */
#include "base/dialog_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"

namespace sf {
namespace {

constexpr int kControl = 1000;

// A 400 x 300 client area under a 23-pixel caption with 4-pixel borders, at 100, 50 on the screen.
DialogModel MakeDialog() {
  DialogModel dialog;
  // Width 408 is 400 + 2 * 4 and height 331 is 300 + 23 + 2 * 4, so the window and client sizes
  // agree.
  dialog.windowRect = {100, 50, 508, 381};
  dialog.clientRect = {0, 0, 400, 300};
  return dialog;
}

// Adds a control at client position x, y of the dialog.
DialogControlModel& AddControl(DialogModel& dialog, int id, int x, int y, int width, int height) {
  DialogControlModel control;
  control.id = id;
  // With the window at 100, 50 the client area starts at 104, 77 on the screen; the anchor test
  // subtracts the same pair to get back to client coordinates.
  const int originX = dialog.windowRect.left + 4, originY = dialog.windowRect.top + 4 + 23;
  control.rect = {originX + x, originY + y, originX + x + width, originY + y + height};
  dialog.controls.push_back(control);
  // The reference points into dialog.controls, whose growth may move its elements, so finish with
  // one control before adding the next.
  return dialog.controls.back();
}

// A list of count items with rows of 16 pixels below a 20-pixel header, rows visible whole.
ListViewModel& AddList(DialogModel& dialog, int id, int count, int rows) {
  ListViewModel& list = AddControl(dialog, id, 10, 10, 200, 20 + rows * 16).list;
  list.rowHeight = 16;
  list.labelTop = 20;
  list.windowHeight = 20 + rows * 16;
  for (int i = 0; i < count; ++i) list.items.push_back({{std::to_string(i)}, i, 0});
  return list;
}

// The client area grows from 400 x 300 to 500 x 400 while the gaps stay 340 (400 - 60) and 260
// (300 - 40). An edge tied to the right lands at 500 - 340 = 160 and one tied to the bottom at 400
// - 260 = 140. The type decides whether the opposite edge follows, a move, or stays, a stretch.
// Types 8 and 9 change nothing and cause no repaint.
TEST(DialogUtils, AnchorTypesMoveAndStretchTheControl) {
  struct Case {
    int type;
    WinRect clientRect;  // the control afterwards, in client coordinates
  } cases[] = {
      {0, {110, 120, 160, 140}}, {1, {10, 120, 60, 140}},  {2, {10, 20, 160, 140}},
      {3, {10, 20, 160, 40}},    {4, {10, 20, 60, 140}},   {5, {110, 20, 160, 40}},
      {6, {10, 120, 160, 140}},  {7, {110, 20, 160, 140}}, {8, {10, 20, 60, 40}},
      {9, {10, 20, 60, 40}},
  };
  for (const Case& c : cases) {
    DialogModel dialog = MakeDialog();
    AddControl(dialog, kControl, 10, 20, 50, 20);
    ControlAnchor anchor{};
    ControlAnchorInit(&dialog, &anchor, kControl, 1, c.type);
    EXPECT_EQ(anchor.rightGap, 340);
    EXPECT_EQ(anchor.bottomGap, 260);
    ControlAnchorApply(anchor, 500, 400);
    const WinRect r = dialog.controls[0].rect;
    const WinRect client{r.left - 104, r.top - 77, r.right - 104, r.bottom - 77};
    EXPECT_EQ(client, c.clientRect) << "type " << c.type;
    EXPECT_EQ(dialog.controls[0].repaints, c.type <= 7 ? 1 : 0);
  }
}

// The width must become 50 and the height 30. A dragged left side goes to 200 - 50 = 150 and a
// dragged top to 10 - 30 = -20, while the opposite side stays put. A direction the edge does not
// drag keeps its size even outside the limits, as the height 10 does for edges 1 and 2.
TEST(DialogUtils, ClampSizingRectMovesTheDraggedSidesAndTheMaximumWins) {
  struct Case {
    int edge;
    WinRect expected;
  } cases[] = {
      {1, {150, 0, 200, 10}},   {2, {0, 0, 50, 10}}, {3, {0, -20, 200, 10}},
      {4, {150, -20, 200, 10}}, {8, {0, 0, 50, 30}}, {9, {0, 0, 200, 10}},
  };
  for (const Case& c : cases) {
    WinRect rect{0, 0, 200, 10};
    // Minimum width 80 above the maximum 50: the width is 50.
    ClampSizingRect(&rect, 80, 50, c.edge, 30, 100);
    EXPECT_EQ(rect, c.expected) << "edge " << c.edge;
  }
}

// With 10 visible rows and a margin of 3, item 11 needs top 11 - 3 = 8, and item 18 needs top 12
// so that items 19 to 21 show below it. Item -1 gives 100 - 10 = 90, the last full page.
TEST(DialogUtils, ScrollToItemKeepsTheMargin) {
  struct Case {
    int top;
    int item;
    int expectedTop;
  } cases[] = {
      {10, 13, 10},  // already 3 rows inside the 10 visible rows
      {10, 11, 8},   // too near the top
      {10, 18, 12},  // too near the bottom
      {10, -1, 90},  // the end
  };
  for (const Case& c : cases) {
    DialogModel dialog = MakeDialog();
    ListViewModel& list = AddList(dialog, kControl, 100, 10);
    list.topIndex = c.top;
    ListViewScrollToItem(&dialog, kControl, c.item, 3);
    EXPECT_EQ(list.topIndex, c.expectedTop) << "item " << c.item;
  }
}

TEST(DialogUtils, SelectItemPlacesTheItemOnItsRow) {
  DialogModel dialog = MakeDialog();
  ListViewModel& list = AddList(dialog, kControl, 100, 10);
  list.items[3].state = platform::kRowSelected | platform::kRowFocused;
  // A row of -2 selects without scrolling, so the top stays 0 although item 50 is out of view.
  ListViewSelectItem(&dialog, kControl, 50, -2);
  EXPECT_EQ(list.topIndex, 0);
  EXPECT_EQ(list.items[50].state & 3, 3u);
  EXPECT_EQ(list.items[3].state & 3, 3u);  // other items keep their states
  // Items 3 and 50 are both selected here, and the lower index is the one reported.
  EXPECT_EQ(ListViewGetSelected(&dialog, kControl), 3);

  // A row of -1 leaves the placement to the helper, which picks row 7 of the 10; the row 2 passed
  // next is taken as given.
  ListViewSelectItem(&dialog, kControl, 50, -1);
  EXPECT_EQ(50 - list.topIndex, 7);
  ListViewSelectItem(&dialog, kControl, 60, 2);
  EXPECT_EQ(60 - list.topIndex, 2);

  // Without a row height nothing is selected.
  list.rowHeight = 0;
  ListViewSelectItem(&dialog, kControl, 70, -1);
  EXPECT_EQ(list.items[70].state, 0u);
}

TEST(DialogUtils, CheckBoxesAndSelectionStates) {
  DialogModel dialog = MakeDialog();
  ListViewModel& checks = AddList(dialog, kReadFlagCheckListId, 3, 10);
  // 0x2000 is the checked state and 0x1000 the unchecked one. A value of -1 toggles, so two
  // toggles lead back to checked.
  ListViewSetCheck(&dialog, 0, 1);
  EXPECT_EQ(checks.items[0].state, 0x2000u);
  ListViewSetCheck(&dialog, 0, -1);
  EXPECT_EQ(checks.items[0].state, 0x1000u);
  ListViewSetCheck(&dialog, 0, -1);
  EXPECT_EQ(checks.items[0].state, 0x2000u);

  ListViewModel& flags = AddList(dialog, kReadFlagListId, 5, 10);
  ListViewSetSelected(&dialog, kReadFlagListId, 1, 1);
  ListViewSetSelected(&dialog, kReadFlagListId, 4, 1);
  // Focus is set by hand to show that clearing the selection leaves the focused row alone.
  flags.items[4].state |= platform::kRowFocused;
  EXPECT_EQ(ReadFlagListCountSelected(&dialog), 2);
  ListViewClearSelection(&dialog);
  EXPECT_EQ(ReadFlagListCountSelected(&dialog), 0);
  EXPECT_EQ(ListViewGetFocused(&dialog, kReadFlagListId), 4);

  AddList(dialog, kResolutionListId, 3, 10);
  // Passing -1 asks for the current row without changing it; -1 comes back while there is none.
  EXPECT_EQ(ResolutionListSetFocus(&dialog, -1), -1);
  ResolutionListSetFocus(&dialog, 2);
  EXPECT_EQ(ResolutionListSetFocus(&dialog, -1), 2);
  EXPECT_EQ(ListViewGetFocused(&dialog, kResolutionListId), -1);

  // The tabs have consecutive ids, so tab 2 is the first id + 2. An id without a control, 4242
  // below, reads as unchecked.
  for (int i = 0; i < kMsgWinInfoTabs; ++i) AddControl(dialog, kMsgWinInfoFirstTab + i, 0, 0, 1, 1);
  MsgWinInfoSelectTab(&dialog, 2);
  int checked = -1;
  EXPECT_EQ(DlgReadCheck(&dialog, kMsgWinInfoFirstTab + 2, &checked), 1);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(DlgGetCheck(&dialog, kMsgWinInfoFirstTab), 0);
  EXPECT_EQ(DlgGetCheck(&dialog, 4242), 0);
}

TEST(DialogUtils, FlagEditCellLiesOverColumnOne) {
  DialogModel dialog = MakeDialog();
  ListViewModel& list = AddList(dialog, kFlagEditListId, 20, 10);
  WinRect cell{};
  EXPECT_EQ(FlagEditCellRect(&dialog, 4, &cell), 0);  // no columns yet
  list.columnWidths = {80, 120};
  list.topIndex = 2;
  ASSERT_EQ(FlagEditCellRect(&dialog, 4, &cell), 1);
  // Item 4 lies on row 2 because the top item is 2. Column one starts after the 80 pixels of
  // column zero and ends at 80 + 120 = 200.
  EXPECT_EQ(cell, (WinRect{10 + 80, 10 + 20 + 2 * 16, 10 + 200, 10 + 20 + 3 * 16}));
}

TEST(DialogUtils, ProgressBarBlocksOrClearedArea) {
  DialogModel dialog = MakeDialog();
  AddControl(dialog, kControl, 0, 0, 102, 14);  // blocks of 10, drawn 8 wide
  AddControl(dialog, kControl + 1, 0, 0, 102, 4);
  ProgressBarDrawing drawing;

  ASSERT_EQ(DrawProgressBar(&dialog, kControl, 100, 100, &drawing), 1);
  ASSERT_EQ(drawing.blocks.size(), 10u);
  // Block i starts at 1 + 10 * i, so block 9 covers 91 to 99.
  EXPECT_EQ(drawing.blocks[0], (WinRect{1, 2, 9, 12}));
  EXPECT_EQ(drawing.blocks[9], (WinRect{91, 2, 99, 12}));
  EXPECT_EQ(drawing.cleared, 0);

  // A part block ends at the bar's length; done past total draws a full bar.
  DrawProgressBar(&dialog, kControl, 100, 25, &drawing);
  ASSERT_EQ(drawing.blocks.size(), 3u);
  EXPECT_EQ(drawing.blocks[2], (WinRect{21, 2, 23, 12}));
  // The largest 32-bit counts must still give a full bar; a product of done and the bar's width
  // would wrap in 32 bits.
  DrawProgressBar(&dialog, kControl, 0xFFFFFFFF, 0xFFFFFFFF, &drawing);
  EXPECT_EQ(drawing.blocks.size(), 10u);
  DrawProgressBar(&dialog, kControl, 3, 9, &drawing);
  EXPECT_EQ(drawing.blocks.size(), 10u);

  for (auto [id, done] : {std::pair{kControl, 0u}, std::pair{kControl + 1, 50u}}) {
    DrawProgressBar(&dialog, id, 100, done, &drawing);
    EXPECT_TRUE(drawing.blocks.empty());
    EXPECT_EQ(drawing.cleared, 1);
  }
  // This is the area of the second bar: insets of 2 above and below use up its 4 pixels, so no
  // height is left for blocks even at half progress.
  EXPECT_EQ(drawing.clearArea, (WinRect{1, 2, 101, 2}));
  EXPECT_EQ(DrawProgressBar(&dialog, 4242, 1, 1, &drawing), 0);
}

TEST(DialogUtils, ClipboardTakesOnlyTextItCanStore) {
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::Reset();
  // The bytes 82 A0 are one Shift-JIS character, which the clipboard holds as UTF-8 E3 81 82. The
  // literal is split because the hex escape would otherwise take in the letters after it.
  CopyTextToClipboard(
      "\x82\xa0"
      "abc");
  EXPECT_EQ(platform::headless::ClipboardText(),
            "\xe3\x81\x82"
            "abc");
  // Empty text, null and a failing clipboard all leave the earlier text in place.
  CopyTextToClipboard("");
  CopyTextToClipboard(nullptr);
  platform::headless::FailClipboard(true);
  CopyTextToClipboard("other");
  EXPECT_EQ(platform::headless::ClipboardText(),
            "\xe3\x81\x82"
            "abc");
  platform::headless::Reset();
}

TEST(DialogUtils, ResolveShortcutFollowsSymbolicLinksOnly) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sf_shortcut_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "target.txt").string();
  const std::string link = (folder / "link.txt").string();
  std::FILE* file = std::fopen(target.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::filesystem::create_symlink(target, link);

  char out[kShortcutPathSize] = {};
  EXPECT_EQ(ResolveShortcut(link.c_str(), out), 1);
  // The result is the fully resolved path, so the comparison needs the canonical target in case
  // the temporary folder is itself reached through a link.
  EXPECT_EQ(std::filesystem::path(out), std::filesystem::canonical(target));
  // For a plain file the result is 0 but the input path is still copied out, so the caller has a
  // usable path either way.
  EXPECT_EQ(ResolveShortcut(target.c_str(), out), 0);
  EXPECT_STREQ(out, target.c_str());
  EXPECT_EQ(ResolveShortcut(link.c_str(), nullptr), 1);
  std::filesystem::remove(target);
  EXPECT_EQ(ResolveShortcut(link.c_str(), out), 0);  // dangling
  EXPECT_STREQ(out, link.c_str());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sf
