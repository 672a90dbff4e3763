// The image tool of the demo: the demo's own pictures become g00 files that the engine's decoders
// turn back into the same pixels, and what is not a PNG is refused.
#include "support/png_to_g00.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_image.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"

namespace sf::test {
namespace {

std::vector<uint32_t> PixelsOf(const platform::PngPicture& picture) {
  std::vector<uint32_t> pixels(picture.pixels.size() / 4);
  std::memcpy(pixels.data(), picture.pixels.data(), picture.pixels.size());
  return pixels;
}

// The pixels the engine decodes from a g00 of type 0 or 2 (header fields in *fields).
std::vector<uint32_t> Decoded(const Bytes& file, G00HeaderFields* fields) {
  G00ReadHeader(file, fields);
  std::vector<uint32_t> pixels(static_cast<size_t>(fields->width) * fields->height);
  MemBlock data;
  int error = 0;
  if (fields->type == 0) {
    const int size = DecodeG00Type0(file, data, 0, "test", nullptr, &error);
    if (size == static_cast<int>(pixels.size() * 4)) std::memcpy(pixels.data(), data.data, size);
  } else {
    MemBlock regions;
    int count = 0;
    const int size = DecodeG00Type2(file, data, "test", nullptr, &regions, &count, &error);
    if (size > 0) {
      ComposeG00Parts({data.As<uint8_t>(), static_cast<size_t>(size)},
                      {regions.As<G00Region>(), static_cast<size_t>(count)}, pixels.data(),
                      fields->width, fields->height);
    }
    MemFree(regions);
  }
  MemFree(data);
  EXPECT_EQ(error, 0);
  return pixels;
}

TEST(PngToG00, TheDemosPicturesComeBackPixelForPixel) {
  struct Case {
    const char* picture;
    int type;  // 0 opaque, 2 with alpha
  };
  const Case cases[] = {{"bg_dawn.png", 0}, {"waku.png", 2}, {"keycur.png", 2}};
  for (const Case& c : cases) {
    platform::PngPicture picture;
    ASSERT_TRUE(platform::ReadPngFile(
        std::string(SUNFABLE_SOURCE_DIR) + "/demo/pictures/" + c.picture, &picture))
        << c.picture;
    G00HeaderFields fields{};
    const std::vector<uint32_t> pixels = Decoded(G00FromPicture(picture), &fields);
    EXPECT_EQ(fields.type, c.type) << c.picture;
    EXPECT_EQ(fields.width, picture.width) << c.picture;
    EXPECT_EQ(fields.height, picture.height) << c.picture;
    // Type 0 keeps no alpha: its pixels come back opaque, as the picture's are.
    EXPECT_TRUE(pixels == PixelsOf(picture)) << c.picture;
  }
}

// The system buttons' common image, cut into 32 x 32 cells: one pattern per cell, row by row.
TEST(PngToG00, ACutPictureGivesOnePatternPerCell) {
  MemStartUp();
  EnsureBlendTables();
  platform::PngPicture picture;
  ASSERT_TRUE(platform::ReadPngFile(std::string(SUNFABLE_SOURCE_DIR) + "/demo/pictures/sysbtn.png",
                                    &picture));
  GameFolder folder;
  folder.AddFile("g00/cut.g00", G00CellsFromPicture(picture, 32, 32));
  folder.UseAsDataFolder();
  G00Image image{};
  ASSERT_EQ(ImageLoadByName("cut", &image, nullptr, -1, false, true, false, false, false), 1);
  ASSERT_EQ(G00ImageGetPatternCount(&image), 8 * 16);
  const std::vector<uint32_t> all = PixelsOf(picture);
  for (int pattern : {13 * 8 + 4, 14 * 8 + 2}) {
    std::vector<uint32_t> cell(32 * 32);
    G00CopyPattern(&image, pattern, cell.data(), 32, 32);
    std::vector<uint32_t> expected;
    for (int y = 0; y < 32; ++y) {
      const auto row = all.begin() + (pattern / 8 * 32 + y) * picture.width + pattern % 8 * 32;
      expected.insert(expected.end(), row, row + 32);
    }
    EXPECT_TRUE(cell == expected) << "pattern " << pattern;
  }
  MemFree(image.block);

  EXPECT_EQ(ConvertPngToG00(std::string(SUNFABLE_SOURCE_DIR) + "/demo/pictures/sysbtn.png",
                            folder.PathOf("out.g00"), 48, 32),
            "the picture is not a whole number of cells");
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("out.g00")));
}

TEST(PngToG00, WhatIsNotAPngIsRefusedAndNothingIsWritten) {
  GameFolder folder;
  const std::string bad = folder.PathOf("bad.png");
  std::ofstream(bad, std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
  for (const std::string& input : {bad, folder.PathOf("missing.png")}) {
    const std::string out = folder.PathOf("out.g00");
    EXPECT_EQ(ConvertPngToG00(input, out), "not a PNG that can be read") << input;
    EXPECT_FALSE(std::filesystem::exists(out)) << input;
  }
}

}  // namespace
}  // namespace sf::test
