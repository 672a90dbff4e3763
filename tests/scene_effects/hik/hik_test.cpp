/*
 * Builds HIK files in memory and checks how they become layers, patterns and cells, how damaged
 * ones are refused, and how the cells count references to their images in G00FsTable. Some tests
 * parse straight into the fixture's record; others write the file to the test folder and go
 * through HaikeiSetSlot, which turns to the g00 of the same name when the hik is refused. Parsing
 * only stores names and leaves each image at -1; HikLoadCells then takes the references. Tests
 * that load cells release them before the record is parsed into again.
 */
#include "scene_effects/hik/hik.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/grp_stack.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "scene_effects/effects_fixture.h"
#include "support/cg_table_writer.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

using test::HikCellSpec;
using test::HikFile;
using test::HikFileBuilder;
using test::HikLayerSpec;
using test::HikPatternSpec;
using Bytes = std::vector<std::uint8_t>;

// The screen is deliberately unlike 640 x 480, so defaults taken from the screen can be told from
// fixed ones such as 639 and 479.
constexpr int kW = 64;
constexpr int kH = 48;

// These accessors check no bounds, so a test asserts the counts first where they could be wrong.
// The references point into the record's own blocks and are dead once its layers are freed or
// parsed anew.
const HikLayer& LayerOf(const HikData& d, int l) { return d.layers.As<const HikLayer>()[l]; }
const HikPattern& PatternOf(const HikData& d, int l, int p) {
  return LayerOf(d, l).patterns.As<const HikPattern>()[p];
}
const HikCell& CellOf(const HikData& d, int l, int p, int c) {
  return PatternOf(d, l, p).cells.As<const HikCell>()[c];
}

// A cell of the g00 name with the default pattern and time.
HikCellSpec Cell(const char* name) { return HikCellSpec{name, -1, 100, {}}; }

// One layer of one pattern of the given cells.
HikLayerSpec OneLayer(std::vector<HikCellSpec> cells) {
  return HikLayerSpec{"", {}, {HikPatternSpec{{}, std::move(cells)}}};
}

class HikTest : public test::EffectsScreenTest {
 protected:
  // The growing seed gives every g00 a different picture. The one called fall is what the slot
  // shows when HIK/fall.hik is refused.
  void SetUp() override {
    EffectsScreenTest::SetUp();
    std::uint32_t seed = 1;
    for (const char* name : {"cell_a", "cell_b", "fall"}) {
      folder_.AddFile(std::string("G00/") + name + ".g00",
                      test::G00Type0File(8, 6, test::Picture(8, 6, seed++)));
    }
    StartScreen(kW, kH);
  }
  // Everything reset here is global and would leak into the next test. The thumbnail table matters
  // most: it can point at an array on a test's stack, and a failed ASSERT leaves the test before
  // its own reset.
  void TearDown() override {
    HikFreeLayers(&data_);
    CgTableFree();
    CgAutoMarkSwitch = 0;
    SkipActive = 0;
    Gameexe.program.animeHispeedMode = 1;
    SystemSave.shownSwitches[kShownWeather] = 0;
    ThumbnailTable = {nullptr, 0};
    EffectsScreenTest::TearDown();
  }

  // Parses into the test's record as a background slot does.
  HikData& Parse(const Bytes& file) {
    // The old arrays are freed before the record is overwritten, since their handles are kept
    // nowhere else. The state is set to 1 before the parse, and an accepted file leaves it at 1.
    HikFreeLayers(&data_);
    HikClearRecord(&data_);
    data_.state = 1;
    HikParse(file.data(), static_cast<int>(file.size()), &data_, "T.hik");
    return data_;
  }
  // Gives 0 both for a g00 that has no slot and for one whose references are all released, so
  // callers need not tell these apart. The lookup uses tone -1 and does not find an image loaded
  // with another tone.
  static int RefsOf(const char* name) {
    const int slot = G00FsFind(name, -1, 1, 1, 0);
    return slot < 0 ? 0 : G00FsTable[slot].refCount;
  }

