/*
 * Exercises the numbered sound channels end to end: a test writes a small wav or nwa file, opens
 * it on a channel, plays it and compares what the headless device mixed with the samples it
 * expects. Run moves the virtual clock and drives the stream pass and the fader step, so results
 * can be checked to the sample. Channels, device format and fader clock are globals, which the
 * fixture sets before the device opens and resets afterwards. Tests outside the fixture cover the
 * volume law, the start of a fade, the real threads and the lock order.
 */
#include "audio/ds_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "audio/pcm_stream.h"
#include "audio/sound_fader.h"
#include "audio/sound_locks.h"
#include "base/clocks.h"
#include "base/system_save_record.h"
#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 44100;
constexpr int kFramesPerPass = kRate / 10;  // the stream pass runs every 100 ms

// The headless device at 44.1 kHz 16-bit stereo (quality code 2048), the stream pass and the
// fader step run by the test on the virtual clock.
class DsChannelsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ForceBackend(platform::Backend::kHeadless);
    platform::headless::ResetAudio();
    // The mode has to be chosen before the device and the fader start. With per-frame work nothing
    // advances between two calls of Run, which is what makes exact comparisons possible.
    SetSoundThreadMode(SoundThreadMode::kPerFrame);
    SystemSave.soundNoiseFix = 0;
    // Set before InitDirectSound so that the device opens at the rate and channel count that kRate
    // and the sample comparisons assume.
    SoundOutputFormat = 2048;
    InitDirectSound();
    ASSERT_TRUE(DsDeviceExists());
    StartSoundFaderThread();
  }
  void TearDown() override {
    StopSoundFaderThread();
    ReleaseDirectSound();
    // The format code and the thread mode are globals, so they are put back for the tests that
    // follow in the same process.
    SoundOutputFormat = 128;
    SetSoundThreadMode(SoundThreadMode::kFollowBackend);
    platform::headless::ResetAudio();
  }

  // The length of pcm sets the duration: one second of 16-bit stereo at 44.1 kHz is 44100 * 4 =
  // 176400 bytes.
  std::string AddWav(const std::string& name, int channels, int bits, int rate,
                     const std::vector<uint8_t>& pcm) {
    folder_.AddFile(name, test::MakeWav(channels, bits, rate, pcm));
    return folder_.PathOf(name);
  }

  // Takes frames but returns interleaved samples, two per frame in stereo: Run(44100) gives 88200
  // values while the device is mixing. Once an idle device has been let go, the result is empty.
  std::vector<int16_t> Run(int frames) { return test::RunSoundPasses(clock_, frames, kRate); }

  test::VirtualClock clock_;
  test::GameFolder folder_;
};

// A stereo tone and the bytes of it.
struct Tone {
  std::vector<int16_t> samples;
  std::vector<uint8_t> bytes;
};
// Both forms come from one tone, so the bytes put in a file and the samples expected back cannot
// disagree. The count is in frames; samples holds twice as many values.
Tone MakeTone(int frames) {
  Tone tone;
  tone.samples = test::TestTone(frames, 2, kRate);
  tone.bytes = test::PcmBytes(tone.samples);
  return tone;
}

// Copies the half-open range from..to, counted in samples and not in frames. The bounds are not
// checked, so callers must keep to within the vector.
std::vector<int16_t> Slice(const std::vector<int16_t>& v, size_t from, size_t to) {
  return {v.begin() + static_cast<std::ptrdiff_t>(from),
          v.begin() + static_cast<std::ptrdiff_t>(to)};
}

