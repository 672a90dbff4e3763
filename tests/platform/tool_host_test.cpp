#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "platform/tool_ui.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/dialog_fixtures.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

// A debug window: a three-column list of 1,000 rows, two buttons, an edit and an image.
DialogSpec DebugWindow(int windowId) {
  DialogSpec spec;
  spec.captionSjis = Utf8ToSjis("汎用デバッグウィンドウ");
  spec.resizable = true;
  spec.minWidth = 200;
  spec.minHeight = 150;
  spec.rect = {40, 30, 400, 300};
  spec.tool.inHost = true;
  spec.tool.windowId = windowId;
  DialogControl list = test::DialogControlOf(20274, DialogControlKind::kListView);
  list.listView.columns = {{"a", 40}, {"b", 80}, {"c", 120}};
  list.listView.rowCount = 1000;
  list.listView.cellSource = [](int row, int column) {
    return std::to_string(row) + ":" + std::to_string(column);
  };
  DialogControl image = test::DialogControlOf(30, DialogControlKind::kImage);
  image.imageWidth = 8;
  image.imageHeight = 4;
  image.image.assign(32, 0xFF000000u);
  spec.controls = {list, test::DialogControlOf(20203, DialogControlKind::kPushButton, "フィルタ"),
                   test::DialogControlOf(20204, DialogControlKind::kPushButton, "消去"),
                   test::DialogControlOf(40, DialogControlKind::kEdit), image};
  return spec;
}

headless::ToolAction WindowAction(int windowId, headless::DialogStepKind kind, Rect rect,
                                  int edge = 0) {
  headless::ToolAction action;
  action.poll = 1;
  action.windowId = windowId;
  action.step.kind = kind;
  action.step.rect = rect;
  action.step.value = edge;
  return action;
}

TEST(ToolHost, OpensBesideTheMainWindowAndRecordsItsWindowsWhole) {
  test::HeadlessSession session(640, 480, "Game");
  headless::SetDesktopSize(2560, 1440);
  MoveMainWindow(0, 0);
  EXPECT_FALSE(IsToolHostOpen());
  const ModelessHandle window = OpenModelessDialog(DebugWindow(316), nullptr);
  ASSERT_NE(window, 0);
  ASSERT_TRUE(IsToolHostOpen());
  const Rect host = ToolHostScreenRect();
  EXPECT_EQ(host.x, 640);
  EXPECT_EQ(host.width, 2560 - 640);
  EXPECT_EQ(headless::ToolHost().titleSjis, std::string("Game") + kToolHostTitleMark);
  // The game's own modeless checks leave the host's windows alone.
  EXPECT_FALSE(IsPointOverModelessDialog({50, 40}));

  const std::vector<DialogSpec> windows = headless::ToolWindows();
  ASSERT_EQ(windows.size(), 1u);
  const ListViewData& rows = windows[0].controls[0].listView;
  ASSERT_EQ(rows.rows.size(), 1000u);
  EXPECT_EQ(rows.rows[999], (std::vector<std::string>{"999:0", "999:1", "999:2"}));

  // The player's close of the host is its own event, never the game's close.
  headless::RequestToolHostClose();
  const std::vector<Event> events = session.NextPoll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::kToolHostClose);
  CloseToolHost();
  EXPECT_FALSE(IsToolHostOpen());
  EXPECT_EQ(ModelessDialogSpec(window), nullptr);
  EXPECT_EQ(headless::ToolHost().closes, 1);
}

// The host never covers the game and leaves it where it stands: on the side with its least width,
// else on the wider side where that holds the host's windows; only where neither does the game
// moves to the left edge and the host takes the rest, and a screen too narrow for that has the
// host over it.
TEST(ToolHost, OpensBesideTheGameWhereverTheGameStands) {
  struct Case {
    int desktopWidth, gameX;
    int hostX, hostWidth, gameXAfter;
  };
  const Case cases[] = {
      {2560, 0, 640, 1920, 0},      // room on the right
      {2560, 1800, 0, 1800, 1800},  // room on the left only
      {1920, 640, 1280, 640, 640},  // centred on a wide screen: the host beside it
      {1920, 700, 0, 700, 700},     // the left side the wider
      {1280, 320, 640, 640, 0},     // centred on a small screen: the game moves aside
      {1024, 192, 640, 384, 0},     //
      {800, 80, 0, 1024, 80},       // no room at all: over the screen, the game left alone
  };
  for (const Case& c : cases) {
    test::HeadlessSession session(640, 480, "Game");
    headless::SetDesktopSize(c.desktopWidth, 1024);
    MoveMainWindow(c.gameX, 100);
    ASSERT_TRUE(OpenToolHost());
    const Rect host = ToolHostScreenRect();
    const std::string label = std::to_string(c.desktopWidth) + " at " + std::to_string(c.gameX);
    EXPECT_EQ(host.x, c.hostX) << label;
    EXPECT_EQ(host.width, c.hostWidth) << label;
    EXPECT_EQ(GetMainWindowPosition().x, c.gameXAfter) << label;
    CloseToolHost();
  }
}

