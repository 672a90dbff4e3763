#include "support/hik_writer.h"

namespace sf::test {

HikFileBuilder& HikFileBuilder::Magic() { return Int(10000).Int(10000); }

HikFileBuilder& HikFileBuilder::Int(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
  return *this;
}

HikFileBuilder& HikFileBuilder::Tag(const HikTag& tag) {
  for (std::int32_t v : tag) Int(v);
  return *this;
}

HikFileBuilder& HikFileBuilder::Name(std::int32_t tag, std::string_view name) {
  return Name(tag, static_cast<std::int32_t>(name.size()), name);
}

HikFileBuilder& HikFileBuilder::Name(std::int32_t tag, std::int32_t length, std::string_view name) {
  Int(tag).Int(length);
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  return *this;
}

HikFileBuilder& HikFileBuilder::Header(const std::vector<HikTag>& tags) {
  for (const HikTag& tag : tags) Tag(tag);
  return Int(20000);
}

HikFileBuilder& HikFileBuilder::Layer(const HikLayerSpec& layer) {
  if (!layer.name.empty()) Name(20100, layer.name);
  for (const HikTag& tag : layer.tags) Tag(tag);
  Int(30000).Int(static_cast<std::int32_t>(layer.patterns.size()));
  for (const HikPatternSpec& pattern : layer.patterns) Pattern(pattern);
  return *this;
}

HikFileBuilder& HikFileBuilder::Pattern(const HikPatternSpec& pattern) {
  for (const HikTag& tag : pattern.tags) Tag(tag);
  Int(40000).Int(static_cast<std::int32_t>(pattern.cells.size()));
  for (const HikCellSpec& cell : pattern.cells) Cell(cell);
  return *this;
}

HikFileBuilder& HikFileBuilder::Cell(const HikCellSpec& cell) {
  for (const HikTag& tag : cell.tags) Tag(tag);
  return Name(40100, cell.name).Int(cell.pattern).Int(cell.time);
}

std::vector<std::uint8_t> HikFile(const std::vector<HikTag>& header,
                                  const std::vector<HikLayerSpec>& layers) {
  HikFileBuilder b;
  b.Magic().Header(header).Int(static_cast<std::int32_t>(layers.size()));
  for (const HikLayerSpec& layer : layers) b.Layer(layer);
  return b.Bytes();
}

}  // namespace sf::test
