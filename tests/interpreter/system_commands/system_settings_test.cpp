// The one reset table of the system-settings area: a game start, a load and a special call each
// write their own values, and the fields a reset does not name keep theirs.
#include "interpreter/system_commands/system_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"

namespace sf {
namespace {

// All four bytes are alike and nonzero, so a partial write shows: storing the byte 0x07 at the
// field's offset leaves 0x5A5A5A07.
constexpr int32_t kUntouched = 0x5A5A5A5A;
// A special call leaves the field alone.
constexpr int64_t kKept = INT64_MIN;

// Most settings get a value of their own before a reset runs, so a field filled from the wrong
// setting shows up as a wrong number. The block is filled with the marker last, which makes
// untouched fields recognisable.
class SystemSettingsReset : public ::testing::Test {
 protected:
  void SetUp() override {
    GameexeSetDefaults();
    GameexeProgramConfig& program = Gameexe.program;
    program.cancelCallMod = 3;
    program.mouseActionAreas[7].mode = 5;
    program.initSelPointUse = 6;
    program.graphicDispMode = 2;
    // The low byte differs from the whole number, which tells a one-byte copy (0x07) from a full
    // int copy (0x1207).
    program.koeFileMod = 0x1207;
    program.mouseMove = 8;
    program.mouseDisp = 0;
    program.mouseCursor = 9;
    program.keyWaitRCursor = 11;
    program.ctrlUse = 0;
    program.messageKeyWaitUse = 1;
    program.messageKeyWaitTime = 1234;
    program.grpComWindowClose = 0;
    Gameexe.choices.selWindowClose = 0;
    Gameexe.choices.selMouseSet = 13;
    Gameexe.choices.msgBkBackup[0] = 14;
    Gameexe.tables.sysComUse = 15;
    // This state is expected at offset 1384, the entry that the layout test below names
    // kSysComWindowErase.
    Gameexe.tables.sysComItem[31].state = 2;
    FillBlock();
  }
  // The configuration and the live block are global, so both go back to a known state for the
  // tests that follow.
  void TearDown() override {
    GameexeSetDefaults();
    ClearSaveStateBlock(LiveStateBlock);
  }

