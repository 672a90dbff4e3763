// The windows of the game's and the engine's state: game information, system information, the
// system command menu, the tone curves and the mouse position.
#include "debugger/state/state_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "debugger/host/debugger_shell.h"
#include "debugger/list_windows_fixture.h"
#include "debugger/state/game_info.h"
#include "graphics/tone_curve.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/waits/waits.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kSystemInfo = 0;
constexpr int kGameInfo = 13;
constexpr int kSysComMenu = 18;
constexpr int kMousePos = 19;
constexpr int kToneCurves = 27;

using test::RowsWritten;
using test::Sj;

// Lets tests replace the debugger's hooks and write a save point, and undoes both. The save-point
// row reads SavePointImage, which is separate from LiveStateBlock.
class StateWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    // Some tests install their own hooks in this global table; without the copy they would stay
    // for the next test.
    keptHooks_ = DebuggerShell;
    ClearSaveStateBlock(SavePointImage);
  }
  void TearDown() override {
    DebuggerShell = keptHooks_;
    ClearSaveStateBlock(SavePointImage);
    // Tests here write into the tables and early sections, so both are rebuilt rather than copied
    // back.
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.early);
    ListWindowsTest::TearDown();
  }

  DebuggerShellHooks keptHooks_{};
};

// The text with each "{n}" replaced by tone curve n's label.
std::string WithToneLabels(const char* utf8) {
  std::string text = Sj(utf8);
  // Handles one brace group per pass, the first one left, until none remains: "ON ({2})" becomes
  // "ON (", the label of curve 2 and ")".
  for (std::size_t open; (open = text.find('{')) != std::string::npos;) {
    const std::size_t close = text.find('}', open);
    char label[32];
    ToneCurveFormatLabel(std::stoi(text.substr(open + 1, close - open - 1)), label, sizeof label);
    text.replace(open, close - open + 1, label);
  }
  return text;
}

TEST_F(StateWindowsTest, GameInformationWritesEveryRowOnceThenOnlyWhatChanged) {
  Open(kGameInfo);
  ASSERT_EQ(RowCount(kGameInfo), 46);
  // Column 0 holds the row's label; Cell without a column number reads the value beside it.
  EXPECT_EQ(Cell(kGameInfo, 45, 0), Sj("フラグ確保数 Ｊ"));
  LiveStateBlock.interpContext.scene = 12;
  LiveStateBlock.interpContext.line = 34;
  // The first refresh has nothing to compare with, so all 46 rows are written, even those whose
  // value is still zero.
  EXPECT_EQ(RowsWritten(Refresh()).size(), 46u);
  EXPECT_EQ(Cell(kGameInfo, 2), "Seen0012 (00034)");
  EXPECT_EQ(Cell(kGameInfo, 43), Sj("未確保"));
  EXPECT_TRUE(Refresh().empty());

  LiveStateBlock.interpContext.line = 35;
  const std::vector<DebugListCellWrite> line = Refresh();
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].text, "Seen0012 (00035)");
  // A load refreshes in full: every row again.
  EXPECT_EQ(RowsWritten(Refresh(1)).size(), 46u);
}

