#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/recording_fakes.h"
#include "scene_effects/wipes/wipe.h"
#include "shell/engine_hooks.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;
using test::Quoted;

constexpr int kW = 32;
constexpr int kH = 24;

class GrpDisplayTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    for (const char* name : {"bg_a", "bg_b"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(kW, kH, test::Picture(kW, kH, name[3] * 5)));
    }
    folder_.AddFile("G00/small.g00", test::G00Type0File(8, 6, test::Picture(8, 6, 90)));
    folder_.AddFile("G00/chr.g00", test::TranslucentG00(8, 6, 0x00C08040u));
    StartScreen(kW, kH);
    WipeEffectEntry& e = Gameexe.choices.wipe[7];
    e = WipeEffectEntry{};
    e.displayNo = 50;
    e.time = 300;
    e.last = 5;
    e.rect[2] = kW - 1;
    e.rect[3] = kH - 1;
    for (int i = 0; i < 6; ++i) e.effect[i] = i + 1;
  }
  void TearDown() override {
    Gameexe.choices.wipe[7] = WipeEffectEntry{};
    EffectsScreenTest::TearDown();
  }

  static void Run(int opcode, int overload, const std::vector<std::string>& params) {
    EffectsScreenTest::Run(33, opcode, overload, params);
  }
  static std::vector<std::string> Ints(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back(Lit(v));
    return out;
  }
  static const GrpStackEntry& Last() { return GrpStackEntries[GrpStackCount - 1]; }
  // What the replay of the whole stack builds in empty banks is what the commands left.
  static void ExpectReplayRebuildsBank0(const char* after) {
    const std::vector<std::uint32_t> shown = BankPixels(kBankScreen);
    BankFreeAll(1);
    GrpStackReplay();
    EXPECT_EQ(BankPixels(kBankScreen), shown) << "after " << after;
  }
};

// Every overload of the four kinds takes its effect record from entry 7 with what it replaces,
// or all of it from the parameters; the transition and the recorded entry show it.
TEST_F(GrpDisplayTest, OverloadsOfTheFourKindsBuildTheEffectRecord) {
  struct Kind {
    int opcode;
    std::string first;
  };
  const Kind kinds[] = {
      {72, Lit(1)}, {73, Quoted("bg_a")}, {74, Quoted("chr")}, {76, Quoted("bg_b")}};
  struct Overload {
    std::vector<int> params;
    int x1, y1, x2, y2, dx, dy, alpha, time, type, level, e1;
  };
  const Overload overloads[] = {
      {{7}, 0, 0, kW - 1, kH - 1, 0, 0, 255, 300, 50, 5, 1},
      {{7, 128}, 0, 0, kW - 1, kH - 1, 0, 0, 128, 300, 50, 5, 1},
      {{7, 6, 5, 1, 2, 4, 3}, 6, 5, 1, 2, 4, 3, 255, 300, 50, 5, 1},
      {{7, 1, 2, 6, 5, 4, 3, 100}, 1, 2, 6, 5, 4, 3, 100, 300, 50, 5, 1},
      {{1, 2, 6, 5, 4, 3, 250, 51, 9, 8, 7, 6, 5, 4, 0, 3}, 1, 2, 6, 5, 4, 3, 255, 250, 51, 3, 9},
  };
  for (const Kind& kind : kinds) {
    for (int overload = 0; overload < 5; ++overload) {
      SCOPED_TRACE("opcode " + std::to_string(kind.opcode) + " overload " +
                   std::to_string(overload));
      const Overload& o = overloads[overload];
      std::vector<std::string> params = {kind.first};
      for (int v : o.params) params.push_back(Lit(v));
      const int before = GrpStackCount;
      Run(kind.opcode, overload, params);
      // An opaque BG over the whole screen starts a new stack.
      const bool init = kind.opcode == 73 && overload == 0;
      ASSERT_EQ(GrpStackCount, init ? 1 : before + 1);
      const GrpStackEntry& e = Last();
      EXPECT_EQ(e.opcode, kind.opcode);
      EXPECT_EQ(std::vector<int>({e.rect2X1, e.rect2Y1, e.rect2X2, e.rect2Y2, e.dstX, e.dstY}),
                std::vector<int>({o.x1, o.y1, o.x2, o.y2, o.dx, o.dy}));
      // Bank 1 is always shown whole, as opaque.
      EXPECT_EQ(e.alpha, kind.opcode == 72 ? 255 : o.alpha);
      EXPECT_EQ(WipeParams.time, o.time);
      EXPECT_EQ(WipeParams.type, o.type);
      EXPECT_EQ(WipeParams.level, o.level);
      EXPECT_EQ(WipeParams.effect[0], o.e1);
      // Only a picture loaded whole is shown from where it lies; the others are placed at dx, dy.
      const bool whole = e.wholeFlag != 0;
      EXPECT_EQ(whole, kind.opcode == 72 || (kind.opcode != 74 && overload <= 1 && o.alpha == 255));
      const int px = whole ? std::min(o.x1, o.x2) : o.dx;
      const int py = whole ? std::min(o.y1, o.y2) : o.dy;
      EXPECT_EQ(WipeParams.srcX1, px);
      EXPECT_EQ(WipeParams.srcY1, py);
      EXPECT_EQ(WipeParams.srcX2 - WipeParams.srcX1, std::abs(o.x2 - o.x1));
      EXPECT_EQ(WipeParams.srcBank, kBankScreenCopy);
      Finish();
      ExpectReplayRebuildsBank0(("opcode " + std::to_string(kind.opcode)).c_str());
    }
  }
}

