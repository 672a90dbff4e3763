// Window frames and text cursors: configured images found, loaded, cut into parts and cells,
// reported when missing and freed.
#include "text/waku_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "support/pack_archive_writer.h"
#include "text/msg_windows.h"
#include "text/text_images.h"

namespace sf {
namespace {

using test::Bytes;

// "サイズ可変のウィンドウ枠エラー", "サイズ固定のウィンドウ枠エラー", "ファイルエラー"
const std::string kVariableCaption =
    "\x83T\x83"
    "C\x83Y\x89\xC2\x95\xCF\x82\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x98g\x83G\x83\x89\x81[";
const std::string kFixedCaption =
    "\x83T\x83"
    "C\x83Y\x8C\xC5\x92\xE8\x82\xCC\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x98g\x83G\x83\x89\x81[";
const std::string kFileErrorCaption =
    "\x83t\x83@\x83"
    "C\x83\x8B\x83G\x83\x89\x81[";
// "可変枠の枠背景には９カットタイプのデータしか使用できません。"
const std::string kBackNotNineCut =
    "\x89\xC2\x95\xCF\x98g\x82\xCC\x98g\x94w\x8Ci\x82\xC9\x82\xCD\x82X\x83J\x83"
    "b\x83g\x83^\x83"
    "C\x83v\x82\xCC\x83"
    "f\x81[\x83^\x82\xB5\x82\xA9\x8Eg\x97p\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "枠のファイルが見つかりません。", "ウィンドウボタンのファイルが見つかりません。"
const std::string kNameMissing =
    "\x98g\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
const std::string kButtonMissing =
    "\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x83{\x83^\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";

// A pixel that tells where it came from: blue x, green y.
uint32_t At(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y) << 8 | x; }

// The colour of a part's pixel, drawn alone onto black.
uint32_t PartPixel(const G00Image& image, int part, int x, int y) {
  constexpr int kSide = 200;
  std::vector<uint32_t> buffer(kSide * kSide, 0);
  G00DrawCellToBuffer(&image, part, buffer.data(), kSide, kSide, 0, 0, -1, -1, -1, -1, 255);
  return buffer[static_cast<size_t>(y) * kSide + x] & 0xFFFFFFu;
}

Bytes MarkedImage(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(At(x, y));
  }
  return test::G00Type0File(width, height, pixels);
}

// A part image of count parts, each one w x h chunk filling its cell.
Bytes PartsImage(int count, int w, int h) {
  std::vector<Bytes> parts;
  std::vector<G00Region> regions;
  for (int i = 0; i < count; ++i) {
    Bytes part = test::ChipPartBytes(
        {{0, 0, 1, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF808080u)}});
    ChipPartHeader header;
    std::memcpy(&header, part.data(), sizeof header);
    header.boxWidth = header.cellWidth = w;
    header.boxHeight = header.cellHeight = h;
    std::memcpy(part.data(), &header, sizeof header);
    parts.push_back(part);
    regions.push_back({0, 0, w - 1, h - 1, 0, 0});
  }
  return test::G00Type2File(w, h, regions, test::OffsetTableBytes(parts));
}

class WakuImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    PackCloseAll();
    G00FsInit();
    GameexeResetWindows(640, 480);
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    InitWakuImages();
    boxesBefore_ = platform::headless::MessageBoxes().size();
  }
  void TearDown() override {
    FreeAllWakuImages();
    FreeTextCursors();
    EXPECT_EQ(G00FsCountUsed(), 0);
    G00FsFreeAll();
    PackCloseAll();
    GameexeResetWindows(640, 480);
    Gameexe.program.textCursors = {};
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    MemReportLeaks();
  }

  static WakuConfig& Config(int set, int frame) { return Gameexe.windows.waku[set][frame]; }
  static void Name(char (&field)[kImageNameSize], const char* name) {
    StrCopy(field, name, kImageNameSize);
  }
  // Boxes shown since the test began with the caption.
  std::vector<std::string> Boxes(const std::string& caption) const {
    std::vector<std::string> texts;
    const auto& boxes = platform::headless::MessageBoxes();
    for (size_t i = boxesBefore_; i < boxes.size(); ++i) {
      if (boxes[i].captionSjis == caption) texts.push_back(boxes[i].textSjis);
    }
    return texts;
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
  size_t boxesBefore_ = 0;
};

