/*
 * Tests the two debugger views of the serial PDT animations: the information window, refreshed in
 * place, and the status dialog, run to its end by queued steps. Both list 16 rows, two sides for
 * each of eight channels, so a side's row is channel * 2 + side. Tests write side state directly
 * into the engine's globals and compare the resulting rows. The fixture clears the change counters
 * first and restores the Gameexe settings afterwards.
 */
#include "debugger/pictures/serial_pdt_views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "scene_effects/frame_anims/frame_anims.h"

namespace sf {
namespace {

using test::Sj;

constexpr int kSlot = kDebugWindowSlotSerialPdt;

class SerialPdtViewsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    for (auto& row : SerialPdtWork) {
      for (SerialPdtSideWork& side : row) side = {};
    }
    keptSettings_ = Gameexe.tables.serialPdt;
  }
  void TearDown() override {
    Gameexe.tables.serialPdt = keptSettings_;
    ListWindowsTest::TearDown();
  }

  // A side playing mode with count frames named F0, F1 ... waiting 10, 20 ... ms.
  static void Play(int channel, int side, int mode, int count) {
    // The frames are filled up to the limit, while frameCount takes the count as given.
    SerialPdtSide& s = SerialPdtSideOf(channel, side);
    s.mode = mode;
    s.frameCount = count;
    for (int n = 0; n < count && n < kSerialPdtFrameLimit; ++n) {
      std::snprintf(s.frames[n].name, sizeof s.frames[n].name, "F%d", n);
      s.frames[n].wait = 10 * (n + 1);
    }
    // The counter marks the side as changed for the information window, so state such as standby
    // or paused is set before Play is called.
    ++SerialPdtWork[channel][side].changes;
  }

  // The status dialog run with the steps; its three lists as they were at its end.
  struct Shown {
    std::vector<std::vector<std::string>> sides, frames, files;
  };
  static Shown RunStatus(const std::string& steps) {
    std::vector<platform::headless::DialogStep> parsed;
    // EXPECT is used because a fatal ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
    // The answer has to be queued before the dialog opens, because the dialog runs to its end
    // inside the call below.
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kCancel, {}, parsed});
    OpenSerialPdtStatus();
    Shown shown;
    if (platform::headless::EndedDialogs().empty()) return shown;
    // The newest ended dialog is read, so repeated runs within one test don't mix. The rows are
    // copied into the result.
    for (const platform::DialogControl& c : platform::headless::EndedDialogs().back().controls) {
      if (c.id == 20274) shown.sides = c.listView.rows;
      if (c.id == 20276) shown.frames = c.listView.rows;
      if (c.id == 20275) shown.files = c.listView.rows;
    }
    return shown;
  }

  decltype(Gameexe.tables.serialPdt) keptSettings_;
};

