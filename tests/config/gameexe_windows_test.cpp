/*
 * Checks what Gameexe.windows holds after a reset and how `#WINDOW`, `#WAKU` and `#SYSBTN` lines
 * of configuration text change it. A test either hands text to ParseGameexeText and reads the
 * fields, or gives RunCases a table whose rows name the text, the expected answer, one field and
 * its expected values. An answer of 1 goes with text that was taken, 0 with text in which
 * something was refused. All of it works on the one global Gameexe, so the tests rely on
 * GameexeResetWindows to remove what earlier text stored.
 */
#include "config/gameexe_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "config/gameexe_coords.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "shell/startup_init.h"
#include "support/gameexe_cases.h"
#include "support/gameexe_text.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// The references are bound to elements of the global, so they show the result of the latest parse
// or reset without being fetched again. Their indexes match the numbers in the keys: msgWin[2] for
// #WINDOW.2, waku[5][3] for #WAKU.5.3 and sysBtn[7] for #SYSBTN.7. Change an index and the keys
// must change with it.
class GameexeWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameexeResetWindows(640, 480);
    // The correction box test raises this global, and whether a box appears depends on it, so
    // every test starts from 0.
    DebugModeFlag = 0;
  }

  // The cases on a configuration with its defaults for a 640 x 480 screen.
  static void RunCases(const std::vector<test::GameexeCase>& cases) {
    // The reset goes along as a callback because the rows count on defaults. The row KEYCUR_MOD=2
    // without a position expects mode 0, although the row before it stored mode 2.
    test::ExpectGameexeCases(cases, [] { GameexeResetWindows(640, 480); });
  }

  GameexeWindowConfig& config_ = Gameexe.windows;
  MsgWinSettings& window_ = Gameexe.windows.msgWin[2];
  WakuConfig& frame_ = Gameexe.windows.waku[5][3];
  SysBtnSetConfig& sysBtn_ = Gameexe.windows.sysBtn[7];
};

// Reads the defaults for 640 x 480, spoils values in every part of the structure, then resets for
// another screen size and expects the defaults of that size.
TEST_F(GameexeWindowsTest, DefaultsFollowTheScreen) {
  EXPECT_EQ(window_.mojiSize, 24);
  // The novel background ends on the last visible row, so its bottom is the height less one: 480
  // gives 479.
  EXPECT_EQ(window_.novelBack[3], 479);
  EXPECT_EQ(window_.attr, kDefaultWindowAttr);
  EXPECT_EQ(frame_.buttons.boxes[3].rect[0], 24);
  EXPECT_EQ(frame_.buttons.boxes[3].rect[1], 24);
  // Frames and system buttons share the WindowButtonSet type but not its defaults: a place in a
  // frame starts with mode -1, one in a system button with mode 0.
  EXPECT_EQ(frame_.buttons.places[3].mode, -1);
  EXPECT_EQ(sysBtn_.buttons.places[3].mode, 0);
  EXPECT_EQ(platform::SjisToUtf8(config_.sysBtnHideStr.data()), "システムボタンを自動的に隠す。");

  // Every part comes back to its default.
  window_.mojiSize = 7;
  // Several of the spoiled elements have the highest index the keys accept, such as face 7, frame
  // set 63 and frame 7 in it. A reset loop that ended one element early would leave these values
  // behind.
  window_.face[7].values[4] = 9;
  frame_.name[0] = 'x';
  frame_.buttons.boxes[3].rect[0] = 5;
  config_.waku[63][7].koeReplayIconPos[2] = 4;
  config_.wakuType[63] = 5;
  sysBtn_.hideAlpha = 9;
  config_.sysBtnPatMod = config_.sysBtnPatNo = config_.sysBtnHideUse = 1;
  config_.sysBtnHideStr[0] = 'h';
  GameexeResetWindows(800, 600);
  EXPECT_EQ(window_.mojiSize, 30);
  // The corners follow the new size: 800 x 600 gives right 799 and bottom 599.
  EXPECT_EQ(std::vector<int>(window_.novelBack, window_.novelBack + 4),
            (std::vector<int>{0, 0, 799, 599}));
  // The last of a face's five values has the default 1, not 0, so clearing the structure to zero
  // would not be enough as a reset.
  EXPECT_EQ(window_.face[7].values[4], 1);
  EXPECT_EQ(frame_.name[0], '\0');
  EXPECT_EQ(frame_.buttons.boxes[3].rect[0], 24);
  EXPECT_EQ(config_.waku[63][7].koeReplayIconPos[2], 0);
  EXPECT_EQ(config_.wakuType[63], 0);
  EXPECT_EQ(sysBtn_.hideAlpha, 0);
  EXPECT_EQ(config_.sysBtnPatMod + config_.sysBtnPatNo + config_.sysBtnHideUse, 0);
  EXPECT_EQ(config_.sysBtnHideStr, DefaultSysBtnHideStr());
  // With a height of 480 the size is 24 again although the width stays 800. The height brings the
  // change from 24 to 30 here, not the width.
  GameexeResetWindows(800, 480);
  EXPECT_EQ(window_.mojiSize, 24);
}

