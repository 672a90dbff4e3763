/*
 * Lays out a 32-byte header, 256 cursor bytes and then the cells, and packs the result in one of
 * two block forms. Layout and packing are separate calls, so an image can be altered between them.
 */
#include "support/cursor_area_writer.h"

#include <cstring>

#include "support/lzss_builder.h"

namespace sf::test {

std::vector<uint8_t> CursorAreaImage(const CursorAreaSpec& spec) {
  // The cells start at 288 = 32 + 256. Widening columns first keeps the product out of 32-bit
  // arithmetic.
  std::vector<uint8_t> image(288 + static_cast<size_t>(spec.columns) * spec.rows, 0);
  std::memcpy(image.data() + 8, &spec.columns, 4);
  std::memcpy(image.data() + 12, &spec.rows, 4);
  for (int area = 0; area < 256; ++area) {
    image[32 + area] = area < static_cast<int>(spec.cursors.size()) ? spec.cursors[area] : 0xFF;
  }
  // Cells beyond columns x rows are dropped.
  for (size_t i = 0; i < spec.cells.size() && 288 + i < image.size(); ++i) {
    image[288 + i] = spec.cells[i];
  }
  return image;
}

std::vector<uint8_t> PackCursorAreaImage(const std::vector<uint8_t>& image, bool pack) {
  if (!pack) return PackLzssBytes(image);
  LzssBlockBuilder builder(LzssBlockBuilder::Form::kPack);
  for (uint8_t byte : image) builder.Literal(byte);
  return builder.Build();
}

std::vector<uint8_t> CursorAreaFile(const CursorAreaSpec& spec, bool pack) {
  return PackCursorAreaImage(CursorAreaImage(spec), pack);
}

}  // namespace sf::test