TEST_F(StateWindowsTest, GameInformationRows) {
  SaveStateBlock& b = LiveStateBlock;
  // The first switch marks the call as active, the second is its scene and the third its entry,
  // which gives Seen0007 Z03.
  b.interpreterSwitches[0] = 1;
  b.interpreterSwitches[1] = 7;
  b.interpreterSwitches[2] = 3;
  b.displayUpdateMode = 2;
  b.btnObjGroup.current = 3;
  // The name and tone feed two rows, 26 and 27, which differ in the file name the explanation
  // speaks of.
  std::strcpy(b.lastBgName, "BG001");
  b.lastBgTone = 3;
  // A tone of -1 means none, so the SKY row has no label in brackets.
  b.lastHaikeiTone = -1;
  std::strcpy(b.lastHaikeiName, "SKY");
  // Each pair is a switch and a curve number: pair 1 gives ON with curve 2, pair 2 stays OFF and
  // shows its negative curve as TC:-1, and the untouched pair 0 is OFF with curve 0.
  b.toneCurveAssign[1][0] = 1;
  b.toneCurveAssign[1][1] = 2;
  b.toneCurveAssign[2][1] = -1;
  std::strcpy(b.bgmSoundRequest.current.name, "walk");
  b.bgmSoundRequest.current.playCount = 1;
  CursorAreaAtMouse = -2;
  Open(kGameInfo);
  Refresh();
  // The cells were written by the refresh, so this global can go back before they are compared.
  CursorAreaAtMouse = -1;
  // "{n}" stands for the label of tone curve n, which depends on the loaded curves.
  const struct {
    int row;
    const char* text;
  } kCases[] = {
      {10, "●：コールしています ( Seen0007 Z03 )"},
      {11, "オーナー管理"},
      {12, "バンクモード ( BG / GRP / CHR / WAIP / … )"},
      {24, "-2 ： ＯＦＦ状態です"},
      {25, "３番グループを選択中"},
      {26, "BG001 ({3})　（BG命令のﾌｧｲﾙ名 \" ??? \" の場合）"},
      {27, "BG001 ({3})　（同じﾌｧｲﾙ名でのBG命令は無視します）"},
      {30, "SKY　（HAIKEI命令のﾌｧｲﾙ名 \" ??? \" の場合）"},
      {34, "walk　（※ワンショット再生）"},
      {35, "停止"},
      {38, "OFF ({0})"},
      {39, "ON ({2})"},
      {40, "OFF (TC:-1)"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Cell(kGameInfo, c.row), WithToneLabels(c.text)) << c.row;
}

TEST_F(StateWindowsTest, TheChoicePointModeWarnsWhileSavePointsAreOff) {
  // Both modes start on. Row 4 shows the save-point mode and row 5 the choice-point mode.
  LiveStateBlock.savePointsEnabled = 1;
  LiveStateBlock.autoChoicePointSwitch = 1;
  Open(kGameInfo);
  Refresh();
  EXPECT_EQ(Cell(kGameInfo, 4), Sj("自動設定する　（ﾒｯｾｰｼﾞ ×）　（選択肢 ×）　（JUMP/CALL ×）"));
  EXPECT_EQ(Cell(kGameInfo, 5), Sj("自動設定する"));

  // Only the save-point mode changes; the choice-point row follows it.
  LiveStateBlock.savePointsEnabled = 0;
  // autoChoicePointSwitch is still 1, so row 5 has to be compared by more than its own switch.
  EXPECT_EQ(RowsWritten(Refresh()), (std::vector<int>{4, 5}));
  EXPECT_EQ(Cell(kGameInfo, 5),
            Sj("ｾｰﾌﾞﾎﾟｲﾝﾄが自動設置しない状態では、選択肢ﾎﾟｲﾝﾄも自動設置されない"));
}

TEST_F(StateWindowsTest, ASavePointReadsByItsKind) {
  // Only kind 3 shows the passed text; 0 and 7 name a command. Kinds without a name, including a
  // negative one, read as undefined rather than indexing past the names.
  const struct {
    int kind;
    const char* text;
  } kCases[] = {
      {0, "Seen0012 (00034) ★ SAVEPOINT 命令"},
      {3, "Seen0012 (00034) Hello"},
      {7, "Seen0012 (00034) ★ MULTI_MESSAGE 命令"},
      {9, "Seen0012 (00034) ★ 未定義"},
      {-1, "Seen0012 (00034) ★ 未定義"},
  };
  char text[600];
  for (const auto& c : kCases) {
    FormatSavePointPlace(text, sizeof text, c.kind, 12, 34, "Hello");
    EXPECT_EQ(text, Sj(c.text)) << c.kind;
  }

  // The same formatting reached through the window, with place and kind taken from the save-point
  // image.
  SavePointImage.interpContext.scene = 5;
  SavePointImage.interpContext.line = 6;
  SavePointImage.savePointKind = 9;
  Open(kGameInfo);
  Refresh();
  EXPECT_EQ(Cell(kGameInfo, 3), Sj("Seen0005 (00006) ★ 未定義"));
}

TEST_F(StateWindowsTest, SavedTextsAreShownWithinTheirFields) {
  // A save file's subtitle without its terminator, the save-point text full to its last byte.
  std::memset(LiveStateBlock.gameSubtitle, 'a', sizeof LiveStateBlock.gameSubtitle);
  std::memset(LiveStateBlock.lastBgName, 'b', sizeof LiveStateBlock.lastBgName);
  SavePointImage.savePointKind = 3;
  std::memset(SavePointImage.savePointInfo.text, 'c', sizeof SavePointImage.savePointInfo.text);
  Open(kGameInfo);
  Refresh();
  // Reading stops at the field's 128 bytes, although no terminator is there to end the text.
  EXPECT_EQ(Cell(kGameInfo, 1), std::string(128, 'a'));
  EXPECT_EQ(Cell(kGameInfo, 3), "Seen0000 (00000) " + std::string(513, 'c'));
  // Compares only the 36 name bytes and the space after them, since the tone label that follows
  // depends on the loaded curves.
  EXPECT_EQ(Cell(kGameInfo, 27).substr(0, 37), std::string(36, 'b') + " ");
  // Finding no change requires the comparison with the previous values to stay within the fields
  // as well.
  EXPECT_TRUE(Refresh().empty());
}

TEST_F(StateWindowsTest, FlagBanksAndABackgroundAnimationThatEnds) {
  Open(kGameInfo);
  // Allocated for this test and freed at its end. It fills row 44 and must leave row 43, another
  // bank, unallocated.
  AllocFlagBankI(300);
  HaikeiSlotWork& front = HaikeiWork[0];
  // front refers to the global slot itself, so its old contents are copied here to be put back.
  const HaikeiSlotWork kept = front;
  front.kind = kHaikeiHik;
  front.hik.state = 1;
  front.hik.maxLastStep = 4;
  front.hik.imageCount = 2;
  // 5000 / 1024 is 4.88 and is cut to 4KB.
  front.hik.imageBytes = 5000;
  Refresh();
  EXPECT_EQ(Cell(kGameInfo, 43), Sj("未確保"));
  EXPECT_EQ(Cell(kGameInfo, 44), "300");
  EXPECT_EQ(Cell(kGameInfo, 32), "Step=004 CG=2 (4KB)");
  EXPECT_EQ(Cell(kGameInfo, 33), "Step=000 CG=0 (0KB)");

  // Only the kind changes; the step and image numbers stay in the slot. The row must fall to zeros
  // by the kind and not show those leftovers.
  front.kind = kHaikeiEmpty;
  EXPECT_EQ(RowsWritten(Refresh()), (std::vector<int>{32}));
  EXPECT_EQ(Cell(kGameInfo, 32), "Step=000 CG=0 (0KB)");
  front = kept;
  FreeFlagBankI();
}

TEST_F(StateWindowsTest, SystemInformationMemoryAndState) {
  char text[128];
  // Each size is the number of whole units plus one: 0 bytes gives 1MB and 1KB, and 1048576 bytes
  // gives 1 + 1 = 2MB and 1024 + 1 = 1025KB.
  FormatMemoryUse(text, sizeof text, 0, 3);
  EXPECT_EQ(text, Sj("1MB ( 1KB )  確保個数：3"));
  FormatMemoryUse(text, sizeof text, 1048576, 0);
  EXPECT_EQ(text, Sj("2MB ( 1025KB )  確保個数：0"));

  LiveStateBlock.procState.state = 4;
  Open(kSystemInfo);
  Refresh();
  EXPECT_EQ(Cell(kSystemInfo, 4), Sj("00004：EVENT"));
  EXPECT_EQ(Cell(kSystemInfo, 17), Sj("未確保"));
  // Only the first character is compared, so the rest of this row is left open.
  EXPECT_EQ(Cell(kSystemInfo, 16).substr(0, 1), "0");
  EXPECT_TRUE(Refresh().empty());
}

TEST_F(StateWindowsTest, TheFrameRowCountsTheRefreshesOfASecond) {
  test::VirtualClock clock(1000);
  Open(kSystemInfo);
  // Refresh n comes 40 * (n - 1) ms after the first. Numbers 27 to 30 fall at 1040 to 1160 ms, too
  // early to finish another second, so the count from the 26th is still shown.
  for (int frame = 0; frame < 30; ++frame) {
    Refresh();
    clock.Advance(40);
  }
  // The 26th refresh came 1000 ms after the first.
  EXPECT_EQ(Cell(kSystemInfo, 0), "26");
}

// The conditions in the order in which the row tests them: enable comes from the configuration,
// user from the d3dUse hook and the last three from d3dState.
struct D3dCase {
  int enable, user, loaded, created, drawing;
  const char* text;
};
// Kept at namespace scope so that the hooks, lambdas without captures, can read the current case.
D3dCase d3dNow{};

TEST_F(StateWindowsTest, TheDirect3DRowTakesTheFirstConditionThatHolds) {
  // The second case has all the later conditions set and still reports the user setting, which
  // shows that an earlier condition wins.
  const D3dCase kCases[] = {
      {0, 0, 0, 0, 0, "機能が無効です（Gameexe.ini #D3D_ENABLE=0）"},
      {1, 0, 1, 1, 1, "ユーザー設定が無効になっています"},
      {1, 1, 0, 0, 0, "まだ読み込まれていません"},
      {1, 1, 1, 0, 0, "使用できません（初期化に失敗しました）"},
      {1, 1, 1, 1, 0, "使用していません"},
      {1, 1, 1, 1, 1, "使用しています"},
  };
  DebuggerShell.d3dUse = [] { return d3dNow.user; };
  DebuggerShell.d3dState = [](DebugD3dState* out) {
    *out = {d3dNow.loaded, d3dNow.created, d3dNow.drawing};
  };
  Open(kSystemInfo);
  for (const D3dCase& c : kCases) {
    d3dNow = c;
    Gameexe.early.d3dEnable = c.enable;
    Refresh();
    EXPECT_EQ(Cell(kSystemInfo, 21), Sj(c.text));
  }
}

TEST_F(StateWindowsTest, TheSystemCommandMenuShowsConfiguredEffectiveAndLiveStates) {
  constexpr int kCommand = 20;  // the text colour-coding switch
  // The configured state goes to column 1, where 2 reads as G. The live state is a separate value,
  // shown as a mark in column 2 and as a word in column 3.
  Gameexe.tables.sysComItem[kCommand].state = 2;
  LiveStateBlock.sysComState[kCommand] = 1;
  LiveStateBlock.sysComUse = 1;
  LiveStateBlock.sysComState[17] = 7;  // outside 0..2: left as it is
  Open(kSysComMenu);
  ASSERT_EQ(RowCount(kSysComMenu), 41);
  EXPECT_EQ(Cell(kSysComMenu, 0, 0), Sj("システムコマンドメニュー"));
  EXPECT_EQ(Cell(kSysComMenu, 1, 0), Sj("━━━━━━━━━━━━"));
  Refresh();
  // Two heading rows and four light separators come before it: 20 + 2 + 4 = 26.
  constexpr int kRow = 26;  // 20 follows the fourth light separator
  EXPECT_EQ(Cell(kSysComMenu, kRow, 0).substr(0, 6), "020 : ");
  EXPECT_EQ(Row(kSysComMenu, kRow),
            (std::vector<std::string>{Cell(kSysComMenu, kRow, 0), "G", Sj("○ 選択可能"), "ON"}));
  EXPECT_EQ(Cell(kSysComMenu, kRow + 1, 3), "");
  EXPECT_EQ(Cell(kSysComMenu, 0, 2), Sj("○：使用可能"));
  EXPECT_EQ(Cell(kSysComMenu, 1, 1), "");

  // Only the live state changes, so the mark and the word must follow it without any change to the
  // configuration.
  LiveStateBlock.sysComState[kCommand] = 2;
  Refresh();
  EXPECT_EQ(Cell(kSysComMenu, kRow, 2), Sj("× グレー表示"));
  EXPECT_EQ(Cell(kSysComMenu, kRow, 3), "GRAY");
}

TEST_F(StateWindowsTest, TheToneCurveWindowHasARowPerObject) {
  // Five fixed rows come before the objects, so object n is in row 5 + n and 32 objects give 37
  // rows.
  Gameexe.tables.objectMax = 32;
  LiveStateBlock.objToneCurveSet[3] = 1;
  // 0x10002 is 65538. The label is asked for with the whole number, so cutting it to 16 bits,
  // which would give curve 2, would not match.
  LiveStateBlock.objToneCurve[3] = 0x10002;
  // A negative curve number is shown as -1 whatever its value.
  LiveStateBlock.objToneCurve[4] = -5;
  Open(kToneCurves);
  ASSERT_EQ(RowCount(kToneCurves), 37);
  EXPECT_EQ(Cell(kToneCurves, 5, 0), "OBJ 000");
  EXPECT_EQ(Cell(kToneCurves, 36, 0), "OBJ 031");
  Refresh();
  EXPECT_EQ(Cell(kToneCurves, 8), WithToneLabels("ON ({65538})"));
  EXPECT_EQ(Cell(kToneCurves, 9), "OFF (TC:-1)");
  LiveStateBlock.objToneCurveSet[3] = 0;
  EXPECT_EQ(RowsWritten(Refresh()), (std::vector<int>{8}));
}

// The mouse as the hook reports it; tests change it between refreshes to move the pointer or
// release a button.
DebugMouseButtons mouseNow{};

TEST_F(StateWindowsTest, TheLeftDistanceFollowsTheMouseWhileHeldAndThenStays) {
  DebuggerShell.mouseButtons = [](DebugMouseButtons* out) { *out = mouseNow; };
  mouseNow = {};
  mouseNow.mouseX = 100;
  mouseNow.mouseY = 50;
  // The pointer starts on the press point, so the first distance is 0, 0.
  mouseNow.pressX[0] = 100;
  mouseNow.pressY[0] = 50;
  mouseNow.held[0] = 1;
  Open(kMousePos);
  ASSERT_EQ(RowCount(kMousePos), 7);
  Refresh();
  EXPECT_EQ(Cell(kMousePos, 3), "0, 0");
  mouseNow.mouseX = 80;
  mouseNow.mouseY = 70;
  // While the button is held, the distance is the pointer minus the press point: 80 - 100 = -20
  // and 70 - 50 = 20. Only the position and this distance change.
  EXPECT_EQ(RowsWritten(Refresh()), (std::vector<int>{0, 3}));
  EXPECT_EQ(Cell(kMousePos, 3), "-20, 20");

  mouseNow.held[0] = 0;
  // The release point differs from the pointer at 80, 70, so the expected -10, 10 can only come
  // from release minus press.
  mouseNow.releaseX[0] = 90;
  mouseNow.releaseY[0] = 60;
  Refresh();
  // Moving on after the release must leave the distance as it was.
  mouseNow.mouseX = 300;
  Refresh();
  EXPECT_EQ(Cell(kMousePos, 2), "90, 60");
  EXPECT_EQ(Cell(kMousePos, 3), "-10, 10");
  EXPECT_EQ(Cell(kMousePos, 6), "0, 0");
}

}  // namespace
}  // namespace sf