// Numbers out of range are accepted with answer 1 and corrected, in a way that depends on the key.
// Some go to the nearest bound: SELCOM_MOJIDARK turns 300 into 255 and -3 into 0. Others are
// replaced by a fixed value: OPEN_ANM_TIME keeps 10000 but turns 20000 into 500, and WAKU_NO keeps
// 7 but turns 8 into 0. LUBY_SIZE has a gap: -2 becomes 0, 5 is raised to 8 and 12 stays.
TEST_F(GameexeWindowsTest, MessageWindowValuesAndClamps) {
  MsgWinSettings& w = window_;
  // A row looks at one field, so a key that fills two, such as KEYCUR_MOD=2:10,20, takes two rows.
  // Numbers left out at the end of a face are stored as 0 and do not keep the default:
  // FACE.7=1,2,3 ends in 0, 0 although the fifth value starts as 1. The rows with answer 0 list
  // the field's default, which shows that nothing was written; POS=1 has no coordinates and leaves
  // 8, 8.
  RunCases({
      {"#WINDOW.002.MOJI_SIZE=31", 1, &w.mojiSize, {31}},
      {"#WINDOW.2.OPEN_ANM_TIME=20000", 1, &w.openAnmTime, {500}},
      {"#WINDOW.2.OPEN_ANM_TIME=10000", 1, &w.openAnmTime, {10000}},
      {"#WINDOW.2.CLOSE_ANM_TIME=-1", 1, &w.closeAnmTime, {500}},
      {"#WINDOW.2.LUBY_SIZE=5", 1, &w.lubySize, {8}},
      {"#WINDOW.2.LUBY_SIZE=-2", 1, &w.lubySize, {0}},
      {"#WINDOW.2.LUBY_SIZE=12", 1, &w.lubySize, {12}},
      {"#WINDOW.2.MOJI_CNT=0,-5", 1, w.mojiCnt, {1, 1}},
      {"#WINDOW.2.MOJI_CNT=30", 1, w.mojiCnt, {30, 1}},
      {"#WINDOW.2.MOJI_POS=-1,2,3,-4", 1, w.mojiPos, {0, 2, 3, 0}},
      // Sizes, spacings, counts and margins stay where the layout's sums fit an int.
      {"#WINDOW.2.MOJI_SIZE=2147483647", 1, &w.mojiSize, {kMsgWinMaxMojiSize}},
      {"#WINDOW.2.MOJI_SIZE=-2147483647", 1, &w.mojiSize, {kMsgWinMinMojiSize}},
      {"#WINDOW.2.MOJI_REP=2147483647,-2147483648", 1, w.mojiRep, {256, -256}},
      {"#WINDOW.2.MOJI_REP=-3,12", 1, w.mojiRep, {-3, 12}},
      {"#WINDOW.2.MOJI_CNT=2147483647,5000", 1, w.mojiCnt, {kMsgWinMaxMojiCnt, kMsgWinMaxMojiCnt}},
      {"#WINDOW.2.MOJI_POS=2147483647,1,2,3", 1, w.mojiPos, {kMsgWinMaxMojiPos, 1, 2, 3}},
      {"#WINDOW.2.LUBY_SIZE=2147483647", 1, &w.lubySize, {kMsgWinMaxMojiSize}},
      {"#WINDOW.2.NAME_MOJI_SIZE=99999", 1, &w.nameMojiSize, {kMsgWinMaxMojiSize}},
      {"#WINDOW.2.NAME_MOJI_REP=-99999", 1, &w.nameMojiRep, {-kMsgWinMaxMojiSize}},
      {"#WINDOW.2.NAME_MOJI_POS=99999,-1", 1, w.nameMojiPos, {kMsgWinMaxMojiPos, 0}},
      {"#WINDOW.2.NAME_MOJI_MIN=0", 1, &w.nameMojiMin, {1}},
      {"#WINDOW.2.NAME_MOJI_MIN=2147483647", 1, &w.nameMojiMin, {kMsgWinMaxMojiCnt}},
      {"#WINDOW.2.NOVELBACK=-2147483648,2147483647,2147483647,-2147483648",
       1,
       w.novelBack,
       {-kGameexeCoordLimit, kGameexeCoordLimit, kGameexeCoordLimit, -kGameexeCoordLimit}},
      {"#WINDOW.2.NAME_WAKU_SETNO=64", 1, &w.nameWakuSetNo, {-1}},
      {"#WINDOW.2.WAKU_SETNO=-5", 1, &w.wakuSetNo, {-1}},
      {"#WINDOW.2.WAKU_SETNO=0", 1, &w.wakuSetNo, {0}},
      {"#WINDOW.2.WAKU_NO=8", 1, &w.wakuNo, {0}},
      {"#WINDOW.2.WAKU_NO=-1", 1, &w.wakuNo, {0}},
      {"#WINDOW.2.WAKU_NO=7", 1, &w.wakuNo, {7}},
      {"#WINDOW.2.SELCOM_MOJIDARK=300", 1, &w.selComMojiDark, {255}},
      {"#WINDOW.2.SELCOM_MOJIDARK=-3", 1, &w.selComMojiDark, {0}},
      {"#WINDOW.2.INDENT_USE=5", 1, &w.indentUse, {1}},
      {"#WINDOW.2.KINSOKU_USE=0", 1, &w.kinsokuUse, {0}},
      {"#WINDOW.2.ATTR=1,2,3,4,5", 1, w.attr.data(), {1, 2, 3, 4, 5}},
      {"#WINDOW.2.ATTR_MOD=6", 1, &w.attrMod, {6}},
      {"#WINDOW.2.FACE.7=1,2,3", 1, w.face[7].values, {1, 2, 3, 0, 0}},
      {"#WINDOW.2.KEYCUR_MOD=2:10,20", 1, w.keyCurPos, {10, 20}},
      {"#WINDOW.2.KEYCUR_MOD=2:10,20", 1, &w.keyCurMod, {2}},
      // Bad values stop the walk and store nothing.
      {"#WINDOW.2.KEYCUR_MOD=2", 0, &w.keyCurMod, {0}},
      {"#WINDOW.2.KEYCUR_MOD=2:", 0, &w.keyCurMod, {0}},
      {"#WINDOW.2.MOJI_SIZE=x", 0, &w.mojiSize, {24}},
      {"#WINDOW.2.FACE.8=1", 0, w.face[0].values, {0, 0, 0, 0, 1}},
      {"#WINDOW.2.POS=1", 0, w.pos, {8, 8}},
  });
}

