/*
 * Checks the whole reading of the configuration: defaults first, then the file, then the
 * corrections that need all the lines at once. The settings live in the global Gameexe record, so
 * each test sets the screen, calls Read with a few lines and looks at the result. The later tests
 * cover the release of string blocks, the debug log summary and one full game file read to its
 * end.
 */
#include "config/gameexe_defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "shell/command_line.h"
#include "shell/startup_init.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf::test {
// The root of the source tree, under which the whole-file test finds its data.
const char* SourceDir();
}  // namespace sf::test

namespace sf {
namespace {

// Byte-for-byte equality of two records of the configuration.
template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  // Padding bytes are compared along with the members, so a record passes only if the defaults
  // leave its padding as in a newly made record.
  return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// Saves and restores the globals that reading depends on: base folder, screen, debug flag and
// command line switches. Read may be called several times in one test, each call starting again
// from the defaults.
class GameexeDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedBase_ = BaseFolderTable[0];
    SetScreen(640, 480);
    DebugModeFlag = 0;
    CommandLineDebugOff = 0;
    CommandLineDebugOn = 0;
  }
  void TearDown() override {
    // The fixture's members are destroyed after TearDown, so session_ still exists while the
    // string blocks are released.
    GameexeFreeInitStrings();
    StrCopy(BaseFolderTable[0], savedBase_.c_str(), kPathSize);
    SetScreen(640, 480);
    DebugModeFlag = 0;
  }

  // Must come before Read, because many defaults and corrections are worked out from these early
  // values.
  static void SetScreen(int width, int height, int mode = 0, int direct3d = 0) {
    Gameexe.early.screenWidth = width;
    Gameexe.early.screenHeight = height;
    Gameexe.early.direct3dWanted = direct3d;
    Gameexe.early.screenSizeMode = mode;
  }

  // Defaults, then the file made of lines (none: no file), as start-up reads the configuration.
  int Read(std::initializer_list<std::string_view> lines) {
    // The folder must outlive the load below, which reads from its path. Without lines it holds no
    // configuration file, and the load returns 0.
    test::GameFolder folder(lines);
    StrCopy(BaseFolderTable[0], folder.Path().c_str(), kPathSize);
    // The order matters: the file overrides the defaults, so setting them after the load would
    // wipe out what was read.
    GameexeSetDefaults();
    return GameexeLoad();
  }

  test::HeadlessSession session_;
  std::string savedBase_;
};

