/*
 * Writes hik files in two ways: HikFileBuilder appends bytes in call order, and CompileHikText
 * turns a text into specs that HikFile then runs through the builder. The nested records come out
 * depth first, a layer calling Pattern and a pattern calling Cell, with a count ahead of the
 * records it covers. The builder checks nothing, so the caller answers for order and counts; the
 * text form checks nesting and numbers.
 */
#include "support/hik_writer.h"

#include <charconv>
#include <sstream>

namespace sf::test {

HikFileBuilder& HikFileBuilder::Magic() { return Int(10000).Int(10000); }

HikFileBuilder& HikFileBuilder::Int(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Low byte first: 10000 (0x2710) is written as 10 27 00 00.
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

// The length is written as given and the name's bytes in full, so the two may disagree: length 100
// with "bg" announces 98 bytes more than follow.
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
  // 30000 closes the layer's own tags, so they have to be written before it; the pattern count
  // comes straight after.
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
  // Pattern goes before time here, the reverse of the text form: "cell bg 50 2" gives 40100, 2,
  // "bg", 2, 50.
  return Name(40100, cell.name).Int(cell.pattern).Int(cell.time);
}

std::vector<std::uint8_t> HikFile(const std::vector<HikTag>& header,
                                  const std::vector<HikLayerSpec>& layers) {
  HikFileBuilder b;
  b.Magic().Header(header).Int(static_cast<std::int32_t>(layers.size()));
  for (const HikLayerSpec& layer : layers) b.Layer(layer);
  return b.Bytes();
}

namespace {

// The whole word must be a decimal number that fits 32 bits: "-99" passes, while "12x", "+5" and
// 3000000000 are refused.
bool ParseInt(const std::string& word, std::int32_t* value) {
  const char* end = word.data() + word.size();
  const auto [at, error] = std::from_chars(word.data(), end, *value);
  return error == std::errc() && at == end;
}

// The tag, values and all, of a "header" or "tag" line.
bool ParseTag(std::istringstream& words, HikTag* tag) {
  for (std::string word; words >> word;) {
    std::int32_t value = 0;
    if (!ParseInt(word, &value)) return false;
    tag->push_back(value);
  }
  return !tag->empty();
}

}  // namespace

HikTextResult CompileHikText(std::string_view text) {
  HikTextResult result;
  std::vector<HikTag> header;
  std::vector<HikLayerSpec> layers;
  // What a "tag" line adds to: 0 nothing yet, 1 the layer, 2 the pattern, 3 the cell.
  int latest = 0;
  std::istringstream lines{std::string(text)};
  int lineNo = 0;
  // Stops at the first error; file is still empty then, since it is filled only after the last
  // line has passed.
  auto fail = [&](const std::string& error) {
    result.error = error;
    result.errorLine = lineNo;
    return result;
  };
  for (std::string line; std::getline(lines, line);) {
    ++lineNo;
    // With no "#" find gives npos and substr keeps the whole line. A "#" inside a name cuts the
    // line too, as there is no quoting.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "header") {
      HikTag tag;
      if (!layers.empty()) return fail("a header tag comes before the first layer");
      if (!ParseTag(words, &tag)) return fail("a tag is numbers: the tag, then its values");
      header.push_back(tag);
    } else if (word == "layer") {
      layers.emplace_back();
      // With no name on the line the string stays empty, and Layer then writes no 20100 tag.
      words >> layers.back().name;
      latest = 1;
    } else if (word == "pattern") {
      if (layers.empty()) return fail("a pattern belongs to a layer");
      layers.back().patterns.emplace_back();
      latest = 2;
    } else if (word == "cell") {
      if (layers.empty() || layers.back().patterns.empty()) {
        return fail("a cell belongs to a pattern");
      }
      HikCellSpec cell;
      std::string number;
      if (!(words >> cell.name)) return fail("a cell names its g00");
      // A missing word leaves the spec's default, so "cell bg" keeps time 100 and pattern -1.
      if (words >> number && !ParseInt(number, &cell.time))
        return fail("a cell's time is a number");
      if (words >> number && !ParseInt(number, &cell.pattern)) {
        return fail("a cell's pattern is a number");
      }
      layers.back().patterns.back().cells.push_back(cell);
      latest = 3;
    } else if (word == "tag") {
      HikTag tag;
      if (latest == 0) return fail("a tag belongs to a layer, a pattern or a cell");
      if (!ParseTag(words, &tag)) return fail("a tag is numbers: the tag, then its values");
      // The back() calls below rely on latest: it is 2 or 3 only while the newest layer has a
      // pattern or cell, because a new layer sets it back to 1.
      HikLayerSpec& layer = layers.back();
      if (latest == 1) layer.tags.push_back(tag);
      if (latest == 2) layer.patterns.back().tags.push_back(tag);
      if (latest == 3) layer.patterns.back().cells.back().tags.push_back(tag);
    } else {
      return fail("unknown statement \"" + word + "\"");
    }
  }
  // The line reported here is the last one read, or 0 for an empty text.
  if (layers.empty()) return fail("a hik has at least one layer");
  result.file = HikFile(header, layers);
  return result;
}

}  // namespace sf::test
