/*
 * Tests the slot table that loads a named image once and counts its users, and the preload slots
 * on top of it, which hold references into that table. The fixture writes small row images into a
 * data folder, and resets hooks, tables and counters around each test. Pixels carry their source
 * column in the blue byte, so the tiling tests can read back where each tile landed. Where a test
 * needs a save or a beep, it puts its own function into an engine hook.
 */
#include "graphics/g00_fs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/pack_archive.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_buf.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr uint32_t kBack = 0x00ABCDEFu;  // no pixel of the test files

// A g00 of one row whose pixel i has blue i, so a drawn pixel tells its source column.
test::Bytes RowFile(int width) {
  // Blue is the low byte, so widths up to 256 give each column a value of its own.
  std::vector<uint32_t> pixels(static_cast<size_t>(width));
  for (int i = 0; i < width; ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i);
  return test::G00Type0File(width, 1, pixels);
}

class G00FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    PackCloseAll();
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    Gameexe.early.screenWidth = 640;
    ResetImageLoadHooks();
    ResetG00FsHooks();
    G00FsInit();
    G00BufInit();
    folder_.AddFile("G00/a.g00", RowFile(4));
    folder_.AddFile("G00/b.g00", RowFile(2));
    folder_.AddFile("G00/row.g00", RowFile(32));
  }
  void TearDown() override {
    // The preload slots hold references into the slot table, so they let go before the table
    // itself is freed.
    G00BufFreeAll();
    G00FsFreeAll();
    PackCloseAll();
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    ResetG00FsHooks();
    ResetDebugMsgHooks();
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

TEST_F(G00FsTest, OneNameOneSlotUntilTheLastRelease) {
  // A writable array, because the check below is that the loader does not change the caller's text
  // in place.
  char name[] = "a";
  const int slot = G00FsLoad(name, -1, 0, 1, 0, 0, 0);
  ASSERT_GE(slot, 0);
  EXPECT_STREQ(name, "a");  // compared in upper case, the caller's text left alone
  EXPECT_STREQ(G00FsTable[slot].name, "A");
  EXPECT_EQ(G00FsLoad("A", -1, 0, 1, 0, 0, 0), slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  EXPECT_EQ(G00FsCountUsed(), 1);
  G00FsRelease(slot);
  EXPECT_NE(G00FsTable[slot].image.block.handle, 0u);
  G00FsRelease(slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 0);
  EXPECT_EQ(G00FsTable[slot].image.block.handle, 0u);
  EXPECT_EQ(G00FsCountUsed(), 0);

  // Another tone is another slot.
  const int toned = G00FsLoad("a", 3, 0, 1, 0, 0, 0);
  const int plain = G00FsLoad("a", -1, 0, 1, 0, 0, 0);
  EXPECT_NE(toned, plain);
  EXPECT_EQ(G00FsCountUsed(), 2);
}

// The first slot was asked for as 8-bit but the file holds 32-bit pixels, so is8Bit stays 0 and a
// 32-bit request can share it. A slot loaded without accepting 8-bit is not found by a request
// that does.
TEST_F(G00FsTest, An8BitSlotOfA32BitFileServesBothRequestsButNotTheReverse) {
  const int eight = G00FsLoad("a", -1, 1, 1, 0, 0, 0);
  ASSERT_GE(eight, 0);
  EXPECT_EQ(G00FsTable[eight].is8Bit, 0);
  EXPECT_EQ(G00FsFind("a", -1, 0, 1, 0), eight);

  const int plain = G00FsLoad("b", -1, 0, 1, 0, 0, 0);
  EXPECT_EQ(G00FsFind("b", -1, 1, 1, 0), -1);
  EXPECT_EQ(G00FsFind("b", -1, 0, 1, 0), plain);
}

// A record placed once draws what G00FsDraw draws, until any slot's image is merged, freed or
// decoded; a record with an effect is not placed.
TEST_F(G00FsTest, APlacedDrawHoldsWhileTheSlotImagesStayAsTheyWere) {
  folder_.AddFile("G00/cells.g00", test::G00PatternsFile(2, 3, 2, 0x80102030u));
  const int slot = G00FsLoad("cells", -1, 0, 1, 0, 0, 0);
  ASSERT_GE(slot, 0);
  DisplayParams d = kResetDisplayParams;
  d.show = 1;
  d.x = 1;
  d.y = 1;
  d.alpha = 200;
  std::vector<uint32_t> placed(32, kBack), direct(32, kBack);
  DrawClip = {0, 0, 7, 1};
  // The placement is made before this test sets a surface, and is then drawn to one set
  // afterwards.
  G00FsPlacedDraw p;
  ASSERT_TRUE(G00FsPlaceDraw(slot, &d, &p));
  DrawSurface = {placed.data(), 8, 4};
  EXPECT_TRUE(G00FsDrawPlaced(p));
  DrawSurface = {direct.data(), 8, 4};
  G00FsDraw(slot, &d);
  EXPECT_EQ(placed, direct);
  // With rows of 8, element 9 is (1, 1), the record's position. Without this check two untouched
  // buffers would count as equal.
  EXPECT_NE(placed[9], kBack);
  EXPECT_EQ(placed[17], kBack);  // below the DrawClip

  G00FsMergeChunks(slot);
  EXPECT_FALSE(G00FsDrawPlaced(p));
  // Placing again before each further step means the failed draw after it can be blamed on that
  // one step.
  ASSERT_TRUE(G00FsPlaceDraw(slot, &d, &p));
  const int other = G00FsLoad("a", -1, 0, 0, 0, 0, 0);
  EXPECT_FALSE(G00FsDrawPlaced(p));
  ASSERT_TRUE(G00FsPlaceDraw(slot, &d, &p));
  G00FsGet(other, 0);
  EXPECT_FALSE(G00FsDrawPlaced(p));
  ASSERT_TRUE(G00FsPlaceDraw(slot, &d, &p));
  G00FsRelease(other);
  EXPECT_FALSE(G00FsDrawPlaced(p));

  // One field per entry, changed on a fresh copy of the record, so each effect has to be refused
  // by itself. Lambdas without captures convert to the plain function pointers stored here.
  for (const auto& effect : std::vector<void (*)(DisplayParams&)>{
           [](DisplayParams& e) { e.blendMode = 1; },
           [](DisplayParams& e) { e.grey = 1; },
           [](DisplayParams& e) { e.reverse = 1; },
           [](DisplayParams& e) { e.colourAmount = 1; },
           [](DisplayParams& e) { e.toneR = 1; },
           [](DisplayParams& e) { e.toneG = -1; },
           [](DisplayParams& e) { e.toneB = 1; },
           [](DisplayParams& e) { e.brightness = 1; },
           [](DisplayParams& e) { e.maskPattern = reinterpret_cast<const uint8_t*>("m"); },
       }) {
    DisplayParams e = d;
    effect(e);
    EXPECT_FALSE(G00FsPlaceDraw(slot, &e, &p));
  }
  // The surface points into vectors local to this test, and TearDown does not reset it.
  DrawSurface = {};
  DrawClip = {};
}

// Both files exist, so the refusal comes from the name: 35 characters plus a terminator still fit,
// 36 do not.
TEST_F(G00FsTest, NamesThatDoNotFitASlotAreRefused) {
  const std::string longName(36, 'x');
  folder_.AddFile("G00/" + longName + ".g00", RowFile(1));
  EXPECT_EQ(G00FsLoad(longName.c_str(), -1, 0, 1, 0, 0, 0), -1);
  EXPECT_EQ(G00FsCountUsed(), 0);
  const std::string fits(35, 'y');
  folder_.AddFile("G00/" + fits + ".g00", RowFile(1));
  EXPECT_GE(G00FsLoad(fits.c_str(), -1, 0, 1, 0, 0, 0), 0);
}

TEST_F(G00FsTest, AFullTableRefusesSilentlyOutsideDebugMode) {
  for (G00FsEntry& e : G00FsTable) e.refCount = 1;
  // Static because the hook is a plain function and cannot capture; the separate assignment resets
  // it if the test runs again in the same process.
  static int beeps = 0;
  beeps = 0;
  DebugMsgEngine.beep = [](int number) { return beeps += number; };
  const int before = DebugMsgRing.count;
  EXPECT_EQ(G00FsLoad("a", -1, 0, 1, 0, 0, 0), -1);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(DebugMsgRing.count, before);

  DebugModeFlag = 1;
  EXPECT_EQ(G00FsLoad("a", -1, 0, 1, 0, 0, 0), -1);
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(DebugMsgRing.count, before + 1);
  // Drops the invented reference counts before TearDown frees a table whose slots hold no images.
  G00FsInit();
}

TEST_F(G00FsTest, AHeaderOnlySlotDecodesOnUseAndAFailedDecodeSticks) {
  const int slot = G00FsLoad("a", -1, 0, 0, 1, 0, 0);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(G00FsTable[slot].image.block.handle, 0u);
  EXPECT_EQ(G00FsTable[slot].image.width, 4);
  EXPECT_EQ(G00FsGetPatternCount(slot), 1);
  EXPECT_NE(G00FsTable[slot].image.block.handle, 0u);

  const int lost = G00FsLoad("b", -1, 0, 0, 1, 0, 0);
  // The header is already read, so the slot stays in use while its file disappears, and the later
  // decode is what fails.
  std::filesystem::remove(folder_.PathOf("G00/b.g00"));
  int w = 0, h = 0;
  G00FsGetCellSize(lost, 0, &w, &h);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(G00FsTable[lost].failed, 1);
  folder_.AddFile("G00/b.g00", RowFile(2));
  // The file is back, but failed is set and no second attempt is made.
  EXPECT_EQ(G00FsGetPatternCount(lost), 0);
  EXPECT_EQ(G00FsTable[lost].image.block.handle, 0u);

  // A free slot is not decoded (its empty name would be reported missing).
  const size_t boxes = platform::headless::MessageBoxes().size();
  EXPECT_EQ(G00FsGetPatternCount(kG00FsSlotCount - 1), 0);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes);
}

TEST_F(G00FsTest, TilesStartWithinOneTileBeforeTheArea) {
  const int slot = G00FsLoad("row", -1, 0, 1, 0, 0, 0);
  ASSERT_GE(slot, 0);
  struct Case {
    int offset;
    uint32_t columnAtAreaStart;
  };
  // With tiles 32 wide and the area starting at 100, offset 10 puts a tile at 110 and the one
  // before it at 78, so column 22 shows at 100. Offset -10 puts one at 90, giving column 10; 64 is
  // two whole tiles, giving 0.
  for (const Case& c : {Case{10, 22}, Case{-10, 10}, Case{64, 0}}) {
    std::vector<uint32_t> buffer(200, kBack);
    G00FsDrawTiled(slot, 0, buffer.data(), 200, 1, c.offset, 0, 100, 0, 199, 0, -1, -1, -1, -1, 255,
                   0);
    EXPECT_EQ(buffer[100] & 0xFF, c.columnAtAreaStart) << c.offset;
    EXPECT_EQ(buffer[99], kBack) << c.offset;
    EXPECT_EQ(buffer[199] & 0xFF, (c.columnAtAreaStart + 99) % 32) << c.offset;
  }
}

// A clip only cuts: the tiles stay where the whole area puts them, so an area redrawn in parts
// (as the redraw rectangles split it) equals the area drawn whole.
TEST_F(G00FsTest, AClipCutsTheTilesWithoutMovingThem) {
  const int plain = G00FsLoad("row", -1, 0, 1, 0, 0, 0);
  const int stretched = G00FsLoad("b", -1, 0, 1, 0, 0, 0);
  ASSERT_GE(plain, 0);
  ASSERT_GE(stretched, 0);
  const auto draw = [&](bool stretch, int offset, int clipX1, int clipX2,
                        std::vector<uint32_t>& buffer) {
    if (stretch) {
      G00FsDrawTiledStretched(stretched, 0, buffer.data(), 200, 1, offset, 0, 6, 1, 20, 0, 179, 0,
                              clipX1, 0, clipX2, 0, 255);
    } else {
      G00FsDrawTiled(plain, 0, buffer.data(), 200, 1, offset, 0, 20, 0, 179, 0, clipX1, 0, clipX2,
                     0, 255, 0);
    }
  };
  for (const bool stretch : {false, true}) {
    for (const int offset : {0, 10, -10, 37}) {
      SCOPED_TRACE(testing::Message() << (stretch ? "stretched" : "plain") << " offset " << offset);
      std::vector<uint32_t> whole(200, kBack), parts(200, kBack);
      draw(stretch, offset, 0, 199, whole);
      // The four pieces cover 20..179 without gap or overlap. At offset 0 each inner border falls
      // inside a tile, where a tile restarted at the clip would show.
      for (const auto& [x1, x2] : {std::pair{20, 60}, {61, 113}, {114, 150}, {151, 179}}) {
        draw(stretch, offset, x1, x2, parts);
      }
      EXPECT_EQ(parts, whole);
    }
  }
}

TEST_F(G00FsTest, StretchedTilesScaleTheCellToTheTileSize) {
  const int slot = G00FsLoad("b", -1, 0, 1, 0, 0, 0);  // columns 0 and 1
  std::vector<uint32_t> buffer(10, kBack);
  G00FsDrawTiledStretched(slot, 0, buffer.data(), 10, 1, 0, 0, 4, 1, 1, 0, 8, 0, -1, -1, -1, -1,
                          255);
  std::vector<uint32_t> columns;
  // A cell of 2 columns drawn 4 wide shows each column twice, and the area 1..8 takes two such
  // tiles. The 9 marks a pixel left as it was.
  for (uint32_t p : buffer) columns.push_back(p == kBack ? 9 : (p & 0xFF));
  EXPECT_EQ(columns, (std::vector<uint32_t>{9, 0, 0, 1, 1, 0, 0, 1, 1, 9}));
}

TEST_F(G00FsTest, ThumbnailsAreFoundAgainOnlyForTheSameSave) {
  static uint8_t stamp = 1;
  stamp = 1;
  // Plays the save reader: hands out a 1 x 1 image and an identity filled with the current stamp,
  // which the table later compares with the answer of saveIdentity.
  G00FsEngine.loadSaveThumbnail = [](uint8_t* identity, int, G00Image* image, int* size) {
    std::memset(identity, stamp, kSaveIdentitySize);
    MemAlloc(image->block, 4, "THUMB_TEST");
    image->width = image->height = 1;
    image->size = *size = 4;
    return 1;
  };
  G00FsEngine.saveIdentity = [](int, uint8_t* identity) {
    std::memset(identity, stamp, kSaveIdentitySize);
    return 1;
  };
  const int slot = G00FsLoadThumbnail(7);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(G00FsTable[slot].thumbnailSaveSlot, 7);
  EXPECT_EQ(G00FsLoadThumbnail(7), slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  stamp = 2;  // the save was written again
  // The slot still carries the identity of stamp 1 while saveIdentity now answers 2, so the old
  // picture is no match.
  EXPECT_EQ(G00FsFindThumbnail(7), -1);
  EXPECT_EQ(G00FsFindThumbnail(257), -1);
}

TEST_F(G00FsTest, PreloadSlotsHoldOneReferenceEach) {
  G00BufLoad(300, "a", -1);
  EXPECT_EQ(G00BufCountUsed(), 0);

  G00BufLoad(3, "a", -1);
  // The second load into the same preload slot gives back the first reference, so the count stays
  // at 1 instead of growing.
  G00BufLoad(3, "a", -1);
  const int slot = G00BufIndex[3];
  ASSERT_GE(slot, 0);
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
  EXPECT_STREQ(G00BufSlots[3].name, "a");  // kept in the case it was passed

  // After a restore the names are loaded again; the old references go, none is leaked.
  G00BufLoad(4, "a", -1);
  EXPECT_EQ(G00BufCountUsed(), 2);
  G00BufReloadAll();
  EXPECT_EQ(G00BufIndex[3], slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);

  // A missing image empties the slot and lets the old image go.
  G00BufLoad(3, "missing", -1);
  EXPECT_EQ(G00BufIndex[3], -1);
  EXPECT_EQ(G00BufSlots[3].name[0], '\0');
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
  G00BufFree(4);
  EXPECT_EQ(G00FsCountUsed(), 0);
}

TEST_F(G00FsTest, APreloadNameFromASaveIsReadWithinItsField) {
  std::memset(G00BufSlots[5].name, 'B', kG00BufNameSize);  // no terminator
  G00BufSlots[5].tone = -1;
  G00BufReloadAll();
  EXPECT_EQ(G00BufIndex[5], -1);  // "BBB...B" (36 bytes) names no file
  EXPECT_EQ(G00BufSlots[5].name[0], '\0');
}

TEST_F(G00FsTest, ImageCopiesHoldTheWholeData) {
  const test::Bytes part = test::ChipPartBytes({{0, 0, 0, 1, 1, {0xFF112233u}}});
  // The last entry is empty, so "last offset + size" would stop short.
  const test::Bytes table = test::OffsetTableBytes({part, test::Bytes()});
  G00Image source;
  MemAlloc(source.block, static_cast<int>(table.size()), "COPY_TEST");
  std::memcpy(source.block.data, table.data(), table.size());
  source.size = static_cast<int>(table.size());
  source.type = kG00ImageParts;
  G00Image copy;
  // The copy gets a block of its own, so both are freed here; neither record is in the slot table
  // that TearDown empties.
  G00ImageCopy(&source, &copy);
  ASSERT_NE(copy.block.handle, 0u);
  EXPECT_NE(copy.block.handle, source.block.handle);
  EXPECT_EQ(copy.size, source.size);
  EXPECT_EQ(std::memcmp(copy.block.data, source.block.data, table.size()), 0);
  MemFree(copy.block);
  MemFree(source.block);
}

}  // namespace
}  // namespace sf