TEST_F(GameexeDefaultsTest, WithoutAFileEveryFieldHasItsDefault) {
  // Whatever an earlier read left behind is replaced.
  ASSERT_EQ(Read({"#CAPTION=\"x\"", "#SAVE_CNT=40", "#WINDOW.7.POS=0:1,2", "#M[4]=\"t\"",
                  "#OBJECT.999=8,1,1,1", "#BTNOBJ.SE.1.HIT=3",
                  "#FULLSCREEN_MSGBK.2.MSG_AREA_WIDTH=9", "#A[3]=5"}),
            1);
  EXPECT_EQ(Read({}), 0);

  // A newly made record has the plain defaults. The lines below add what the corrections after
  // reading change even without a file: windows 0 and 63 count as configured, the choice window 63
  // gets anchors of 0, and the backlog text areas take the full screen width of 640.
  auto expected = std::make_unique<GameexeConfig>();
  expected->windows.msgWin[0].configured = 1;
  MsgWinSettings& selWindow = expected->windows.msgWin[63];
  selWindow.configured = 1;
  selWindow.anchor[0] = 0;
  selWindow.anchor[1] = 0;
  for (FsMsgBkConfig& design : expected->choices.fsMsgBkDesign) design.msgAreaWidth = 640;
  // Each section is compared alone, so a failure names the section at fault.
  EXPECT_TRUE(SameBytes(Gameexe.debug, expected->debug));
  EXPECT_TRUE(SameBytes(Gameexe.program, expected->program));
  EXPECT_TRUE(SameBytes(Gameexe.windows, expected->windows));
  EXPECT_TRUE(SameBytes(Gameexe.choices, expected->choices));
  EXPECT_TRUE(SameBytes(Gameexe.tables, expected->tables));
  EXPECT_TRUE(SameBytes(Gameexe.init, expected->init));
  EXPECT_EQ(Gameexe.derived.objectLevel8, 0);
  EXPECT_EQ(DebugModeFlag, 0);

  // A few defaults stated on their own, so a wrong member initialiser shows too.
  EXPECT_STREQ(Gameexe.program.caption, "Trovanbeck");
  EXPECT_EQ(Gameexe.program.saveCnt, 16);
  EXPECT_EQ(Gameexe.program.defaultSelWindow, 63);
  EXPECT_EQ(Gameexe.windows.msgWin[5].configured, 0);
  EXPECT_EQ(Gameexe.windows.msgWin[63].pos[0], 8);
  EXPECT_EQ(Gameexe.windows.msgWin[63].pos[1], 8);
  EXPECT_EQ(Gameexe.tables.objectSettings[7].initMod, 1);
  EXPECT_EQ(Gameexe.tables.objectSettings[7].level, 0);
  EXPECT_EQ(Gameexe.init.btnObjAction[1][0].value[4], 255);
  EXPECT_EQ(Gameexe.init.btnObjSe[1].sound[0], -1);
  EXPECT_EQ(Gameexe.init.initStrValues[kInitStrBankM][4].handle, 0u);
  EXPECT_EQ(Gameexe.init.initVarValues[0][3], 0);
  EXPECT_EQ(platform::SjisToUtf8(Gameexe.init.nameTable[27].data()), "ＡＢ");
  EXPECT_EQ(Gameexe.tables.sysComItem[5].subItem[2][0], '\0');
}

TEST_F(GameexeDefaultsTest, DebugModeStartsFromTheCommandLine) {
  CommandLineDebugOn = 1;
  Read({});
  EXPECT_EQ(DebugModeFlag, 1);
  // The "on" switch is still set here, so this shows that "off" wins when both are given.
  CommandLineDebugOff = 1;
  Read({});
  EXPECT_EQ(DebugModeFlag, 0);
}

TEST_F(GameexeDefaultsTest, LargeScreensStartWithLargerText) {
  SetScreen(800, 600);
  Read({});
  EXPECT_EQ(Gameexe.windows.msgWin[10].mojiSize, 30);
  // The right edge is inclusive: 800 - 1 = 799.
  EXPECT_EQ(Gameexe.windows.msgWin[10].novelBack[2], 799);
  EXPECT_EQ(Gameexe.choices.wipe[999].rect[2], 800);
  // A screen that is wide but only 480 high keeps the smaller text.
  SetScreen(1024, 480);
  Read({});
  EXPECT_EQ(Gameexe.windows.msgWin[10].mojiSize, 24);
}

TEST_F(GameexeDefaultsTest, DemonstrationSwitchesSavingMenuAndInputOff) {
  // Reads the same lines without the demonstration switch first; otherwise the zeros below could
  // merely mean that the lines were ignored.
  Read({"#SAVE_USE=1", "#SYSCOM_USE=1", "#ALT_ENTER_USE=2", "#CTRL_USE=1", "#MOUSE_MOVE=1",
        "#MOUSE_DISP=1", "#INIT_SCREENMODE=1"});
  EXPECT_EQ(Gameexe.program.altEnterUse, 2);
  EXPECT_EQ(Gameexe.init.initScreenMode, 1);

  // The switch is the first line on purpose. If it acted as soon as it was read, the lines after
  // it would turn everything on again, so it must be applied once the file is finished.
  Read({"#DEMONSTRATION=1", "#SAVE_USE=1", "#SYSCOM_USE=1", "#ALT_ENTER_USE=2", "#CTRL_USE=1",
        "#MOUSE_MOVE=1", "#MOUSE_DISP=1", "#INIT_SCREENMODE=1"});
  const GameexeProgramConfig& p = Gameexe.program;
  EXPECT_EQ(Gameexe.init.initScreenMode, 0);
  EXPECT_EQ(p.saveUse, 0);
  EXPECT_EQ(Gameexe.tables.sysComUse, 0);
  EXPECT_EQ(p.altEnterUse, 0);
  EXPECT_EQ(p.ctrlUse, 0);
  EXPECT_EQ(p.mouseMove, 0);
  EXPECT_EQ(p.mouseDisp, 0);
  // Alt+Enter is off before the window sizes are decided, so a standard screen offers none.
  EXPECT_EQ(Gameexe.tables.sysComItem[5].subItem[2][0], '\0');
}

