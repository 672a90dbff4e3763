#include "scene_effects/wipes/wipe_mask_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "render/render_hooks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/wipes/wipe.h"
#include "support/engine_text.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr int kW = 64, kH = 48;
constexpr int kMaskW = 32, kMaskH = 24;
constexpr int kTime = 400;

int Beeps = 0;

class WipeMaskFilesTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    StartScreen(kW, kH);
    Beeps = 0;
    DebugMsgEngine.beep = [](int) { return ++Beeps; };
    std::vector<std::uint8_t> levels(kMaskW * kMaskH);
    for (int y = 0; y < kMaskH; ++y) {
      for (int x = 0; x < kMaskW; ++x) {
        levels[y * kMaskW + x] =
            static_cast<std::uint8_t>(x * 255 / (kMaskW - 1) / 2 + (y < kMaskH / 2 ? 0 : 127));
      }
    }
    folder_.AddFile("M00/ARTMASK.m00", test::M00File(kMaskW, kMaskH, levels));
    std::strcpy(Gameexe.tables.maskFileNames[3], "ARTMASK");
    std::strcpy(Gameexe.tables.maskFileNames[7], "NOFILE");
  }
  void TearDown() override {
    std::memset(Gameexe.tables.maskFileNames, 0, sizeof Gameexe.tables.maskFileNames);
    EffectsScreenTest::TearDown();
  }
  // The two pictures: the old one in bank 0, the new one in bank 1.
  static void Pictures() {
    test::FillTransitionPictures(ImageBank[kBankScreen].Pixels(),
                                 ImageBank[kBankScreenCopy].Pixels(), kW, kH);
    FullRedrawFlag = 1;
  }
  // The transition of the whole screen, walked to the frame whose clock starts its animations.
  static void Begin(int type, int e1, int e2, int e3, int e4, int e5) {
    Pictures();
    WipeStart(0, 0, kW - 1, kH - 1, 0, 0, kBankScreenCopy, kBankScreen, kTime, type, e1, e2, e3, e4,
              e5, 0, 11, 0, 0, 1);
    Frame();
    Frame();
    Frame();
  }
};

// Rows are the display numbers and their settings, columns the frames at a quarter, half and
// three quarters of the time.
TEST_F(WipeMaskFilesTest, FramesOfEveryMaskFileStyleMatchTheGoldenSheet) {
  struct Row {
    int type, e1, e2, e3, e4, e5;
  };
  const Row rows[] = {
      {900, 0, 0, 3, 0, 0},     // softness 0: each level switches at once
      {900, 1, 8, 3, 0, 0},     // softness 8, inverted
      {901, 0, 4, 3, -21, 50},  // tiled from an origin outside the rectangle
      {902, 0, 0, 3, 0, 0},     // the raw pattern fading in
      {903, 1, 0, 3, 10, 5},    // inverted, from its own origin
      {910, 0, 3, 200, 1, 1},   // one zoom mask, growing and turning
      {910, 1, 3, 200, 1, 1},   // inverted: shrinking
      {910, 0, 3, 200, 1, 4},   // a 4 x 4 grid of small zoom masks
      {910, 1, 3, 200, 2, 4},   //
      {910, 0, 3, 0, 1, 1},     // zoom 0: the zoom mask stays empty
      {900, 0, 0, 5, 0, 0},     // no such "#MASK." entry: the fade
      {900, 0, 0, 64, 0, 0},    // beyond the table: the fade
  };
  constexpr int kRows = static_cast<int>(std::size(rows)), kColumns = 3;
  std::vector<std::uint32_t> sheet(static_cast<size_t>(kW) * kColumns * kH * kRows);
  for (int r = 0; r < kRows; ++r) {
    const Row& row = rows[r];
    SCOPED_TRACE(row.type);
    Begin(row.type, row.e1, row.e2, row.e3, row.e4, row.e5);
    for (int c = 0; c < kColumns; ++c) {
      Frame(kTime / 4);
      for (int y = 0; y < kH; ++y) {
        std::memcpy(&sheet[(static_cast<size_t>(r) * kH + y) * kW * kColumns + c * kW],
                    Shown() + y * kW, kW * 4);
      }
    }
    Finish();
  }
  EXPECT_TRUE(
      test::MatchesGoldenPicture("wipe_mask_files", sheet.data(), kW * kColumns, kH * kRows));
}

