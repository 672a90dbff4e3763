#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "platform/text_encoding.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

DialogControl Control(int id, DialogControlKind kind, const char* textUtf8, int value = 0) {
  DialogControl control;
  control.id = id;
  control.kind = kind;
  control.textSjis = Utf8ToSjis(textUtf8);
  control.value = value;
  return control;
}

// A list, two radios of one group, a check box and the two buttons.
DialogSpec SmallDialog() {
  DialogSpec dialog;
  dialog.captionSjis = Utf8ToSjis("フォント設定");
  DialogControl list = Control(10, DialogControlKind::kList, "");
  list.itemsSjis = {"IPAGothic", "IPAMincho"};
  dialog.controls = {list,
                     Control(20, DialogControlKind::kRadio, "影なし", 1),
                     Control(21, DialogControlKind::kRadio, "影あり"),
                     Control(30, DialogControlKind::kCheck, "太字"),
                     Control(1, DialogControlKind::kButton, "OK"),
                     Control(2, DialogControlKind::kButton, "キャンセル")};
  dialog.focusId = 2;
  return dialog;
}

TEST(DialogHost, QueuedAnswersReachTheCaller) {
  test::HeadlessSession session;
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
  EXPECT_EQ(heard, (std::vector<int>{10, 21}));

  DialogSpec second = SmallDialog();
  EXPECT_EQ(RunModalDialog(&second, note), DialogEnd::kCancel);
  EXPECT_EQ(FindDialogControl(second, 20)->value, 1);
  // Without an answer a dialog ends as cancelled.
  EXPECT_EQ(RunModalDialog(&second, note), DialogEnd::kCancel);

  ASSERT_EQ(headless::Dialogs().size(), 3u);
  EXPECT_EQ(headless::Dialogs()[0].captionSjis, Utf8ToSjis("フォント設定"));
  EXPECT_EQ(FindDialogControl(const_cast<DialogSpec&>(headless::Dialogs()[0]), 21)->value, 0);
}

// Runs on the real back end under Xvfb only (the xvfb-run test of CMakeLists.txt sets
// SUNFABLE_XVFB_TEST); elsewhere it is skipped. Each test opens its window; dialogs and menus
// draw one frame.
class DialogXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
    ForceBackend(Backend::kSdl);
    ASSERT_TRUE(CreateMainWindow(640, 480, "dialog test"));
    ShowMainWindow(true);
    LimitDialogFrames(1);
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
  DialogControl preview = Control(40, DialogControlKind::kImage, "");
  preview.imageWidth = 64;
  preview.imageHeight = 16;
  preview.image.assign(64 * 16, 0xFF336699u);
  DialogControl slider = Control(41, DialogControlKind::kSlider, "", 3);
  slider.tickStep = 2;
  DialogControl vertical = slider;
  vertical.id = 42;
  vertical.vertical = true;
  vertical.sameLine = true;
  DialogControl edit = Control(43, DialogControlKind::kEdit, "名前");
  edit.limit = 12;
  edit.widthChars = 6;
  DialogControl list = Control(44, DialogControlKind::kListView, "");
  list.listView.columns = {{Utf8ToSjis("番号"), 60}, {Utf8ToSjis("内容"), 200}};
  list.listView.rowCount = 2000;
  list.listView.checkBoxes = true;
  list.listView.gridLines = true;
  list.listView.cellSource = [asked](int row, int column) {
    ++*asked;
    return std::to_string(row * 10 + column);
  };
  DialogControl tabs = Control(46, DialogControlKind::kTabBar, "");
  tabs.itemsSjis = {Utf8ToSjis("一般"), Utf8ToSjis("詳細")};
  DialogControl scroll = Control(47, DialogControlKind::kScrollBar, "");
  scroll.maximum = 50;
  DialogControl placed = Control(51, DialogControlKind::kPushButton, "■□★☆○●×〇─━→≫※◆");
  placed.rect = {8, 400, 200, 24};
  dialog.controls.insert(dialog.controls.begin(),
                         {Control(39, DialogControlKind::kGroupBox, "表示"), preview, slider,
                          vertical, edit, Control(38, DialogControlKind::kGroupEnd, ""), list,
                          Control(45, DialogControlKind::kStatic, "一行目\nｶﾀｶﾅ"), tabs, scroll,
                          Control(48, DialogControlKind::kUpDown, "", 4),
                          Control(49, DialogControlKind::kPushCheck, "固定", 1),
                          Control(50, DialogControlKind::kStatusGrip, ""), placed});
  return dialog;
}

TEST_F(DialogXvfb, OneFrameOfEveryControlKindDrawsAndAsksOnlyForTheRowsShown) {
  int asked = 0;
  DialogSpec dialog = EveryKindDialog(&asked);
  // A new window measures itself in its first frame and shows in the second.
  LimitDialogFrames(2);
  EXPECT_EQ(RunModalDialog(&dialog, nullptr), DialogEnd::kCancel);
  EXPECT_GT(asked, 0);
  EXPECT_LT(asked, 2 * 60);  // the rows that fit, not 2,000
  EXPECT_FALSE(dialog.rect.Empty());
  EXPECT_GT(FindDialogControl(dialog, 44)->listView.rowsThatFit, 0);
}

TEST_F(DialogXvfb, TwoDialogsBuildTheFontAtlasOnce) {
  const int before = DialogFontBuilds();
  DialogSpec first = SmallDialog();
  DialogSpec second = SmallDialog();
  RunModalDialog(&first, nullptr);
  RunModalDialog(&second, nullptr);
  EXPECT_EQ(DialogFontBuilds(), before + 1);
}

TEST_F(DialogXvfb, APopupAMenuBarAndAModelessDialogDrawOverTheFrame) {
  MenuItem sub;
  sub.captionSjis = Utf8ToSjis("設定");
  MenuItem leaf;
  leaf.id = 21;
  leaf.captionSjis = Utf8ToSjis("音量");
  leaf.checked = true;
  sub.children = {leaf};
  EXPECT_EQ(ShowPopupMenu({sub, leaf}, {100, 100}), 0);

  SetMenuBar({sub});
  EXPECT_GT(MenuBarHeight(), 0);
  DialogSpec spec = SmallDialog();
  const ModelessHandle handle = OpenModelessDialog(spec, nullptr);
  ASSERT_NE(handle, 0);
  PresentGrey();
  PumpEvents();
  Event event;
  while (PollEvent(&event)) {
  }
  PresentGrey();
  EXPECT_FALSE(ModelessDialogRect(handle).Empty());
  CloseModelessDialog(handle);
  RemoveMenuBar();
}

}  // namespace
}  // namespace sf::platform
