/*
 * Checks the frame driver one frame at a time against a clock moved by hand: how long a frame is
 * held, how far the game's two clocks step, and what the polls make of mouse, keys and focus. The
 * cases set global state such as FramePacing, FrameClocks, Input and MovieRunState, call the
 * driver and read the same globals back. Order matters throughout, because a frame is measured
 * from the reading the previous one left behind, and scripted input arrives only when the session
 * moves to its next poll.
 */
#include "shell/frame_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/cd_audio.h"
#include "audio/dshow_channels.h"
#include "audio/movie.h"
#include "base/memory.h"
#include "base/text_refresh.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/media.h"
#include "platform/window.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/window_mode.h"
#include "shell_fixture.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "text/fonts.h"

namespace sf {
namespace {

using test::ShellTest;

class FrameDriverTest : public ShellTest {
 protected:
  // One paced frame after workMs of frame work; returns the milliseconds since the last
  // frame boundary.
  std::uint32_t PacedFrame(std::uint32_t workMs) {
    // The boundary is read before the clock moves, so the result covers the work and whatever
    // PaceFrame adds to it. With the throttle off, 10 ms of work gives 11, the last one being the
    // frame's own yield.
    const std::uint32_t before = FramePacing.lastFrameBoundary;
    clock_.Advance(workMs);
    PaceFrame();
    return FramePacing.lastFrameBoundary - before;
  }