TEST_F(GameexeDefaultsTest, WindowSizeItemsWhenTheScreenMayBeScaled) {
  struct Case {
    int width, height, mode, direct3d;
    const char* altEnter;
    bool items;
  };
  // 640 x 480 and 800 x 600 are standard and get no size items by themselves. Any one of these
  // brings the items in: another size such as 800 x 480, screen mode 999, Direct3D, or an
  // Alt+Enter value of 2.
  const Case cases[] = {
      {1024, 768, 0, 0, "#ALT_ENTER_USE=1", true},  {640, 480, 0, 0, "#ALT_ENTER_USE=1", false},
      {800, 600, 0, 0, "#ALT_ENTER_USE=1", false},  {800, 480, 0, 0, "#ALT_ENTER_USE=1", true},
      {640, 480, 999, 0, "#ALT_ENTER_USE=1", true}, {640, 480, 0, 1, "#ALT_ENTER_USE=1", true},
      {640, 480, 0, 0, "#ALT_ENTER_USE=2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode << " d3d "
                                    << c.direct3d << " " << c.altEnter);
    SetScreen(c.width, c.height, c.mode, c.direct3d);
    Read({c.altEnter});
    const SysComItem& item = Gameexe.tables.sysComItem[5];
    // The full-screen and window items stay in front.
    EXPECT_EQ(platform::SjisToUtf8(item.subItem[1]), "標準ウィンドウ");
    if (!c.items) {
      // Slots 0 and 1 belong to the full-screen and window items, so the check for empty slots
      // starts at 2.
      for (int i = 2; i < kSysComSubItemCount; ++i) EXPECT_EQ(item.subItem[i][0], '\0');
      continue;
    }
    EXPECT_STREQ(item.subItem[2], "50% \xB4\xB0\xBF\xDA\xB4\xF3\xD0\xA1");
    EXPECT_STREQ(item.subItem[5], "200% \xB4\xB0\xBF\xDA\xB4\xF3\xD0\xA1");
    EXPECT_STREQ(item.subItem[6], "\xB4\xF2\xBF\xAA\xB7\xD6\xB1\xE6\xC2\xCA\xC9\xE8\xB6\xA8");
    // The five added items fill slots 2 to 6, so 7 must stay empty.
    EXPECT_EQ(item.subItem[7][0], '\0');
  }
}

