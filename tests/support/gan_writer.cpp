/*
 * Appends a gan tag stream to one growing byte vector, low byte first, each helper returning the
 * builder so that calls chain in file order.
 */
#include "support/gan_writer.h"

namespace sf::test {

GanBuilder& GanBuilder::Words(std::initializer_list<uint32_t> words) {
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return *this;
}

GanBuilder& GanBuilder::Bytes(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

GanBuilder& GanBuilder::Header(std::string_view g00Name, uint32_t setCount) {
  // The length counts the closing NUL: "abc" gives 4.
  Words({10000, 10000, 10100, static_cast<uint32_t>(g00Name.size() + 1)});
  Bytes(g00Name);
  bytes_.push_back(0);
  return Words({20000, setCount});
}

GanBuilder& GanBuilder::Set(uint32_t frameCount) { return Words({30000, frameCount}); }

GanBuilder& GanBuilder::Frame(std::initializer_list<std::pair<uint32_t, int32_t>> tags) {
  // The cast keeps a negative value's bits: -1 becomes FF FF FF FF.
  for (const auto& [tag, value] : tags) Words({tag, static_cast<uint32_t>(value)});
  return Words({999999});
}

}  // namespace sf::test
