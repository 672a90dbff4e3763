/*
 * Checks the debugger's timer and counter list windows against the live tables they show. Each
 * test opens a window by its slot, changes LiveTimerTable or LiveCounterTable, reports the entry
 * through a Note call and then refreshes. Refresh returns the cells it wrote, so a test can check
 * both the text and which rows were touched. WaitClock is set by hand to age a timer's note.
 */
#include "debugger/state/count_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/timers.h"
#include "debugger/list_windows_fixture.h"

namespace sf {
namespace {

constexpr int kCount = 24;
constexpr int kExCount = 25;
constexpr int kFrame = 20;

using test::Sj;

using CountInfoTest = test::ListWindowsTest;

TEST_F(CountInfoTest, TimersShowUnsignedValuesAndTheirTimeForm) {
  Open(kCount);
  Open(kExCount);
  Refresh();
  // Values are milliseconds: 61234 is 61 s and 234 ms, hence 01:01 .2. Read as unsigned, -1 is
  // 4294967295 ms, or 71582 min 47.295 s, and 71582 mod 60 leaves 02:47 .2.
  const struct {
    std::int32_t value;
    std::vector<std::string> row;
  } cases[] = {
      {61234, {"007", "61234", "61234", "01:01 .2", "01:01 .2"}},
      {3600000, {"007", "3600000", "3600000", "00:00 .0", "00:00 .0"}},   // minutes mod 60
      {-1, {"007", "4294967295", "4294967295", "02:47 .2", "02:47 .2"}},  // unsigned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    LiveTimerTable.sets[kWaitClockSet][7].value = c.value;
    NoteCountInfoUse(7);
    Refresh();
    EXPECT_EQ(Row(kCount, 7), c.row);
  }
  // Set B is its own window.
  LiveTimerTable.sets[kAnimClockSet][3].value = 1500;
  NoteExCountInfoUse(3);
  Refresh();
  EXPECT_EQ(Row(kExCount, 3)[1], "1500");
  EXPECT_EQ(Row(kCount, 3)[1], "0");
}

TEST_F(CountInfoTest, ATimerACommandUsedIsRewrittenEveryFrameForTwentySeconds) {
  Open(kCount);
  Refresh();
  WaitClock = 5000;
  LiveTimerTable.sets[kWaitClockSet][7].value = 100;
  NoteCountInfoUse(7);
  // Time since the note, with 20000 ms still inside the limit. The value changes at each step, so
  // a skipped rewrite would leave an old text behind.
  for (int ms : {0, 1000, 19999, 20000}) {
    SCOPED_TRACE(ms);
    WaitClock = 5000 + ms;
    LiveTimerTable.sets[kWaitClockSet][7].value = 100 + ms;
    EXPECT_EQ(test::RowsWritten(Refresh()), std::vector<int>{7});
    EXPECT_EQ(Row(kCount, 7)[1], std::to_string(100 + ms));
  }
  // Now 25000 ms after the note, with the timer unchanged since the last refresh.
  WaitClock = 30000;
  EXPECT_TRUE(Refresh().empty());
  // A note of every timer rewrites only the ones that changed since they were last noted.
  NoteCountInfoUse(-1);
  // Takes up whatever the first note of all timers rewrites, so that the next round shows timer 9
  // alone.
  Refresh();
  LiveTimerTable.sets[kWaitClockSet][9].value = 12;
  NoteCountInfoUse(-1);
  EXPECT_EQ(test::RowsWritten(Refresh()), std::vector<int>{9});
  // WaitClock is global and would carry its value into later tests.
  WaitClock = 0;
}

TEST_F(CountInfoTest, CountersShowTheirEasingSignedValuesAndNothingWhenUnset) {
  Open(kFrame);
  Refresh();
  AnimValue& unset = LiveCounterTable.sets[kWaitClockSet][3];
  unset = {};
  unset.type = kAnimStopped;
  unset.current = 8;
  AnimValue& loop = LiveCounterTable.sets[kWaitClockSet][4];
  loop = {};
  loop.type = kAnimLoop;
  loop.current = -5;
  loop.endA = -10;
  loop.endB = 10;
  loop.duration = 500;
  AnimValue& turn = LiveCounterTable.sets[kWaitClockSet][5];
  turn = {};
  // 0x102 & 0xFF is 2, which reads as a turn.
  turn.type = 0x102;  // only the low byte counts
  NoteFrameInfoChange(3);
  NoteFrameInfoChange(4);
  NoteFrameInfoChange(5);
  EXPECT_EQ(test::RowsWritten(Refresh()), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Row(kFrame, 3), (std::vector<std::string>{"003", Sj("初期化"), "8", "", "", ""}));
  EXPECT_EQ(Row(kFrame, 4),
            (std::vector<std::string>{"004", Sj("ループ"), "-5", "-10", "10", "500"}));
  EXPECT_EQ(Row(kFrame, 5)[1], Sj("ターン"));

  // Numbers outside the tables are ignored.
  const FrameInfoTracker frames = FrameInfoTrackers[kWaitClockSet];
  const CountInfoTracker counts = CountInfoTrackers[kWaitClockSet];
  // -1 is not among these, because NoteCountInfoUse takes it as a note of every timer.
  for (int n : {300, 256, -2}) {
    NoteFrameInfoChange(n);
    NoteCountInfoUse(n);
  }
  EXPECT_EQ(std::memcmp(&frames, &FrameInfoTrackers[kWaitClockSet], sizeof frames), 0);
  EXPECT_EQ(std::memcmp(&counts, &CountInfoTrackers[kWaitClockSet], sizeof counts), 0);
  EXPECT_TRUE(Refresh().empty());
}

}  // namespace
}  // namespace sf
