/*
 * Checks the text that the list windows show for engine state: image, picture and sound buffers,
 * call variables and the call stack. A test writes straight into the engine's tables or
 * LiveStateBlock, opens a window by slot, and reads its rows. The fixture also records cell
 * writes, so a test can tell a row that was written again from one that was left alone. Buffer
 * windows are brought up to date by a refresh, while the call stack window follows the stack
 * functions themselves.
 */
#include "debugger/host/list_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/pcm_buffers.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "debugger/list_windows_fixture.h"
#include "debugger/source/source_debugger.h"
#include "debugger/state/call_stack_window.h"
#include "graphics/g00_buf.h"
#include "graphics/g00_fs.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/saves/save_state_block.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "support/game_folder.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr int kPrefetchImage = 43;
constexpr int kPrefetchHaikei = 22;
constexpr int kPrefetchPcm = 44;
constexpr int kCallVars = 32;
constexpr int kCallStack = 15;

using test::Sj;

using ListWindowsTest = test::ListWindowsTest;

TEST_F(ListWindowsTest, APrefetchWindowShowsEveryRowOnceThenOnlyTheRowsWhoseOwnerChanged) {
  std::strcpy(G00BufSlots[7].name, "BG001");
  std::strcpy(PcmBufferNames[2], "SE_A");
  Open(kPrefetchImage);
  Open(kPrefetchPcm);
  ASSERT_EQ(RowCount(kPrefetchImage), kG00BufSlotCount);
  EXPECT_EQ(Row(kPrefetchImage, 0)[0], "000");
  EXPECT_EQ(Row(kPrefetchImage, 255)[0], "255");

  const std::vector<DebugListCellWrite> first = Refresh();
  // One write for each row of both windows: the number column was filled on opening, and the
  // refresh adds the name or the text for an unused slot.
  EXPECT_EQ(first.size(), static_cast<std::size_t>(kG00BufSlotCount + kPcmBufferCount));
  EXPECT_EQ(Row(kPrefetchImage, 7), (std::vector<std::string>{"007", "BG001"}));
  EXPECT_EQ(Row(kPrefetchImage, 8)[1], Sj("未使用"));
  EXPECT_EQ(Row(kPrefetchPcm, 2)[1], "SE_A");
  EXPECT_TRUE(Refresh().empty());

  // The owner changes slot 9 (its name and its counter, as in debug mode).
  std::strcpy(G00BufSlots[9].name, "CG02");
  ++G00BufChangeCounter[9];
  const std::vector<DebugListCellWrite> second = Refresh();
  // Of 256 rows only row 9 is written, and in it only the name; its number stays as it was.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].slot, kPrefetchImage);
  EXPECT_EQ(second[0].row, 9);
  EXPECT_EQ(second[0].text, "CG02");

  // A full refresh (after a load) writes every row again.
  EXPECT_EQ(Refresh(1).size(), first.size());
}

TEST_F(ListWindowsTest, TheHikBufferWindowShowsNameImagesAndKilobytes) {
  test::GameFolder folder;
  // 16 x 24 pixels of four bytes: 1,536 bytes.
  folder.AddFile("G00/cell.g00",
                 test::G00Type0File(16, 24, std::vector<std::uint32_t>(16 * 24, 0xFF102030)));
  const test::HikCellSpec cell{"cell", -1, 100, {}};
  folder.AddFile(
      "HIK/anim.hik",
      test::HikFile({}, {test::HikLayerSpec{"", {}, {test::HikPatternSpec{{}, {cell}}}}}));
  folder.UseAsDataFolder();
  G00FsInit();
  HaikeiBufInitAll();
  HaikeiBufLoad(5, "anim", -1);
  // Makes sure that the load worked, so a wrong row further down points to the window and not to
  // the file.
  ASSERT_STREQ(LiveStateBlock.haikeiBufs[5].name, "anim");

  Open(kPrefetchHaikei);
  Refresh();
  // One image of 1,536 bytes is 1.5 kilobytes; the fraction is dropped, which gives 1KB.
  EXPECT_EQ(Row(kPrefetchHaikei, 5), (std::vector<std::string>{"005", "anim", "1", "1KB"}));
  EXPECT_EQ(Row(kPrefetchHaikei, 4), (std::vector<std::string>{"004", Sj("未使用"), "", ""}));

  HaikeiBufClear(5);
  const std::vector<DebugListCellWrite> cleared = Refresh();
  // Clearing changes several cells, all in row 5, and RowsWritten reduces those writes to the one
  // row number.
  EXPECT_EQ(test::RowsWritten(cleared), std::vector<int>{5});
  EXPECT_EQ(Row(kPrefetchHaikei, 5), (std::vector<std::string>{"005", Sj("未使用"), "", ""}));
  // Freed here because the fixture's TearDown does not do it and ends with a leak report.
  HaikeiBufFreeAll();
  G00FsFreeAll();
}

