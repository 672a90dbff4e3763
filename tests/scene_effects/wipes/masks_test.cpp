/*
 * Exercises the mask slots through their life: filled from loose or packed image files or from an
 * image bank, emptied when a load fails, set aside and restored around an excall, and rebuilt by a
 * replay of the graphics stack. The tests write small files with known levels into the fixture's
 * folder, load them by name into the global MaskBank, and compare the slot's size and bytes with
 * levels worked out on the test side. Failures are read from the slot and from the message boxes
 * the headless platform records. The bank, the open packs and the memory counters are shared
 * state, so the fixture sets up the bank after the screen and frees it before the screen goes.
 */
#include "scene_effects/wipes/masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/image_decoders.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "platform/headless/headless.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/wipes/wipe.h"
#include "support/engine_text.h"
#include "support/image_writers.h"
#include "support/pack_archive_writer.h"

namespace sf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The size limit for g00 masks follows from this: six screens are 600 pixels a side.
constexpr int kScreen = 100;

// The level rises by 7 a pixel and wraps at 256: with seed 3, pixel 36 is 255 and pixel 37 is 6.
// Because 7 is odd, 256 pixels in a row all differ, so a shifted or cut row shows up in a
// comparison.
Bytes Levels(int w, int h, int seed) {
  Bytes levels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return levels;
}

// Uses the engine's own conversion, so a comparison with it proves that the loader converts the
// right pixels at the right size, not that the grey formula is correct.
Bytes GreyOf(const std::vector<std::uint32_t>& pixels, int w, int h) {
  Bytes grey(static_cast<size_t>(w) * h);
  ConvertToGreyMask(grey.data(), pixels.data(), w, h);
  return grey;
}

// An empty slot gives an empty vector, so comparing the bytes also tells a filled slot from an
// empty one.
Bytes MaskBytes(const MaskSlotRecord& mask) {
  const auto* p = mask.block.As<const std::uint8_t>();
  if (p == nullptr) return {};
  return Bytes(p, p + static_cast<size_t>(mask.width) * mask.height);
}

std::string LastBoxText() {
  const auto& boxes = platform::headless::MessageBoxes();
  return boxes.empty() ? "" : boxes.back().textSjis;
}

class MasksTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    StartScreen(kScreen, kScreen);
    MaskBankInitAll();
  }
  void TearDown() override {
    MaskBankFreeAll();
    MaskBankFreeExcallCopies();
    PackCloseAll();
    EffectsScreenTest::TearDown();
  }
  // The archive must be written before it is opened. foldNameKind picks, through KindPackSlot, the
  // pack slot that the archive is opened in.
  void Pack(const char* archive, int foldNameKind, const char* entry, const Bytes& data) {
    folder_.AddFile(archive, test::PackArchiveWriter().Add(entry, data).Build());
    PackOpen(KindPackSlot[foldNameKind], archive);
  }
};