TEST(ToolHost, AMoveOrSizeIsProposedToTheHandlerWhichMayAnswerAnother) {
  test::HeadlessSession session;
  test::HeardDialogEvents heard;
  std::vector<Rect> proposed;
  const DialogChange snap = [&](DialogSpec& dialog, const DialogEvent& event) {
    heard.events.push_back(event);
    // Snaps a window dragged near the host's left edge to it.
    if (event.kind == DialogEventKind::kMoving && event.rect.x < 6) dialog.rect.x = 0;
  };
  const ModelessHandle window = OpenModelessDialog(DebugWindow(316), snap);
  using K = headless::DialogStepKind;
  headless::ScheduleToolAction(WindowAction(316, K::kMoveWindow, {5, 50, 400, 300}));
  headless::ScheduleToolAction(
      WindowAction(316, K::kSizeWindow, {0, 50, 100, 100}, kSizingBottomRight));
  headless::ScheduleToolAction(WindowAction(316, K::kMoveWindow, {-5000, 90000, 400, 300}));
  session.NextPoll();
  ASSERT_EQ(heard.events.size(), 3u);
  EXPECT_EQ(heard.events[0].kind, DialogEventKind::kMoving);
  EXPECT_EQ(heard.events[0].rect.x, 5);
  EXPECT_EQ(heard.events[1].kind, DialogEventKind::kSizing);
  EXPECT_EQ(heard.events[1].edge, kSizingBottomRight);
  // Sizing below the least size proposes the least size.
  EXPECT_EQ(heard.events[1].rect.width, 200);
  EXPECT_EQ(heard.events[1].rect.height, 150);
  // A rectangle far outside comes back with its caption inside the host.
  const Rect rect = ModelessDialogRect(window);
  const WindowSize host = ToolHostClientSize();
  EXPECT_GT(rect.x + rect.width, 0);
  EXPECT_GE(rect.y, 0);
  EXPECT_LE(rect.y + headless::kToolCaptionPixels, host.height);
  EXPECT_TRUE(headless::PendingToolActions().empty());
}

TEST(ToolHost, StepsWaitForTheirWindowAndBadOnesAreRefused) {
  test::HeadlessSession session;
  session.Script(
      "1 tool 318 20203 press\n1 tool 316 20274 dblclick 5\n1 tool 316 20274 click 1000\n");
  test::HeardDialogEvents heard;
  OpenModelessDialog(DebugWindow(316), heard.Handler());
  session.NextPoll();
  int doubleClicks = 0;
  for (const DialogEvent& event : heard.events) {
    if (event.kind == DialogEventKind::kDoubleClick && event.row == 5) ++doubleClicks;
  }
  EXPECT_EQ(doubleClicks, 1);
  const std::vector<headless::ToolAction>& pending = headless::PendingToolActions();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].windowId, 318);  // no such window drawn: it waits
  EXPECT_TRUE(pending[0].refusal.empty());
  EXPECT_NE(pending[1].refusal.find("row 1000"), std::string::npos);

  // The window appears: the waiting step reaches it.
  test::HeardDialogEvents later;
  OpenModelessDialog(DebugWindow(318), later.Handler());
  session.NextPoll();
  ASSERT_EQ(later.events.size(), 1u);
  EXPECT_EQ(later.events[0].kind, DialogEventKind::kPressed);
  EXPECT_EQ(headless::PendingToolActions().size(), 1u);
}

TEST(ToolHost, AModalDialogInTheHostOpensItAndEndsByTheToolkitsRule) {
  test::HeadlessSession session;
  DialogSpec dialog = DebugWindow(0);
  EXPECT_EQ(RunModalDialog(&dialog, nullptr), DialogEnd::kCancel);
  EXPECT_TRUE(IsToolHostOpen());
  dialog.closable = false;
  dialog.defaultButton = 20203;
  test::HeardDialogEvents heard;
  EXPECT_EQ(RunModalDialog(&dialog, heard.Handler()), DialogEnd::kOk);
  EXPECT_EQ(dialog.result, 20203);
  ASSERT_EQ(heard.events.size(), 1u);
  EXPECT_EQ(headless::Dialogs().size(), 2u);
}