TEST_F(GameexeDefaultsTest, MessageWindowsAndTheChoiceWindow) {
  Read({"#WINDOW.3.NAME_MOD=1", "#WINDOW.3.WAKU_SETNO=-1", "#WINDOW.4.NAME_MOD=1",
        "#WINDOW.4.WAKU_SETNO=0", "#WINDOW.6.NAME_MOD=1", "#DEFAULT_SEL_WINDOW=5",
        "#WINDOW.9.POS=2:30,40"});
  // Points into the global record, so it shows the values of the second Read as well.
  const MsgWinSettings* w = Gameexe.windows.msgWin;
  // A name mode of 1 becomes 2 only in a window whose frame set is -1. Window 4 names set 0 and
  // window 6 names none, and both keep 1.
  EXPECT_EQ(w[3].nameMod, 2);
  EXPECT_EQ(w[4].nameMod, 1);
  EXPECT_EQ(w[6].nameMod, 1);  // the default frame set
  EXPECT_EQ(w[0].configured, 1);
  // The chosen choice window, 5, has no line of its own, so it is set up with anchors of 0. Window
  // 63 is no longer the choice window and stays unconfigured.
  EXPECT_EQ(w[5].configured, 1);
  EXPECT_EQ(w[5].anchor[0], 0);
  EXPECT_EQ(w[5].anchor[1], 0);
  EXPECT_EQ(w[63].configured, 0);

  // A configured choice window keeps its own place.
  Read({"#WINDOW.9.POS=3:30,40", "#DEFAULT_SEL_WINDOW=9"});
  EXPECT_EQ(w[9].pos[0], 30);
  EXPECT_EQ(w[9].pos[1], 40);
  // The 3 before the colon sets both anchors. Had this window been filled in as window 5 was, they
  // would be 0.
  EXPECT_EQ(w[9].anchor[0], 1);
  EXPECT_EQ(w[9].anchor[1], 1);
}

TEST_F(GameexeDefaultsTest, UnsetEntriesTakeTheAllEntriesValues) {
  Read({"#SERIALPDT.999=3,4", "#SERIALPDT.002=7,8", "#OBJECT.999=2,1,1,1,1,0,1,0",
        "#OBJECT.3=8,0,0,0"});
  const GameexeTableConfig& t = Gameexe.tables;
  EXPECT_EQ(t.serialPdt[0].setFlag, 0);
  EXPECT_EQ(t.serialPdt[0].value[0], 3);
  EXPECT_EQ(t.serialPdt[7].value[1], 4);
  EXPECT_EQ(t.serialPdt[2].value[0], 7);
  EXPECT_EQ(t.serialPdt[2].value[1], 8);
  const ObjectSettings& unset = t.objectSettings[7];
  EXPECT_EQ(unset.setFlag, 0);
  EXPECT_EQ(unset.level, 2);
  EXPECT_EQ(unset.spaceKey, 1);
  EXPECT_EQ(unset.dispSort, 1);
  EXPECT_EQ(unset.initMod, 0);
  EXPECT_EQ(unset.weatherOnOff, 1);
  EXPECT_EQ(unset.thumbnailDisp, 0);
  EXPECT_EQ(t.objectSettings[511].level, 2);
  EXPECT_EQ(t.objectSettings[3].level, 8);
  EXPECT_EQ(t.objectSettings[3].initMod, 1);
  // One object on level 8 is enough to set the flag, here object 3.
  EXPECT_EQ(Gameexe.derived.objectLevel8, 1);

  // Without an all-entry the unset objects keep the defaults; without pass 8 the flag is 0.
  Read({"#SERIALPDT.002=7,8", "#OBJECT.3=7,0,0,0"});
  EXPECT_EQ(t.serialPdt[0].value[0], 0);
  EXPECT_EQ(t.objectSettings[7].initMod, 1);
  EXPECT_EQ(Gameexe.derived.objectLevel8, 0);
  // Pass 8 given to the all-entry reaches every unset object.
  Read({"#OBJECT.999=8,0,0,0"});
  EXPECT_EQ(Gameexe.derived.objectLevel8, 1);
}