// The anchors agree with the two low bits of the mode, bit 0 for x and bit 1 for y: mode 2 gives
// 0, 1 and mode 3 gives 1, 1. Mode -1 has both bits set and so also gives 1, 1.
TEST_F(GameexeWindowsTest, PositionModeSetsTheAnchors) {
  struct Anchors {
    int mode, x, y;
  };
  const Anchors cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {-1, 1, 1}};
  for (const Anchors& c : cases) {
    SCOPED_TRACE(c.mode);
    // Modes 3 and -1 expect the same anchors, so without a reset the last case could pass on what
    // the one before it left.
    GameexeResetWindows(640, 480);
    EXPECT_EQ(test::ParseGameexeText("#WINDOW.2.POS=" + std::to_string(c.mode) + ":30,40"), 1);
    EXPECT_EQ(window_.pos[0], 30);
    EXPECT_EQ(window_.pos[1], 40);
    EXPECT_EQ(window_.anchor[0], c.x);
    EXPECT_EQ(window_.anchor[1], c.y);
  }
}

// The value is cut to its low byte and not reduced to 0 or 1: 257 is 0x101 and leaves 1, while 2
// stays 2. The text also shows that several keys may share a line when spaces part them.
TEST_F(GameexeWindowsTest, ButtonUseKeysKeepTheLowByte) {
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.2.EXBTN_3_USE=257 #WINDOW.2.MSGBKLEFT_USE=1\n"
                                   "#WINDOW.2.KOEPLAY_USE=2"),
            1);
  EXPECT_EQ(window_.buttonUse[kWindowButtonExtra0 + 3], 1);
  EXPECT_EQ(window_.buttonUse[kWindowButtonBacklogLeft], 1);
  // The key for the left backlog button must not switch on the plain backlog button as well.
  EXPECT_EQ(window_.buttonUse[kWindowButtonBacklog], 0);
  EXPECT_EQ(window_.buttonUse[kWindowButtonVoiceReplay], 2);
  // The extra buttons are numbered from 0, and 8 is already past the last one, so the key is
  // refused.
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.2.EXBTN_8_USE=1"), 0);
}

