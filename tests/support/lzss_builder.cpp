/*
 * Builds LZSS blocks either item by item or by handing data to the engine's encoders. The item
 * calls gather flag bytes and item bytes in one buffer while a counter follows the output size;
 * Build then puts the header of the chosen form in front of them.
 */
#include "support/lzss_builder.h"

#include "base/lzss.h"
#include "base/memory.h"

namespace sf::test {
namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> TakeBlock(int size, MemBlock& block) {
  std::vector<uint8_t> bytes(block.As<uint8_t>(), block.As<uint8_t>() + size);
  MemFreeUntracked(block);
  return bytes;
}

}  // namespace

// The item count starts at 8, so the first item opens a flag byte. flagAt_ is an index because
// groups_ may reallocate as it grows. A literal as the third item sets bit 5 (0x20) for kPack and
// bit 2 (0x04) for the other forms.
void LzssBlockBuilder::Item(bool literal, std::initializer_list<uint8_t> bytes) {
  if (itemsInGroup_ == 8) {
    flagAt_ = groups_.size();
    groups_.push_back(0);
    itemsInGroup_ = 0;
  }
  if (literal) {
    const int bit = form_ == Form::kPack ? 7 - itemsInGroup_ : itemsInGroup_;
    groups_[flagAt_] |= static_cast<uint8_t>(1u << bit);
  }
  groups_.insert(groups_.end(), bytes);
  ++itemsInGroup_;
}

LzssBlockBuilder& LzssBlockBuilder::Literal(uint8_t byte) {
  Item(true, {byte});
  unpacked_ += 1;
  return *this;
}

LzssBlockBuilder& LzssBlockBuilder::Pixel(uint8_t blue, uint8_t green, uint8_t red) {
  Item(true, {blue, green, red});
  unpacked_ += 4;
  return *this;
}

// Distance 3 with length 5 gives 0x33 for kBytes, 0x34 for kPixels and 0x23 for kPack, written low
// byte first. The length field wraps at 16 values, so a kBytes length of 18 is stored like 2
// although unpacked_ grows by 18.
LzssBlockBuilder& LzssBlockBuilder::Reference(uint32_t distance, uint32_t length) {
  uint32_t word = 0;
  switch (form_) {
    case Form::kBytes:
      word = distance << 4 | ((length - 2) & 15);
      unpacked_ += length;
      break;
    case Form::kPixels:
      word = distance << 4 | ((length - 1) & 15);
      unpacked_ += 4 * length;
      break;
    case Form::kPack:
      word = (distance - 1) << 4 | ((length - 2) & 15);
      unpacked_ += length;
      break;
  }
  Item(false, {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
  return *this;
}

LzssBlockBuilder& LzssBlockBuilder::UnpackedSize(uint32_t bytes) {
  unpackedGiven_ = bytes;
  return *this;
}

std::vector<uint8_t> LzssBlockBuilder::Build() const {
  std::vector<uint8_t> block;
  const uint32_t unpacked = unpackedGiven_.value_or(static_cast<uint32_t>(unpacked_));
  if (form_ == Form::kPack) {
    block = {'P', 'A', 'C', 'K', 0, 0, 0, 0};
    AppendU32(block, unpacked);
    AppendU32(block, static_cast<uint32_t>(16 + groups_.size()));
  } else {
    // The stored block size counts the header too: 8 bytes here, 16 for kPack.
    AppendU32(block, static_cast<uint32_t>(8 + groups_.size()));
    AppendU32(block, unpacked);
  }
  block.insert(block.end(), groups_.begin(), groups_.end());
  return block;
}

std::vector<uint8_t> PackLzssBytes(std::span<const uint8_t> data) {
  MemBlock block;
  return TakeBlock(EncodeLzssBytes(data, block), block);
}

std::vector<uint8_t> PackLzssPixels(std::span<const uint32_t> pixels) {
  MemBlock block;
  return TakeBlock(EncodeLzssPixels(pixels, block), block);
}

}  // namespace sf::test
