/*
 * Feeds single configuration lines to the Gameexe parser and checks the choice, backlog, window
 * button and transition settings they leave in the global record. Parsing returns 1 when the text
 * was accepted and 0 when it stopped at a key or value it refuses. Rows that expect 0 also check
 * that the field still has its default. Most tests go through RunCases; those for strings, whole
 * records or the process mode lock call the parser directly.
 */
#include "config/gameexe_choices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "config/gameexe_reader.h"
#include "support/gameexe_cases.h"
#include "support/gameexe_text.h"

namespace sf {
namespace {

// Gives each test the choice settings at their 640 x 480 defaults. The settings are global, so
// without the reset one test's values would leak into the next.
class GameexeChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameexeResetChoices(640, 480);
    // The lock is a global of its own outside the choice record, so it is cleared separately.
    ProcessModDebugLock = 0;
  }

  // The cases on a configuration with its defaults for a 640 x 480 screen.
  static void RunCases(const std::vector<test::GameexeCase>& cases) {
    test::ExpectGameexeCases(cases, [] { GameexeResetChoices(640, 480); });
  }

  // Refers to the global record itself, so a reset or parse shows through it at once. The tests
  // keep references into its arrays across several parses and rely on the record being refilled in
  // place.
  GameexeChoiceConfig& config_ = Gameexe.choices;
};

TEST_F(GameexeChoicesTest, ButtonChoiceValuesAndClamps) {
  // Design 31 is the last one: the row for 32 is refused. The number may have leading zeros, so
  // 031 is the same design. Out-of-range numbers are pulled to the nearest bound, such as 100 to
  // 64 and 3 to 8 for the first MOJISIZE value, but a negative second OPEN_ANM value becomes 500.
  SelBtnConfig& s = config_.selBtn[31];
  RunCases({
      {"#SELBTN.031.MOJISIZE=100,1,2,300", 1, s.mojiSize, {64, 1, 2, 100}},
      {"#SELBTN.31.MOJISIZE=3,1,2,-1", 1, s.mojiSize, {8, 1, 2, 0}},
      {"#SELBTN.31.OPEN_ANM=1,-1", 1, s.anims[0].values, {1, 500}},
      {"#SELBTN.31.CLOSE_ANM=2,10000", 1, s.anims[2].values, {2, 10000}},
      {"#SELBTN.31.SELECT_ANM=3", 1, s.anims[1].values, {3, 0}},
      {"#SELBTN.31.PUSH=1,2,3,256,-256", 1, s.states[2].values, {1, 2, 3, 255, -255}},
      {"#SELBTN.31.DONTSEL=1", 1, s.states[3].values, {1, 0, 0, 0, 0}},
      {"#SELBTN.31.MOJISELECTCOL=-5", 1, &s.mojiSelectCol, {-1}},
      {"#SELBTN.31.MOJIDEFAULTCOL=-5", 1, &s.mojiDefaultCol, {0}},
      {"#SELBTN.31.MOJIDARK=999", 1, &s.mojiDark, {255}},
      {"#SELBTN.31.SELECTCURSORNO=4,5,6", 1, s.selectCursorNo, {4, 5, 6}},
      {"#SELBTN.32.BASEPOS=1,2", 0, config_.selBtn[31].basePos, {0, 0}},
      // A sub-key the designs do not know is passed over, and the keys behind it are read.
      {"#SELBTN.31.UNKNOWN=7 #SELBTN.31.MOUSESET=2", 1, &s.mouseSet, {2}},
  });
  EXPECT_EQ(test::ParseGameexeText("#SELBTN.4.NAME=\"button\" #SELBTN.4.BACK=\"back\""), 1);
  EXPECT_STREQ(config_.selBtn[4].name, "button");
  EXPECT_STREQ(config_.selBtn[4].back, "back");
}

