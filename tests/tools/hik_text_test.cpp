// The text form of hik_text: its statements make the file the hik writer makes of the same
// layers, patterns and cells, which the engine reads back; the first error names its line.
#include <gtest/gtest.h>

#include "scene_effects/hik/hik.h"
#include "support/hik_writer.h"

namespace sf::test {
namespace {

TEST(HikText, StatementsMakeTheWritersFile) {
  const HikTextResult hik = CompileHikText(
      "# two layers\n"
      "header 10103 640 480\n"
      "layer clouds\n"
      "  tag 21000 1     # scrolled\n"
      "  pattern\n"
      "    tag 30100 1\n"
      "    cell cloud_a 250\n"
      "    cell cloud_b 300 2\n"
      "      tag 40102 128\n"
      "layer\n"
      "  pattern\n"
      "    cell town\n");
  ASSERT_EQ(hik.error, "");
  // A tag belongs to the layer, pattern or cell opened last. Values left out get defaults: "cell
  // town" equals -1 and 100, and a bare "layer" has an empty name. The text gives 300 before 2 for
  // cloud_b, while the spec takes them the other way round.
  const std::vector<std::uint8_t> expected =
      HikFile({{10103, 640, 480}},
              {HikLayerSpec{"clouds",
                            {{21000, 1}},
                            {HikPatternSpec{{{30100, 1}},
                                            {HikCellSpec{"cloud_a", -1, 250, {}},
                                             HikCellSpec{"cloud_b", 2, 300, {{40102, 128}}}}}}},
               HikLayerSpec{"", {}, {HikPatternSpec{{}, {HikCellSpec{"town", -1, 100, {}}}}}}});
  EXPECT_EQ(hik.file, expected);

  HikData data{};
  data.state = 1;
  HikParse(hik.file.data(), static_cast<int>(hik.file.size()), &data, "T.hik");
  EXPECT_EQ(data.layerCount, 2);
  // Tag 21000 with value 1 reaches the engine as autoScroll, which equal bytes alone would not
  // show.
  EXPECT_EQ(HikLayersOf(&data)[0].autoScroll, 1);
  HikFreeLayers(&data);
}

TEST(HikText, TheFirstErrorNamesItsLine) {
  struct Case {
    const char* text;
    int line;
  };
  for (const Case& c :
       {Case{"layer\ncell a\n", 2}, Case{"pattern\n", 1}, Case{"layer\n\ntag 21000 x\n", 3},
        Case{"layer\nheader 1\n", 2}, Case{"layer\npattern\ncell a soon\n", 3}, Case{"layers\n", 1},
        Case{"# nothing\n", 1}}) {
    SCOPED_TRACE(c.text);
    const HikTextResult hik = CompileHikText(c.text);
    EXPECT_NE(hik.error, "");
    EXPECT_EQ(hik.errorLine, c.line);
    EXPECT_TRUE(hik.file.empty());
  }
}

}  // namespace
}  // namespace sf::test
