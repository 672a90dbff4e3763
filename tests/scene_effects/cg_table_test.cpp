/*
 * Builds CG table files in memory, has the engine decode them, and checks what lookups and flag
 * writes then answer. Records lays out the plain entries, TableFile packs and scrambles them
 * behind a header, and Decode hands the result to CgTableDecode, which fills the one global table
 * that the CgTable calls read. The flags are not part of that table: an entry holds only a number,
 * and the tests look for the flag itself in the integer variable banks. Global state is reset
 * before and after a test, so the tests do not depend on their order.
 */
#include "scene_effects/cg_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "base/scramble_tables.h"
#include "config/gameexe_config.h"
#include "interpreter/int_var_banks.h"
#include "interpreter/save_state_block.h"
#include "support/lzss_builder.h"

namespace sf {
namespace {

struct Cg {
  std::string name;
  int flagNo;
  std::vector<int> codes;
};

// The records of a table in the kind's size (60 bytes for "CGTABLE2", else 36).
std::vector<std::uint8_t> Records(const std::vector<Cg>& cgs, bool wide) {
  // A wide record is a 32-byte name, a 4-byte flag number and 4-byte codes up to byte 60, which
  // leaves room for six. The old record ends after the flag number, at 36. The zero fill
  // terminates the name, so a name must stay under 32 bytes.
  const size_t size = wide ? sizeof(CgTableEntry) : kCgTableOldRecordSize;
  std::vector<std::uint8_t> out(cgs.size() * size, 0);
  for (size_t i = 0; i < cgs.size(); ++i) {
    std::uint8_t* r = out.data() + i * size;
    std::memcpy(r, cgs[i].name.c_str(), cgs[i].name.size());
    std::memcpy(r + 32, &cgs[i].flagNo, 4);
    for (size_t c = 0; wide && c < cgs[i].codes.size(); ++c)
      std::memcpy(r + 36 + 4 * c, &cgs[i].codes[c], 4);
  }
  return out;
}

// A table file as the game's tool writes it: kind, count, and the packed body scrambled with the
// engine's table.
std::vector<std::uint8_t> TableFile(const char* kind, int count,
                                    const std::vector<std::uint8_t>& records) {
  // The count is a parameter of its own, not taken from the records, so that a test can write a
  // header that disagrees with its body.
  std::vector<std::uint8_t> file(kCgTableBodyAt, 0);
  std::memcpy(file.data(), kind, std::strlen(kind));
  std::memcpy(file.data() + kCgTableCountAt, &count, 4);
  std::vector<std::uint8_t> body;
  if (std::strcmp(kind, "CGTABLE2") == 0 || std::strcmp(kind, "CGTABLE") == 0) {
    body = test::PackLzssBytes(records);
  } else {
    // A kind that is neither of the two names gets a body made by the block builder from literals
    // alone, with no back references.
    test::LzssBlockBuilder pack(test::LzssBlockBuilder::Form::kPack);
    for (std::uint8_t b : records) pack.Literal(b);
    body = pack.Build();
  }
  file.insert(file.end(), body.begin(), body.end());
  // The XOR index starts at 0 on the first body byte, not at the start of the file, and wraps
  // after 256 bytes. Kind and count stay readable.
  for (size_t i = kCgTableBodyAt; i < file.size(); ++i)
    file[i] ^= FileSetTable[(i - kCgTableBodyAt) % 256];
  return file;
}

class CgTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    Gameexe.program.cgTableMod = 0;
  }
  void TearDown() override {
    // The table and the message ring have to be freed before MemReportLeaks, or they would be
    // reported as leaks.
    CgTableFree();
    Gameexe.program.cgTableMod = 0;
    DebugModeFlag = 0;
    VarReportCount = 0;
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
    MemReportLeaks();
  }
  // Takes the file by value because CgTableDecode gets a writable pointer; the caller's vector
  // stays as it was.
  static int Decode(std::vector<std::uint8_t> file) {
    return CgTableDecode(static_cast<int>(file.size()), file.data());
  }
};

