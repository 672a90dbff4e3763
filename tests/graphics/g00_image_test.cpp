/*
 * Follows image files from their bytes to a decoded record: region tables and headers, the size
 * check, decoding by type, and loading by name from the G00 folder, the PDT folder or an archive.
 * Test writers build the files, the fixture supplies a game folder to put them in, and Load passes
 * names on to ImageLoadByName. Errors are checked through the texts of the headless message boxes,
 * which depend on a box counter and a debug flag that SetUp resets.
 */
#include "graphics/g00_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "support/pack_archive_writer.h"

namespace sf {
namespace {

using test::Bytes;

// Blue is the lowest byte: Bgra(1, 2, 3, 4) is 0x04030201. Alpha is widened to unsigned first,
// since shifting 128 or more by 24 does not fit an int.
constexpr uint32_t Bgra(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  return b | g << 8 | r << 16 | static_cast<uint32_t>(a) << 24;
}

// "が見つかりません。" and "が破損しています。"
const std::string kNotFound =
    "\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
const std::string kDamaged =
    "\x82\xAA\x94j\x91\xB9\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42";

// The file states a size of 1 x 1 and has one empty table entry per region, so only the region
// table matters.
Bytes GridFile(std::vector<G00Region> regions) {
  return test::G00Type2File(1, 1, regions,
                            test::OffsetTableBytes(std::vector<Bytes>(regions.size())));
}

std::vector<G00Region> Regions(const Bytes& file) {
  // Sized from the file length only for a start; the count at byte 5 decides. Regions begin at
  // byte 9 and take 24 bytes each.
  std::vector<G00Region> regions((file.size() - 9) / 24);
  uint32_t count;
  std::memcpy(&count, file.data() + 5, 4);
  regions.resize(count);
  std::memcpy(regions.data(), file.data() + 9, count * sizeof(G00Region));
  return regions;
}

// A game folder with G00 and PDT folders, the file-error box counter and the hooks fresh.
class ImageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.UseAsDataFolder();
    PackCloseAll();
    // The counter has to start at 0, because outside debug mode the boxes stop after the sixth
    // error.
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    Gameexe.early.screenWidth = 640;
    ResetImageLoadHooks();
  }
  void TearDown() override {
    PackCloseAll();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    ResetImageLoadHooks();
    ResetDebugMsgHooks();
  }