TEST_F(ListWindowsTest, CallVariablesShowKWholeAndLSigned) {
  Open(kCallVars);
  // The 16 K cells come first and the 40 L values follow, so L[n] is in row 16 + n. L numbers are
  // padded to two digits, K numbers are not.
  ASSERT_EQ(RowCount(kCallVars), 56);
  EXPECT_EQ(Row(kCallVars, 3)[0], "K[3]");
  EXPECT_EQ(Row(kCallVars, 16 + 5)[0], "L[05]");

  LiveStateBlock.bankL[0] = -1;
  std::strcpy(LiveStateBlock.bankK[3], "name");
  RefreshCallVarInfo(0);
  EXPECT_EQ(Row(kCallVars, 16)[1], "-1");
  EXPECT_EQ(Row(kCallVars, 3)[1], "name");
  // The recorder keeps adding to the list, so it is emptied to count the writes of the next
  // refresh alone.
  writes_.clear();
  RefreshCallVarInfo(0);
  EXPECT_TRUE(writes_.empty());

  // A byte after the terminator still counts: all 64 bytes are compared.
  LiveStateBlock.bankK[3][40] = 'z';
  RefreshCallVarInfo(0);
  ASSERT_EQ(writes_.size(), 1u);
  EXPECT_EQ(writes_[0].row, 3);

  // Saved K cells may fill all 64 bytes: the text ends with the field.
  std::memset(LiveStateBlock.bankK[4], 'k', kBankKCellSize);
  RefreshCallVarInfo(0);
  EXPECT_EQ(Row(kCallVars, 4)[1], std::string(kBankKCellSize, 'k'));
}

// Builds a frame whose callee is the next scene and entry, so frames made with scenes 10, 11 and
// 12 read as one chain of calls. The callee is filled in for every kind, even where the window is
// expected to leave it out.
CallStackFrame Frame(int scene, int entry, int line, int kind, int type, int l0) {
  CallStackFrame frame{};
  frame.callerScene = scene;
  frame.callerEntry = entry;
  frame.callerLine = line;
  frame.calleeScene = scene + 1;
  frame.calleeEntry = entry + 1;
  frame.calleeKind = kind;
  frame.calleeType = type;
  frame.savedL[0] = l0;
  std::strcpy(frame.savedK[1], "saved");
  return frame;
}

TEST_F(ListWindowsTest, TheCallStackShowsCallsByKindAndTheCurrentRowWithTheLiveLocals) {
  InterpContext& ctx = LiveStateBlock.interpContext;
  ctx.frames[0] = Frame(10, 1, 120, kCallFar, 12, -5);
  ctx.frames[1] = Frame(11, 2, 33, kCallGosub, 0, 0);
  ctx.frames[2] = Frame(12, 3, 7, kCallDummy, 0, 0);
  ctx.frames[3] = Frame(13, 4, 0, kCallFar, 0, 0);
  // Frames 0 to 2 are calls. Frame 3 is the current position: its scene and entry are shown, but
  // its K and L cells come from the live banks and not from the frame.
  ctx.depth = 3;
  LiveStateBlock.bankL[39] = 42;
  std::strcpy(LiveStateBlock.bankK[15], "live");
  Open(kCallStack);
  ASSERT_EQ(RowCount(kCallStack), kCallStackSize);
  const std::vector<std::string> far = Row(kCallStack, 0);
  // Six head columns, 16 K cells and 40 L values make 62. K[n] is in column 6 + n and L[n] in 22 +
  // n, so savedK[1] is in column 7, savedL[0] in 22, K[15] in 21 and L[39] in 61.
  ASSERT_EQ(far.size(), 62u);
  // Only the far call names its callee. Its type, 12, has no name of its own and takes the text
  // for undefined types.
  const struct {
    int row;
    std::vector<std::string> head;  // columns 0 to 5
  } cases[] = {
      {0, {"000", "0010 [01]", "120", Sj("→"), "0011 [02]", Sj("FARCALL (未定義)")}},
      {1, {"001", "0011 [02]", "33", Sj("→"), "", "GOSUB"}},
      {2, {"002", "0012 [03]", "7", Sj("→"), "", Sj("ﾀﾞﾐｰｺｰﾙ")}},
      {3, {"003", "0013 [04]", "", "", "", ""}},
      {4, {"004", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::vector<std::string> row = Row(kCallStack, c.row);
    EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 6), c.head);
  }
  EXPECT_EQ(far[7], "saved");
  EXPECT_EQ(far[22], "-5");
  EXPECT_EQ(Row(kCallStack, 3)[21], "live");
  EXPECT_EQ(Row(kCallStack, 3)[61], "42");
  EXPECT_TRUE(Selected(kCallStack, 3));
  EXPECT_FALSE(Selected(kCallStack, 0));

  // A reset to depth 0: row 0 is the current row, the rest empty.
  ClearCallStack(ctx);
  // No refresh is asked for: the reset itself must have updated the open window. Frame 0 keeps its
  // scene and entry, which now show as the current position.
  const std::vector<std::string> current = Row(kCallStack, 0);
  EXPECT_EQ(std::vector<std::string>(current.begin(), current.begin() + 6),
            (std::vector<std::string>{"000", "0010 [01]", "", "", "", ""}));
  EXPECT_EQ(current[21], "live");
  EXPECT_TRUE(Selected(kCallStack, 0));
  for (int row = 1; row < kCallStackSize; ++row) {
    const std::vector<std::string> cells = Row(kCallStack, row);
    // The row number in column 0 stays, so the comparison covers the other 61 cells.
    ASSERT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()),
              std::vector<std::string>(61))
        << row;
  }

  // A push writes its row and selects it.
  const std::uint8_t marker[kPosMarkerSize] = {};
  // The last value of the callee, 4, is the call type that selects the text in brackets.
  ASSERT_EQ(PushCallFrame(ctx, {20, 5, 0, kCallFar, 0}, marker, 99, {21, 0, 0, kCallFar, 4}), 1);
  EXPECT_EQ(Row(kCallStack, 0)[5], Sj("FARCALL (割り込みｺｰﾙ)"));
  EXPECT_EQ(Row(kCallStack, 0)[21], "live");  // the caller's K saved in the frame
  EXPECT_TRUE(Selected(kCallStack, 0));
  ClearCallStack(ctx);
}

}  // namespace
}  // namespace sf
