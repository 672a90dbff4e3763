/*
 * Tests the channels that play media files through a platform media player, with an mp3 for sound
 * and a short movie for video. A test starts a file with PlayDshowChannel, moves virtual time with
 * Run so that the monitor pass can see the end of a pass and the fader can step, then reads the
 * position, state and level of the channel. The media files are written once for the suite and
 * shared, while the sound device is started and stopped around each test. Positions are in seconds
 * and fade times in milliseconds.
 */
#include "audio/dshow_channels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "support/sound_passes.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 44100;

// A 3-second mp3 and a one-second movie in a temporary folder, played on the headless device at
// 44.1 kHz on the virtual clock, with a monitor pass and a fader step after each 100 ms.
class DshowChannelsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by pointer so that the folder is created and removed with the suite, not with the
    // program. The tests share its files and must leave them unchanged.
    folder_ = new test::GameFolder();
    ASSERT_TRUE(test::WriteMediaFile(folder_->PathOf("tone.mp3"),
                                     {.kind = test::MediaKind::kMp3, .seconds = 3.0}));
    ASSERT_TRUE(test::WriteMediaFile(folder_->PathOf("movie.mpg"),
                                     {.kind = test::MediaKind::kMpeg, .audio = false}));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    test::StartHeadlessSound();
    ASSERT_TRUE(DsDeviceExists());
  }
  void TearDown() override { test::StopHeadlessSound(); }

  static std::string Tone() { return folder_->PathOf("tone.mp3"); }
  static std::string Movie() { return folder_->PathOf("movie.mpg"); }
  std::vector<int16_t> Run(int ms) {
    // Multiplies before dividing to keep whole frames: 100 ms gives 4410. The product fits an int
    // up to 48695 ms; the longest run here is 8000.
    return test::RunSoundPasses(clock_, kRate * ms / 1000, kRate);
  }

  test::VirtualClock clock_;
  static test::GameFolder* folder_;
};

test::GameFolder* DshowChannelsTest::folder_ = nullptr;

TEST_F(DshowChannelsTest, PassesStartsLoopStartsAndStopPositions) {
  struct Case {
    const char* what;
    int playCount;
    double start, loopStart, end;
    int runMs;
    bool playing;
    // For the 3 s tone, 4000 ms of two passes is 1.0 s into the second. A start at 1.5 s plus 200
    // ms gives 1.7 s, while one at 2.5 s begins again at 0 and gives 0.2 s. The endless case has a
    // window as wide as its loop, because each restart waits for a monitor pass.
    double posFrom, posTo;  // where a playing channel stands
  } cases[] = {
      {"two passes, in the second", 2, 0, 0, 0, 4000, true, 0.9, 1.1},
      {"two passes, then stopped", 2, 0, 0, 0, 6500, false, 0, 0},
      {"endless from the loop start", 0, 0, 1.5, 0, 8000, true, 1.5, 3.1},
      {"a stop position ends the pass", 1, 0, 0, 0.5, 700, false, 0, 0},
      {"before the stop position", 1, 0, 0, 0.5, 400, true, 0.35, 0.45},
      {"an end past the duration is the end", 1, 0, 0, 9.0, 2500, true, 2.45, 2.55},
      {"a start position", 1, 1.5, 0, 0, 200, true, 1.65, 1.75},
      {"a start in the last second starts over", 1, 2.5, 0, 0, 200, true, 0.15, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PlayDshowChannel(40, Tone().c_str(), c.playCount, 0, -1, c.start, c.loopStart, c.end),
              40);
    EXPECT_EQ(DshowActiveFlag.load(), 1);
    Run(c.runMs);
    ASSERT_EQ(IsDshowChannelPlaying(40), c.playing ? 1 : 0);
    if (c.playing) {
      const double pos = GetDshowChannelPos(40);
      EXPECT_GE(pos, c.posFrom);
      EXPECT_LE(pos, c.posTo);
    } else {
      EXPECT_EQ(GetDshowChannelPos(40), 0);
    }
    StopDshowChannelNow(40);
  }
  // The flag is not cleared by the stop itself; a pass has to run and find nothing playing.
  Run(100);
  EXPECT_EQ(DshowActiveFlag.load(), 0);
}

// The sound of a pass is the file's own decode; the second pass starts it again.
TEST_F(DshowChannelsTest, TheSecondPassSoundsAsTheFirst) {
  // The whole file decoded at the device rate, as the measure for both passes.
  const auto reference = test::ReferenceAudio(Tone(), kRate);
  ASSERT_EQ(PlayDshowChannel(32, Tone().c_str(), 2, 0, -1, 0, 0, 0), 32);
  const auto first = Run(1000);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), reference.begin()));
  Run(2500);  // into the second pass
  const auto second = Run(300);
  // The second pass begins after the monitor pass that sees the end, so it is found by search.
  const auto at = std::search(reference.begin(), reference.end(), second.begin() + 8820,
                              second.begin() + 8820 + 200);
  EXPECT_NE(at, reference.end());
}

