/*
 * Checks message window behaviour by driving global tables and reading them back. Settings hold
 * the configured input, MsgWinStates the per-window values that lie in the save block, and
 * MsgWinWorks the runtime side with layout, displays and faces. The usual path is to write
 * settings, run InitMsgWin to carry them into state and work, overwrite single fields by hand and
 * then call the function under test. Later tests damage the saved states before a repair pass, and
 * finally run a special call through the interpreter to see that window contents are set aside and
 * handed back.
 */
#include "text/msg_windows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "msg_win_fixture.h"
#include "support/seen_files.h"

namespace sf {
namespace {

using MsgWindowsTest = test::MsgWinFixture;

// MsgWinStates is a view into the save block, so its position and stride are part of the save
// layout. Each window takes 720 bytes, and reshow sits at byte 712 of its window. For window 63
// that gives 2070812 + 45360 + 712 = 2116884. Adding, removing or reordering a field before reshow
// shifts these addresses and breaks the test.
TEST_F(MsgWindowsTest, StatesLieInTheSaveBlockAtTheirOffsets) {
  const auto* block = reinterpret_cast<const std::uint8_t*>(&LiveStateBlock);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&MsgWinStates[3]), block + 2070812 + 3 * 720);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&MsgWinStates[63].reshow),
            block + 2070812 + 63 * 720 + 712);
}

// The accepted range is 8 to 256 with both ends included. The clamped size must land in the
// settings as well as in the state, since other code reads the size from there: a configured 300
// has to read 256 in both places afterwards.
TEST_F(MsgWindowsTest, CharacterSizeIsClampedAndWrittenBackIntoTheSettings) {
  const struct {
    int configured, expected;
  } cases[] = {{300, 256}, {4, 8}, {8, 8}, {256, 256}, {24, 24}};
  for (const auto& c : cases) {
    Settings(5).mojiSize = c.configured;
    InitMsgWin(5);
    EXPECT_EQ(MsgWinStates[5].mojiSize, c.expected) << c.configured;
    EXPECT_EQ(Settings(5).mojiSize, c.expected) << c.configured;
  }
}

TEST_F(MsgWindowsTest, InitialisationTakesTheConfiguredValues) {
  MsgWinSettings& s = Settings(7);
  s.openAnmMod = 3;
  // Distinct values are used throughout, so that a field copied from the wrong setting is noticed.
  s.closeAnmTime = 250;
  s.wakuNo = 2;
  // The five configured numbers are split on the way: the fourth stays in attr as attr[3], while
  // the fifth ends up in attrMode.
  s.attr = {1, 2, 3, 4, 5};
  s.pos[0] = 12;
  s.pos[1] = 34;
  s.anchor[0] = 1;
  s.anchor[1] = 0;
  s.lubySize = 10;
  InitMsgWin(7);
  const MsgWinState& state = MsgWinStates[7];
  // Priority starts as the window's own number, which makes the priorities of all windows distinct
  // after a full initialisation.
  EXPECT_EQ(state.priority, 7);
  EXPECT_EQ(state.anmUse, 1);
  EXPECT_EQ(state.openAnmMod, 3);
  EXPECT_EQ(state.closeAnmTime, 250);
  EXPECT_EQ(state.wakuNo, 2);
  EXPECT_EQ(state.attr[3], 4);
  EXPECT_EQ(state.attrMode, 5);
  EXPECT_EQ(state.baseX, 12);
  EXPECT_EQ(state.baseXAnchor, 1);
  EXPECT_EQ(state.baseYAnchor, 0);
  EXPECT_EQ(state.textY, 10);  // room for ruby above the first line
  EXPECT_EQ(state.speakerColor, -1);
  EXPECT_EQ(state.mojiColor, 0);
  EXPECT_EQ(state.shadowColor, 255);
  EXPECT_EQ(state.dispSwitch, 1);
  EXPECT_EQ(MsgWinWorks[7].layout.cols, 24);
  EXPECT_EQ(MsgWinWorks[7].anmKind, -1);
  EXPECT_EQ(MsgWinWorks[7].faces[0].slot, -1);
}

