// A writer of gan animation files for tests and fuzz seeds: the tag stream word by word, with
// helpers for the usual header, sets and frames.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace sf::test {

class GanBuilder {
 public:
  // Any words, as they are.
  GanBuilder& Words(std::initializer_list<uint32_t> words);
  // Raw bytes (a name's bytes land on any byte boundary).
  GanBuilder& Bytes(std::string_view bytes);
  // 10000 10000, then the 10100 name (its bytes and a NUL), then 20000 and the set count.
  GanBuilder& Header(std::string_view g00Name, uint32_t setCount);
  // 30000 and the frame count.
  GanBuilder& Set(uint32_t frameCount);
  // A frame of tag, value pairs, ended by 999999.
  GanBuilder& Frame(std::initializer_list<std::pair<uint32_t, int32_t>> tags);
  const std::vector<uint8_t>& Build() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace sf::test