TEST_F(DsChannelsTest, LongWavAndNwaStreamThroughTheRingBitExact) {
  // 6 s: longer than the 4.46 s ring, so it is refilled, wraps and ends with silence.
  const Tone tone = MakeTone(6 * kRate);
  // The nwa case is compared with the fixture's own decoded samples, so it does not depend on the
  // encoding giving the tone back unchanged.
  const test::NwaFixture nwa = test::EncodeNwa({2, 2, false, 512, kRate}, tone.samples);
  folder_.AddFile("long.nwa", nwa.file);
  struct Case {
    std::string path;
    int kind;
    std::vector<int16_t> expected;
  };
  const Case cases[] = {{AddWav("long.wav", 2, 16, kRate, tone.bytes), 0, tone.samples},
                        {folder_.PathOf("long.nwa"), 1, nwa.decoded}};
  for (const Case& c : cases) {
    ASSERT_EQ(OpenDsChannelFile(32, c.path.c_str(), 0, -1, c.kind, -1), 32);
    // The arguments after the channel are start, loop start and end in bytes, play count, fade
    // time in ms and the fade's start level. An end of 0 means the end of the data, and a play
    // count of 0 repeats without end.
    PlayDsChannel(32, 0, -1, 0, 1, 0, -1);
    // Guards the premise of the test: 6 s are 529200 samples or 1058400 bytes, and if the ring
    // held them all, no refill or wrap would be tested.
    EXPECT_LT(DsChannels[32].ringBytes, static_cast<int>(c.expected.size() * 2));
    const std::vector<int16_t> mixed = Run(7 * kRate);
    ASSERT_EQ(Slice(mixed, 0, c.expected.size()), c.expected) << c.path;
    // The last of the 7 seconds, 88200 samples, must be pure silence; old ring data played once
    // more would show up here.
    EXPECT_EQ(Slice(mixed, c.expected.size(), mixed.size()),
              std::vector<int16_t>(mixed.size() - c.expected.size(), 0));
    EXPECT_EQ(IsDsChannelActive(32), 0) << "freed after its tail played";
  }
}

TEST_F(DsChannelsTest, ThreePassesWithALoopStartInsideTheFile) {
  const Tone tone = MakeTone(5 * kRate);
  const std::string path = AddWav("loop.wav", 2, 16, kRate, tone.bytes);
  const int loopFrame = 3 * kRate;
  ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
  // The loop start is a byte offset, hence 4 bytes per frame: 132300 * 4 = 529200.
  PlayDsChannel(32, 0, loopFrame * 4, 0, 3, 0, -1);
  // Pass one is the whole 5 s, and passes two and three each add the 2 s after the loop start, so
  // 9 s are expected. The index is loopFrame * 2 because samples are counted here, not bytes.
  std::vector<int16_t> expected = tone.samples;
  for (int pass = 0; pass < 2; ++pass) {
    expected.insert(expected.end(), tone.samples.begin() + loopFrame * 2, tone.samples.end());
  }
  const std::vector<int16_t> first = Run(5 * kRate + kRate / 2);
  // Half a second into the loop, the reported position has wrapped to the loop start.
  const int positionMs = GetDsChannelPosMs(32);
  EXPECT_GE(positionMs, 3400);
  EXPECT_LE(positionMs, 3600);
  std::vector<int16_t> mixed = first;
  // Tops the capture up to 10 s, one second more than expected, so that the channel has time to be
  // freed: 396900 + 44100 - 242550 = 198450 frames.
  const std::vector<int16_t> rest =
      Run(static_cast<int>(expected.size() / 2) + kRate - (5 * kRate + kRate / 2));
  mixed.insert(mixed.end(), rest.begin(), rest.end());
  ASSERT_EQ(Slice(mixed, 0, expected.size()), expected);
  EXPECT_EQ(IsDsChannelActive(32), 0);
}

