// A writer of anm animation files for tests and fuzz seeds: the source image's name, frames,
// sequences and sets with their restart positions, laid out as the file holds them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

class AnmBuilder {
 public:
  AnmBuilder& Source(std::string_view name);
  // Inclusive corners in the source image (all 0: an empty frame), the drawing offset and the
  // wait in ms.
  AnmBuilder& Frame(int x1, int y1, int x2, int y2, int dx, int dy, int wait);
  // The frame numbers of a sequence; its count is the list's length.
  AnmBuilder& Sequence(std::initializer_list<int32_t> frames);
  AnmBuilder& Set(int restart, std::initializer_list<int32_t> sequences);
  std::vector<uint8_t> Build() const;

 private:
  struct FrameSpec {
    int32_t x1, y1, x2, y2, dx, dy, wait;
  };
  std::string source_;
  std::vector<FrameSpec> frames_;
  std::vector<std::vector<int32_t>> sequences_;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> sets_;
};

}  // namespace sf::test
