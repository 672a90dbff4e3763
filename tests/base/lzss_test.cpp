#include "base/lzss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/memory.h"
#include "support/lzss_builder.h"

namespace sf {
namespace {

using test::LzssBlockBuilder;
using Form = LzssBlockBuilder::Form;

struct Decoded {
  int size = 0;
  int error = 0;
  bool allocated = false;
  std::vector<uint8_t> bytes;
};

enum class Decoder { kBytes, kBytesChecked, kPixels, kPixelsChecked, kPack };

Decoded Decode(Decoder decoder, const std::vector<uint8_t>& block) {
  Decoded result;
  MemBlock out;
  switch (decoder) {
    case Decoder::kBytes:
      result.size = DecodeLzssBytes(block, out);
      break;
    case Decoder::kBytesChecked:
      result.size = DecodeLzssBytesChecked(block, out, result.error);
      break;
    case Decoder::kPixels:
      result.size = DecodeLzssPixels(block, out);
      break;
    case Decoder::kPixelsChecked:
      result.size = DecodeLzssPixelsChecked(block, out, result.error);
      break;
    case Decoder::kPack:
      result.size = DecodePackBlock(block, out);
      break;
  }
  result.allocated = out.handle != 0;
  if (out.handle != 0) {
    result.bytes.assign(out.As<uint8_t>(), out.As<uint8_t>() + result.size);
    MemFreeUntracked(out);
  }
  return result;
}

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Data with the shapes the encoders meet: runs, repeats near and far (beyond the 4096-unit
// window too), and noise.
std::vector<uint8_t> MixedData(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data;
  while (data.size() < size) {
    switch (rng() % 4) {
      case 0:
        data.insert(data.end(), rng() % 40, static_cast<uint8_t>(rng()));
        break;
      case 1:
        for (int n = rng() % 30; n > 0; --n) data.push_back(static_cast<uint8_t>(rng()));
        break;
      default:
        if (!data.empty()) {
          const size_t from = data.size() - 1 - rng() % std::min<size_t>(data.size(), 6000);
          for (int n = rng() % 25; n > 0; --n) data.push_back(data[from + n % 3]);
        }
    }
  }
  data.resize(size);
  return data;
}

// Greedy encoding with a longest match at every step, searched by brute force: the packed size
// the encoders must give. `minMatch` units make a reference, `literal` bytes a literal.
template <typename Unit>
size_t GreedyPackedSize(const std::vector<Unit>& data, size_t maxCopy, size_t minMatch,
                        size_t literal) {
  size_t items = 0, bytes = 0;
  for (size_t pos = 0; pos < data.size(); ++items) {
    const size_t limit = std::min(maxCopy, data.size() - pos);
    size_t best = 0;
    for (size_t back = 1; back <= std::min<size_t>(pos, 4095) && best < limit; ++back) {
      size_t n = 0;
      while (n < limit && data[pos + n] == data[pos - back + n]) ++n;
      best = std::max(best, n);
    }
    bytes += best >= minMatch ? 2 : literal;
    pos += best >= minMatch ? best : 1;
  }
  return 8 + bytes + (items + 7) / 8;
}

TEST(LzssTest, ByteRoundTrips) {
  std::mt19937 rng(7);
  std::vector<uint8_t> noise(5000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  const std::vector<std::vector<uint8_t>> cases = {{0x41},
                                                   {1, 2},
                                                   std::vector<uint8_t>(18, 0xFF),
                                                   noise,
                                                   MixedData(70000, 1),
                                                   MixedData(9000, 2)};
  for (const auto& data : cases) {
    SCOPED_TRACE(data.size());
    const std::vector<uint8_t> block = test::PackLzssBytes(data);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(ReadU32(block, 0), block.size());
    EXPECT_EQ(ReadU32(block, 4), data.size());
    for (Decoder d : {Decoder::kBytes, Decoder::kBytesChecked}) {
      const Decoded out = Decode(d, block);
      EXPECT_EQ(out.error, 0);
      EXPECT_EQ(out.bytes, data);
    }
  }
}

// Zero bytes with a random byte every 1 to 64, as a save state mostly is: short runs of equal
// bytes whose longer matches lie at earlier runs of the same length.
std::vector<uint8_t> SparseBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> data(size, 0);
  for (size_t i = 0; i < size; i += 1 + rng() % 64) data[i] = static_cast<uint8_t>(rng());
  return data;
}

// Text as scenes and saves hold it: words of a small vocabulary, two-byte characters among them.
std::vector<uint8_t> TextBytes(size_t size, uint32_t seed) {
  static const char* const kWords[] = {
      "the ",   "window ", "\x82\xb1\x82\xf1", "text ",   "\x81\x42",
      "voice ", "and ",    "\x82\xcd",         "scene\n", "of "};
  std::mt19937 rng(seed);
  std::string text;
  while (text.size() < size) text += kWords[rng() % 10];
  return {text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Pixels of a picture: flat areas, gradients, noise and rows that repeat with a shift.
std::vector<uint32_t> PicturePixels(size_t width, size_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> pixels(width * height);
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      uint32_t& p = pixels[y * width + x];
      if (y % 7 == 3 && y > 0) {
        p = pixels[(y - 1) * width + (x + 1) % width];
      } else if (x < width / 3) {
        p = 0xFF203040u;
      } else if (x < 2 * width / 3) {
        p = 0xFF000000u | static_cast<uint32_t>(x * 3 + y) << 8;
      } else {
        p = 0xFF000000u | (rng() % 4) * 0x010101u;
      }
    }
  }
  return pixels;
}

TEST(LzssTest, EncodersTakeTheLongestMatchAtEveryStep) {
  std::mt19937 rng(11);
  std::vector<uint8_t> noise(6000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng() % 6);
  const std::vector<std::vector<uint8_t>> cases = {MixedData(12000, 3),
                                                   MixedData(12000, 4),
                                                   SparseBytes(30000, 5),
                                                   TextBytes(20000, 6),
                                                   noise,
                                                   std::vector<uint8_t>(5000, 0),
                                                   {7, 7, 7},
                                                   {1, 2, 1, 2}};
  for (const auto& data : cases) {
    SCOPED_TRACE(data.size());
    const std::vector<uint8_t> block = test::PackLzssBytes(data);
    EXPECT_EQ(block.size(), GreedyPackedSize(data, 17, 2, 1));
    EXPECT_EQ(Decode(Decoder::kBytesChecked, block).bytes, data);
  }
  const std::vector<std::vector<uint32_t>> pictures = {PicturePixels(97, 61, 8),
                                                       PicturePixels(640, 12, 9),
                                                       std::vector<uint32_t>(300, 0xFF00FF00u),
                                                       {0xFF010203u, 0xFF010203u}};
  for (const auto& pixels : pictures) {
    SCOPED_TRACE(pixels.size());
    MemBlock out;
    const int size = EncodeLzssPixels(pixels, out);
    EXPECT_EQ(static_cast<size_t>(size), GreedyPackedSize(pixels, 16, 1, 3));
    MemBlock decoded;
    ASSERT_EQ(DecodeLzssPixels({out.As<uint8_t>(), static_cast<size_t>(size)}, decoded),
              static_cast<int>(pixels.size() * 4));
    EXPECT_EQ(std::memcmp(decoded.data, pixels.data(), pixels.size() * 4), 0);
    MemFreeUntracked(decoded);
    MemFreeUntracked(out);
  }
}

TEST(LzssTest, ZeroBytesStartWithALiteralThenDistanceOne) {
  const std::vector<uint8_t> zeros(4096, 0);
  const std::vector<uint8_t> block = test::PackLzssBytes(zeros);
  // A literal, then 240 references of 17 and one of 15: 242 items in 31 groups.
  EXPECT_EQ(block.size(), 8u + 31 + 1 + 241 * 2);
  EXPECT_EQ(block[8] & 3, 1);  // item 0 a literal, item 1 a reference
  EXPECT_EQ(block[9], 0);
  EXPECT_EQ(block[10] | block[11] << 8, 1 << 4 | (17 - 2));
  EXPECT_EQ(Decode(Decoder::kBytesChecked, block).bytes, zeros);
}

TEST(LzssTest, EmptyInputGivesAnEightByteBlockThatAllocatesNothing) {
  const std::vector<uint8_t> block = test::PackLzssBytes({});
  EXPECT_EQ(block, (std::vector<uint8_t>{8, 0, 0, 0, 0, 0, 0, 0}));
  for (Decoder d : {Decoder::kBytes, Decoder::kBytesChecked, Decoder::kPixelsChecked}) {
    const Decoded out = Decode(d, block);
    EXPECT_EQ(out.size, 0);
    EXPECT_EQ(out.error, 0);
    EXPECT_FALSE(out.allocated);
  }
}

TEST(LzssTest, OverlappingReferencesRepeatTheLastUnits) {
  const Decoded bytes =
      Decode(Decoder::kBytesChecked,
             LzssBlockBuilder(Form::kBytes).Literal('A').Literal('B').Reference(1, 17).Build());
  EXPECT_EQ(bytes.error, 0);
  EXPECT_EQ(std::string(bytes.bytes.begin(), bytes.bytes.end()), "AB" + std::string(17, 'B'));

  const Decoded pixels = Decode(
      Decoder::kPixelsChecked,
      LzssBlockBuilder(Form::kPixels).Pixel(1, 2, 3).Pixel(4, 5, 6).Reference(2, 16).Build());
  ASSERT_EQ(pixels.size, 18 * 4);
  EXPECT_EQ(pixels.error, 0);
  for (int i = 0; i < 18; ++i) {
    const uint8_t* p = pixels.bytes.data() + 4 * i;
    const std::vector<uint8_t> expected =
        i % 2 ? std::vector<uint8_t>{4, 5, 6, 255} : std::vector<uint8_t>{1, 2, 3, 255};
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), expected);
  }
}

// Every distance up to 24 with every length, in groups of references alone and after a
// literal each, far enough from the output's end that the decoder's fast groups take them; a
// byte-at-a-time copy gives the expected output. The literals make the bytes that a copy moves
// beyond its end differ from the ones that belong there.
TEST(LzssTest, EveryShortDistanceAndLengthRepeatsByteByByte) {
  LzssBlockBuilder builder(Form::kBytes);
  std::vector<uint8_t> expected;
  const auto literal = [&](uint8_t byte) {
    builder.Literal(byte);
    expected.push_back(byte);
  };
  for (int i = 0; i < 32; ++i) literal(static_cast<uint8_t>(i * 37 + 1));
  for (bool withLiterals : {false, true}) {
    for (uint32_t distance = 1; distance <= 24; ++distance) {
      for (uint32_t length = 2; length <= 17; ++length) {
        if (withLiterals) literal(static_cast<uint8_t>(distance * 17 + length));
        builder.Reference(distance, length);
        for (uint32_t i = 0; i < length; ++i) {
          expected.push_back(expected[expected.size() - distance]);
        }
      }
    }
  }
  for (int i = 0; i < 400; ++i) literal(static_cast<uint8_t>(i));
  const Decoded out = Decode(Decoder::kBytesChecked, builder.Build());
  EXPECT_EQ(out.error, 0);
  EXPECT_EQ(out.bytes, expected);
}

TEST(LzssTest, PixelRoundTripForcesAlpha255) {
  std::mt19937 rng(11);
  std::vector<uint32_t> pixels(64 * 48);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Flat rows with noise and a varying alpha that the block does not keep.
    pixels[i] = (i / 64 % 3 ? 0x00336699u : static_cast<uint32_t>(rng())) & 0x00FFFFFF;
    pixels[i] |= static_cast<uint32_t>(rng() % 256) << 24;
  }
  // One literal and 256 references of at most 16 pixels: 257 items in 33 groups.
  EXPECT_EQ(test::PackLzssPixels(std::vector<uint32_t>(4096, 0xFF102030)).size(),
            8u + 33 + 3 + 256 * 2);

