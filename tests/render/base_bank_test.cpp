/*
 * Draws base banks with FrameDrawBaseBank into a vector and probes which source pixel landed
 * where. Each bank pixel encodes its own origin, so one probe shows both the bank and the offset,
 * and the sentinel tells an untouched pixel from one painted black. The draw takes its target,
 * clip, banks and shaking from globals, so these are set before each call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/render_fixture.h"

namespace sf::test {
namespace {

constexpr std::uint32_t kSentinel = 0x12345678u;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Every pixel of a bank tells where it came from: its bank, column and row.
std::uint32_t Marked(int bank, int x, int y) {
  // Each field has 8 bits: Marked(5, 60, 47) is 0xFF052F3C. Marked(0, 0, 0) equals kBlack, so a
  // probe cannot tell that pixel from a black band.
  return 0xFF000000u | static_cast<std::uint32_t>(bank) << 16 | static_cast<std::uint32_t>(y) << 8 |
         static_cast<std::uint32_t>(x);
}

class BaseBankTest : public RenderTest {
 protected:
  void SetUp() override {
    // This clears WipeParams and QuakeOffsets, so it must come before the values set below.
    RenderTest::SetUp();
    surface_.assign(kWidth * kHeight, kSentinel);
    DrawSurface = {surface_.data(), kWidth, kHeight};
    DrawClip = {0, 0, kWidth - 1, kHeight - 1};
    for (int bank : {0, 5, 6, 26}) {
      BankEnsureSize(bank, kWidth, kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          ImageBank[bank].Pixels()[y * kWidth + x] = Marked(bank, x, y);
    }
    WipeParams.dstBank = 5;
    WipeParams.srcBank = 6;
    WipeParams.srcX1 = 10;
    WipeParams.srcY1 = 5;
    WipeParams.dstX = 4;
    WipeParams.dstY = 2;
  }
  void TearDown() override {
    // The global surface points into surface_, which dies with the fixture.
    DrawSurface = {};
    RenderTest::TearDown();
  }
  std::uint32_t At(int x, int y) const { return surface_[y * kWidth + x]; }

  std::vector<std::uint32_t> surface_;
};

TEST_F(BaseBankTest, EachKindDrawsItsBankWhereItBelongsWithBlackBesideAShakenPicture) {
  struct Probe {
    int x, y;
    std::uint32_t pixel;
  };
  struct Case {
    int kind;
    int quakeX[2], quakeY[2];
    std::vector<Probe> probes;
  };
  // Unshaken, kind 1 reads source (x + 6, y + 3), from 10 - 4 and 5 - 2. A second-layer offset of
  // 1 makes that (x + 5, y + 2): column 58 reads 63, the last one, and column 59 has no source, so
  // it is black.
  const Case cases[] = {
      // The screen a transition starts from, shaken by the first quake layer.
      {0,
       {3, 9},
       {0, 9},
       {{3, 10, Marked(5, 0, 10)}, {2, 10, kBlack}, {63, 47, Marked(5, 60, 47)}}},
      // The picture it goes to: its source corner at the destination point, second layer.
      {1,
       {9, 0},
       {9, 0},
       {{4, 2, Marked(6, 10, 5)}, {3, 1, Marked(6, 9, 4)}, {0, 0, Marked(6, 6, 3)}}},
      {1,
       {0, 1},
       {0, 1},
       {{5, 3, Marked(6, 10, 5)}, {59, 10, kBlack}, {58, 10, Marked(6, 63, 12)}}},
      // Bank 26 never shakes.
      {2, {5, 5}, {5, 5}, {{0, 0, Marked(26, 0, 0)}, {63, 47, Marked(26, 63, 47)}}},
      {3, {5, 5}, {5, 5}, {{0, 0, kSentinel}, {63, 47, kSentinel}}},
      {4,
       {0, 0},
       {-2, 0},
       {{0, 0, Marked(0, 0, 2)}, {10, 46, kBlack}, {10, 45, Marked(0, 10, 47)}}},
      {5, {0, 0}, {0, 0}, {{0, 0, kSentinel}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " quake " << c.quakeX[0] << ","
                                    << c.quakeY[0] << " " << c.quakeX[1] << "," << c.quakeY[1]);
    surface_.assign(kWidth * kHeight, kSentinel);
    QuakeOffsets = {{c.quakeX[0], c.quakeX[1]}, {c.quakeY[0], c.quakeY[1]}};
    FrameDrawBaseBank(c.kind);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(At(p.x, p.y), p.pixel) << "at " << p.x << "," << p.y;
    }
  }
}

TEST_F(BaseBankTest, ABankWithoutPixelsOrOutsideTheClipDrawsNothing) {
  BankFree(5);
  FrameDrawBaseBank(0);
  EXPECT_EQ(At(0, 0), kSentinel);
  WipeParams.dstBank = 40;
  FrameDrawBaseBank(0);
  EXPECT_EQ(At(0, 0), kSentinel);

  // Both clip ends are inclusive. The offset of 2 brings source column 6 to screen column 8;
  // column 16 is the first past the clip.
  DrawClip = {8, 8, 15, 15};
  QuakeOffsets.x[0] = 2;
  FrameDrawBaseBank(4);
  EXPECT_EQ(At(8, 8), Marked(0, 6, 8));
  EXPECT_EQ(At(1, 8), kSentinel);  // the black band stays inside the clip too
  EXPECT_EQ(At(16, 8), kSentinel);
}

}  // namespace
}  // namespace sf::test
