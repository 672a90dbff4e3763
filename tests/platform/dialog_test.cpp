/*
 * Runs dialogs, menus, text fields and the tool host in two ways. Headless, queued answers take
 * the user's place and the opened dialogs are recorded. Under Xvfb, the fixture opens a real
 * window, limits the frames a dialog draws so that a modal loop ends without a user, and captures
 * stderr so that anything printed fails the test. There the modal dialogs run their own loop,
 * while modeless ones, text fields and the menu bar are drawn when a frame is presented.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "platform/text_encoding.h"
#include "platform/text_fields.h"
#include "platform/tool_ui.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/dialog_fixtures.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

// A list, two radios of one group, a check box and the two buttons.
DialogSpec SmallDialog() {
  DialogSpec dialog;
  dialog.captionSjis = Utf8ToSjis("フォント設定");
  DialogControl list = test::DialogControlOf(10, DialogControlKind::kList, "");
  list.itemsSjis = {"IPAGothic", "IPAMincho"};
  dialog.controls = {list,
                     test::DialogControlOf(20, DialogControlKind::kRadio, "影なし", 1),
                     test::DialogControlOf(21, DialogControlKind::kRadio, "影あり"),
                     test::DialogControlOf(30, DialogControlKind::kCheck, "太字"),
                     test::DialogControlOf(1, DialogControlKind::kButton, "OK"),
                     test::DialogControlOf(2, DialogControlKind::kButton, "キャンセル")};
  // Radio 20 starts as the chosen one of its group; the focus starts on the cancel button.
  dialog.focusId = 2;
  return dialog;
}

TEST(DialogHost, QueuedAnswersReachTheCaller) {
  test::HeadlessSession session;
  // Answers are used in the order queued; each pair is a control's id and its new value.
  headless::QueueDialogAnswer({DialogEnd::kOk, {{10, 1}, {21, 1}}});
  headless::QueueDialogAnswer({DialogEnd::kCancel, {}});

  DialogSpec dialog = SmallDialog();
  std::vector<int> heard;
  const DialogChange note = [&](DialogSpec&, const DialogEvent& event) {
    heard.push_back(event.id);
  };
  EXPECT_EQ(RunModalDialog(&dialog, note), DialogEnd::kOk);
  EXPECT_EQ(FindDialogControl(dialog, 10)->value, 1);
  // Choosing a radio clears the rest of its group.
  EXPECT_EQ(FindDialogControl(dialog, 20)->value, 0);
  EXPECT_EQ(FindDialogControl(dialog, 21)->value, 1);
  // Clearing radio 20 is a side effect of choosing 21 and is not reported as a change of its own.
  EXPECT_EQ(heard, (std::vector<int>{10, 21}));

  DialogSpec second = SmallDialog();
  EXPECT_EQ(RunModalDialog(&second, note), DialogEnd::kCancel);
  EXPECT_EQ(FindDialogControl(second, 20)->value, 1);
  // Without an answer a dialog ends as cancelled.
  EXPECT_EQ(RunModalDialog(&second, note), DialogEnd::kCancel);

  ASSERT_EQ(headless::Dialogs().size(), 3u);
  EXPECT_EQ(headless::Dialogs()[0].captionSjis, Utf8ToSjis("フォント設定"));
  // The record shows the dialog as it was opened, before the answer: 21 is still 0 here though it
  // ended as 1. The cast serves a lookup that takes a non-const reference.
  EXPECT_EQ(FindDialogControl(const_cast<DialogSpec&>(headless::Dialogs()[0]), 21)->value, 0);
}

// Runs on the real back end under Xvfb only (the xvfb-run test of CMakeLists.txt sets
// SUNFABLE_XVFB_TEST); elsewhere it is skipped. Each test opens its window; dialogs and menus
// draw one frame.
class DialogXvfb : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here keeps the body from running, but TearDown still runs, so it makes the same
    // test before touching the window or the capture.
    if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
    ForceBackend(Backend::kSdl);
    ASSERT_TRUE(CreateMainWindow(640, 480, "dialog test"));
    ShowMainWindow(true);
    LimitDialogFrames(1);
    // Begun last, so that output from opening the window is not counted.
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) return;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    LimitDialogFrames(0);
    DestroyMainWindow();
    ForceBackend(Backend::kHeadless);
  }

  // Presents a grey picture of the window's size, which draws the toolkit's layer over it.
  static void PresentGrey() {
    std::vector<std::uint8_t> pixels(640 * 480 * 4, 0x80);
    const FrameView frame{pixels.data(), 640, 480, 640 * 4};
    const Rect whole{0, 0, 640, 480};
    EXPECT_TRUE(PresentFrame(frame, std::span<const Rect>(&whole, 1)));
  }
};

// Every control kind in one dialog.
DialogSpec EveryKindDialog(int* asked) {
  DialogSpec dialog = SmallDialog();
  dialog.resizable = true;
  dialog.minWidth = 300;
  dialog.minHeight = 200;
  DialogControl preview = test::DialogControlOf(40, DialogControlKind::kImage, "");
  preview.imageWidth = 64;
  preview.imageHeight = 16;
  preview.image.assign(64 * 16, 0xFF336699u);
  DialogControl slider = test::DialogControlOf(41, DialogControlKind::kSlider, "", 3);
  slider.tickStep = 2;
  // The copy keeps the tick step and the value 3; only the id and the placing differ.
  DialogControl vertical = slider;
  vertical.id = 42;
  vertical.vertical = true;
  vertical.sameLine = true;
  DialogControl edit = test::DialogControlOf(43, DialogControlKind::kEdit, "名前");
  edit.limit = 12;
  edit.widthChars = 6;
  DialogControl list = test::DialogControlOf(44, DialogControlKind::kListView, "");
  list.listView.columns = {{Utf8ToSjis("番号"), 60}, {Utf8ToSjis("内容"), 200}};
  list.listView.rowCount = 2000;
  list.listView.checkBoxes = true;
  list.listView.gridLines = true;
  // Counts each cell the list asks for through a pointer to the caller's counter, which must
  // outlive every copy of this dialog.
  list.listView.cellSource = [asked](int row, int column) {
    ++*asked;
    return std::to_string(row * 10 + column);
  };
  DialogControl tabs = test::DialogControlOf(46, DialogControlKind::kTabBar, "");
  tabs.itemsSjis = {Utf8ToSjis("一般"), Utf8ToSjis("詳細")};
  DialogControl scroll = test::DialogControlOf(47, DialogControlKind::kScrollBar, "");
  scroll.maximum = 50;
  DialogControl placed =
      test::DialogControlOf(51, DialogControlKind::kPushButton, "■□★☆○●×〇─━→≫※◆");
  placed.rect = {8, 400, 200, 24};
  // Put before the small dialog's controls; ids 39 and 38 open and close the group around the
  // image, the sliders and the edit.
  dialog.controls.insert(
      dialog.controls.begin(),
      {test::DialogControlOf(39, DialogControlKind::kGroupBox, "表示"), preview, slider, vertical,
       edit, test::DialogControlOf(38, DialogControlKind::kGroupEnd, ""), list,
       test::DialogControlOf(45, DialogControlKind::kStatic, "一行目\nｶﾀｶﾅ"), tabs, scroll,
       test::DialogControlOf(48, DialogControlKind::kUpDown, "", 4),
       test::DialogControlOf(49, DialogControlKind::kPushCheck, "固定", 1),
       test::DialogControlOf(50, DialogControlKind::kStatusGrip, ""), placed});
  return dialog;
}

TEST_F(DialogXvfb, OneFrameOfEveryControlKindDrawsAndAsksOnlyForTheRowsShown) {
  int asked = 0;
  DialogSpec dialog = EveryKindDialog(&asked);
  // A new window measures itself in its first frame and shows in the second.
  LimitDialogFrames(2);
  EXPECT_EQ(RunModalDialog(&dialog, nullptr), DialogEnd::kCancel);
  EXPECT_GT(asked, 0);
  // Fewer than 120 calls, two columns of 60 rows, over both frames together; asking for all the
  // rows once would take 4,000.
  EXPECT_LT(asked, 2 * 60);  // the rows that fit, not 2,000
  // The run writes back the dialog's rectangle and the count of rows that fit.
  EXPECT_FALSE(dialog.rect.Empty());
  EXPECT_GT(FindDialogControl(dialog, 44)->listView.rowsThatFit, 0);
}

TEST_F(DialogXvfb, TwoDialogsBuildTheFontAtlasOnceForTheRun) {
  DialogSpec first = SmallDialog();
  DialogSpec second = SmallDialog();
  RunModalDialog(&first, nullptr);
  RunModalDialog(&second, nullptr);
  // Also across the main windows of earlier tests, and for the host's context.
  EXPECT_EQ(DialogFontBuilds(), 1);
}

TEST_F(DialogXvfb, APopupAMenuBarAndAModelessDialogDrawOverTheFrame) {
  MenuItem sub;
  sub.captionSjis = Utf8ToSjis("設定");
  MenuItem leaf;
  leaf.id = 21;
  leaf.captionSjis = Utf8ToSjis("音量");
  leaf.checked = true;
  sub.children = {leaf};
  // Nothing is chosen before the frame limit ends the menu, so the answer is 0.
  EXPECT_EQ(ShowPopupMenu({sub, leaf}, {100, 100}), 0);

  SetMenuBar({sub});
  EXPECT_GT(MenuBarHeight(), 0);
  DialogSpec spec = SmallDialog();
  // This returns at once; the dialog is drawn by the presents below and stays until it is closed.
  const ModelessHandle handle = OpenModelessDialog(spec, nullptr);
  ASSERT_NE(handle, 0);
  PresentGrey();
  PumpEvents();
  Event event;
  while (PollEvent(&event)) {
  }
  // A second frame is needed because a new window only measures itself in its first.
  PresentGrey();
  EXPECT_FALSE(ModelessDialogRect(handle).Empty());
  CloseModelessDialog(handle);
  RemoveMenuBar();
}

TEST_F(DialogXvfb, TextFieldsDrawOverTheFrameAndTheEditFollowsTheFocus) {
  TextFieldSpec spec;
  spec.rect = {100, 100, 200, 24};
  spec.fontPixels = 20;
  spec.backColour = 0x182870;
  spec.textColour = 0xFFFFFF;
  spec.limit = 256;
  ASSERT_TRUE(CreateTextField(50001, spec));
  spec.rect.y = 140;
  spec.fontPixels = 6;
  ASSERT_TRUE(CreateTextField(50002, spec));
  SetTextFieldText(50001, Utf8ToSjis("テスト"));
  SetInputMethodOpen(true);
  FocusTextField(50001);
  PresentGrey();
  PresentGrey();
  FocusTextField(50002);
  PresentGrey();
  // A modal dialog over them draws them disabled behind it.
  DialogSpec dialog = SmallDialog();
  RunModalDialog(&dialog, nullptr);
  FocusTextField(0);
  SetInputMethodOpen(false);
  PresentGrey();
  EXPECT_EQ(TextFieldText(50001), Utf8ToSjis("テスト"));
  DestroyTextField(50001);
  DestroyTextField(50002);
  // One frame more is drawn with both fields gone; a complaint on stderr would fail the test in
  // TearDown.
  PresentGrey();
}

TEST_F(DialogXvfb, TheHostOpensBesideTheMainWindowAndDrawsItsWindows) {
  int asked = 0;
  DialogSpec list = EveryKindDialog(&asked);
  list.tool.inHost = true;
  list.tool.windowId = 316;
  list.captionSjis = Utf8ToSjis("汎用デバッグウィンドウ");
  list.rect = {10, 10, 600, 500};
  DialogSpec flags = SmallDialog();
  flags.tool.inHost = true;
  flags.tool.windowId = 319;
  flags.tool.smallCaption = true;
  flags.captionSjis = Utf8ToSjis("フラグ");
  flags.tool.menu = {MenuItem{}};
  flags.tool.menu[0].id = 1;
  flags.tool.menu[0].captionSjis = Utf8ToSjis("検索");
  const ModelessHandle first = OpenModelessDialog(list, nullptr);
  const ModelessHandle second = OpenModelessDialog(flags, nullptr);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  ASSERT_TRUE(IsToolHostOpen());
  // Beside the game on the display: neither covers the other.
  const Rect host = ToolHostScreenRect();
  const Point game = GetMainWindowPosition();
  // The host lies wholly right of the 640-pixel game window, or ends at or before its left edge.
  EXPECT_TRUE(host.x >= game.x + 640 || host.x + host.width <= game.x)
      << host.x << " " << host.width << " " << game.x;
  EXPECT_GE(host.height, kToolHostMinHeight);
  for (int frame = 0; frame < 4; ++frame) {
    PresentGrey();
    PumpEvents();
    Event event;
    while (PollEvent(&event)) {
    }
  }
  EXPECT_GT(asked, 0);
  // Four frames of two columns and at most 60 rows: fewer than 480 calls.
  EXPECT_LT(asked, 4 * 2 * 60);
  DialogSpec modal = SmallDialog();
  modal.tool.inHost = true;
  // The modal dialog is a new window as well and needs its measuring frame first.
  LimitDialogFrames(2);
  EXPECT_EQ(RunModalDialog(&modal, nullptr), DialogEnd::kCancel);
  // The list's cell source points at the local counter, so the host closes before this test
  // returns. Closing it ends its dialogs: the first handle has no spec any more.
  CloseToolHost();
  EXPECT_FALSE(IsToolHostOpen());
  EXPECT_EQ(ModelessDialogSpec(first), nullptr);
}

}  // namespace
}  // namespace sf::platform
