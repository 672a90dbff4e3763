#include "scene_effects/wipes/wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/image_decoders.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_image.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/grp_commands.h"
#include "scene_effects/recording_fakes.h"
#include "scene_effects/wipes/wipe_fades.h"
#include "shell/engine_hooks.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"

namespace sf {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::uint32_t kOld = 0xFF2040C0;
constexpr std::uint32_t kNew = 0xFFE0A010;

int Beeps = 0;

class WipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    platform::headless::Reset();
    test::EnsureBlendTables();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    Gameexe.early.screenWidth = kWidth;
    Gameexe.early.screenHeight = kHeight;
    MemAlloc(FrameBuffer.block, kWidth * kHeight * 4, "MEMWIN");
    FrameBuffer.width = kWidth;
    FrameBuffer.height = kHeight;
    RedrawMapCreate(kWidth, kHeight);
    BankInit(1);
    InstallEngineHooks();
    Beeps = 0;
    DebugMsgEngine.beep = [](int) { return ++Beeps; };
    PresentedBuffer = LastPresentedBuffer = FrameBuffer.Pixels();
    ScreenTargetMode = DirectPresentDelay = FrameRenderedFlag = 0;
    FullRedrawFlag = 1;  // the first frame composes the whole screen
    ClearTransitionWorkFields();
    GrpCommandsReset();
    AnimClock = 1000;
    SkipTransitions = ClickSkipTransition = 0;
    Fill(kBankScreen, kOld);
    BankEnsureSize(kBankScreenCopy, kWidth, kHeight);
    Fill(kBankScreenCopy, kNew);
  }
  void TearDown() override {
    test::SceneEffectsFakes = {};
    ClearTransitionWorkFields();
    BankFreeAll(1);
    RedrawMapFree();
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    MemFree(FrameBuffer.block);
    FrameBuffer = {};
    PresentedBuffer = LastPresentedBuffer = nullptr;
    ScreenTarget = {};
    ScreenTargetMode = DirectPresentDelay = FrameRenderedFlag = 0;
    FullRedrawFlag = 0;
    ResetRenderHooks();
    ResetGrpStackHooks();
    ResetImageBankHooks();
    ResetDebugMsgHooks();
    InterpreterShell = {};
    Gameexe.early = GameexeEarlyConfig{};
    SkipTransitions = ClickSkipTransition = 0;
    DebugModeFlag = 0;
    GrpCommandsReset();
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
    MemReportLeaks();
  }

  static void Fill(int bank, std::uint32_t pixel) {
    ImageBankRecord& b = ImageBank[bank];
    for (int i = 0; i < b.width * b.height; ++i) b.Pixels()[i] = pixel;
  }
  // A transition of the whole of bank 1 onto bank 0.
  static void Start(int type, int time, int level = 11) {
    WipeStart(kWidth - 1, kHeight - 1, 0, 0, 0, 0, kBankScreenCopy, kBankScreen, time, type, 0, 0,
              0, 0, 0, 0, level, 0, 0, 1);
  }
  // A transition of bank 1's rectangle from (0, 0) with effect values E1 to E4, walked to the
  // frame whose clock starts its animations.
  static void StartWith(int type, int time, int e1, int e2, int e3, int e4, int x2 = kWidth - 1,
                        int y2 = kHeight - 1, int sameBackground = 0) {
    WipeStart(0, 0, x2, y2, 0, 0, kBankScreenCopy, kBankScreen, time, type, e1, e2, e3, e4, 0, 0,
              11, sameBackground, 0, 1);
    Frame();
    Frame();
    Frame();
  }
  // The old picture back on bank 0 and the next frame composed whole.
  static void Restart() {
    Fill(kBankScreen, kOld);
    PresentedBuffer = LastPresentedBuffer = FrameBuffer.Pixels();
    ScreenTargetMode = DirectPresentDelay = FrameRenderedFlag = 0;
    FullRedrawFlag = 1;
  }
  static void RunToEnd() {
    for (int i = 0; i < 100 && CurrentProcState() != kProcEvent; ++i) Frame(50);
  }
  static const std::uint8_t* MaskBytes() { return WipeWork.mask.block.As<const std::uint8_t>(); }
  // One frame as the frame driver runs it, ms after the one before; the state it ends in.
  static int Frame(int ms = 20) {
    AnimClock += ms;
    StepProcState();
    LastPresentedBuffer = PresentedBuffer;
    return CurrentProcState();
  }
  static std::uint32_t Shown(int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(PresentedBuffer)[y * kWidth + x];
  }
  static std::uint32_t Bank0(int x, int y) { return ImageBank[0].Pixels()[y * kWidth + x]; }
};

