/*
 * Checks halving, blurring, sharpening, scaling and BMP saving against pictures whose results can
 * be worked out by hand. The sources for the filters hold one value in all four bytes of a pixel,
 * so Average reads a single byte and Grey spreads the expected value back over the pixel. Each
 * filter fills a MemBlock, which Copy turns into a vector for comparing; a filled block is freed
 * before the next call uses it. The scaling test builds its expected picture from the halving and
 * sharpening routines, so a failure there is best read after the results of the earlier tests.
 */
#include "graphics/image_scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/blit_reference.h"
#include "support/game_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<uint32_t>;

uint32_t Grey(uint32_t v) { return v | v << 8 | v << 16 | v << 24; }

// A block without memory gives an empty vector, so comparing it with a picture fails instead of
// reading through null. The count must not exceed the pixels the block holds.
Pixels Copy(const MemBlock& block, int count) {
  const auto* pixels = block.As<const uint32_t>();
  return pixels == nullptr ? Pixels{} : Pixels(pixels, pixels + count);
}

// One channel's truncated average over a box, for checking the filters against.
uint32_t Average(const Pixels& image, int width, int x1, int x2, int y1, int y2) {
  uint32_t sum = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) sum += image[y * width + x] & 0xFF;
  }
  return sum / ((x2 - x1 + 1) * (y2 - y1 + 1));
}

// The step of 37 per pixel and 11 more per row, wrapped at 256, makes neighbours differ, so a
// misplaced box tends to show as another average. In a 5-wide image pixel 6 is 6 * 37 + 11 = 233.
Pixels Ramp(int width, int height) {
  Pixels image(width * height);
  for (int i = 0; i < width * height; ++i) image[i] = Grey((i * 37 + (i / width) * 11) % 256);
  return image;
}

TEST(ImageScale, HalvingAveragesTheBoxesInsideTheImage) {
  Pixels image = Ramp(5, 5);
  for (int i = 0; i < 5; ++i) {  // the last column and row are never read
    image[i * 5 + 4] = 0xDEADBEEF;
    image[20 + i] = 0xDEADBEEF;
  }
  MemBlock half;
  int width = 0;
  int height = 0;
  HalveImage(image.data(), 5, 5, half, &width, &height, "TEST");
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 2);
  const Pixels result = Copy(half, 4);
  // Output x averages source columns 2x - 1 to 2x + 1, and rows likewise. Column -1 does not
  // exist, so output 0 averages columns 0 and 1 only, while output 1 takes 1 to 3 and stops short
  // of the marked column 4.
  EXPECT_EQ(result[0], Grey(Average(image, 5, 0, 1, 0, 1)));
  EXPECT_EQ(result[1], Grey(Average(image, 5, 1, 3, 0, 1)));
  EXPECT_EQ(result[2], Grey(Average(image, 5, 0, 1, 1, 3)));
  EXPECT_EQ(result[3], Grey(Average(image, 5, 1, 3, 1, 3)));
  MemFree(half);

  HalveImage(image.data(), 1, 5, half, &width, &height, "TEST");  // nothing to make
  EXPECT_EQ(width, 0);
  EXPECT_EQ(half.handle, 0u);
}

TEST(ImageScale, BlurAveragesNeighboursAndKeepsThreeCorners) {
  const Pixels image = Ramp(4, 3);
  MemBlock blurred;
  BlurImage3x3(image.data(), 4, 3, blurred, "TEST");
  const Pixels result = Copy(blurred, 12);
  // Boxes are cut at the image edge and divided by the pixels that remain: 4 at index 0, 6 along
  // an edge, 9 at index 5.
  EXPECT_EQ(result[0], Grey(Average(image, 4, 0, 1, 0, 1)));
  EXPECT_EQ(result[1], Grey(Average(image, 4, 0, 2, 0, 1)));
  EXPECT_EQ(result[4], Grey(Average(image, 4, 0, 1, 0, 2)));
  EXPECT_EQ(result[5], Grey(Average(image, 4, 0, 2, 0, 2)));
  EXPECT_EQ(result[7], Grey(Average(image, 4, 2, 3, 0, 2)));
  EXPECT_EQ(result[10], Grey(Average(image, 4, 1, 3, 1, 2)));
  for (int corner : {3, 8, 11}) EXPECT_EQ(result[corner], image[corner]) << corner;
  MemFree(blurred);
}

TEST(ImageScale, SharpeningChangesOnlyBytesFarFromTheirBlur) {
  Pixels image(9 * 9, Grey(100));
  MemBlock sharp;
  SharpenImage(image.data(), 9, 9, sharp, "TEST");
  EXPECT_EQ(Copy(sharp, 81), image);  // a flat area stays
  MemFree(sharp);

  // The three changed pixels lie three apart in both directions, so their 3 x 3 boxes do not
  // overlap and each blur holds one odd value: (8 * 100 + 200) / 9 = 111. Halving -89 downward
  // gives -45, hence a move of 45 and not 44.
  image[4 * 9 + 4] = Grey(200);  // blur 111 there: 89 below, the byte moves up by 45
  image[1 * 9 + 1] = Grey(130);  // blur 103: 27 below, moves up by 14 (the halving rounds down)
  image[7 * 9 + 7] = Grey(114);  // blur 101: within 15, stays
  SharpenImage(image.data(), 9, 9, sharp, "TEST");
  const Pixels result = Copy(sharp, 81);
  EXPECT_EQ(result[4 * 9 + 4], Grey(245));
  EXPECT_EQ(result[1 * 9 + 1], Grey(144));
  EXPECT_EQ(result[7 * 9 + 7], Grey(114));
  EXPECT_EQ(result[4 * 9 + 3], Grey(100));  // blur 111: within 15
  EXPECT_EQ(result[0], Grey(100));
  MemFree(sharp);

  image.assign(9 * 9, Grey(250));
  image[4 * 9 + 4] = Grey(0);  // blur 222: far above, pushed below 0 and clamped
  SharpenImage(image.data(), 9, 9, sharp, "TEST");
  EXPECT_EQ(Copy(sharp, 81)[4 * 9 + 4], 0u);
  MemFree(sharp);
}

