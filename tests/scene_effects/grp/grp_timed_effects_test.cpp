/*
 * Runs the module 33 commands that change bank 0 over a span of milliseconds and checks the pixels
 * on the way, at the end and after a replay. A test loads its pictures through recorded commands,
 * starts an effect with Run, then advances time with Frame or lets it end with Finish. While an
 * effect is in progress CurrentProcState differs from kProcEvent. The tests share the global
 * banks, the picture stack and the colour table, so the order of loading, running and reading
 * matters throughout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/waits/waits.h"
#include "scene_effects/effects_fixture.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

constexpr int kW = 24;
constexpr int kH = 16;
constexpr int kTallH = 128;

// Besides the screen and its files, the fixture changes the global colour table, so TearDown has
// to put the default table back before the base class cleans up.
class GrpTimedEffectsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/old.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 70)));
    folder_.AddFile("G00/tall.g00", test::G00Type0File(kW, kTallH, test::Picture(kW, kTallH, 140)));
    folder_.AddFile("G00/small.g00", test::G00Type0File(8, 6, test::Picture(8, 6, 200)));
    StartScreen(kW, kH);
    // The fade tests ask for colour number 300 and expect this entry, so a number above 255 has to
    // end at the last one. The three values 9, 99 and 199 are 0x0963C7 as a pixel.
    Gameexe.tables.colorTable[255] = {{9, 99, 199}, 255};
  }
  void TearDown() override {
    Gameexe.tables.colorTable = DefaultColorTable();
    EffectsScreenTest::TearDown();
  }

  // This overload set hides the base class's Run, which is why Pictures has to name
  // EffectsScreenTest::Run to pass a file name.
  static void Run(int opcode, int overload, const std::vector<int>& values) {
    RunValues(33, opcode, overload, values);
  }
  // The old picture in bank 0 and the new ones in banks 2 and 3, all loaded by recorded
  // commands so that a replay builds them too.
  static void Pictures() {
    EffectsScreenTest::Run(33, 70, 0, Named("old", {0}));
    EffectsScreenTest::Run(33, 70, 0, Named("tall", {2}));
    EffectsScreenTest::Run(33, 70, 0, Named("small", {3}));
  }
  // Drops the top byte, so comparisons made through this helper ignore alpha; tests that need
  // whole pixels use BankPixels.
  static std::vector<std::uint32_t> Colours(int bank) {
    std::vector<std::uint32_t> out = BankPixels(bank);
    for (std::uint32_t& p : out) p &= 0xFFFFFFu;
    return out;
  }
  // The replay of the stack into empty banks gives bank 0 the colours the effect left.
  static void ExpectReplayGivesBank0(const std::string& what) {
    // The colours must be copied before the banks are freed. Freeing them first also means that a
    // match can come only from what the stack entries rebuild.
    const std::vector<std::uint32_t> shown = Colours(kBankScreen);
    BankFreeAll(1);
    GrpStackReplay();
    EXPECT_EQ(Colours(kBankScreen), shown) << what;
  }
  // Indexes with kW as the row length and checks no bounds, so x and y must lie on the screen. The
  // alpha byte is still in the result.
  static std::uint32_t Pixel(int x, int y) { return ImageBank[kBankScreen].Pixels()[y * kW + x]; }
};

struct EffectCase {
  const char* name;
  int opcode, overload;
  std::vector<int> values;
};
// One command of each effect that records, over 200 ms. The shifts and slides take a source
// bank wide and tall enough for the destination, as every frame copies the destination's width
// or height from it.
std::vector<EffectCase> RecordedEffects() {
  // The last value is the time, and in the shifts and slides the one before it is the direction: 0
  // down, 1 up, 2 right, 3 left. The scroll moves its source corner from (0, 0) to (0, 30), so
  // with a destination 14 rows high it reads no further than row 43 of the tall picture.
  return {
      {"stretch-move", 402, 0, {0, 0, 7, 5, 10, 20, 23, 47, 2, 2, 2, 21, 13, 200}},
      {"size-form stretch-move", 1402, 0, {0, 0, 8, 6, 2, 1, 6, 5, 3, 0, 0, 12, 8, 200}},
      {"fade", 403, 7, {3, 2, 20, 12, 250, 10, 30, 200}},
      {"whole fade by colour number", 403, 1, {300, 200}},
      {"scroll", 406, 0, {0, 0, 0, 30, 2, 2, 1, 17, 14, 200}},
      {"shift down", 407, 0, {0, 0, 19, 5, 2, 2, 2, 21, 13, 0, 200}},
      {"shift up", 407, 0, {0, 0, kW - 1, kTallH - 1, 2, 0, 0, kW - 1, kH - 1, 1, 200}},
      {"shift right", 1407, 0, {0, 0, 8, 6, 2, 4, 4, 16, 10, 2, 200}},
      {"shift left", 407, 0, {0, 0, 7, 5, 2, 0, 0, kW - 1, kH - 1, 3, 200}},
      {"slide down", 408, 0, {0, 0, 19, 5, 2, 2, 2, 21, 13, 0, 200}},
      {"slide left", 1408, 0, {0, 0, 8, 6, 2, 4, 4, 16, 10, 3, 200}},
  };
}

// Each effect ends at the picture its recorded entry rebuilds, run to its end or skipped after
// one frame.
TEST_F(GrpTimedEffectsTest, EffectsEndAtThePictureTheirReplayBuilds) {
  for (const EffectCase& c : RecordedEffects()) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> finished;
    // The unskipped run has to come first, because it fills finished, which the skipped run is
    // compared with.
    for (const bool skip : {false, true}) {
      GrpStackInit(0);
      Pictures();
      const int count = GrpStackCount;
      Run(c.opcode, c.overload, c.values);
      EXPECT_NE(CurrentProcState(), kProcEvent);
      // The entry is already on the stack here, before a single frame has run; recording does not
      // wait for the effect to end.
      EXPECT_EQ(GrpStackCount, count + 1);
      SkipTransitions = skip ? 1 : 0;
      if (skip) {
        Frame();
      } else {
        Finish();
      }
      // The flag is global and would cut short the effects of later cases if it stayed set.
      SkipTransitions = 0;
      EXPECT_EQ(CurrentProcState(), kProcEvent);
      // Bank 16 must hold no pixels once the effect is over, whether it was finished or skipped.
      EXPECT_EQ(ImageBank[16].block.data, nullptr);
      if (skip) {
        EXPECT_EQ(Colours(kBankScreen), finished);
      } else {
        finished = Colours(kBankScreen);
      }
      ExpectReplayGivesBank0(skip ? "skipped" : "finished");
    }
  }
}

TEST_F(GrpTimedEffectsTest, FadeByColourNumberAndAtOnce) {
  Pictures();
  Run(403, 1, {300, 100});
  EXPECT_EQ(CurrentProcState(), kProcGrpFade);
  Finish();
  for (std::uint32_t p : Colours(kBankScreen)) ASSERT_EQ(p, 0x0963C7u);
  // Kept as a copy, since the stack grows again below and this entry is compared with a later one.
  const GrpStackEntry timed = GrpStackEntries[GrpStackCount - 1];
  // The entry holds the resolved colour 9, 99, 199 instead of number 300, and the whole screen as
  // inclusive corners (0, 0) to (23, 15).
  EXPECT_EQ((std::vector<int>{timed.opcode, timed.dstBank, timed.dstX, timed.dstY, timed.dstX2,
                              timed.dstY2, timed.colourR, timed.colourG, timed.colourB, timed.kind,
                              timed.alpha, timed.maskSlot}),
            (std::vector<int>{403, 0, 0, 0, kW - 1, kH - 1, 9, 99, 199, 1, 255, -1}));

  Pictures();
  Run(403, 1, {300, 0});
  // With a time of 0 the fade is complete when the command returns, so no frame is run before the
  // pixels are read.
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  for (std::uint32_t p : Colours(kBankScreen)) ASSERT_EQ(p, 0x0963C7u);
  // Comparing all bytes shows that the time leaves no trace in the entry: 100 ms and 0 ms record
  // the same thing.
  EXPECT_EQ(std::memcmp(&GrpStackEntries[GrpStackCount - 1], &timed, sizeof timed), 0);

  // Overloads past 7 are stepped over.
  const int count = GrpStackCount;
  Run(403, 8, {1, 2, 3});
  // The limit depends on the opcode: 403 still accepts overload 7, while 404 and 405 already
  // ignore overload 4.
  Run(404, 4, {1, 2, 3});
  Run(405, 4, {1, 2, 3});
  EXPECT_EQ(GrpStackCount, count);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

// Pins frames in the middle of an effect, which the replay test cannot see because it compares end
// pictures.
TEST_F(GrpTimedEffectsTest, FadeAndStretchMoveMatchGoldenFrames) {
  Pictures();
  Run(1403, 7, {2, 2, 20, 12, 255, 255, 255, 1000});
  Frame(250);
  EXPECT_TRUE(
      test::MatchesGoldenPicture("grp_boxfade_250ms", ImageBank[kBankScreen].Pixels(), kW, kH));
  // Frame times add up, so this is the state at 500 of 1000 ms.
  Frame(250);
  EXPECT_TRUE(
      test::MatchesGoldenPicture("grp_boxfade_500ms", ImageBank[kBankScreen].Pixels(), kW, kH));
  Finish();

  Pictures();
  Run(402, 0, {0, 0, 7, 5, 10, 30, 23, 47, 2, 2, 2, 21, 13, 1000});
  Frame(500);
  EXPECT_TRUE(
      test::MatchesGoldenPicture("grp_stretchmove_500ms", ImageBank[kBankScreen].Pixels(), kW, kH));
  Finish();
}

// A flash shows the colour and gives the picture back; the repeated flash shows it count times
// (at least once); neither is recorded.
TEST_F(GrpTimedEffectsTest, FlashesShowTheColourAndGiveThePictureBack) {
  Pictures();
  const std::vector<std::uint32_t> picture = BankPixels(kBankScreen);
  const int count = GrpStackCount;
  Run(404, 3, {2, 2, 9, 9, 255, 0, 0, 100});
  // The colour is up as soon as the command returns. The corners are inclusive, so (9, 9) is red
  // and (10, 10) is the first untouched pixel on the diagonal.
  EXPECT_EQ(Pixel(2, 2) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(Pixel(10, 10), picture[10 * kW + 10]);
  Frame(60);
  EXPECT_EQ(Pixel(9, 9) & 0xFFFFFFu, 0xFF0000u);
  // The second step brings the total to 120 ms, past the 100 ms of the flash.
  Frame(60);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(BankPixels(kBankScreen), picture);
  EXPECT_EQ(GrpStackCount, count);

  for (const auto& [given, shown] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{3, 3}}) {
    SCOPED_TRACE("count " + std::to_string(given));
    Run(405, 1, {255, 255, 255, given, 50});
    // A flash is counted when the pixel turns white after not being white, so one that lasts
    // several steps counts once. Steps of 10 ms are fine enough for flashes of 50 ms, and the 600
    // ms bound ends the loop even if the effect does not.
    int flashes = 0;
    bool white = false;
    for (int ms = 0; ms < 600 && CurrentProcState() == kProcGrpBlinkOld; ms += 10) {
      const bool now = (Pixel(0, 0) & 0xFFFFFFu) == 0xFFFFFFu;
      if (now && !white) ++flashes;
      white = now;
      Frame(10);
    }
    EXPECT_EQ(flashes, shown);
    EXPECT_EQ(CurrentProcState(), kProcEvent);
    EXPECT_EQ(BankPixels(kBankScreen), picture);
    EXPECT_EQ(GrpStackCount, count);
  }
}

TEST_F(GrpTimedEffectsTest, ScrollShiftAndRefusedSources) {
  Pictures();
  const std::vector<std::uint32_t> tall = BankPixels(2);
  Run(406, 0, {0, 0, 0, 100, 2, 0, 0, kW - 1, kH - 1, 1000});
  Frame(500);
  // Halfway through a scroll of 100 rows the source starts at row 50, so screen row 0 shows tall
  // row 50 and row 15 shows tall row 65.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(Pixel(x, y), tall[(y + 50) * kW + x]);
  }
  Finish();

  // Direction 0 with a source taller than the destination: its top rows end at the top.
  Run(407, 0, {0, 0, kW - 1, kTallH - 1, 2, 0, 0, kW - 1, kH - 1, 0, 100});
  Finish();
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(Pixel(x, y), tall[y * kW + x]) << x << "," << y;
  }

  const int count = GrpStackCount;
  const std::vector<std::uint32_t> screen = BankPixels(kBankScreen);
  // The source banks here are 16, -1, 16 and 40. A refused command must start no effect, add no
  // entry and leave the screen as it was.
  Run(402, 0, {0, 0, 7, 5, 0, 0, 7, 5, 16, 0, 0, 7, 5, 100});
  Run(406, 0, {0, 0, 0, 10, -1, 0, 0, 7, 5, 100});
  Run(407, 0, {0, 0, 7, 5, 16, 0, 0, 7, 5, 0, 100});
  Run(1408, 0, {0, 0, 7, 5, 40, 0, 0, 7, 5, 0, 100});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(GrpStackCount, count);
  EXPECT_EQ(BankPixels(kBankScreen), screen);
}

// A rectangle that begins outside bank 0 fades and flashes the part inside it in place; a shift
// whose destination begins left of the screen pushes the old picture out from the screen's edge.
TEST_F(GrpTimedEffectsTest, RectanglesBeginningOutsideTheScreen) {
  Pictures();
  const std::vector<std::uint32_t> picture = BankPixels(kBankScreen);
  Run(403, 7, {-10, -10, 5, 5, 0, 0, 0, 1000});
  Frame(500);
  // The rectangle from -10 to 5 covers columns and rows 0 to 5 of the screen, so index 6 is the
  // untouched border. Inside, a fade to black at half time halves the red channel, with 2 allowed
  // for rounding.
  for (int y = 0; y <= 6; ++y) {
    for (int x = 0; x <= 6; ++x) {
      const std::uint32_t was = picture[y * kW + x], now = Pixel(x, y);
      if (x == 6 || y == 6) {
        EXPECT_EQ(now, was) << x << "," << y;
      } else {
        EXPECT_NEAR(static_cast<int>(now >> 16 & 0xFF), static_cast<int>(was >> 16 & 0xFF) / 2, 2)
            << x << "," << y;
      }
    }
  }
  Finish();
  // The recorded rectangle is the clipped one, (0, 0) to (5, 5), without the negative corner.
  EXPECT_EQ(
      (std::vector<int>{
          GrpStackEntries[GrpStackCount - 1].dstX, GrpStackEntries[GrpStackCount - 1].dstY,
          GrpStackEntries[GrpStackCount - 1].dstX2, GrpStackEntries[GrpStackCount - 1].dstY2}),
      (std::vector<int>{0, 0, 5, 5}));
  ExpectReplayGivesBank0("fade");

  // Reloads the old picture over the faded one, since the flash must give back exactly what
  // picture holds.
  Pictures();
  Run(404, 3, {-10, -10, 5, 5, 0, 255, 0, 100});
  EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0x00FF00u);
  Finish();
  EXPECT_EQ(BankPixels(kBankScreen), picture);

  Run(407, 0, {0, 0, kW - 1, kH - 1, 2, -20, 0, kW - 1, kH - 1, 2, 1000});
  Frame(500);
  // Half of the visible 24 columns have entered at 500 ms, so screen column 12 shows old column 0.
  // Counting from the unclipped left edge at -20 would give 22 of 44 columns instead.
  const int entered = kW / 2;
  for (int x = entered; x < kW; ++x) {
    ASSERT_EQ(Pixel(x, 3), picture[3 * kW + x - entered]) << x;
  }
  Finish();
  EXPECT_EQ(GrpStackEntries[GrpStackCount - 1].rect2X1, 0);
  ExpectReplayGivesBank0("shift");
}

}  // namespace
}  // namespace sf
