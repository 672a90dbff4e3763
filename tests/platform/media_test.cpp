#include "platform/media.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/media_writers.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf::platform {
namespace {

namespace fs = std::filesystem;
using test::MediaKind;
using test::MediaSpec;

constexpr AudioFormat kDevice{44100, 16, 2};

// The fixtures are encoded once for the whole program: a second of mp3, and short movies in
// each container with an odd frame size, so the conversion has to scale.
class MediaTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("sunfable_media_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    ASSERT_TRUE(test::WriteMediaFile(Path("tone.mp3"), {.kind = MediaKind::kMp3}));
    ASSERT_TRUE(test::WriteMediaFile(Path("movie.mpg"), {.kind = MediaKind::kMpeg}));
    ASSERT_TRUE(test::WriteMediaFile(Path("movie.wmv"), {.kind = MediaKind::kAsf}));
    ASSERT_TRUE(test::WriteMediaFile(Path("movie.avi"), {.kind = MediaKind::kAvi}));
    ASSERT_TRUE(
        test::WriteMediaFile(Path("silent.mpg"), {.kind = MediaKind::kMpeg, .audio = false}));
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }
  static std::string Path(const char* name) { return (folder_ / name).string(); }

  void SetUp() override {
    ForceBackend(Backend::kHeadless);
    headless::ResetAudio();
    ASSERT_TRUE(AudioOpen(kDevice));
  }
  void TearDown() override {
    MediaCloseAll();
    headless::ResetAudio();
  }

  // Mixes the next ms of sound into the capture.
  static void Mix(int ms) { headless::MixAudioFrames(kDevice.rate * ms / 1000); }

  test::VirtualClock clock_;
  static fs::path folder_;
};

fs::path MediaTest::folder_;

TEST_F(MediaTest, RefusesWhatItMustNotPlay) {
  std::ofstream(Path("text.mpg")) << "not a movie at all, only some words in a file";
  {
    std::ofstream wav(Path("tone.wav"), std::ios::binary);
    const auto bytes = test::MakeWav(2, 16, 22050, test::PcmBytes(test::TestTone(2205, 2, 22050)));
    wav.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A WAV file decodes fine with ffmpeg, but its demuxer is not one of the four.
  for (const char* name : {"missing.mp3", "text.mpg", "tone.wav"}) {
    EXPECT_EQ(MediaOpen(Path(name)), 0) << name;
  }
  EXPECT_EQ(MediaDuration(0), 0);
  EXPECT_EQ(MediaPosition(7), -1);
  EXPECT_FALSE(MediaRun(65));
}

// The mixed sound of an mp3 is ffmpeg's own decode resampled to the device, sample for sample;
// at the end it completes once and stands at the end until it seeks.
TEST_F(MediaTest, Mp3PlaysAsDecodedThenCompletesAndLoopsBySeeking) {
  const MediaPlayer player = MediaOpen(Path("tone.mp3"));
  ASSERT_NE(player, 0);
  EXPECT_TRUE(MediaHasAudio(player));
  EXPECT_FALSE(MediaHasVideo(player));
  EXPECT_NEAR(MediaDuration(player), 1.0, 0.1);
  const std::vector<std::int16_t> reference = test::ReferenceAudio(Path("tone.mp3"), kDevice.rate);
  ASSERT_GT(reference.size(), 80000u);

  ASSERT_TRUE(MediaRun(player));
  Mix(500);
  EXPECT_NEAR(MediaPosition(player), 0.5, 1e-6);
  EXPECT_EQ(MediaPollEvent(player), MediaEvent::kNone);
  Mix(1000);
  const std::vector<std::int16_t> mixed = headless::AudioCaptureSamples();
  ASSERT_GE(mixed.size(), reference.size());
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), mixed.begin()));
  EXPECT_EQ(MediaPollEvent(player), MediaEvent::kComplete);
  EXPECT_EQ(MediaPollEvent(player), MediaEvent::kNone);
  EXPECT_DOUBLE_EQ(MediaPosition(player), MediaDuration(player));
  EXPECT_TRUE(MediaIsRunning(player));

  // Seeking plays on from there; a stopped player holds its position and mixes nothing.
  ASSERT_TRUE(MediaSeek(player, 0.25));
  headless::ClearAudioCapture();
  Mix(100);
  EXPECT_NEAR(MediaPosition(player), 0.35, 1e-6);
  const auto again = headless::AudioCaptureSamples();
  EXPECT_NE(std::count(again.begin(), again.end(), 0), static_cast<long>(again.size()));
  MediaStop(player);
  headless::ClearAudioCapture();
  Mix(100);
  EXPECT_NEAR(MediaPosition(player), 0.35, 1e-6);
  const auto stopped = headless::AudioCaptureSamples();
  EXPECT_EQ(std::count(stopped.begin(), stopped.end(), 0), static_cast<long>(stopped.size()));
}

