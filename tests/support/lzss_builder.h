// Fixture builders for LZSS blocks: item by item (to state exact or corrupt blocks) and through
// the engine's own encoders (to pack fixture data).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace sf::test {

// Assembles a byte, pixel or "PACK" block from literal and reference items. Distances and
// lengths are in units of the form (bytes or pixels) and are written as given, so a test may
// state references that a decoder must refuse.
class LzssBlockBuilder {
 public:
  enum class Form { kBytes, kPixels, kPack };

  explicit LzssBlockBuilder(Form form) : form_(form) {}

  // One output unit: a byte (kBytes, kPack) or the blue, green and red of a pixel.
  LzssBlockBuilder& Literal(uint8_t byte);
  LzssBlockBuilder& Pixel(uint8_t blue, uint8_t green, uint8_t red);
  LzssBlockBuilder& Reference(uint32_t distance, uint32_t length);

  // Replaces the unpacked size, which otherwise counts the output of the items.
  LzssBlockBuilder& UnpackedSize(uint32_t bytes);

  std::vector<uint8_t> Build() const;

 private:
  void Item(bool literal, std::initializer_list<uint8_t> bytes);

  Form form_;
  std::vector<uint8_t> groups_;
  size_t flagAt_ = 0;
  int itemsInGroup_ = 8;
  uint64_t unpacked_ = 0;
  std::optional<uint32_t> unpackedGiven_;
};

// Packs with the engine's encoders into a plain vector.
std::vector<uint8_t> PackLzssBytes(std::span<const uint8_t> data);
std::vector<uint8_t> PackLzssPixels(std::span<const uint32_t> pixels);

}  // namespace sf::test
