/*
 * Plays ranges of fake discs and checks the reported position, the CdAudio record, the drive's
 * volume log and the captured sound. A test inserts a disc made of track lengths and levels,
 * starts a range, and lets Run mix sound, advance the clock, step the fader and poll the drive in
 * that order. The drive and fade state are global, so the fixture closes and initialises them
 * again after a test.
 */
#include "audio/cd_audio.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "audio/ds_channels.h"
#include "audio/sound_fader.h"
#include "audio/sound_system.h"
#include "platform/cd_audio.h"
#include "platform/headless/headless.h"
#include "support/sound_passes.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

using platform::FakeCdTrack;

constexpr int kFps = platform::kCdFramesPerSecond;

FakeCdTrack Audio(int frames, int16_t level = 8000) {
  return FakeCdTrack{true, frames, {level, level}};
}
FakeCdTrack Data(int frames) { return FakeCdTrack{false, frames, {}}; }

// Fake drives on the headless device at 44.1 kHz, the CD fades on, the frame's poll and the
// fader step run every 100 ms of the virtual clock.
class CdAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadlessSound();
    InitCdAudio();
    savedFadeSwitch_ = CdAudioFadeSwitch;
    CdAudioFadeSwitch = 1;
  }
  void TearDown() override {
    CloseCdAudio();
    InitCdAudio();
    CdAudioFadeSwitch = savedFadeSwitch_;
    test::StopHeadlessSound();
  }

  void Run(int ms) {
    // 4410 frames are 100 ms at 44.1 kHz, so the sound and the clock advance together. A length
    // that is no multiple of 100 is rounded up.
    for (; ms > 0; ms -= 100) {
      platform::headless::MixAudioFrames(4410);
      clock_.Advance(100);
      SoundFaderStep();
      PollCdAudio();
    }
  }

  // The position as frames into its track, -1 when nothing plays.
  int Position(int* track = nullptr) {
    int t = 0, m = 0, s = 0, f = 0;
    if (GetCdPosition(&t, &m, &s, &f) == 0) return -1;
    if (track != nullptr) *track = t;
    return (m * 60 + s) * kFps + f;
  }

  // Each position is {track, minute, second, frame}. An empty one is all zeros, and track 0 as the
  // end means the end of the starting track.
  void Play(const int (&from)[4], const int (&loop)[4], const int (&to)[4], int looping) {
    PlayCdAudio(from, loop, to, looping, 0, -1);
  }

  test::VirtualClock clock_;
  int savedFadeSwitch_ = 0;
};

TEST_F(CdAudioTest, FindsTheDriveWithAudioTracks) {
  int drive = 0;
  EXPECT_EQ(GetCdAudioTrackCount(&drive), 0);
  EXPECT_EQ(drive, -1);

  platform::FakeCdInsert(1, {Data(100), Data(100)});
  EXPECT_EQ(GetCdAudioTrackCount(&drive), 0);
  EXPECT_EQ(drive, -1);

  platform::FakeCdInsert(3, {Data(300), Audio(200), Audio(200), Audio(200)});
  EXPECT_EQ(GetCdAudioTrackCount(&drive), 3);
  EXPECT_EQ(drive, 3);
  EXPECT_FALSE(CdAudioIsOpen()) << "a drive opened only to count is closed again";

  // With the search off only the remembered drive is tried.
  platform::FakeCdInsert(3, {Data(300)});
  // Drive 3, remembered from the count above, now holds only data. With the search off that gives
  // 0 although drive 5 has an audio track; with it on, drive 5 is found.
  platform::FakeCdInsert(5, {Audio(200)});
  SetCdNoSearch(1);
  EXPECT_EQ(GetCdAudioTrackCount(&drive), 0);
  EXPECT_EQ(drive, -1);
  SetCdNoSearch(0);
  EXPECT_EQ(GetCdAudioTrackCount(&drive), 1);
  EXPECT_EQ(drive, 5);
}

