/*
 * Tests the source debugger window, which shows the script line the interpreter has reached and
 * can hold the game there. The fixture writes three 40-line scene sources into a temporary folder
 * and points the debugger's source path at it. Tests then play both sides: they set the
 * interpreter's scene and line and call the per-line hook, and they send the window events for
 * buttons, tabs, mouse, keys and scrolling. Results are read from globals: the hold and break
 * flags, the tab records, the view and the options in the system save. Those globals outlive a
 * test, so setup and teardown reset them.
 */
#include "debugger/source/source_debugger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/input.h"
#include "platform/tool_ui.h"
#include "platform/ui.h"
#include "shell/engine_hooks.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

constexpr int kSlot = kDebugWindowSlotSource;
constexpr int kBreak = 20051;
constexpr int kNext = 20437;
constexpr int kAutoTrace = 20495;
constexpr int kTabBar = 20451;
constexpr int kView = 20449;
constexpr int kScrollBar = 20452;

class SourceDebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    // The whole record is kept because the tests change the debugger path and options inside it;
    // teardown puts it back.
    kept_ = SystemSave;
    // With the placements reset, the next opening counts as the first one and writes the default
    // options.
    ResetDebugWindowPlacements();
    std::memset(SystemSave.debugPaths[0], 0, kDebugPathSize);
    FormatString(SystemSave.debugPaths[0], kDebugPathSize, "%s", org_.Path().c_str());
    SystemSave.sourceDebuggerOptions = {};
    DebugModeFlag = 1;
    SpecialCallActive = 0;
    SourceDebuggerHold = SourceDebuggerBreakRequested = SourceDebuggerForceShow = 0;
    std::string three;
    // Each source has 40 lines, enough for the view to scroll, and the same text serves all three
    // scenes.
    for (int line = 1; line <= 40; ++line) three += "line " + std::to_string(line) + "\r\n";
    for (int scene : {1, 2, 3}) {
      char name[32];
      // The scene number is padded to four digits, so scene 1 is read from Seen0001.org.
      FormatString(name, "Seen%04d.org", scene);
      org_.AddFile(name, three);
    }
  }
  void TearDown() override {
    // The windows are closed while the test's system save and source folder are still in place;
    // the flags and the save are reset afterwards.
    CloseAllDebugWindows();
    DrawDebugWindows();
    SourceDebuggerHold = SourceDebuggerBreakRequested = SourceDebuggerForceShow = 0;
    DebugModeFlag = 0;
    LiveStateBlock.interpContext.scene = LiveStateBlock.interpContext.line = 0;
    SystemSave = kept_;
  }

  static void Open() {
    // This call toggles, so the window must be closed beforehand; on an open one it would close it
    // and the check below would fail.
    ToggleDebugWindow(kSlot);
    ASSERT_NE(IsDebugWindowOpen(kSlot), 0);
  }
  static int Send(DebugWindowMsg message, int control, int code = 0) {
    DebugWindowEvent event;
    event.message = message;
    event.control = control;
    event.code = code;
    return SourceDebuggerProc(kSlot, event);
  }
  static void Press(int control) {
    if (platform::DialogControl* box =
            platform::FindDialogControl(*DebugWindowSpec(kSlot), control)) {
      // A check-style button such as Break changes its own value before it reports the click, so
      // the helper flips it first. Plain push buttons just send the command.
      if (box->kind == platform::DialogControlKind::kPushCheck) box->value ^= 1;
    }
    Send(DebugWindowMsg::kCommand, control, kBnClicked);
  }
  static void ChooseTab(int tab) {
    // The tab bar's value is moved before the notification, as a real tab control has already
    // changed its selection when it reports it.
    platform::FindDialogControl(*DebugWindowSpec(kSlot), kTabBar)->value = tab;
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kNotify;
    event.control = kTabBar;
    event.code = kTcnSelChange;
    event.position = tab;
    SourceDebuggerProc(kSlot, event);
  }
  // The interpreter reaches a line marker: the per-line hook's call.
  static int Line(int scene, int line) {
    LiveStateBlock.interpContext.scene = scene;
    LiveStateBlock.interpContext.line = line;
    // The argument 0 stands for a call from the interpreter, which may hold; 1 is a refresh from
    // the window, which never does. The result is 1 when the line was shown.
    return ShowSourceDebuggerLine(0);
  }
  static std::vector<int> TabScenes() {
    std::vector<int> scenes;
    // Unused records at the end have scene -1 and are trimmed off, so the result covers the tabs
    // in use, newest first.
    for (const SourceTabRecord& tab : SourceDebuggerState.tabs) scenes.push_back(tab.scene);
    while (!scenes.empty() && scenes.back() == -1) scenes.pop_back();
    return scenes;
  }

  // Members are built in this order and destroyed in reverse, so the session exists before the
  // folder and outlasts it.
  test::HeadlessSession session_;
  test::GameFolder org_;
  SystemSaveRecord kept_;
};