  const std::vector<uint8_t> block = test::PackLzssPixels(pixels);
  EXPECT_EQ(ReadU32(block, 4), pixels.size() * 4);
  for (Decoder d : {Decoder::kPixels, Decoder::kPixelsChecked}) {
    const Decoded out = Decode(d, block);
    ASSERT_EQ(out.size, static_cast<int>(pixels.size() * 4));
    EXPECT_EQ(out.error, 0);
    std::vector<uint32_t> decoded(pixels.size());
    std::memcpy(decoded.data(), out.bytes.data(), out.bytes.size());
    for (auto& p : pixels) p |= 0xFF000000u;
    EXPECT_EQ(decoded, pixels);
  }
}

// Whole groups of literals that end exactly with the input, while the output has room left.
TEST(LzssTest, InputEndingAfterWholeLiteralGroups) {
  LzssBlockBuilder builder(Form::kPixels);
  std::vector<uint8_t> expected;
  for (int i = 0; i < 200; ++i) {
    const uint8_t red = static_cast<uint8_t>(255 - i);
    builder.Pixel(static_cast<uint8_t>(i), 7, red);
    expected.insert(expected.end(), {static_cast<uint8_t>(i), 7, red, 255});
  }
  const std::vector<uint8_t> block = builder.UnpackedSize(2000).Build();
  const std::vector<uint8_t> exact(block);  // no slack after the last group
  const Decoded out = Decode(Decoder::kPixelsChecked, exact);
  EXPECT_EQ(out.error, 1);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.bytes.begin()));
}

