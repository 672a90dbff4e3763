/*
 * Plays samples through the audio device and compares what comes out. The fixture runs on the
 * headless backend: a test creates and fills a buffer, starts it, has a number of frames mixed and
 * reads the captured samples or the cursor. The device, its buffers and the capture are shared by
 * these calls, so the fixture resets them around each test and Mix clears the capture first. The
 * two SDL tests run outside the fixture, one with a driver name that cannot work and one reading
 * back the disk driver's file, and end by forcing the headless backend.
 */
#include "platform/audio_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/virtual_clock.h"

namespace sf::platform {
namespace {

constexpr AudioFormat kDevice{44100, 16, 2};

// The headless device opened at 44.1 kHz stereo, on the virtual clock.
class AudioDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    ForceBackend(Backend::kHeadless);
    headless::ResetAudio();
    ASSERT_TRUE(AudioOpen(kDevice));
  }
  void TearDown() override { headless::ResetAudio(); }

  // A ring holding the given 16-bit samples.
  static AudioBuffer Ring16(const AudioFormat& format, const std::vector<std::int16_t>& samples) {
    // The ring is exactly as long as the samples, so a looping buffer wraps straight after the
    // last one.
    const int bytes = static_cast<int>(samples.size() * 2);
    AudioBuffer buffer = AudioBufferCreate(format, bytes);
    EXPECT_NE(buffer, 0);
    EXPECT_TRUE(AudioBufferWrite(buffer, 0, samples.data(), bytes));
    return buffer;
  }

  // Mixes frames and returns them as 16-bit samples, the capture cleared first.
  static std::vector<std::int16_t> Mix(int frames) {
    headless::ClearAudioCapture();
    headless::MixAudioFrames(frames);
    return headless::AudioCaptureSamples();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the device opens and
  // resets while the virtual clock is in place.
  test::VirtualClock clock_;
};

// Enough frames for each vector width the mix packs with and a remainder after them: every sum
// is clipped in its own place.
TEST_F(AudioDeviceTest, ManyFramesClipEverySumInItsPlace) {
  std::vector<std::int16_t> ramp(2 * 13);
  std::vector<std::int16_t> expected(ramp.size());
  for (size_t i = 0; i < ramp.size(); ++i) {
    ramp[i] = static_cast<std::int16_t>(-32000 + static_cast<int>(i) * 2500);
    // The doubling is done in int and clipped before the narrowing: -17000 gives -34000 and clips
    // to -32768, -14500 gives -29000 and stays, 18000 gives 36000 and clips to 32767.
    expected[i] = static_cast<std::int16_t>(std::clamp(2 * ramp[i], -32768, 32767));
  }
  AudioBufferPlay(Ring16(kDevice, ramp), false);
  AudioBufferPlay(Ring16(kDevice, ramp), false);
  EXPECT_EQ(Mix(13), expected);
}

TEST_F(AudioDeviceTest, StereoAtTheDeviceRatePassesThroughExactlyThenStops) {
  const std::vector<std::int16_t> data{1, -1, 32767, -32768, 1234, -4321, 7, 8};
  AudioBuffer buffer = Ring16(kDevice, data);
  ASSERT_TRUE(AudioBufferPlay(buffer, false));
  std::vector<std::int16_t> expected = data;
  expected.resize(12, 0);  // silence once the one-shot buffer has ended
  EXPECT_EQ(Mix(6), expected);
  EXPECT_FALSE(AudioBufferIsPlaying(buffer));
  EXPECT_EQ(AudioBufferPosition(buffer), 0);
}

TEST_F(AudioDeviceTest, EightBitMonoMapsToSignedSixteenOnBothSides) {
  const std::uint8_t data[] = {0x80, 0x00, 0xFF};
  AudioBuffer buffer = AudioBufferCreate({44100, 8, 1}, 3);
  ASSERT_TRUE(AudioBufferWrite(buffer, 0, data, 3));
  AudioBufferPlay(buffer, false);
  // Each byte becomes (byte - 128) * 256, so the highest one gives 127 * 256 = 32512 and not
  // 32767; the single channel goes to both sides.
  EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{0, 0, -32768, -32768, 32512, 32512}));
}