TEST_F(WipeTest, AFadeWalksTheFourStatesFrameByFrameAndCommits) {
  Start(50, 100);
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_EQ(Frame(), kProcWaipDisp);  // rendered plainly, then set up
  EXPECT_EQ(WipeParams.done, 0);
  EXPECT_EQ(Frame(), kProcWaipStart);  // the first transition frame: still the old picture
  EXPECT_EQ(Shown(5, 5), kOld);
  EXPECT_EQ(Frame(), kProcWaip);  // the animations start from this frame
  EXPECT_EQ(Frame(50), kProcWaip);
  const std::uint32_t mid = Shown(5, 5);
  EXPECT_NE(mid, kOld);
  EXPECT_NE(mid, kNew);
  EXPECT_EQ(Bank0(5, 5), kOld);
  EXPECT_EQ(Frame(50), kProcWaip);  // the progress reached its end: done
  EXPECT_EQ(WipeParams.done, 1);
  EXPECT_EQ(Shown(5, 5), kNew);
  EXPECT_EQ(Frame(), kProcEvent);  // drawn as the new picture, then finished and popped
  EXPECT_EQ(Bank0(5, 5), kNew);
  EXPECT_EQ(ImageBank[26].block.data, nullptr);
  EXPECT_EQ(ImageBank[27].block.data, nullptr);
  EXPECT_EQ(LiveStateBlock.clockState.clockAdvanceValid, 0);  // the clock holds one frame
}

TEST_F(WipeTest, ShortCutsStillTakeTheirFramesAndCommit) {
  struct Case {
    const char* name;
    int x2, y2, time;
    bool skip, repeat;
    int frames;  // until EVENT
  };
  const Case cases[] = {
      {"narrower than 8", 6, kHeight - 1, 500, false, false, 4},
      {"skip flag", kWidth - 1, kHeight - 1, 500, true, false, 4},
      {"repeated background", kWidth - 1, kHeight - 1, 500, false, true, 4},
      {"time 0 ends on the second WAIP frame", kWidth - 1, kHeight - 1, 0, false, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(kBankScreen, kOld);
    SkipTransitions = c.skip ? 1 : 0;
    GrpTransitionSkipFlag = c.repeat ? 1 : 0;
    WipeStart(0, 0, c.x2, c.y2, 0, 0, kBankScreenCopy, kBankScreen, c.time, 50, 0, 0, 0, 0, 0, 0,
              11, 0, 0, 1);
    int frames = 0;
    while (CurrentProcState() != kProcEvent && frames < 20) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(Bank0(3, 3), kNew);
    EXPECT_EQ(GrpTransitionSkipFlag, 0);
    SkipTransitions = 0;
  }
}

TEST_F(WipeTest, ASkipMidwayEndsTheTransitionInItsFrame) {
  Start(50, 1000);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Frame(100), kProcWaip);
  EXPECT_EQ(WipeParams.done, 0);
  // The skip marks it done before the frame, which shows the new picture; the end test of that
  // frame finishes it.
  ClickSkipTransition = 1;
  EXPECT_EQ(Frame(), kProcEvent);
  EXPECT_EQ(WipeParams.done, 1);
  EXPECT_EQ(Bank0(5, 5), kNew);
}

// The finish frees the transition's banks, commits the new picture and tells each neighbour to
// commit its own side in that order, then holds the clock and drops the repeat request before
// asking for the full redraw; a transition that must not commit only frees and redraws.
TEST_F(WipeTest, TheFinishRunsItsStepsInOrder) {
  test::SceneEffectsFakeRecord& fakes = test::SceneEffectsFakes;
  const std::vector<std::string> frees = {"BankFree 26", "BankFree 27", "BankFree 31"};
  const std::string redraw = "RequestFullRedraw clock=0 skip=0";
  for (int noCommit : {0, 1}) {
    SCOPED_TRACE(noCommit);
    GrpTransitionSkipFlag = 1;  // a repeated background: four frames, the last one finishes
    WipeStart(kWidth - 1, kHeight - 1, 0, 0, 0, 0, kBankScreenCopy, kBankScreen, 100, 50, 0, 0, 0,
              0, 0, 0, 11, 0, noCommit, 1);
    Frame();
    Frame();
    Frame();
    fakes.calls.clear();
    fakes.recording = true;
    EXPECT_EQ(Frame(), kProcEvent);
    fakes.recording = false;
    std::vector<std::string> expected = frees;
    if (noCommit == 0) {
      expected.insert(expected.end(), {"GrpCopy 1->0", "HaikeiCommitNext", "FlipObjSides",
                                       "SerialPdtCommitAfterWipe", "LayerQuakeCommitTransition"});
    }
    expected.push_back(redraw);
    EXPECT_EQ(fakes.calls, expected);
  }
}