  // Zeroed so that the first HikFreeLayers, called before anything was parsed, finds null handles.
  HikData data_{};
};

// Tags of every section land in their fields; without tags each record has its defaults; a tag
// a section does not know is one bare integer, so what follows it is the next tag; names of 29
// bytes fit; counts of 0 or less give no array.
TEST_F(HikTest, ParsingReadsTagsDefaultsNamesAndCounts) {
  // The longest name accepted; one of 30 bytes is refused in the hostile file test.
  const std::string name29(29, 'N');
  struct Case {
    const char* what;
    Bytes file;
    std::function<void(const HikData&)> check;
  };
  const Case cases[] = {
      {"header only", HikFile({}, {}),
       [](const HikData& d) {
         EXPECT_EQ(d.state, 1);
         EXPECT_EQ(d.layerCount, 0);
         EXPECT_EQ(d.layers.handle, 0u);
         EXPECT_EQ(d.headerValue, 1);
         // No 10103 tag is present, so the size comes from the screen.
         EXPECT_EQ(d.width, kW);
         EXPECT_EQ(d.height, kH);
       }},
      {"defaults", HikFile({}, {OneLayer({Cell("")})}),
       [](const HikData& d) {
         ASSERT_EQ(d.layerCount, 1);
         const HikLayer& l = LayerOf(d, 0);
         EXPECT_EQ(l.name[0], '\0');
         EXPECT_EQ(l.autoScroll, 0);
         EXPECT_EQ(l.extentX, kW);
         EXPECT_EQ(l.extentY, kH);
         EXPECT_EQ(l.scrollXDir, 1);
         EXPECT_EQ(l.scrollYPeriod, 1000);
         EXPECT_EQ(l.scrollRandomPhase, 1);
         EXPECT_EQ(l.stretchX, kW);
         EXPECT_EQ(l.stretchY, kH);
         // The path and clip ends default to the fixed 639 and 479, while the extents and stretch
         // sizes above follow the 64 x 48 screen.
         EXPECT_EQ(l.pathX2, 639);
         EXPECT_EQ(l.pathPeriod, 1000);
         EXPECT_EQ(l.pathRandomPhase, 1);
         EXPECT_EQ(l.clip.x2, 639);
         EXPECT_EQ(l.clip.y2, 479);
         EXPECT_EQ(l.clipOn, 0);
         const HikPattern& p = PatternOf(d, 0, 0);
         EXPECT_EQ(p.kind, 0);
         EXPECT_EQ(p.weight, 100);
         const HikCell& c = CellOf(d, 0, 0, 0);
         EXPECT_EQ(c.pattern, -1);
         EXPECT_EQ(c.time, 100);
         EXPECT_EQ(c.alpha, 255);
         EXPECT_EQ(c.image, -1);
         // Entry 0 is the switch, and ten groups of three follow from index 1. The first group
         // defaults to 100, 1000, 100. Index 6 is the third number of the second group, which is 0
         // there, and index 29 is the middle number of the last group, which starts at 28.
         EXPECT_EQ(c.randomTime[0], 0);
         EXPECT_EQ(c.randomTime[1], 100);
         EXPECT_EQ(c.randomTime[2], 1000);
         EXPECT_EQ(c.randomTime[3], 100);
         EXPECT_EQ(c.randomTime[6], 0);
         EXPECT_EQ(c.randomTime[29], 1000);
       }},
      {"every tag",
       HikFile({{10100, 7}, {10101, 1}, {10102, 1}, {10103, 800, 600}},
               {HikLayerSpec{
                   name29,
                   {{20001, 3},
                    {20101, 4, 5},
                    {21000, 1},
                    {21001, 3, 10, 4, 20},
                    {21002, 2, 500, 0, 700, 0},
                    {21003, 1},
                    {21100, 1},
                    {21101, 1, 30, 2, 40},
                    {21200, 1},
                    {21201, 1, 2, 3, 4},
                    {21202, 900, 0},
                    {21203, 1},
                    {21300, 5, 6, 7, 8},
                    {21301, 1}},
                   {HikPatternSpec{{{30001, 9}, {30100, 1}, {30101, 2}, {30102, 55}},
                                   {HikCellSpec{name29,
                                                2,
                                                250,
                                                {{40101, 1,  10, 20, 30, 11, 21, 31, 12, 22, 32,
                                                  13,    23, 33, 14, 24, 34, 15, 25, 35, 16, 26,
                                                  36,    17, 27, 37, 18, 28, 38, 19, 29, 39},
                                                 {40102, 0x1C0},
                                                 {40103, -3, 4}}}}}}}}),
       [&name29](const HikData& d) {
         EXPECT_EQ(d.headerValue, 7);
         EXPECT_EQ(d.envEffect, 1);
         EXPECT_EQ(d.catchUp, 1);
         EXPECT_EQ(d.width, 800);
         EXPECT_EQ(d.height, 600);
         ASSERT_EQ(d.layerCount, 1);
         const HikLayer& l = LayerOf(d, 0);
         EXPECT_EQ(std::string(l.name), name29);
         // The fields are listed in the order the tags are written, so the expected list is simply
         // the tags' values joined together. A tag that read one integer too many or too few would
         // shift everything after it.
         const std::vector<int> got = {l.value,
                                       l.offsetX,
                                       l.offsetY,
                                       l.autoScroll,
                                       l.extentXMode,
                                       l.extentX,
                                       l.extentYMode,
                                       l.extentY,
                                       l.scrollXDir,
                                       l.scrollXPeriod,
                                       l.scrollYDir,
                                       l.scrollYPeriod,
                                       l.scrollRandomPhase,
                                       l.scrollHalfPixel,
                                       l.stretch,
                                       l.stretchXMode,
                                       l.stretchX,
                                       l.stretchYMode,
                                       l.stretchY,
                                       l.path,
                                       l.pathX1,
                                       l.pathY1,
                                       l.pathX2,
                                       l.pathY2,
                                       l.pathPeriod,
                                       l.pathRandomPhase,
                                       l.pathHalfPixel,
                                       l.clip.x1,
                                       l.clip.y1,
                                       l.clip.x2,
                                       l.clip.y2,
                                       l.clipOn};
         EXPECT_EQ(got,
                   (std::vector<int>{3,  4, 5,  1, 3, 10, 4, 20, 2,   500, 0, 700, 0, 1, 1, 1,
                                     30, 2, 40, 1, 1, 2,  3, 4,  900, 0,   1, 5,   6, 7, 8, 1}));
         const HikPattern& p = PatternOf(d, 0, 0);
         EXPECT_EQ(p.value, 9);
         EXPECT_EQ(p.kind, 1);
         EXPECT_EQ(p.subKind, 2);
         EXPECT_EQ(p.weight, 55);
         const HikCell& c = CellOf(d, 0, 0, 0);
         EXPECT_EQ(std::string(c.name), name29);
         EXPECT_EQ(c.pattern, 2);
         EXPECT_EQ(c.time, 250);
         EXPECT_EQ(c.randomTime[0], 1);
         EXPECT_EQ(c.randomTime[1], 10);
         // The tenth group starts at 1 + 9 * 3 = 28, so its third number, 39, lands in the last
         // entry, 30.
         EXPECT_EQ(c.randomTime[30], 39);
         // 0x1C0 is 448; the bits above the low eight are dropped, giving 192 rather than a clamp
         // to 255.
         EXPECT_EQ(c.alpha, 0xC0);  // kept as a byte
         EXPECT_EQ(c.offsetX, -3);
         EXPECT_EQ(c.offsetY, 4);
       }},
      {"unknown tags are bare integers",
       HikFile({{99, 10102, 1}},
               {HikLayerSpec{"",
                             {{20002, 21000, 1}},
                             {HikPatternSpec{{{30003, 30100, 2}},
                                             {HikCellSpec{"x", -1, 100, {{40104, 40102, 7}}}}}}}}),
       [](const HikData& d) {
         // The 99 uses up one integer, so 10102 is read as a tag with the value 1. A parser that
         // also skipped a value after 99 would swallow the 10102 and miss catch-up. The other
         // three sections are tested the same way.
         EXPECT_EQ(d.catchUp, 1);
         ASSERT_EQ(d.layerCount, 1);
         EXPECT_EQ(LayerOf(d, 0).autoScroll, 1);
         EXPECT_EQ(PatternOf(d, 0, 0).kind, 2);
         EXPECT_EQ(CellOf(d, 0, 0, 0).alpha, 7);
       }},
      {"counts of 0 and -3",
       HikFileBuilder()
           .Magic()
           .Header({})
           .Int(2)
           .Int(30000)
           .Int(-3)  // a layer of no patterns
           .Int(30000)
           .Int(2)
           .Int(40000)
           .Int(0)  // a pattern of no cells
           .Int(40000)
           .Int(-3)
           .Bytes(),
       [](const HikData& d) {
         ASSERT_EQ(d.layerCount, 2);
         // The count of -3 is stored as 0, so loops over the patterns need no check for a negative
         // count.
         EXPECT_EQ(LayerOf(d, 0).patternCount, 0);
         EXPECT_EQ(LayerOf(d, 0).patterns.handle, 0u);
         ASSERT_EQ(LayerOf(d, 1).patternCount, 2);
         for (int p : {0, 1}) {
           EXPECT_EQ(PatternOf(d, 1, p).cellCount, 0);
           EXPECT_EQ(PatternOf(d, 1, p).cells.handle, 0u);
         }
         // A negative layer count needs a file of its own, parsed into a local record because the
         // check receives the fixture's one as const. No array is allocated, so nothing has to be
         // freed.
         HikData empty{};
         HikClearRecord(&empty);
         empty.state = 1;
         const Bytes negative = HikFileBuilder().Magic().Header({}).Int(-3).Bytes();
         HikParse(negative.data(), static_cast<int>(negative.size()), &empty, "N.hik");
         EXPECT_EQ(empty.state, 1);
         EXPECT_EQ(empty.layerCount, 0);
         EXPECT_EQ(empty.layers.handle, 0u);
       }},
  };
  // Each Parse frees the arrays the previous check looked at, so no reference may be kept from one
  // case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(Parse(c.file));
  }
}

