#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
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

}  // namespace
}  // namespace sf::platform