TEST_F(WipeTest, DisplayOneNeedsNoWaitUnlessTheScreenUpdatesByItself) {
  Start(1, 500);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(Bank0(5, 5), kNew);

  Fill(kBankScreen, kOld);
  LiveStateBlock.displayUpdateMode = 1;
  Start(1, 500);
  EXPECT_EQ(CurrentProcState(), kProcDisp);
  EXPECT_EQ(Bank0(5, 5), kNew);
  EXPECT_EQ(Frame(), kProcEvent);
}

TEST_F(WipeTest, UndefinedNumbersRunAsTheFadeAndAreReportedInDebugModeOnly) {
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    const int before = DebugMsgRing.count;
    Start(7, 100);
    Frame();
    EXPECT_EQ(WipeParams.type, 50);
    EXPECT_EQ(DebugMsgRing.count - before, debug);
    EXPECT_EQ(Beeps, debug);
    while (CurrentProcState() != kProcEvent) Frame(50);
  }
  // 0 and 3 become 50 without a report.
  for (int type : {0, 3}) {
    Start(type, 100);
    Frame();
    EXPECT_EQ(WipeParams.type, 50);
    while (CurrentProcState() != kProcEvent) Frame(50);
  }
  EXPECT_EQ(Beeps, 1);
}

TEST_F(WipeTest, EveryDisplayNumberFromMinusOneTo912AgainstTheUndefinedList) {
  const std::vector<std::pair<int, int>> undefined = {
      {6, 9},     {11, 14},   {19, 19},   {22, 24},   {26, 26},   {28, 29},   {32, 33},
      {41, 44},   {46, 49},   {51, 53},   {55, 60},   {66, 99},   {103, 109}, {121, 129},
      {131, 139}, {141, 149}, {151, 159}, {167, 169}, {172, 179}, {182, 184}, {188, 189},
      {192, 193}, {198, 199}, {205, 219}, {225, 229}, {235, 239}, {245, 259}, {271, 279},
      {286, 289}, {296, 299}, {304, 899}, {904, 909}, {911, 912}, {-1, -1}};
  for (int n = -1; n <= 912; ++n) {
    bool listed = false;
    for (const auto& [first, last] : undefined) listed = listed || (n >= first && n <= last);
    EXPECT_EQ(WipeTypeDefined(n), listed ? 0 : 1) << n;
  }
}

TEST_F(WipeTest, StartNormalisesClampsAndMapsBothRectangles) {
  WipeStart(40, 30, 10, 20, 5, 6, 3, 0, -50, 2, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0);
  const WipeParamsRecord& p = WipeParams;
  EXPECT_EQ((std::vector<int>{p.srcX1, p.srcY1, p.srcX2, p.srcY2}),
            (std::vector<int>{10, 20, 40, 30}));
  EXPECT_EQ((std::vector<int>{p.width, p.height, p.oldX1, p.oldY1, p.oldX2, p.oldY2}),
            (std::vector<int>{31, 11, 5, 6, 35, 16}));
  EXPECT_EQ((std::vector<int>{p.newX1, p.newY1, p.newX2, p.newY2}),
            (std::vector<int>{5, 6, 35, 16}));
  EXPECT_EQ(p.time, 0);
  EXPECT_EQ(p.level, 11);
  LiveStateBlock.procStack.count = 0;
  LiveStateBlock.procState.state = kProcEvent;
  WipeStart(0, 0, 9, 9, 0, 0, 1, 0, 10, 50, 0, 0, 0, 0, 0, 0, -7, 0, 0, 0);
  EXPECT_EQ(WipeParams.level, -1);
}

