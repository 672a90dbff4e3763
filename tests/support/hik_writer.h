// Writes hik background files for tests, fuzz seeds and the demo: the magic, header tags, layers
// with their tags, patterns and cells, as the game's tool would; raw integers and names of any
// length make damaged files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

// A tag followed by its values, e.g. {21000, 1}.
using HikTag = std::vector<std::int32_t>;

struct HikCellSpec {
  std::string name;  // the g00 file
  std::int32_t pattern = -1;
  std::int32_t time = 100;
  std::vector<HikTag> tags;  // 40101, 40102, 40103 before the closing tag
};

struct HikPatternSpec {
  std::vector<HikTag> tags;  // 30001 .. 30102
  std::vector<HikCellSpec> cells;
};

struct HikLayerSpec {
  std::string name;          // written as 20100 when not empty
  std::vector<HikTag> tags;  // 20001 .. 21301
  std::vector<HikPatternSpec> patterns;
};

class HikFileBuilder {
 public:
  HikFileBuilder& Magic();
  HikFileBuilder& Int(std::int32_t value);
  HikFileBuilder& Tag(const HikTag& tag);
  // A string tag: the tag, the length (given, or the name's own) and the name's bytes.
  HikFileBuilder& Name(std::int32_t tag, std::string_view name);
  HikFileBuilder& Name(std::int32_t tag, std::int32_t length, std::string_view name);
  // The header's tags and its end tag.
  HikFileBuilder& Header(const std::vector<HikTag>& tags);
  // Whole records: tags, end tag, count and the records below.
  HikFileBuilder& Layer(const HikLayerSpec& layer);
  HikFileBuilder& Pattern(const HikPatternSpec& pattern);
  HikFileBuilder& Cell(const HikCellSpec& cell);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A whole file: magic, header, layer count and the layers.
std::vector<std::uint8_t> HikFile(const std::vector<HikTag>& header,
                                  const std::vector<HikLayerSpec>& layers);

// The text form of a hik, one statement a line ("#" starts a comment, indentation is free):
//   header TAG VALUE...       a header tag (before the first layer)
//   layer [NAME]              starts a layer
//   pattern                   starts a pattern of the latest layer
//   cell G00 [MS [PATTERN]]   a cell of the latest pattern: its g00, time (100) and pattern (-1)
//   tag TAG VALUE...          a tag of the latest layer, pattern or cell, whichever came last
// The file it gives, or the first error and its line (from 1).
struct HikTextResult {
  std::vector<std::uint8_t> file;
  std::string error;
  int errorLine = 0;
};
HikTextResult CompileHikText(std::string_view text);

}  // namespace sf::test