// Each source a slot can be filled from: the file, where it lies, and the levels it must give.
TEST_F(MasksTest, SlotsLoadM00G00AndPdtFromTheirFoldersAndPacks) {
  const Bytes m00 = Levels(12, 9, 3);
  const std::vector<std::uint32_t> picture = test::Picture(10, 7, 40);
  const std::vector<std::uint32_t> palette = {0xFF102030, 0xFFF0E0D0, 0x80FFFFFF};
  std::vector<std::uint8_t> indices(8 * 5);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 3);
  std::vector<std::uint32_t> paletted(indices.size());
  // The expected grey comes from the colours the indices stand for, since the mask must not be
  // made from the raw indices.
  for (size_t i = 0; i < indices.size(); ++i) paletted[i] = palette[indices[i]];
  test::ChipChunkSpec cell{0, 0, 1, 6, 4, {}};
  // The colour is the same in all 24 pixels and only the alpha varies, from 0 to 230, so a mask
  // made from the grey of the colours would come out flat and fail.
  Bytes alpha(24);
  for (int i = 0; i < 24; ++i) {
    alpha[i] = static_cast<std::uint8_t>(i * 10);
    cell.pixels.push_back(static_cast<std::uint32_t>(alpha[i]) << 24 | 0x336699);
  }
  const Bytes pdtLevels = Levels(9, 6, 1);
  const std::vector<std::uint32_t> pdtPicture = test::Picture(9, 6, 2);

  folder_.AddFile("M00/LOOSE.m00", test::M00File(12, 9, m00));
  Pack("M00.PAK", kFoldNameM00, "PACKED.M00", test::M00File(12, 9, m00));
  folder_.AddFile("G00/GREY0.g00", test::G00Type0File(10, 7, picture));
  folder_.AddFile("G00/GREY1.g00", test::G00Type1File(8, 5, palette, indices));
  folder_.AddFile("G00/ALPHA.g00", test::G00CellsFile({cell}));
  Pack(
      "PDT.PAK", kFoldNamePdt, "PLANE.PDT",
      test::Pdt10File(9, 6, test::Pdt10PixelStream(pdtPicture), test::Pdt10LevelStream(pdtLevels)));

  struct Case {
    const char* name;
    int w, h;
    Bytes levels;
  };
  // The names also test the lookup: "packed.m00" must match an entry in capitals, and "GREY1.pdt"
  // must find GREY1.g00, so the extension given does not decide which kind is loaded.
  const Case cases[] = {
      {"LOOSE", 12, 9, m00},
      {"packed.m00", 12, 9, m00},
      {"GREY0", 10, 7, GreyOf(picture, 10, 7)},
      {"GREY1.pdt", 8, 5, GreyOf(paletted, 8, 5)},
      {"ALPHA", 6, 4, alpha},
      {"PLANE", 9, 6, pdtLevels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is taken anew for each case, as a load that succeeds must add no message box.
    const size_t boxes = platform::headless::MessageBoxes().size();
    MaskBankLoadFile(c.name, 2);
    EXPECT_EQ(MaskBank[2].width, c.w);
    EXPECT_EQ(MaskBank[2].height, c.h);
    EXPECT_EQ(MaskBytes(MaskBank[2]), c.levels);
    EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes);
  }
}

TEST_F(MasksTest, MissingAndPackOnlyG00FilesAreReportedAndLeaveTheSlotEmpty) {
  DebugModeFlag = 1;
  folder_.AddFile("M00/FULL.m00", test::M00File(6, 6, Levels(6, 6, 0)));
  Pack("G00.PAK", kFoldNameG00, "INPACK.G00", test::G00Type0File(4, 4, test::Picture(4, 4, 1)));
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"INPACK", "INPACK.g00 が読み込めません。"},
      {"NOWHERE.m00", "NOWHERE.g00 ( pdt ) ( m00 ) が見つかりません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills the slot first, so that the checks below prove the failed load emptied it rather than
    // found it empty.
    MaskBankLoadFile("FULL", 1);
    ASSERT_NE(MaskBank[1].block.data, nullptr);
    MaskBankLoadFile(c.name, 1);
    EXPECT_EQ(MaskBank[1].block.data, nullptr);
    EXPECT_EQ(MaskBank[1].width, 0);
    EXPECT_EQ(MaskBank[1].height, 0);
    EXPECT_EQ(LastBoxText(), test::EngineText(c.message));
  }
}