// A start leaves in place what a work already holds; a restart of a used window must still give
// every value a fresh start gives.
TEST_F(MsgWindowsTest, ARestartGivesAUsedWindowTheValuesOfAFreshStart) {
  InitMsgWin(4);
  // This has to be a copy, not a reference, because the same work is dirtied and restarted below.
  const MsgWinWork fresh = MsgWinWorks[4];
  MsgWinWork& work = MsgWinWorks[4];
  // Each field written from here on gets a value that a fresh start does not give, so a field the
  // restart forgets keeps its dirty value and fails its check.
  work.shown = work.requested = 1;
  work.clearState = 2;
  work.anmKind = 3;
  work.namaeIndex = 5;
  work.pendingPos = 7;
  work.contentValues[2] = 9;
  work.selItemRect[1] = 40;
  work.oldRect[3] = 50;
  work.quake[1][0] = 2;
  work.anmTime.current = 128;
  work.wakuDisp.alpha = 10;
  work.wakuDisp.show = 1;
  work.nameDisp.zoomX = 500;
  work.buttons[2].disp.x = 5;
  work.buttons[2].dispPrevious.show = 1;
  work.buttons[2].x = 6;
  work.faces[1].disp.clipX2 = 30;
  work.faces[1].pendingMode = 2;
  work.wakuTiles[1][2].keyA = 3;
  InitMsgWin(4);
  EXPECT_EQ(work.shown, 0);
  EXPECT_EQ(work.requested, 0);
  EXPECT_EQ(work.clearState, 0);
  EXPECT_EQ(IsMsgWinAnimating(), 0);
  // Several fields have -1 as their empty value, among them the animation kind, the name index,
  // the rectangles, the pending face mode and the tile keys. Zeroing the work would therefore not
  // amount to a restart.
  EXPECT_EQ(work.anmKind, -1);
  EXPECT_EQ(work.namaeIndex, -1);
  EXPECT_EQ(work.pendingPos, 0);
  EXPECT_EQ(work.contentValues[2], 0);
  EXPECT_EQ(work.selItemRect[1], -1);
  EXPECT_EQ(work.oldRect[3], -1);
  EXPECT_EQ(work.quake[1][0], 0);
  EXPECT_EQ(work.anmTime.current, 0);
  // The change counts go on; every other field is the fresh one.
  auto same = [](DisplayParams a, const DisplayParams& b) {
    a.changeCount = b.changeCount;
    return a == b;
  };
  EXPECT_TRUE(same(work.wakuDisp, fresh.wakuDisp));
  EXPECT_TRUE(same(work.nameDisp, fresh.nameDisp));
  EXPECT_TRUE(same(work.buttons[2].disp, fresh.buttons[2].disp));
  EXPECT_TRUE(same(work.buttons[2].dispPrevious, fresh.buttons[2].dispPrevious));
  EXPECT_EQ(work.buttons[2].x, 0);
  EXPECT_TRUE(same(work.faces[1].disp, fresh.faces[1].disp));
  EXPECT_EQ(work.faces[1].pendingMode, -1);
  EXPECT_EQ(work.wakuTiles[1][2].keyA, -1);
}

TEST_F(MsgWindowsTest, TextLayoutFollowsTheFlagsAndTheRubyLine) {
  MsgWinSettings& s = Settings(0);
  s.mojiSize = 20;
  s.mojiRep[0] = 2;
  s.mojiRep[1] = 4;
  s.mojiPos[0] = 3;
  s.mojiPos[1] = 5;
  s.mojiPos[2] = 7;
  s.mojiPos[3] = 11;
  // Advance 22; allowances 22 + 11 + 11 = 44, 11 + 22 = 33, max(7, 11) = 11.
  const struct {
    int luby, f1, f2;
    int bufWidth, width, bufHeight, height, textHeight;
  } cases[] = {
      {0, 0, 0, 22 * 11 + 5 + 2, 44 + 7 + 220, 20 + 48 + 2, 3 + 5 + 20 + 48, 48},
      {0, 1, 0, 220 + 2, 11 + 7 + 220, 70, 76, 48},
      {0, 1, 1, 242 + 2, 33 + 7 + 220, 70, 76, 48},
      {0, 0, 1, 249, 271, 70, 76, 48},
      // Line advance 20 + 4 + 10 = 34, and the ruby line on top.
      {10, 0, 0, 249, 271, 20 + 68 + 10 + 2, 3 + 5 + 20 + 68 + 10, 78},
  };
  for (const auto& c : cases) {
    s.lubySize = c.luby;
    InitMsgWin(0);
    LayoutMsgWinText(0, 10, 3, c.f1, c.f2);
    const MsgWinLayoutValues& layout = MsgWinWorks[0].layout;
    SCOPED_TRACE(testing::Message() << c.luby << " " << c.f1 << c.f2);
    EXPECT_EQ(layout.textWidth, 220);
    EXPECT_EQ(layout.textHeight, c.textHeight);
    EXPECT_EQ(layout.bufWidth, c.bufWidth);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.bufHeight, c.bufHeight);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.cols, 10);
    EXPECT_EQ(layout.rows, 3);
  }
  // A column count of zero or a negative row count is refused as a whole. The layout of the last
  // case stays, and so does the text position, which a real new layout would move back to the
  // start.
  const MsgWinLayoutValues before = MsgWinWorks[0].layout;
  MsgWinStates[0].textX = 55;
  LayoutMsgWinText(0, 0, 3, 0, 0);
  LayoutMsgWinText(0, 10, -1, 0, 0);
  EXPECT_EQ(MsgWinWorks[0].layout.width, before.width);
  EXPECT_EQ(MsgWinWorks[0].layout.cols, 10);
  EXPECT_EQ(MsgWinStates[0].textX, 55);
}