  struct ClockSteps {
    std::int32_t wait, anim;
  };
  // One paced frame whose time from the previous frame's reading is exactly elapsedMs.
  ClockSteps FrameOf(std::uint32_t elapsedMs) {
    // The target time is counted from pacingNow, the previous frame's reading, and not from the
    // current time. That frame slept after taking its reading, so a plain Advance(10) would
    // measure 11 ms, while setting the clock to pacingNow + 10 measures exactly 10.
    const std::int32_t wait = WaitClock, anim = AnimClock;
    clock_.Set(FramePacing.pacingNow + elapsedMs);
    PaceFrame();
    return {WaitClock - wait, AnimClock - anim};
  }
};

TEST_F(FrameDriverTest, ThrottleHoldsFramesToTheLevelsMultipleOfTheAverage) {
  ChooseCpuLoadLevel(4);  // twice the average frame time
  std::vector<std::uint32_t> lengths;
  // The average builds up over the ring of frame times, so the first ten lengths are not checked.
  // From then on 10 ms of work must give a frame of at least 20 ms.
  for (int i = 0; i < 25; ++i) lengths.push_back(PacedFrame(10));
  for (int i = 10; i < 25; ++i) EXPECT_GE(lengths[i], 20u) << "frame " << i;
  EXPECT_EQ(FramePacing.ringFull, 1);
  EXPECT_EQ(FramePacing.lastFrameLevel, 4);

  // A new level restarts the ring: the average is this frame's time alone.
  ChooseCpuLoadLevel(3);
  const std::uint32_t length = PacedFrame(40);
  EXPECT_EQ(FramePacing.ringFull, 0);
  EXPECT_EQ(FramePacing.ringIndex, 1);
  // The restarted ring holds one entry, so the average is that entry. If it is exactly 40, the
  // frame must last at least 40 + 10 + 20 = 70 ms, one and three quarters of the average.
  const int measured = FramePacing.frameTimeRing[0];
  EXPECT_GE(measured, 40);
  EXPECT_GE(length, static_cast<std::uint32_t>(measured + measured / 4 + measured / 2));

  // Level 0 stops the throttle: the frame is the work plus the yield.
  ChooseCpuLoadLevel(0);
  // This first frame at level 0 takes the driver out of the throttled state, shown by
  // lastFrameLevel going to -1. The length is checked on the frame after it.
  PacedFrame(10);
  EXPECT_EQ(FramePacing.lastFrameLevel, -1);
  EXPECT_EQ(PacedFrame(10), 11u);
}

TEST_F(FrameDriverTest, AStallIsLeftOutOfTheAverage) {
  ChooseCpuLoadLevel(1);
  for (int i = 0; i < 12; ++i) PacedFrame(10);
  const std::uint32_t before = PacedFrame(10);
  // ringIndex is the slot the next frame will write, so it has to be noted before the stalled
  // frame moves it on. That slot then holds 0 instead of some 300 ms, and the following frame is
  // as long as the one before the stall.
  const int slot = FramePacing.ringIndex;
  PacedFrame(300);
  EXPECT_EQ(FramePacing.frameTimeRing[slot], 0);
  EXPECT_EQ(PacedFrame(10), before);
}

TEST_F(FrameDriverTest, WaitClockTakesAStallWholeAnimClockAtMost250) {
  FrameOf(10);  // the first paced frame leaves AnimClock alone
  const ClockSteps stall = FrameOf(1000);
  EXPECT_EQ(stall.wait, 1000);
  EXPECT_EQ(stall.anim, 250);
  // The companions hold the sum over both frames: 10 + 1000 for the wait clock, and 0 + 250 for
  // the animation clock, which the first frame did not move.
  EXPECT_EQ(WaitClockCompanion, 1010);
  EXPECT_EQ(AnimClockCompanion, 250);
  EXPECT_EQ(FrameClocks.waitClockPrevious, WaitClock - 1000);
}

// A save copies the live block: after frames it holds the clocks and every bookkeeping field
// the frame driver steps them with.
TEST_F(FrameDriverTest, SavedBlockHoldsTheFrameDriversClockFields) {
  FrameOf(10);
  FrameOf(1000);
  // Set after the last paced frame because a frame would use the override up. It is written
  // through FrameClocks and read back from a copy of LiveStateBlock, which works only while
  // FrameClocks is part of that block.
  FrameClocks.clockOverride = 16;
  SavePointImage = LiveStateBlock;
  const ClockState& saved = SavePointImage.clockState;
  EXPECT_EQ(saved.waitClock, WaitClock);
  EXPECT_EQ(saved.animClock, AnimClock);
  EXPECT_EQ(saved.waitClockPrevious, WaitClock - 1000);
  EXPECT_EQ(saved.animClockPrevious, AnimClock - 250);
  EXPECT_EQ(saved.animClockStepCap, 250);
  EXPECT_EQ(saved.clockAdvanceValid, 1);
  EXPECT_EQ(saved.clockOverride, 16);
  ClearSaveStateBlock(SavePointImage);
}

TEST_F(FrameDriverTest, FirstPacedFrameDoesNotMoveAnimClock) {
  const ClockSteps first = FrameOf(16);
  EXPECT_EQ(first.wait, 16);
  EXPECT_EQ(first.anim, 0);
  // The first frame has no valid earlier step for AnimClock, so it only sets this flag. The second
  // frame finds it set and moves the clock by its full 16 ms.
  EXPECT_EQ(FrameClocks.clockAdvanceValid, 1);
  EXPECT_EQ(FrameOf(16).anim, 16);
}

TEST_F(FrameDriverTest, ClockOverrideIsOneFrameOutsideDebugModeAndFreezesTenInIt) {
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    FrameClocks.clockOverride = 0;
    // An ordinary frame comes first so that clockAdvanceValid is set. Without it AnimClock would
    // sit out the next frame and could not show the 16 of the override.
    FrameOf(10);
    FrameClocks.clockOverride = 16;  // set by a command during the game step
    const ClockSteps fixed = FrameOf(10);
    EXPECT_EQ(fixed.wait, 16);
    EXPECT_EQ(fixed.anim, 16);
    std::vector<std::int32_t> waits;
    for (int i = 0; i < 12; ++i) {
      const std::int32_t before = WaitClock;
      clock_.Advance(9);  // with the frame's 1 ms yield, 10 ms per frame
      RunFrame();
      waits.push_back(WaitClock - before);
    }
    // In debug mode the override frame is followed by ten frames in which WaitClock stands still,
    // and then time runs on at 10 ms a frame with no jump to catch up. Outside debug mode all
    // twelve frames step normally.
    const std::vector<std::int32_t> expected =
        debug ? std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10}
              : std::vector<std::int32_t>(12, 10);
    EXPECT_EQ(waits, expected) << "debug mode " << debug;
  }
}