// A device started again (a restart, a format change) finds every channel as a fresh start has
// it, not what the last sound left: positions, fades, attenuation and the refill's block.
TEST_F(DsChannelsTest, AStartedDeviceFindsEveryChannelEmpty) {
  const Tone tone = MakeTone(2 * kRate);
  const std::string path = AddWav("used.wav", 2, 16, kRate, tone.bytes);
  ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
  // An endless sound with a 500 ms fade from level 0 leaves many fields away from their defaults,
  // which gives the later comparison something to find.
  PlayDsChannel(32, 0, -1, 0, 0, 500, 0);
  Run(kRate / 2);
  // Without this the test could pass on a channel that had not moved at all.
  ASSERT_NE(DsChannels[32].playPosition, 0);
  ReleaseDirectSound();
  InitDirectSound();
  const DsChannel fresh{};
  const DsChannel& ch = DsChannels[32];
  EXPECT_EQ(ch.source, nullptr);
  EXPECT_EQ(ch.buffer, fresh.buffer);
  // Pointers to members let one loop compare these fields with a default-built channel. A new
  // int32_t field that must be reset has to be added to this list by hand.
  for (int32_t DsChannel::*field :
       {&DsChannel::streaming, &DsChannel::ringBytes, &DsChannel::writeOffset, &DsChannel::ended,
        &DsChannel::endOffset, &DsChannel::lastPlayCursor, &DsChannel::playedSamples,
        &DsChannel::inLoop, &DsChannel::playPosition, &DsChannel::attenuation, &DsChannel::passes,
        &DsChannel::passesBegun}) {
    EXPECT_EQ(ch.*field, fresh.*field);
  }
  EXPECT_TRUE(std::equal(std::begin(ch.layer), std::end(ch.layer), std::begin(fresh.layer)));
  EXPECT_TRUE(
      std::equal(std::begin(ch.fadeState), std::end(ch.fadeState), std::begin(fresh.fadeState)));
  // Capacity rather than size is checked: the block's memory must be given back, not just marked
  // empty.
  EXPECT_EQ(ch.scratch.capacity(), 0u);
  EXPECT_EQ(DsChannelStreams[32].sampleCount, PcmStream{}.sampleCount);
}

TEST_F(DsChannelsTest, ResidentSoundsPlayTheirPassesExactly) {
  const Tone tone = MakeTone(kRate / 2);
  const std::string path = AddWav("short.wav", 2, 16, kRate, tone.bytes);
  for (int playCount : {1, 2}) {
    ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
    PlayDsChannel(32, 0, -1, 0, playCount, 0, -1);
    // Half a second fits in the ring whole, so the source is resident and needs no refilling; the
    // test relies on that to cover another path than the streamed files do.
    EXPECT_EQ(DsChannels[32].source->resident, 1);
    std::vector<int16_t> expected;
    for (int i = 0; i < playCount; ++i) {
      expected.insert(expected.end(), tone.samples.begin(), tone.samples.end());
    }
    // Half a second per pass plus one second of silence, in which the channel must also be freed.
    const std::vector<int16_t> mixed = Run(playCount * kRate / 2 + kRate);
    EXPECT_EQ(Slice(mixed, 0, expected.size()), expected) << playCount;
    EXPECT_EQ(Slice(mixed, expected.size(), mixed.size()),
              std::vector<int16_t>(mixed.size() - expected.size(), 0))
        << playCount;
    EXPECT_EQ(IsDsChannelActive(32), 0) << playCount;
  }
  ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
  PlayDsChannel(32, 0, -1, 0, 0, 0, -1);
  const std::vector<int16_t> looped = Run(3 * kRate);
  // Samples 220500 to 264600 are the time from 2.5 s to 3 s, which is the sixth pass of the
  // half-second tone. Any drift at the earlier joins would shift it.
  EXPECT_EQ(Slice(looped, 5 * kRate, 6 * kRate), Slice(tone.samples, 0, kRate));
  EXPECT_EQ(IsDsChannelActive(32), 1);
}

// Positions go in as bytes and are stored as samples: 1000 stereo frames are 4000 bytes, or 2000
// samples. A cut inside a frame would swap left and right, so 6 bytes become one frame (sample 2),
// 10 become two (sample 4) and 998 become 249 (sample 498).
TEST_F(DsChannelsTest, PositionsAreBoundedAndRoundedToFrames) {
  const Tone tone = MakeTone(1000);
  const std::string path = AddWav("bounds.wav", 2, 16, kRate, tone.bytes);
  struct Case {
    int start, loopStart, end;
    int32_t startPos, loopStartPos, endPos;  // sample units
  };
  const Case cases[] = {
      {0, -1, 0, 0, 0, 2000},             // loop start negative: from the start
      {400, 9999999, 0, 200, 200, 2000},  // beyond the end: from the start position
      {0, 0, 9999999, 0, 0, 2000},        // an end beyond the data: the data's end
      {6, 10, 998, 2, 4, 498},            // odd byte and unit counts round down to frames
      {-8, 40, 0, 0, 20, 2000},           // a negative start plays from 0
  };
  for (const Case& c : cases) {
    // The previous case is still looping on channel 32, so each open also replaces a playing
    // sound.
    ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
    PlayDsChannel(32, c.start, c.loopStart, c.end, 0, 0, -1);
    const PcmStream& src = *DsChannels[32].source;
    EXPECT_EQ(src.startPos, c.startPos) << c.start;
    EXPECT_EQ(src.loopStartPos, c.loopStartPos) << c.loopStart;
    EXPECT_EQ(src.endPos, c.endPos) << c.end;
  }
}