TEST_F(GameexeChoicesTest, BacklogWindowAndReplayIcon) {
  BacklogWindowConfig& b = config_.backlogWindow;
  RunCases({
      {"#MSGBK_WINDOW.SIZE=200,100", 1, b.size, {200, 100}},
      {"#MSGBK_WINDOW.RIGHT_BOX=1,2,3,4", 1, b.rightBox, {1, 2, 3, 4}},
      {"#MSGBK_WINDOW.KAGE_POS=5", 1, b.kagePos, {5, 0}},
      {"#KOEREPLAYICON.MOUSECURSORNO=3", 1, &config_.koeReplayIcon.mouseCursorNo, {3}},
      {"#KOEREPLAYICON.REPPOS=-1,-2", 1, config_.koeReplayIcon.repPos, {-1, -2}},
      // Unlike the button choices, these stop at a sub-key they do not know.
      {"#MSGBK_WINDOW.UNKNOWN=1 #MSGBK_WINDOW.POS=1,2", 0, b.pos, {0, 0}},
      {"#KOEREPLAYICON.POS=1,2", 0, config_.koeReplayIcon.size, {32, 32}},
  });
  EXPECT_EQ(test::ParseGameexeText("#MSGBK_WINDOW.NAME=\"log\" #KOEREPLAYICON.NAME=\"icon\""), 1);
  EXPECT_STREQ(b.name, "log");
  EXPECT_STREQ(config_.koeReplayIcon.name, "icon");
}

TEST_F(GameexeChoicesTest, WindowButtonCursorsAndUseFlags) {
  // One read may hold several keys, parted by a line break or a space. Cursor and use values keep
  // their low byte: -1 is stored as 255, and 258 as 2 because 258 - 256 = 2.
  EXPECT_EQ(test::ParseGameexeText("#MOUSE_CURSOR_WINDOWBUTTON_EXBTN_7=3\n"
                                   "#MOUSE_CURSOR_WINDOWBUTTON_MSGBKRIGHT=-1\n"
                                   "#WINDOW_EXBTN_USE=0 #WINDOW_AUTOMODE_USE=258"),
            1);
  EXPECT_EQ(config_.windowButtonCursor[kWindowButtonExtra0 + 7], 3);
  EXPECT_EQ(config_.windowButtonCursor[kWindowButtonBacklogRight], 255);
  // No line names this button, so 255 is its default.
  EXPECT_EQ(config_.windowButtonCursor[kWindowButtonMove], 255);
  // The one EXBTN key must switch off all eight extra buttons and nothing else; buttons without a
  // key stay at 1.
  for (int button = 0; button < kWindowButtonSlots; ++button) {
    const bool extra = button >= kWindowButtonExtra0 && button < kWindowButtonExtra0 + 8;
    EXPECT_EQ(config_.windowButtonUse[button], extra                             ? 0
                                               : button == kWindowButtonAutoMode ? 2
                                                                                 : 1)
        << button;
  }
  // The extra buttons are numbered 0 to 7, so 8 is refused. Cursors are set for each extra button,
  // but the use flag only for all of them together.
  for (const char* bad :
       {"#MOUSE_CURSOR_WINDOWBUTTON_EXBTN_8=1", "#MOUSE_CURSOR_WINDOWBUTTON_UNKNOWN=1",
        "#WINDOW_EXBTN_2_USE=0", "#WINDOW_UNKNOWN=1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(test::ParseGameexeText(bad), 0);
  }
}

TEST_F(GameexeChoicesTest, TransitionEffectsInBothForms) {
  const WipeEffectEntry& e = config_.wipe[5];
  // Copies the entry into 17 ints so that one comparison covers every field. The entry must be
  // exactly that size: a larger one would overrun the vector.
  const auto entry = [&e] {
    std::vector<int> values(17);
    std::memcpy(values.data(), &e, sizeof e);
    return values;
  };
  EXPECT_EQ(entry(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 500, 0, 1, 0, 0, 640, 480, 0, 0, 255}));

  // #SELR gives a corner and a size, stored as inclusive corners: 10 + 100 - 1 = 109 and 20 + 50 -
  // 1 = 69. The seven values behind the 300 go to the front of the entry, and an alpha of 0 is
  // stored as 255.
  EXPECT_EQ(test::ParseGameexeText("#SELR.005=10,20,100,50,1,2,300,4,5,6,7,8,9,10,0,40"), 1);
  EXPECT_EQ(entry(),
            (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 300, 40, 1, 10, 20, 109, 69, 1, 2, 255}));
  // #SEL gives both corners, which are stored as written. The negative time becomes 0, and the
  // last value, 40, is cut to 11, though #SELR kept it.
  EXPECT_EQ(test::ParseGameexeText("#SEL.5=10,20,100,50,1,2,-3,4,5,6,7,8,9,10,128,40"), 1);
  EXPECT_EQ(entry(),
            (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 0, 11, 0, 10, 20, 100, 50, 1, 2, 128}));

  struct Clamp {
    const char* file;
    int last, alpha;
  };
  // For #SEL the last value is held between -1 and 11, while #SELR stores -2 unchanged. An alpha
  // of 256, of -1 or left out ends as 255.
  const Clamp clamps[] = {
      {"#SEL.5=0,0,0,0,0,0,0,0,0,0,0,0,0,0,256,-2", -1, 255},
      {"#SELR.5=0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,-2", -2, 255},
      {"#SEL.5=0,0,0,0,0,0,0,0,0,0,0,0,0,0,255,11", 11, 255},
      {"#SEL.5=1,2", 0, 255},
  };
  for (const Clamp& c : clamps) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(test::ParseGameexeText(c.file), 1);
    EXPECT_EQ(e.last, c.last);
    EXPECT_EQ(e.alpha, c.alpha);
  }
  // Corners and deltas far outside are bounded where the placement's sums fit an int.
  EXPECT_EQ(test::ParseGameexeText("#SEL.5=-2147483648,-1000000000,2147483647,1000000000,"
                                   "2147483647,-2147483648,0,0,0,0,0,0,0,0,0,0"),
            1);
  EXPECT_EQ(
      std::vector<int>(e.rect, e.rect + 4),
      (std::vector<int>{-kWipeCoordLimit, -kWipeCoordLimit, kWipeCoordLimit, kWipeCoordLimit}));
  EXPECT_EQ(std::vector<int>(e.delta, e.delta + 2),
            (std::vector<int>{kWipeCoordLimit, -kWipeCoordLimit}));
  // Position and size are bounded before they are added: the right edge is limit + limit - 1, and
  // the bottom is -limit + limit - 1 = -1. Adding first would overflow.
  EXPECT_EQ(test::ParseGameexeText("#SELR.5=2147483647,-2147483648,2147483647,2147483647,0,0"), 1);
  EXPECT_EQ(std::vector<int>(e.rect, e.rect + 4),
            (std::vector<int>{kWipeCoordLimit, -kWipeCoordLimit, 2 * kWipeCoordLimit - 1, -1}));
  // Refused for a number past entry 999, for a missing value and for a missing equals sign.
  for (const char* bad : {"#SEL.1000=1", "#SELR.5=", "#SEL.5,1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(test::ParseGameexeText(bad), 0);
  }

  // The default area follows the screen size passed to the reset, up to the last entry.
  GameexeResetChoices(800, 600);
  EXPECT_EQ(config_.wipe[999].rect[2], 800);
  EXPECT_EQ(config_.wipe[999].rect[3], 600);
}