TEST_F(CdAudioTest, AnEndOfTrackZeroStopsFifteenFramesBeforeTheTrackEnds) {
  struct Case {
    int length;
    int minutes, seconds, frames;
  };
  // At 75 frames a second the first track has 13505 frames; less 15 that is 13490, or 179 seconds
  // and 65 frames, hence 2:59:65. The track of 10 frames is shorter than the margin and keeps its
  // full length.
  const Case cases[] = {
      {(3 * 60) * kFps + 5, 2, 59, 65},
      {(2 * 60) * kFps, 1, 59, 60},
      {10, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    platform::FakeCdInsert(0, {Audio(c.length)});
    InitCdAudio();
    Play({1, 0, 0, 0}, {}, {}, 0);
    EXPECT_EQ(CdAudio.to[0], 1);
    EXPECT_EQ(CdAudio.to[1], c.minutes);
    EXPECT_EQ(CdAudio.to[2], c.seconds);
    EXPECT_EQ(CdAudio.to[3], c.frames);
    CloseCdAudio();
  }

  // Heard: a two-second track plays 135 frames (1.8 s), then the unlooped range closes.
  platform::FakeCdInsert(0, {Audio(2 * kFps), Audio(kFps)});
  InitCdAudio();
  Play({1, 0, 0, 0}, {}, {}, 0);
  Run(1700);
  int track = 0;
  EXPECT_GE(Position(&track), 120);
  EXPECT_EQ(track, 1);
  Run(400);
  EXPECT_FALSE(CdAudioIsOpen());
}

// The range ends at frame 135, reached after 1.8 s, and the loop starts at frame 75. At 2.1 s the
// position is about 75 + 22 = 97; a restart from the range's start would show about 22.
TEST_F(CdAudioTest, ALoopingRangeRestartsAtItsLoopStart) {
  platform::FakeCdInsert(0, {Audio(2 * kFps)});
  Play({1, 0, 0, 0}, {1, 0, 1, 0}, {}, 1);
  Run(1700);
  EXPECT_GE(Position(), 120);
  Run(400);
  ASSERT_TRUE(CdAudioIsOpen());
  const int after = Position();
  EXPECT_GE(after, kFps);
  EXPECT_LT(after, kFps + 30);
}

TEST_F(CdAudioTest, APositionStandingForTheStallCheckRestartsTheRange) {
  platform::FakeCdInsert(0, {Audio(10 * kFps)});
  // This address counts from the start of the disc and Position from the start of the track, so
  // the stall shows as frame 75.
  platform::FakeCdStallAt(150 + kFps);  // reads fail one second into track 1
  Play({1, 0, 0, 0}, {}, {}, 1);
  Run(2000);
  EXPECT_EQ(Position(), kFps) << "the position stands where the reads failed";
  bool restarted = false;
  for (int i = 0; i < 10 && !restarted; ++i) {
    Run(100);
    restarted = Position() < kFps;
  }
  EXPECT_TRUE(restarted);
}

TEST_F(CdAudioTest, AStopFadesAtMostFifteenSecondsAndTheFadesEndClosesAtTheNextFrame) {
  platform::FakeCdInsert(0, {Audio(60 * kFps)});
  struct Case {
    int ms;
    uint32_t duration;
  };
  // INT_MIN has no positive counterpart in an int, yet it must end at the 15000 limit like 20000
  // does; -300 counts as 300.
  for (const Case c : {Case{20000, 15000}, Case{INT_MIN, 15000}, Case{-300, 300}}) {
    SCOPED_TRACE(c.ms);
    StartCdFade(255, c.ms, kLayerRequest, 0);
    EXPECT_EQ(CdAudio.fade[kLayerRequest].duration, c.duration);
  }
  CdAudio.fadeState[kLayerRequest] = 0;
  CdAudio.layer[kLayerRequest] = 255;

  Play({1, 0, 0, 0}, {}, {}, 1);
  StopCdAudio(20000);
  EXPECT_EQ(CdAudio.fadeState[kLayerFade], kDsFadingToStop);
  EXPECT_EQ(CdAudio.fade[kLayerFade].duration, 15000u);
  StopCdAudio(1000);
  EXPECT_EQ(CdAudio.fade[kLayerFade].duration, 15000u) << "a second stop is ignored";
  // With 200 ms of the 15000 left, the level is about 255 * 200 / 15000, so roughly 3.
  Run(14800);
  EXPECT_EQ(CdCloseRequest.load(), 0);
  EXPECT_GT(CdAudio.layer[kLayerFade], 0);
  Run(300);
  EXPECT_EQ(CdCloseRequest.load(), kCdCloseRequested);
  EXPECT_TRUE(CdAudioIsOpen()) << "the fader thread leaves the closing to the frame";
}

TEST_F(CdAudioTest, TheLayersScaleTheControlAndTheMixedSound) {
  platform::FakeCdInsert(0, {Audio(20 * kFps, 10000)});
  SetCdLayer(kLayerKind, 128);
  Play({1, 0, 0, 0}, {}, {}, 1);
  ASSERT_FALSE(platform::FakeCdVolumeLog().empty());
  // 65535 / 255 is 257, so the layer gives 128 * 257 = 32896.
  const int expected = 128 * 65535 / 255;
  EXPECT_EQ(platform::FakeCdVolumeLog().back(), std::make_pair(expected, expected));

  platform::headless::ClearAudioCapture();
  Run(500);
  const std::vector<int16_t> samples = platform::headless::AudioCaptureSamples();
  ASSERT_FALSE(samples.empty());
  // About 5020, with a tolerance near 52. The odd step of 997 makes the loop alternate between the
  // left and right channels.
  const double wanted = 10000.0 * expected / 65535;
  for (size_t i = samples.size() / 2; i < samples.size(); i += 997) {
    EXPECT_NEAR(samples[i], wanted, wanted * 0.01 + 2) << i;
  }

  StopCdAudio(0);
  EXPECT_EQ(platform::FakeCdVolumeLog().back(), std::make_pair(65535, 65535));
}

TEST_F(CdAudioTest, PositionsTheDiscDoesNotHoldPlayNothing) {
  platform::FakeCdInsert(0, {Audio(2 * kFps), Audio(2 * kFps)});
  const int cases[][3][4] = {
      {{3, 0, 0, 0}, {}, {3, 0, 1, 0}},   // no track 3
      {{2, 0, 5, 0}, {}, {2, 0, 6, 0}},   // past the lead-out
      {{1, 0, 1, 0}, {}, {1, 0, 0, 10}},  // an end before its start
  };
  for (const auto& c : cases) {
    Play(c[0], c[1], c[2], 0);
    EXPECT_EQ(Position(), -1);
    CloseCdAudio();
  }
  // The range holds the last second of track 1 and the first second of track 2, so 1.5 s lead half
  // a second into track 2.
  Play({1, 0, 1, 0}, {}, {2, 0, 1, 0}, 0);  // a range may span tracks
  Run(1500);
  int track = 0;
  EXPECT_GE(Position(&track), 0);
  EXPECT_EQ(track, 2);
}

TEST_F(CdAudioTest, AStopTheDriveRefusesShowsItsErrorAndStillResets) {
  platform::FakeCdInsert(0, {Audio(10 * kFps)});
  SetCdLayer(kLayerKind, 100);
  Play({1, 0, 0, 0}, {}, {}, 1);
  platform::FakeCdFailStop(true);
  // Run is not called between the two readings, so the 150 ms come from CloseCdAudio itself.
  const uint32_t before = clock_.Now();
  CloseCdAudio();
  EXPECT_EQ(clock_.Now() - before, 150u) << "the drive gets its pause after the stop";
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxes()[0].captionSjis,
            "\x82\x62\x82\x63\x82\x63\x82\x60\x92\xe2\x8e\x7e\x83\x47\x83\x89\x81\x5b");
  EXPECT_FALSE(CdAudioIsOpen());
  // The layer was 100, so 255 shows that closing went on past the failed stop.
  EXPECT_EQ(CdAudio.layer[kLayerKind], 255);
  EXPECT_EQ(platform::FakeCdVolumeLog().back(), std::make_pair(65535, 65535));
}

}  // namespace
}  // namespace sf