// Each fault stops the checked decoders with the error set, and the plain ones quietly; none
// reads or writes outside the blocks (the sanitizers watch).
TEST(LzssTest, CorruptBlocksAreCaught) {
  std::vector<uint8_t> cut = test::PackLzssBytes(std::vector<uint8_t>(300, 'x'));
  cut.pop_back();
  std::vector<uint8_t> cutPixels = test::PackLzssPixels(std::vector<uint32_t>(9, 0x123456));
  cutPixels.resize(cutPixels.size() - 2);
  // A distance of 0 names no earlier byte, both in the bounded fast groups (after many literals)
  // and near the end of the output.
  LzssBlockBuilder distanceZeroLate(Form::kBytes);
  for (int i = 0; i < 400; ++i) distanceZeroLate.Literal(static_cast<uint8_t>(i));
  distanceZeroLate.Reference(0, 4);
  for (int i = 0; i < 400; ++i) distanceZeroLate.Literal(static_cast<uint8_t>(i));
  // 400 literals fill 50 whole groups, so the next eight references are a group of their own.
  LzssBlockBuilder beforeStartLate(Form::kBytes);
  for (int i = 0; i < 400; ++i) beforeStartLate.Literal(static_cast<uint8_t>(i));
  for (int i = 0; i < 7; ++i) beforeStartLate.Reference(1, 17);
  beforeStartLate.Reference(4000, 2);
  for (int i = 0; i < 400; ++i) beforeStartLate.Literal(static_cast<uint8_t>(i));
  struct Case {
    const char* name;
    Decoder checked, plain;
    std::vector<uint8_t> block;
  } cases[] = {
      {"distance zero", Decoder::kBytesChecked, Decoder::kBytes,
       LzssBlockBuilder(Form::kBytes).Literal(1).Reference(0, 4).Build()},
      {"distance zero after many literals", Decoder::kBytesChecked, Decoder::kBytes,
       distanceZeroLate.Build()},
      {"reference before start in a group of references", Decoder::kBytesChecked, Decoder::kBytes,
       beforeStartLate.Build()},
      {"pixel distance zero", Decoder::kPixelsChecked, Decoder::kPixels,
       LzssBlockBuilder(Form::kPixels).Pixel(1, 2, 3).Reference(0, 2).Build()},
      {"cut group", Decoder::kBytesChecked, Decoder::kBytes, cut},
      {"cut pixel group", Decoder::kPixelsChecked, Decoder::kPixels, cutPixels},
      {"header only", Decoder::kBytesChecked, Decoder::kBytes,
       LzssBlockBuilder(Form::kBytes).UnpackedSize(4).Build()},
      {"reference before start", Decoder::kBytesChecked, Decoder::kBytes,
       LzssBlockBuilder(Form::kBytes).Literal(1).Reference(2, 4).Build()},
      {"pixel reference before start", Decoder::kPixelsChecked, Decoder::kPixels,
       LzssBlockBuilder(Form::kPixels).Pixel(1, 2, 3).Reference(2, 1).Build()},
      {"overshoot", Decoder::kBytesChecked, Decoder::kBytes,
       LzssBlockBuilder(Form::kBytes).Literal(1).Reference(1, 17).UnpackedSize(10).Build()},
      {"pixel overshoot", Decoder::kPixelsChecked, Decoder::kPixels,
       LzssBlockBuilder(Form::kPixels).Pixel(1, 2, 3).Pixel(1, 2, 3).UnpackedSize(6).Build()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded checked = Decode(c.checked, c.block);
    EXPECT_EQ(checked.error, 1);
    EXPECT_EQ(checked.size, static_cast<int>(ReadU32(c.block, 4)));
    EXPECT_EQ(Decode(c.plain, c.block).size, checked.size);
  }
}

TEST(LzssTest, UnpackedSizesTheInputCannotReachAllocateNothing) {
  for (uint32_t size : {0xFFFFFFFFu, kLzssMaxUnpackedSize + 1, 4000u}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> block =
        LzssBlockBuilder(Form::kBytes).Literal(1).Reference(1, 17).UnpackedSize(size).Build();
    for (Decoder d : {Decoder::kBytesChecked, Decoder::kPixelsChecked}) {
      const Decoded out = Decode(d, block);
      EXPECT_EQ(out.size, 0);
      EXPECT_EQ(out.error, 1);
      EXPECT_FALSE(out.allocated);
    }
    MemBlock pack;
    std::vector<uint8_t> packBlock =
        LzssBlockBuilder(Form::kPack).Literal(1).Reference(1, 17).Build();
    std::memcpy(packBlock.data() + 8, &size, 4);
    EXPECT_EQ(DecodePackBlock(packBlock, pack), 0);
    EXPECT_EQ(pack.handle, 0u);
  }
}

TEST(LzssTest, PixelLiteralsAtTheVeryEndOfTheInputReadNothingBeyondIt) {
  // One full group of eight literals ends the block exactly, while the output still has room
  // for long runs: the decoder must not read a fourth byte after the last literal.
  std::vector<uint8_t> block = {33, 0, 0, 0, (144 * 4) & 0xFF, (144 * 4) >> 8, 0, 0, 0xFF};
  for (int i = 0; i < 24; ++i) block.push_back(static_cast<uint8_t>(i));
  MemBlock out;
  int error = 0;
  EXPECT_EQ(DecodeLzssPixelsChecked(block, out, error), 144 * 4);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(out.As<uint8_t>()[7 * 4 + 2], 23);
  EXPECT_EQ(out.As<uint8_t>()[7 * 4 + 3], 0xFF);
  MemFreeUntracked(out);
}

TEST(LzssTest, DecodingIntoACallersBlockKeepsToItsCapacity) {
  const std::vector<uint8_t> data = MixedData(1000, 5);
  const std::vector<uint8_t> block = test::PackLzssBytes(data);
  std::vector<uint8_t> buffer(600 + 16, 0xEE);
  MemBlock out{1, buffer.data()};
  int error = 0;
  EXPECT_EQ(DecodeLzssBytesChecked(block, out, error, 600), 600);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 600, buffer.begin()));
  EXPECT_EQ(buffer[600], 0xEE);

  buffer.assign(1000, 0);
  out.data = buffer.data();
  EXPECT_EQ(DecodeLzssBytesChecked(block, out, error, buffer.size()), 1000);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(buffer, data);
}

