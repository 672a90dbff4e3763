/*
 * Covers string variables in two forms: live ones, with a memory block per M or S variable and
 * fixed cells for K, and a packed area where NUL-terminated strings follow one another. Tests fill
 * live variables with WriteStrVar, pack them, then search, replace or unpack the area. Replacement
 * takes its new text from the live variable, so that one is written first. Reports, boxes and the
 * debug ring are global and are reset around each test.
 */
#include "interpreter/vars/str_var_banks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "support/engine_text.h"

namespace sf {
namespace {

using platform::Utf8ToSjis;

using test::EngineText;

class StrVarBanksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    platform::headless::Reset();
    DebugMsgRingInit();
    VarReportCount = 0;
  }
  void TearDown() override {
    // M and S have their blocks outside LiveStateBlock, so clearing that in SetUp does not empty
    // them.
    for (MemBlock& slot : MStrVars) MemFree(slot);
    for (MemBlock& slot : SStrVars) MemFree(slot);
    DebugModeFlag = 0;
    VarReportCount = 0;
    DebugMsgRingFree();
  }

  static std::string Read(int index, int bank) {
    MemBlock out;
    ReadStrVar(index, &out, bank);
    std::string text = out.handle != 0 ? out.As<const char>() : "<none>";
    MemFree(out);
    return text;
  }
  static const std::vector<platform::headless::RecordedMessageBox>& Boxes() {
    return platform::headless::MessageBoxes();
  }
  static std::string LastComment() {
    // The write position is the next slot to fill, so the newest entry is one behind it. Adding
    // the size first keeps the result in range: position 0 gives the last slot.
    const int newest = (DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize;
    return DebugMsgRing.entries[newest].comment.Text();
  }
};

TEST_F(StrVarBanksTest, WriteReadAndEmpty) {
  WriteStrVar(5, "abc", kVarBankM);
  EXPECT_EQ(Read(5, kVarBankM), "abc");
  AppendStrVar(5, "de", kVarBankM);
  // Appending to an empty variable acts as a write, and appending null leaves the text alone.
  AppendStrVar(7, "new", kVarBankS);
  AppendStrVar(5, nullptr, kVarBankM);
  EXPECT_EQ(Read(5, kVarBankM), "abcde");
  EXPECT_EQ(Read(7, kVarBankS), "new");
  // Writing "" frees the block instead of keeping one that holds just a NUL.
  WriteStrVar(5, "", kVarBankM);
  EXPECT_EQ(MStrVars[5].handle, 0u);
  EXPECT_EQ(Read(5, kVarBankM), "<none>");
  WriteStrVar(15, "k", kVarBankK);
  EXPECT_EQ(Read(15, kVarBankK), "k");
  EXPECT_STREQ(LiveStateBlock.bankK[15], "k");
}

TEST_F(StrVarBanksTest, KIsCutAt63BytesWithItsReport) {
  DebugModeFlag = 1;
  WriteStrVar(3, std::string(70, 'x').c_str(), kVarBankK);
  EXPECT_EQ(std::string(LiveStateBlock.bankK[3]), std::string(63, 'x'));
  ASSERT_EQ(Boxes().size(), 1u);
  // The message gives the limit twice: 63 bytes, or 31 whole two-byte characters.
  EXPECT_EQ(Boxes()[0].textSjis,
            EngineText("Ｋ変数は全角%!d文字（半角%!d文字）までです。", 31, 63));
  EXPECT_EQ(LastComment(),
            EngineText(" 指定した文字数は %!d 文字でした。（※全角は２文字で計算します）", 70));

  // Appending 10 bytes to 60 gives 63 and reports the 70 asked for.
  WriteStrVar(4, std::string(60, 'y').c_str(), kVarBankK);
  AppendStrVar(4, "0123456789", kVarBankK);
  EXPECT_EQ(std::string(LiveStateBlock.bankK[4]), std::string(60, 'y') + "012");
  EXPECT_EQ(LastComment(),
            EngineText(" 指定した文字数は %!d 文字でした。（※全角は２文字で計算します）", 70));

  // A pair that does not fit whole is left out.
  WriteStrVar(5, (std::string(62, 'z') + "\x82\xA0").c_str(), kVarBankK);
  // 62 bytes and a pair would make 64, so the last of the 63 places stays unused.
  EXPECT_EQ(std::string(LiveStateBlock.bankK[5]), std::string(62, 'z'));
}

TEST_F(StrVarBanksTest, BadIndexesAndBanksAreReportedAndChangeNothing) {
  DebugModeFlag = 1;
  // Each bank is tried just outside its range, K and M one past the end and S one before the
  // start, and then an integer bank stands in for a string one.
  WriteStrVar(16, "a", kVarBankK);
  WriteStrVar(-1, "a", kVarBankS);
  WriteStrVar(2000, "a", kVarBankM);
  WriteStrVar(0, "a", kVarBankA);
  ASSERT_EQ(Boxes().size(), 4u);
  EXPECT_EQ(Boxes()[0].textSjis, Utf8ToSjis("K[16] を参照しました。"));
  EXPECT_EQ(Boxes()[1].textSjis, Utf8ToSjis("S[-1] を参照しました。"));
  EXPECT_EQ(Boxes()[2].textSjis, Utf8ToSjis("M[2000] を参照しました。"));
  EXPECT_EQ(Boxes()[3].textSjis, Utf8ToSjis("不明な文字列変数を参照しました。"));
  EXPECT_EQ(Boxes()[3].captionSjis, Utf8ToSjis("不正な変数を参照 エラー"));
  // A string bank has no bit views; this read is the fifth report, counted but without a box.
  EXPECT_EQ(Read(0, kVarBankK + kVarBank1BitView), "<none>");
  EXPECT_EQ(VarReportCount, 5);
  EXPECT_EQ(Boxes().size(), 4u);  // boxes for the first 4 reports only
}

TEST_F(StrVarBanksTest, EmptyStringsPackAsSingleNuls) {
  uint8_t area[kPackedStrLimit];
  // A nonzero fill proves that packing also zeroes everything behind the strings.
  std::memset(area, 0xEE, sizeof area);
  // The result is the number of strings packed; 2,000 empty variables take one NUL each.
  EXPECT_EQ(PackStrings(area, SStrVars, kStrBankSize, kPackedStrLimit), 2000);
  EXPECT_TRUE(std::all_of(area, area + sizeof area, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(ScanPackedStrings(area, kPackedStrLimit, kStrBankSize), 2000);
  WriteStrVar(3, "stale", kVarBankS);
  // Unpacking must also empty variables that had text before, or "stale" would remain.
  UnpackStrings(area, SStrVars, kStrBankSize, kPackedStrLimit, "VYK_S");
  for (const MemBlock& slot : SStrVars) EXPECT_EQ(slot.handle, 0u);
}

TEST_F(StrVarBanksTest, PackingStopsBeforeTheStringThatReachesTheLimit) {
  // Ten strings of size 1000: the tenth brings the total to exactly 10,000 and is left out.
  for (int i = 0; i < 10; ++i) WriteStrVar(i, std::string(999, 'a' + i).c_str(), kVarBankS);
  uint8_t area[kPackedStrLimit];
  // Nine strings end at byte 8999. Packing stops at the tenth, so the empty variables behind it
  // are not packed either, although they would fit.
  EXPECT_EQ(PackStrings(area, SStrVars, kStrBankSize, kPackedStrLimit), 9);
  EXPECT_EQ(area[8999], 0);
  EXPECT_EQ(area[9000], 0);

  // One byte less and it fits; the strings come back after the empty ones behind them.
  WriteStrVar(9, std::string(998, 'j').c_str(), kVarBankS);
  // 9 x 1,000 + 999 = 9,999 bytes, the most that may be used, so the area's last byte stays zero.
  EXPECT_EQ(PackStrings(area, SStrVars, 10, kPackedStrLimit), 10);
  UnpackStrings(area, SStrVars, kStrBankSize, kPackedStrLimit, "VYK_S");
  EXPECT_EQ(Read(0, kVarBankS), std::string(999, 'a'));
  EXPECT_EQ(Read(9, kVarBankS), std::string(998, 'j'));
  EXPECT_EQ(Read(10, kVarBankS), "<none>");
  EXPECT_STREQ(FindPackedString(kVarBankS, area, 9), std::string(998, 'j').c_str());
  EXPECT_EQ(FindPackedString(kVarBankS, area, 10), nullptr);  // its NUL would be the last byte
  EXPECT_EQ(FindPackedString(kVarBankS, area, -1), nullptr);
}

TEST_F(StrVarBanksTest, ScanStaysInsideTheAreaAtALastLeadByte) {
  // The last byte begins a two-byte character whose second half would lie outside the area; the
  // scan must stop there and count the two finished strings.
  const std::vector<uint8_t> area = {'a', 0, 'b', 0, 0x82};
  EXPECT_EQ(ScanPackedStrings(area.data(), 5, 10), 2);
  const std::vector<uint8_t> nulLast = {'a', 0, 'b', 0};
  // A string whose NUL is the very last byte is not counted, the same limit that packing keeps to.
  EXPECT_EQ(ScanPackedStrings(nulLast.data(), 4, 10), 1);
}

class PackedReplaceTest : public StrVarBanksTest {
 protected:
  // Puts the texts into S[0] onward, then packs the entire bank, so empty variables follow as
  // single NULs.
  void Pack(const std::vector<const char*>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) WriteStrVar(static_cast<int>(i), texts[i], kVarBankS);
    PackStrings(area_, SStrVars, kStrBankSize, kPackedStrLimit);
  }
  std::string Packed(int index) {
    const char* text = FindPackedString(kVarBankS, area_, index);
    return text != nullptr ? text : "<none>";
  }
  uint8_t area_[kPackedStrLimit];
};

TEST_F(PackedReplaceTest, GrowingShrinkingAndEqual) {
  Pack({"abc", "next", "", "last"});
  WriteStrVar(0, "0123456789", kVarBankS);
  // The string grows from 4 to 11 bytes, NUL included, so what follows shifts by 7: "last" goes
  // from offset 10 to 11 + 5 + 1 = 17.
  ReplacePackedString(area_, 0, kVarBankS);
  EXPECT_EQ(Packed(0), "0123456789");
  EXPECT_EQ(Packed(1), "next");
  EXPECT_EQ(Packed(3), "last");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(area_) + 11 + 5 + 1), "last");  // moved by 7