  // The texts of the file-error boxes shown so far.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& box : platform::headless::MessageBoxes()) texts.push_back(box.textSjis);
    return texts;
  }

  // Fills in what most tests here do not vary: no size result, 8-bit images not accepted, no CG
  // mark. The order differs from ImageLoadByName, where decodeNow comes before noPdt.
  int Load(const char* name, G00Image* image, int tone = -1, bool noPdt = false,
           bool hikTried = false, bool decodeNow = true) {
    return ImageLoadByName(name, image, nullptr, tone, false, decodeNow, noPdt, false, hikTried);
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

TEST(G00Grid, EqualCellsAreLaidOutRowByRowWithinTheScreenWidth) {
  const G00Region cell{0, 0, 31, 31, 4, 5};
  const G00Region empty{0, 0, 0, 0, 7, 7};
  struct Case {
    const char* what;
    int screenWidth;
    std::vector<G00Region> regions;
    int width, height;
    std::vector<G00Region> laidOut;
  };
  // The columns are the screen width divided by the cell width, at least one and no more than
  // there are cells: 100 / 32 gives 3, so five cells need two rows, 96 x 64. A width of 20 still
  // gives one column.
  const std::vector<Case> cases = {
      {"five cells, three columns",
       100,
       {cell, cell, cell, cell, cell},
       96,
       64,
       {{0, 0, 31, 31, 4, 5},
        {32, 0, 63, 31, 4, 5},
        {64, 0, 95, 31, 4, 5},
        {0, 32, 31, 63, 4, 5},
        {32, 32, 63, 63, 4, 5}}},
      {"two cells", 100, {cell, cell}, 64, 32, {{0, 0, 31, 31, 4, 5}, {32, 0, 63, 31, 4, 5}}},
      {"an empty region takes no cell",
       100,
       {cell, empty, cell},
       64,
       32,
       {{0, 0, 31, 31, 4, 5}, empty, {32, 0, 63, 31, 4, 5}}},
      {"a cell wider than the screen: one column",
       20,
       {cell, cell},
       32,
       64,
       {{0, 0, 31, 31, 4, 5}, {0, 32, 31, 63, 4, 5}}},
  };
  for (const Case& c : cases) {
    Gameexe.early.screenWidth = c.screenWidth;
    Bytes file = GridFile(c.regions);
    G00PrepareRegionTable(file);
    G00HeaderFields header;
    // The file was written as 1 x 1, so the size read here comes from G00PrepareRegionTable, which
    // has to run before the header is read.
    ASSERT_EQ(G00ReadHeader(file, &header), 1);
    EXPECT_EQ(header.width, c.width) << c.what;
    EXPECT_EQ(header.height, c.height) << c.what;
    EXPECT_EQ(Regions(file), c.laidOut) << c.what;
  }
  // This test has no fixture to restore the width.
  Gameexe.early.screenWidth = 640;

  // Regions already placed in the image, and tables without equal cells, stay as they are.
  for (const auto& regions : std::vector<std::vector<G00Region>>{
           {cell, {32, 0, 63, 31, 0, 0}}, {cell, {0, 0, 15, 31, 0, 0}}, {empty, empty}}) {
    // The three tables have a cell already placed, cells of unequal width, and no cell at all. The
    // whole file is compared, so the header size must stay as well.
    const Bytes original = GridFile(regions);
    Bytes file = original;
    G00PrepareRegionTable(file);
    EXPECT_EQ(file, original);
  }
}

TEST_F(ImageLoadTest, FileSizeCheckReportsAByteTooManyAndRefusesAnUnknownTypeSilently) {
  const Bytes good = test::G00Type0File(2, 1, std::vector<uint32_t>{1, 2});
  EXPECT_EQ(G00CheckFileSize(good, "a.g00"), 1);
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_EQ(G00CheckFileSize(longer, "a.g00"), 0);
  Bytes unknown = good;
  // The first byte is the type. The file that is one byte too long leaves a box; type 3 is refused
  // without one.
  unknown[0] = 3;
  EXPECT_EQ(G00CheckFileSize(unknown, "b.g00"), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "a.g00 " + kDamaged +
                         "\n\x81i\x81\xA6\x83t\x83@\x83\x43\x83\x8B\x83T\x83\x43\x83Y\x83G\x83\x89"
                         "\x81[\x81j"}));
}

TEST_F(ImageLoadTest, Type1IsKeptPalettisedOnlyWhenEightBitIsAccepted) {
  const std::vector<uint32_t> palette = {Bgra(1, 2, 3, 4), Bgra(5, 6, 7, 8)};
  const std::vector<uint8_t> indices = {1, 0};
  const Bytes file = test::G00Type1File(2, 1, palette, indices);
  G00Image image;
  // Two bytes of count, two palette entries of four bytes and one index per pixel make 12 bytes.
  EXPECT_EQ(G00DecodeToImage(file, true, "t", &image, nullptr), 2 + 8 + 2);
  EXPECT_EQ(image.type, kG00ImagePalettised);
  EXPECT_EQ(image.size, 12);
  EXPECT_EQ(std::memcmp(image.block.As<uint8_t>() + 2, palette.data(), 8), 0);
  MemFree(image.block);

  // The record still names the freed block, so it is reset before being filled again.
  image = {};
  EXPECT_EQ(G00DecodeToImage(file, false, "t", &image, nullptr), 8);
  EXPECT_EQ(image.type, kG00ImageOpaque);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.block.As<uint32_t>()[0], palette[1]);
  MemFree(image.block);
}