TEST_F(GameexeDefaultsTest, VoiceSwitchIndexAndMenu) {
  Read({"#KOEONOFF.2.(4,9).ON=\"\"", "#KOEONOFF.5.4.OFF=\"\"", "#KOEONOFF.7.(4,4,4).ON=\"\"",
        "#SYSCOM.015=U:\"v\"", "#SYSCOM.015.00=\"a\"", "#SYSCOM.015.01=\"b\""});
  const auto& index = Gameexe.derived.koeOnOffIndex;
  // The index turns the switches round: for each number it lists the switches that name it. Number
  // 4 is named by switches 2, 5 and 7, and the repeated 4 in switch 7 adds it only once.
  EXPECT_EQ(index[4].count, 3);
  EXPECT_EQ(index[4].entries[0], 2);
  EXPECT_EQ(index[4].entries[1], 5);
  EXPECT_EQ(index[4].entries[2], 7);
  EXPECT_EQ(index[9].count, 1);
  EXPECT_EQ(index[9].entries[0], 2);
  EXPECT_EQ(index[0].count, 0);
  // Without the menu the sub-items go, and with no named switch the command is off.
  const SysComItem& item = Gameexe.tables.sysComItem[15];
  EXPECT_EQ(item.subItem[0][0], '\0');
  EXPECT_EQ(item.subItem[1][0], '\0');
  EXPECT_EQ(item.state, 0);

  // One switch with a name is enough to keep the command on.
  Read({"#KOEONOFF.2.4.ON=\"n\"", "#SYSCOM.015=U:\"v\""});
  EXPECT_EQ(item.state, 1);
  // With the menu on, the command and its sub-items stay, even though no switch is named.
  Read({"#KOEONOFF_MENU_MOD=1", "#SYSCOM.015=U:\"v\"", "#SYSCOM.015.00=\"a\""});
  EXPECT_EQ(item.state, 1);
  EXPECT_STREQ(item.subItem[0], "a");
}

TEST_F(GameexeDefaultsTest, PageByPageSpeedNeedsThePageSwitch) {
  // The value 2 is valid only together with the PAGE key; alone it falls back to 1.
  Read({"#INIT_MESSAGE_SPEED_MOD=2"});
  EXPECT_EQ(Gameexe.init.initMessageSpeedMod, 1);
  Read({"#INIT_MESSAGE_SPEED_MOD=2", "#SYSCOM.002.PAGE=1"});
  EXPECT_EQ(Gameexe.init.initMessageSpeedMod, 2);
}