TEST_F(FrameDriverTest, RatiosCarryTheirRemaindersAndShiftFreesOnlyTheWaitClock) {
  FrameOf(15);
  std::vector<std::int32_t> waits;
  for (int i = 0; i < 4; ++i) {
    // The divisor is set again in each pass because a ratio is dropped after one frame. Halving 15
    // gives 7 and carries 1, the next frame halves 16 into 8, and so on, so after four frames
    // nothing is left over for the cases below.
    FrameClocks.waitClockDivisor = 2;
    waits.push_back(FrameOf(15).wait);
  }
  EXPECT_EQ(waits, (std::vector<std::int32_t>{7, 8, 7, 8}));

  // A multiplier or divisor of 0 leaves that part of the ratio out, and a divisor of -1 holds the
  // clock still. The cap on AnimClock is scaled as well: 250 * 4 = 1000 lets 400 through, while
  // 250 / 4 = 62 cuts a step of 1000 / 4 = 250 down to 62.
  struct Case {
    int waitMultiplier, waitDivisor, animMultiplier, animDivisor;
    std::uint32_t elapsed;
    ClockSteps expected;
  } cases[] = {
      {3, 0, 0, 2, 10, {30, 5}},
      {0, -1, 0, -1, 10, {0, 0}},
      {0, 0, 4, 0, 100, {100, 400}},   // the cap grows with the ratio: 1000
      {0, 0, 0, 4, 1000, {1000, 62}},  // the cap shrinks with it: 62
  };
  // Every case divides exactly, so no remainder carries into the next.
  for (const Case& c : cases) {
    FrameClocks.waitClockMultiplier = c.waitMultiplier;
    FrameClocks.waitClockDivisor = c.waitDivisor;
    FrameClocks.animClockMultiplier = c.animMultiplier;
    FrameClocks.animClockDivisor = c.animDivisor;
    const ClockSteps steps = FrameOf(c.elapsed);
    EXPECT_EQ(steps.wait, c.expected.wait) << c.waitMultiplier << "/" << c.waitDivisor;
    EXPECT_EQ(steps.anim, c.expected.anim) << c.animMultiplier << "/" << c.animDivisor;
    EXPECT_EQ(FrameClocks.waitClockDivisor, 0);  // ratios last one frame
  }

  // Key 0x10 is Shift, and it counts as held only once the poll has run. Both clocks are then told
  // to stand still, yet the wait clock takes the full 20 ms.
  session_.Script("1 keydown 0x10");
  session_.NextPoll();
  FrameClocks.waitClockDivisor = FrameClocks.animClockDivisor = -1;
  const ClockSteps shifted = FrameOf(20);
  EXPECT_EQ(shifted.wait, 20);
  EXPECT_EQ(shifted.anim, 0);
}

TEST_F(FrameDriverTest, FrameEndsWithTheYieldTheLongSleepOrTheRequestedWait) {
  // A movieDevice of -1 means no movie is open. The 100 ms sleep goes before a requested wait:
  // window mode 7 with a request of 30 still takes 100, while mode 1 with the same request takes
  // 30.
  struct Case {
    int windowMode, requestedWait, movieDevice, channelActive;
    std::uint32_t expected;
  } cases[] = {
      {1, 0, -1, 0, 1},   {7, 0, -1, 0, 100},
      {1, 0, 3, 0, 100},  // a movie is open and its channel has ended
      {1, 30, 3, 1, 30},  // its channel still plays: the short sleep
      {7, 0, 3, 1, 100},  {7, 30, -1, 0, 100},
      {1, 30, -1, 0, 30},
  };
  for (const Case& c : cases) {
    test::RestoreWindowMode(c.windowMode);
    RequestFrameWait(c.requestedWait);
    MovieRunState.deviceId = c.movieDevice;
    DshowActiveFlag = c.channelActive;
    const std::uint32_t before = clock_.Now();
    PaceFrame();
    EXPECT_EQ(clock_.Now() - before, c.expected) << c.windowMode << " " << c.requestedWait;
    MovieRunState.deviceId = -1;
    DshowActiveFlag = 0;
  }
  // The last case asked for 30 ms and no new request follows, so a frame of 1 ms shows that
  // PaceFrame cleared the request.
  test::RestoreWindowMode(1);
  const std::uint32_t before = clock_.Now();
  PaceFrame();
  EXPECT_EQ(clock_.Now() - before, 1u) << "a requested wait is used once";
}