// An m00 has no size limit; a g00 is held to six screens in each dimension.
TEST_F(MasksTest, OnlyImageFilesAreHeldToSixScreens) {
  // Only the width breaks the limit: 640 is over 600 while 480 is under it, so one side too long
  // is enough to refuse a g00.
  const int w = 640, h = 480;
  folder_.AddFile("M00/BIG.m00", test::M00File(w, h, Levels(w, h, 0)));
  std::vector<std::uint32_t> picture(static_cast<size_t>(w) * h, 0xFF808080);
  folder_.AddFile("G00/BIGIMG.g00", test::G00Type0File(w, h, picture));
  MaskBankLoadFile("BIG", 0);
  EXPECT_EQ(MaskBank[0].width, w);
  EXPECT_EQ(MaskBank[0].height, h);
  const size_t boxes = platform::headless::MessageBoxes().size();
  MaskBankLoadFile("BIGIMG", 0);
  EXPECT_EQ(MaskBank[0].block.data, nullptr);
  EXPECT_EQ(MaskBank[0].width, 0);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), boxes);

  // Slots 4 and -1 do not exist. Slot 0 was emptied by the refused g00, so a block found in the
  // loop below could only come from one of these two calls.
  MaskBankLoadFile("BIG", 4);
  MaskBankLoadFile("BIG", -1);
  for (const MaskSlotRecord& slot : MaskBank) EXPECT_EQ(slot.block.data, nullptr);
}