TEST_F(SourceDebuggerTest, FirstOpeningWritesTheDefaultsAndTheFontSetsTheLineHeight) {
  // Values unlike the defaults, so the checks below prove that the first opening overwrites them.
  SystemSave.sourceDebuggerOptions = {1, 1, 20, 1};
  Open();
  // A reference, not a copy: the font size check after the menu command reads the updated option
  // through it.
  const SourceDebuggerOptions& options = SystemSave.sourceDebuggerOptions;
  EXPECT_EQ(options.autoTrace, 0);
  EXPECT_EQ(options.clickAdvances, 0);
  EXPECT_EQ(options.fontSize, 12);
  EXPECT_EQ(options.tabHistoryMode, 0);
  // The line height is the font size plus 2, so 12 gives 14 and the 24 chosen below gives 26.
  EXPECT_EQ(SourceView.lineHeight, 14);
  const platform::DialogControl* tabs =
      platform::FindDialogControl(*DebugWindowSpec(kSlot), kTabBar);
  EXPECT_EQ(tabs->itemsSjis, std::vector<std::string>(10, "????"));
  Send(DebugWindowMsg::kMenu, 0, 10103);
  EXPECT_EQ(options.fontSize, 24);
  EXPECT_EQ(SourceView.lineHeight, 26);
  EXPECT_TRUE(platform::FindMenuItem(DebugWindowSpec(kSlot)->tool.menu, 10103)->checked);
  EXPECT_FALSE(platform::FindMenuItem(DebugWindowSpec(kSlot)->tool.menu, 10097)->checked);

  // Stored options are checked when the system save is read.
  SystemSaveRecord read = SystemSave;
  // Each value is outside what its option accepts, and each falls back to its default by itself.
  // The check works on a copy, so the live options stay as they are.
  read.sourceDebuggerOptions = {2, -1, 13, 5};
  SanitizeDebuggerSystemSave(read);
  EXPECT_EQ(read.sourceDebuggerOptions.autoTrace, 0);
  EXPECT_EQ(read.sourceDebuggerOptions.clickAdvances, 0);
  EXPECT_EQ(read.sourceDebuggerOptions.fontSize, 12);
  EXPECT_EQ(read.sourceDebuggerOptions.tabHistoryMode, 0);
}

TEST_F(SourceDebuggerTest, BreakHoldsEachLineOnceAndNextLetsItGo) {
  Open();
  Press(kBreak);
  EXPECT_EQ(SourceDebuggerBreakRequested, 1);
  struct Step {
    int scene;
    int line;
    int shown;
    int held;
  };
  const Step steps[] = {
      {1, 1, 1, 1},
      {1, 2, 1, 1},
      {1, 2, 0, 0},  // a loop within one line is not held again
      {1, 3, 1, 1},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Line(step.scene, step.line), step.shown) << step.line;
    EXPECT_EQ(SourceDebuggerHold, step.held) << step.line;
    Press(kNext);
    EXPECT_EQ(SourceDebuggerHold, 0);
  }
  EXPECT_EQ(SourceDebuggerState.shown, (SourcePosition{1, 3}));
  EXPECT_EQ(SourceView.paintedCurrent, (SourcePosition{1, 3}));

  // Break off ends a hold; a refresh from the window never holds.
  Line(1, 4);
  ASSERT_EQ(SourceDebuggerHold, 1);
  Press(kBreak);
  EXPECT_EQ(SourceDebuggerHold, 0);
  Press(kBreak);
  // The line is set directly and the refresh called with 1, so Break is on and the line is new,
  // yet no hold may follow.
  LiveStateBlock.interpContext.line = 5;
  EXPECT_EQ(ShowSourceDebuggerLine(1), 1);
  EXPECT_EQ(SourceDebuggerHold, 0);

  // Nothing is shown or held while a special call runs.
  SpecialCallActive = 1;
  EXPECT_EQ(Line(1, 6), 0);
  EXPECT_EQ(SourceDebuggerHold, 0);
  // Cleared here because teardown doesn't reset this flag.
  SpecialCallActive = 0;
}