// Longer than the sound queue holds: its writes wrap around the ring's end, sample for sample.
TEST_F(MediaTest, LongMp3PlaysAsDecodedAcrossTheQueueWrap) {
  ASSERT_TRUE(test::WriteMediaFile(Path("long.mp3"), {.kind = MediaKind::kMp3, .seconds = 6}));
  const MediaPlayer player = MediaOpen(Path("long.mp3"));
  ASSERT_NE(player, 0);
  const std::vector<std::int16_t> reference = test::ReferenceAudio(Path("long.mp3"), kDevice.rate);
  ASSERT_GT(reference.size(), 5u * kDevice.rate * 2);
  ASSERT_TRUE(MediaRun(player));
  for (int piece = 0; piece < 65; ++piece) Mix(100);
  const std::vector<std::int16_t> mixed = headless::AudioCaptureSamples();
  ASSERT_GE(mixed.size(), reference.size());
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), mixed.begin()));
}

TEST_F(MediaTest, VolumeScalesTheMixAndSilentIsSilence) {
  const MediaPlayer player = MediaOpen(Path("tone.mp3"));
  ASSERT_NE(player, 0);
  MediaSetVolume(player, kAudioVolumeSilent - 500);
  ASSERT_TRUE(MediaRun(player));
  Mix(300);
  const auto silent = headless::AudioCaptureSamples();
  EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), static_cast<long>(silent.size()));
  MediaSetVolume(player, -600);  // about half
  headless::ClearAudioCapture();
  Mix(300);
  const auto reference = test::ReferenceAudio(Path("tone.mp3"), kDevice.rate);
  const auto half = headless::AudioCaptureSamples();
  const std::int32_t gain = GainOfVolume(-600);
  for (size_t i = 0; i < half.size(); ++i) {
    ASSERT_EQ(half[i], (reference[i + 300 * 441 / 10 * 2] * gain) >> 16) << i;
  }
}

// The frame taken at a time is ffmpeg's own decode of the frame due then, converted to the
// asked size, in each container and on both clocks.
TEST_F(MediaTest, VideoFrameDueByTheClockEqualsTheReferenceDecode) {
  struct Case {
    const char* name;
    bool withDevice;
    int ms;
  } cases[] = {{"movie.mpg", true, 500},
               {"movie.wmv", true, 330},
               {"movie.avi", true, 760},
               {"movie.mpg", false, 440},
               {"silent.mpg", true, 620}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.withDevice ? " with" : " without")
                                    << " a device at " << c.ms << " ms");
    if (!c.withDevice) AudioClose();
    const MediaPlayer player = MediaOpen(Path(c.name));
    ASSERT_NE(player, 0);
    ASSERT_TRUE(MediaHasVideo(player));
    ASSERT_TRUE(MediaRun(player));
    if (c.withDevice && MediaHasAudio(player)) {
      Mix(c.ms);
    } else {
      clock_.Advance(static_cast<std::uint32_t>(c.ms));
    }
    const double at = MediaPosition(player);
    EXPECT_NEAR(at, c.ms / 1000.0, 1e-6);
    std::vector<std::uint8_t> pixels(100 * 70 * 4);
    ASSERT_TRUE(MediaTakeVideoFrame(player, {pixels.data(), 100, 70, 400}));
    EXPECT_EQ(pixels, test::ReferenceVideoFrame(Path(c.name), at, 100, 70));
    MediaClose(player);
    if (!c.withDevice) {
      ASSERT_TRUE(AudioOpen(kDevice));
    }
  }
}