// Each variable type cuts the image by its own table; an image below the type's minimum is
// named in one box and still cut.
TEST_F(WakuImagesTest, VariableFramesAreCutByTheirTypesTable) {
  struct Case {
    int type, width, height, boxes;
  };
  const Case cases[] = {{0, 112, 64, 0},  {1, 112, 80, 0}, {2, 168, 120, 0},
                        {2, 160, 120, 1}, {3, 112, 50, 0}, {4, 112, 34, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.width << "x" << c.height);
    const std::string name = "frame" + std::to_string(c.width) + "_" + std::to_string(c.type);
    folder_.AddFile("G00/" + name + ".g00", MarkedImage(c.width, c.height));
    const int set = 10 + c.type;
    Gameexe.windows.wakuType[set] = c.type;
    Name(Config(set, 0).name, name.c_str());
    const size_t before = Boxes(kVariableCaption).size();
    LoadWakuImage(set, 0);
    EXPECT_EQ(Boxes(kVariableCaption).size() - before, static_cast<size_t>(c.boxes));
    const WakuImageRecord& record = *WakuImageOf(set, 0);
    EXPECT_EQ(record.loaded, 1);
    ASSERT_EQ(G00ImageGetPatternCount(&record.frame), kWakuCutParts);
    EXPECT_EQ(record.frameParts.count, kWakuCutParts);
    EXPECT_EQ(record.frameParts.nineCut, 0);
    for (int i = 0; i < kWakuCutParts; ++i) {
      const auto& rect = WakuCutTable[c.type][i];
      EXPECT_EQ(record.frameParts.widths[i], rect[2]) << "part " << i;
      EXPECT_EQ(record.frameParts.heights[i], rect[3]) << "part " << i;
      // A part reaching outside the image is cut as a transparent one (the corner's colour is
      // made transparent too, and it is black).
      const bool inside = rect[0] + rect[2] <= c.width && rect[1] + rect[3] <= c.height;
      const uint32_t expected = inside ? At(rect[0] + 1, rect[1]) & 0xFFFFFFu : 0;
      EXPECT_EQ(PartPixel(record.frame, i, 1, 0), expected) << "part " << i;
    }
    FreeWakuImage(set, 0);
  }
  EXPECT_EQ(Boxes(kVariableCaption).size(), 1u);
  EXPECT_NE(Boxes(kVariableCaption)[0].find("frame160_2"), std::string::npos);
}

// A frame already in nine parts keeps them and may carry a nine-part background; a background
// that is not in nine parts is reported without stopping the frame.
TEST_F(WakuImagesTest, NinePartImagesAreKeptAndABackgroundMustBeOne) {
  folder_.AddFile("G00/nine.g00", PartsImage(9, 8, 6));
  folder_.AddFile("G00/nineback.g00", PartsImage(9, 4, 4));
  folder_.AddFile("G00/plainback.g00", MarkedImage(112, 64));
  Gameexe.windows.wakuType[1] = 0;
  Name(Config(1, 0).name, "nine");
  Name(Config(1, 0).back, "nineback");
  Name(Config(1, 1).name, "nine");
  Name(Config(1, 1).back, "plainback");
  LoadWakuImage(1, 0);
  const WakuImageRecord& good = *WakuImageOf(1, 0);
  EXPECT_EQ(G00ImageGetPatternCount(&good.frame), 9);
  EXPECT_EQ(good.frameParts.count, 9);
  EXPECT_EQ(good.frameParts.nineCut, 1);
  EXPECT_EQ(good.frameParts.widths[8], 8);
  EXPECT_EQ(good.frameParts.heights[8], 6);
  EXPECT_EQ(good.backParts.nineCut, 1);
  EXPECT_TRUE(Boxes(kFileErrorCaption).empty());

  LoadWakuImage(1, 1);
  const WakuImageRecord& odd = *WakuImageOf(1, 1);
  ASSERT_EQ(Boxes(kFileErrorCaption).size(), 1u);
  EXPECT_EQ(Boxes(kFileErrorCaption)[0],
            kBackNotNineCut + "\n<Gameexe.ini>\n#WAKU.001.001.BACK=\"plainback\"");
  EXPECT_EQ(odd.errorReported, 0);
  EXPECT_NE(odd.frame.block.handle, 0u);
  EXPECT_NE(odd.back.block.handle, 0u);
}