TEST(ToolHost, TheToolLineReadsItsWindowControlAndStep) {
  std::vector<headless::ScriptedEvent> lines;
  std::string error;
  ASSERT_TRUE(headless::ParseInputScript(
      "4 tool 316 20274 select 3 shift\n5 tool 316 0 size 1 2 300 200 8\n", &lines, &error))
      << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, headless::ScriptedKind::kTool);
  EXPECT_EQ(lines[0].windowId, 316);
  ASSERT_EQ(lines[0].steps.size(), 1u);
  EXPECT_EQ(lines[0].steps[0].id, 20274);
  EXPECT_EQ(lines[0].steps[0].row, 3);
  EXPECT_EQ(lines[1].steps[0].kind, headless::DialogStepKind::kSizeWindow);
  EXPECT_EQ(lines[1].steps[0].value, 8);
  for (const char* bad : {"1 tool 316", "1 tool 316 20274", "1 tool 316 0 size 1 2 3 4 9",
                          "1 tool 316 1 press; press"}) {
    std::vector<headless::ScriptedEvent> parsed;
    EXPECT_FALSE(headless::ParseInputScript(bad, &parsed, &error)) << bad;
  }
}

// The host is presented only when a shown window has something new or the player acted on it:
// nothing while nothing changes, a present at the poll after a change of what a window shows, and
// none for what it does not show.
TEST(ToolHost, PresentsOnlyAtTheFrameAfterAShownWindowChanged) {
  test::HeadlessSession session(640, 480, "Game");
  DialogSpec spec = DebugWindow(316);
  // Rows kept in the window, as the debugger writes them, 20 of them in view.
  ListViewData& rows = spec.controls[0].listView;
  rows.cellSource = nullptr;
  rows.rows.assign(1000, std::vector<std::string>(3));
  rows.rowsThatFit = 20;
  const ModelessHandle window = OpenModelessDialog(spec, nullptr);
  ASSERT_NE(window, 0);
  DialogSpec& shown = *ModelessDialogSpec(window);
  auto presentsOver = [&](int polls) {
    const int before = headless::ToolHost().presents;
    for (int i = 0; i < polls; ++i) session.NextPoll();
    return headless::ToolHost().presents - before;
  };
  EXPECT_GT(presentsOver(10), 0) << "the new window";
  EXPECT_EQ(presentsOver(100), 0) << "nothing changed";

  struct Case {
    const char* what;
    void (*change)(DialogSpec&);
    bool presented;
  };
  const Case cases[] = {
      {"a cell in view", [](DialogSpec& d) { d.controls[0].listView.rows[3][1] = "7"; }, true},
      {"a row out of view", [](DialogSpec& d) { d.controls[0].listView.rows[900][1] = "7"; },
       false},
      {"a row's state", [](DialogSpec& d) { d.controls[0].listView.rowStates.assign(1000, 0); },
       false},
      {"a row selected", [](DialogSpec& d) { d.controls[0].listView.rowStates[5] = kRowSelected; },
       true},
      {"a button's caption", [](DialogSpec& d) { d.controls[1].textSjis = "x"; }, true},
      {"a new picture", [](DialogSpec& d) { ++d.controls[4].imageChanges; }, true},
      {"the list scrolled to the changed row", [](DialogSpec& d) { d.controls[0].topIndex = 890; },
       true},
      {"the same again", [](DialogSpec& d) { d.controls[0].topIndex = 890; }, false},
      {"a check of its menu",
       [](DialogSpec& d) {
         MenuItem item;
         item.checked = true;
         d.tool.menu = {item};
       },
       true},
  };
  for (const Case& c : cases) {
    c.change(shown);
    EXPECT_EQ(presentsOver(1), c.presented ? 1 : 0) << c.what;
    presentsOver(10);
  }
  // The player's step on the window, and a window hidden.
  headless::ScheduleToolAction(
      WindowAction(316, headless::DialogStepKind::kMoveWindow, {60, 40, 400, 300}));
  EXPECT_GT(presentsOver(2), 0) << "moved by the player";
  presentsOver(10);
  ShowModelessDialog(window, false);
  EXPECT_EQ(presentsOver(1), 1) << "hidden";
  presentsOver(10);
  EXPECT_EQ(presentsOver(100), 0) << "nothing shown changed";
  CloseToolHost();
}

}  // namespace
}  // namespace sf::platform