TEST_F(DsChannelsTest, AnEightBitSoundIsFreedOnlyAfterItsTail) {
  std::vector<uint8_t> pcm(6 * 22050);
  // The values run from 64 to 163 around the 8-bit midpoint of 128. At 5.9 s the source stands at
  // byte 130095, whose value is 64 + 95 = 159, so the first tail sample cannot be taken for
  // silence.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(0x40 + i % 100);
  const std::string path = AddWav("eight.wav", 1, 8, 22050, pcm);
  ASSERT_EQ(OpenDsChannelFile(33, path.c_str(), 0, -1, 0, -1), 33);
  PlayDsChannel(33, 0, -1, 0, 1, 0, -1);
  // Stops one pass, 4410 frames, before the end. All data may have been read by then, but freeing
  // the channel now would cut off what has not been heard.
  Run(6 * kRate - kFramesPerPass);
  EXPECT_EQ(IsDsChannelActive(33), 1) << "still playing its last 100 ms";
  const std::vector<int16_t> tail = Run(kRate);
  EXPECT_NE(tail[0], 0);
  EXPECT_EQ(IsDsChannelActive(33), 0);
}

// The negative results differ by cause: -1 for no free channel, -2 for a file that cannot be
// opened, -3 for no device and -4 for a number out of range.
TEST_F(DsChannelsTest, ChoiceCodesAndBadNumbers) {
  const Tone tone = MakeTone(100);
  const std::string path = AddWav("c.wav", 2, 16, kRate, tone.bytes);
  struct Case {
    int code, first, last;
  };
  for (const Case& c : {Case{-2, 32, 39}, Case{-3, 40, 47}, Case{-4, 48, 55}, Case{-5, 56, 63}}) {
    for (int expected = c.first; expected <= c.last; ++expected) {
      // Opening alone is enough to claim a channel, so eight opens fill a group of eight and the
      // ninth fails.
      ASSERT_EQ(OpenDsChannelFile(c.code, path.c_str(), 0, -1, 0, -1), expected);
    }
    EXPECT_EQ(OpenDsChannelFile(c.code, path.c_str(), 0, -1, 0, -1), -1) << c.code;
  }
  // The loop above has left channels 32 to 63 all taken.
  EXPECT_EQ(OpenDsChannelFile(-1, path.c_str(), 0, -1, 0, -1), -1);
  EXPECT_EQ(OpenDsChannelFile(5, folder_.PathOf("missing.wav").c_str(), 0, -1, 0, -1), -2);
  EXPECT_EQ(OpenDsChannelFile(-6, path.c_str(), 0, -1, 0, -1), -4);
  EXPECT_EQ(OpenDsChannelFile(64, path.c_str(), 0, -1, 0, -1), -4);
  // Channel 64 lies just past the last one. Playing and stopping it must be ignored rather than
  // reach beyond the table.
  PlayDsChannel(64, 0, -1, 0, 1, 0, -1);
  StopDsChannel(64, 0);
  EXPECT_EQ(IsDsChannelActive(64), 0);
  ReleaseDirectSound();
  // Has to stand between release and start, because it makes the next attempt to open the device
  // fail.
  platform::headless::FailNextAudioOpen();
  InitDirectSound();
  EXPECT_FALSE(DsDeviceExists());
  EXPECT_EQ(OpenDsChannelFile(5, path.c_str(), 0, -1, 0, -1), -3);
}