// The configured counts are compared with those of the current layout. Only a difference triggers
// a new layout, and that moves the text position back to the origin, so text placed earlier no
// longer determines where writing goes on.
TEST_F(MsgWindowsTest, AChangedCharacterCountLaysTheWindowOutAgain) {
  InitMsgWin(2);
  MsgWinStates[2].textX = 100;
  MsgWinStates[2].textY = 60;
  RelayoutMsgWinIfResized(2);  // unchanged count: nothing moves
  EXPECT_EQ(MsgWinStates[2].textX, 100);
  Settings(2).mojiCnt[0] = 10;
  Settings(2).mojiCnt[1] = 2;
  RelayoutMsgWinIfResized(2);
  EXPECT_EQ(MsgWinWorks[2].layout.cols, 10);
  EXPECT_EQ(MsgWinWorks[2].layout.rows, 2);
  EXPECT_EQ(MsgWinStates[2].textX, 0);
  EXPECT_EQ(MsgWinStates[2].textY, 0);
}

// The result is 2 when the character can be placed, 1 when the page is full and 0 when there is no
// usable buffer. Outside cursor mode 2 a full-width character needs two cells: 187 + 40 = 227 just
// fits, while 188 + 40 = 228 does not. In mode 2 one cell is enough, so 188 + 20 = 208 fits. Type
// 2 takes half a cell: 208 + 10 = 218 fits, 218 + 10 = 228 does not.
TEST_F(MsgWindowsTest, RoomChecksReserveTheCursorCellOutsideCursorMode2) {
  Settings(0).mojiSize = 20;
  Settings(0).mojiCnt[0] = 10;
  Settings(0).mojiCnt[1] = 3;
  InitMsgWin(0);
  // Pitch 20; the text area is 20 x 11 + 5 + 2 = 227 wide and 20 + 40 + 2 = 62 high.
  MsgWinState& state = MsgWinStates[0];
  const struct {
    int keyCurMod, x, y, type, room;
  } cases[] = {
      {0, 187, 0, 1, 2},                       // two cells still fit
      {0, 188, 0, 1, 2},                       // only one: the next line below takes the text
      {0, 188, 40, 1, 1},                      // and on the last line the page is full
      {2, 188, 40, 1, 2},                      // mode 2 needs no cell for the cursor
      {2, 208, 40, 1, 1}, {2, 208, 40, 2, 2},  // a half-width character still fits
      {2, 218, 40, 2, 1}, {2, 300, 40, 7, 2},  // any other type fits
  };
  for (const auto& c : cases) {
    Settings(0).keyCurMod = c.keyCurMod;
    state.textX = c.x;
    state.textY = c.y;
    EXPECT_EQ(CheckMsgWinRoom(0, c.type), c.room) << c.keyCurMod << " " << c.x << " " << c.y;
  }
  // The forced page end wins even at the origin of an empty page, where there is plenty of room.
  MsgWinWorks[0].forcePageEnd = 1;
  state.textX = state.textY = 0;
  EXPECT_EQ(CheckMsgWinRoom(0, 1), 1);
  // The force flag is still set here, so this also shows that the missing buffer is tested ahead
  // of it.
  MsgWinWorks[0].layout.bufWidth = -1;
  EXPECT_EQ(CheckMsgWinRoom(0, 1), 0);
}

// Frame set -1 means no frame. A move then ignores both the offset and the present place: 99 + 5
// is never formed, and the window lands on the configured novelBack point.
TEST_F(MsgWindowsTest, AWindowWithoutFrameGoesBackToItsNovelOrigin) {
  Settings(0).wakuSetNo = -1;
  Settings(0).novelBack[0] = 10;
  Settings(0).novelBack[1] = 20;
  InitMsgWin(0);
  MsgWinStates[0].moveX = 99;
  MsgWinStates[0].moveY = 98;
  MoveMsgWin(0, 5, 5, 0);
  EXPECT_EQ(MsgWinStates[0].moveX, 10);
  EXPECT_EQ(MsgWinStates[0].moveY, 20);
}