TEST_F(AudioDeviceTest, HalfRateIsInterpolatedLinearly) {
  // 22,050 Hz mono ramp to 44,100 Hz: every second frame lies halfway; the last frame has no
  // successor in a one-shot buffer and is held.
  AudioBuffer buffer = Ring16({22050, 16, 1}, {0, 100, 300, -100});
  AudioBufferPlay(buffer, false);
  const std::vector<std::int16_t> mixed = Mix(8);
  // One source frame covers two device frames: 50 lies between 0 and 100, 200 between 100 and 300,
  // 100 between 300 and -100.
  const std::int16_t expected[] = {0, 50, 100, 200, 300, 100, -100, -100};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(mixed[2 * i], expected[i]) << i;
    EXPECT_EQ(mixed[2 * i + 1], expected[i]) << i;
  }
}

TEST_F(AudioDeviceTest, SumsClipAndConvertToTheDeviceFormat) {
  struct Case {
    AudioFormat device;
    std::vector<std::int16_t> a;  // one stereo frame per source
    std::vector<std::int16_t> b;
    std::vector<std::uint8_t> expected;  // the device's bytes of one frame
  };
  auto bytes16 = [](std::initializer_list<std::int16_t> values) {
    std::vector<std::uint8_t> out(values.size() * 2);
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
  };
  // Sources are added and clipped to the 16-bit range. For 8 bits the sum is then shifted down and
  // offset: 60000 clips to 32767, which gives 127 + 128 = 255, and -256 gives -1 + 128 = 127. For
  // mono the two sides are averaged: (1000 + 3001) / 2 gives 2000, the half dropped.
  const Case cases[] = {
      {kDevice, {30000, -30000}, {30000, -30000}, bytes16({32767, -32768})},
      {kDevice, {10000, 20}, {5000, -30}, bytes16({15000, -10})},
      {{44100, 8, 2}, {10000, 30000}, {5000, 30000}, {(15000 >> 8) + 128, 255}},
      {{44100, 8, 2}, {-30000, 0}, {-30000, -256}, {0, 127}},
      {{44100, 16, 1}, {1000, 3001}, {0, 0}, bytes16({2000})},
  };
  for (const Case& c : cases) {
    // The expected sums hold only when reopening drops the looping buffers of the case before;
    // otherwise their samples would be added too.
    ASSERT_TRUE(AudioOpen(c.device));
    AudioBufferPlay(Ring16(kDevice, c.a), true);
    AudioBufferPlay(Ring16(kDevice, c.b), true);
    headless::ClearAudioCapture();
    headless::MixAudioFrames(1);
    EXPECT_EQ(headless::AudioCapture(), c.expected) << c.device.bits << "-bit";
  }
}

TEST_F(AudioDeviceTest, VolumeIsAGainInHundredthsOfADecibelFromTheNextMix) {
  AudioBuffer buffer = Ring16(kDevice, {32767, -32768, 1000, -1000});
  AudioBufferPlay(buffer, true);
  // Two frames are the whole ring, so the looping cursor is back at frame 0 for the next mix.
  EXPECT_EQ(Mix(2), (std::vector<std::int16_t>{32767, -32768, 1000, -1000}));
  AudioBufferSetVolume(buffer, -600);
  // A volume of -600 is -6 dB, and the amplitude factor is 10^(-6 / 20), about 0.501: 1000 becomes
  // about 501.
  const double factor = std::pow(10.0, -0.3);
  const std::vector<std::int16_t> lowered = Mix(2);
  const double source[] = {32767, -32768, 1000, -1000};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(lowered[i], source[i] * factor, 1.0) << i;
  AudioBufferSetVolume(buffer, kAudioVolumeSilent);
  EXPECT_EQ(Mix(2), std::vector<std::int16_t>(4, 0));
  EXPECT_TRUE(AudioBufferIsPlaying(buffer));
  AudioBufferSetVolume(buffer, 0);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{32767, -32768}));
}