// Damaged files are rejected whole: the record reset, a report naming the file in debug mode,
// and the slot takes the g00 of the same name. A file without the magic, or too short to hold it,
// is left a hik of no layers. Nothing is kept, and nothing larger than the file could describe is
// allocated.
TEST_F(HikTest, HostileFilesAreRejectedAndTheSlotFallsBack) {
  DebugModeFlag = 1;
  // Holds a tag or name at every level, so that cutting it at each length stops the parser in
  // every section.
  const Bytes valid =
      HikFile({{10103, 64, 48}},
              {HikLayerSpec{"sky",
                            {{21000, 1}},
                            {HikPatternSpec{{{30100, 1}},
                                            {HikCellSpec{"cell_a", 0, 50, {{40102, 128}}},
                                             HikCellSpec{"cell_b", -1, 60, {}}}}}}});
  struct Case {
    std::string what;
    Bytes file;
    int wantKind;
  };
  std::vector<Case> cases;
  // Shorter than the magic, a prefix does not begin with it: a hik of no layers. An empty file
  // is not read at all.
  for (size_t n = 0; n < valid.size(); ++n) {
    cases.push_back({"prefix " + std::to_string(n), Bytes(valid.begin(), valid.begin() + n),
                     n > 0 && n < 8 ? kHaikeiHik : kHaikeiG00});
  }
  // Writes everything up to a layer count of 1; the body adds the layer itself, ending with tag
  // 30000 and its pattern count.
  const auto withLayer = [](std::function<void(HikFileBuilder&)> body) {
    HikFileBuilder b;
    b.Magic().Header({}).Int(1);
    body(b);
    return b.Bytes();
  };
  // The count must be held against the bytes that are left before it is multiplied by a record
  // size, as that product does not fit in 32 bits.
  cases.push_back({"layer count 2^31 - 1",
                   HikFileBuilder().Magic().Header({}).Int(0x7FFFFFFF).Int(30000).Int(0).Bytes(),
                   kHaikeiG00});
  // This count is small enough for an allocation to succeed, so it is the memory bound below that
  // would expose an array made before the count was checked.
  cases.push_back({"layer count 10^5",
                   HikFileBuilder().Magic().Header({}).Int(100000).Int(30000).Int(0).Bytes(),
                   kHaikeiG00});
  // Two cells are promised, but the bytes of only one follow.
  cases.push_back({"cell count past the end", withLayer([](HikFileBuilder& b) {
                     b.Int(30000).Int(1).Int(40000).Int(2).Int(40100).Int(0).Int(0).Int(0);
                   }),
                   kHaikeiG00});
  // One byte more than the longest name that fits.
  cases.push_back({"name length 30", withLayer([](HikFileBuilder& b) {
                     b.Name(20100, std::string(30, 'L')).Int(30000).Int(0);
                   }),
                   kHaikeiG00});
  // The length claims 10^9 bytes while two are stored, so it has to be compared with the rest of
  // the file before anything is copied.
  cases.push_back({"name length 10^9", withLayer([](HikFileBuilder& b) {
                     b.Name(20100, 1000000000, "ab").Int(30000).Int(0);
                   }),
                   kHaikeiG00});
  // Read as unsigned, -1 would be a huge length, and a check against the upper limit alone would
  // let it through when signed.
  cases.push_back({"name length -1",
                   withLayer([](HikFileBuilder& b) { b.Name(20100, -1, "").Int(30000).Int(0); }),
                   kHaikeiG00});
  // Tag 40100 is what ends a cell. Here the optional tags run on to the end of the file without
  // it.
  cases.push_back({"cell without its closing tag", withLayer([](HikFileBuilder& b) {
                     b.Int(30000).Int(1).Int(40000).Int(1).Tag({40102, 9}).Tag({40103, 1, 2});
                     b.Tag({40103, 1, 2});
                   }),
                   kHaikeiG00});
  // At 9 bytes this is longer than the magic, so it is the comparison and not the length that
  // fails.
  cases.push_back({"no magic", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'h', 'i', 'k'}, kHaikeiHik});
  cases.push_back({"the valid file", valid, kHaikeiHik});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.AddFile("HIK/fall.hik", c.file);
    // Each file is loaded twice. The first pass measures memory with debug mode off, when no
    // report is made; the second looks at the report.
    DebugModeFlag = 0;
    const MemStats before = MemReadStats();
    HaikeiSetSlot("fall", nullptr, 0, -1, 0, 0, 0, 0, 0);
    const HikData& hik = HaikeiWork[0].hik;
    EXPECT_EQ(HaikeiWork[0].kind, c.wantKind);
    if (c.wantKind == kHaikeiG00) {
      EXPECT_EQ(hik.state, 0);
      EXPECT_EQ(hik.layerCount, 0);
      EXPECT_EQ(hik.layers.handle, 0u);
      EXPECT_EQ(hik.headerValue, 1);
      EXPECT_EQ(hik.width, kW);  // the g00's size raised to the screen's
    } else {
      EXPECT_EQ(hik.state, 1);
    }
    // The file's bytes bound what its records take; the g00 and the file's own block are small.
    const std::int64_t bound = static_cast<std::int64_t>(c.file.size()) * 64 + 64 * 1024;
    // The peak is compared rather than the current total, because a large array allocated and
    // freed again inside the call would not show afterwards. A file of 100 bytes may take 6400 +
    // 65536 = 71936 bytes.
    EXPECT_LE(MemReadStats().peakTotal - before.currentTotal, bound);
    // Emptying the slot must bring the block count back to where it was, whether the slot held the
    // hik or the g00.
    HaikeiSetSlot(nullptr, nullptr, 0, -1, 0, 0, 0, 0, 0);
    EXPECT_EQ(MemReadStats().liveCount, before.liveCount);

    DebugModeFlag = 1;
    // The write position before the load is the index at which the next message will be stored, so
    // that entry is read below.
    const int written = DebugMsgRing.writePosition;
    HaikeiSetSlot("fall", nullptr, 0, -1, 0, 0, 0, 0, 0);
    // An empty file also falls back to the g00, but without a report.
    if (c.wantKind == kHaikeiG00 && !c.file.empty()) {
      ASSERT_NE(DebugMsgRing.writePosition, written);
      const DebugMsgEntry& e = DebugMsgRing.entries[written];
      EXPECT_NE(std::strstr(e.message.Text(), "FileErr"), nullptr) << e.message.Text();
      EXPECT_NE(std::strstr(e.message.Text(), "fall.hik"), nullptr) << e.message.Text();
    } else {
      EXPECT_EQ(DebugMsgRing.writePosition, written);
    }
    // Emptied again so that the next case takes its memory figures with nothing loaded.
    HaikeiSetSlot(nullptr, nullptr, 0, -1, 0, 0, 0, 0, 0);
  }
}

