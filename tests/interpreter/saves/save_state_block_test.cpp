#include "interpreter/saves/save_state_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace sf {
namespace {

const uint8_t* Bytes(const SaveStateBlock& block) {
  return reinterpret_cast<const uint8_t*>(&block);
}

bool IsZeroFilled(const SaveStateBlock& block) {
  const uint8_t* bytes = Bytes(block);
  return std::all_of(bytes, bytes + sizeof block, [](uint8_t b) { return b == 0; });
}

// A pattern that differs between neighbouring bytes and across the record's length.
void FillPattern(SaveStateBlock& block) {
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  for (size_t i = 0; i < sizeof block; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 251 + 1);
}

class SaveStateBlockTest : public ::testing::Test {
 protected:
  // Other tests of the program may leave game state behind.
  void SetUp() override { TearDown(); }
  void TearDown() override {
    ClearSaveStateBlock(LiveStateBlock);
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(ChoicePointImage);
  }
};

// The three blocks are static storage (zero at process start); the clear zero-fills every byte.
TEST_F(SaveStateBlockTest, ClearZeroFillsEveryByte) {
  for (SaveStateBlock* block : {&LiveStateBlock, &SavePointImage, &ChoicePointImage}) {
    std::memset(block, 0xA5, sizeof *block);
    ClearSaveStateBlock(*block);
    EXPECT_TRUE(IsZeroFilled(*block));
  }
}

TEST_F(SaveStateBlockTest, InstancesAreSeparateFullSizeRecords) {
  const SaveStateBlock* instances[] = {&LiveStateBlock, &SavePointImage, &ChoicePointImage};
  for (const SaveStateBlock* a : instances) {
    for (const SaveStateBlock* b : instances) {
      if (a == b) continue;
      const bool disjoint = std::less<>()(Bytes(*a) + sizeof *a - 1, Bytes(*b)) ||
                            std::less<>()(Bytes(*b) + sizeof *b - 1, Bytes(*a));
      EXPECT_TRUE(disjoint);
    }
  }

  // A save point copies the whole live block; the choice point copies the image.
  FillPattern(LiveStateBlock);
  SavePointImage = LiveStateBlock;
  EXPECT_EQ(std::memcmp(&SavePointImage, &LiveStateBlock, sizeof(SaveStateBlock)), 0);
  EXPECT_TRUE(IsZeroFilled(ChoicePointImage));

  // The choice point keeps its copy when the live block and the save-point image move on.
  ChoicePointImage = SavePointImage;
  ClearSaveStateBlock(LiveStateBlock);
  ClearSaveStateBlock(SavePointImage);
  EXPECT_TRUE(IsZeroFilled(SavePointImage));
  FillPattern(LiveStateBlock);
  EXPECT_EQ(std::memcmp(&ChoicePointImage, &LiveStateBlock, sizeof(SaveStateBlock)), 0);
}

}  // namespace
}  // namespace sf