// The video lands in its rectangle of the picture, scaled to it and cut where it reaches past
// the picture; the rest of the picture is left as it was.
TEST_F(MediaTest, DrawsVideoIntoItsRectangleCutToThePicture) {
  const MediaPlayer player = MediaOpen(Path("silent.mpg"));
  ASSERT_NE(player, 0);
  ASSERT_TRUE(MediaRun(player));
  clock_.Advance(200);
  constexpr int kW = 120, kH = 90;
  std::vector<std::uint8_t> picture(kW * kH * 4, 0x11);
  MediaSetVideoRect(player, Rect{80, 50, 60, 50});
  DrawMediaVideo({picture.data(), kW, kH, kW * 4});
  const auto frame = test::ReferenceVideoFrame(Path("silent.mpg"), 0.2, 60, 50);
  ASSERT_FALSE(frame.empty());
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 80 && y >= 50;
      for (int b = 0; b < 4; ++b) {
        const std::uint8_t want =
            inside ? frame[((y - 50) * 60 + (x - 80)) * 4 + b] : std::uint8_t{0x11};
        ASSERT_EQ(picture[(y * kW + x) * 4 + b], want) << x << "," << y;
      }
    }
  }
  // A stopped player, or one without a rectangle, draws nothing.
  std::vector<std::uint8_t> untouched(kW * kH * 4, 0x22);
  MediaSetVideoRect(player, Rect{});
  DrawMediaVideo({untouched.data(), kW, kH, kW * 4});
  MediaSetVideoRect(player, Rect{0, 0, kW, kH});
  MediaStop(player);
  DrawMediaVideo({untouched.data(), kW, kH, kW * 4});
  EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x22),
            static_cast<long>(untouched.size()));
}

// In an mpeg program stream a large picture spans many pieces of which only the first carries a
// time: after a seek, to the start or to a time, the frame due is still the one ffmpeg decodes
// for that time when it reads the file from its start.
TEST_F(MediaTest, AfterASeekTheFrameDueIsShownInAnMpegOfLargePictures) {
  const std::string path = Path("large.mpg");
  ASSERT_TRUE(test::WriteMediaFile(
      path,
      {.kind = MediaKind::kMpeg, .seconds = 1.2, .audio = false, .width = 800, .height = 600}));
  const MediaPlayer player = MediaOpen(path);
  ASSERT_NE(player, 0);
  for (double sec : {0.0, 0.5, 0.0}) {
    SCOPED_TRACE(sec);
    ASSERT_TRUE(MediaSeek(player, sec));
    ASSERT_TRUE(MediaRun(player));
    clock_.Advance(10);
    const double at = MediaPosition(player);
    std::vector<std::uint8_t> pixels(80 * 60 * 4);
    ASSERT_TRUE(MediaTakeVideoFrame(player, {pixels.data(), 80, 60, 320}));
    EXPECT_EQ(pixels, test::ReferenceVideoFrame(path, at, 80, 60));
    MediaStop(player);
  }
  MediaClose(player);
}

// A movie without sound runs by the counter and completes at its duration; the pacing hint
// says when the next frame is due.
TEST_F(MediaTest, SilentMovieRunsByTheCounterAndCompletes) {
  const MediaPlayer player = MediaOpen(Path("silent.mpg"));
  ASSERT_NE(player, 0);
  EXPECT_EQ(MediaNextVideoFrameMs(), -1);
  ASSERT_TRUE(MediaRun(player));
  clock_.Advance(50);
  std::vector<std::uint8_t> pixels(64 * 48 * 4);
  ASSERT_TRUE(MediaTakeVideoFrame(player, {pixels.data(), 64, 48, 64 * 4}));
  // Frames are 40 ms apart: the one at 80 ms is due 30 ms from now.
  EXPECT_EQ(MediaNextVideoFrameMs(), 30);
  clock_.Advance(5000);
  EXPECT_EQ(MediaPollEvent(player), MediaEvent::kComplete);
  EXPECT_DOUBLE_EQ(MediaPosition(player), MediaDuration(player));
  EXPECT_EQ(MediaNextVideoFrameMs(), -1);
}

}  // namespace
}  // namespace sf::platform
