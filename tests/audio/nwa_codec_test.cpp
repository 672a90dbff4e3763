#include "audio/nwa_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_ops.h"
#include "support/sound_writers.h"

namespace sf {
namespace {

using test::NwaBitWriter;

// A block of the given start values followed by the writer's bits, decoded whole.
std::vector<int16_t> DecodeHandBlock(int channels, int level, bool runLength,
                                     const std::vector<int16_t>& start, const NwaBitWriter& bits,
                                     int samples) {
  std::vector<uint8_t> block = test::PcmBytes(start);
  block.insert(block.end(), bits.Bytes().begin(), bits.Bytes().end());
  std::vector<int16_t> out(static_cast<size_t>(samples), 0x5555);
  const int n = NwaDecodeBlock(16, channels, level, block.data(), static_cast<int>(block.size()),
                               samples, runLength ? 1 : 0, 0, samples, out.data());
  out.resize(static_cast<size_t>(n));
  return out;
}

struct CodecCase {
  int level;
  int channels;
  bool runLength;
};

class NwaCodecTable : public testing::TestWithParam<CodecCase> {};

// Every level, channel count and run setting decodes the writer's files exactly to the writer's
// reconstruction, whole and from any skip and limit inside a block.
TEST_P(NwaCodecTable, DecodesTheWritersReconstruction) {
  const CodecCase c = GetParam();
  test::NwaSpec spec;
  spec.level = c.level;
  spec.channels = c.channels;
  spec.runLength = c.runLength;
  spec.blockSamples = 1024;
  const test::NwaFixture nwa = test::EncodeNwa(spec, test::TestTone(3000, c.channels, 22050));
  ASSERT_EQ(nwa.decoded.size(), 3000u * c.channels);

  NwaDecoded whole;
  ASSERT_EQ(NwaDecodeWhole(nwa.file.data(), static_cast<int64_t>(nwa.file.size()), whole), 1);
  ASSERT_EQ(whole.bytes, static_cast<int>(nwa.decoded.size() * 2));
  EXPECT_EQ(whole.channels, c.channels);
  EXPECT_EQ(whole.bits, 16);
  EXPECT_EQ(whole.rate, 22050);
  EXPECT_EQ(test::PcmSamples(whole.block.As<uint8_t>(), nwa.decoded.size()), nwa.decoded);
  MemFree(whole.block);

  // Block 1 from a skip, stopped by a limit.
  const uint8_t* table = nwa.file.data() + kNwaHeaderBytes;
  const uint32_t offset = ReadU32(table + 4);
  const uint32_t size = ReadU32(table + 8) - offset;
  std::vector<uint8_t> block(nwa.file.begin() + offset, nwa.file.begin() + offset + size);
  std::vector<int16_t> out(100);
  ASSERT_EQ(NwaDecodeBlock(16, c.channels, c.level, block.data(), static_cast<int>(size), 1024,
                           c.runLength, 37, 100, out.data()),
            100);
  EXPECT_EQ(
      out, std::vector<int16_t>(nwa.decoded.begin() + 1024 + 37, nwa.decoded.begin() + 1024 + 137));
}

std::vector<CodecCase> AllCodecCases() {
  std::vector<CodecCase> cases;
  for (int level = 0; level <= 5; ++level) {
    for (int channels = 1; channels <= 2; ++channels) {
      for (bool run : {false, true}) cases.push_back({level, channels, run});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, NwaCodecTable, testing::ValuesIn(AllCodecCases()),
                         [](const testing::TestParamInfo<CodecCase>& info) {
                           return "L" + std::to_string(info.param.level) +
                                  (info.param.channels == 2 ? "Stereo" : "Mono") +
                                  (info.param.runLength ? "Runs" : "");
                         });

TEST(NwaCodec, CodesRunsAndWrapAsTheFormatSays) {
  // Level 2: steps of 3 bits shifted by code + 4, code 7 steps of 6 bits shifted by 11.
  NwaBitWriter bits;
  bits.Put(1, 3);  // +1 × 32: the first value is the start value moved, not the start value
  bits.PutStep(1, false, 3);
  bits.Put(7, 3);  // flag set: exactly 0
  bits.Put(1, 1);
  bits.Put(7, 3);  // -5 × 2048
  bits.Put(0, 1);
  bits.PutStep(5, true, 6);
  bits.Put(0, 3);  // run of 2 in the two-bit form
  bits.Put(1, 1);
  bits.Put(2, 2);
  bits.Put(0, 3);  // run count 0
  bits.Put(0, 1);
  bits.Put(0, 3);  // run of 4 in the eight-bit form
  bits.Put(1, 1);
  bits.Put(3, 2);
  bits.Put(4, 8);
  bits.Put(6, 3);  // +3 × 1024
  bits.PutStep(3, false, 3);
  const std::vector<int16_t> expected = {132,    0,      -10240, -10240, -10240, -10240, -10240,
                                         -10240, -10240, -10240, -10240, -10240, -7168};
  EXPECT_EQ(DecodeHandBlock(1, 2, true, {100}, bits, 13), expected);

  // Without run lengths code 0 reads nothing more.
  NwaBitWriter plain;
  plain.Put(0, 3);
  plain.Put(1, 3);
  plain.PutStep(1, false, 3);
  EXPECT_EQ(DecodeHandBlock(1, 2, false, {100}, plain, 2), (std::vector<int16_t>{100, 132}));

  // Level 5, code 6 steps by 128: 32000 + 10 × 128 wraps past 32767.
  NwaBitWriter wrap;
  wrap.Put(6, 3);
  wrap.PutStep(10, false, 8);
  EXPECT_EQ(DecodeHandBlock(1, 5, false, {32000}, wrap, 1), (std::vector<int16_t>{-32256}));

  // Code 7 with its flag gives 0 whatever the value was.
  NwaBitWriter zero;
  zero.Put(7, 3);
  zero.Put(1, 1);
  EXPECT_EQ(DecodeHandBlock(1, 0, false, {-32768}, zero, 1), (std::vector<int16_t>{0}));
}

TEST(NwaCodec, StereoRunRepeatsEachChannelsOwnValue) {
  NwaBitWriter bits;
  bits.Put(1, 3);  // left +32
  bits.PutStep(1, false, 3);
  bits.Put(0, 3);  // right: no change, then a run of 2 (left, right)
  bits.Put(1, 1);
  bits.Put(2, 2);
  bits.Put(0, 3);  // left: no change, run 0
  bits.Put(0, 1);
  EXPECT_EQ(DecodeHandBlock(2, 2, true, {1000, -1000}, bits, 5),
            (std::vector<int16_t>{1032, -1000, 1032, -1000, 1032}));
}

TEST(NwaCodec, StoresNothingOutsideItsRange) {
  NwaBitWriter bits;
  bits.Put(1, 3);
  bits.PutStep(1, false, 3);
  std::vector<uint8_t> block = test::PcmBytes({100});
  block.insert(block.end(), bits.Bytes().begin(), bits.Bytes().end());
  const int size = static_cast<int>(block.size());
  int16_t out[4] = {};
  struct Case {
    int bits, channels, level, samples, skip, limit;
  };
  const Case cases[] = {
      {16, 1, 2, 4, 4, 4},  // skip = the block's samples
      {16, 1, 2, 4, 0, 0},  // limit 0
      {8, 1, 2, 4, 0, 4},   {16, 3, 2, 4, 0, 4}, {16, 1, 6, 4, 0, 4},
      {16, 1, -1, 4, 0, 4}, {16, 1, 2, 0, 0, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NwaDecodeBlock(c.bits, c.channels, c.level, block.data(), size, c.samples, 0, c.skip,
                             c.limit, out),
              0)
        << c.bits << " " << c.channels << " " << c.level << " " << c.skip << " " << c.limit;
  }
}

TEST(NwaCodec, SpentBitsReadAsZero) {
  // Two bytes of a start value and nothing else: every code reads 0 and keeps the value; a block
  // shorter than its start values reads the missing bytes as 0. The sanitizers see every read.
  const std::vector<uint8_t> block = test::PcmBytes({-7});
  std::vector<int16_t> out(6);
  EXPECT_EQ(NwaDecodeBlock(16, 1, 0, block.data(), 2, 6, 1, 0, 6, out.data()), 6);
  EXPECT_EQ(out, std::vector<int16_t>(6, -7));
  const std::vector<uint8_t> oneByte = {0x12};
  EXPECT_EQ(NwaDecodeBlock(16, 2, 0, oneByte.data(), 1, 4, 0, 1, 6, out.data()), 3);
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 3), (std::vector<int16_t>{0, 0x12, 0}));
}

TEST(NwaCodec, WholeDecodeRefusesHeadersThatDoNotHold) {
  test::NwaSpec spec;
  spec.blockSamples = 256;
  const test::NwaFixture good = test::EncodeNwa(spec, test::TestTone(1000, 1, 22050));
  auto patched = [&](int at, uint32_t value) {
    std::vector<uint8_t> file = good.file;
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return file;
  };
  const std::vector<uint8_t> bad[] = {
      patched(32, 0),                // no samples per block
      patched(36, 257),              // a last block larger than the others
      patched(16, 0),                // no blocks
      patched(16, 0x40000000),       // a table far larger than the file
      patched(20, 4 * 256 * 2 + 2),  // more data than the blocks make
      patched(44, 0),                // a block inside the header
      patched(48, 0x7FFFFFFF),       // a block past the end
      patched(40, 0x10000),          // a last block past the end
      patched(36, 0),                // a last block without samples: the count is never reached
      patched(28, 1200),             // more samples than the blocks give
      patched(0, 3),                 // three channels
      patched(0, 1 | (8 << 16)),     // 8-bit data
      patched(8, 6),                 // level 6
      std::vector<uint8_t>(good.file.begin(), good.file.begin() + 40),
  };
  for (const std::vector<uint8_t>& file : bad) {
    NwaDecoded out;
    EXPECT_EQ(NwaDecodeWhole(file.data(), static_cast<int64_t>(file.size()), out), 0);
    EXPECT_EQ(out.block.handle, 0u);
  }
}

}  // namespace
}  // namespace sf