TEST_F(CgTableTest, TheThreeKindsDecodeWidenAndUpperCase) {
  // The second name is split into two literals because a hex escape takes in all hex digits after
  // it: the c of cg_b would otherwise join \xa0.
  const std::vector<Cg> cgs = {{"ev_01a", 12, {1, 2, 3, 4, 5}},
                               {"\x82\xa0"
                                "cg_b",
                                40,
                                {}}};
  for (const char* kind : {"CGTABLE2", "CGTABLE", "OTHER"}) {
    SCOPED_TRACE(kind);
    const bool wide = std::strcmp(kind, "CGTABLE2") == 0;
    ASSERT_EQ(Decode(TableFile(kind, 2, Records(cgs, wide))), 1);
    ASSERT_EQ(CgTableCount(), 2);
    const CgTableEntry* first = CgTableEntryAt(0);
    EXPECT_STREQ(first->name, "EV_01A");
    EXPECT_EQ(first->flagNo, 12);
    EXPECT_EQ(first->code[4], wide ? 5 : 0);  // the older kinds are widened with codes 0
    EXPECT_STREQ(CgTableEntryAt(1)->name,
                 "\x82\xa0"
                 "CG_B");  // the pair stays as it is
    EXPECT_EQ(CgTableFindByName("Ev_01A"), 0);
    EXPECT_EQ(CgTableFindByName("\x82\xa0"
                                "cg_b"),
              1);
    EXPECT_EQ(CgTableFindByName("EV_02"), -1);
    EXPECT_EQ(CgTableFindByFlagNo(40), 1);
  }
}

TEST_F(CgTableTest, ACountLargerThanTheBodyIsRefused) {
  const std::vector<Cg> cgs = {{"A", 1, {}}, {"B", 2, {}}};
  // With two records of 60 bytes the body holds 120, while a count of 3 asks for 180. Negative and
  // zero counts are refused as well, and a refused file leaves an empty table in which lookups
  // answer -1.
  for (int count : {3, -1, 0}) {
    EXPECT_EQ(Decode(TableFile("CGTABLE2", count, Records(cgs, true))), 0) << count;
    EXPECT_EQ(CgTableCount(), 0);
    EXPECT_EQ(CgTableFindByName("A"), -1);
  }
  std::vector<std::uint8_t> truncated = TableFile("CGTABLE", 2, Records(cgs, false));
  // Here the count is right, but the packed stream lacks its last 4 bytes.
  truncated.resize(truncated.size() - 4);
  EXPECT_EQ(Decode(truncated), 0);
}

TEST_F(CgTableTest, FlagsLiveInZOrItsBitView) {
  ASSERT_EQ(Decode(TableFile("CGTABLE2", 2, Records({{"EV01", 12, {}}, {"EV02", 13, {}}}, true))),
            1);
  EXPECT_EQ(CgTableSetFlagByName(1, "ev01"), 1);
  std::int32_t value = 0;
  ReadIntVar(LiveLocalVars(), 12, kVarBankZ, &value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(CgTableCountSeen(), 1);

  // From here the same flag numbers address the 1-bit view of bank Z instead of its whole
  // integers, which is why the reads below use the combined bank number.
  Gameexe.program.cgTableMod = 1;
  EXPECT_EQ(CgTableSetFlagByName(7, "EV02"), 1);  // a bit holds 0 or 1
  ReadIntVar(LiveLocalVars(), 13, kVarBank1BitView + kVarBankZ, &value);
  EXPECT_EQ(value, 1);
  int got = 0;
  EXPECT_EQ(CgTableGetFlagByFlagNo(13, &got), 1);
  EXPECT_EQ(got, 1);

  // A number no entry owns writes nothing.
  EXPECT_EQ(CgTableSetFlagByFlagNo(14, 1), 0);
  // value still holds 1 from the read above, so the 0 expected next must come from this read.
  ReadIntVar(LiveLocalVars(), 14, kVarBank1BitView + kVarBankZ, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(CgTableSetFlagByName(1, "EV99"), 0);
}

TEST_F(CgTableTest, AFlagOutsideTheBankIsReportedInDebugMode) {
  ASSERT_EQ(Decode(TableFile("CGTABLE2", 1, Records({{"EV01", 5000, {}}}, true))), 1);
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    const int before = DebugMsgRing.count;
    EXPECT_EQ(CgTableSetFlagByIndex(0, 1), 0);
    // With debug at 0 this holds for any count that did not fall, so the check below pins it to no
    // message; with debug at 1 it demands at least one.
    EXPECT_GE(DebugMsgRing.count - before, debug);
    if (debug == 0) {
      EXPECT_EQ(DebugMsgRing.count, before);
    }
  }
}

}  // namespace
}  // namespace sf