TEST(LzssTest, AllocationFailuresLeaveTheBlockEmpty) {
  const std::vector<uint8_t> data(100, 'z');
  const std::vector<uint8_t> block = test::PackLzssBytes(data);
  MemBlock out;
  int error = 0;
  MemInjectFailures(1);
  EXPECT_EQ(EncodeLzssBytes(data, out), 0);
  EXPECT_EQ(out.handle, 0u);
  MemInjectFailures(1);
  EXPECT_EQ(DecodeLzssBytesChecked(block, out, error), 0);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(out.handle, 0u);
  char text[kMemErrorTextSize], caption[kMemErrorCaptionSize];
  EXPECT_EQ(MemTakeError(text, caption), 1);
}

TEST(LzssTest, PackBlocks) {
  const std::vector<uint8_t> block = LzssBlockBuilder(Form::kPack)
                                         .Literal('a')
                                         .Literal('b')
                                         .Reference(2, 5)
                                         .Literal('c')
                                         .Reference(4096, 2)
                                         .Build();
  // The last reference reaches before the start: decoding stops there.
  const Decoded out = Decode(Decoder::kPack, block);
  ASSERT_EQ(out.size, 1 + 1 + 5 + 1 + 2);
  EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), std::string("abababac\0\0", 10));

  std::vector<uint8_t> badMagic = block;
  badMagic[4] = 1;
  EXPECT_FALSE(Decode(Decoder::kPack, badMagic).allocated);
  EXPECT_EQ(Decode(Decoder::kPack, badMagic).size, 0);
  badMagic = block;
  badMagic[3] = 'X';
  EXPECT_EQ(Decode(Decoder::kPack, badMagic).size, 0);

  // The total length ends the input even when more bytes follow.
  std::vector<uint8_t> shortened = block;
  const uint32_t total = 16 + 1 + 2 + 2;
  std::memcpy(shortened.data() + 12, &total, 4);
  EXPECT_EQ(Decode(Decoder::kPack, shortened).bytes,
            (std::vector<uint8_t>{'a', 'b', 'a', 'b', 'a', 'b', 'a', 0, 0, 0}));
}

}  // namespace
}  // namespace sf