TEST_F(SourceDebuggerTest, AutoTraceFollowsWithoutHoldingAndAHistoryTabLetsTheGameRun) {
  Open();
  Press(kAutoTrace);
  EXPECT_EQ(SystemSave.sourceDebuggerOptions.autoTrace, 1);
  for (int line = 1; line <= 3; ++line) {
    EXPECT_EQ(Line(1, line), 1);
    EXPECT_EQ(SourceDebuggerHold, 0);
  }
  // Auto trace goes off and Break on, so the next line would be held if the current tab were
  // showing.
  Press(kAutoTrace);
  Press(kBreak);
  ChooseTab(3);
  EXPECT_EQ(Line(1, 4), 0);
  EXPECT_EQ(SourceDebuggerHold, 0);
  ChooseTab(0);
  EXPECT_EQ(SourceDebuggerState.shown, (SourcePosition{1, 4}));
  EXPECT_EQ(SourceDebuggerHold, 0);
}

TEST_F(SourceDebuggerTest, TheHistoryModesAndASelectionThatMovesWithItsScene) {
  struct Case {
    int mode;
    std::vector<int> tabs;
    SourcePosition tab0Selected;
  };
  const Case cases[] = {
      {0, {1, 2, 1}, {}}, {1, {1, 2}, {1, 5}},  // the scene's history tab gives its selection back
  };
  for (const Case& c : cases) {
    ResetDebugWindowPlacements();
    Open();
    // Set after opening, because the first opening after a placement reset writes the default mode
    // 0 over it.
    SystemSave.sourceDebuggerOptions.tabHistoryMode = c.mode;
    LiveStateBlock.interpContext.scene = 1;
    LiveStateBlock.interpContext.line = 9;
    Press(kAutoTrace);
    Line(1, 10);
    // A press on the view selects the line under it.
    DebugWindowEvent press;
    press.message = DebugWindowMsg::kMouse;
    press.control = kView;
    press.code = static_cast<int>(platform::ImageMouse::kLeftDown);
    press.y = (5 - SourceView.lastTop) * SourceView.lineHeight + 3;
    SourceDebuggerProc(kSlot, press);
    EXPECT_EQ(SourceDebuggerState.tabs[0].selected, (SourcePosition{1, 5}));
    Line(2, 3);
    EXPECT_EQ(SourceDebuggerState.tabs[1].selected, (SourcePosition{1, 5})) << c.mode;
    EXPECT_EQ(SourceDebuggerState.tabs[1].exit, (SourcePosition{1, 10})) << c.mode;
    Line(1, 11);
    EXPECT_EQ(TabScenes(), c.tabs) << c.mode;
    EXPECT_EQ(SourceDebuggerState.tabs[0].selected, c.tab0Selected) << c.mode;
    const platform::DialogControl* bar =
        platform::FindDialogControl(*DebugWindowSpec(kSlot), kTabBar);
    EXPECT_EQ(bar->itemsSjis[1], "0002");
    // Closes the window, so that the next pass can open it again with fresh defaults.
    ToggleDebugWindow(kSlot);
  }
}

TEST_F(SourceDebuggerTest, TheScrollBarKeysAndWheelMoveTheTopWithinItsRange) {
  Open();
  Press(kAutoTrace);
  Line(1, 20);
  const platform::DialogControl* bar =
      platform::FindDialogControl(*DebugWindowSpec(kSlot), kScrollBar);
  // The highest top a scroll bar with a page size can reach: a range of 1 to 40 with a page of 10
  // would end at 31, where the last page is filled.
  const int last = bar->maximum - bar->page + 1;
  const int start = SourceView.lastTop;
  struct Step {
    DebugWindowMsg message;
    int control;
    int code;  // scroll code, key or wheel delta
    int top;
  };
  // The steps build on each other: down one, up one, a full wheel notch of three lines down, then
  // a small turn that still moves three lines back. Home and End reach the limits, and a further
  // step in the same direction must stay there. Keys go to different buttons, so scrolling doesn't
  // depend on which one has the focus.
  const Step steps[] = {
      {DebugWindowMsg::kVScroll, kScrollBar, platform::kSbLineDown, start + 1},
      {DebugWindowMsg::kKey, kNext, platform::kVkUp, start},
      {DebugWindowMsg::kWheel, kView, -120, start + 3},
      {DebugWindowMsg::kWheel, kView, 40, start},  // less than a notch is one notch
      {DebugWindowMsg::kKey, kBreak, platform::kVkHome, bar->minimum},
      {DebugWindowMsg::kVScroll, kScrollBar, platform::kSbLineUp, bar->minimum},
      {DebugWindowMsg::kKey, kAutoTrace, platform::kVkEnd, last},
      {DebugWindowMsg::kVScroll, kScrollBar, platform::kSbPageDown, last},
  };
  for (const Step& step : steps) {
    DebugWindowEvent event;
    event.message = step.message;
    event.control = step.control;
    // Code, key and delta all get the same number, so one table column serves scroll, key and
    // wheel events alike.
    event.code = step.code;
    event.key = step.code;
    event.delta = step.code;
    SourceDebuggerProc(kSlot, event);
    EXPECT_EQ(SourceDebuggerState.tabs[0].top, step.top) << step.code;
    EXPECT_EQ(SourceView.lastTop, step.top) << step.code;
  }
}

