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
