#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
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
  const DialogChange note = [&](DialogSpec&, int id) { heard.push_back(id); };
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
// SUNFABLE_XVFB_TEST); elsewhere it is skipped.
TEST(DialogXvfb, OneFrameOfAJapaneseDialogDraws) {
  if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  ForceBackend(Backend::kSdl);
  ASSERT_TRUE(CreateMainWindow(640, 480, "dialog test"));
  ShowMainWindow(true);
  DialogSpec dialog = SmallDialog();
  DialogControl preview = Control(40, DialogControlKind::kImage, "");
  preview.imageWidth = 64;
  preview.imageHeight = 16;
  preview.image.assign(64 * 16, 0xFF336699u);
  dialog.controls.push_back(preview);
  LimitDialogFrames(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunModalDialog(&dialog, nullptr), DialogEnd::kCancel);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  LimitDialogFrames(0);
  DestroyMainWindow();
  ForceBackend(Backend::kHeadless);
}

}  // namespace
}  // namespace sf::platform