  // Covers every offset in the reset table plus those the other tests read, such as 1180 and 5820.
  // A new table row needs its offset here too, or a kKept row would compare against a field that
  // never held the marker.
  static void FillBlock() {
    for (int offset :
         {992,  1024, 1032, 1036, 1040, 1044, 1132, 1176, 1180, 1184, 1208,    1216,   1236, 1256,
          1384, 1412, 1480, 1488, 1500, 1504, 1508, 1524, 1532, 1544, 1552,    1556,   1564, 1568,
          1572, 1580, 1620, 1664, 5812, 5820, 5824, 5832, 5836, 5844, 2209600, 2570632}) {
      WriteBlockInt(LiveStateBlock, offset, kUntouched);
    }
  }
};

// Offset, value at a game start, value at a special call's start.
struct ResetCase {
  // Counted in bytes from the start of the save-state block.
  int offset;
  int32_t atGameStart;
  // Wider than the field itself, so that kKept lies outside the int32 range and every real value,
  // -1 and 0 included, can still be expected.
  int64_t inSpecialCall;
};

// Rows with two numbers show where the resets differ: the field at 1500 takes the configured 8 at
// a game start but a fixed 1 in a special call. Row 1508 expects 9 in both, which relies on the
// default configuration asking for the cursor reset.
TEST_F(SystemSettingsReset, EachResetWritesItsOwnColumn) {
  const ResetCase cases[] = {
      {992, 3, kKept},   {1024, 5, kKept}, {1032, 1, 0},         {1036, 6, 0},
      {1040, 0, 0},      {1044, 2, 0},     {1132, -1, kKept},    {1176, -1, kKept},
      {1184, -1, kKept}, {1208, 0, kKept}, {1216, 0, 0},         {1236, 70, 70},
      {1256, 15, kKept}, {1384, 2, kKept}, {1412, 1, 1},         {1480, 0, 1},
      {1488, 13, 13},    {1500, 8, 1},     {1504, 0, 1},         {1508, 9, 9},
      {1524, -1, -1},    {1532, 11, 11},   {1544, 0, 1},         {1552, 1, 0},
      {1556, 1234, 0},   {1564, 0, 1},     {1568, 14, 0},        {1572, 1, 0},
      {1664, 0, kKept},  {5812, 1, 1},     {5824, 9999, kKept},  {5832, 0, kKept},
      {5836, 1, kKept},  {5844, 1, 1},     {2209600, -1, kKept}, {2570632, 0, kKept},
  };
  ResetSystemSettings(LiveStateBlock, SettingsReset::kGameStart);
  for (const ResetCase& c : cases) {
    EXPECT_EQ(ReadBlockInt(LiveStateBlock, c.offset), c.atGameStart) << "offset " << c.offset;
  }
  // Without a second fill the kept fields would still hold the values of the game start, and the
  // kKept rows would fail.
  FillBlock();
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  for (const ResetCase& c : cases) {
    // A kept field must still show the marker. The comparison is made in 64 bits, where an
    // expected -1 stays -1.
    const int64_t expected = c.inSpecialCall == kKept ? kUntouched : c.inSpecialCall;
    EXPECT_EQ(ReadBlockInt(LiveStateBlock, c.offset), expected) << "offset " << c.offset;
  }
}

TEST_F(SystemSettingsReset, ByteFieldsKeepTheirNeighbours) {
  // Of the configured 0x1207 only 0x07 is stored. It lands in the lowest byte of the int because
  // the platform is little-endian, and the three bytes above keep 0x5A.
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  // The voice file layout is a byte during a special call, an int at a game start.
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1180), 0x5A5A5A07);
  // Only the first byte is zeroed. At 1580, where lastBgName starts, that is enough to make the
  // name an empty string while the bytes behind it stay.
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1580), 0x5A5A5A00);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1620), 0x5A5A5A00);
  // The block is not refilled, so 1180 going from 0x5A5A5A07 to 0x1207 shows that the game start
  // writes all four bytes.
  ResetSystemSettings(LiveStateBlock, SettingsReset::kGameStart);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1180), 0x1207);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1580), 0x5A5A5A00);
}

TEST_F(SystemSettingsReset, CursorNumberAndInterruptCallFollowTheirRules) {
  // A load keeps the saved cursor number.
  ResetSystemSettings(LiveStateBlock, SettingsReset::kGameLoad);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1508), kUntouched);
  // For this field a load acts like a game start, which also writes 1.
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1032), 1);

  // A special call takes the configured number only when its reset is asked for.
  FillBlock();
  // With the reset switched off the configured 9 is ignored and the field keeps what it had.
  Gameexe.program.mouseCursorReset = 0;
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1508), kUntouched);
  // Offset 5832 set keeps the interrupt call enabled through the call.
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 5820), kUntouched);
  // Field 5820 still holds the marker from the call before, so the 0 read next comes from this
  // reset alone.
  WriteBlockInt(LiveStateBlock, 5832, 0);
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 5820), 0);
}

TEST_F(SystemSettingsReset, TheWindowButtonTablesStartFromTheConfiguration) {
  Gameexe.choices.windowButtonUse[2] = 0;
  // The button tables hold one byte per entry, so this int marks entries 4 to 7 of
  // windowButtonMode, which starts at 1448. The game start has to bring all four to 0.
  WriteBlockInt(LiveStateBlock, 1448 + 4, kUntouched);
  ResetSystemSettings(LiveStateBlock, SettingsReset::kGameStart);
  // Entry 1 was not changed above, so it shows the default setting of 1 next to the 0 set for
  // entry 2.
  EXPECT_EQ(LiveStateBlock.windowButtonUse[1], 1);
  EXPECT_EQ(LiveStateBlock.windowButtonUse[2], 0);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1448 + 4), 0);
  // A special call keeps them: its return puts back the game's.
  LiveStateBlock.windowButtonUse[2] = 1;
  // The entry now holds 1 while the configuration says 0, so a reset that copied the table again
  // would be noticed.
  ResetSystemSettings(LiveStateBlock, SettingsReset::kSpecialCall);
  EXPECT_EQ(LiveStateBlock.windowButtonUse[2], 1);
}

