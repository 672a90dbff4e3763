// Button choices: slots laid out from the set's positions, each button's look from the choice
// wait's hovered and pressed item, the choice cursor beside the hovered button, the missing-file
// report and the record kept across a special call.
#include "text/sel_btn.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {
namespace {

// "ファイルエラー" and "■FileErr：ボタン選択肢用のファイルが見つかりません。"
const std::string kFileErrorCaption =
    "\x83t\x83@\x83"
    "C\x83\x8B\x83G\x83\x89\x81[";
const std::string kMissingHeadline =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83{\x83^\x83\x93\x91I\x91\xF0\x8E\x88\x97p\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";

constexpr int kCellW = 80, kCellH = 30;
constexpr int kCursor = 3;

// What the buttons read of the interpreter, as each test sets it.
struct Interp {
  int wait = 1;  // 1 SEL, 2 the decision, 0 neither
  int hovered = -1;
  int pressed = -1;
  int putAway = 0;
  int backlog = 0;
  int distance = 0;
  int textChoiceWindow = -1;
} interp;

void InstallInterp() {
  MsgWinEngine.btnChoiceWait = [] { return interp.wait; };
  MsgWinEngine.selHoveredPressed = [](int* hovered, int* pressed) {
    *hovered = interp.hovered;
    *pressed = interp.pressed;
  };
  MsgWinEngine.windowsPutAway = [] { return interp.putAway; };
  MsgWinEngine.inBacklog = [] { return interp.backlog; };
  MsgWinEngine.backlogDistance = [] { return interp.distance; };
  MsgWinEngine.activeSelWindow = [] { return interp.textChoiceWindow; };
}

class SelBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    PackCloseAll();
    G00FsInit();
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    for (SelBtnConfig& config : Gameexe.choices.selBtn) config = SelBtnConfig{};
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    MsgWinHiddenFlag = 0;
    ResetMsgWinHooks();
    interp = Interp{};
    InstallInterp();
    HideSelCursor();
    ResetSelBtnRecord(SelBtnLive);
    ResetSelBtnRecord(SelBtnKept);
    folder_.AddFile("G00/btn.g00", test::G00PatternsFile(4, kCellW, kCellH, 0xFF406080u));
    boxesBefore_ = platform::headless::MessageBoxes().size();
  }
  void TearDown() override {
    FreeSelBtnRecord(SelBtnLive);
    FreeSelBtnRecord(SelBtnKept);
    HideSelCursor();
    FreeTextCursors();
    Gameexe.program.textCursors = {};
    EXPECT_EQ(G00FsCountUsed(), 0);
    G00FsFreeAll();
    PackCloseAll();
    for (SelBtnConfig& config : Gameexe.choices.selBtn) config = SelBtnConfig{};
    ResetMsgWinHooks();
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    MemReportLeaks();
  }

  static SelBtnConfig& Config(int set = 0) { return Gameexe.choices.selBtn[set]; }
  static void WithImage(int set = 0) { StrCopy(Config(set).name, "btn", kImageNameSize); }
  // Slots of one choice, a text each (null leaves the slot as a blank line leaves it).
  static void Build(int x, int y, const std::vector<const char*>& texts, int kind = 0) {
    FreeSelBtnRecord(SelBtnLive);
    ConfigureSelBtn(0, x, y);
    for (int slot = 0; slot < static_cast<int>(texts.size()); ++slot) {
      if (texts[slot] != nullptr) SetUpSelBtnSlot(slot, -2, kind, texts[slot], slot, 7);
    }
    LayoutSelBtns();
  }
  static const SelBtnButton& Button(int slot) { return SelBtnLive.buttons[slot]; }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    const auto& boxes = platform::headless::MessageBoxes();
    for (size_t i = boxesBefore_; i < boxes.size(); ++i) {
      if (boxes[i].captionSjis == kFileErrorCaption) texts.push_back(boxes[i].textSjis);
    }
    return texts;
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
  size_t boxesBefore_ = 0;
};

// The set's BASEPOS, REPPOS, CENTERING, MOJIPOSREP (two each) and MOJIPOSMOD.
using SetValues = std::array<int, 9>;
SetValues Set(int bx, int by, int rx, int ry, int cx, int cy, int px, int py, int mod) {
  return {bx, by, rx, ry, cx, cy, px, py, mod};
}