// The frames of a fixed-size set share one size: frame 3 differing from frame 0 shows one box at
// start-up and the set keeps frame 0's size; a loaded fixed frame is one part, uncut.
TEST_F(WakuImagesTest, FixedSizeSetsKeepTheirFirstFramesSize) {
  folder_.AddFile("G00/fixed0.g00", MarkedImage(40, 20));
  folder_.AddFile("G00/fixed3.g00", MarkedImage(48, 20));
  Gameexe.windows.wakuType[7] = kWakuTypeFixed;
  Name(Config(7, 0).name, "fixed0");
  Name(Config(7, 3).name, "fixed3");
  CheckFixedWakuSizes();
  EXPECT_EQ(Boxes(kFixedCaption).size(), 1u);
  EXPECT_EQ(WakuFixedSize[7][0], 40);
  EXPECT_EQ(WakuFixedSize[7][1], 20);
  EXPECT_EQ(WakuFixedSize[8][0], -1) << "a variable set is not measured";

  LoadWakuImage(7, 0);
  const WakuImageRecord& record = *WakuImageOf(7, 0);
  EXPECT_EQ(record.frame.type, kG00ImageParts);
  EXPECT_EQ(G00ImageGetPatternCount(&record.frame), 1);
  EXPECT_EQ(record.frameParts.widths[0], 1) << "the part sizes are not changed";
  EXPECT_TRUE(Boxes(kVariableCaption).empty());
}

// A missing file is reported once with its key, sets the error flag that stops further loads
// (the other images still came), and is reported again after the frame was freed.
TEST_F(WakuImagesTest, AMissingFileIsReportedOnceUntilTheFrameIsFreed) {
  folder_.AddFile("G00/back.g00", PartsImage(9, 4, 4));
  Name(Config(2, 1).name, "gone");
  Name(Config(2, 1).back, "back");
  Name(Config(2, 1).buttons.extraImages[3][4], "lostbtn");
  LoadWakuImage(2, 1);
  const WakuImageRecord& record = *WakuImageOf(2, 1);
  EXPECT_EQ(record.errorReported, 1);
  EXPECT_EQ(record.loaded, 1);
  EXPECT_NE(record.back.block.handle, 0u);
  const std::vector<std::string> expected = {
      kNameMissing + "\n<Gameexe.ini>\n#WAKU.002.001.NAME=\"gone\"",
      kButtonMissing + "\n<Gameexe.ini>\n#WAKU.002.001.EXBTN_003_BTN.004=\"lostbtn\""};
  EXPECT_EQ(Boxes(kFileErrorCaption), expected);
  LoadWakuImage(2, 1);
  EXPECT_EQ(Boxes(kFileErrorCaption).size(), 2u);
  FreeWakuImage(2, 1);
  EXPECT_EQ(record.errorReported, 0);
  LoadWakuImage(2, 1);
  EXPECT_EQ(Boxes(kFileErrorCaption).size(), 4u);
}

TEST_F(WakuImagesTest, InDebugModeAMissingFrameGoesToTheLogUnderItsHeadline) {
  DebugModeFlag = 1;
  DebugMsgRingInit();
  Name(Config(0, 0).name, "gone");
  LoadWakuImage(0, 0);
  ASSERT_EQ(DebugMsgRing.count, 1);
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].message.Text()),
            "\x81\xA1"
            "FileErr\x81"
            "F" +
                kNameMissing);
  EXPECT_STREQ(DebugMsgRing.entries[0].comment.Text(), "\x81@#WAKU.000.000.NAME=\"gone\"");
  EXPECT_TRUE(Boxes(kFileErrorCaption).empty());
  DebugMsgRingFree();
}