TEST(DsVolume, TheLawOfTheSevenLayers) {
  struct Case {
    int32_t layers[kDsLayerCount];
    int volume;
  };
  // The expected figures fit v = 3000 scaled by layer / 255 for each layer, rounded down, and a
  // volume of v - 3000: 3000 * 128 / 255 = 1505 gives -1495. Below 500 each step costs 17, so 499
  // gives -2500 - 17 = -2517. The volume bottoms out at -10000.
  const Case cases[] = {
      {{255, 255, 255, 255, 255, 255, 255}, 0},
      {{255, 255, 255, 255, 255, 255, 128}, -1495},  // the kind volume at 128
      {{255, 255, 255, 0, 255, 255, 255}, -10000},   // a product of 0
      {{255, 255, 44, 247, 255, 255, 255}, -2500},   // v = 500: still linear
      {{255, 255, 43, 252, 255, 255, 255}, -2517},   // v = 499: 17 times as steep
  };
  for (const Case& c : cases) EXPECT_EQ(DsVolumeOfLayers(c.layers), c.volume);
}

TEST_F(DsChannelsTest, FadesRunOnTheFaderClock) {
  const Tone tone = MakeTone(kRate);
  const std::string path = AddWav("fade.wav", 2, 16, kRate, tone.bytes);
  ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
  const int32_t clockAtStart = FaderClock;
  PlayDsChannel(32, 0, -1, 0, 0, 500, 0);
  EXPECT_EQ(DsChannels[32].layer[kLayerFade], 0);
  // The silent level must be in force as soon as play returns, or the first block would be heard
  // at full volume before a fader step ran.
  EXPECT_EQ(DsChannels[32].attenuation, -10000);
  // Each step sees the clock as the previous step left it.
  Run(kRate / 4);
  // At 250 ms the latest step still works with a clock of 200, so the level is 255 * 200 / 500 =
  // 102.
  EXPECT_EQ(DsChannels[32].layer[kLayerFade], 255 * 200 / 500);
  Run(kRate / 4);
  // One more step is needed because of that lag: the steps so far have not yet worked with the
  // clock at 500.
  SoundFaderStep();
  EXPECT_EQ(DsChannels[32].layer[kLayerFade], 255);
  EXPECT_EQ(DsChannels[32].fadeState[kLayerFade], kDsNoFade);
  EXPECT_EQ(FaderClock - clockAtStart, 500);

  // A stop with a fade; a second one is ignored while the first runs; at 0 the channel goes.
  StopDsChannel(32, 400);
  Run(kRate / 5);
  StopDsChannel(32, 5000);
  EXPECT_EQ(DsChannels[32].fadeState[kLayerFade], kDsFadingToStop);
  // Completes 500 ms since the first stop, enough for its 400 ms and one step of lag. Had the 5000
  // ms stop replaced it, the channel would still be active.
  Run(kRate * 3 / 10);
  EXPECT_EQ(IsDsChannelActive(32), 0);

  // The fader clock moves with the elapsed time also when no frame runs the interpreter.
  const int32_t before = FaderClock;
  clock_.Advance(1234);
  SoundFaderStep();
  EXPECT_EQ(FaderClock - before, 1234);
}

// A scene's negative duration fades over its magnitude; the most negative int over the longest.
TEST(DsLayerFade, NegativeDurationsFadeOverTheirMagnitude) {
  // INT_MIN has no positive counterpart in an int: its magnitude is 2147483648, one more than
  // INT_MAX, so it is capped instead of negated.
  for (const auto& [given, taken] : {std::pair{500, 500u}, std::pair{-500, 500u},
                                     std::pair{INT_MIN, static_cast<uint32_t>(INT_MAX)}}) {
    SCOPED_TRACE(given);
    int32_t state = kDsNoFade, layer = 255;
    AnimValue fade{};
    StartDsLayerFade(state, layer, fade, 255, 0, given);
    EXPECT_EQ(state, kDsFading);
    EXPECT_EQ(fade.duration, taken);
  }
}