TEST_F(ImageLoadTest, ANameFindsItsG00ThenItsPdtWhateverItsExtension) {
  const std::vector<uint32_t> pixels = {Bgra(9, 8, 7, 255), Bgra(1, 1, 1, 255)};
  folder_.AddFile("G00/bg/sky.g00", test::G00Type0File(2, 1, pixels));
  G00Image image;
  int size = 0;
  EXPECT_EQ(ImageLoadByName("bg\\sky.png", &image, &size, -1, false, true, false, false, false), 1);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.block.As<uint32_t>()[0], pixels[0]);
  char tag[64];
  MemGetTag(image.block.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "bg\\sky.g00");
  MemFree(image.block);

  folder_.AddFile(
      "PDT/bg/cloud.pdt",
      test::Pdt10File(1, 1, test::Pdt10PixelStream(std::vector<uint32_t>{Bgra(4, 5, 6, 0)}),
                      test::Pdt10LevelStream(std::vector<uint8_t>{255})));
  image = {};
  EXPECT_EQ(Load("bg\\cloud", &image), 1);
  EXPECT_EQ(image.type, kG00ImageAlpha);
  // Colour and alpha come from separate streams: the 0 given with the colour gives way to the
  // level 255.
  EXPECT_EQ(image.block.As<uint32_t>()[0], Bgra(4, 5, 6, 255));
  MemFree(image.block);

  // A PDT11 kept as 8-bit records its whole block: count, palette and the 3 x 2 indices.
  const std::vector<uint32_t> palette = {Bgra(1, 2, 3, 0), Bgra(4, 5, 6, 0)};
  folder_.AddFile("PDT/bg/rain.pdt",
                  test::Pdt11File(3, 2, palette,
                                  test::Pdt11IndexStream(std::vector<uint8_t>{0, 1, 0, 1, 1, 0})));
  image = {};
  size = 0;
  EXPECT_EQ(ImageLoadByName("bg\\rain", &image, &size, -1, true, true, false, false, false), 1);
  EXPECT_EQ(image.type, kG00ImagePalettised);
  // Two colours were given, but the block has room for a full palette of 256: 2 + 256 * 4 = 1026,
  // then six indices, 1032 in all.
  EXPECT_EQ(size, 1026 + 3 * 2);
  EXPECT_EQ(image.size, size);
  EXPECT_EQ(image.block.As<uint8_t>()[1026 + 1], 1);
  MemFree(image.block);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImageLoadTest, MissingImagesNameWhatWasTried) {
  struct Case {
    bool noPdt, hikTried;
    std::string text;
  };
  const Case cases[] = {
      {false, false, "bg\\sky.g00 ( pdt ) " + kNotFound},
      {false, true, "bg\\sky.g00 ( hik ) ( pdt ) " + kNotFound},
      {true, false, "bg\\sky.g00 " + kNotFound},
      {true, true, "bg\\sky.g00 ( hik ) " + kNotFound},
  };
  std::vector<std::string> expected;
  // Four errors stay below the limit of six boxes, so each text can be read back. The name is
  // shown with .g00 in place of .png.
  for (const Case& c : cases) {
    G00Image image;
    EXPECT_EQ(Load("bg\\sky.png", &image, -1, c.noPdt, c.hikTried), 0);
    EXPECT_EQ(image.block.handle, 0u);
    expected.push_back(c.text);
  }
  EXPECT_EQ(Boxes(), expected);
}

TEST_F(ImageLoadTest, OutsideDebugModeTheSeventhFileErrorShowsNoBoxInDebugModeEachIsLogged) {
  for (int i = 0; i < 7; ++i) {
    G00Image image;
    Load("gone", &image);
  }
  EXPECT_EQ(Boxes().size(), 6u);

  static int beeps;
  beeps = 0;
  DebugMsgEngine.beep = [](int number) {
    beeps += number == 3;
    return 0;
  };
  DebugMsgRingInit();
  DebugModeFlag = 1;
  G00Image image;
  // The six-box limit is already used up, yet in debug mode this error shows its box as well,
  // beeps and adds one ring entry.
  Load("gone", &image);
  EXPECT_EQ(Boxes().size(), 7u);
  EXPECT_EQ(beeps, 1);
  ASSERT_EQ(DebugMsgRing.count, 1);
  // The literal is split because F is a hex digit and would be read as part of the escape.
  EXPECT_STREQ(DebugMsgRing.entries[0].message.Text(),
               "\x81\xa1"
               "FileErr");
  EXPECT_EQ(DebugMsgRing.entries[0].comment.Text(), "gone.g00 ( pdt ) " + kNotFound);
  DebugMsgRingFree();
}