// Frames naming the same button image share its cache slot, which outlives one frame's free.
TEST_F(WakuImagesTest, SharedButtonSlotsSurviveAFree) {
  folder_.AddFile("G00/btn.g00", MarkedImage(8, 8));
  Name(Config(4, 0).btn, "btn");
  Name(Config(4, 1).buttons.images[0], "btn");
  LoadWakuImage(4, 0);
  LoadWakuImage(4, 1);
  const int slot = WakuImageOf(4, 0)->btnSlot;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(WakuImageOf(4, 1)->namedBtnSlots[0], slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  FreeWakuImage(4, 0);
  EXPECT_EQ(WakuImageOf(4, 0)->btnSlot, -1);
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
  EXPECT_NE(G00FsTable[slot].image.block.handle, 0u);
}

// 2 not configured, 1 found (g00 first, then pdt, loose or archived; buttons g00 only), 0
// missing with the name copied out.
TEST_F(WakuImagesTest, ChecksAnswerNotConfiguredFoundOrMissing) {
  folder_.AddFile("G00/loose.g00", MarkedImage(1, 1));
  folder_.AddFile(
      "PDT/old.pdt",
      test::Pdt10File(1, 1, test::Pdt10PixelStream(std::vector<uint32_t>{0xFF010203u})));
  folder_.AddFile("G00.PAK",
                  test::PackArchiveWriter().Add("packed.g00", MarkedImage(1, 1)).Build());
  PackOpen(KindPackSlot[kFoldNameG00], "G00.PAK");
  Name(Config(0, 0).name, "loose.bmp");
  Name(Config(0, 0).back, "old");
  Name(Config(0, 0).btn, "old");
  Name(Config(0, 0).buttons.images[2], "packed");
  Name(Config(0, 0).buttons.extraImages[7][7], "gone");
  char name[kImageNameSize] = "";
  EXPECT_EQ(CheckWakuNameFile(0, 0, name), 1);
  EXPECT_EQ(CheckWakuBackFile(0, 0, name), 1);
  EXPECT_EQ(CheckWakuNamedBtnFile(0, 0, 2, name), 1);
  EXPECT_EQ(CheckWakuNamedBtnFile(0, 0, 3, name), 2);
  EXPECT_EQ(CheckWakuNameFile(0, 1, name), 2);
  EXPECT_EQ(CheckWakuExBtnFile(0, 0, 7, 7, name), 0);
  EXPECT_STREQ(name, "gone");
  EXPECT_EQ(CheckWakuBtnFile(0, 0, name), 0) << "a button is a g00 only";
  EXPECT_STREQ(name, "old");
  EXPECT_EQ(CheckWakuExBtnFile(0, 0, 8, 0, name), 2);
  EXPECT_EQ(CheckWakuNameFile(64, 0, name), 2);
}

// A repeated edge becomes one tile of its part across and down, kept until its key changes.
TEST_F(WakuImagesTest, PartTilesRepeatThePartAndAreKeptPerKey) {
  folder_.AddFile("G00/tiled.g00", MarkedImage(112, 64));
  Name(Config(3, 2).name, "tiled");
  LoadWakuImage(3, 2);
  WakuPartTile cache[kWakuPartTiles];
  InitWakuPartCache(cache);
  // Part 1, the top edge, is 16 x 8 from (48, 0).
  const WakuPartTile* tile = GetWakuPartTile(cache, 0, 3, 2, 1, 3, 2);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->width, 48);
  EXPECT_EQ(tile->height, 16);
  const auto* pixels = tile->pixels.As<uint32_t>();
  for (const auto& [x, y] : {std::pair{1, 0}, {17, 0}, {33, 7}, {17, 9}, {47, 15}}) {
    EXPECT_EQ(pixels[y * 48 + x] & 0xFFFFFFu, At(48 + x % 16, y % 8) & 0xFFFFFFu) << x << "," << y;
  }
  cache[0].pixels.As<uint32_t>()[0] = 0x123;
  EXPECT_EQ(GetWakuPartTile(cache, 0, 3, 2, 1, 3, 2)->pixels.As<uint32_t>()[0], 0x123u) << "kept";
  EXPECT_EQ(GetWakuPartTile(cache, 0, 3, 2, 1, 4, 2)->width, 64) << "a new count builds again";
  EXPECT_EQ(GetWakuPartTile(cache, 1, 3, 2, 1, 120, 1), nullptr) << "three screens wide";
  EXPECT_EQ(GetWakuPartTile(cache, 1, 3, 2, 1, 0, 1), nullptr);
  EXPECT_EQ(GetWakuPartTile(cache, 1, 3, 3, 1, 1, 1), nullptr) << "no frame image";
  EXPECT_EQ(GetWakuPartTile(cache, kWakuPartTiles, 3, 2, 1, 1, 1), nullptr);
  FreeWakuPartCache(cache);
}