// Each axis is judged alone, and a refused axis keeps its old coordinate instead of sliding up to
// the edge. A step of 50 from 500 would put the right edge at 500 + 50 + 100 - 1 = 649, so x stays
// 500 rather than becoming 540, while y still moves by 10.
TEST_F(MsgWindowsTest, TheClampHoldsOnlyTheAxisThatWouldLeaveTheScreen) {
  InitMsgWin(1);
  MsgWinLayoutValues& layout = MsgWinWorks[1].layout;
  const struct {
    int dx, dy, clamp;
    int x, y;
  } cases[] = {
      {50, 10, 1, 500, 110},   // the right edge would reach 649
      {-501, 5, 1, 500, 105},  // the left edge would be negative
      {10, 400, 1, 510, 100},  // the bottom edge would reach 549
      {40, 329, 1, 540, 429},  // right and bottom edges on the last pixel
      {41, 331, 1, 500, 100},  // one pixel further on both axes
      {50, 400, 0, 550, 500},  // without the clamp everything moves
  };
  for (const auto& c : cases) {
    // The frame rectangle and the state's move position are shifted together, so both have to be
    // put back to the same start before each case.
    layout.frame.outer = {500, 100, 100, 50};
    MsgWinStates[1].moveX = 500;
    MsgWinStates[1].moveY = 100;
    MoveMsgWin(1, c.dx, c.dy, c.clamp);
    EXPECT_EQ(layout.frame.outer.x, c.x) << c.dx << "," << c.dy;
    EXPECT_EQ(layout.frame.outer.y, c.y) << c.dx << "," << c.dy;
    EXPECT_EQ(MsgWinStates[1].moveX, c.x);
    EXPECT_EQ(MsgWinStates[1].moveY, c.y);
  }
}

// Corners 0 to 3 are top left, top right, bottom left and bottom right, and the offsets 3 and 4
// always point inwards. From the right, the last column of the base is 10 + 100 - 1 = 109, and 109
// - 3 - 8 + 1 = 99 puts the rectangle's own last column 3 pixels inside it.
TEST_F(MsgWindowsTest, AnchorRectToCornerMeasuresFromEachCorner) {
  const MsgWinRectXYWH base = {10, 20, 100, 50};
  const struct {
    int corner, w, h, skip, placed, x, y;
  } cases[] = {
      {0, 8, 6, 0, 1, 13, 24},
      {1, 8, 6, 0, 1, 10 + 100 - 1 - 3 - 8 + 1, 24},
      {2, 8, 6, 0, 1, 13, 20 + 50 - 1 - 4 - 6 + 1},
      {3, 8, 6, 0, 1, 99, 60},
      {0, 0, 6, 1, 0, -1, -1},  // empty size skipped with the flag
      {0, 8, 0, 0, 1, 13, 24},  // and placed without it
      {4, 8, 6, 0, 0, -1, -1},
  };
  for (const auto& c : cases) {
    // The -1 values show whether the output was written: a refused placement must leave them as
    // they are.
    MsgWinRectXYWH out = {-1, -1, -1, -1};
    EXPECT_EQ(AnchorRectToCorner(c.corner, 3, 4, c.w, c.h, base, &out, c.skip), c.placed);
    EXPECT_EQ(out.x, c.x) << c.corner;
    EXPECT_EQ(out.y, c.y) << c.corner;
  }
}

