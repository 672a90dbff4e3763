/*
 * Drives the screen fades and the copy of an image bank to the screen by setting AnimClock by hand
 * and calling the step functions directly. The fade tests put a fade in as the current proc state,
 * step it, and check what is presented or which state is current afterwards. A fade runs for 500
 * ms, and its end takes two steps: one presents the final picture, the next pops the state.
 */
#include "interpreter/waits/screen_fades.h"

#include <gtest/gtest.h>

#include <cstring>

#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/saves/save_state_block.h"
#include "render/render_fixture.h"

namespace sf::test {
namespace {

class ScreenFadesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    LiveStateBlock.procStack.count = 0;
    PushProcState(kProcEvent, nullptr);  // the state the fade returns to
    SceneTopFlag = 0;
  }
  // The proc state, its stack and SceneTopFlag are globals that outlive the test object, so they
  // are put back here for the tests that follow.
  void TearDown() override {
    LiveStateBlock.procState = ProcStateRecord{kProcEvent, {}, 0, 0};
    LiveStateBlock.procStack.count = 0;
    SceneTopFlag = 0;
    RenderTest::TearDown();
  }
  // Overwrites the current state instead of pushing one, so the kProcEvent pushed by SetUp stays
  // on the stack for the fade's pop to bring back.
  static void Enter(int state, int word0) {
    LiveStateBlock.procState = ProcStateRecord{state, {}, 0, 0};
    LiveStateBlock.procState.params.words[0] = word0;
  }
  static int State() { return CurrentProcState(); }
};

// White everywhere: a brightness b shows as 255 + b.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

TEST_F(ScreenFadesTest, FadeOutDarkensThePresentedPictureAndPopsAfterBlack) {
  Fill(0, 0xFF000000u);
  std::fill_n(reinterpret_cast<std::uint32_t*>(FrameBuffer.Pixels()), kWidth * kHeight, kWhite);
  AnimClock = 1000;
  Enter(kProcFadeOut, 0);
  StepFadeOutState();  // bank 0 takes what is on the screen
  EXPECT_EQ(ImageBank[0].Pixels()[0], kWhite);
  AnimClock = 1250;
  StepFadeOutState();
  EXPECT_EQ(PresentedBuffer, FrameBuffer.Pixels());
  // At 250 of 500 ms, 255 * 250 / 500 = 127 is taken off, and 255 - 127 = 128 = 0x80.
  EXPECT_EQ(ScreenPixel(0, 0) & 0xFFFFFF, 0x808080u);  // -127
  EXPECT_EQ(FrameRenderedFlag, 1);
  AnimClock = 1500;
  StepFadeOutState();
  EXPECT_EQ(ScreenPixel(kWidth - 1, kHeight - 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(State(), kProcFadeOut);
  // The clock stays at 1500: black has to be presented by one step before the next one may pop.
  StepFadeOutState();
  EXPECT_EQ(State(), kProcEvent);
}

TEST_F(ScreenFadesTest, FadeOutWithoutBank0EndsAtOnce) {
  BankFree(0);
  Enter(kProcFadeOut, 0);
  StepFadeOutState();
  StepFadeOutState();
  EXPECT_EQ(State(), kProcEvent);
}

TEST_F(ScreenFadesTest, FadeInBrightensTheRenderedFrameThroughBank30) {
  Fill(0, kWhite);
  AnimClock = 2000;
  Enter(kProcFadeIn, 1);
  StepFadeInState(1);
  const auto* bank30 = reinterpret_cast<const std::uint8_t*>(ImageBank[kBankFadeIn].Pixels());
  ASSERT_NE(bank30, nullptr);
  EXPECT_EQ(PresentedBuffer, bank30);
  EXPECT_EQ(ScreenPixel(0, 0) & 0xFFFFFF, 0u);
  AnimClock = 2100;
  StepFadeInState(1);
  // At 100 of 500 ms the brightness is 255 * 100 / 500 - 255 = -204, so white shows as 51 = 0x33.
  EXPECT_EQ(ScreenPixel(0, 0) & 0xFFFFFF, 0x333333u);  // -204
  AnimClock = 2500;
  StepFadeInState(1);
  EXPECT_EQ(ScreenPixel(3, 3), kWhite);
  EXPECT_EQ(SceneTopFlag, 0);
  StepFadeInState(1);
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(SceneTopFlag, 1);
  EXPECT_EQ(ImageBank[kBankFadeIn].block.handle, 0u);
  // The presented picture has left the freed bank.
  EXPECT_NE(PresentedBuffer, bank30);
  EXPECT_NE(PresentedBuffer, nullptr);
}

TEST_F(ScreenFadesTest, FadeInWithoutFadeFreesBank30AndPopsAtOnce) {
  BankEnsureSize(kBankFadeIn, kWidth, kHeight);
  // The presented picture starts inside bank 30, so freeing the bank must also move it back to
  // FrameBuffer, or it would point at freed pixels.
  PresentedBuffer = reinterpret_cast<const std::uint8_t*>(ImageBank[kBankFadeIn].Pixels());
  Enter(kProcFadeIn, 0);
  StepFadeInState(0);
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(SceneTopFlag, 1);
  EXPECT_EQ(ImageBank[kBankFadeIn].block.handle, 0u);
  EXPECT_EQ(PresentedBuffer, FrameBuffer.Pixels());
}

TEST_F(ScreenFadesTest, DrawBankToScreenCopiesAWholeBankOpaque) {
  const int pixels = FrameBuffer.width * FrameBuffer.height;
  std::memset(FrameBuffer.Pixels(), 0, static_cast<size_t>(pixels) * 4);
  BankEnsureSize(7, 4, 2);
  // The alpha is 0, so a blending copy would leave the screen black. Index 4 begins the bank's
  // second row and must land one screen row down, not at screen[4].
  for (int i = 0; i < 8; ++i) ImageBank[7].Pixels()[i] = 0x00102030u + static_cast<uint32_t>(i);

  DrawBankToScreen(33);  // no such bank
  DrawBankToScreen(8);   // no pixels
  const uint32_t* screen = FrameBuffer.block.As<uint32_t>();
  EXPECT_EQ(screen[0], 0u);

  DrawBankToScreen(7);
  EXPECT_EQ(screen[0] & 0xFFFFFFu, 0x102030u);
  EXPECT_EQ(screen[3] & 0xFFFFFFu, 0x102033u);
  EXPECT_EQ(screen[FrameBuffer.width] & 0xFFFFFFu, 0x102034u);
  EXPECT_EQ(screen[4], 0u);
}

}  // namespace
}  // namespace sf::test