class TextCursorTest : public WakuImagesTest {
 protected:
  static TextCursorSetting& Cursor(int n) { return Gameexe.program.textCursors[n]; }
  static void Set(int n, const char* name, int count, int width, int height) {
    StrCopy(Cursor(n).name, name, kDataFileNameSize);
    Cursor(n).frameCount = count;
    Cursor(n).width = width;
    Cursor(n).height = height;
  }
};

// Cells run left to right when more fit across, else top to bottom; a count larger than the
// image holds is cut to what fits.
TEST_F(TextCursorTest, CursorsAreCutIntoTheirCells) {
  folder_.AddFile("G00/wide.g00", MarkedImage(96, 32));
  folder_.AddFile("G00/tall.g00", MarkedImage(32, 96));
  Set(0, "wide", 3, 32, 32);
  Set(1, "wide", 32, 32, 32);
  Set(2, "tall", 3, 32, 32);
  LoadTextCursors();
  struct Case {
    int n;
    int x, y;  // where cell 1 starts
  };
  for (const Case& c : {Case{0, 32, 0}, Case{1, 32, 0}, Case{2, 0, 32}}) {
    SCOPED_TRACE(c.n);
    const TextCursorImageRecord& entry = TextCursorImage[c.n];
    EXPECT_EQ(IsTextCursorLoaded(c.n), 1);
    EXPECT_EQ(entry.count, 3);
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(PartPixel(entry.image, 1, 0, 0), At(c.x, c.y) & 0xFFFFFFu);
    EXPECT_EQ(G00ImageGetPatternCount(&entry.image), 3);
  }
}

// The key-wait cursor animates the cells its image was cut into, not the configured count.
TEST_F(TextCursorTest, TheKeyWaitCursorRunsOverTheCellsItsImageHolds) {
  folder_.AddFile("G00/wide.g00", MarkedImage(96, 32));
  Set(4, "wide", 32, 32, 32);
  const int keyWaitCursor = Gameexe.program.keyWaitRCursor;
  Gameexe.program.keyWaitRCursor = 4;
  LoadTextCursors();
  PlaceKeyWaitCursor(0, 1);
  EXPECT_EQ(KeyWaitCursor.shown, 1);
  EXPECT_EQ(KeyWaitCursor.frame.end, 2);
  Gameexe.program.keyWaitRCursor = keyWaitCursor;
  KeyWaitCursor = {};
}

TEST_F(TextCursorTest, AMissingCursorFileShowsOneBoxAndLeavesNoImage) {
  Set(5, "nocursor", 3, 16, 16);
  LoadTextCursors();
  // "カーソルのファイルが見つかりません。"
  const std::vector<std::string> expected = {
      "\x83J\x81[\x83\\\x83\x8B\x82\xCC\x83t\x83@\x83"
      "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
      "B\n<Gameexe.ini>\n#CURSOR.005.NAME=\"nocursor\""};
  EXPECT_EQ(Boxes(kFileErrorCaption), expected);
  EXPECT_EQ(IsTextCursorLoaded(5), 0);
  EXPECT_EQ(TextCursorImage[5].count, 0);
  char name[kDataFileNameSize] = "";
  EXPECT_EQ(CheckTextCursorFile(5, name), 0);
  EXPECT_STREQ(name, "nocursor");
  EXPECT_EQ(CheckTextCursorFile(6, name), 2);
}

}  // namespace
}  // namespace sf