// The configured mark depends on the window's number alone and is set even when the rest of the
// key is refused. Window 3 is marked by an unknown key. That key also ends the parse, so window 4
// on the next line keeps its mark of 0 and its default size of 24.
TEST_F(GameexeWindowsTest, AWindowIsConfiguredByAnyKeyEvenABadOne) {
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.1.MOJI_SIZE=10\r\n"
                                   "#WINDOW.3.UNKNOWN=1\r\n"
                                   "#WINDOW.4.MOJI_SIZE=11\r\n"),
            0);
  EXPECT_EQ(config_.msgWin[1].configured, 1);
  EXPECT_EQ(config_.msgWin[1].mojiSize, 10);
  EXPECT_EQ(config_.msgWin[3].configured, 1);
  EXPECT_EQ(config_.msgWin[4].configured, 0);
  EXPECT_EQ(config_.msgWin[4].mojiSize, 24);

  GameexeResetWindows(640, 480);
  // Number 64 is out of range and has no window to mark, whereas `#WINDOW.5` names a valid window
  // and marks it without any key after the number.
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.64.MOJI_SIZE=10"), 0);
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.5"), 0);
  EXPECT_EQ(config_.msgWin[5].configured, 1);
}

// The box for an incomplete KEYCUR_MOD needs both debug mode and an owner window. The first two
// parses each lack one of them and must show nothing; the third has both. The answer is 0 every
// time, because the boxes only report the refusal.
TEST_F(GameexeWindowsTest, CorrectionBoxesForOldKeys) {
  test::HeadlessSession session;
  // This is a reference to the recorded list, so the counts below grow from 2 to 4 as boxes are
  // added. A copy would stay empty.
  const auto& boxes = platform::headless::MessageBoxes();
  const auto main = platform::MessageBoxOwner::kMainWindow;
  const std::string keyCur = "#WINDOW.0.KEYCUR_MOD=1";

  EXPECT_EQ(test::ParseGameexeText(keyCur, main), 0);
  DebugModeFlag = 1;
  EXPECT_EQ(test::ParseGameexeText(keyCur), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(test::ParseGameexeText(keyCur, main), 0);
  ASSERT_EQ(boxes.size(), 2u);  // the correction, then the stop
  EXPECT_EQ(platform::SjisToUtf8(boxes[0].captionSjis), "修正警告");
  EXPECT_EQ(platform::SjisToUtf8(boxes[0].textSjis),
            "Gameexe.ini の設定が変更になりました。\n"
            "メッセージウィンドウの「キー待ちカーソルの表示位置モード」の設定\n\n"
            "　　WINDOW.000.KEYCUR_MOD=0:0,0　　←(:x,y)が追加されました。\n\n"
            "（※一度、最新バージョンの Gameexe.ini をご確認ください。）");

  // The old animation keys are always bad and shown with an owner in any mode.
  DebugModeFlag = 0;
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.0.ANM_TIME=300", main), 0);
  // Only one box is added this time: outside debug mode the correction appears without the stop
  // box after it.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(platform::SjisToUtf8(boxes[2].textSjis),
            "Gameexe.ini の設定が変更になりました。\n"
            "メッセージウィンドウのＯＰＥＮ／ＣＬＯＳＥアニメの設定\n\n"
            "　ＯＰＥＮ／ＣＬＯＳＥそれぞれ個別に設定する事になりました。\n"
            "　　WINDOW.???.OPEN_ANM_TIME\n"
            "　　WINDOW.???.CLOSE_ANM_TIME\n\n"
            "（※一度、最新バージョンの Gameexe.ini をご確認ください。）");
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.0.ANM_MOD=1", main), 0);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[3].textSjis.find("WINDOW.???.CLOSE_ANM_MOD\n"), std::string::npos);
  // Without an owner even the old keys show no box, so the count stays at 4.
  EXPECT_EQ(test::ParseGameexeText("#WINDOW.0.ANM_MOD=1"), 0);
  EXPECT_EQ(boxes.size(), 4u);
}