TEST_F(SerialPdtViewsTest, InformationWindowShowsModeStateAndCountOfChangedSides) {
  Open(kSlot);
  ASSERT_EQ(RowCount(kSlot), 16);
  EXPECT_EQ(Row(kSlot, 0)[0], "000 Front");
  EXPECT_EQ(Row(kSlot, 1)[0], "    (Back)");
  Refresh();
  // An unused side: its mode and two empty cells.
  EXPECT_EQ(Row(kSlot, 5), (std::vector<std::string>{"    (Back)", Sj("未使用"), "", ""}));

  Play(3, 0, kSerialPdtStretchLoop, 12);
  Play(4, 1, kSerialPdtScrollOnce, 1);
  SerialPdtSideOf(5, 0).standby = 1;
  Play(5, 0, kSerialPdtPlainOnce, 2);
  SerialPdtSideOf(6, 0).paused = 1;
  Play(6, 0, kSerialPdtPlainLoop, 3);
  const std::vector<DebugListCellWrite> writes = Refresh();
  // Channel 3 front gives row 6, channel 4 back 4 * 2 + 1 = 9, channel 5 front 10 and channel 6
  // front 12.
  EXPECT_EQ(test::RowsWritten(writes), (std::vector<int>{6, 9, 10, 12}));
  EXPECT_EQ(Row(kSlot, 6),
            (std::vector<std::string>{"003 Front", Sj("変形ｱﾆﾒ(ﾙｰﾌﾟ)"), Sj("再生中"), "12"}));
  EXPECT_EQ(Row(kSlot, 9)[1], Sj("ｽｸﾛｰﾙ(ﾜﾝｼｮｯﾄ)"));
  EXPECT_EQ(Row(kSlot, 9)[3], "1");  // a scroll's count is shown here
  EXPECT_EQ(Row(kSlot, 10)[2], Sj("準備中"));
  EXPECT_EQ(Row(kSlot, 12)[2], Sj("ポーズ"));

  // Nothing changed: nothing written; the channels' reset rewrites every row.
  EXPECT_TRUE(Refresh().empty());
  SerialPdtDebugRefresh = 1;
  EXPECT_EQ(test::RowsWritten(Refresh()).size(), 16u);
  // A full refresh writes three cells per row: mode, state and count. The side names in column 0
  // are not written again.
  EXPECT_EQ(Refresh(1).size(), 16u * 3);
}

TEST_F(SerialPdtViewsTest, StatusDialogListsSidesFilesAndTheSelectedSidesFrames) {
  // The two settings belong to channel 2 and appear in the second and third cells of its rows,
  // here row 5, its back side.
  Gameexe.tables.serialPdt[2].value[0] = 1;
  Gameexe.tables.serialPdt[2].value[1] = 1;
  Play(2, 1, kSerialPdtPlainLoop, 3);
  Play(4, 0, kSerialPdtScrollLoop, 1);
  // A damaged count lists no more frames than a side holds.
  Play(6, 0, kSerialPdtPlainOnce, kSerialPdtFrameLimit);
  // Overstated only after Play has filled every frame, so the dialog has to stop at the frame
  // limit instead of following the count of 100000.
  SerialPdtSideOf(6, 0).frameCount = 100000;
  SerialPdtFrameSlot* slots = LiveStateBlock.serialPdtFrameSlots;
  std::strcpy(slots[7].name, "SHARED");
  slots[7].refCount = 2;
  slots[7].expanded = 1;
  // Slot 3 is filled after slot 7 but listed first, since files appear in slot order and unused
  // slots are left out.
  std::strcpy(slots[3].name, "ONE");
  slots[3].refCount = 1;

  Shown shown = RunStatus("select 20274 5");
  ASSERT_EQ(shown.sides.size(), 16u);
  EXPECT_EQ(shown.sides[5], (std::vector<std::string>{"002 Back", Sj("環境"), Sj("可変"),
                                                      Sj("アニメ(ﾙｰﾌﾟ)"), Sj("再生中"), "3"}));
  EXPECT_EQ(shown.sides[0],
            (std::vector<std::string>{"000 Front", "", Sj("通常"), Sj("未使用"), "", ""}));
  EXPECT_EQ(shown.sides[8][5], "");  // a scroll shows no count here
  EXPECT_EQ(shown.files, (std::vector<std::vector<std::string>>{{"ONE", Sj("圧縮"), "1"},
                                                                {"SHARED", Sj("解凍"), "2"}}));
  EXPECT_EQ(shown.frames,
            (std::vector<std::vector<std::string>>{{"F0", "10"}, {"F1", "20"}, {"F2", "30"}}));

  // Row 12 is the front of channel 6, with the overstated count. Row 3 below is the back of
  // channel 1, which is unused and so has no frames.
  EXPECT_EQ(RunStatus("select 20274 12").frames.size(),
            static_cast<std::size_t>(kSerialPdtFrameLimit));
  EXPECT_TRUE(RunStatus("select 20274 3").frames.empty());
}

}  // namespace
}  // namespace sf