// Saves written with the raw layout read back the same through the named fields.
TEST(SystemSettingsLayout, RawOffsetsReadBackThroughTheNamedFields) {
  // Pairs a raw byte offset with the address of the named member expected to lie there.
  struct Field {
    int offset;
    const int32_t* field;
  };
  const SaveStateBlock& b = LiveStateBlock;
  const Field fields[] = {
      {1204, &b.readSkipForbidden},
      {1216, &b.modeIcon0},
      {1220, &b.modeIcon1},
      {1228, &b.smoothRotate},
      {1244, &b.skipNoClickCancel},
      {1256, &b.sysComUse},
      {1360, &b.sysComState[kSysComReadJump]},
      {1384, &b.sysComState[kSysComWindowErase]},
      {1396, &b.settingEffect[2]},
      {1408, &b.skipEnabled},
      {1412, &b.ctrlSkipEnabled},
      {1480, &b.selWindowClose},
      {1484, &b.selWindowClear},
      {1488, &b.selMouseSet},
      {1492, &b.selFlushUse},
      {1496, &b.selWaitUse},
      {1500, &b.mouseMove},
      {1504, &b.mouseCursorShown},
      {1508, &b.mouseCursorNumber},
      {1528, &b.returnCursorDisp},
      {1532, &b.keyWaitRCursor},
      {1536, &b.keyWaitPCursor},
      {1540, &b.selCursor},
      {1544, &b.skipAllowed},
      {1548, &b.keyboardMenuAllowed},
      {1552, &b.keyWaitTimeOutOn},
      {1556, &b.keyWaitTimeOut},
      {1560, &b.waipWindowClose},
      {1564, &b.grpComWindowClose},
      {1568, &b.msgBkCollect},
      {1572, &b.msgBkOpen},
      {1616, &b.lastBgTone},
      {1656, &b.lastHaikeiTone},
      {1664, &b.exCallInProgress},
  };
  ClearSaveStateBlock(LiveStateBlock);
  // Each field gets a number made from its own offset, 5300 for 1204, so a member that has moved
  // reads a neighbour's number or something else. All writes come before the first read, so
  // overlapping fields would show as well.
  for (const Field& f : fields) WriteBlockInt(LiveStateBlock, f.offset, 0x1000 + f.offset);
  const uint8_t raw[] = {0x11, 0x22, 0x33};
  // The three bytes fall on entries 2, 3 and 4 of windowButtonUse. Reading 0x11 from entry 2 and
  // 0x33 from entry 4 fixes both the start of the table and its one-byte entries.
  std::memcpy(reinterpret_cast<uint8_t*>(&LiveStateBlock) + 1418, raw, sizeof raw);
  // The same bytes placed here start at entry 5 of windowButtonMode.
  std::memcpy(reinterpret_cast<uint8_t*>(&LiveStateBlock) + 1453, raw, sizeof raw);
  // The count of 5 takes in the closing zero, so the name ends properly whatever follows it.
  std::memcpy(reinterpret_cast<uint8_t*>(&LiveStateBlock) + 1580, "BG01", 5);
  for (const Field& f : fields) EXPECT_EQ(*f.field, 0x1000 + f.offset) << f.offset;
  EXPECT_EQ(b.windowButtonUse[2], 0x11);
  EXPECT_EQ(b.windowButtonUse[4], 0x33);
  EXPECT_EQ(b.windowButtonMode[5], 0x11);
  EXPECT_STREQ(b.lastBgName, "BG01");
  // The test has no fixture, so it clears the shared block itself.
  ClearSaveStateBlock(LiveStateBlock);
}

}  // namespace
}  // namespace sf