TEST_F(MsgWindowsTest, MaskOperationsTouchOnlyTheIncludedWindows) {
  InitAll();
  // The first half of the mask selects windows by number. The second half is filled by
  // MsgWinMaskGetRequested with those selected windows that have been asked to show.
  std::uint8_t mask[2 * kMsgWinCount] = {};
  mask[1] = mask[2] = 1;
  MsgWinStates[1].pageEndPending = 1;
  MsgWinStates[3].pageEndPending = 1;
  MsgWinWorks[1].lineRestarted = 1;
  MsgWinMaskStartPage(mask);
  EXPECT_EQ(MsgWinStates[1].pageEndPending, 0);
  // Clear mode 2 is set only where a page end was pending, which is why window 2, included but
  // without one, stays at 0.
  EXPECT_EQ(MsgWinStates[1].clearMode, 2);
  EXPECT_EQ(MsgWinWorks[1].lineRestarted, 0);
  EXPECT_EQ(MsgWinStates[2].clearMode, 0);
  EXPECT_EQ(MsgWinStates[3].pageEndPending, 1);  // not included

  MsgWinWorks[1].requested = 1;
  MsgWinWorks[3].requested = 1;
  NoteMsgWinTransition(MsgWinWorks[1]);
  NoteMsgWinTransition(MsgWinWorks[3]);
  MsgWinMaskGetRequested(mask);
  EXPECT_EQ(mask[kMsgWinCount + 1], 1);
  // Window 2 is included but not requested, and window 3 is requested but not included. An entry
  // needs both.
  EXPECT_EQ(mask[kMsgWinCount + 2], 0);
  EXPECT_EQ(mask[kMsgWinCount + 3], 0);
  VoiceOnlyHideText = 1;
  // The second half is rewritten on each call, so the 1 left for window 1 turns back into 0 while
  // the text is hidden.
  MsgWinMaskGetRequested(mask);
  EXPECT_EQ(mask[kMsgWinCount + 1], 0);
  VoiceOnlyHideText = 0;
  // Fills the second half again, because MsgWinMaskShowRequested below works from it.
  MsgWinMaskGetRequested(mask);

  MsgWinMaskShowRequested(mask);
  EXPECT_EQ(MsgWinWorks[1].used, 1);
  EXPECT_EQ(MsgWinOpenWait, 1);  // its first use
  EXPECT_EQ(MsgWinWorks[2].used, 0);
  // Cleared by hand so that the next call can show whether it raises the wait again.
  MsgWinOpenWait = 0;
  MsgWinMaskShowRequested(mask);
  EXPECT_EQ(MsgWinOpenWait, 0);  // already used

  // Marking text and MsgWinMaskShow go by the first half, so window 2 is reached here although it
  // was never requested. Showing it is its first use, and that raises the open wait once more.
  MsgWinMaskMarkHasText(mask);
  EXPECT_EQ(MsgWinWorks[2].layout.hasText, 1);
  EXPECT_EQ(MsgWinWorks[3].layout.hasText, 0);
  MsgWinMaskShow(mask);
  EXPECT_EQ(MsgWinWorks[2].requested, 1);
  EXPECT_EQ(MsgWinWorks[2].used, 1);
  EXPECT_EQ(MsgWinOpenWait, 1);
  EXPECT_EQ(MsgWinWorks[4].used, 0);
}

// With wakuMod 0 the frame number comes from the player's system setting, otherwise from the
// window's own wakuNo. Either source falls back to 0 when its number is out of range, as 9 and -1
// do for the player's choice and 12 does for the window's own.
TEST_F(MsgWindowsTest, FrameNumberFollowsThePlayersChoiceWithoutItsOwn) {
  InitMsgWin(0);
  MsgWinStates[0].wakuNo = 5;
  const struct {
    int wakuMod, system, expected;
  } cases[] = {{0, 3, 3}, {0, 9, 0}, {0, -1, 0}, {1, 3, 5}};
  for (const auto& c : cases) {
    MsgWinStates[0].wakuMod = c.wakuMod;
    SystemSave.windowFrameType = c.system;
    EXPECT_EQ(GetMsgWinFrameNo(0), c.expected) << c.wakuMod << " " << c.system;
  }
  MsgWinStates[0].wakuNo = 12;
  MsgWinStates[0].wakuMod = 1;
  EXPECT_EQ(GetMsgWinFrameNo(0), 0);
}

// Without a frame there is no border to add, so the outer and inner rectangles both start at the
// move position, the size is that of the text layout and no tiles are counted.
TEST_F(MsgWindowsTest, FrameRectsOfAWindowWithoutFrameAreItsPlace) {
  Settings(0).wakuSetNo = -1;
  InitMsgWin(0);
  MsgWinStates[0].moveX = 30;
  MsgWinStates[0].moveY = 40;
  ComputeMsgWinFrameRects(0);
  const MsgWinFrameRects& frame = MsgWinWorks[0].layout.frame;
  EXPECT_EQ(frame.outer.x, 30);
  EXPECT_EQ(frame.inner.y, 40);
  EXPECT_EQ(frame.outer.w, MsgWinWorks[0].layout.width);
  EXPECT_EQ(frame.tilesX, 0);
}