TEST_F(SourceDebuggerTest, F3OpensTheWindowAndBreaksAndAClosedWindowLeavesTheHold) {
  LiveStateBlock.interpContext.scene = 1;
  LiveStateBlock.interpContext.line = 1;
  ToggleSourceDebuggerBreak();
  ASSERT_NE(IsDebugWindowOpen(kSlot), 0);
  EXPECT_EQ(SourceDebuggerBreakRequested, 1);
  EXPECT_EQ(SourceDebuggerState.shown, (SourcePosition{1, 1}));
  // Opening by F3 shows the current line without holding it; the hold begins with the next line
  // the interpreter reaches.
  EXPECT_EQ(SourceDebuggerHold, 0);
  EXPECT_EQ(Line(1, 2), 1);
  EXPECT_EQ(SourceDebuggerHold, 1);
  CloseDebugWindow(kSlot, 0);
  EXPECT_EQ(SourceDebuggerHold, 1);
  // Closing leaves the hold in place, so the test releases it by hand before trying F3 again.
  SourceDebuggerHold = 0;
  // F3 on the closed window opens it and breaks; once more turns Break off.
  ToggleSourceDebuggerBreak();
  EXPECT_EQ(SourceDebuggerBreakRequested, 1);
  ToggleSourceDebuggerBreak();
  EXPECT_EQ(SourceDebuggerBreakRequested, 0);
  EXPECT_EQ(SourceDebuggerHold, 0);
}

// The window's controls lie inside its client area (below its caption and menu bar), apart from
// one another, and each button's caption fits it in the dialogs' font, Break's longer one too.
TEST_F(SourceDebuggerTest, TheControlsLieApartInsideTheWindowAndTheirCaptionsFit) {
  Open();
  // The second pass presses Break, because its caption is then longer and has to fit the same
  // button.
  for (int breakOn : {0, 1}) {
    if (breakOn != 0) Press(kBreak);
    const platform::DialogSpec& spec = *DebugWindowSpec(kSlot);
    const int clientHeight =
        spec.rect.height - kDebugCaptionPixels - platform::ToolWindowMenuBarPixels();
    // Holds the controls already checked in this pass, so each pair is compared once. The pointers
    // stay good as long as the window's control list isn't changed during the loop.
    std::vector<const platform::DialogControl*> drawn;
    for (const platform::DialogControl& control : spec.controls) {
      if (!control.visible || control.kind == platform::DialogControlKind::kStatusGrip) continue;
      const platform::Rect& r = control.rect;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= spec.rect.width &&
                  r.y + r.height <= clientHeight)
          << control.id;
      if (control.kind == platform::DialogControlKind::kPushButton ||
          control.kind == platform::DialogControlKind::kPushCheck) {
        EXPECT_TRUE(platform::DialogCaptionFits(control)) << control.id << " break " << breakOn;
      }
      for (const platform::DialogControl* other : drawn) {
        const platform::Rect& o = other->rect;
        // Two rectangles are apart when one ends at or before the other's start, across or down.
        // Touching edges are allowed: a control at x 0 with width 10 may sit next to one at x 10.
        EXPECT_TRUE(r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height ||
                    o.y >= r.y + r.height)
            << control.id << " over " << other->id;
      }
      drawn.push_back(&control);
    }
  }
}

}  // namespace
}  // namespace sf