TEST_F(AudioDeviceTest, LoopingWrapsAndLoopingSwitchedOffEndsAtTheRingsEnd) {
  AudioBuffer buffer = Ring16({44100, 16, 1}, {1, 2, 3, 4});
  AudioBufferPlay(buffer, true);
  std::vector<std::int16_t> mixed = Mix(6);
  EXPECT_EQ(mixed, (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2}));
  EXPECT_EQ(AudioBufferPosition(buffer), 4);  // two frames of two bytes into the second pass
  // The cursor stands at byte 4, so only samples 3 and 4 remain before the end; the last two
  // frames are silence.
  AudioBufferSetLooping(buffer, false);
  mixed = Mix(4);
  EXPECT_EQ(mixed, (std::vector<std::int16_t>{3, 3, 4, 4, 0, 0, 0, 0}));
  EXPECT_FALSE(AudioBufferIsPlaying(buffer));
}

TEST_F(AudioDeviceTest, StopHoldsTheCursorAndPlayGoesOnFromIt) {
  AudioBuffer buffer = Ring16({44100, 16, 1}, {1, 2, 3, 4});
  AudioBufferPlay(buffer, false);
  Mix(1);
  AudioBufferStop(buffer);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{0, 0}));
  EXPECT_EQ(AudioBufferPosition(buffer), 2);
  // A second play does not rewind: it goes on with sample 2.
  AudioBufferPlay(buffer, false);
  EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{2, 2}));
}

TEST_F(AudioDeviceTest, TheCursorMovesByWholeSourceFrames) {
  AudioBuffer buffer = AudioBufferCreate({48000, 16, 2}, 4 * 4800);
  AudioBufferPlay(buffer, true);
  for (int i = 0; i < 50; ++i) {
    headless::MixAudioFrames(7);
    ASSERT_EQ(AudioBufferPosition(buffer) % 4, 0);
  }
  // 350 device frames are 380.95 source frames; the integer division drops the part frame, giving
  // 380 frames or byte 1520.
  EXPECT_EQ(AudioBufferPosition(buffer), 4 * (350 * 48000 / 44100));
}