TEST_F(GameexeDefaultsTest, FullScreenBacklogSizesAndIndents) {
  struct Case {
    std::vector<int> given;  // initial, minimum, maximum, name indent, return indent
    std::vector<int> kept;
  };
  // Row 1 has its bounds swapped, 40 and 12, so they are exchanged and the initial 8 is raised to
  // 12. Row 2 shows the limits 10 and 48, and an indent of at least 1. In row 3 the indent 20 is
  // cut to 16, and a positive return indent below it becomes one more: 16 + 1 = 17. A return
  // indent that is equal, zero or negative is kept.
  const Case cases[] = {
      {{8, 40, 12, 4, 0}, {12, 12, 40, 4, 0}},     {{30, 5, 60, 0, 0}, {30, 10, 48, 1, 0}},
      {{50, 10, 20, 20, 3}, {20, 10, 20, 16, 17}}, {{20, 10, 32, 6, 3}, {20, 10, 32, 6, 7}},
      {{20, 10, 32, 6, 6}, {20, 10, 32, 6, 6}},    {{20, 10, 32, 6, -2}, {20, 10, 32, 6, -2}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = {
        "#FULLSCREEN_MSGBK_INITIAL_MOJI_SIZE=" + std::to_string(c.given[0]),
        "#FULLSCREEN_MSGBK_MIN_MOJI_SIZE=" + std::to_string(c.given[1]),
        "#FULLSCREEN_MSGBK_MAX_MOJI_SIZE=" + std::to_string(c.given[2]),
        "#FULLSCREEN_MSGBK_INDENT_NAME_MOJI_CNT=" + std::to_string(c.given[3]),
        "#FULLSCREEN_MSGBK_RETURN_NAME_MOJI_CNT=" + std::to_string(c.given[4])};
    SCOPED_TRACE(lines[0] + " " + lines[1] + " " + lines[2] + " " + lines[3] + " " + lines[4]);
    // Read takes views, so the strings must stay alive in the vector during the call.
    Read({lines[0], lines[1], lines[2], lines[3], lines[4]});
    const FsMsgBkSettings& s = Gameexe.choices.fsMsgBk;
    EXPECT_EQ((std::vector<int>{s.initialMojiSize, s.minMojiSize, s.maxMojiSize,
                                s.indentNameMojiCnt, s.returnNameMojiCnt}),
              c.kept);
  }
}

TEST_F(GameexeDefaultsTest, FullScreenBacklogAreaWidthsFollowTheScreen) {
  SetScreen(800, 600);
  // On an 800 wide screen a positive width below half is raised to 400 and one above the screen is
  // cut to 800. A negative or missing width means the full screen, and 401 is already in range.
  Read({"#FULLSCREEN_MSGBK.0.MSG_AREA_WIDTH=100", "#FULLSCREEN_MSGBK.1.MSG_AREA_WIDTH=1000",
        "#FULLSCREEN_MSGBK.2.MSG_AREA_WIDTH=-5", "#FULLSCREEN_MSGBK.3.MSG_AREA_WIDTH=401",
        "#FULLSCREEN_MSGBK.4.MSG_AREA_WIDTH=800"});
  const FsMsgBkConfig* d = Gameexe.choices.fsMsgBkDesign;
  EXPECT_EQ(d[0].msgAreaWidth, 400);
  EXPECT_EQ(d[1].msgAreaWidth, 800);
  EXPECT_EQ(d[2].msgAreaWidth, 800);
  EXPECT_EQ(d[3].msgAreaWidth, 401);
  EXPECT_EQ(d[4].msgAreaWidth, 800);
  EXPECT_EQ(d[7].msgAreaWidth, 800);
  // Half of an odd width is the integer half.
  SetScreen(801, 600);
  Read({"#FULLSCREEN_MSGBK.0.MSG_AREA_WIDTH=1"});
  EXPECT_EQ(d[0].msgAreaWidth, 400);
}

TEST_F(GameexeDefaultsTest, ReleaseLeavesNoBlockBehind) {
  MemStartUp();
  // Clears message boxes from before, because the check at the end takes any box as a reported
  // leak.
  platform::headless::Reset();
  // S[7] is given twice, so the second text must replace the first and release its block. A block
  // lost here would show in the live count below.
  Read({"#M[0]=\"a\"", "#M[1999]=\"b\"", "#S[7]=\"c\"", "#S[7]=\"d\""});
  ASSERT_NE(Gameexe.init.initStrValues[kInitStrBankS][7].handle, 0u);
  EXPECT_STREQ(Gameexe.init.initStrValues[kInitStrBankS][7].As<char>(), "d");
  // Defaults given again release what the last read held.
  Read({"#M[2]=\"a\""});
  GameexeFreeInitStrings();
  // Handle and pointer must both be cleared, or a later release or read could use a block that is
  // already gone.
  for (const auto& bank : Gameexe.init.initStrValues) {
    for (const MemBlock& block : bank) {
      ASSERT_EQ(block.handle, 0u);
      ASSERT_EQ(block.data, nullptr);
    }
  }
  EXPECT_EQ(MemReadStats().liveCount, 0);
  MemReportLeaks();
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  MemStartUp();
}

TEST_F(GameexeDefaultsTest, SummaryGoesToTheDebugLogInDebugModeOnly) {
  DebugMsgRingInit();
  Read({"#CAPTION=\"Moonlit\"", "#SEEN_START=12", "#WINDOW.4.POS=0:1,1", "#OBJECT.3=1,0,0,0",
        "#DSTRACK=0-99999999-0=\"bgm01\"=\"bgm01\""});
  GameexeLogSummary();
  // The summary is built from values that were read, but with debug mode off nothing may reach the
  // ring.
  EXPECT_EQ(DebugMsgRing.count, 0);

  DebugModeFlag = 1;
  GameexeLogSummary();
  // Joins each entry as message, bar and comment, so that a search such as "caption|Moonlit" ties
  // the two columns together.
  std::string all;
  for (int i = 0; i < DebugMsgRing.count; ++i) {
    all += DebugMsgRing.entries[i].message.Text();
    all += '|';
    all += DebugMsgRing.entries[i].comment.Text();
    all += '\n';
  }
  EXPECT_NE(all.find("caption|Moonlit"), std::string::npos) << all;
  EXPECT_NE(all.find("screen 640 x 480"), std::string::npos) << all;
  EXPECT_NE(all.find("start scene 12"), std::string::npos) << all;
  EXPECT_NE(all.find("KOE: KOE.PAK 1"), std::string::npos) << all;
  // The three windows are 4 from the file, 0, and the choice window 63, which are configured
  // without a line.
  EXPECT_NE(all.find("message windows 3, objects 1, DirectSound tracks 1, CD tracks 0"),
            std::string::npos)
      << all;
  DebugMsgRingFree();
}

TEST_F(GameexeDefaultsTest, AGamesWholeFileReadsToItsEnd) {
  // Opened in binary so that line ends and double-byte characters reach the parser unchanged.
  std::ifstream file(std::string(test::SourceDir()) + "/tests/data/gameexe/moonlit_garden.ini",
                     std::ios::binary);
  ASSERT_TRUE(file);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Does by hand what Read does, because the file is copied as one block of bytes rather than made
  // from lines.
  test::GameFolder folder;
  folder.AddFile("Gameexe.ini", bytes);
  StrCopy(BaseFolderTable[0], folder.Path().c_str(), kPathSize);
  SetScreen(800, 600, 1);
  ProcessModDebugLock = 0;
  GameexeSetDefaults();
  // "#MEMORY=1" turns debug mode on, so a stop would show its line in a box.
  EXPECT_EQ(GameexeLoad(), 1);
  // Each box found becomes a failure of its own with its text, which names the place where reading
  // stopped.
  for (const auto& box : platform::headless::MessageBoxes()) ADD_FAILURE() << box.textSjis;
  // Expected texts are written in UTF-8 here, while the settings hold Shift-JIS, so they are
  // converted before comparing.
  auto sjis = [](const char* utf8) { return platform::Utf8ToSjis(utf8); };

  const GameexeProgramConfig& p = Gameexe.program;
  EXPECT_EQ(p.caption, sjis("月影の庭 -Moonlit Garden-"));
  EXPECT_STREQ(p.regName, "HAKUTOU\\MOONLIT_GARDEN");
  EXPECT_EQ(DebugModeFlag, 1);
  EXPECT_EQ(ProcessModDebugLock, 0);
  EXPECT_EQ(Gameexe.debug.saveHistoryCnt, 30);
  EXPECT_EQ(Gameexe.debug.memoryWarningSize, 128);
  EXPECT_EQ(p.seenMenu, 9000);
  EXPECT_EQ(p.cancelCall.scene, 9010);
  EXPECT_EQ(p.mouseActionAreas[3].x2, 399);
  EXPECT_EQ(p.saveCnt, 50);
  EXPECT_EQ(p.koeOnOff[7].name, sjis("その他"));
  EXPECT_STREQ(p.foldNameTable[12].pack, "VOICE.PAK");
  EXPECT_EQ(p.textCursors[3].width, 24);
  EXPECT_EQ(Gameexe.derived.koeOnOffIndex[24].count, 1);
  EXPECT_EQ(Gameexe.derived.koeOnOffIndex[24].entries[0], 3);

  const GameexeWindowConfig& w = Gameexe.windows;
  EXPECT_EQ(w.msgWin[0].mojiSize, 26);
  EXPECT_EQ(w.msgWin[1].nameMod, 2);
  EXPECT_EQ(w.msgWin[5].pos[1], 380);
  EXPECT_EQ(w.msgWin[5].anchor[1], 1);
  EXPECT_EQ(w.msgWin[6].configured, 0);
  EXPECT_EQ(w.msgWin[7].mojiSize, 30);
  EXPECT_EQ(w.wakuType[0], 1);
  EXPECT_STREQ(w.waku[0][1].name, "WAKU_01");
  EXPECT_EQ(w.sysBtn[0].hideParam[0], 300);
  EXPECT_EQ(w.sysBtnHideUse, 1);

  const GameexeChoiceConfig& c = Gameexe.choices;
  EXPECT_EQ(c.selBtn[1].basePos[1], 150);
  EXPECT_EQ(c.wipe[5].time, 550);
  EXPECT_EQ(c.wipe[19].form, 1);
  EXPECT_EQ(c.backlogWindow.size[0], 720);
  EXPECT_EQ(c.fsMsgBk.minMojiSize, 16);
  EXPECT_EQ(c.fsMsgBk.maxMojiSize, 40);
  EXPECT_EQ(c.fsMsgBk.initialMojiSize, 22);
  EXPECT_EQ(c.fsMsgBk.returnNameMojiCnt, 6);
  // With an 800 wide screen, 400 is the lowest width a design can end up with and 800 the highest.
  EXPECT_EQ(c.fsMsgBkDesign[0].msgAreaWidth, 400);
  EXPECT_EQ(c.fsMsgBkDesign[1].msgAreaWidth, 800);
  EXPECT_EQ(c.fsMsgBkDesign[2].msgAreaWidth, 800);

  const GameexeTableConfig& t = Gameexe.tables;
  EXPECT_EQ(t.colorTable[15].component[0], 135);
  EXPECT_EQ(t.sysComItem[29].caption, sjis("ゲームを終わる"));
  EXPECT_EQ(t.sysComItem[15].subItem[0], sjis("個別に設定する"));
  // 800 x 600 is a standard size, so no window size items were added.
  EXPECT_EQ(t.sysComItem[5].subItem[2][0], '\0');
  EXPECT_EQ(t.serialPdt[2].value[1], 8);
  EXPECT_EQ(t.serialPdt[5].value[0], 2);
  EXPECT_EQ(t.objectMax, 300);
  EXPECT_EQ(t.objectSettings[105].level, 10);
  // The built-in level is 0 and this object has no line of its own, as the flag below shows, so
  // the 1 comes from the all-entry.
  EXPECT_EQ(t.objectSettings[200].level, 1);
  EXPECT_EQ(t.objectSettings[200].setFlag, 0);
  EXPECT_EQ(Gameexe.derived.objectLevel8, 1);
  EXPECT_EQ(t.dsTrackCount, 30);
  // Checks the last of the 30 tracks, so a table cut short would be noticed.
  EXPECT_STREQ(t.dsTrackTable[29].name, "BGM29");
  EXPECT_EQ(t.cdTrackCount, 1);
  EXPECT_STREQ(t.systemSe[19].name, "SE_STEP");
  EXPECT_EQ(t.namaeCount, 10);
  EXPECT_EQ(t.namae[8].shownName, sjis("母さん"));
  EXPECT_EQ(t.shakePattern[4].count, 4);

  const GameexeInitConfig& i = Gameexe.init;
  EXPECT_EQ(i.initVarValues[0][39], 117);
  EXPECT_EQ(i.initVarValues[7][119], 1);
  EXPECT_EQ(i.initStrValues[kInitStrBankM][19].As<char>(), sjis("文章19"));
  EXPECT_EQ(i.nameTable[1].data(), sjis("千早"));
  // The 2 survives only if the file also switches paging on; otherwise it would have become 1.
  EXPECT_EQ(i.initMessageSpeedMod, 2);
  EXPECT_EQ(i.texts.unreadJump, sjis("未読も早送り"));
  EXPECT_STREQ(i.modeIcon[kModeIconReadJump].g00File, "HINT_SKIP");
  EXPECT_EQ(i.btnObjAction[3][2].value[3], 1);
  EXPECT_EQ(i.btnObjSe[3].sound[2], 1);
}

}  // namespace
}  // namespace sf