// Cells naming one g00 share its slot, one reference each, freed with the last; a missing g00
// gives -1 and is reported; the images are marked seen only while the switch is on; in debug
// mode the distinct images are counted once.
TEST_F(HikTest, CellsShareTheirImagesAndReleaseThem) {
  DebugModeFlag = 1;
  // The cells cover a shared name, an empty name, the same name in capitals and a g00 that does
  // not exist.
  HikData& d = Parse(HikFile(
      {},
      {OneLayer({Cell("cell_a"), Cell(""), Cell("cell_a")}),
       HikLayerSpec{
           "", {}, {HikPatternSpec{{}, {Cell("CELL_A")}}, HikPatternSpec{{}, {Cell("gone")}}}}}));
  ASSERT_EQ(d.layerCount, 2);
  const int errors = FileErrorBoxCount, written = DebugMsgRing.writePosition;
  HikLoadCells(&d, 0, -1, 1);
  const int slot = CellOf(d, 0, 0, 0).image;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(CellOf(d, 0, 0, 1).image, -1);
  EXPECT_EQ(CellOf(d, 0, 0, 2).image, slot);
  // Names are matched without regard to case, so CELL_A gets the slot of cell_a.
  EXPECT_EQ(CellOf(d, 1, 0, 0).image, slot);
  EXPECT_EQ(CellOf(d, 1, 1, 0).image, -1);
  // The missing g00 may be reported through the error box or the debug ring; either one counts.
  EXPECT_TRUE(FileErrorBoxCount > errors || DebugMsgRing.writePosition != written);
  // One reference for each of the three cells that name cell_a, in two different layers.
  EXPECT_EQ(G00FsTable[slot].refCount, 3);
  EXPECT_EQ(d.imageCount, 1);
  EXPECT_EQ(d.imageBytes, G00FsTable[slot].dataSize);

  // The cast is sound because the record itself is not const; PatternOf merely hands out a const
  // view of it.
  HikReleasePatternCells(const_cast<HikPattern*>(&PatternOf(d, 1, 0)));
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  EXPECT_EQ(CellOf(d, 1, 0, 0).image, -1);
  // Adds one reference for each cell that still has an image: two are left, so 2 becomes 4. The
  // cells themselves do not change, which suits a record that has just been copied.
  HikAddCellRefs(&d);
  EXPECT_EQ(G00FsTable[slot].refCount, 4);
  // Drops one reference per cell and sets the cells to -1, which is why the second call finds
  // nothing to do.
  HikReleaseAllCells(&d);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  HikReleaseAllCells(&d);  // nothing left to drop
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  // The two references added above belong to no cell now, so they are dropped by hand. The last
  // one also frees the decoded picture.
  G00FsRelease(slot);
  G00FsRelease(slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 0);
  EXPECT_EQ(G00FsTable[slot].image.block.handle, 0u);

  // The table ties CELL_B to number 12, which is the index in bank Z where the seen mark is
  // written.
  Bytes table = test::CgTableFileOf("CGTABLE2", {{"CELL_B", 12, {}}});
  ASSERT_EQ(CgTableDecode(static_cast<int>(table.size()), table.data()), 1);
  for (int on : {0, 1}) {
    // Cleared each round, so a 1 can only come from the load that follows.
    WriteIntVar(LiveLocalVars(), 0, 12, kVarBankZ);
    CgAutoMarkSwitch = on;
    HikData& marked = Parse(HikFile({}, {OneLayer({Cell("cell_b")})}));
    HikLoadCells(&marked, 0, -1, 1);
    // Starts at -1 so that a read that stores nothing is not mistaken for an unmarked image.
    std::int32_t seen = -1;
    ReadIntVar(LiveLocalVars(), 12, kVarBankZ, &seen);
    EXPECT_EQ(seen, on);
    HikReleaseAllCells(&marked);
  }
  // The switch is still 1 from the last round and the mark was set by it. After this reset, a 0
  // further down is due to the way the load is called and not to the switch.
  WriteIntVar(LiveLocalVars(), 0, 12, kVarBankZ);
  HikData& unmarked = Parse(HikFile({}, {OneLayer({Cell("cell_b")})}));
  HikLoadCells(&unmarked, -1, -1, 0);  // a preload marks nothing
  std::int32_t seen = -1;
  ReadIntVar(LiveLocalVars(), 12, kVarBankZ, &seen);
  EXPECT_EQ(seen, 0);
  HikReleaseAllCells(&unmarked);
}

