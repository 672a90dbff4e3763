/*
 * Checks that the voice speed-up shortens 16-bit mono samples by the requested percentage, fades
 * the end and hands other input back unchanged. ChirpVoice makes the input and Change carries it
 * through ChangeVoiceSpeed: samples to bytes, bytes through the call, the returned byte count back
 * to samples. The stream test compares ChangeVoiceSpeedStream with that same path, and the golden
 * test pins the exact output bytes against a stored file.
 */
#include "audio/voice_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/sound_writers.h"

namespace sf {
namespace {

// A synthetic voice of our own: a rising chirp in syllables with pauses between them.
std::vector<int16_t> ChirpVoice(int rate, double seconds) {
  std::vector<int16_t> out;
  double phase = 0;
  const int count = static_cast<int>(rate * seconds);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The phase is summed sample by sample, so the wave has no jump where the pitch falls back
    // from nearly 400 Hz to 150 Hz at each 0.3 s boundary.
    phase += 2 * M_PI * (150 + 250 * std::fmod(t, 0.3) / 0.3) / rate;
    // Each 0.3 s holds a half-sine swell of 0.22 s and then 0.08 s of silence.
    const double syllable =
        std::fmod(t, 0.3) < 0.22 ? std::sin(M_PI * std::fmod(t, 0.3) / 0.22) : 0;
    out.push_back(
        static_cast<int16_t>(9000 * syllable * (std::sin(phase) + 0.3 * std::sin(3 * phase))));
  }
  return out;
}

std::vector<int16_t> Change(const std::vector<int16_t>& voice, int speed, int rate,
                            int channels = 1, int bits = 16) {
  const std::vector<uint8_t> in = test::PcmBytes(voice);
  // The output gets the input's size, which the result must not exceed. The 0xEE filler keeps
  // unwritten bytes from passing for silence.
  std::vector<uint8_t> out(in.size(), 0xEE);
  const int bytes = ChangeVoiceSpeed(speed, static_cast<int>(in.size()), rate, out.data(),
                                     in.data(), channels, bits);
  EXPECT_GE(bytes, 0);
  EXPECT_LE(bytes, static_cast<int>(in.size()));
  return test::PcmSamples(out.data(), static_cast<size_t>(bytes) / 2);
}

TEST(VoiceSpeed, ShortensBySpeedAndFadesTheEnd) {
  const std::vector<int16_t> voice = ChirpVoice(22050, 1.5);
  const std::vector<int16_t> half = Change(voice, 200, 22050);
  // Segments of 275 samples with 275 skipped after each: about half the length.
  EXPECT_NEAR(static_cast<double>(half.size()) / voice.size(), 0.5, 0.05);
  const std::vector<int16_t> quarter = Change(voice, 400, 22050);
  EXPECT_NEAR(static_cast<double>(quarter.size()) / voice.size(), 0.25, 0.05);
  // 100 % skips nothing; speeds outside 100..400 are clamped.
  const std::vector<int16_t> same = Change(voice, 100, 22050);
  EXPECT_NEAR(static_cast<double>(same.size()) / voice.size(), 1.0, 0.05);
  EXPECT_EQ(Change(voice, 50, 22050), same);
  EXPECT_EQ(Change(voice, 1000, 22050), quarter);
  // The last 100 samples fade: the k-th from the end is scaled by k / 100.
  const std::vector<int16_t> loud(22050, 20000);
  const std::vector<int16_t> faded = Change(loud, 200, 22050);
  ASSERT_GT(faded.size(), 100u);
  // The last sample is k = 1, so 20000 * 1 / 100 = 200; the 101st from the end lies just before
  // the fade and keeps its full value.
  EXPECT_EQ(faded.back(), 200);
  EXPECT_EQ(faded[faded.size() - 50], 10000);
  EXPECT_EQ(faded[faded.size() - 101], 20000);
}

TEST(VoiceSpeed, LeavesOtherVoicesUnchanged) {
  const std::vector<int16_t> stereo = ChirpVoice(22050, 0.5);
  // The same samples are only declared as two channels, then as 8-bit; either one is enough to get
  // them back untouched.
  EXPECT_EQ(Change(stereo, 200, 22050, 2, 16), stereo);
  EXPECT_EQ(Change(stereo, 200, 22050, 1, 8), stereo);
  const std::vector<int16_t> shortVoice(2204, 1000);  // under a tenth of a second
  EXPECT_EQ(Change(shortVoice, 200, 22050), shortVoice);
  uint8_t none = 0;
  EXPECT_EQ(ChangeVoiceSpeed(200, 0, 22050, &none, &none, 1, 16), 0);
}

TEST(VoiceSpeed, BlockAndStreamTakeTheNewSize) {
  const std::vector<uint8_t> voice = test::PcmBytes(ChirpVoice(22050, 0.8));
  MemBlock block;
  MemAlloc(block, static_cast<int>(voice.size()), "test");
  std::memcpy(block.data, voice.data(), voice.size());
  const std::vector<int16_t> expected = Change(ChirpVoice(22050, 0.8), 200, 22050);
  PcmStream stream;
  ASSERT_GT(PcmStreamFromMemory(stream, block, static_cast<int>(voice.size()), 1, 16, 22050), 0);
  const int bytes = ChangeVoiceSpeedStream(stream, 200);
  EXPECT_EQ(bytes, static_cast<int>(expected.size() * 2));
  EXPECT_EQ(stream.dataBytes, static_cast<uint32_t>(bytes));
  EXPECT_EQ(stream.sampleCount, bytes / 2);
  EXPECT_EQ(stream.format.sampleCount, static_cast<uint32_t>(bytes / 2));
  EXPECT_EQ(test::PcmSamples(stream.data, expected.size()), expected);
  PcmStreamFree(stream);
  EXPECT_EQ(ChangeVoiceSpeedStream(stream, 200), 0);
}

// The algorithm's exact output for a fixed voice, kept under tests/data. A deliberate change of
// the algorithm rewrites the file with SUNFABLE_UPDATE_GOLDEN=1.
TEST(VoiceSpeed, MatchesTheGoldenOutput) {
  const std::string path =
      std::string(SUNFABLE_SOURCE_DIR) + "/tests/data/golden/voice_speed_200.pcm";
  const std::vector<uint8_t> out = test::PcmBytes(Change(ChirpVoice(22050, 1.0), 200, 22050));
  if (std::getenv("SUNFABLE_UPDATE_GOLDEN") != nullptr) {
    // The temporary stream closes the file at the end of this statement, so the read below sees
    // the whole of the new data.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  }
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A missing file
  // reads as empty and fails the comparison.
  const std::vector<uint8_t> golden((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
  EXPECT_EQ(out, golden);
}

}  // namespace
}  // namespace sf