// The timed forms put a time after the entry number (-1 keeps the entry's) and are recorded
// without the time; an alpha outside 1..254 is opaque; a size form of width 0 is one column.
TEST_F(GrpDisplayTest, TimeFormsAlphaClampAndSizeForms) {
  Run(83, 0, Named("bg_a", {7, 500}));
  EXPECT_EQ(WipeParams.time, 500);
  EXPECT_EQ(Last().opcode, 73);
  Finish();
  Run(1066, 2, Named("bg_b", {7, -1, 2, 3, 0, 4, 5, 6}));
  EXPECT_EQ(WipeParams.time, 300);
  EXPECT_EQ(Last().opcode, 1056);
  EXPECT_EQ(Last().rect2X2, 2);  // one column
  EXPECT_EQ(Last().rect2Y2, 6);
  EXPECT_EQ(WipeParams.width, 1);
  Finish();
  for (int alpha : {0, 300, -4}) {
    Run(76, 1, Named("bg_a", {7, alpha}));
    EXPECT_EQ(Last().alpha, 255);
    EXPECT_EQ(Last().wholeFlag, 1);
    Finish();
  }
  ExpectReplayRebuildsBank0("the timed and size forms");
}

// "???" is the last BG with its tone; without one, and for any other "?" name, bank 1 is shown
// as it is. A tone option is cut from the name; a bare name takes the kind's assigned curve.
TEST_F(GrpDisplayTest, RememberedBackgroundAndToneOptions) {
  FillBank(kBankScreenCopy, kW, kH, 77);
  const std::vector<std::uint32_t> kept = BankPixels(kBankScreenCopy);
  Run(73, 0, Named("???", {7}));
  EXPECT_EQ(BankPixels(kBankScreenCopy), kept);
  EXPECT_EQ(Last().repeatFlag, 0);
  EXPECT_STREQ(Last().text1, "???");
  Finish();
  EXPECT_EQ(BankPixels(kBankScreen), kept);

  Run(73, 0, Named("bg_a?3", {7}));
  EXPECT_STREQ(Last().text1, "bg_a");
  EXPECT_EQ(Last().tone, 3);
  EXPECT_STREQ(LiveStateBlock.lastBgName, "BG_A");
  EXPECT_EQ(LiveStateBlock.lastBgTone, 3);
  Finish();
  const std::vector<std::uint32_t> bgA = BankPixels(kBankScreen);

  FillBank(kBankScreenCopy, kW, kH, 5);
  for (int opcode : {73, 76}) {
    Run(opcode, 0, Named("???", {7}));
    EXPECT_EQ(Last().repeatFlag, 1);
    EXPECT_STREQ(Last().text1, "BG_A");
    EXPECT_EQ(Last().tone, 3);
    Finish();
    EXPECT_EQ(BankPixels(kBankScreen), bgA);
  }
  Run(74, 0, Named("???", {7}));  // a CHR never takes the last BG
  EXPECT_EQ(Last().repeatFlag, 0);
  Finish();

  LiveStateBlock.toneCurveAssign[0][0] = 1;
  LiveStateBlock.toneCurveAssign[0][1] = 12;
  LiveStateBlock.toneCurveAssign[1][0] = 1;
  LiveStateBlock.toneCurveAssign[1][1] = 14;
  Run(76, 0, Named("bg_b", {7}));
  EXPECT_EQ(Last().tone, 12);
  Finish();
  Run(74, 0, Named("chr", {7}));
  EXPECT_EQ(Last().tone, 14);
  Finish();
}

