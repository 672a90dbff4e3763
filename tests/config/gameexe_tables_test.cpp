/*
 * Tests the keys that fill Gameexe.tables, from object settings and track lists to shake patterns
 * and names. Most tests pass a short text to ParseGameexeText, which gives 1 for a complete parse
 * and 0 for one stopped by a bad key, and then compare the table entries. Tests of message boxes
 * go through ParseWithOwner, which calls the table parser with a box owner and reads the result
 * from SharedTextBuffer. An index outside its table stops the parse, while many out-of-range
 * values are adjusted and stored.
 */
#include "config/gameexe_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "config/gameexe_config.h"
#include "platform/text_encoding.h"
#include "shell/startup_init.h"
#include "support/gameexe_text.h"

namespace sf {
namespace {

using test::ParseGameexeText;

// Gameexe.tables is global, so SetUp gives each test a fresh set of defaults. Within a test,
// entries carry over from one parse to the next until the test assigns a new GameexeTableConfig,
// and some checks depend on that.
class GameexeTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gameexe.tables = GameexeTableConfig{};
    DebugModeFlag = 0;
  }
  // The flag is global too and would otherwise stay set for tests that run later.
  void TearDown() override { DebugModeFlag = 0; }

  // Assigning through this reference resets the tables in place, so references to single entries
  // stay valid and show the new contents.
  GameexeTableConfig& tables() { return Gameexe.tables; }

  // Offers text to the parser alone with a box owner; the SharedTextBuffer starts empty, so it
  // holds the text of a box that was shown and stays empty otherwise.
  int ParseWithOwner(const char* text) {
    SharedTextBuffer[0] = '\0';
    int errorFlag = 0;
    const char* end = nullptr;
    // 0 only says that the key was recognised. Whether its content was acceptable is in errorFlag,
    // which is what the helper returns.
    EXPECT_EQ(GameexeParseTableKeys(text, platform::MessageBoxOwner::kMainWindow, &errorFlag, &end),
              0);
    return errorFlag;
  }
  static std::string BoxText() { return platform::SjisToUtf8(SharedTextBuffer); }
};