TEST_F(AudioDeviceTest, RegionsAreTestedForTheFormatsSilenceWithWrap) {
  AudioBuffer buffer = AudioBufferCreate({22050, 8, 1}, 16);
  EXPECT_TRUE(AudioBufferIsSilent(buffer, 0, 0));  // a new 8-bit ring holds 0x80
  const std::uint8_t sound[] = {1, 2, 3};
  ASSERT_TRUE(AudioBufferWrite(buffer, 14, sound, 3));  // 14, 15, then 0
  struct Case {
    int from, to;
    bool silent;
  };
  // The end is exclusive and may lie before the start, which wraps: 1 to 14 stops short of the
  // sound, 15 to 0 holds byte 15 alone. Equal offsets mean the whole ring, so 5 to 5 finds the
  // sound.
  const Case cases[] = {{1, 14, true},  {1, 15, false}, {1, 0, false},
                        {15, 0, false}, {5, 5, false},  {1, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(AudioBufferIsSilent(buffer, c.from, c.to), c.silent) << c.from << ".." << c.to;
  }
  // Null data writes the format's silence over the same three bytes, wrapping as before.
  ASSERT_TRUE(AudioBufferWrite(buffer, 14, nullptr, 3));
  EXPECT_TRUE(AudioBufferIsSilent(buffer, 3, 3));
}

TEST_F(AudioDeviceTest, BadOffsetsSizesAndBuffersDoNothing) {
  AudioBuffer buffer = AudioBufferCreate({22050, 16, 1}, 8);
  const std::uint8_t data[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_FALSE(AudioBufferWrite(buffer, -1, data, 2));
  EXPECT_FALSE(AudioBufferWrite(buffer, 8, data, 2));
  EXPECT_FALSE(AudioBufferWrite(buffer, 0, data, 9));
  EXPECT_FALSE(AudioBufferIsSilent(buffer, 0, 8));
  EXPECT_TRUE(AudioBufferIsSilent(buffer, 0, 0));
  EXPECT_EQ(AudioBufferCreate({22050, 16, 2}, 6), 0);  // not whole frames
  EXPECT_EQ(AudioBufferCreate({22050, 12, 2}, 8), 0);
  EXPECT_EQ(AudioBufferCreate({22050, 16, 2}, 0), 0);
  AudioBufferFree(buffer);
  for (AudioBuffer gone : {buffer, 0, 65, -3}) {
    EXPECT_FALSE(AudioBufferWrite(gone, 0, data, 2));
    EXPECT_FALSE(AudioBufferPlay(gone, true));
    EXPECT_FALSE(AudioBufferIsPlaying(gone));
    EXPECT_EQ(AudioBufferPosition(gone), -1);
    AudioBufferFree(gone);
  }
  // Every slot is free again here, and the repeated free of the first handle has not upset the
  // count: exactly kMaxAudioBuffers creations succeed.
  for (int i = 0; i < kMaxAudioBuffers; ++i) ASSERT_NE(AudioBufferCreate(kDevice, 4), 0);
  EXPECT_EQ(AudioBufferCreate(kDevice, 4), 0);
}

TEST_F(AudioDeviceTest, AChangedFormatKeepsTheBuffers) {
  AudioBuffer buffer = Ring16({22050, 16, 1}, {500, 700});
  AudioBufferPlay(buffer, true);
  // The looping buffer plays on after the change. Source and device now have the same rate and one
  // channel, so its samples come out unaltered and wrap after 700.
  ASSERT_TRUE(AudioSetFormat({22050, 16, 1}));
  EXPECT_EQ(AudioDeviceFormat(), (AudioFormat{22050, 16, 1}));
  headless::ClearAudioCapture();
  headless::MixAudioFrames(3);
  EXPECT_EQ(headless::AudioCaptureSamples(), (std::vector<std::int16_t>{500, 700, 500}));
}

TEST_F(AudioDeviceTest, WithoutADeviceEveryCallDoesNothing) {
  // The failed open also ends the device that SetUp had opened, so the calls below find none.
  headless::FailNextAudioOpen();
  EXPECT_FALSE(AudioOpen(kDevice));
  EXPECT_FALSE(AudioIsOpen());
  EXPECT_EQ(AudioBufferCreate(kDevice, 4), 0);
  EXPECT_FALSE(AudioSetFormat(kDevice));
  AudioPause(true);
  headless::MixAudioFrames(100);
  EXPECT_TRUE(headless::AudioCapture().empty());
  EXPECT_TRUE(AudioOpen(kDevice));  // only the one open failed
}

TEST_F(AudioDeviceTest, PollsMixWhatTheVirtualClockMovedAndPausesConsumeNothing) {
  ASSERT_TRUE(AudioOpen({22050, 16, 1}));
  headless::MixAudioFrames(0);
  EXPECT_TRUE(headless::AudioCapture().empty());
  clock_.Advance(1000);
  headless::PumpAudio();
  EXPECT_EQ(headless::AudioCapture().size(), 22050u * 2);
  // 3 ms at a time owes 66.15 frames: the remainder carries, so 100 polls give 6,615 frames.
  headless::ClearAudioCapture();
  for (int i = 0; i < 100; ++i) {
    clock_.Advance(3);
    headless::PumpAudio();
  }
  EXPECT_EQ(headless::AudioCapture().size(), 6615u * 2);
  AudioBuffer buffer = Ring16({22050, 16, 1}, std::vector<std::int16_t>(44100, 5));
  AudioBufferPlay(buffer, false);
  AudioPause(true);
  clock_.Advance(500);
  headless::PumpAudio();
  EXPECT_EQ(AudioBufferPosition(buffer), 0);
  AudioPause(false);
  clock_.Advance(2000);
  headless::PumpAudio();
  EXPECT_FALSE(AudioBufferIsPlaying(buffer));  // a 2 s sound has ended after 2 s
}

TEST_F(AudioDeviceTest, TheCaptureFileHoldsWhatWasMixed) {
  // The process id keeps test programs running at the same time from sharing the file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("sunfable_audio_" + std::to_string(getpid()) + ".wav");
  headless::SetAudioCaptureFile(path.string());
  ASSERT_TRUE(AudioOpen({11025, 8, 1}));
  const std::uint8_t data[] = {0x10, 0x20, 0xF0};
  AudioBuffer buffer = AudioBufferCreate({11025, 8, 1}, 3);
  AudioBufferWrite(buffer, 0, data, 3);
  AudioBufferPlay(buffer, false);
  headless::MixAudioFrames(4);
  AudioClose();
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> wav{std::istreambuf_iterator<char>(file), {}};
  std::filesystem::remove(path);
  // A 44-byte WAV header and four one-byte frames.
  ASSERT_EQ(wav.size(), 48u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  std::uint32_t rate;
  // The sample rate lies at byte 24 of the header; memcpy reads it without relying on alignment.
  std::memcpy(&rate, &wav[24], 4);
  EXPECT_EQ(rate, 11025u);
  EXPECT_EQ(wav[34], 8);  // bits
  // The fourth frame comes after the one-shot's end and is 0x80, the middle value that means
  // silence in 8 bits.
  EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 44, wav.end()),
            (std::vector<std::uint8_t>{0x10, 0x20, 0xF0, 0x80}));
}

// The SDL device without any driver that works: the open says "no device".
TEST(SdlAudio, NoDriverIsNoDevice) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string kept = saved != nullptr ? saved : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  ForceBackend(Backend::kSdl);
  EXPECT_FALSE(AudioOpen(kDevice));
  EXPECT_FALSE(AudioIsOpen());
  EXPECT_EQ(AudioBufferCreate(kDevice, 4), 0);
  ForceBackend(Backend::kHeadless);
  if (saved != nullptr) {
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

// The real callback through SDL's disk driver (CTest runs it with SUNFABLE_SDL_AUDIO_TEST and
// SDL_DISKAUDIOFILE set); elsewhere it is skipped.
TEST(SdlAudio, ABufferPlaysThroughTheCallback) {
  const char* out = std::getenv("SDL_DISKAUDIOFILE");
  if (std::getenv("SUNFABLE_SDL_AUDIO_TEST") == nullptr || out == nullptr) {
    GTEST_SKIP() << "runs with SDL's disk audio driver";
  }
  ForceBackend(Backend::kSdl);
  // A device that cannot open leaves SDL's audio started (its stop would wait for SDL's device
  // watch); the next open still gets a device.
  const std::string file = out;
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw", 1);
  EXPECT_FALSE(AudioOpen(kDevice));
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_TRUE(AudioOpen(kDevice));
  const std::int16_t pattern[] = {1111, -2222, 3333, -4444};
  // Two stereo frames, repeated by the looping play for as long as the driver runs, so the pattern
  // may be found anywhere in the file.
  AudioBuffer buffer = AudioBufferCreate(kDevice, sizeof pattern);
  AudioBufferWrite(buffer, 0, pattern, sizeof pattern);
  AudioBufferPlay(buffer, true);
  // The driver writes in real time; look at what reached the file, bounded by the real clock.
  bool heard = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!heard && std::chrono::steady_clock::now() < deadline) {
    // Each round reads the file afresh from its start, at most 1 MiB of it, about six seconds of
    // sound.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes(1 << 20);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    // Steps by one 16-bit sample, since silence may come before the pattern; the bound keeps the
    // compare inside the bytes read and skips a file that is still too short.
    for (size_t i = 0; !heard && i + sizeof pattern <= bytes.size(); i += 2) {
      heard = std::memcmp(bytes.data() + i, pattern, sizeof pattern) == 0;
    }
    std::this_thread::yield();
  }
  EXPECT_TRUE(heard);
  AudioClose();
  EXPECT_FALSE(AudioIsOpen());
  ForceBackend(Backend::kHeadless);
}

}  // namespace
}  // namespace sf::platform