TEST_F(GameexeChoicesTest, ChoiceAndCommonWindowSettings) {
  // The flush count and the wait are clamped, but a cursor number past 31 becomes -1 instead of
  // 31. One backup value sets two flags: 0 clears both, 2 sets both, and 5 sets the first only.
  // Missing WINDOW_ATTR values become 0.
  RunCases({
      {"#SEL_FLUSH_CNT=50", 1, &config_.selFlushCnt, {20}},
      {"#SEL_WAIT=9999", 1, &config_.selWait, {5000}},
      {"#SEL_WAIT=-1", 1, &config_.selWait, {0}},
      {"#SEL_CURSOR=40", 1, &config_.selCursor, {-1}},
      {"#SEL_CURSOR=31", 1, &config_.selCursor, {31}},
      {"#SEL_WINDOWCLOSE=0", 1, &config_.selWindowClose, {0}},
      {"#WINDOW_ATTR=1,2,3", 1, config_.windowAttr.data(), {1, 2, 3, 0, 0}},
      {"#WINDOW_MOVE_MODE=1", 1, &config_.moveMode, {1}},
      {"#WINDOW_MSGBK_BACKUP=0", 1, config_.msgBkBackup, {0, 0}},
      {"#WINDOW_MSGBK_BACKUP=2", 1, config_.msgBkBackup, {1, 1}},
      {"#WINDOW_MSGBK_BACKUP=5", 1, config_.msgBkBackup, {1, 0}},
  });
}