TEST_F(SelBtnTest, SlotsAreLaidOutFromTheSetsPositions) {
  struct Case {
    const char* name;
    bool cell;
    SetValues set;
    int x, y;           // the position the command gave; -1, -1 the set's
    const char* texts;  // one slot per character, "_" a blank line
    int slot;
    int x1, y1;  // where the slot's rectangle starts
  };
  const Case cases[] = {
      {"a blank line puts the next item two steps on", false, Set(100, 50, 0, 40, 0, 0, 6, 4, 0),
       -1, -1, "a_b", 2, 106, 134},
      {"CENTERING x ignores BASEPOS x", true, Set(300, 20, 0, 40, 1, 0, 0, 0, 0), -1, -1, "ab", 1,
       (640 - kCellW) / 2, 60},
      {"a group as wide as the screen stays at 0", true, Set(300, 20, 600, 0, 1, 0, 0, 0, 0), -1,
       -1, "ab", 0, 0, 20},
      {"a position from the command is not centred", true, Set(300, 20, 0, 40, 1, 1, 0, 0, 0), 10,
       20, "a", 0, 10, 20},
      {"MOJIPOSMOD 1 centres the caption in the cell", true, Set(0, 0, 0, 0, 0, 0, 10, 0, 1), -1,
       -1, "a", 0, 0, 0},
      {"MOJIPOSMOD 2 sets it against the right", true, Set(0, 0, 0, 0, 0, 0, 10, 0, 2), -1, -1, "a",
       0, 0, 0},
      {"MOJIPOSMOD 2 with a caption wider than the cell", true, Set(0, 0, 0, 0, 0, 0, 10, 0, 2), -1,
       -1, "W", 0, 0, 0},
      {"MOJIPOSMOD 2 without a cell turns MOJIPOSREP x", false, Set(100, 50, 0, 0, 0, 0, 6, 4, 2),
       -1, -1, "a", 0, 94, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelBtnConfig& config = Config();
    config = SelBtnConfig{};
    if (c.cell) WithImage();
    const SetValues& v = c.set;
    config.basePos[0] = v[0];
    config.basePos[1] = v[1];
    config.repPos[0] = v[2];
    config.repPos[1] = v[3];
    config.centering[0] = v[4];
    config.centering[1] = v[5];
    config.mojiPosRep[0] = v[6];
    config.mojiPosRep[1] = v[7];
    config.mojiPosMod = v[8];
    // "W" stands for a caption wider than the cell.
    std::vector<std::string> texts;
    for (const char* t = c.texts; *t != '\0'; ++t) {
      texts.push_back(*t == 'W' ? "abcdefghijklmnop" : std::string(1, *t));
    }
    std::vector<const char*> slots;
    for (const std::string& text : texts) slots.push_back(text == "_" ? nullptr : text.c_str());
    Build(c.x, c.y, slots);
    const SelBtnButton& button = Button(c.slot);
    ASSERT_GT(button.width, 0);
    EXPECT_EQ(button.rect[0], c.x1);
    EXPECT_EQ(button.rect[1], c.y1);
    EXPECT_EQ(button.rect[2] - button.rect[0] + 1, c.cell ? kCellW : button.width);
    if (c.cell) {
      EXPECT_EQ(button.rect[3] - button.rect[1] + 1, kCellH);
    }
    // The caption's place in the cell: centred or against the right of the cell less
    // MOJIPOSREP x (negative for a wide caption); without a cell, at its start.
    const int room = kCellW - v[6];
    int captionX = 0;
    if (c.cell && v[8] == 1) captionX = (room - button.width) / 2;
    if (c.cell && v[8] == 2) captionX = room - button.width;
    EXPECT_EQ(button.captionX, captionX);
    if (c.texts[0] == 'W') {
      EXPECT_LT(button.captionX, 0);
    }
  }
  // The blank slot of the first case has no rectangle and no number.
  Config() = SelBtnConfig{};
  Build(-1, -1, {"a", nullptr, "b"});
  EXPECT_EQ(Button(1).number, -1);
  EXPECT_EQ(Button(1).rect[2], 0);
  EXPECT_EQ(Button(2).y, 0);
}

// The look of one button by the wait's state, the hovered and pressed items, its kind and the
// backlog: pattern, offset, alpha and brightness of the image, and the caption's colour.
TEST_F(SelBtnTest, EachButtonLooksAsItsStateSays) {
  WithImage();
  SelBtnConfig& config = Config();
  config.basePos[0] = 100;
  config.basePos[1] = 200;
  config.mojiSelectCol = 5;
  config.mojiDark = 40;
  const int looks[4][5] = {
      {0, 0, 0, 255, 0}, {1, 2, 3, 200, 10}, {2, 4, 5, 128, -20}, {3, 0, 0, 100, -30}};
  for (int state = 0; state < 4; ++state) {
    for (int i = 0; i < 5; ++i) config.states[state].values[i] = looks[state][i];
  }
  struct Case {
    const char* name;
    int wait, hovered, pressed, kind, putAway, hidden, backlog, distance;
    int shown;
    int state;  // the look expected; -1 the dimmed backlog look
  };
  const Case cases[] = {
      {"hovered", 1, 0, -1, 0, 0, 0, 0, 0, 1, kSelBtnSelect},
      {"hovered and pressed", 1, 0, 0, 0, 0, 0, 0, 0, 1, kSelBtnPush},
      {"hovered while another is pressed", 1, 0, 1, 0, 0, 0, 0, 0, 1, kSelBtnNormal},
      {"hovered outside the wait", 0, 0, -1, 0, 0, 0, 0, 0, 1, kSelBtnNormal},
      {"not selectable", 1, 0, -1, 1, 0, 0, 0, 0, 1, kSelBtnDontSel},
      {"backlog at distance 0", 0, 0, -1, 0, 0, 0, 1, 0, 1, -1},
      {"backlog at distance 1", 0, 0, -1, 0, 0, 0, 1, 1, 0, 0},
      {"windows put away", 1, 0, -1, 0, 1, 0, 0, 0, 0, 0},
      {"under the hide flag", 1, 0, -1, 0, 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(-1, -1, {"a"}, c.kind);
    StartSelBtnOpenCloseAnime(0, 1, 0);
    interp = {c.wait, c.hovered, c.pressed, c.putAway, c.backlog, c.distance, -1};
    MsgWinHiddenFlag = c.hidden;
    UpdateSelBtn();
    MsgWinHiddenFlag = 0;
    const SelBtnButton& button = Button(0);
    EXPECT_EQ(button.imageDisp.show, c.shown);
    EXPECT_EQ(button.captionDisp.show, c.shown);
    if (c.shown == 0) continue;
    const int* look = looks[c.state < 0 ? 0 : c.state];
    const DisplayParams& image = button.imageDisp;
    const DisplayParams& caption = button.captionDisp;
    EXPECT_EQ(image.pattern, look[0]);
    EXPECT_EQ(image.x, 100 + look[1]);
    EXPECT_EQ(image.y, 200 + look[2]);
    EXPECT_EQ(caption.x, 100 + look[1]);
    if (c.state < 0) {
      EXPECT_EQ(image.brightness, -50);
      EXPECT_EQ(image.alpha, 255);
      EXPECT_EQ(caption.alpha, 255);
      EXPECT_EQ(caption.brightness, 0);
      EXPECT_EQ(caption.colourAmount, 255);
      EXPECT_EQ(caption.colourR, Gameexe.tables.colorTable[254].component[0]);
      continue;
    }
    EXPECT_EQ(image.brightness, look[4]);
    EXPECT_EQ(image.alpha, look[3]);
    EXPECT_EQ(caption.alpha, look[3]);
    const bool hovered = c.state == kSelBtnSelect || c.state == kSelBtnPush;
    EXPECT_EQ(caption.colourAmount, hovered ? 255 : 0);
    if (hovered) {
      EXPECT_EQ(caption.colourG, Gameexe.tables.colorTable[5].component[1]);
    }
    EXPECT_EQ(caption.brightness, (hovered ? 0 : -40) + look[4]);
  }
}

// The choice cursor beside the hovered button: its own, the record's for -2, none when that is
// negative; at SELECTCURSORNO's offset and the state's.
TEST_F(SelBtnTest, TheChoiceCursorSitsBesideTheHoveredButton) {
  folder_.AddFile("G00/cur.g00", test::G00PatternsFile(1, 8, 8, 0xFFFF0000u));
  for (int n : {kCursor, kCursor + 1}) {
    TextCursorSetting& cursor = Gameexe.program.textCursors[n];
    StrCopy(cursor.name, "cur", kDataFileNameSize);
    cursor.frameCount = 1;
    cursor.width = cursor.height = 8;
  }
  LoadTextCursors();
  WithImage();
  SelBtnConfig& config = Config();
  config.basePos[0] = 100;
  config.basePos[1] = 200;
  config.selectCursorNo[1] = -12;
  config.selectCursorNo[2] = 5;
  config.states[kSelBtnSelect].values[1] = 2;
  config.states[kSelBtnSelect].values[2] = 3;
  struct Case {
    int buttonCursor, recordCursor, expected;
  };
  for (const Case& c : {Case{kCursor, -2, kCursor}, Case{-2, kCursor + 1, kCursor + 1},
                        Case{-2, -2, -2}, Case{-1, kCursor, -2}}) {
    SCOPED_TRACE(c.buttonCursor);
    FreeSelBtnRecord(SelBtnLive);
    ConfigureSelBtn(0, -1, -1);
    SetUpSelBtnSlot(0, c.buttonCursor, 0, "a", 0, 7);
    LayoutSelBtns();
    SelBtnLive.cursorNo = c.recordCursor;
    StartSelBtnOpenCloseAnime(0, 1, 0);
    interp.hovered = 0;
    UpdateSelBtn();
    EXPECT_EQ(SelCursor.image, c.expected);
    EXPECT_EQ(SelBtnPlacedSelCursor(), c.expected >= 0 ? 1 : 0);
    if (c.expected < 0) continue;
    EXPECT_EQ(SelCursor.window, -1);
    EXPECT_EQ(SelCursor.disp.x, 100 - 12 + 2);
    EXPECT_EQ(SelCursor.disp.y, 200 + 5 + 3);
  }
  // A text choice in a window keeps the cursor to itself.
  interp.textChoiceWindow = 0;
  UpdateSelBtn();
  EXPECT_EQ(SelBtnPlacedSelCursor(), 0);
}

// A missing NAME is reported once per set and run; the buttons then take their captions'
// rectangles.
TEST_F(SelBtnTest, AMissingImageIsReportedOncePerSet) {
  StrCopy(Config().name, "gone", kImageNameSize);
  StrCopy(Config(1).name, "gone", kImageNameSize);
  char name[kImageNameSize] = {};
  EXPECT_EQ(CheckSelBtnNameFile(0, name), 0);
  EXPECT_STREQ(name, "gone");
  EXPECT_EQ(CheckSelBtnBackFile(0, nullptr), 2);
  for (int round = 0; round < 2; ++round) Build(-1, -1, {"a", "b"});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("#SELBTN.000.NAME=\"gone\""), std::string::npos);
  EXPECT_EQ(SelBtnLive.imageSlot, -1);
  EXPECT_EQ(Button(1).rect[2] - Button(1).rect[0] + 1, Button(1).width);

  // In debug mode the report goes to the debug log instead of a box, once as well.
  DebugModeFlag = 1;
  FreeSelBtnRecord(SelBtnLive);
  ConfigureSelBtn(1, -1, -1);
  const int written = DebugMsgRing.writePosition;
  const DebugMsgEntry& entry =
      DebugMsgRing.entries[(written + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  EXPECT_EQ(std::string(entry.message.Text()), kMissingHeadline);
  EXPECT_EQ(std::string(entry.comment.Text()), "\x81@#SELBTN.001.NAME=\"gone\"");
  FreeSelBtnRecord(SelBtnLive);
  ConfigureSelBtn(1, -1, -1);
  EXPECT_EQ(DebugMsgRing.writePosition, written);
  EXPECT_EQ(Boxes().size(), 1u);
}

// A special call keeps a copy that owns its own texts and renders its captions again when put
// back; nothing of either record outlives the round trip.
TEST_F(SelBtnTest, ASpecialCallRoundTripLeavesNoBlockBehind) {
  WithImage();
  const int blocks = MemReadStats().liveCount;
  Build(-1, -1, {"a", "b"});
  StartSelBtnOpenCloseAnime(0, 1, 0);
  SetAsideSelBtnRecord();
  FreeSelBtn();
  EXPECT_EQ(SelBtnLive.set, -1);
  ASSERT_EQ(SelBtnKept.set, 0);
  EXPECT_EQ(SelBtnKept.buttons[0].image.data, nullptr);
  EXPECT_STREQ(SelBtnKept.buttons[1].text.As<const char>(), "b");
  // A choice inside the call uses the live record.
  Build(-1, -1, {"c"});
  PutBackSelBtnRecord();
  EXPECT_EQ(SelBtnKept.set, -1);
  ASSERT_EQ(SelBtnLive.set, 0);
  EXPECT_EQ(Button(0).image.data, nullptr);
  UpdateSelBtn();
  EXPECT_NE(Button(0).image.data, nullptr);
  EXPECT_EQ(Button(0).captionDisp.show, 1);
  EXPECT_STREQ(Button(1).text.As<const char>(), "b");
  FreeSelBtn();
  EXPECT_EQ(MemReadStats().liveCount, blocks);
}

// Slots outside 0..15 are ignored, and an empty text gets neither caption nor rectangle.
TEST_F(SelBtnTest, SlotsOutsideTheTableAndEmptyCaptionsAreIgnored) {
  ConfigureSelBtn(0, -1, -1);
  const int blocks = MemReadStats().liveCount;
  SetUpSelBtnSlot(-1, -2, 0, "a", 0, 0);
  SetUpSelBtnSlot(16, -2, 0, "a", 0, 0);
  EXPECT_EQ(MemReadStats().liveCount, blocks);
  SetUpSelBtnSlot(0, -2, 0, "", 4, 0);
  LayoutSelBtns();
  EXPECT_EQ(Button(0).number, 4);
  EXPECT_EQ(Button(0).image.data, nullptr);
  EXPECT_EQ(Button(0).rect[2], 0);
  EXPECT_EQ(FindSelBtnSlot(4), 0);
  EXPECT_EQ(FindSelBtnSlot(-1), -1);
}

}  // namespace
}  // namespace sf