TEST_F(WipeTest, TheEffectNumberFormNeedsBank31AndCommitsNothing) {
  WipeStartEffectNo(0);
  EXPECT_EQ(CurrentProcState(), kProcEvent);  // no saved screen: nothing

  BankEnsureSize(31, kWidth, kHeight);
  Fill(31, kOld);
  Fill(kBankScreen, kNew);
  Gameexe.choices.wipe[4].displayNo = 50;
  Gameexe.choices.wipe[4].time = 40;
  WipeStartEffectNo(4);
  EXPECT_EQ(WipeParams.noCommit, 1);
  EXPECT_EQ(WipeParams.dstBank, 31);
  int frames = 0;
  while (CurrentProcState() != kProcEvent && frames++ < 20) Frame();
  EXPECT_EQ(Bank0(5, 5), kNew);
  EXPECT_EQ(ImageBank[31].block.data, nullptr);
  EXPECT_EQ(WipeParams.noCommit, 0);
  Gameexe.choices.wipe[4] = WipeEffectEntry{};
}

// The generic frame at half time over two built pictures, plain and through a tile mask with
// an offset and a shift.
TEST_F(WipeTest, BlendFrameAtHalfTimeMatchesGoldenPictures) {
  BankEnsureSize(26, kWidth, kHeight);
  BankEnsureSize(27, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ImageBank[26].Pixels()[y * kWidth + x] = 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | 0x30;
      ImageBank[27].Pixels()[y * kWidth + x] =
          0xFF000000u | 0x20 << 16 | (255 - y * 5) << 8 | (x * 4);
    }
  }
  WipeParams.oldX1 = WipeParams.newX1 = 4;
  WipeParams.oldY1 = WipeParams.newY1 = 2;
  WipeParams.oldX2 = WipeParams.newX2 = 59;
  WipeParams.oldY2 = WipeParams.newY2 = 45;
  WipeAnim[kWipeAnimAlpha].anim.current = 128;
  std::vector<std::uint32_t> surface(kWidth * kHeight, 0xFF000000u);
  DrawSurface = {surface.data(), kWidth, kHeight};
  WipeDrawBlend(0, 0, kWidth - 1, kHeight - 1);
  EXPECT_TRUE(test::MatchesGoldenPicture("wipe_blend_half", surface.data(), kWidth, kHeight));

  std::vector<std::uint8_t> mask(8 * 8);
  for (int i = 0; i < 64; ++i) mask[i] = static_cast<std::uint8_t>(i * 4);
  MemAlloc(WipeWork.mask.block, 64, "VYK_MASK");
  std::copy(mask.begin(), mask.end(), WipeWork.mask.block.As<std::uint8_t>());
  WipeWork.mask.width = WipeWork.mask.height = 8;
  WipeWork.maskOriginX = 3;
  WipeWork.softShift = 1;
  WipeWork.maskInvert = 0;
  WipeAnim[kWipeAnimAlpha].anim.current = 255;
  WipeAnim[kWipeAnimMaskOffset].anim.current = -128;
  std::fill(surface.begin(), surface.end(), 0xFF000000u);
  WipeDrawBlend(0, 0, kWidth - 1, kHeight - 1);
  EXPECT_TRUE(
      test::MatchesGoldenPicture("wipe_blend_half_masked", surface.data(), kWidth, kHeight));
  // Mask level 0 gives (0 << 1) - 128: nothing of the new picture; level 252 gives 376: all of it.
  EXPECT_EQ(surface[8 * kWidth + 11], ImageBank[26].Pixels()[8 * kWidth + 11]);
  EXPECT_EQ(surface[15 * kWidth + 10], ImageBank[27].Pixels()[15 * kWidth + 10]);
  DrawSurface = {};
}