TEST_F(WipeMaskFilesTest, SetUpsTakeTheirEntryOriginModeAndSlots) {
  Begin(903, 1, 6, 3, 70, -9);
  EXPECT_EQ(WipeWork.mask.width, kMaskW);
  EXPECT_EQ(WipeWork.maskOriginX, 70);
  EXPECT_EQ(WipeWork.maskOriginY, -9);
  EXPECT_EQ(WipeWork.maskInvert, 1);
  EXPECT_EQ(WipeWork.softShift, 2);
  EXPECT_EQ(WipeWork.maskMode, kWipeMaskPattern);
  EXPECT_EQ(WipeAnim[kWipeAnimAlpha].end, 255);
  Finish();

  // 910 takes its entry from E2; E5 divides the zoom mask, taken as 1 below 2 and 64 above 63
  // (a side of 0 leaves it empty).
  for (auto [e5, w, h] :
       {std::tuple{-3, kW, kH}, {1, kW, kH}, {4, 16, 12}, {48, 1, 1}, {500, 0, 0}}) {
    Begin(910, 1, 3, 50, 2, e5);
    EXPECT_EQ(WipeWork.maskMode, kWipeMaskZoom);
    EXPECT_EQ(WipeWork.zoomMask.width, w) << e5;
    EXPECT_EQ(WipeWork.zoomMask.height, h) << e5;
    EXPECT_EQ(WipeAnim[kWipeAnimMaskZoom].start, 500);
    EXPECT_EQ(WipeAnim[kWipeAnimMaskZoom].end, 0);
    EXPECT_EQ(WipeAnim[kWipeAnimAngle].end, 7200);
    Finish();
  }
  // Effect values far out of range make no wrapped zoom or angle.
  Begin(910, 0, 3, 2000000000, 2000000000, 1);
  EXPECT_EQ(WipeAnim[kWipeAnimMaskZoom].end, INT32_MAX);
  EXPECT_EQ(WipeAnim[kWipeAnimAngle].end, INT32_MAX);
  Finish();
}

TEST_F(WipeMaskFilesTest, AMissingEntryIsReportedInDebugModeAndRunsAsTheFade) {
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    for (auto [type, e2, e3] : {std::tuple{900, 0, 12}, {901, 0, -1}, {910, 64, 3}}) {
      const int before = DebugMsgRing.count;
      Begin(type, 0, e2, e3, 0, 0);
      EXPECT_EQ(WipeParams.type, 50);
      EXPECT_EQ(WipeWork.maskMode, kWipeMaskTile);
      EXPECT_EQ(WipeAnim[kWipeAnimAlpha].start, 0);
      EXPECT_EQ(DebugMsgRing.count - before, debug);
      Finish();
    }
  }
  EXPECT_EQ(Beeps, 3);
  const DebugMsgEntry& last =
      DebugMsgRing
          .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  EXPECT_STREQ(last.message.Text(), test::EngineText("■ＥＲＲ：表示番号910 マスクワイプ").c_str());
  EXPECT_STREQ(last.comment.Text(), test::EngineText("マスクデータがありません。").c_str());
}

// An entry whose file is missing keeps its style with an empty mask: 900 shows the new picture at
// its first frame, 910 too.
TEST_F(WipeMaskFilesTest, AMissingFileShowsTheNewPictureAtOnce) {
  for (int type : {900, 910}) {
    Begin(type, 0, 7, 7, 1, 1);
    EXPECT_EQ(WipeParams.type, type);
    EXPECT_EQ(WipeWork.mask.block.data, nullptr);
    Frame(1);
    EXPECT_EQ(Shown()[kW * 10 + 10], ImageBank[kBankScreenCopy].Pixels()[kW * 10 + 10]);
    Finish();
  }
}

}  // namespace
}  // namespace sf