TEST_F(FrameDriverTest, APlayingVideoEndsTheFrameWhenItsNextFrameIsDue) {
  test::GameFolder folder;
  const std::string movie = folder.PathOf("movie.mpg");
  ASSERT_TRUE(test::WriteMediaFile(movie, {.kind = test::MediaKind::kMpeg, .audio = false}));
  const platform::MediaPlayer player = platform::MediaOpen(movie);
  ASSERT_NE(player, 0);
  platform::MediaSetVideoRect(player, {0, 0, 64, 48});
  ASSERT_TRUE(platform::MediaRun(player));
  MovieRunState.deviceId = kMovieOpenId;
  DshowActiveFlag = 1;
  clock_.Advance(25);
  std::vector<std::uint8_t> shown(64 * 48 * 4);
  ASSERT_TRUE(platform::MediaTakeVideoFrame(player, {shown.data(), 64, 48, 64 * 4}));
  // The video's next frame must be due before the requested 30 ms are over. Otherwise the wait
  // could end the frame by itself and the check would not show that the video cut it short.
  const int due = platform::MediaNextVideoFrameMs();
  ASSERT_GT(due, 0);
  ASSERT_LT(due, 30);
  RequestFrameWait(30);
  const std::uint32_t before = clock_.Now();
  PaceFrame();
  EXPECT_EQ(clock_.Now() - before, static_cast<std::uint32_t>(due));
  platform::MediaClose(player);
  MovieRunState.deviceId = -1;
  DshowActiveFlag = 0;
}

TEST_F(FrameDriverTest, PacingStirsTheRandomWordAndPassesOnTextRequests) {
  clock_.SetLocalTime({2001, 2, 3, 4, 13, 25, 40, 100});
  EngineRandom.mix = 0x01020304;
  RequestTextRerender();
  PaceFrame();
  // (mix + ms + ms mod 33 + hour + minute + second) << 8, with the local time of the reading
  const std::uint32_t ms = EngineRandom.milliseconds;
  EXPECT_EQ(EngineRandom.hour, 13);
  // The milliseconds are read back from EngineRandom because the driver takes them itself. The sum
  // is a 32-bit unsigned value, so the shift drops its top byte: with ms at 0, 0x01020304 + 78 =
  // 0x01020352 becomes 0x02035200.
  EXPECT_EQ(EngineRandom.mix, (0x01020304u + ms + ms % 33 + 13 + 25 + 40) << 8);
  EXPECT_EQ(FramePacing.textRerenderRequest, 0);
  EXPECT_EQ(TakeTextRefreshRequest(), 1);
  EXPECT_EQ(FrameRenderedFlag, 1);

  // A font changed in the font dialog asks the same, once.
  FrameRenderedFlag = 0;
  FontChangedFlag = 1;
  PaceFrame();
  EXPECT_EQ(FontChangedFlag, 0);
  EXPECT_EQ(TakeTextRefreshRequest(), 1);
  EXPECT_EQ(FrameRenderedFlag, 1);
}

TEST_F(FrameDriverTest, CdCloseRequestIsTakenOnlyWithItsMark) {
  // The marked request is taken and reset to 0. The plain 1 must still be there after the poll.
  for (int request : {kCdCloseRequested, 1}) {
    CdCloseRequest = request;
    PollInputAndMedia();
    EXPECT_EQ(CdCloseRequest.load(), request == kCdCloseRequested ? 0 : request);
  }
  CdCloseRequest = 0;
  EXPECT_TRUE(CdLock.try_acquire());  // the lock was given back
  CdLock.release();
}

TEST_F(FrameDriverTest, CursorOutsideStateStepsAsTheCursorLeavesAndFocusGoes) {
  // The picture is 640 wide, so x = 640 is the first position outside it. The state is 1 on the
  // first poll outside and 2 on later ones, and returning sets it to 0. Losing the focus at poll 6
  // starts the same steps although the cursor still lies inside at (639, 479).
  session_.Script(
      "1 move 10 10\n"
      "2 move 640 10\n"
      "5 move 639 479\n"
      "6 focus off\n");
  std::vector<int> states;
  for (int poll = 1; poll <= 7; ++poll) {
    session_.NextPoll();
    UpdateCursorOutside();
    states.push_back(Input.cursorOutside);
  }
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 2, 0, 1, 2}));
}