  WriteStrVar(1, "n", kVarBankS);
  // Shrinking pulls the later strings forward, and the end of the area must still be zero.
  ReplacePackedString(area_, 1, kVarBankS);
  EXPECT_EQ(Packed(1), "n");
  EXPECT_EQ(Packed(3), "last");
  EXPECT_EQ(area_[kPackedStrLimit - 1], 0);

  // An equal string changes nothing, not even bytes in the zero tail.
  area_[kPackedStrLimit - 2] = 0x41;
  const std::vector<uint8_t> before(area_, area_ + kPackedStrLimit);
  ReplacePackedString(area_, 1, kVarBankS);
  EXPECT_EQ(std::vector<uint8_t>(area_, area_ + kPackedStrLimit), before);
}

TEST_F(PackedReplaceTest, GrowingThatWouldPushStringsOffTheEndIsRefused) {
  // 9,992 bytes in use: growing a string by 8 would put the last NUL on the area's last byte.
  const std::string big(9984, 'b');
  // With their NULs the strings take 3 + 9,985 + 4 = 9,992 bytes.
  Pack({"ab", big.c_str(), "end"});
  const std::vector<uint8_t> before(area_, area_ + kPackedStrLimit);
  WriteStrVar(0, "abcdefghij", kVarBankS);
  // Switched on only now, so the single box expected below comes from the replacement.
  DebugModeFlag = 1;
  ReplacePackedString(area_, 0, kVarBankS);
  EXPECT_EQ(std::vector<uint8_t>(area_, area_ + kPackedStrLimit), before);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].textSjis, Utf8ToSjis("Ｓ変数設定エラー。"));
  EXPECT_EQ(Boxes()[0].captionSjis, Utf8ToSjis("文字列変数オーバーフロー エラー"));
  DebugModeFlag = 0;

  // Growing by 7 still fits.
  WriteStrVar(0, "abcdefghi", kVarBankS);
  // 9,992 + 7 = 9,999 leaves the last byte free, and "end" is still found behind the moved text.
  ReplacePackedString(area_, 0, kVarBankS);
  EXPECT_EQ(Packed(0), "abcdefghi");
  EXPECT_EQ(Packed(2), "end");
}

}  // namespace
}  // namespace sf