TEST_F(GameexeTablesTest, ObjectKeysSetRangesTheAllEntryAndClampTheLevel) {
  struct Case {
    const char* file;
    int result;
    std::vector<int> setObjects;  // objects, 512 = the all-entry, whose set flag becomes 1
    ObjectSettings expected;      // what each of them holds
  };
  // Ranges work in either direction, so 3:1 fills 1 to 3. The level is held within 0 to 11,
  // turning 15 into 11 and -3 into 0. Values five to eight are optional and default to 0, 1, 0, 1;
  // in the nine-value case the fifth value, 6, is therefore ignored. The number 999 stands alone
  // and can't be part of a range.
  const Case cases[] = {
      {"#OBJECT.3:1=4,1,2,3", 1, {1, 2, 3}, {1, 4, 1, 2, 3, 0, 1, 0, 1}},
      {"#OBJECT.999=5,0,0,0,7,0,1,0", 1, {512}, {1, 5, 0, 0, 0, 7, 0, 1, 0}},
      {"#OBJECT.9=15,0,0,0", 1, {9}, {1, 11, 0, 0, 0, 0, 1, 0, 1}},
      {"#OBJECT.9=-3,0,0,0,6", 1, {9}, {1, 0, 0, 0, 0, 6, 1, 0, 1}},
      // More than eight values: only the first four are kept.
      {"#OBJECT.9=2,1,1,1,6,0,1,0,3", 1, {9}, {1, 2, 1, 1, 1, 0, 1, 0, 1}},
      {"#OBJECT.7=1,2,3", 0, {}, {}},
      {"#OBJECT.512=1,2,3,4", 0, {}, {}},
      {"#OBJECT.999:3=1,2,3,4", 0, {}, {}},
      {"#OBJECT.0:512=1,2,3,4", 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    tables() = GameexeTableConfig{};
    EXPECT_EQ(ParseGameexeText(c.file), c.result);
    // Runs through the all-entry and checks the untouched objects as well, so a range that writes
    // too far, or a rejected key that wrote something first, is caught.
    for (int i = 0; i <= kObjectAllEntry; ++i) {
      const ObjectSettings& e = tables().objectSettings[i];
      const bool set = std::find(c.setObjects.begin(), c.setObjects.end(), i) != c.setObjects.end();
      const ObjectSettings& x = set ? c.expected : ObjectSettings{};
      // Compared as whole lists so that a failure prints the nine fields together.
      ASSERT_EQ(std::vector<int>({e.setFlag, e.level, e.spaceKey, e.objOnOff, e.timeMod, e.dispSort,
                                  e.initMod, e.weatherOnOff, e.thumbnailDisp}),
                std::vector<int>({x.setFlag, x.level, x.spaceKey, x.objOnOff, x.timeMod, x.dispSort,
                                  x.initMod, x.weatherOnOff, x.thumbnailDisp}))
          << "object " << i;
    }
  }
}

TEST_F(GameexeTablesTest, BadBufferKeysShowTheirBoxInDebugModeOnly) {
  struct Case {
    const char* text;
    const char* box;
  };
  // Box texts pad the buffer numbers to three digits and print a range in the order it was
  // written, so 3:1 appears as 003:001. A wrong number of values and a buffer number out of range
  // have separate messages.
  const Case cases[] = {
      {"#OBJECT.7=1,2,3", "OBJECT.007\n　パラメータの数が違います。\n"},
      {"#OBJECT.3:1=1", "OBJECT.003:001\n　パラメータの数が違います。\n"},
      {"#OBJECT.600=1,2,3,4", "OBJECT.600\n　バッファ番号は 0 ～ 511 / 999 です。\n"},
      {"#OBJECT.999:3=1,2,3,4", "OBJECT.999:003\n　バッファ番号は 0 ～ 511 / 999 です。\n"},
      {"#SERIALPDT.3=1,2,3", "SERIALPDT.003\n　パラメータの数が違います。\n"},
      {"#SERIALPDT.1:4=1", "SERIALPDT.001:004\n　パラメータの数が違います。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DebugModeFlag = 1;
    EXPECT_EQ(ParseWithOwner(c.text), 1);
    EXPECT_EQ(BoxText(), c.box);
    DebugModeFlag = 0;
    // Without debug mode the key is still an error; just the box is missing.
    EXPECT_EQ(ParseWithOwner(c.text), 1);
    EXPECT_EQ(BoxText(), "");
  }
}

TEST_F(GameexeTablesTest, SerialPdtKeys) {
  // The range 5:2 fills buffers 2 to 5. The key 999 goes to serialPdtAll, a separate entry, and
  // leaves the numbered buffers alone.
  EXPECT_EQ(ParseGameexeText("#SERIALPDT.5:2=7,8\n#SERIALPDT.999=4,5\n#SERIALPDT.0=1,-1"), 1);
  for (int i = 0; i < kSerialPdtCount; ++i) {
    const SerialPdtSetting& s = tables().serialPdt[i];
    const SerialPdtSetting expected = i == 0             ? SerialPdtSetting{1, {1, -1}}
                                      : i >= 2 && i <= 5 ? SerialPdtSetting{1, {7, 8}}
                                                         : SerialPdtSetting{};
    EXPECT_EQ(std::vector<int>({s.setFlag, s.value[0], s.value[1]}),
              std::vector<int>({expected.setFlag, expected.value[0], expected.value[1]}))
        << "buffer " << i;
  }
  EXPECT_EQ(tables().serialPdtAll.setFlag, 1);
  EXPECT_EQ(tables().serialPdtAll.value[1], 5);

  // Buffers of the old 32-buffer table are pointed out, with an owner in any mode, and skipped.
  EXPECT_EQ(ParseGameexeText("#SERIALPDT.12=1,1\n#SERIALPDT.6:9=1,1\n#OBJECT_MAX=5"), 1);
  // Shows that the parse went on past both keys with old buffer numbers.
  EXPECT_EQ(tables().objectMax, 5);
  // Buffer 6 exists, but the range 6:9 reaches past the eight buffers and is skipped as a whole.
  EXPECT_EQ(tables().serialPdt[6].setFlag, 0);
  EXPECT_EQ(ParseWithOwner("#SERIALPDT.12=1,1"), 0);
  EXPECT_NE(BoxText().find("シリアルＰＤＴのバッファ数が３２個から８個に修正された為"),
            std::string::npos);

  // Number 32 lies outside even the old table, so it is an error and not a skipped key; the same
  // goes for a range ending at 40.
  for (const char* bad :
       {"#SERIALPDT.3=1,2,3", "#SERIALPDT.32=1,2", "#SERIALPDT.999:1=1,2", "#SERIALPDT.1:40=1,2"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeTablesTest, TrackKeys) {
  EXPECT_EQ(ParseGameexeText("#DSTRACK=10-99999999-20=\"bgm01\"=\"Title\"\n"
                             "#DSTRACK=1-2-3=\"b\"=\"c\"\n"
                             "#CDTRACK=0:1:2:3-4:5:6:7-8:9:10:11=\"cd\""),
            1);
  ASSERT_EQ(tables().dsTrackCount, 2);
  const DsTrackEntry& first = tables().dsTrackTable[0];
  // The file's second and third numbers change places when stored: 1-2-3 becomes 1, 3, 2. A
  // 99999999 is stored as -1, so 10-99999999-20 becomes 10, 20, -1.
  EXPECT_EQ(std::vector<int>(first.position, first.position + 3), std::vector<int>({10, 20, -1}));
  // Track names are stored in upper case.
  EXPECT_STREQ(first.fileName, "BGM01");
  EXPECT_STREQ(first.name, "TITLE");
  const DsTrackEntry& second = tables().dsTrackTable[1];
  EXPECT_EQ(std::vector<int>(second.position, second.position + 3), std::vector<int>({1, 3, 2}));
  ASSERT_EQ(tables().cdTrackCount, 1);
  const CdTrackEntry& cd = tables().cdTrackTable[0];
  // The same exchange in groups of four: the file's middle group, 4 to 7, ends up last.
  EXPECT_EQ(std::vector<int>(cd.position, cd.position + 12),
            std::vector<int>({0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7}));
  EXPECT_STREQ(cd.name, "CD");

  // The count stops at 127; later keys overwrite entry 127.
  tables() = GameexeTableConfig{};
  std::string file;
  for (int i = 0; i < 130; ++i) file += "#DSTRACK=" + std::to_string(i) + "-0-0=\"f\"=\"n\"\n";
  EXPECT_EQ(ParseGameexeText(file), 1);
  EXPECT_EQ(tables().dsTrackCount, 127);
  EXPECT_EQ(tables().dsTrackTable[126].position[0], 126);
  // Keys 127, 128 and 129 were written to this entry in turn, and the last one remains. The entry
  // lies just past the count.
  EXPECT_EQ(tables().dsTrackTable[127].position[0], 129);

  for (const char* bad : {"#DSTRACK=1-2=\"a\"=\"b\"", "#DSTRACK=1-2-3=\"a\"", "#CDTRACK=0:1:2-"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeTablesTest, SystemCommandKeys) {
  // The named suffixes belong to fixed commands: BGM is accepted under 004 and PAGE under 002,
  // while 005.BGM and 004.PAGE are errors.
  EXPECT_EQ(ParseGameexeText("#SYSCOM.004.BGM=0\n#SYSCOM.002.PAGE=1\n#SYSCOM.023.MSGBK=0\n"
                             "#SYSCOM.003=G:\"abc\"\n#SYSCOM.005.02=\"sub\"\n"
                             "#SYSCOM.031=N:\"0123456789012345678901234567890123456789\"\n"
                             "#SYSCOM_USE=0"),
            1);
  EXPECT_EQ(tables().sysComBgm, 0);
  EXPECT_EQ(tables().sysComKoe, 1);
  EXPECT_EQ(tables().sysComPage, 1);
  EXPECT_EQ(tables().sysComMsgBk, 0);
  // The letter before the colon selects the state: G gives 2 here, and N gives 0 for item 31.
  EXPECT_EQ(tables().sysComItem[3].state, 2);
  EXPECT_STREQ(tables().sysComItem[3].caption, "abc");
  EXPECT_STREQ(tables().sysComItem[5].subItem[2], "sub");
  // The key for sub-item 02 changed that one text; its neighbour keeps the default.
  EXPECT_EQ(platform::SjisToUtf8(tables().sysComItem[5].subItem[1]), "標準ウィンドウ");
  EXPECT_EQ(tables().sysComItem[31].state, 0);
  // The file has 40 characters, and the caption keeps 39.
  EXPECT_EQ(std::strlen(tables().sysComItem[31].caption), 39u);
  EXPECT_EQ(tables().sysComUse, 0);

  // The first text changed sysComBgm and sysComPage. Back at their defaults, the checks after the
  // loop can show that no rejected key wrote to them.
  tables() = GameexeTableConfig{};
  for (const char* bad : {"#SYSCOM.005.BGM=0", "#SYSCOM.004.PAGE=1", "#SYSCOM.003=X:\"a\"",
                          "#SYSCOM.032=U:\"a\"", "#SYSCOM.003.10=\"a\"", "#SYSCOM.003=U\"a\""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
  EXPECT_EQ(tables().sysComBgm, 1);
  EXPECT_EQ(tables().sysComPage, 0);
}

TEST_F(GameexeTablesTest, ShakeKeysKeepTheirFirst32Steps) {
  std::string steps;
  for (int i = 0; i < 40; ++i) steps += "(" + std::to_string(i) + ",-1,50)";
  // Steps beyond the 32nd are read and dropped without an error, so the keys behind them still
  // count. An empty #SHAKE.4 is valid and gives a pattern without steps.
  EXPECT_EQ(ParseGameexeText("#SHAKE.3=" + steps + "\n#SHAKE.4=\n#SHAKEZOOM.31=(5,6)(7)"), 1);
  const ShakePattern& shake = tables().shakePattern[3];
  EXPECT_EQ(shake.count, 32);
  EXPECT_EQ(std::vector<int>({shake.step[31].x, shake.step[31].y, shake.step[31].time}),
            std::vector<int>({31, -1, 50}));
  EXPECT_EQ(tables().shakePattern[4].count, 0);
  const ShakeZoomPattern& zoom = tables().shakeZoomPattern[31];
  EXPECT_EQ(zoom.count, 2);
  // The second step, "(7)", has no time, which is stored as 0.
  EXPECT_EQ(std::vector<int>(
                {zoom.step[0].zoom, zoom.step[0].time, zoom.step[1].zoom, zoom.step[1].time}),
            std::vector<int>({5, 6, 7, 0}));

  // A broken step stops the parse and leaves the pattern as it was.
  for (const char* bad : {"#SHAKE.3=(1,2,3)(4,5", "#SHAKE.3=(1,2,3)()", "#SHAKE.32=(1,2,3)"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
    // The first two texts contain a complete step before the broken one, so the count must not
    // change until the whole list has been read.
    EXPECT_EQ(shake.count, 32);
  }
}

TEST_F(GameexeTablesTest, NameKeysFillUpTo512Entries) {
  EXPECT_EQ(ParseGameexeText("#NAMAE=\"abc\"=\"shown\"=(1,2,3)\n#NAMAE=\"half\"\n"
                             "#NAMAE=\"x\"=\"y\"=(3,0,0)"),
            1);
  ASSERT_EQ(tables().namaeCount, 2);
  const NamaeEntry& first = tables().namae[0];
  EXPECT_STREQ(first.name, "abc");
  // The sizes include the terminating zero: 4 for "abc" and 6 for "shown".
  EXPECT_EQ(first.nameSize, 4);
  EXPECT_STREQ(first.shownName, "shown");
  EXPECT_EQ(first.shownNameSize, 6);
  EXPECT_EQ(std::vector<int>(first.value, first.value + 3), std::vector<int>({1, 2, 3}));
  // The key without its shown name was overwritten by the next one.
  EXPECT_STREQ(tables().namae[1].name, "x");
  // Entry 2 was never filled and still has the default of -1.
  EXPECT_EQ(tables().namae[2].value[1], -1);

  tables() = GameexeTableConfig{};
  std::string file;
  // One key more than the table holds. The extra "n512" is dropped without an error and doesn't
  // overwrite entry 511, unlike the DSTRACK table, where later keys replace the last entry.
  for (int i = 0; i < 513; ++i) file += "#NAMAE=\"n" + std::to_string(i) + "\"=\"s\"=(0,0,0)\n";
  EXPECT_EQ(ParseGameexeText(file), 1);
  EXPECT_EQ(tables().namaeCount, 512);
  EXPECT_STREQ(tables().namae[511].name, "n511");

  for (const char* bad : {"#NAMAE=\"a\"=\"b\"=(1,2,3", "#NAMAE=\"a\"=\"b\"(1,2,3)", "#NAMAE=a"}) {
    SCOPED_TRACE(bad);
    // Reset for each text, so a count of 0 proves that this text added no entry.
    tables() = GameexeTableConfig{};
    EXPECT_EQ(ParseGameexeText(bad), 0);
    EXPECT_EQ(tables().namaeCount, 0);
  }
}

TEST_F(GameexeTablesTest, SmallTableKeys) {
  EXPECT_EQ(
      ParseGameexeText("#COLOR_TABLE.254=1,258,-1\n#COLOR_TABLE.9=7\n"
                       "#PCM_VOLMOD.3=0\n#PCM_VOLMOD.4=7\n#SE.002=\"se02\"=1\n#SE.003=\"se03\"\n"
                       "#MASK.63=\"mask_name_longer_than_thirty_five_bytes\"\n#DLL.1=\"plug\"\n"
                       "#OBJDISP.255=1,2,3,-1,70000,6,7,8,9,10,11,12,13,300\n"
                       "#HAIKEICHR_BUFNO=600\n#HAIKEICHR_LAYER=4\n#HAIKEICHR_PARAM.255=8,9\n"
                       "#OBJECT_MAX=0"),
      1);
  const ColorTableEntry& colour = tables().colorTable[254];
  // Components are reduced to a byte: 258 becomes 2 and -1 becomes 255. A missing alpha becomes
  // 255.
  EXPECT_EQ(std::vector<int>(
                {colour.component[0], colour.component[1], colour.component[2], colour.alpha}),
            std::vector<int>({1, 2, 255, 255}));
  // Components missing from the key become 0 instead of keeping their default; the untouched entry
  // 1 still has 100 there.
  EXPECT_EQ(tables().colorTable[9].component[1], 0);
  EXPECT_EQ(tables().colorTable[1].component[1], 100);
  EXPECT_EQ(tables().pcmVolumeGroup[3], 0);
  // The 7 is not kept; the group ends up as 2.
  EXPECT_EQ(tables().pcmVolumeGroup[4], 2);
  EXPECT_STREQ(tables().systemSe[2].name, "se02");
  EXPECT_EQ(tables().systemSe[2].onMemory, 1);
  EXPECT_STREQ(tables().systemSe[3].name, "se03");
  EXPECT_EQ(tables().systemSe[0].onMemory, 1);
  // A key without the flag stores 0, although the default, seen in entry 0, is 1.
  EXPECT_EQ(tables().systemSe[3].onMemory, 0);
  // Cut to 35 characters without an error.
  EXPECT_EQ(std::string(tables().maskFileNames[63]), "mask_name_longer_than_thirty_five_b");
  EXPECT_STREQ(tables().pluginFileNames[1], "plug");
  const ObjDispPreset& preset = tables().objDispPreset[255];
  // The fields differ in width. In v4, 70000 wraps at 65536 to 4464, and in v13, 300 wraps at 256
  // to 44, while v3 keeps its -1.
  EXPECT_EQ(std::vector<int>({preset.v0, preset.v3, preset.v4, preset.v7, preset.v12, preset.v13}),
            std::vector<int>({1, -1, 4464, 8, 13, 44}));
  // The 600 from the file is brought down to 502, and OBJECT_MAX=0 is likewise raised to 1 below.
  EXPECT_EQ(tables().haikeiChrBufNo, 502);
  EXPECT_EQ(std::vector<int>(tables().haikeiChrLayer, tables().haikeiChrLayer + 2),
            std::vector<int>({4, 0}));
  EXPECT_EQ(tables().haikeiChrParam[255][1], 9);
  EXPECT_EQ(tables().objectMax, 1);

  // The numbered keys here mostly use the first index past the end of their table. An unknown key
  // that begins with #HAIKEICHR_ is an error too.
  for (const char* bad :
       {"#COLOR_TABLE.256=1,2,3", "#SE.32=\"a\"", "#SE.1=\"a\"=x", "#PCM_VOLMOD.16=1",
        "#MASK.64=\"a\"", "#DLL.16=\"a\"", "#HAIKEICHR_OTHER=1", "#OBJDISP.256=1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

// Leaving out the flag is accepted, so the error result is 0 in both modes. The notice about it
// needs debug mode, unlike the SERIALPDT notice, which appears with that mode off.
TEST_F(GameexeTablesTest, SeKeyWithoutItsFlagIsPointedOutInDebugMode) {
  DebugModeFlag = 1;
  EXPECT_EQ(ParseWithOwner("#SE.003=\"a\""), 0);
  EXPECT_NE(BoxText().find("(ｵﾝﾒﾓﾘ)の設定が追加されました。"), std::string::npos);
  DebugModeFlag = 0;
  EXPECT_EQ(ParseWithOwner("#SE.003=\"a\""), 0);
  EXPECT_EQ(BoxText(), "");
}

TEST_F(GameexeTablesTest, DefaultsOfTheTables) {
  // Nothing is parsed in this test, so these are the values that a key missing from the file
  // leaves in place.
  const GameexeTableConfig& t = tables();
  EXPECT_EQ(t.colorTable[0].component[0], 255);
  EXPECT_EQ(t.colorTable[7].component[2], 7);
  EXPECT_EQ(t.colorTable[254].component[2], 200);
  EXPECT_EQ(t.colorTable[255].component[0], 0);
  EXPECT_EQ(platform::SjisToUtf8(t.sysComItem[8].subItem[2]), "音声のみ（テキスト無し）");
  EXPECT_EQ(platform::SjisToUtf8(t.sysComItem[11].subItem[1]), "ＣＤ-ＤＡ");
  EXPECT_EQ(platform::SjisToUtf8(t.sysComItem[18].subItem[1]), "非表示");
  EXPECT_EQ(platform::SjisToUtf8(t.sysComItem[29].caption), "ゲームを終わる");
  EXPECT_EQ(t.sysComItem[7].state, 0);
  EXPECT_EQ(t.sysComItem[31].state, 1);
  EXPECT_STREQ(t.sysComItem[31].subItem[0], "");
  EXPECT_EQ(t.objectSettings[kObjectAllEntry].initMod, 1);
  EXPECT_EQ(t.namae[0].value[2], -1);
  EXPECT_EQ(t.pcmVolumeGroup[15], 2);
}

}  // namespace
}  // namespace sf
