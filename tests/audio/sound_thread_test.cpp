// The sound thread's loop on the test's thread, its waits answered by a recording fake of the
// clock that lets the headless device play the time waited on the virtual clock: the fader steps
// every 50 ms, and the stream and media monitor passes ride on its steps, 100 ms apart while
// something plays and 300 ms apart when nothing does.
#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_fader.h"
#include "base/clocks.h"
#include "platform/audio_device.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 44100;
constexpr int kMusic = 32, kMedia = 40;
// The periods: the fader's step, a pass's while something plays and while nothing does.
constexpr std::uint32_t kStepMs = 50;
constexpr std::size_t kBusySteps = 100 / kStepMs, kIdleSteps = 300 / kStepMs;

// What the fake clock saw at each wait, after the step before it.
struct WaitSeen {
  std::uint32_t asked;  // ms from the call to the time waited for
  std::int32_t faderClock;
  int musicPos;
  double mediaPos;
  bool monitorRan;  // the monitor pass rewrote the active flag the fake set
  bool devicePaused;
};
std::vector<WaitSeen> seen;
int waitsLeft = 0;
bool markMonitor = false;

bool RecordingWait(std::uint32_t until, std::stop_token) {
  const std::uint32_t now = platform::VirtualTime();
  seen.push_back({until - now, FaderClock.load(), GetDsChannelPosBytes(kMusic),
                  DshowChannels[kMedia].currentPos, markMonitor && DshowActiveFlag.load() == 0,
                  platform::AudioIsPaused()});
  if (markMonitor) DshowActiveFlag = 1;
  platform::headless::MixAudioFrames(static_cast<int>((until - now) * kRate / 1000));
  platform::SetVirtualTime(until);
  return --waitsLeft > 0;
}

class SoundThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadlessSound();
    ASSERT_TRUE(DsDeviceExists());
    SetSoundThreadWait(RecordingWait);
    seen.clear();
    markMonitor = false;
  }
  void TearDown() override {
    SetSoundThreadWait(nullptr);
    markMonitor = false;
    DshowActiveFlag = 0;
    test::StopHeadlessSound();
  }

  // The loop for `waits` steps, the fader clock starting with it.
  void RunSteps(int waits) {
    seen.clear();
    waitsLeft = waits;
    StartSoundFaderThread();
    RunSoundThread(std::stop_token{});
  }

  test::VirtualClock clock_;
  test::GameFolder folder_;
};

TEST_F(SoundThreadTest, MusicAndAMediaStreamPlayingKeepTheFadersTheStreamsAndTheMonitorsPeriods) {
  const std::string music = folder_.PathOf("music.wav");
  folder_.AddFile("music.wav",
                  test::MakeWav(2, 16, kRate, test::PcmBytes(test::TestTone(kRate * 2, 2, kRate))));
  const std::string tone = folder_.PathOf("tone.mp3");
  ASSERT_TRUE(test::WriteMediaFile(tone, {.kind = test::MediaKind::kMp3, .seconds = 3.0}));
  ASSERT_EQ(OpenDsChannelFile(kMusic, music.c_str(), 0, -1, 0, -1), kMusic);
  PlayDsChannel(kMusic, 0, -1, 0, 0, 0, -1);
  ASSERT_EQ(PlayDshowChannel(kMedia, tone.c_str(), 0, 0, -1, 0, 0, 2.9), kMedia);

  RunSteps(24);
  ASSERT_EQ(seen.size(), 24u);
  for (std::size_t k = 1; k < seen.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "step " << k);
    EXPECT_EQ(seen[k].asked, kStepMs);
    EXPECT_EQ(seen[k].faderClock, static_cast<std::int32_t>(k * kStepMs));
    // Both passes ran in the even steps alone, each taking the position played since the last.
    const bool passed = k % kBusySteps == 0;
    EXPECT_EQ(seen[k].musicPos != seen[k - 1].musicPos, passed);
    EXPECT_EQ(seen[k].mediaPos != seen[k - 1].mediaPos, passed);
  }
  EXPECT_GT(seen.back().musicPos, 0);
  EXPECT_GT(seen.back().mediaPos, 0.9);
}

TEST_F(SoundThreadTest, WithNothingPlayingThePassesRunEveryThreeHundredMs) {
  // The monitor pass rewrites the active flag, so a flag the fake sets shows the next pass.
  markMonitor = true;
  RunSteps(24);
  for (std::size_t k = 1; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].monitorRan, k % kIdleSteps == 0) << "step " << k;
  }
  // The stream pass stops the device at the first of its passes a second or more after the
  // first idle one: 300 ms apart, that is the fifth, 1200 ms in.
  markMonitor = false;
  DshowActiveFlag = 0;
  WakeSoundDevice();
  RunSteps(30);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].devicePaused, k >= 4 * kIdleSteps) << "step " << k;
  }
}

}  // namespace
}  // namespace sf