TEST_F(MsgWindowsTest, WindowNumbersOutsideTheRangeChangeNothing) {
  InitAll();
  // The whole state array is compared byte for byte, so a stray write into any window is caught
  // and not just one into a neighbour.
  std::vector<std::uint8_t> before(sizeof LiveStateBlock.msgWinStates);
  std::memcpy(before.data(), LiveStateBlock.msgWinStates, before.size());
  const int changes = MsgWinWorks[0].wakuDisp.changeCount;
  // These are the first numbers past either end of the table. If a function pulled them into range
  // instead of refusing them, it would act on window 63 or window 0, and both are looked at after
  // the loop.
  for (int window : {64, -1}) {
    InitMsgWin(window);
    LayoutMsgWinText(window, 4, 4, 0, 0);
    RelayoutMsgWinIfResized(window);
    MoveMsgWin(window, 1, 1, 0);
    ComputeMsgWinFrameRects(window);
    MsgWinReinclude(window);
    MsgWinRequestShow(window);
    MsgWinDropClearMark(window);
    MsgWinMarkHoldsText(window);
    MsgWinCountChange(window);
    ResetMsgWinFace(window, 0);
    SetMsgWinBasePos(window, 1, 1, 3);
    EXPECT_EQ(MsgWinIsUsed(window), 0);
    EXPECT_EQ(MsgWinIsOpen(window), 0);
    EXPECT_EQ(GetMsgWinFrameNo(window), 0);
  }
  EXPECT_EQ(std::memcmp(before.data(), LiveStateBlock.msgWinStates, before.size()), 0);
  EXPECT_EQ(MsgWinWorks[0].wakuDisp.changeCount, changes);
  EXPECT_EQ(MsgWinWorks[63].used, 0);
}

TEST_F(MsgWindowsTest, AHostileLoadedStateIsRepaired) {
  InitAll();
  // Set after InitAll, so the state does not hold 17 yet. The repaired text colour can only have
  // come from the settings.
  Settings(4).colorIndices[0] = 17;
  // Equal priorities are no permutation of the window numbers. The repair cannot tell which were
  // right, so it numbers all the windows afresh from 0.
  for (MsgWinState& state : MsgWinStates) state.priority = 0;
  MsgWinStates[4].mojiColor = 900;
  MsgWinStates[4].shadowColor = -2;
  MsgWinStates[4].speakerColor = 256;
  MsgWinStates[4].mojiSize = 4000;
  MsgWinStates[4].mojiRepX = -2147474761;
  MsgWinStates[4].mojiRepY = 1 << 30;
  MsgWinStates[4].wakuNo = -3;
  // Fills the whole name and leaves no terminator. The repair keeps 35 characters and ends the
  // string at index 35.
  std::memset(MsgWinStates[4].faces[1].name, 'A', kFaceNameSize);
  MsgWinStates[4].faces[2].name[34] = '\x82';  // a lead byte without room for its pair
  RepairLoadedMsgWinStates();
  EXPECT_EQ(MsgWinStates[4].mojiColor, 17);
  EXPECT_EQ(MsgWinStates[4].shadowColor, 255);
  EXPECT_EQ(MsgWinStates[4].speakerColor, -1);
  EXPECT_EQ(MsgWinStates[4].mojiSize, 256);
  // The lower limit depends on the repaired character size: 256 - 255 = 1, so a character still
  // advances by at least one pixel.
  EXPECT_EQ(MsgWinStates[4].mojiRepX, -255);  // a pitch of one pixel
  EXPECT_EQ(MsgWinStates[4].mojiRepY, 256);
  EXPECT_EQ(MsgWinStates[4].wakuNo, 0);
  EXPECT_EQ(std::string(MsgWinStates[4].faces[1].name), std::string(35, 'A'));
  // The second byte of the pair would fall on index 35, which belongs to the terminator, so the
  // lone lead byte is cut off.
  EXPECT_EQ(MsgWinStates[4].faces[2].name[34], 0);
  std::vector<int> priorities;
  for (const MsgWinState& state : MsgWinStates) priorities.push_back(state.priority);
  std::vector<int> expected(kMsgWinCount);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(priorities, expected);

  // A valid permutation is left as it is.
  std::swap(MsgWinStates[0].priority, MsgWinStates[9].priority);
  RepairLoadedMsgWinStates();
  EXPECT_EQ(MsgWinStates[0].priority, 9);
  EXPECT_EQ(MsgWinStates[9].priority, 0);
}

