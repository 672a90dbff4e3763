/*
 * Runs bank, pixel, mask-slot, screen-keeping and shake commands by opcode against a 24x16 screen
 * and checks what they leave behind. The fixture supplies a picture and a mask file, a beep
 * counter and one transition entry; a test then issues commands and reads the recorded stack, the
 * image and mask banks or the presented offsets. That state is global, so commands within a test
 * build on one another and their order matters. A transition or shake has to be run out with
 * Finish() or frame by frame before its end result can be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/proc_state.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/timed_effects.h"
#include "scene_effects/wipes/masks.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Quoted;

constexpr int kW = 24;
constexpr int kH = 16;
// Index of the wipe entry that SetUp fills and that the tests pass as the command's effect number.
constexpr int kEffectEntry = 3;

// Kept at namespace scope because the beep hook is a lambda without captures, which could not
// reach a fixture member.
int Beeps = 0;

class GrpBankCmdsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/bg.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 70)));
    std::vector<std::uint8_t> levels(8 * 4);
    // The 32 levels run from 0 to 31 * 8 = 248, so they fit a byte and no two pixels of the mask
    // are equal.
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i * 8);
    folder_.AddFile("M00/ramp.m00", test::M00File(8, 4, levels));
    StartScreen(kW, kH);
    Beeps = 0;
    DebugMsgEngine.beep = [](int) { return ++Beeps; };
    // Cleared first so that fields not set here are zero; the nonzero time keeps the transition
    // running after the command returns, which the GRPKEEP test relies on.
    WipeEffectEntry& e = Gameexe.choices.wipe[kEffectEntry];
    e = WipeEffectEntry{};
    e.displayNo = 50;
    e.time = 60;
  }
  void TearDown() override {
    // The tables are global, so what a test put there would otherwise reach the next one.
    Gameexe.choices.wipe[kEffectEntry] = WipeEffectEntry{};
    Gameexe.tables.shakeZoomPattern = {};
    PresentedShakeZoom = {};
    MaskBankFreeAll();
    EffectsScreenTest::TearDown();
  }

  // This name hides the base class's Run, so tests that pass strings have to write
  // EffectsScreenTest::Run.
  static void Run(int opcode, int overload, const std::vector<int>& values) {
    RunValues(33, opcode, overload, values);
  }
  // Needs at least one entry: with a count of 0 the index would be -1.
  static const GrpStackEntry& Last() { return GrpStackEntries[GrpStackCount - 1]; }
  static std::uint32_t Pixel(int bank, int x, int y) {
    return ImageBank[bank].Pixels()[y * ImageBank[bank].width + x];
  }
};

// The screen kept by GRPKEEP comes back through a transition and the stack is cut back to the
// GRPKEEP entry; without a kept screen the command shows nothing.
TEST_F(GrpBankCmdsTest, KeptScreenComesBackThroughATransition) {
  FillBank(kBankScreen, kW, kH, 11);
  const std::vector<std::uint32_t> kept = BankPixels(kBankScreen);
  Run(10, 0, {});
  // The mark equals the stack length including the GRPKEEP entry, and is the length the stack is
  // cut back to below.
  EXPECT_EQ(GrpKeepMark, 1);
  Run(31, 0, {0, 200, 10, 10});
  Run(35, 0, {1, 1, 0, 1, 2, 3});
  Run(15, 0, {3, 8, 6});
  ASSERT_EQ(GrpStackCount, 4);
  // Without this check the comparison after the transition would also pass if the drawing commands
  // had done nothing.
  ASSERT_NE(BankPixels(kBankScreen), kept);
  Run(11, 0, {kEffectEntry});
  // The stack is already cut while the transition still runs; the screen is compared only after
  // Finish().
  EXPECT_NE(CurrentProcState(), kProcEvent);
  EXPECT_EQ(GrpStackCount, 1);
  EXPECT_EQ(GrpStackEntries[0].opcode, 10);
  Finish();
  EXPECT_EQ(BankPixels(kBankScreen), kept);

  GrpStackInit(0);
  Run(11, 0, {kEffectEntry});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(GrpStackCount, 0);

  // A whole-screen background initialises the stack, which forgets the kept screen.
  Run(10, 0, {});
  EffectsScreenTest::Run(33, 73, 0, Named("bg", {kEffectEntry}));
  Finish();
  // Taken after the background command, which records entries of its own, so that only what opcode
  // 11 adds would show.
  const int count = GrpStackCount;
  const std::vector<std::uint32_t> shown = BankPixels(kBankScreen);
  Run(11, 0, {kEffectEntry});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(GrpStackCount, count);
  EXPECT_EQ(BankPixels(kBankScreen), shown);
}

// BANKALLOC, BANKFREE and BANKBANK take banks 1..32, refuse bank 0 with a report and the error
// beep, and record other numbers although they change nothing; GCLS takes the user banks only.
TEST_F(GrpBankCmdsTest, BankCommandsTakeTheirOwnBankRange) {
  struct Case {
    int opcode, overload;
    std::vector<int> values;
    bool pushed;
    int reports;
    int bank, width, height;  // the bank looked at afterwards and its size
  };
  // The rows share their banks, so their order counts. Bank 4 must still be empty after the
  // refused 2,3,4 row and becomes 5x4 only through the later copy from bank 2; bank 2 is freed
  // last because both copies read it.
  const Case cases[] = {
      {15, 0, {3, 0, 6}, true, 0, 3, 0, 0},
      {15, 0, {20, 8, 6}, true, 0, 20, 8, 6},
      {31, 0, {21, 1, 2, 3}, false, 0, 21, 0, 0},
      {15, 0, {0, 8, 6}, false, 1, 0, kW, kH},
      {16, 0, {0}, false, 1, 0, kW, kH},
      {17, 0, {2, 0}, false, 1, 0, kW, kH},
      {17, 2, {2, 3, 4}, false, 1, 4, 0, 0},
      {16, 0, {-3}, true, 0, 2, 5, 4},
      {15, 0, {40, 8, 6}, true, 0, 2, 5, 4},
      {17, 0, {2, 4}, true, 0, 4, 5, 4},
      {17, 1, {30, 20, 1, 1, 2, 5}, true, 0, 5, 30, 20},
      {16, 1, {2}, true, 0, 2, 0, 0},
  };
  DebugModeFlag = 1;
  FillBank(2, 5, 4, 30);
  // Bank 3 starts with a size so that the first row, an allocation of width 0, is seen to empty
  // it.
  FillBank(3, 5, 4, 31);
  for (const Case& c : cases) {
    SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " overload " + std::to_string(c.overload) +
                 " bank " + std::to_string(c.values[0]));
    // Earlier rows leave entries, reports and beeps behind, so a row is judged by the difference
    // it makes.
    const int count = GrpStackCount, reports = DebugMsgRing.count, beeps = Beeps;
    const std::vector<std::uint32_t> screen = BankPixels(kBankScreen);
    Run(c.opcode, c.overload, c.values);
    EXPECT_EQ(GrpStackCount, count + (c.pushed ? 1 : 0));
    EXPECT_EQ(DebugMsgRing.count, reports + c.reports);
    EXPECT_EQ(Beeps, beeps + c.reports);
    EXPECT_EQ(BankPixels(kBankScreen), screen);
    EXPECT_EQ(ImageBank[c.bank].width, c.width);
    EXPECT_EQ(ImageBank[c.bank].height, c.height);
  }
  // The last three rows were recorded as whole copy, rectangle copy and free, hence the offsets -3
  // and -2. The corners 30,20 and 1,1 were given in reverse and are recorded in ascending order;
  // the size 30 - 1 + 1 by 20 - 1 + 1 is the 30x20 that bank 5 got.
  const GrpStackEntry& rect = GrpStackEntries[GrpStackCount - 2];
  EXPECT_EQ((std::vector<int>{rect.opcode, rect.srcX1, rect.srcY1, rect.srcX2, rect.srcY2,
                              rect.srcBank, rect.dstBank, rect.dstX, rect.dstY, rect.wholeFlag}),
            (std::vector<int>{17, 1, 1, 30, 20, 2, 5, 30, 20, 0}));
  const GrpStackEntry& whole = GrpStackEntries[GrpStackCount - 3];
  EXPECT_EQ((std::vector<int>{whole.srcBank, whole.dstBank, whole.wholeFlag}),
            (std::vector<int>{2, 4, 1}));
  // The first refused row was opcode 15 on bank 0. The literal is split because \x takes in the
  // hex digits that follow, and the B and A of the name would join \x46.
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].message.Text()),
            "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46"
            "BANKALLOC");
}

TEST_F(GrpBankCmdsTest, PixelsAndMaskSlots) {
  BankEnsureSize(2, 4, 2);
  std::fill_n(ImageBank[2].Pixels(), 8, 0xFF000000u);
  // 10, 20, 30 are 0x0A, 0x14, 0x1E; the form without an alpha writes 0xFF into the top byte.
  Run(35, 0, {0, 0, 2, 10, 20, 30});
  EXPECT_EQ(Pixel(2, 0, 0), 0xFF0A141Eu);
  // The given alpha of 7 is stored as it is; the colour is not blended with the black below.
  Run(35, 1, {1, 0, 2, 10, 20, 30, 7});
  EXPECT_EQ(Pixel(2, 1, 0), 0x070A141Eu);
  // Opcode 34 does blend: white at 128 of 255 over black gives about 0x80, and the bounds leave
  // room for rounding. Multiplying the low byte by 0x010101 repeats it in three channels, which
  // shows them equal.
  Run(34, 1, {2, 0, 2, 255, 255, 255, 128});
  const std::uint32_t blended = Pixel(2, 2, 0);
  EXPECT_GT(blended & 0xFF, 0x70u);
  EXPECT_LT(blended & 0xFF, 0x90u);
  EXPECT_EQ(blended & 0xFFFFFFu, (blended & 0xFF) * 0x010101u);
  const int count = GrpStackCount;
  const std::vector<std::uint32_t> before = BankPixels(2);
  // The point lies outside the 4x2 bank, so no pixel changes, yet the command is recorded.
  Run(35, 0, {100, 100, 2, 1, 2, 3});
  EXPECT_EQ(GrpStackCount, count + 1);
  EXPECT_EQ(BankPixels(2), before);
  EXPECT_EQ(Last().alpha, 255);

  // A name cut at 35 bytes loses the two-byte character the cut would split.
  const std::string name = std::string(34, 'A') + "\x82\xA0" + "BCDE";
  // The name has 34 + 2 + 4 = 40 bytes; a cut at 35 would keep only the lead byte 0x82, so 34
  // remain.
  EffectsScreenTest::Run(33, 20, 0, {Quoted(name), Lit(1)});
  EXPECT_EQ(std::string(Last().text1), std::string(34, 'A'));
  EXPECT_EQ(Last().dstBank, 1);
  EXPECT_EQ(GrpStackCount, count + 2);

  Run(21, 0, {1, 16});
  EXPECT_EQ(GrpStackCount, count + 2);
  // The slot comes first and the bank second, the reverse of their order as source and destination
  // in the entry.
  Run(21, 0, {1, 2});
  EXPECT_EQ((std::vector<int>{Last().opcode, Last().srcBank, Last().dstBank}),
            (std::vector<int>{21, 2, 1}));
  EXPECT_EQ(MaskBank[1].width, 4);
  // Pixel 1 of bank 2 has alpha 7 and colour 10, 20, 30, so a 7 here shows that the mask is taken
  // from the alpha byte.
  EXPECT_EQ(MaskBank[1].block.As<std::uint8_t>()[1], 7);
}

TEST_F(GrpBankCmdsTest, ShakesRunTheirPatternsStepByStep) {
  ShakePattern& three = Gameexe.tables.shakePattern[5];
  three.count = 3;
  three.step[0] = {2, 0, 50};
  three.step[1] = {0, 3, 50};
  three.step[2] = {-2, -1, 50};
  // Pattern numbers are clamped to 0..31, so 40 runs as 31 and -1 as 0.
  for (const auto& [given, used] : {std::pair{40, 31}, std::pair{-1, 0}}) {
    Run(32, 0, {given});
    EXPECT_EQ(GrpShakeState.pattern, used);
    EXPECT_EQ(CurrentProcState(), kProcGrpShake);
    Finish();
  }
  Run(32, 0, {5});
  EXPECT_EQ(GrpShakeState.kind, kGrpShakeOffset);
  std::vector<std::pair<int, int>> seen;
  while (CurrentProcState() == kProcGrpShake && seen.size() < 100) {
    // A frame of 20 is shorter than a step of 50, so no step is jumped over; repeated offsets are
    // dropped below.
    Frame(20);
    const std::pair<int, int> offset{PresentedShakeZoom.shakeX, PresentedShakeZoom.shakeY};
    if (seen.empty() || seen.back() != offset) seen.push_back(offset);
  }
  // The closing 0,0 is not in the pattern: the shake puts the screen back when it ends.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {0, 3}, {-2, -1}, {0, 0}}));
  EXPECT_EQ(CurrentProcState(), kProcEvent);

  Gameexe.tables.shakeZoomPattern[2].count = 1;
  Gameexe.tables.shakeZoomPattern[2].step[0] = {150, 50};
  Run(33, 0, {2});
  Frame(20);
  // The zoom is centred on the screen, at 12,8 for 24x16.
  EXPECT_EQ((std::vector<int>{PresentedShakeZoom.zoom, PresentedShakeZoom.zoomCentreX,
                              PresentedShakeZoom.zoomCentreY}),
            (std::vector<int>{150, kW / 2, kH / 2}));
  Finish();
  EXPECT_EQ(PresentedShakeZoom.zoom, 0);
}

// The replay rebuilds the banks and the mask slots that a sequence of bank commands left.
TEST_F(GrpBankCmdsTest, ReplayRebuildsBanksAndMaskSlots) {
  Run(15, 0, {3, 10, 8});
  Run(31, 0, {3, 40, 80, 120});
  Run(35, 1, {2, 2, 3, 200, 100, 50, 60});
  Run(34, 1, {4, 2, 3, 255, 0, 0, 100});
  Run(17, 0, {3, 4});
  EffectsScreenTest::Run(33, 20, 0, {Quoted("ramp"), Lit(0)});
  // Slot 1 is built from bank 3 after its pixels were changed, so a replay in another order would
  // give a different mask.
  Run(21, 0, {1, 3});
  Run(120, 0, {3, 0, 0});
  Run(121, 2, {0, 0, 9, 7, 4, 6, 4, 0, 1});
  Run(16, 0, {2});
  // Bank 2 was just freed and is listed to show that the replay does not bring it back.
  const int banks[] = {0, 2, 3, 4};
  std::vector<std::vector<std::uint32_t>> drawn;
  for (int bank : banks) drawn.push_back(BankPixels(bank));
  std::vector<std::vector<std::uint8_t>> masks;
  for (const MaskSlotRecord& slot : MaskBank) {
    const auto* p = slot.block.As<const std::uint8_t>();
    // An empty slot has a null block; the length 0 then makes an empty vector and its size is not
    // used.
    masks.emplace_back(p, p + (p != nullptr ? slot.width * slot.height : 0));
  }
  // Banks and masks are emptied first, or the comparison could pass on what the commands
  // themselves had left.
  BankFreeAll(1);
  MaskBankFreeAll();
  GrpStackReplay();
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(BankPixels(banks[i]), drawn[i]) << "bank " << banks[i];
  }
  for (int slot = 0; slot < kMaskSlotCount; ++slot) {
    const auto* p = MaskBank[slot].block.As<const std::uint8_t>();
    EXPECT_EQ(std::vector<std::uint8_t>(
                  p, p + (p != nullptr ? MaskBank[slot].width * MaskBank[slot].height : 0)),
              masks[slot])
        << "slot " << slot;
  }
}

}  // namespace
}  // namespace sf