// An image held only by the G00 archive is read from it.
TEST_F(ImageLoadTest, AnImageOnlyInTheArchiveIsLoadedFromIt) {
  const std::vector<uint32_t> pixels = {Bgra(3, 3, 3, 255)};
  folder_.AddFile(
      "G00.PAK",
      test::PackArchiveWriter().Add("packed.g00", test::G00Type0File(1, 1, pixels)).Build());
  PackOpen(KindPackSlot[kFoldNameG00], "G00.PAK");
  G00Image image;
  EXPECT_EQ(Load("packed", &image), 1);
  EXPECT_EQ(image.block.As<uint32_t>()[0], pixels[0]);
  MemFree(image.block);

  // With the header only, the size is known while no block is allocated, so nothing needs freeing
  // afterwards.
  image = {};
  EXPECT_EQ(Load("packed", &image, -1, true, false, false), 1) << "header only";
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.block.handle, 0u);
  EXPECT_TRUE(Boxes().empty());
}

// Five cells of 32 on a screen of 100 give 3 columns and 2 rows. The layout is done on the header
// path as well, with no pixels decoded.
TEST_F(ImageLoadTest, HeaderOnlyLoadsGiveTheLaidOutGridSize) {
  Gameexe.early.screenWidth = 100;
  const G00Region cell{0, 0, 31, 31, 0, 0};
  folder_.AddFile("G00/cells.g00", GridFile({cell, cell, cell, cell, cell}));
  G00Image image;
  EXPECT_EQ(Load("cells", &image, -1, true, false, false), 1);
  EXPECT_EQ(image.block.handle, 0u);
  EXPECT_EQ(image.type, kG00ImageParts);
  EXPECT_EQ(image.width, 96);
  EXPECT_EQ(image.height, 64);
}

TEST_F(ImageLoadTest, DamagedDataIsReportedAndTheImageKeepsWhatWasDecoded) {
  Bytes file =
      test::G00Type0File(2, 1, std::vector<uint32_t>{Bgra(1, 2, 3, 255), Bgra(9, 9, 9, 255)});
  file.resize(file.size() - 3);  // the second pixel's bytes
  // The packed size counts from byte 5 to the end of the file. Correcting it lets the shortened
  // file pass the size check, so the damage is met only while decoding.
  const uint32_t packed = static_cast<uint32_t>(file.size() - 5);
  std::memcpy(file.data() + 5, &packed, 4);
  folder_.AddFile("G00/cut.g00", file);
  G00Image image;
  EXPECT_EQ(Load("cut", &image), 1);
  EXPECT_EQ(image.block.As<uint32_t>()[0], Bgra(1, 2, 3, 255));
  EXPECT_EQ(image.block.As<uint32_t>()[1], 0u);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"cut.g00 " + kDamaged}));
  MemFree(image.block);
}

TEST_F(ImageLoadTest, TheCgIsMarkedOnlyWhenAskedAndTheSwitchIsOn) {
  static std::vector<std::string> marked;
  static bool on;
  marked.clear();
  ImageLoadEngine.cgAutoMarkOn = [] { return on; };
  ImageLoadEngine.cgMarkSeen = [](const char* name) { marked.push_back(name); };
  folder_.AddFile("G00/ev01.g00", test::G00Type0File(1, 1, std::vector<uint32_t>{0}));
  // Of the four combinations only the last, with the switch on and the mark asked for, may add a
  // name.
  for (bool switchOn : {false, true}) {
    for (bool ask : {false, true}) {
      on = switchOn;
      G00Image image;
      ImageLoadByName("ev01", &image, nullptr, -1, false, true, false, ask, false);
      MemFree(image.block);
    }
  }
  EXPECT_EQ(marked, std::vector<std::string>{"ev01"});
}