// AREA stores its two pairs in swapped order: 1,2,3,4 is kept as 3, 4, 1, 2. A box or place takes
// a mode before the colon and its numbers after it.
TEST_F(GameexeWindowsTest, FrameKeys) {
  WindowButtonSet& b = frame_.buttons;
  // Missing numbers become 0 and surplus ones are dropped: MSGBKRIGHT_BOX=2:9 gives 9, 0, 0, 0 and
  // AUTOMODE_POS=3:5,6,7 keeps 5, 6. At least one number is required, so `1:` is refused. The
  // indexes into boxes and places are fixed by button, for instance 2 for MSGBK, 4 for MSGBKRIGHT
  // and 12 for EXBTN_7, and have to stay in step with the parser. A TYPE out of range becomes 0,
  // but a frame number out of range is refused.
  RunCases({
      {"#WAKU.5.TYPE=5", 1, &config_.wakuType[5], {5}},
      {"#WAKU.5.TYPE=9", 1, &config_.wakuType[5], {0}},
      {"#WAKU.5.TYPE=-1", 1, &config_.wakuType[5], {0}},
      {"#WAKU.5.3.AREA=1,2,3,4", 1, frame_.area, {3, 4, 1, 2}},
      {"#WAKU.5.3.REP_MOJI_POS=6,7", 1, frame_.repMojiPos, {6, 7}},
      {"#WAKU.5.3.KOEREPLAYICON_POS=2:7,8", 1, frame_.koeReplayIconPos, {2, 7, 8}},
      {"#WAKU.5.3.MSGBK_BOX=2:1,2,3,4", 1, &b.boxes[2].mode, {2}},
      {"#WAKU.5.3.MSGBK_BOX=2:1,2,3,4", 1, b.boxes[2].rect, {1, 2, 3, 4}},
      {"#WAKU.5.3.MSGBKRIGHT_BOX=2:9", 1, b.boxes[4].rect, {9, 0, 0, 0}},
      {"#WAKU.5.3.EXBTN_7_POS=1:5", 1, &b.places[12].mode, {1}},
      {"#WAKU.5.3.EXBTN_7_POS=1:5", 1, b.places[12].pos, {5, 0}},
      {"#WAKU.5.3.AUTOMODE_POS=3:5,6,7", 1, b.places[14].pos, {5, 6}},
      // A frame or image number beyond the set stops the walk, as do unknown keys and bad forms.
      {"#WAKU.5.8.AREA=1,2,3,4", 0, config_.waku[5][7].area, {0, 0, 0, 0}},
      {"#WAKU.64.TYPE=1", 0, &config_.wakuType[63], {0}},
      {"#WAKU.5.3.AREA=", 0, frame_.area, {0, 0, 0, 0}},
      {"#WAKU.5.3.MOVE_BOX=1", 0, b.boxes[0].rect, {0, 0, 0, 0}},
      {"#WAKU.5.3.MOVE_BOX=1:", 0, &b.boxes[0].mode, {0}},
      {"#WAKU.5.3.MOVE_SIZE=1", 0, frame_.area, {0, 0, 0, 0}},
  });
}