TEST_F(DshowChannelsTest, AFadeOutStopsAtItsEndAndASecondStopIsIgnored) {
  ASSERT_EQ(PlayDshowChannel(33, Tone().c_str(), 0, 0, -1, 0, 0, 0), 33);
  Run(200);
  StopDshowChannel(33, 500);
  EXPECT_EQ(IsDshowChannelFading(33), 1);
  StopDshowChannel(33, 100);  // ignored: the first fade runs on
  // By now the ignored 100 ms fade would have ended the sound, so a channel still playing proves
  // that the 500 ms fade was kept.
  Run(300);
  EXPECT_EQ(IsDshowChannelPlaying(33), 1);
  EXPECT_GT(DshowChannels[33].layer[kLayerFade], 0);
  Run(400);
  EXPECT_EQ(IsDshowChannelPlaying(33), 0);
  // The level returns to full after the stop, or the next sound on this channel would start
  // silent.
  EXPECT_EQ(DshowChannels[33].layer[kLayerFade], 255);
}

TEST_F(DshowChannelsTest, ASoundChannelKeepsItsPlayerAVideoChannelIsReleased) {
  ASSERT_EQ(PlayDshowChannel(34, Tone().c_str(), 1, 0, -1, 0, 0, 0), 34);
  // Kept to show that playing the same file again uses the same player and does not create a
  // second one.
  const platform::MediaPlayer player = DshowChannels[34].player;
  StopDshowChannelNow(34);
  EXPECT_EQ(DshowChannels[34].state, kDshowLoaded);
  ASSERT_EQ(PlayDshowChannel(34, Tone().c_str(), 1, 0, -1, 0, 0, 0), 34);
  EXPECT_EQ(DshowChannels[34].player, player);

  // The final argument of 1 asks for video. Unlike the sound channel, which stays loaded after a
  // stop, this one must give up its player and its file name.
  ASSERT_EQ(PlayDshowChannel(kDsMovieChannel, Movie().c_str(), 1, 0, -1, 0, 0, 0, 1),
            kDsMovieChannel);
  EXPECT_EQ(IsDshowVideoShown(kDsMovieChannel), 1);
  EXPECT_EQ(IsDshowVideoShown(34), 0);
  StopDshowChannelNow(kDsMovieChannel);
  EXPECT_EQ(DshowChannels[kDsMovieChannel].state, kDshowEmpty);
  EXPECT_EQ(DshowChannels[kDsMovieChannel].player, 0);
  EXPECT_EQ(DshowChannels[kDsMovieChannel].fileName[0], '\0');
}

TEST_F(DshowChannelsTest, ChoiceCodesAndFilesThatCannotPlay) {
  // No channel is in use yet, so this failure is not for want of a free one: of the negative codes
  // tried here, playing accepts -1, which takes the first free channel from 32 up.
  EXPECT_EQ(PlayDshowChannel(-2, Tone().c_str(), 1, 0, -1, 0, 0, 0), -1);
  EXPECT_EQ(PlayDshowChannel(64, Tone().c_str(), 1, 0, -1, 0, 0, 0), -1);
  EXPECT_EQ(PlayDshowChannel(-1, Tone().c_str(), 1, 0, -1, 0, 0, 0), 32);
  EXPECT_EQ(PlayDshowChannel(-1, Tone().c_str(), 1, 0, -1, 0, 0, 0), 33);
  // The search itself does know the group codes, and -5 starts at 56. A plain number such as 3 is
  // not a code and finds nothing.
  EXPECT_EQ(FindFreeDshowChannel(-5), 56);
  EXPECT_EQ(FindFreeDshowChannel(3), -1);
  EXPECT_EQ(PlayDshowChannel(35, folder_->PathOf("missing.mp3").c_str(), 1, 0, -1, 0, 0, 0), -1);
  // A failed start must leave the channel empty, not half loaded.
  EXPECT_EQ(DshowChannels[35].state, kDshowEmpty);
  EXPECT_EQ(IsDshowChannelPlaying(35), 0);
}

TEST_F(DshowChannelsTest, AFadeInRisesFromItsStartLevel) {
  ASSERT_EQ(PlayDshowChannel(36, Tone().c_str(), 0, 1000, 0, 0, 0, 0), 36);
  EXPECT_EQ(DshowChannels[36].layer[kLayerFade], 0);
  // The attenuation must already match the silent level before a fader step has run.
  EXPECT_EQ(DshowChannels[36].attenuation, DsVolumeOfLayers(DshowChannels[36].layer));
  const auto quiet = Run(100);
  // Passes the 1000 ms fade by 200 ms in all, which leaves room for a step that lags behind the
  // clock.
  Run(1000);
  EXPECT_EQ(DshowChannels[36].layer[kLayerFade], 255);
  EXPECT_EQ(IsDshowChannelFading(36), 0);
  const auto loud = Run(100);
  auto peak = [](const std::vector<int16_t>& v) {
    int most = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : v) most = std::max(most, std::abs(static_cast<int>(s)));
    return most;
  };
  EXPECT_LT(peak(quiet) * 4, peak(loud));
}

}  // namespace
}  // namespace sf