// Places from a damaged save: each brought within reach, and the window is laid out, fitted and
// framed with it without an overflow.
TEST_F(MsgWindowsTest, DamagedLoadedPlacesAreBroughtWithinReach) {
  InitAll();
  const struct {
    const char* what;
    int* (*field)(MsgWinState&);
    int value;
  } cases[] = {
      {"textX", [](MsgWinState& s) { return &s.textX; }, INT_MAX},
      {"textX", [](MsgWinState& s) { return &s.textX; }, INT_MIN},
      {"textY", [](MsgWinState& s) { return &s.textY; }, INT_MAX},
      {"lineStartX", [](MsgWinState& s) { return &s.lineStartX; }, INT_MAX},
      {"rubyFirstEndX", [](MsgWinState& s) { return &s.rubyFirstEndX; }, INT_MIN},
      {"baseX", [](MsgWinState& s) { return &s.baseX; }, INT_MIN},
      {"curX", [](MsgWinState& s) { return &s.curX; }, INT_MAX},
      {"curLeft", [](MsgWinState& s) { return &s.curLeft; }, INT_MIN},
      {"curTop", [](MsgWinState& s) { return &s.curTop; }, INT_MAX},
      {"moveX", [](MsgWinState& s) { return &s.moveX; }, INT_MAX},
      {"moveY", [](MsgWinState& s) { return &s.moveY; }, INT_MIN},
      {"face x", [](MsgWinState& s) { return &s.faces[1].values[0]; }, INT_MAX},
      {"face y", [](MsgWinState& s) { return &s.faces[0].values[1]; }, INT_MIN},
  };
  constexpr int kWindow = 2;
  MsgWinState& state = MsgWinStates[kWindow];
  const MsgWinState before = state;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    *c.field(state) = c.value;
    RepairLoadedMsgWinStates();
    // Widened to 64 bits first, because the absolute value of INT_MIN does not fit an int. Staying
    // below 1 << 20 leaves ample headroom for adding widths and offsets in int arithmetic.
    EXPECT_LT(std::abs(int64_t{*c.field(state)}), 1 << 20);
    // The results are not looked at. These calls take the repaired value through the metrics,
    // geometry, line fitting and frame arithmetic, where an unrepaired INT_MAX would overflow on
    // the first addition.
    UpdateMsgWinTextMetrics(kWindow);
    UpdateMsgWinGeometry(kWindow, 0);
    FitsOnMsgWinLine(kWindow, 0);
    FitsNextMsgWinLine(kWindow);
    UpdateMsgWinFrame(kWindow);
    state = before;
  }
}

TEST_F(MsgWindowsTest, PendingTextIsSetAsideOverACall) {
  InitAll();
  MsgWinWork& held = MsgWinWorks[0];
  MemAlloc(held.pendingText, 16, "test");
  held.pendingPos = 5;
  held.lineRestarted = 1;
  MsgWinWorks[1].pendingPos = 3;  // its block is gone by the return
  // Stashing also clears the live position and the restart mark, so the called scene begins
  // without leftovers of the caller's text.
  StashMsgWinPendingText();
  EXPECT_EQ(held.pendingPos, 0);
  EXPECT_EQ(held.lineRestarted, 0);
  RestoreMsgWinPendingText();
  EXPECT_EQ(held.pendingPos, 5);
  EXPECT_EQ(held.lineRestarted, 1);
  // A position means something only together with a block to point into. Window 1 has none, so its
  // 3 is dropped instead of restored.
  EXPECT_EQ(MsgWinWorks[1].pendingPos, 0);
}

// A special call entered and returned from through the interpreter.
class MsgWinSpecialCallTest : public MsgWindowsTest {
 protected:
  // Builds a caller in scene 1 and a target in scene 2. The scene files have to be written before
  // the location table is built, as that table is what scene loading goes by. Scene and
  // loadedScene start at -1 so that no earlier scene counts as loaded, and the position is set
  // only after the load has succeeded.
  void SetUp() override {
    MsgWindowsTest::SetUp();
    G00FsInit();
    for (int scene : {1, 2}) {
      test::SeenFileBuilder builder;
      builder.Bytecode(std::string(64, 'z'));
      scenes_.WriteData(scene, builder.Build());
    }
    BuildSeenLocationTable();
    InterpContext& ctx = LiveStateBlock.interpContext;
    ctx.scene = -1;
    ctx.loadedScene = -1;
    ASSERT_EQ(LoadSeen(ctx, rec_, 1, 0), 1);
    ctx.scene = 1;
    ctx.offset = 0;
    ASSERT_EQ(SetScenePosition(rec_, ctx), 1);
  }
  void TearDown() override {
    // A failed ASSERT ends a test body between the start of the call and its return. The call is
    // left here first, while the scene data and windows it refers to still exist.
    if (SpecialCallActive != 0) LeaveSpecialCall();
    ReleaseSceneData(LiveStateBlock.interpContext, rec_);
    FreeSeenPackIndex();
    FreeAllMsgWins();
    G00FsInit();
    MsgWindowsTest::TearDown();
  }
  // A face image held by window 0's face 0: a cache slot with one reference.
  static void HoldFace(int slot) {
    // The count, the slot number and the name in both tables have to agree, since releasing the
    // face drops this count and the return from a call must lead back to the same slot.
    G00FsTable[slot].refCount = 1;
    std::strcpy(G00FsTable[slot].name, "FACE");
    MsgWinWorks[0].faces[0].slot = slot;
    std::strcpy(MsgWinStates[0].faces[0].name, "FACE");
  }