TEST_F(ImageLoadTest, BufferDecodingComposesType2IntoOneImageWithAlpha) {
  const std::vector<uint32_t> chunk = {Bgra(1, 1, 1, 10), Bgra(2, 2, 2, 20)};
  const G00Region regions[] = {{0, 0, 1, 0, 0, 0}, {2, 0, 3, 0, 0, 0}};
  // The second region starts at column 2 and its chunk at column 1 inside it, so that pixel lands
  // in column 3. Nothing covers column 2, which stays 0.
  const Bytes file = test::G00Type2File(
      4, 1, regions,
      test::OffsetTableBytes({test::ChipPartBytes({{0, 0, 1, 2, 1, chunk}}),
                              test::ChipPartBytes({{1, 0, 1, 1, 1, {Bgra(3, 3, 3, 30)}}})}));
  MemBlock target;
  int width = 0, height = 0, type = -1;
  EXPECT_GT(G00DecodeToBuffer(file, target, 0, 0, &width, &height, &type, "t", false, nullptr), 0);
  EXPECT_EQ(type, kG00ImageAlpha);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(std::vector<uint32_t>(target.As<uint32_t>(), target.As<uint32_t>() + 4),
            (std::vector<uint32_t>{chunk[0], chunk[1], 0, Bgra(3, 3, 3, 30)}));
  MemFree(target);
}

// Reverse (no tone-curve file) after decoding: every colour inverted, alpha kept; a type-2
// entry that shares an earlier entry's part is not toned a second time; a palettised image has
// its palette toned and its indices kept.
TEST_F(ImageLoadTest, TheToneIsAppliedAfterDecodingOncePerPixelBlock) {
  const int reverse = 0x20000 | 1000;
  folder_.AddFile("G00/plain.g00",
                  test::G00Type0File(1, 1, std::vector<uint32_t>{Bgra(10, 20, 30, 255)}));
  G00Image image;
  EXPECT_EQ(Load("plain", &image, reverse), 1);
  EXPECT_EQ(image.block.As<uint32_t>()[0], Bgra(245, 235, 225, 255));
  MemFree(image.block);

  Bytes table =
      test::OffsetTableBytes({test::ChipPartBytes({{0, 0, 1, 1, 1, {Bgra(10, 20, 30, 40)}}}), {1}});
  // Entry 1, at byte 12, is given the offset and the negated size of entry 0, at byte 4; the minus
  // sign marks it as sharing that part.
  uint32_t shared[2];
  std::memcpy(shared, table.data() + 4, 8);
  shared[1] = static_cast<uint32_t>(-static_cast<int32_t>(shared[1]));
  std::memcpy(table.data() + 12, shared, 8);
  const G00Region regions[] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
  folder_.AddFile("G00/shared.g00", test::G00Type2File(1, 1, regions, table));
  image = {};
  EXPECT_EQ(Load("shared", &image, reverse), 1);
  EXPECT_EQ(image.type, kG00ImageParts);
  uint32_t pixel;
  // A table of 4 + 2 * 8 = 20 bytes, 116 bytes of part header and 92 of chunk header lead to the
  // first pixel. A second inversion would bring back 10, 20, 30, so the value shows that it ran
  // once.
  std::memcpy(&pixel, image.block.As<uint8_t>() + 20 + 116 + 92, 4);
  EXPECT_EQ(pixel, Bgra(245, 235, 225, 40));
  MemFree(image.block);

  folder_.AddFile("G00/indexed.g00",
                  test::G00Type1File(2, 1, std::vector<uint32_t>{Bgra(0, 0, 0, 255)},
                                     std::vector<uint8_t>{0, 0}));
  image = {};
  EXPECT_EQ(ImageLoadByName("indexed", &image, nullptr, reverse, true, true, false, false, false),
            1);
  EXPECT_EQ(image.type, kG00ImagePalettised);
  const uint8_t* data = image.block.As<uint8_t>();
  // A count of 1, the black entry turned white with its alpha kept, and the two indices unchanged.
  EXPECT_EQ(std::vector<uint8_t>(data, data + 8),
            (std::vector<uint8_t>{1, 0, 255, 255, 255, 255, 0, 0}));
  MemFree(image.block);
}

}  // namespace
}  // namespace sf