// A cell's image is decoded at load unless the animation will hurry past it (skip mode without
// high-speed animation) or it is an environment effect the player switched off; target -1
// always decodes.
TEST_F(HikTest, DecodeAtLoadFollowsSkipModeAndTheEnvironmentSwitch) {
  struct Case {
    int target, hispeed, skip, envFlag, envSwitch, decoded;
  };
  // With target 0, skip mode prevents decoding only while high-speed animation is 0, and an
  // environment hik is decoded only when its switch is 1. The two rows with target -1 repeat a
  // blocked case of each kind and are decoded all the same.
  const Case cases[] = {
      {0, 1, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0}, {0, 1, 1, 0, 0, 1},  {-1, 0, 1, 0, 0, 1},
      {0, 1, 0, 1, 0, 0}, {0, 1, 0, 1, 1, 1}, {-1, 1, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << c.hispeed << c.skip << c.envFlag << c.envSwitch);
    Gameexe.program.animeHispeedMode = c.hispeed;
    SkipActive = c.skip;
    SystemSave.shownSwitches[kShownWeather] = c.envSwitch;
    HikData& d = Parse(HikFile({{10101, c.envFlag}}, {OneLayer({Cell("cell_a")})}));
    HikLoadCells(&d, c.target, -1, 0);
    const int slot = CellOf(d, 0, 0, 0).image;
    // The slot is registered and referenced in every case; what may be missing is the decoded
    // block.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(G00FsTable[slot].image.block.handle != 0, c.decoded != 0);
    G00FsGet(slot, 0);  // a registered image is decoded at first use
    EXPECT_NE(G00FsTable[slot].image.block.handle, 0u);
    // Dropping the last reference frees the picture, without which the next case would find it
    // already decoded.
    HikReleaseAllCells(&d);
  }
}