// Each mask-shape number sets its own invert rule, the softness shift from E2 (clamped to 0..8),
// the reveal from -255 << shift, its mask size and the origin at the destination point.
TEST_F(WipeTest, MaskShapeSetUpsTakeTheirInvertRuleSoftnessAndMaskSize) {
  struct Case {
    int type, e1, e2, e3;
    int invert, shift, maskWidth, maskHeight;
  };
  const Case cases[] = {
      {110, 1, 3, 0, 0, 5, 64, 1},   // never inverted
      {111, 0, -3, 0, 1, 8, 1, 48},  // always inverted; softness below 0 acts as 0
      {61, 1, 12, 0, 1, 0, 4, 4},    // E1 = 1 inverts; above 8 acts as 8
      {61, 3, 8, 0, 0, 0, 4, 4},    {10, 3, 0, 0, 1, 8, 64, 1},   // E1 = 1 or 3 inverts
      {4, 1, 4, 5, 0, 4, 20, 4},                                  // cells of E3 x E4
      {180, 1, 0, 0, 0, 8, 64, 48}, {63, 1, 0, 0, 1, 8, 32, 32},  // tiles of 32 when E3, E4 are 0
      {100, 0, 0, 7, 0, 8, 1, 8},                                 // a tile of even(7) = 8
      {31, 1, 0, 0, 0, 8, 64, 4},                                 // rect width x 2 * 2
      {101, 0, 0, 0, 0, 8, 2, 1},   {102, 2, 0, 5, 0, 8, 10, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.e1);
    StartWith(c.type, 100, c.e1, c.e2, c.e3, 0);
    EXPECT_EQ(WipeParams.type, c.type);
    EXPECT_EQ(WipeWork.maskInvert, c.invert);
    EXPECT_EQ(WipeWork.softShift, c.shift);
    EXPECT_EQ(WipeAnim[kWipeAnimMaskOffset].start, -255 * (1 << c.shift));
    EXPECT_EQ(WipeAnim[kWipeAnimAlpha].start, 255);
    EXPECT_EQ(WipeWork.mask.width, c.maskWidth);
    EXPECT_EQ(WipeWork.mask.height, c.maskHeight);
    RunToEnd();
    EXPECT_EQ(Bank0(5, 5), kNew);
  }
}

// With softness 8 the ends of the both-ends mask (level 255) fade in over the first half and its
// middle row (level 0) over the second; with softness 0 each switches within a few ms, the first
// at the start and the last at the very end.
TEST_F(WipeTest, SoftnessSetsWhenAndHowFastEachLevelSwitches) {
  auto mixed = [](std::uint32_t pixel) { return pixel != kOld && pixel != kNew; };
  StartWith(110, 1000, 0, 8, 0, 0, kWidth - 1, 46);  // 47 rows: the middle row 23 is level 0
  EXPECT_EQ(MaskBytes()[23], 0);
  Frame(250);
  EXPECT_TRUE(mixed(Shown(5, 0)));
  EXPECT_EQ(Shown(5, 23), kOld);
  Frame(250);
  EXPECT_EQ(Shown(5, 0), kNew);
  EXPECT_EQ(Shown(5, 23), kOld);
  Frame(250);
  EXPECT_TRUE(mixed(Shown(5, 23)));
  RunToEnd();

  Restart();
  StartWith(110, 1000, 0, 0, 0, 0, kWidth - 1, 46);
  Frame(10);
  EXPECT_EQ(Shown(5, 0), kNew);
  EXPECT_EQ(Shown(5, 23), kOld);
  Frame(980);
  EXPECT_EQ(Shown(5, 23), kOld);
  EXPECT_EQ(Frame(10), kProcWaip);
  EXPECT_EQ(Shown(5, 23), kNew);
  RunToEnd();
}

// Also with time 0: the first WAIP frame still shows the old picture and ends it, the second
// shows the new one and finishes.
TEST_F(WipeTest, DisplayTwoShowsOnlyTheOldPictureUntilTheFinish) {
  for (int time : {200, 0}) {
    SCOPED_TRACE(time);
    Restart();
    StartWith(2, time, 0, 0, 0, 0);
    EXPECT_EQ(Shown(5, 5), kOld);
    if (time != 0) {
      EXPECT_EQ(Frame(100), kProcWaip);
      EXPECT_EQ(Shown(5, 5), kOld);
    }
    EXPECT_EQ(Frame(100), kProcWaip);
    EXPECT_EQ(WipeParams.done, 1);
    EXPECT_EQ(Shown(5, 5), kOld);
    EXPECT_EQ(Frame(), kProcEvent);
    EXPECT_EQ(Shown(5, 5), kNew);
    EXPECT_EQ(Bank0(5, 5), kNew);
  }
}

