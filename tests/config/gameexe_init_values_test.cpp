/*
 * Feeds short Gameexe texts to ParseGameexeText and checks what lands in Gameexe.init: integer
 * banks, text banks, name tables, ranged settings, mode icons and button objects. A result of 1
 * means the text was walked to its end, and 0 means a bad value stopped it. Since the
 * configuration is global, the fixture resets it before a test and releases the text blocks
 * afterwards. Loops over rows either reset it themselves or rewrite the fields they check.
 */
#include "config/gameexe_init_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "platform/text_encoding.h"
#include "support/gameexe_text.h"

namespace sf {
namespace {

using test::ParseGameexeText;

class GameexeInitValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { Gameexe.init = GameexeInitConfig{}; }
  // The slots hold their memory by handle, and the next SetUp overwrites the whole structure, so
  // the blocks have to be freed while the handles are still known. Handle 0 marks a slot without a
  // block.
  void TearDown() override {
    for (auto& bank : init().initStrValues) {
      for (MemBlock& block : bank) {
        if (block.handle != 0) MemFree(block);
      }
    }
  }

  GameexeInitConfig& init() { return Gameexe.init; }
  // The letter's position in kInitIntBankLetters is the bank's index in initVarValues. An unlisted
  // letter makes strchr return null, so rows may use listed letters only. The unsigned result lets
  // rows state bit patterns: -1 reads as 0xFFFFFFFF.
  uint32_t Word(char bank, int i) {
    const int index =
        static_cast<int>(std::strchr(kInitIntBankLetters, bank) - kInitIntBankLetters);
    return static_cast<uint32_t>(init().initVarValues[index][i]);
  }
};

TEST_F(GameexeInitValuesTest, IntegerValuesAndTheirBitViews) {
  struct Case {
    const char* file;
    char bank;
    int word;
    uint32_t value;
  };
  // A view key addresses the bank's words in smaller elements, lowest bits first, and cuts the
  // value to the element's width. #B4B[5]=31 is word 0, bits 20 to 23, and stores 31 & 15 = 15, so
  // 0x12345678 becomes 0x12F45678. #Z2B[31999] is word 31999 / 16 = 1999, element 15, hence
  // 0xC0000000. #CB[33]=0 clears bit 1 of word 1.
  const Case cases[] = {
      {"#A[12]=5", 'A', 12, 5},
      {"#Z[1999]=-1", 'Z', 1999, 0xFFFFFFFF},
      // The view's element replaces its own bits only.
      {"#B[0]=305419896\n#B4B[5]=31", 'B', 0, 0x12F45678},
      {"#C[1]=-1\n#CB[33]=0", 'C', 1, 0xFFFFFFFD},
      {"#Z2B[31999]=3", 'Z', 1999, 0xC0000000},
      {"#G8B[7999]=511", 'G', 1999, 0xFF000000},
      {"#D8B[4]=-2", 'D', 1, 0xFE},
      // Element numbers outside the view are dropped and the parse goes on.
      {"#A[2000]=5\n#A[-1]=5\n#Z2B[32000]=3\n#E[7]=1", 'E', 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Plain assignment forgets text handles without freeing them, so it suits only rows that set
    // no S or M text.
    init() = GameexeInitConfig{};
    EXPECT_EQ(ParseGameexeText(c.file), 1);
    EXPECT_EQ(Word(c.bank, c.word), c.value);
    // Counting nonzero words over the banks catches a write that strayed to another word, which
    // the comparison above would miss.
    int nonZero = 0;
    for (const auto& bank : init().initVarValues) {
      for (int32_t word : bank) nonZero += word != 0;
    }
    EXPECT_EQ(nonZero, 1);
  }
  // A malformed subscript, equals sign or number stops the parse, unlike a subscript that is
  // merely out of range.
  for (const char* bad : {"#A[x]=1", "#A[1]5", "#A[1]=", "#F4B[3]=y"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeInitValuesTest, InitialTextsLiveInTaggedBlocksAndARepeatFreesTheOld) {
  EXPECT_EQ(ParseGameexeText("#S[3]=\"abc\"\n#M[1999]=\"m;x\"\n#M[2000]=\"no\"\n#S[-1]=\"no\""), 1);
  // This is a reference to the slot, not a copy, so the last check on it sees the replacement
  // block.
  const MemBlock& s3 = init().initStrValues[kInitStrBankS][3];
  ASSERT_NE(s3.handle, 0u);
  EXPECT_STREQ(s3.As<char>(), "abc");
  char tag[16];
  MemGetTag(s3.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "INI_S");
  const MemBlock& m = init().initStrValues[kInitStrBankM][1999];
  ASSERT_NE(m.handle, 0u);
  EXPECT_STREQ(m.As<char>(), "m;x");
  MemGetTag(m.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "INI_M");

  // Slot 3 is replaced twice below. Each new text must release the block before it, or the live
  // count would end two higher.
  const int live = MemReadStats().liveCount;
  EXPECT_EQ(ParseGameexeText("#S[3]=\"longer text\"\n#S[3]=\"de\""), 1);
  EXPECT_EQ(MemReadStats().liveCount, live);
  EXPECT_STREQ(s3.As<char>(), "de");

  const std::string tooLong = "#S[1]=\"" + std::string(4096, 'x') + "\"";
  for (const std::string& bad : {std::string("#S[1]=abc"), tooLong, std::string("#M[x]=\"a\"")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeInitValuesTest, NamesByLetterCutToTheConfiguredLength) {
  // Single letters take entries 0 to 25, and pairs follow at (first + 1) * 26 + second, counting
  // letters from 0: AB is 26 + 1 = 27 and ZZ is 26 * 26 + 25 = 701.
  EXPECT_EQ(platform::SjisToUtf8(init().nameTable[0].data()), "Ａ");
  EXPECT_EQ(platform::SjisToUtf8(init().localNameTable[27].data()), "ＡＢ");
  EXPECT_EQ(platform::SjisToUtf8(init().nameTable[701].data()), "ＺＺ");

  EXPECT_EQ(ParseGameexeText("#NAME.AB=\"ab\"\n#LOCALNAME.Z=\"z\"\n#NAME.ZZ=\"zz\""), 1);
  EXPECT_STREQ(init().nameTable[27].data(), "ab");
  EXPECT_STREQ(init().localNameTable[25].data(), "z");
  EXPECT_STREQ(init().nameTable[701].data(), "zz");
  // LOCALNAME.Z went to the other table, so this entry still has its default.
  EXPECT_EQ(platform::SjisToUtf8(init().nameTable[25].data()), "Ｚ");

  struct Case {
    const char* length;
    int nameMaxLen;
    size_t kept;
  };
  // The stored length is in bytes with the terminator: 4 gives 2 * 4 + 1 = 9 and 6 gives 13. A
  // setting of 3 ends up like 4, and 20 stops at 21 instead of reaching 41. The kept text is one
  // byte shorter than the stored length.
  const Case cases[] = {{"3", 9, 8}, {"4", 9, 8}, {"6", 13, 12}, {"20", 21, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(ParseGameexeText(std::string("#NAME_MAXLEN=") + c.length +
                               "\n#NAME.B=\"0123456789012345678901234567890\""),
              1);
    EXPECT_EQ(init().nameMaxLen, c.nameMaxLen);
    EXPECT_EQ(std::strlen(init().nameTable[1].data()), c.kept);
  }

  for (const char* bad :
       {"#NAME.ABC=\"x\"", "#NAME.a=\"x\"", "#NAME.A\"x\"", "#NAME.A=x", "#LOCALNAME.=\"x\""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeInitValuesTest, SettingKeysWithTheirRanges) {
  struct Case {
    const char* file;
    int GameexeInitConfig::*field;
    int value;
  };
  // Out-of-range values follow a rule of their own key and do not stop the parse: speed 150
  // becomes 10 rather than 100, font quality 3 becomes 2, column size 49 becomes 350, while
  // BGM_MODE takes -7 unchanged.
  const Case cases[] = {
      {"#INIT_MESSAGE_SPEED=150", &GameexeInitConfig::initMessageSpeed, 10},
      {"#INIT_MESSAGE_SPEED=100", &GameexeInitConfig::initMessageSpeed, 100},
      {"#INIT_MESSAGE_SPEED_MOD=3", &GameexeInitConfig::initMessageSpeedMod, 0},
      {"#INIT_SCREENMODE=1", &GameexeInitConfig::initScreenMode, 1},
      {"#INIT_SCREENMODE=2", &GameexeInitConfig::initScreenMode, 0},
      {"#INIT_KOEMODE=-1", &GameexeInitConfig::initKoeMode, 0},
      {"#INIT_FONT_TYPE=5", &GameexeInitConfig::initFontType, 0},
      {"#INIT_FONT_QUALITY=3", &GameexeInitConfig::initFontQuality, 2},
      {"#INIT_FONT_QUALITY=0", &GameexeInitConfig::initFontQuality, 0},
      {"#INIT_FONT_SHADOW=2", &GameexeInitConfig::initFontShadow, 2},
      {"#FONT_SHADOW_SETTING_MOD=-1", &GameexeInitConfig::fontShadowSettingMod, -1},
      {"#FONT_SHADOW_SETTING_MOD=-2", &GameexeInitConfig::fontShadowSettingMod, 0},
      {"#SAVELOADDLG_TITLE_COLUMN_SIZE=49", &GameexeInitConfig::saveLoadDlgTitleColumnSize, 350},
      {"#BGM_MODE=-7", &GameexeInitConfig::bgmMode, -7},
      {"QUICK_SAVEDATA_USE=1", &GameexeInitConfig::quickSaveDataUse, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    init() = GameexeInitConfig{};
    EXPECT_EQ(ParseGameexeText(c.file), 1);
    EXPECT_EQ(init().*c.field, c.value);
  }

  // The two sizes are judged separately: 40 is replaced by 410, and 500 stays.
  EXPECT_EQ(ParseGameexeText("#SAVELOADDLG_WINDOW_SIZE=40,500"), 1);
  EXPECT_EQ(init().saveLoadDlgWindowSize[0], 410);
  EXPECT_EQ(init().saveLoadDlgWindowSize[1], 500);

  EXPECT_EQ(ParseGameexeText("#GAME_END_MESS_STR=\"bye\"\nUNREADJUMP_STR=\"skip\"\n"
                             "#SAVEMESSAGE_MESS2_STR=\"" +
                             std::string(300, 'x') + "\""),
            1);
  EXPECT_STREQ(init().texts.gameEndMess, "bye");
  EXPECT_STREQ(init().texts.unreadJump, "skip");
  // A text too long for its field is cut, here from 300 to 254 characters, whereas the 4096
  // characters below stop the parse.
  EXPECT_EQ(std::strlen(init().texts.saveMess2), 254u);
  EXPECT_EQ(platform::SjisToUtf8(init().texts.loadMess2),
            "（※この確認は、環境設定の「その他の設定」でＯＮ／ＯＦＦできます。）");
  EXPECT_EQ(platform::SjisToUtf8(init().texts.saveLoadMessage),
            "セーブ／ロードの際、確認メッセージを表示する。");

  const std::string tooLong = "#GAME_END_MESS_STR=\"" + std::string(4096, 'x') + "\"";
  for (const std::string& bad :
       {std::string("#INIT_MESSAGE_SPEED=x"), std::string("#SAVELOADDLG_WINDOW_SIZE="),
        std::string("#NAME_MAXLEN=a"), tooLong}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeInitValuesTest, ModeIconAndButtonObjectKeys) {
  EXPECT_EQ(ParseGameexeText("#HINT.AUTOMODE.GANFILE=\"auto\"\n#HINT.AUTOMODE.POS=3,4\n"
                             "#HINT.READJUMP.G00FILE=\"skip\"\n#HINT.READJUMP.SPEED=20\n"
                             "#HINT.READJUMP.OPEN_ANIME_MOD=1,2,3,4,5\n"
                             "#HINT.READJUMP.CLOSE_ANIME_MOD=6\n"
                             "#BTNOBJ.SE.255.DECIDE=9\n#BTNOBJ.ACTION.7.RPUSH=1,2,3,4,5,6,7,8\n"
                             "#BTNOBJ.ACTION.0.STATE2=0,0,0,0,0,0,-1"),
            1);
  const ModeIconConfig& autoMode = init().modeIcon[kModeIconAutoMode];
  EXPECT_STREQ(autoMode.ganFile, "auto");
  // Only the file and the position were given, so the last two numbers are defaults.
  EXPECT_EQ(std::vector<int>({autoMode.x, autoMode.y, autoMode.fixed, autoMode.speed}),
            std::vector<int>({3, 4, 5, 300}));
  const ModeIconConfig& readJump = init().modeIcon[kModeIconReadJump];
  EXPECT_STREQ(readJump.g00File, "skip");
  EXPECT_EQ(readJump.speed, 20);
  EXPECT_EQ(readJump.openAnime[4], 5);
  // A short list sets the numbers it leaves out to 0.
  EXPECT_EQ(std::vector<int>(readJump.closeAnime, readJump.closeAnime + 5),
            std::vector<int>({6, 0, 0, 0, 0}));

  EXPECT_EQ(std::vector<int>(init().btnObjSe[255].sound, init().btnObjSe[255].sound + 3),
            std::vector<int>({-1, -1, 9}));
  // Eight numbers were given; the entry takes the first seven and the parse goes on. Six are too
  // few, as the first bad row below shows.
  EXPECT_EQ(std::vector<int>(init().btnObjAction[7][3].value, init().btnObjAction[7][3].value + 7),
            std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(init().btnObjAction[7][2].value[4], 255);
  EXPECT_EQ(init().btnObjAction[0][5].value[6], -1);

  for (const char* bad :
       {"#BTNOBJ.ACTION.1.HIT=1,2,3,4,5,6", "#BTNOBJ.ACTION.256.HIT=1,2,3,4,5,6,7",
        "#BTNOBJ.SE.1.CANCEL=1", "#BTNOBJ.OTHER.1.HIT=1", "#BTNOBJ.SE.1HIT=1",
        "#HINT.AUTOMODE.SIZE=1", "#HINT.OTHER.POS=1,2", "#HINT.AUTOMODE.GANFILE=x"}) {
    SCOPED_TRACE(bad);
    init() = GameexeInitConfig{};
    EXPECT_EQ(ParseGameexeText(bad), 0);
    // The first row starts with 1, so a 0 here shows that a list with too few numbers was not
    // stored in part.
    EXPECT_EQ(init().btnObjAction[1][1].value[0], 0);
  }
}

}  // namespace
}  // namespace sf
