#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace sf::platform {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kPages = 64;

// Zero-initialised static storage, written here only on some pages.
alignas(kPage) unsigned char zeroStorage[kPages * kPage];

// Static storage that the program image fills: its pages are file-backed until written, and a
// page dropped there would read the image's bytes again instead of zero.
constexpr std::array<unsigned char, 16 * kPage> Filled() {
  std::array<unsigned char, 16 * kPage> bytes{};
  for (unsigned char& byte : bytes) byte = 0xAB;
  return bytes;
}
alignas(kPage) constinit std::array<unsigned char, 16 * kPage> imageStorage = Filled();

// Zero-initialised static storage that nothing writes, and file-backed storage that nothing
// writes whose bytes are not zero: neither is in memory until read.
alignas(kPage) unsigned char untouchedStorage[16 * kPage];
alignas(kPage) constinit std::array<unsigned char, 16 * kPage> untouchedImage = Filled();

bool AllZero(const unsigned char* from, const unsigned char* to) {
  return std::all_of(from, to, [](unsigned char byte) { return byte == 0; });
}

TEST(ZeroFill, ClearsStaticStorageWhateverItsPagesHeld) {
  // Written pages among untouched ones, and bytes on both sides of the cleared range that stay.
  for (std::size_t page : {0u, 1u, 7u, 30u, 31u, 63u}) {
    std::fill_n(zeroStorage + page * kPage, kPage, static_cast<unsigned char>(page + 1));
  }
  constexpr std::size_t kFrom = 100;
  constexpr std::size_t kTo = kPages * kPage - 100;
  ZeroFill(zeroStorage + kFrom, kTo - kFrom);
  EXPECT_TRUE(AllZero(zeroStorage + kFrom, zeroStorage + kTo));
  EXPECT_EQ(zeroStorage[kFrom - 1], 1);
  EXPECT_EQ(zeroStorage[kTo], 64);
}

TEST(ZeroFill, ClearsStorageTheProgramImageFills) {
  ZeroFill(imageStorage.data(), imageStorage.size());
  EXPECT_TRUE(AllZero(imageStorage.data(), imageStorage.data() + imageStorage.size()));
  imageStorage = Filled();
}

TEST(ZeroFill, ClearsHeapBlocks) {
  std::vector<unsigned char> block(256 * kPage + 3, 0x5A);
  ZeroFill(block.data() + 1, block.size() - 2);
  EXPECT_TRUE(AllZero(block.data() + 1, block.data() + block.size() - 1));
  EXPECT_EQ(block.front(), 0x5A);
  EXPECT_EQ(block.back(), 0x5A);
}

TEST(ReadsAsZero, FindsUntouchedAndZeroedMemoryZeroAndAnyOtherByteNot) {
  struct Free {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  constexpr std::size_t kSize = 300 * kPage + 5;
  const std::unique_ptr<unsigned char[], Free> block(
      static_cast<unsigned char*>(std::calloc(kSize, 1)));
  ASSERT_NE(block, nullptr);
  unsigned char* bytes = block.get();
  EXPECT_TRUE(ReadsAsZero(bytes, kSize));
  EXPECT_TRUE(ReadsAsZero(untouchedStorage + 3, sizeof untouchedStorage - 3));
  EXPECT_TRUE(ReadsAsZero(bytes, 0));
  // A file's bytes are not zero however little of the file is in memory.
  EXPECT_FALSE(ReadsAsZero(untouchedImage.data(), untouchedImage.size()));
  for (std::size_t at : {std::size_t{0}, 150 * kPage + 7, kSize - 1}) {
    bytes[at] = 1;
    EXPECT_FALSE(ReadsAsZero(bytes, kSize)) << at;
    bytes[at] = 0;
    EXPECT_TRUE(ReadsAsZero(bytes, kSize)) << at;
  }
  // Only the bytes asked about count, on a page that holds others.
  bytes[kPage + 9] = 1;
  bytes[2 * kPage + 10] = 1;
  EXPECT_TRUE(ReadsAsZero(bytes + kPage + 10, kPage));
}

}  // namespace
}  // namespace sf::platform