// Display number 54 reveals by the new picture's grey levels: the source bank's for a
// graphics command, the next background's g00 for a background show, dark first when E1 is 0;
// without a background image it is the fade 50.
TEST_F(WipeTest, TheImageMaskComesFromTheSourceBankOrTheNextBackground) {
  ImageBankRecord& source = ImageBank[kBankScreenCopy];
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      source.Pixels()[y * kWidth + x] = 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | 0x30;
    }
  }
  auto grey = [](std::uint32_t pixel) {
    return PixelGreyLevel(reinterpret_cast<const std::uint8_t*>(&pixel));
  };
  for (int e1 : {0, 1}) {
    SCOPED_TRACE(e1);
    StartWith(54, 100, e1, 2, 0, 0);
    EXPECT_EQ(WipeParams.type, 54);
    EXPECT_EQ(WipeWork.maskInvert, e1 == 0 ? 1 : 0);
    EXPECT_EQ(WipeWork.softShift, 6);
    ASSERT_EQ(WipeWork.mask.width, kWidth);
    ASSERT_EQ(WipeWork.mask.height, kHeight);
    EXPECT_EQ(MaskBytes()[0], grey(source.Pixels()[0]));
    EXPECT_EQ(MaskBytes()[30 * kWidth + 40], grey(source.Pixels()[30 * kWidth + 40]));
    RunToEnd();
  }

  // A background show: the next slot's g00 drawn at its place on the screen.
  std::vector<std::uint32_t> picture(16 * 8);
  for (int i = 0; i < 16 * 8; ++i) picture[i] = 0xFF000000u | (i * 2) << 8;
  G00Image image;
  MemAlloc(image.block, 16 * 8 * 4, "WIPE_TEST");
  std::copy(picture.begin(), picture.end(), image.block.As<std::uint32_t>());
  image.size = 16 * 8 * 4;
  image.width = 16;
  image.height = 8;
  test::SceneEffectsFakes.nextBackground = &image;
  StartWith(54, 100, 1, 0, 0, 0, kWidth - 1, kHeight - 1, 1);
  test::SceneEffectsFakes.nextBackground = nullptr;
  ASSERT_EQ(WipeParams.type, 54);
  EXPECT_EQ(MaskBytes()[3 * kWidth + 10], grey(picture[3 * 16 + 10]));
  EXPECT_EQ(MaskBytes()[20 * kWidth + 40], 0);  // outside the image
  RunToEnd();
  MemFree(image.block);

  StartWith(54, 100, 1, 0, 0, 0, kWidth - 1, kHeight - 1, 1);
  EXPECT_EQ(WipeParams.type, 50);
  EXPECT_EQ(WipeWork.mask.block.data, nullptr);
  EXPECT_EQ(WipeAnim[kWipeAnimAlpha].start, 0);
  RunToEnd();
}

TEST_F(WipeTest, AMaskThatCannotBeAllocatedMakesTheFade) {
  WipeParams = {};
  WipeParams.type = 25;
  WipeParams.width = kWidth;
  WipeParams.height = kHeight;
  WipeParams.time = 300;
  MemInjectFailures(3);
  WipeSetupMaskShape();
  EXPECT_EQ(WipeParams.type, 50);
  EXPECT_EQ(WipeWork.mask.block.data, nullptr);
  EXPECT_EQ(WipeWork.softShift, 0);
  EXPECT_EQ(WipeAnim[kWipeAnimMaskOffset].start, 0);
  EXPECT_EQ(WipeAnim[kWipeAnimAlpha].start, 0);
  EXPECT_EQ(WipeAnim[kWipeAnimAlpha].end, 255);
  EXPECT_EQ(WipeAnim[kWipeAnimAlpha].duration, 300);
}

// Whole frames at half time over two built pictures: the fade and a concentric-rectangle wipe.
TEST_F(WipeTest, FadeAndShapeWipeFramesAtHalfTimeMatchGoldenPictures) {
  auto build = [] {
    test::FillTransitionPictures(ImageBank[kBankScreen].Pixels(),
                                 ImageBank[kBankScreenCopy].Pixels(), kWidth, kHeight);
  };
  struct Case {
    const char* name;
    int type, e1, e2;
  };
  for (const Case& c :
       {Case{"wipe_frame_fade_half", 50, 0, 0}, Case{"wipe_frame_concentric_half", 25, 0, 4}}) {
    SCOPED_TRACE(c.name);
    Restart();
    build();
    StartWith(c.type, 400, c.e1, c.e2, 0, 0);
    Frame(200);
    EXPECT_TRUE(test::MatchesGoldenPicture(
        c.name, reinterpret_cast<const std::uint32_t*>(PresentedBuffer), kWidth, kHeight));
    RunToEnd();
  }
}

}  // namespace
}  // namespace sf