// Image names must stand in quotes. The named buttons keep theirs in images under a fixed slot,
// the extra buttons in extraImages by button and then by image, so EXBTN_7_BTN.6 lands in [7][6].
TEST_F(GameexeWindowsTest, FrameAndSystemButtonImages) {
  EXPECT_EQ(test::ParseGameexeText("#WAKU.5.3.NAME=\"frame\" #WAKU.5.3.BTN=\"buttons\"\n"
                                   "#WAKU.5.3.READJUMP_ON_BTN=\"on\"\n"
                                   "#WAKU.5.3.EXBTN_7_BTN.6=\"extra\"\n"
                                   "#SYSBTN.7.NAME=\"panel\" #SYSBTN.7.KOEPLAY_BTN=\"koe\"\n"
                                   "#SYSBTN.7.EXBTN_0_BTN.0=\"" +
                                   std::string(40, 'n') + "\""),
            1);
  EXPECT_STREQ(frame_.name, "frame");
  EXPECT_STREQ(frame_.btn, "buttons");
  EXPECT_STREQ(frame_.buttons.images[6], "on");
  EXPECT_STREQ(frame_.buttons.extraImages[7][6], "extra");
  EXPECT_STREQ(sysBtn_.name, "panel");
  EXPECT_STREQ(sysBtn_.buttons.images[9], "koe");
  // The forty characters are accepted and come back as kImageNameSize - 1, which leaves one place
  // for the terminating zero.
  EXPECT_EQ(std::string(sysBtn_.buttons.extraImages[0][0]).size(), kImageNameSize - 1u);

  // One character more than kGameexeQuotedMax makes the whole string bad, unlike a name that is
  // merely too long for its field.
  const std::string overlong = "#SYSBTN.7.BTN=\"" + std::string(kGameexeQuotedMax + 1, 'n') + "\"";
  // In order: an extra button past the last, an image number past the last, a name without quotes
  // and the overlong string.
  for (const std::string& bad :
       {std::string("#WAKU.5.3.EXBTN_8_BTN.0=\"x\""), std::string("#WAKU.5.3.EXBTN_0_BTN.8=\"x\""),
        std::string("#WAKU.5.3.NAME=x"), overlong}) {
    SCOPED_TRACE(bad.substr(0, 40));
    EXPECT_EQ(test::ParseGameexeText(bad), 0);
  }
}

// The letter before the colon sets the mode, U for 1 and N for 0, where frames take a number.
// Lower case is refused. The general SYSBTN keys are accepted with or without the leading `#`. The
// row for #SYSBTN.8 looks at element 7, the last one, and expects its default position of 1, 0, 0.
TEST_F(GameexeWindowsTest, SystemButtonKeys) {
  WindowButtonSet& b = sysBtn_.buttons;
  RunCases({
      {"SYSBTN_PAT_MOD=3", 1, &config_.sysBtnPatMod, {3}},
      {"#SYSBTN_PAT_NO=4", 1, &config_.sysBtnPatNo, {4}},
      {"SYSBTN_HIDE_USE=1", 1, &config_.sysBtnHideUse, {1}},
      {"#SYSBTN.7.POS=0:3,4", 1, sysBtn_.pos, {0, 3, 4}},
      {"#SYSBTN.7.HIDE_PARAM=1,2,3,300", 1, sysBtn_.hideParam, {1, 2, 3}},
      {"#SYSBTN.7.MOVE_BOX=U:1,2,3,4", 1, &b.boxes[0].mode, {1}},
      {"#SYSBTN.7.MOVE_BOX=U:1,2,3,4", 1, b.boxes[0].rect, {1, 2, 3, 4}},
      {"#SYSBTN.7.MOVE_BOX=N:1,2,3,4", 1, &b.boxes[0].mode, {0}},
      {"#SYSBTN.7.CLEAR_POS=U:5,6", 1, &b.places[1].mode, {1}},
      {"#SYSBTN.7.CLEAR_POS=U:5,6", 1, b.places[1].pos, {5, 6}},
      // Only U and N begin a system button's box or place.
      {"#SYSBTN.7.MOVE_BOX=1:1,2,3,4", 0, b.boxes[0].rect, {0, 0, 0, 0}},
      {"#SYSBTN.7.CLEAR_POS=u:5,6", 0, b.places[1].pos, {0, 0}},
      {"#SYSBTN.8.POS=0:3,4", 0, config_.sysBtn[7].pos, {1, 0, 0}},
  });
  // HIDE_PARAM fills two fields: the first three numbers go to hideParam, which the table checked,
  // and the fourth to hideAlpha, of which the low byte is kept. 300 is 256 + 44, so 44 remains.
  EXPECT_EQ(test::ParseGameexeText("#SYSBTN.7.HIDE_PARAM=1,2,3,300"), 1);
  EXPECT_EQ(sysBtn_.hideAlpha, 300 & 0xFF);
  EXPECT_EQ(test::ParseGameexeText("SYSBTN_HIDE_STR=\"hide\""), 1);
  EXPECT_STREQ(config_.sysBtnHideStr.data(), "hide");
}

}  // namespace
}  // namespace sf