// The same BG again skips its animation only while all six conditions hold; a different tone
// shows it again.
TEST_F(GrpDisplayTest, RepeatedBackgroundIsSkippedOnlyWhenAllConditionsHold) {
  test::SceneEffectsFakeRecord& fakes = test::SceneEffectsFakes;
  struct Case {
    const char* second;
    int* answer;  // the neighbour's answer turned to 1, or none
    bool skipped;
  };
  const Case cases[] = {
      {"BG_A", nullptr, true},
      {"bg_a?4", nullptr, false},
      {"bg_b", nullptr, false},
      {"bg_a", &fakes.savePointBlocked, false},
      {"bg_a", &fakes.windowHide, false},
      {"bg_a", &fakes.serialLive, false},
      {"bg_a", &fakes.objWipeChange, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    GrpForgetShownBg();
    Run(73, 0, Named("bg_a", {7}));
    EXPECT_EQ(GrpTransitionSkipFlag, 0);
    Finish();
    if (c.answer != nullptr) *c.answer = 1;
    Run(73, 0, Named(c.second, {7}));
    EXPECT_EQ(GrpTransitionSkipFlag, c.skipped ? 1 : 0);
    EXPECT_EQ(GrpStackCount, 1);  // a whole-screen BG starts a new stack either way
    // A skipped transition ends in the frames of its states, without animating.
    EXPECT_EQ(Finish() < 10, c.skipped);
    fakes = {};
  }
}

// Only an opaque BG covering the screen starts a new graphics stack; GRP, a translucent or a
// smaller BG draw over what the stack holds.
TEST_F(GrpDisplayTest, OnlyAnOpaqueWholeScreenBackgroundInitialisesTheStack) {
  struct Case {
    int opcode, overload;
    std::vector<int> params;
    bool init;
  };
  const Case cases[] = {
      {76, 0, {7}, false},
      {73, 1, {7, 100}, false},
      {1073 - 20, 2, {7, 0, 0, 8, 6, 0, 0}, false},
      {73, 2, {7, 0, 0, kW - 1, kH - 1, 1, 0}, false},
      {73, 0, {7}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    Run(70, 0, Named("small", {2}));
    const int before = GrpStackCount;
    std::vector<std::string> params = {Quoted("bg_a")};
    for (int v : c.params) params.push_back(Lit(v));
    Run(c.opcode, c.overload, params);
    EXPECT_EQ(GrpStackCount, c.init ? 1 : before + 1);
    EXPECT_EQ(ImageBank[2].block.data == nullptr, c.init);
    EXPECT_EQ(LiveStateBlock.lastBgName[0] != '\0', c.init);
    Finish();
  }
}

// WAIP shows bank 1 directly whatever the alpha; another bank with an alpha is blended over a
// copy of the screen in bank 1; a bank outside the user banks does nothing.
TEST_F(GrpDisplayTest, WaipOpaqueTranslucentAndRefusedBanks) {
  Run(73, 0, Named("bg_a", {7}));
  Finish();
  Run(70, 0, Named("bg_b", {1}));
  Run(72, 1, Ints({1, 7, 128}));
  EXPECT_EQ(WipeParams.srcBank, kBankScreenCopy);
  EXPECT_EQ(Last().alpha, 255);
  EXPECT_EQ(Last().wholeFlag, 1);
  Finish();
  EXPECT_EQ(BankPixels(kBankScreen), BankPixels(kBankScreenCopy));

  Run(70, 0, Named("small", {3}));
  const std::vector<std::uint32_t> screen = BankPixels(kBankScreen);
  Run(72, 3, Ints({3, 7, 1, 1, 4, 3, 10, 12, 128}));
  EXPECT_EQ(WipeParams.srcBank, kBankScreenCopy);
  EXPECT_EQ(
      std::vector<int>({WipeParams.srcX1, WipeParams.srcY1, WipeParams.srcX2, WipeParams.srcY2}),
      std::vector<int>({10, 12, 13, 14}));
  EXPECT_EQ(Last().waipBank, 3);
  EXPECT_EQ(Last().wholeFlag, 0);
  EXPECT_EQ(Last().alpha, 128);
  // Outside the placed rectangle bank 1 is the screen; inside, bank 3 blended at half.
  const std::uint32_t* bank1 = ImageBank[kBankScreenCopy].Pixels();
  EXPECT_EQ(bank1[0], screen[0]);
  const std::uint32_t under = screen[12 * kW + 10];
  const std::uint32_t over = ImageBank[3].Pixels()[1 * ImageBank[3].width + 1];
  const std::uint32_t blended = bank1[12 * kW + 10];
  EXPECT_NE(blended, under);
  EXPECT_NE(blended, over);
  Finish();
  ExpectReplayRebuildsBank0("a translucent WAIP");

  const int count = GrpStackCount;
  for (int bank : {40, 16, -1}) {
    Run(72, 1, Ints({bank, 7, 128}));
    Run(72, 0, Ints({bank, 7}));
  }
  EXPECT_EQ(GrpStackCount, count);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

// PDTEXPAND: overload 0, and 1 with an opaque alpha, load the file whole (the bank takes its
// size); a translucent alpha blends into the bank as it is; the CHR form never resizes.
TEST_F(GrpDisplayTest, PdtExpandWholeFlagRule) {
  struct Case {
    int opcode, overload, alpha;
    int whole, width;
  };
  const Case cases[] = {
      {70, 0, 0, 1, 8},    {70, 1, 255, 1, 8}, {70, 1, 0, 1, 8},
      {70, 1, 254, 0, 16}, {71, 0, 0, 1, 16},  {1050, 1, 300, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.opcode) + " alpha " + std::to_string(c.alpha));
    FillBank(2, 16, 16, 40);
    const std::uint32_t corner = ImageBank[2].Pixels()[0];
    Run(c.opcode, c.overload, c.overload == 0 ? Named("small", {2}) : Named("small", {2, c.alpha}));
    EXPECT_EQ(ImageBank[2].width, c.width);
    EXPECT_EQ(Last().wholeFlag, c.whole);
    EXPECT_EQ(std::vector<int>({Last().srcX2, Last().srcY2}), std::vector<int>({7, 5}));
    if (c.width == 16) {
      EXPECT_NE(ImageBank[2].Pixels()[0], corner);
    }
    const std::vector<std::uint32_t> built = BankPixels(2);
    BankFreeAll(1);
    FillBank(2, 16, 16, 40);
    GrpStackReplay();
    EXPECT_EQ(BankPixels(2), built);
    GrpStackInit(0);
  }
  // A size form of width and height 0 draws one pixel.
  FillBank(2, 16, 16, 40);
  const std::vector<std::uint32_t> before = BankPixels(2);
  Run(1050, 2, Named("small", {2, 3, 2, 0, 0, 5, 6}));
  const std::vector<std::uint32_t> after = BankPixels(2);
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
  EXPECT_EQ(changed, 1);
  EXPECT_NE(after[6 * 16 + 5], before[6 * 16 + 5]);
}

// A bank outside 0..15 draws and records nothing; a missing file is reported and recorded, so a
// replay tries it again; a command of an overload without parameters does nothing.
TEST_F(GrpDisplayTest, RefusedBanksMissingFilesAndUnusedOverloads) {
  for (int bank : {16, -1}) {
    Run(70, 0, Named("small", {bank}));
    Run(30, 0, Named("abc", {0, 0, bank, 16, 255, 255, 255}));
  }
  EXPECT_EQ(GrpStackCount, 0);
  EXPECT_EQ(ImageBank[16].block.data, nullptr);
  FileErrorBoxCount = 0;
  Run(70, 2, Named("gone", {2, 0, 0, 3, 3, 0, 0}));
  EXPECT_GT(FileErrorBoxCount, 0);
  EXPECT_EQ(GrpStackCount, 1);
  EXPECT_STREQ(Last().text1, "gone");
  for (int opcode : {70, 30, 73, 72}) Run(opcode, 7, Ints({1, 2, 3}));
  EXPECT_EQ(GrpStackCount, 1);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  // A name longer than the entry's field is cut whole characters short of it.
  const std::string longName = std::string(34, 'a') + "\x82\xa0" + "bc";
  Run(70, 2, Named(longName.c_str(), {2, 0, 0, 3, 3, 0, 0}));
  EXPECT_EQ(std::string(Last().text1), std::string(34, 'a'));
}

// KANJI: a text is recorded in pieces of at most 73 bytes (37 + 36) without splitting a
// character, each starting where the one before left the pen; shadow mode 5 draws no shadow.
TEST_F(GrpDisplayTest, KanjiPiecesAndShadowMode) {
  static int shadows, glyphs;
  shadows = glyphs = 0;
  GrpBankOpsEngine.drawGlyph = [](std::uint32_t*, std::uint32_t*, int, int, int, int, int,
                                  const std::uint8_t*, const std::uint8_t* shadow,
                                  const std::uint8_t*, const std::uint8_t*, int) {
    ++glyphs;
    shadows += shadow != nullptr ? 1 : 0;
    return 1;
  };
  Run(30, 0, Named(std::string(100, 'x').c_str(), {10, 4, 2, 16, 1, 2, 3}));
  ASSERT_EQ(GrpStackCount, 2);
  EXPECT_EQ(std::strlen(GrpStackEntries[0].text1), 37u);
  EXPECT_EQ(std::strlen(GrpStackEntries[0].text2), 36u);
  EXPECT_EQ(std::strlen(GrpStackEntries[1].text1), 27u);
  EXPECT_EQ(GrpStackEntries[1].text2[0], '\0');
  EXPECT_EQ(GrpStackEntries[0].dstX, 10);
  EXPECT_EQ(GrpStackEntries[1].dstX, 10 + 73 * 8);
  EXPECT_EQ(glyphs, 100);
  EXPECT_EQ(shadows, 0);

  GrpStackInit(0);
  const std::string split = std::string(72, 'y') + "\x82\xa0" + "z";
  Run(30, 0, Named(split.c_str(), {0, 0, 2, 16, 1, 2, 3}));
  ASSERT_EQ(GrpStackCount, 2);
  EXPECT_EQ(std::strlen(GrpStackEntries[0].text1) + std::strlen(GrpStackEntries[0].text2), 72u);
  EXPECT_EQ(std::string(GrpStackEntries[1].text1), "\x82\xa0z");

  GrpStackInit(0);
  glyphs = 0;
  Run(30, 2, Named("ab", {0, 0, 2, 16, 1, 2, 3, 9, 9, 9, 5}));
  Run(30, 2, Named("ab", {0, 0, 2, 16, 1, 2, 3, 9, 9, 9, 2}));
  EXPECT_EQ(glyphs, 4);
  EXPECT_EQ(shadows, 2);
  EXPECT_EQ(GrpStackEntries[0].shadowFlag, 0);
}

// A whole-screen BG through the fade over 500 ms: the frames at 0, 250 and 500 ms.
TEST_F(GrpDisplayTest, BackgroundThroughAFadeMatchesGoldenFrames) {
  StopScreen();
  constexpr int kBigW = 640, kBigH = 480;
  std::vector<std::uint32_t> picture(kBigW * kBigH);
  for (int y = 0; y < kBigH; ++y) {
    for (int x = 0; x < kBigW; ++x) {
      // Blocks of 40 pixels in colours of their own, so the file and the goldens stay small.
      const std::uint32_t bx = x / 40, by = y / 40;
      picture[y * kBigW + x] = 0xFF000000u | (bx * 16) << 16 | (by * 21) << 8 | ((bx + by) * 9);
    }
  }
  folder_.AddFile("G00/big.g00", test::G00Type0File(kBigW, kBigH, picture));
  StartScreen(kBigW, kBigH);
  WipeEffectEntry& e = Gameexe.choices.wipe[7];
  e.rect[2] = kBigW - 1;
  e.rect[3] = kBigH - 1;
  Run(83, 0, Named("big", {7, 500}));
  EXPECT_EQ(Frame(), kProcWaipDisp);
  EXPECT_EQ(Frame(), kProcWaipStart);
  EXPECT_EQ(Frame(), kProcWaip);  // the fade starts at this frame
  EXPECT_TRUE(test::MatchesGoldenPicture("grp_bg_fade_0ms", Shown(), kBigW, kBigH));
  EXPECT_EQ(Frame(250), kProcWaip);
  EXPECT_TRUE(test::MatchesGoldenPicture("grp_bg_fade_250ms", Shown(), kBigW, kBigH));
  Frame(250);
  EXPECT_TRUE(test::MatchesGoldenPicture("grp_bg_fade_500ms", Shown(), kBigW, kBigH));
  Finish();
  EXPECT_EQ(BankPixels(kBankScreen), picture);
}

}  // namespace
}  // namespace sf