TEST_F(DsChannelsTest, QualityCodesAndTheIdleDevice) {
  EXPECT_EQ(SoundQualityFormat(128), (platform::AudioFormat{22050, 16, 2}));
  EXPECT_EQ(SoundQualityFormat(1000003), (platform::AudioFormat{48000, 8, 1}));
  EXPECT_EQ(SoundQualityFormat(7), (platform::AudioFormat{22050, 16, 2}));
  // With 64 stored and 0 passed the device must come out as mono, so the result cannot be mistaken
  // for the stereo format that code 7 gives above.
  SoundOutputFormat = 64;
  SetSoundOutputFormat(0);
  EXPECT_EQ(platform::AudioDeviceFormat(), (platform::AudioFormat{22050, 16, 1}));
  // Back to the format that Run and the comparisons below assume.
  SetSoundOutputFormat(2048);
  EXPECT_EQ(platform::AudioDeviceFormat(), (platform::AudioFormat{44100, 16, 2}));

  Run(kRate);
  EXPECT_FALSE(platform::AudioIsPaused()) << "not yet a second idle";
  // Brings the idle time to 1.2 s, past the one-second limit by more than one pass.
  Run(kRate / 5);
  EXPECT_TRUE(platform::AudioIsPaused());
  // The let-go device mixes nothing; the next sound takes it again and is heard from its first
  // sample.
  EXPECT_EQ(Run(kRate / 2), std::vector<int16_t>{});
  const Tone tone = MakeTone(100);
  const std::string path = AddWav("idle.wav", 2, 16, kRate, tone.bytes);
  ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
  PlayDsChannel(32, 0, -1, 0, 1, 0, -1);
  EXPECT_FALSE(platform::AudioIsPaused());
  EXPECT_EQ(Slice(Run(kRate / 5), 0, tone.samples.size()), tone.samples);
  // A device that cannot be taken again is closed: sounds fail instead of waiting on it.
  Run(2 * kRate);
  ASSERT_TRUE(platform::AudioIsPaused());
  // The file still opens on the paused device; the failure strikes when PlayDsChannel tries to
  // take the device back.
  platform::headless::FailNextAudioOpen();
  ASSERT_EQ(OpenDsChannelFile(32, path.c_str(), 0, -1, 0, -1), 32);
  PlayDsChannel(32, 0, -1, 0, 1, 0, -1);
  EXPECT_FALSE(platform::AudioIsOpen());
  Run(kRate / 5);
  EXPECT_EQ(IsDsChannelActive(32), 0);
  ReleaseDirectSound();
  InitDirectSound();
  ASSERT_TRUE(platform::AudioIsOpen());
  // Holds the device through 3 s of idleness, where 1.2 s was enough to lose it above. The flag is
  // global and is cleared again at the end.
  DsKeepPrimary = 1;
  Run(3 * kRate);
  EXPECT_FALSE(platform::AudioIsPaused());
  DsKeepPrimary = 0;
}

TEST_F(DsChannelsTest, ReopeningKeepsThePositionOnlyForTheSameLength) {
  const Tone a = MakeTone(6 * kRate);
  // An inverted tone at half level has the same length but other samples, so the capture tells
  // which file is heard. Halving also keeps the result in range: -32768 becomes 16384.
  std::vector<int16_t> inverted(a.samples.size());
  for (size_t i = 0; i < inverted.size(); ++i)
    inverted[i] = static_cast<int16_t>(-a.samples[i] / 2);
  const std::string first = AddWav("a.wav", 2, 16, kRate, a.bytes);
  const std::string same = AddWav("b.wav", 2, 16, kRate, test::PcmBytes(inverted));
  const std::string shorter = AddWav("c.wav", 2, 16, kRate, MakeTone(kRate).bytes);
  for (const bool resident : {false, true}) {
    // Resident: the first second only, held whole in the ring and rewritten at once. Streamed:
    // the new file is heard once the ring's old data has played.
    const int frames = resident ? kRate : 6 * kRate;
    ASSERT_EQ(OpenDsChannelFile(32, first.c_str(), 0, -1, 0, -1), 32);
    // The end position is in bytes, and it alone makes the same file resident (44100 * 4 = 176400)
    // or streamed (1058400).
    PlayDsChannel(32, 0, -1, frames * 4, 0, 0, -1);
    EXPECT_EQ(DsChannels[32].source->resident, resident ? 1 : 0);
    Run(kRate / 2);
    ASSERT_EQ(ReopenDsChannelSource(32, same.c_str(), 0), 1);
    const std::vector<int16_t> later = Run(5 * kRate);
    // Streamed, the check starts 4.8 s after the reopening, beyond the 4.46 s of old data the ring
    // can hold: 211680 frames, or sample 423360. The kRate added to the index is the half second,
    // 44100 samples, played before the reopening.
    const size_t from = resident ? 0 : static_cast<size_t>(24 * kRate / 5) * 2;
    EXPECT_EQ(Slice(later, from, from + 200), Slice(inverted, from + kRate, from + kRate + 200))
        << resident;
    StopDsChannel(32, 0);
  }
  ASSERT_EQ(OpenDsChannelFile(32, first.c_str(), 0, -1, 0, -1), 32);
  PlayDsChannel(32, 0, -1, 0, 0, 0, -1);
  // One second against six: the lengths differ, so the position cannot be kept, the call returns 0
  // and the channel is stopped.
  EXPECT_EQ(ReopenDsChannelSource(32, shorter.c_str(), 0), 0);
  EXPECT_EQ(IsDsChannelActive(32), 0);
}