TEST_F(GameexeChoicesTest, ProcessModeLock) {
  struct Lock {
    const char* file;
    int before, result, after;
  };
  // 861 leaves the lock as it was, whether 0 or 7. Other numbers are stored, except that 0 becomes
  // 1. A value that is no number makes the read fail, yet the lock is still set to 1.
  const Lock cases[] = {
      {"#WINDOW_PROCESS_MOD=861", 0, 1, 0}, {"#WINDOW_PROCESS_MOD=861", 7, 1, 7},
      {"#WINDOW_PROCESS_MOD=0", 0, 1, 1},   {"#WINDOW_PROCESS_MOD=5", 0, 1, 5},
      {"#WINDOW_PROCESS_MOD=x", 0, 0, 1},
  };
  for (const Lock& c : cases) {
    SCOPED_TRACE(c.file);
    ProcessModDebugLock = c.before;
    EXPECT_EQ(test::ParseGameexeText(c.file), c.result);
    EXPECT_EQ(ProcessModDebugLock, c.after);
  }
}

TEST_F(GameexeChoicesTest, FullScreenBacklog) {
  const FsMsgBkConfig& d0 = config_.fsMsgBkDesign[0];
  const FsMsgBkConfig& d7 = config_.fsMsgBkDesign[7];
  // Designs run from 0 to 7, so 8 is refused. The slider button has two places, TOP_POS in pos and
  // BOTTOM_POS in pos2, and therefore does not accept the plain POS that other items take.
  RunCases({
      {"#FULLSCREEN_MSGBK_MAX_MOJI_SIZE=40", 1, &config_.fsMsgBk.maxMojiSize, {40}},
      {"#FULLSCREEN_MSGBK_SERIFU_INDENT_USE=0", 1, &config_.fsMsgBk.serifuIndentUse, {0}},
      // Written with "_", a design key sets design 0.
      {"#FULLSCREEN_MSGBK_MSG_AREA_WIDTH=300", 1, &d0.msgAreaWidth, {300}},
      {"#FULLSCREEN_MSGBK.7.MSG_AREA_X=12", 1, &d7.msgAreaX, {12}},
      {"#FULLSCREEN_MSGBK.7.BACKGROUND_ATTR=1,2,3,4,5",
       1,
       d7.backgroundAttr.data(),
       {1, 2, 3, 4, 5}},
      {"#FULLSCREEN_MSGBK.7.ITEM.SLIDER_BTN.TOP_POS=1,2", 1, d7.items[1].pos, {1, 2}},
      {"#FULLSCREEN_MSGBK.7.ITEM.SLIDER_BTN.BOTTOM_POS=3,4", 1, d7.items[1].pos2, {3, 4}},
      {"#FULLSCREEN_MSGBK.7.ITEM.BTN_NAME_MOD.POS=5,6", 1, d7.items[7].pos, {5, 6}},
      {"#FULLSCREEN_MSGBK.7.ITEM.SLIDER_BTN.POS=1,2", 0, d7.items[1].pos, {0, 0}},
      {"#FULLSCREEN_MSGBK.8.MSG_AREA_X=12", 0, &d7.msgAreaX, {-1}},
      {"#FULLSCREEN_MSGBK_UNKNOWN=1", 0, &d0.msgAreaX, {-1}},
      {"#FULLSCREEN_MSGBKX", 0, &d0.msgAreaX, {-1}},
  });
  EXPECT_EQ(test::ParseGameexeText("#FULLSCREEN_MSGBK_KOEICON=\"koe\"\n"
                                   "#FULLSCREEN_MSGBK.3.ITEM.BTN_CLOSE.FILENAME=\"close\""),
            1);
  EXPECT_STREQ(d0.koeIcon, "koe");
  EXPECT_STREQ(config_.fsMsgBkDesign[3].items[2].name, "close");
}

}  // namespace
}  // namespace sf