TEST_F(MasksTest, HostileM00FilesAreRefusedWithAnEmptySlot) {
  DebugModeFlag = 1;
  const Bytes good = test::M00File(8, 8, Levels(8, 8, 5));
  // Patches a valid file's header: width in bytes 0 and 1, height in bytes 2 and 3, low byte
  // first, and the unpacked size in the four bytes from 8. The packed data stays that of the 8 x 8
  // mask.
  const auto withSize = [&](int w, int h, std::uint32_t unpacked) {
    Bytes file = good;
    file[0] = static_cast<std::uint8_t>(w), file[1] = static_cast<std::uint8_t>(w >> 8);
    file[2] = static_cast<std::uint8_t>(h), file[3] = static_cast<std::uint8_t>(h >> 8);
    std::memcpy(file.data() + 8, &unpacked, 4);
    return file;
  };
  struct Case {
    const char* what;
    Bytes file;
  };
  // The first case claims 60 bytes where 8 x 8 needs 64. In the second, 65535 x 65535 is
  // 4294836225, which fits an unsigned 32-bit number but turns negative in a signed one. Width 0
  // comes with an unpacked size of 0, so the two agree and the size comparison alone would not
  // refuse it.
  const Case cases[] = {
      {"unpacked size not width x height", withSize(8, 8, 60)},
      {"sides and unpacked size over 4 GB", withSize(65535, 65535, 65535u * 65535u)},
      {"data cut short", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"header only", Bytes(good.begin(), good.begin() + 12)},
      {"width 0", withSize(0, 8, 0)},
      {"shorter than a header", Bytes(good.begin(), good.begin() + 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.AddFile("M00/HOSTILE.m00", c.file);
    MaskBankLoadFile("HOSTILE", 3);
    EXPECT_EQ(MaskBank[3].block.data, nullptr);
    EXPECT_EQ(MaskBank[3].width, 0);
    EXPECT_EQ(MaskBank[3].height, 0);
    EXPECT_EQ(LastBoxText(), test::EngineText("HOSTILE.m00 が読み込めません。"));
    // The wipe's own load must refuse the same file, yet still keep the origin it was given.
    WipeWorkRecord record{};
    MaskLoadForWipe(record, "HOSTILE", 1, 2);
    EXPECT_EQ(record.mask.block.data, nullptr);
    EXPECT_EQ(record.mask.width, 0);
    EXPECT_EQ(record.maskOriginX, 1);
    EXPECT_EQ(record.maskOriginY, 2);
  }
}

TEST_F(MasksTest, BankCopiesTakeTheAlphaBytes) {
  BankEnsureSize(5, 10, 6);
  // The colour bits differ from pixel to pixel while alpha stays 255, so a flat mask shows that
  // colour plays no part.
  for (int i = 0; i < 60; ++i) ImageBank[5].Pixels()[i] = 0xFF000000u | i;
  MaskBankCopyFromBank(5, 0);
  EXPECT_EQ(MaskBytes(MaskBank[0]), Bytes(60, 255));

  Bytes alpha(60);
  for (int i = 0; i < 60; ++i) {
    alpha[i] = static_cast<std::uint8_t>(i * 4);
    ImageBank[5].Pixels()[i] = static_cast<std::uint32_t>(alpha[i]) << 24 | 0x123456;
  }
  MaskBankCopyFromBank(5, 0);
  EXPECT_EQ(MaskBank[0].width, 10);
  EXPECT_EQ(MaskBytes(MaskBank[0]), alpha);

  // An empty bank, a bank or slot out of range: the slot keeps what it holds.
  for (auto [bank, slot] : {std::pair{6, 0}, {33, 0}, {-1, 0}, {5, 4}}) {
    // Slot 0 still holds the last good copy, so a call that cleared or overwrote it would show
    // here. The last pair has a good bank and a bad slot.
    MaskBankCopyFromBank(bank, slot);
    EXPECT_EQ(MaskBytes(MaskBank[0]), alpha);
  }
}

TEST_F(MasksTest, AnExCallSetsTheSlotsAsideAndGivesThemBack) {
  folder_.AddFile("M00/A.m00", test::M00File(5, 4, Levels(5, 4, 1)));
  folder_.AddFile("M00/B.m00", test::M00File(3, 3, Levels(3, 3, 2)));
  // Taken before the first load, so that the count after everything is freed shows whether a block
  // was lost on the way.
  const int before = MemReadStats().liveCount;
  MaskBankLoadFile("A", 0);
  MaskBankLoadFile("B", 2);
  const Bytes a = MaskBytes(MaskBank[0]), b = MaskBytes(MaskBank[2]);

  MaskBankSaveForExcall();
  for (const MaskSlotRecord& slot : MaskBank) EXPECT_EQ(slot.block.data, nullptr);
  // Slot 1 was empty when the slots were set aside, and slot 2 held B. Restoring must therefore
  // free both masks loaded here, leaving slot 1 empty again and B back in slot 2.
  MaskBankLoadFile("B", 1);
  MaskBankLoadFile("A", 2);
  MaskBankRestoreAfterExcall();

  EXPECT_EQ(MaskBytes(MaskBank[0]), a);
  EXPECT_EQ(MaskBank[1].block.data, nullptr);
  EXPECT_EQ(MaskBytes(MaskBank[2]), b);
  MaskBankFreeAll();
  EXPECT_EQ(MemReadStats().liveCount, before);

  // A second call's copies replace the first's, which are freed.
  MaskBankLoadFile("A", 0);
  // Sets A aside, and the second save then sets B aside over it. If A's copy were not freed at
  // that point, the live count at the end would be too high.
  MaskBankSaveForExcall();
  MaskBankLoadFile("B", 0);
  MaskBankSaveForExcall();
  MaskBankFreeExcallCopies();
  EXPECT_EQ(MemReadStats().liveCount, before);
}

TEST_F(MasksTest, TheReplayAfterALoadRebuildsLoadedAndCopiedSlots) {
  folder_.AddFile("M00/A.m00", test::M00File(5, 4, Levels(5, 4, 1)));
  BankEnsureSize(7, 4, 3);
  for (int i = 0; i < 12; ++i) ImageBank[7].Pixels()[i] = static_cast<std::uint32_t>(i * 20) << 24;
  // Entry 20 loads the file named in text1 into slot dstBank, and entry 21 copies the alpha of
  // image bank srcBank into slot dstBank. Neither slot is filled beforehand, so what they hold
  // afterwards comes from the replay alone.
  GrpStackEntry load = GrpStackEntryFor(20);
  std::strcpy(load.text1, "A");
  load.dstBank = 1;
  GrpStackPush(load);
  GrpStackEntry copy = GrpStackEntryFor(21);
  copy.srcBank = 7;
  copy.dstBank = 3;
  GrpStackPush(copy);

  GrpStackReplay();
  EXPECT_EQ(MaskBytes(MaskBank[1]), Levels(5, 4, 1));
  Bytes alpha(12);
  for (int i = 0; i < 12; ++i) alpha[i] = static_cast<std::uint8_t>(i * 20);
  EXPECT_EQ(MaskBytes(MaskBank[3]), alpha);
}

}  // namespace
}  // namespace sf