  SceneRecord rec_ = {};
  test::SceneFolder scenes_;
};

TEST_F(MsgWinSpecialCallTest, ARoundTripGivesBackTextLogColoursSizesAndFaces) {
  InitAll();
  HoldFace(7);
  // These three values differ from the configured ones, so the reset on entry and the restoration
  // on return are both visible.
  MsgWinStates[0].mojiColor = 12;
  MsgWinStates[0].mojiSize = 40;
  MsgWinStates[0].openAnmMod = 9;
  MsgStoreRecord* records = nullptr;
  MemAlloc(MsgWinWorks[0].msgStore.records, 256 * sizeof(MsgStoreRecord), "test");
  MsgWinWorks[0].msgStore.capacity = 256;
  MsgWinWorks[0].msgStore.count = 1;
  records = MsgWinWorks[0].msgStore.records.As<MsgStoreRecord>();
  records[0].code = 0x82A0;
  std::strcpy(MsgTextLog.text, "log");
  // The length counts the terminator: 3 + 1 for this text, and 4 + 1 for the one written during
  // the call.
  MsgTextLog.length = 4;

  StartSpecialCall(LiveStateBlock.interpContext, rec_, 2, 0, kFarCallSystem, 3);
  ASSERT_EQ(SpecialCallActive, 1);
  EXPECT_EQ(G00FsTable[7].refCount, 2);     // the slot holds its own reference
  EXPECT_EQ(MsgWinStates[0].mojiColor, 0);  // the call starts from the configured values
  EXPECT_EQ(MsgWinStates[0].mojiSize, Settings(0).mojiSize);
  EXPECT_EQ(MsgWinStates[0].openAnmMod, Settings(0).openAnmMod);

  // The call's own text and faces.
  std::strcpy(MsgTextLog.text, "menu");
  MsgTextLog.length = 5;
  MsgWinStates[0].mojiColor = 200;
  // Drops the window's own reference, taking the count from 2 to 1. The remaining one belongs to
  // the call slot and keeps the image in the cache until the return.
  ReleaseMsgWinFaces(0);
  // Frees the live store, so the record found after the return must come from what was set aside
  // on entry.
  FreeMsgStore(MsgWinWorks[0].msgStore);

  ReturnFromSpecialCall(kFarCallSystem, LiveStateBlock.interpContext, rec_);
  EXPECT_EQ(SpecialCallActive, 0);
  EXPECT_EQ(MsgWinStates[0].mojiColor, 12);
  EXPECT_EQ(MsgWinStates[0].mojiSize, 40);
  EXPECT_EQ(MsgWinStates[0].openAnmMod, 9);
  EXPECT_STREQ(MsgWinStates[0].faces[0].name, "FACE");
  EXPECT_EQ(MsgWinWorks[0].faces[0].slot, 7);
  // The slot's reference has passed to the window without being added to it: the count is still 1,
  // no call slot is held, and the release at the end brings it to 0.
  EXPECT_EQ(G00FsTable[7].refCount, 1);
  EXPECT_EQ(MsgWinCallSlotsHeld(), 0);
  ASSERT_EQ(MsgWinWorks[0].msgStore.count, 1);
  // Fetched from the store again, because the pointer taken before the call need not refer to the
  // window's present block.
  EXPECT_EQ(MsgWinWorks[0].msgStore.records.As<MsgStoreRecord>()[0].code, 0x82A0);
  EXPECT_STREQ(MsgTextLog.text, "log");
  EXPECT_EQ(MsgTextLog.length, 4);
  ReleaseMsgWinFaces(0);
  EXPECT_EQ(G00FsTable[7].refCount, 0);
}

}  // namespace
}  // namespace sf