TEST_F(DsChannelsTest, TwoChannelsOnOneInMemoryStreamEachPlayItWhole) {
  const Tone tone = MakeTone(kRate / 5);
  const std::string path = AddWav("mem.wav", 2, 16, kRate, tone.bytes);
  PcmStream shared;
  ASSERT_EQ(PcmStreamOpen(shared, path.c_str(), 0, 1, 0, -1, -1), 1);
  ASSERT_EQ(AttachDsChannelSource(4, shared), 4);
  PlayDsChannel(4, 0, -1, 0, 1, 0, -1);
  Run(kRate / 10);
  ASSERT_EQ(AttachDsChannelSource(5, shared), 5);
  PlayDsChannel(5, 0, -1, 0, 1, 0, -1);
  // Drops what channel 4 has already played, so that index 0 is the moment channel 5 starts.
  platform::headless::ClearAudioCapture();
  std::vector<int16_t> mixed = Run(kRate / 2);
  // The first has half of it left, the second plays from its start.
  for (size_t i = 0; i < tone.samples.size() / 2; ++i) {
    // Channel 4 is at sample 8820 of 17640 while channel 5 is at 0. The sum comes out right only
    // if each channel keeps its own read position in the shared stream.
    const int32_t sum = tone.samples[i + tone.samples.size() / 2] + tone.samples[i];
    ASSERT_EQ(mixed[i], std::clamp(sum, -32768, 32767)) << i;
  }
  EXPECT_EQ(IsDsChannelActive(4) + IsDsChannelActive(5), 0);
  ASSERT_EQ(AttachDsChannelSource(6, shared), 6);
  PlayDsChannel(6, 0, -1, 0, 0, 0, -1);
  // The test owns the stream, so channels still reading it must let go before it is freed. Channel
  // 6 loops without end and would not stop by itself.
  DetachDsChannelsReading(shared);
  EXPECT_EQ(IsDsChannelActive(6), 0);
  PcmStreamFree(shared);
}

// Does not use the fixture, which would select per-frame mode. The mode must be set before the
// device and the fader start, since that is when threads are created.
TEST(SoundThreads, StartAndAreJoinedAtShutdown) {
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::ResetAudio();
  SetSoundThreadMode(SoundThreadMode::kThreads);
  InitDirectSound();
  StartSoundFaderThread();
  EXPECT_TRUE(SoundFaderThreadRunning());
  StopSoundFaderThread();
  ReleaseDirectSound();
  EXPECT_FALSE(SoundFaderThreadRunning());
  SetSoundThreadMode(SoundThreadMode::kFollowBackend);
  platform::headless::ResetAudio();
}

#ifndef NDEBUG
// The fade lock has the lower rank and must be taken before the channel lock. EXPECT_DEATH runs
// the block in a child process, so the abort does not end the test run; the check is expected in
// debug builds, hence the NDEBUG guard.
TEST(SoundLocksDeathTest, AnInvertedOrderAborts) {
  EXPECT_DEATH(
      {
        std::lock_guard ds(DsLock);
        std::lock_guard fade(FadeLock);
      },
      "sound lock of rank 1 taken while holding rank 2");
}
#endif

}  // namespace
}  // namespace sf