TEST_F(FrameDriverTest, ModifierKeysCountOnlyWithTheFocus) {
  // Keys 0x11 and 0x10 are Ctrl and Shift. Ctrl tells the poll of the press (1) from those where
  // it stays held (2), while Shift is just down or not. Neither key is released in the script, so
  // the zeros at poll 4 come from the lost focus.
  session_.Script(
      "1 keydown 0x11\n"
      "1 keydown 0x10\n"
      "4 focus off\n");
  std::vector<int> ctrl, shift;
  for (int poll = 1; poll <= 4; ++poll) {
    session_.NextPoll();
    UpdateModifierKeys();
    ctrl.push_back(Input.ctrlState);
    shift.push_back(Input.shiftDown);
  }
  EXPECT_EQ(ctrl, (std::vector<int>{1, 2, 2, 0}));
  EXPECT_EQ(shift, (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(FrameDriverTest, MouseMapsToGamePixelsThroughThePicture) {
  session_.Script("1 move 300 250");
  session_.NextPoll();
  // Twice the screen size, 20 and 10 pixels in from the client area's corner.
  TakeClientSize(1320, 980);
  // The picture is 1280 x 960, which leaves (1320 - 1280) / 2 = 20 and (980 - 960) / 2 = 10 pixels
  // at the edges. The mouse's y therefore becomes (250 - 10) * 480 / 960 = 120.
  TakeWindowLayout(1, 0);
  ChoosePictureFit(4, 200, 200, 0, 0);
  PlacePicture();
  MapMouseToGame();
  EXPECT_EQ(Input.clientX, 300);
  EXPECT_EQ(Input.gameMouseX, 140);  // (300 - 20) * 640 / 1280
  EXPECT_EQ(Input.gameMouseY, 120);
  // The screen size at the same corner.
  ChoosePictureFit(4, 100, 100, -50, -50);
  // Centred, a 640 x 480 picture would start at (340, 250). The offsets of -50 move it by half its
  // own size, 320 and 240, back to (20, 10). Unscaled, the mapping is then a subtraction: 300 - 20
  // = 280.
  PlacePicture();
  ASSERT_EQ(Presentation.pictureUnscaled, 1);
  MapMouseToGame();
  EXPECT_EQ(Input.gameMouseX, 280);
  EXPECT_EQ(Input.gameMouseY, 240);
}

TEST_F(FrameDriverTest, MemoryBoxesShowOnceInTheModalFrame) {
  MemStartUp();  // the warning is shown once per run of the manager
  // The limit lies 16 bytes above the base total, so the 64-byte block passes it. The second call
  // to show the boxes must add none.
  MemSetWarningSize(kMemBaseTotal + 16);
  MemBlock block;
  MemAlloc(block, 64, "TEST");
  LiveStateBlock.mouseCursorShown = 0;
  ShowPendingMemoryBoxes();
  ShowPendingMemoryBoxes();
  MemFree(block);
  // The default limit is back before the failing allocation, so the second box can come only from
  // the error.
  MemSetWarningSize(kMemDefaultWarningSize);
  MemInjectFailures(3);
  MemAlloc(block, 64, "TEST");  // fails and latches its error
  ShowPendingMemoryBoxes();
  ShowPendingMemoryBoxes();
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].captionSjis, "\x8c\x78\x8d\x90");
  EXPECT_EQ(boxes[0].textSjis.substr(0, 4), "\x8a\x6d\x95\xdb");
  EXPECT_EQ(boxes[0].owner, platform::MessageBoxOwner::kMainWindow);
  EXPECT_EQ(boxes[1].captionSjis, "MEM_ERR");
  EXPECT_NE(boxes[1].textSjis.find("TEST"), std::string::npos);
  MemStartUp();
  // mouseCursorShown was 0 before the boxes, so once they are closed the system cursor must be
  // hidden again and no modal flag left set.
  EXPECT_EQ(Input.modalBoxFlags[0] + Input.modalBoxFlags[1], 0);
  EXPECT_EQ(Input.systemCursorShown, 0);
  EXPECT_FALSE(platform::IsCursorVisible());
}

TEST_F(FrameDriverTest, MessageLoopRunsFramesUntilTheWindowCloses) {
  platform::headless::CloseAfterPolls(5);
  EXPECT_EQ(RunMessageLoop(), 0);
  // Five polls pass before the close, and the loop returns with the count at six. The valid clock
  // flag shows that frames were paced on the way.
  EXPECT_EQ(platform::headless::PollCount(), 6);
  EXPECT_EQ(FrameClocks.clockAdvanceValid, 1);
  EXPECT_EQ(Input.wheelUpCount, 0);
}

}  // namespace
}  // namespace sf