// A hik background kept over an EX call: the copy owns its own arrays and references, the
// cleared live slot drops only its own, and the restored slot holds what it held before.
TEST_F(HikTest, ExcallRoundTripKeepsReferencesAndFreesNothingTwice) {
  // cell_a is named in both layers and cell_b once, so the reference counts start at 2 and 1 and a
  // layer that was missed would show.
  folder_.AddFile("HIK/anim.hik", HikFile({}, {OneLayer({Cell("cell_a"), Cell("cell_b")}),
                                               OneLayer({Cell("cell_a")})}));
  const int liveBlocks = MemReadStats().liveCount;
  HaikeiSetSlot("anim", nullptr, 0, -1, 0, 0, 0, 0, 0);
  ASSERT_EQ(HaikeiWork[0].kind, kHaikeiHik);
  EXPECT_EQ(RefsOf("cell_a"), 2);
  EXPECT_EQ(RefsOf("cell_b"), 1);
  // Kept to show that saving leaves the live slot its own arrays and gives the copy new ones.
  const MemHandle liveLayers = HaikeiWork[0].hik.layers.handle;

  // The copy takes as many references as the live slot holds: 2 + 2 = 4 for cell_a and 1 + 1 = 2
  // for cell_b.
  HaikeiSaveForExcall();
  EXPECT_EQ(RefsOf("cell_a"), 4);
  EXPECT_EQ(RefsOf("cell_b"), 2);
  EXPECT_EQ(HaikeiWork[0].hik.layers.handle, liveLayers);
  // Stands for the called scene clearing the background. The counts fall to the copy's share, so
  // the pictures survive.
  HaikeiSetSlot(nullptr, nullptr, 0, -1, 0, 0, 0, 0, 0);
  EXPECT_EQ(RefsOf("cell_a"), 2);
  EXPECT_EQ(RefsOf("cell_b"), 1);

  // The counts stay at 2 and 1 here and through the freeing of the copies below, so the restored
  // slot ends up with exactly one set of references.
  HaikeiRestoreAfterExcall();
  ASSERT_EQ(HaikeiWork[0].kind, kHaikeiHik);
  ASSERT_EQ(HaikeiWork[0].hik.layerCount, 2);
  EXPECT_EQ(RefsOf("cell_a"), 2);
  EXPECT_EQ(RefsOf("cell_b"), 1);
  // Read through the restored arrays, which would be gone if clearing the live slot had freed
  // blocks the copy still used.
  EXPECT_EQ(std::string(CellOf(HaikeiWork[0].hik, 0, 0, 1).name), "cell_b");
  HaikeiFreeExcallCopies(1);
  EXPECT_EQ(RefsOf("cell_a"), 2);
  HaikeiSetSlot(nullptr, nullptr, 0, -1, 0, 0, 0, 0, 0);
  EXPECT_EQ(RefsOf("cell_a"), 0);
  EXPECT_EQ(RefsOf("cell_b"), 0);
  // Equal block counts show that no array or picture of either the slot or the copy was left
  // behind.
  EXPECT_EQ(MemReadStats().liveCount, liveBlocks);
}

// The thumbnail of a hik is that of its first cell the table knows, in layer order.
TEST_F(HikTest, ThumbnailCellIsTheFirstTheTableKnows) {
  ThumbnailTableEntry entries[1] = {};
  std::strcpy(entries[0].name, "CELL_B");
  std::strcpy(entries[0].thumbnail, "SM_B");
  // The table only points at the local array, so it must be emptied before the array goes out of
  // scope.
  ThumbnailTable = {reinterpret_cast<const std::uint8_t*>(entries), 1};
  // The match is the very last cell: an unknown name, an empty one and the unknown name again have
  // to be passed first. No image is loaded, as the search goes by name alone and ignores case.
  HikData& d = Parse(HikFile(
      {}, {OneLayer({Cell("cell_a"), Cell("")}), OneLayer({Cell("cell_a"), Cell("cell_b")})}));
  EXPECT_STREQ(HikFindThumbnailCell(&d), "SM_B");
  ThumbnailTable = {nullptr, 0};
  EXPECT_EQ(HikFindThumbnailCell(&d), nullptr);
}

}  // namespace
}  // namespace sf