TEST(ImageScale, ExactFractionsHalveAndSharpenOtherSizesStretch) {
  test::EnsureBlendTables();
  Pixels image = Ramp(800, 600);
  // Alpha starts at 0 so that forcing it to 255 can be seen. The expected picture comes from a
  // separate opaque copy, which leaves this one for ScaleImageToSize to change.
  for (uint32_t& pixel : image) pixel &= 0x00FFFFFF;
  Pixels expected;
  {
    MemBlock a, b, c, sharp;
    int w = 0, h = 0;
    Pixels opaque = image;
    for (uint32_t& pixel : opaque) pixel |= 0xFF000000u;
    // One eighth takes three halvings, each fed the size the last one reported: 400 x 300, 200 x
    // 150, 100 x 75.
    HalveImage(opaque.data(), 800, 600, a, &w, &h, "TEST");
    HalveImage(a.As<uint32_t>(), w, h, b, &w, &h, "TEST");
    HalveImage(b.As<uint32_t>(), w, h, c, &w, &h, "TEST");
    SharpenImage(c.As<uint32_t>(), w, h, sharp, "TEST");
    expected = Copy(sharp, 100 * 75);
    for (MemBlock* block : {&a, &b, &c, &sharp}) MemFree(*block);
  }
  MemBlock scaled;
  ScaleImageToSize(image.data(), 800, 600, 100, 75, scaled, "TEST", true, false);
  EXPECT_EQ(image[0] >> 24, 255u);  // opaque forced in the source itself
  EXPECT_EQ(Copy(scaled, 100 * 75), expected);
  MemFree(scaled);

  // 600 / 80 is 7.5, which repeated halving cannot reach, so this size takes the stretch. The
  // source is opaque by now because the first call changed it.
  ScaleImageToSize(image.data(), 800, 600, 100, 80, scaled, "TEST", false, true);
  const Pixels stretched = Copy(scaled, 100 * 80);
  ASSERT_EQ(stretched.size(), 8000u);
  EXPECT_EQ(stretched[0], image[0] & 0xFFFCFCFCu);  // nearest pixel, low bits cleared
  MemFree(scaled);

  ScaleImageToSize(image.data(), 800, 600, 800, 600, scaled, "TEST", false, true);
  EXPECT_EQ(Copy(scaled, 800 * 600), image);  // a same-size copy keeps its low bits
  MemFree(scaled);
}

TEST(ImageScale, BmpRowsAreBottomUpAndPaddedToFourBytes) {
  test::GameFolder folder;
  struct Case {
    int width;
    int rowBytes;
  };
  // Three bytes per pixel round up to a multiple of four: 3 to 4, 6 to 8, 9 to 12, while 12 needs
  // no padding.
  for (const Case& c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}}) {
    const int height = 2;
    Pixels image(c.width * height);
    // The multiplier reaches 8 at most, giving 0x081018, so no byte carries into the next.
    for (int i = 0; i < c.width * height; ++i) image[i] = 0xFF000000u | (0x010203u * (i + 1));
    const std::string path = folder.PathOf("shot" + std::to_string(c.width) + ".png");
    SaveBmp24(path.c_str(), image.data(), c.width, height);
    std::ifstream in(folder.PathOf("shot" + std::to_string(c.width) + ".bmp"), std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // This check is fatal because the lines below index into the file by fixed offsets.
    ASSERT_EQ(file.size(), 54u + c.rowBytes * height) << c.width;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    uint32_t ints[3];
    // The fields at offsets 2 and 18 are not aligned for uint32_t, so they are copied out instead
    // of read through a cast pointer.
    std::memcpy(ints, file.data() + 2, 4);
    EXPECT_EQ(ints[0], file.size());
    std::memcpy(ints, file.data() + 18, 8);
    EXPECT_EQ(ints[0], static_cast<uint32_t>(c.width));
    EXPECT_EQ(ints[1], static_cast<uint32_t>(height));
    EXPECT_EQ(file[28], 24);
    // The first stored row is the image's last: its first pixel, blue first.
    const uint32_t last = image[c.width];
    EXPECT_EQ(file[54], last & 0xFF);
    EXPECT_EQ(file[56], (last >> 16) & 0xFF);
    EXPECT_EQ(file[54 + c.rowBytes], image[0] & 0xFF);
    for (int pad = c.width * 3; pad < c.rowBytes; ++pad) EXPECT_EQ(file[54 + pad], 0);
  }
  EXPECT_FALSE(fs::exists(folder.PathOf("shot1.png")));
  SaveBmp24("", Pixels(4).data(), 2, 2);
  SaveBmp24(folder.PathOf("none.bmp").c_str(), nullptr, 2, 2);
  EXPECT_FALSE(fs::exists(folder.PathOf("none.bmp")));
}

}  // namespace
}  // namespace sf
