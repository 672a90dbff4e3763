// The screen-mode dialog beside the game and its warning and confirmation, driven headless over
// a recorded display and screen settings.
#include "sysmenu/resolution_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/memory.h"
#include "base/modal_box.h"
#include "config/gameexe_config.h"
#include "platform/headless/dialog_steps.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "sysmenu/dialog_answer.h"
#include "sysmenu/sysmenu_hooks.h"

namespace sf {
namespace {

namespace headless = platform::headless;
using platform::DialogSpec;

// The display and the screen settings as the shell would keep them.
struct Shell {
  // The list shows these in order, so row 2 is the third mode. The hook hands out this vector's
  // address, and tests change it before opening the dialog.
  std::vector<platform::DisplayMode> modes;
  platform::DisplayMode current{1024, 768, 32};
  int wanted[2] = {640, 480};
  // -1 matches no real size, so at the start no full-screen size counts as confirmed.
  int confirmed[2] = {-1, -1};
  int fitsUpTo = 5;  // the largest window mode the desktop holds
  // The values are positional, so reordering the fields of ResolutionDlgSettings would change
  // their meaning without an error here.
  ResolutionDlgSettings settings{1, {100, 100}, {0, 0}, 1, 0, 0};
  int opened = 0;
  // The mode switches and the modal frame's begin and end in the order they happened, which lets a
  // test check both what was called and what was not.
  std::vector<std::string> calls;
};
// The hooks are lambdas without captures, so the state they share with the tests has to live
// outside the fixture.
Shell shell;

// The real shell is replaced by hooks that read and write the global shell, so no display mode
// changes and requests end up in shell.calls. Two kinds of dialog are driven differently. Dialog
// 329 is modeless and stays open, so Do() applies steps to it directly. The warning and the
// confirmation are modal, so their steps are queued with AnswerDialog() before the action that
// raises them.
class ResolutionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    headless::Reset();
    ASSERT_TRUE(platform::CreateMainWindow(640, 480, "Lantern Road"));
    GameexeRebuild(Gameexe.early);
    // Saved before the first hook is replaced, so that TearDown can put the real ones back.
    saved_ = SysMenuShell;
    savedFrame_ = ModalBoxFrame;
    // Clears what the previous test left, and has to come before the modes are filled in.
    shell = {};
    shell.modes = {{640, 480, 32}, {800, 600, 32}, {1024, 768, 32}, {1280, 720, 32}};
    SysMenuShell.listDisplayModes = []() -> const std::vector<platform::DisplayMode>* {
      return &shell.modes;
    };
    SysMenuShell.currentDisplaySize = [](int* width, int* height) {
      *width = shell.current.width;
      *height = shell.current.height;
    };
    SysMenuShell.fullScreenSizes = [](int* ww, int* wh, int* cw, int* ch) {
      *ww = shell.wanted[0];
      *wh = shell.wanted[1];
      *cw = shell.confirmed[0];
      *ch = shell.confirmed[1];
    };
    // Answers one mode above the wanted one, capped at the desktop's limit: a wanted 3 gives 4
    // when fitsUpTo is 5, but 3 when it is 3.
    SysMenuShell.fitWindowScale = [](int wanted) { return std::min(wanted + 1, shell.fitsUpTo); };
    SysMenuShell.resolutionRequestPending = [] { return 0; };
    SysMenuShell.setWindowMode = [](int mode) {
      shell.calls.push_back("mode " + std::to_string(mode));
    };
    SysMenuShell.switchToFullScreen = [](int width, int height) {
      shell.calls.push_back("full " + std::to_string(width) + "x" + std::to_string(height));
    };
    SysMenuShell.resolutionSettings = [](ResolutionDlgSettings* s) { *s = shell.settings; };
    // Whatever the dialog stores replaces shell.settings, so tests read its choices there and a
    // reopened dialog starts from them.
    SysMenuShell.storeResolutionSettings = [](const ResolutionDlgSettings& s) {
      shell.settings = s;
    };
    SysMenuShell.markResolutionDlgOpened = [] { ++shell.opened; };
    ModalBoxFrame = {[] { shell.calls.push_back("modal"); },
                     [] { shell.calls.push_back("end modal"); }};
  }
  void TearDown() override {
    // Closed while the test hooks are still in place, so the dialog does not run against the
    // restored ones.
    CloseResolutionDialog();
    SysMenuShell = saved_;
    ModalBoxFrame = savedFrame_;
    GameexeRebuild(Gameexe.early);
    headless::Reset();
  }

  // The open dialog 329.
  static DialogSpec& Dialog() {
    // Searches from the newest entry, since the log also holds other actions and earlier openings.
    // The handle leads to the live dialog rather than a snapshot, so checks see the effect of
    // earlier steps.
    for (auto it = headless::ModelessLog().rbegin(); it != headless::ModelessLog().rend(); ++it) {
      if (it->action == headless::ModelessAction::kOpened) {
        return *platform::ModelessDialogSpec(it->handle);
      }
    }
    // Static, because a reference is returned after the failure, which does not stop the test by
    // itself.
    static DialogSpec none;
    ADD_FAILURE() << "no dialog opened";
    return none;
  }
  static const platform::DialogControl& Control(int id) {
    return *platform::FindDialogControl(Dialog(), id);
  }
  // The player's steps on dialog 329.
  static void Do(const std::string& text) {
    std::vector<headless::DialogStep> steps;
    // A failed parse leaves this helper, but the calling test goes on.
    ASSERT_TRUE(headless::ParseDialogSteps(text, &steps)) << text;
    for (const auto& step : steps) {
      std::string error;
      EXPECT_TRUE(headless::ApplyDialogStep(Dialog(), ResolutionDlgProc, step, &error)) << error;
    }
  }
  // Column 0 holds the mark of the display's current mode, and column 1 holds the size.
  static std::string Mark(int row) {
    return platform::ListCellText(Control(kResolutionListId).listView, row, 0);
  }

  SysMenuShellHooks saved_{};
  ModalBoxHooks savedFrame_{};
};

TEST_F(ResolutionDialogTest, ApplyWarnsFirstUntilThePlayerSaysNotAgain) {
  ResolutionDlgOpen();
  EXPECT_EQ(shell.opened, 1);
  // The display's mode is marked and selected; the list's rows read "W x H".
  EXPECT_EQ(Mark(2), "x");
  EXPECT_EQ(platform::ListCellText(Control(kResolutionListId).listView, 1, 1), "800 x 600");
  EXPECT_TRUE(Control(kResolutionApplyId).enabled);

  // Queued first, since pressing apply opens the warning and runs it to its end before Do()
  // returns. This answer cancels it.
  test::AnswerDialog("press 20052");
  Do("select 20208 1; press 20207");
  ASSERT_EQ(headless::Dialogs().size(), 1u);
  // 解像度変更のメッセージ
  EXPECT_EQ(headless::Dialogs().back().captionSjis,
            "\x89\xF0\x91\x9C\x93x\x95\xCF\x8DX\x82\xCC\x83\x81\x83\x62\x83Z\x81[\x83W");
  // No "full" entry: cancelling the warning leaves the display mode alone, yet the modal frame is
  // still ended.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"modal", "end modal"}));

  // "Do not show again" unticks 329's box at once; the next apply asks nothing.
  test::AnswerDialog("press 20212; press 20303");
  Do("press 20207");
  EXPECT_EQ(Control(kResolutionShowMessageId).value, 0);
  EXPECT_EQ(shell.settings.showChangeMessage, 0);
  EXPECT_EQ(shell.calls.back(), "full 800x600");
  shell.calls.clear();
  Do("press 20207");
  // Still the two warnings from before, so the third apply opened none and switched directly.
  EXPECT_EQ(headless::Dialogs().size(), 2u);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"full 800x600"}));
}

TEST_F(ResolutionDialogTest, TheConfirmationRefusesUnlessThePlayerConfirmsInTime) {
  // The wanted size differs from the confirmed one, so the dialog opens unticked with its confirm
  // button off.
  shell.wanted[0] = 1280;
  shell.wanted[1] = 720;
  shell.confirmed[0] = 800;
  shell.confirmed[1] = 600;
  std::string sixteenSeconds;
  for (int n = 0; n < 16; ++n) sixteenSeconds += "wait 1000; ";
  // 20557 ticks the box that enables the confirm button 20076, and 20075 refuses. Key 27 is
  // Escape, which refuses from either button, even after the tick. Sixteen seconds without an
  // answer refuse as well.
  struct Case {
    std::string steps;
    int result;
  } cases[] = {
      {"press 20557; keyup 20076 27", 0},
      {"keyup 20075 27", 0},
      {"press 20075", 0},
      {sixteenSeconds, 0},
      {"press 20557; press 20076", 1},
  };
  for (const Case& c : cases) {
    test::AnswerDialog(c.steps);
    EXPECT_EQ(ResolutionConfirmDlgProc(), c.result) << c.steps;
    // The dialog ended itself, not the script's end.
    EXPECT_EQ(headless::EndedDialogs().back().result,
              c.result != 0 ? platform::kIdOk : platform::kIdCancel)
        << c.steps;
    // Checked on the dialog as it opened, so it holds for the case that ticks the box later too.
    EXPECT_FALSE(platform::FindDialogControl(headless::Dialogs().back(), kConfirmOkId)->enabled);
  }
  // 現在の解像度は 1280 x 720 です。
  EXPECT_EQ(platform::FindDialogControl(headless::Dialogs().back(), kConfirmSizeTextId)->textSjis,
            "\x8C\xBB\x8D\xDD\x82\xCC\x89\xF0\x91\x9C\x93x\x82\xCD 1280 x 720 \x82\xC5\x82\xB7\x81"
            "B");

  // The countdown: 15 at the opening and after the first second, 1 after the fifteenth; the
  // sixteenth ends it.
  const auto countdownAfter = [](int seconds) {
    std::string steps;
    for (int n = 0; n < seconds; ++n) steps += "wait 1000; ";
    test::AnswerDialog(steps);
    ResolutionConfirmDlgProc();
    // The text and the result are copied into the pair, so they can be compared after further
    // runs.
    const DialogSpec& ended = headless::EndedDialogs().back();
    return std::make_pair(platform::FindDialogControl(ended, kConfirmCountdownId)->textSjis,
                          ended.result);
  };
  const std::string fifteen = "\x82P\x82T";     // １５
  const std::string tail = "\x95\x62\x8C\xE3";  // 秒後
  // A Shift-JIS character here takes two bytes: two digits and the two characters of the tail make
  // 8, one digit makes 6. From the second second on the number is 16 minus the seconds passed, so
  // 2 shows 14 and 15 shows 1.
  EXPECT_EQ(countdownAfter(0).first.substr(0, 8), fifteen + tail);
  EXPECT_EQ(countdownAfter(1).first.substr(0, 8), fifteen + tail);
  EXPECT_EQ(countdownAfter(2).first.substr(0, 8), "\x82P\x82S" + tail);
  EXPECT_EQ(countdownAfter(15).first.substr(0, 6), "\x82P" + tail);
  EXPECT_NE(countdownAfter(15).second, platform::kIdCancel) << "still waiting";
  EXPECT_EQ(countdownAfter(16).second, platform::kIdCancel) << "refused by itself";

  // The size already confirmed: the box is ticked and confirm may be pressed.
  shell.confirmed[0] = 1280;
  shell.confirmed[1] = 720;
  test::AnswerDialog("press 20076");
  EXPECT_EQ(ResolutionConfirmDlgProc(), 1);
  EXPECT_TRUE(platform::FindDialogControl(headless::Dialogs().back(), kConfirmOkId)->enabled);
}

TEST_F(ResolutionDialogTest, TheCustomSectionScalesTogetherAndResetsOneShift) {
  shell.settings.fitMode = 4;
  shell.settings.syncScale = 1;
  shell.settings.shift[0] = 10;
  shell.settings.shift[1] = -20;
  shell.settings.scale[1] = 400;  // outside the slider: shown at its end
  ResolutionDlgOpen();
  EXPECT_TRUE(Control(kResolutionCustomGroupId).visible);
  EXPECT_EQ(Control(kScaleRowIds[1][1]).value, 300);
  EXPECT_EQ(Control(kShiftRowIds[1][2]).textSjis, "-20 %");
  EXPECT_EQ(Control(kShiftRowIds[0][2]).textSjis, "+10 %");

  // With sync on, moving one slider sets both scales, which also replaces the stored 400 that the
  // slider could not show.
  Do("set 20564 150");
  EXPECT_EQ(shell.settings.scale[0], 150);
  EXPECT_EQ(shell.settings.scale[1], 150);
  EXPECT_EQ(Control(kScaleRowIds[1][1]).value, 150);
  EXPECT_EQ(Control(kScaleRowIds[1][2]).textSjis, "150 %");
  Do("press 20290");
  EXPECT_EQ(shell.settings.shift[0], 0);
  EXPECT_EQ(shell.settings.shift[1], -20);
  // Without sync only the one moved changes.
  Do("press 20562; set 20559 80; press 20558");
  // The second scale goes from 150 to 80 and is then reset to 100 by its button, while the first
  // keeps 150 throughout.
  EXPECT_EQ(shell.settings.syncScale, 0);
  EXPECT_EQ(shell.settings.scale[0], 150);
  EXPECT_EQ(shell.settings.scale[1], 100);

  // Modes 0 to 3 hide the custom section and show their note.
  for (int mode = 0; mode < 4; ++mode) {
    Do("press " + std::to_string(kResolutionFitIds[mode]));
    EXPECT_EQ(shell.settings.fitMode, mode);
    // Samples the group, a scale slider, a shift control and the sync box. The warning's box below
    // belongs to no fit mode and stays.
    for (int id :
         {kResolutionCustomGroupId, kScaleRowIds[0][1], kShiftRowIds[1][3], kResolutionSyncId}) {
      EXPECT_FALSE(Control(id).visible) << mode << " " << id;
    }
    EXPECT_TRUE(Control(kResolutionShowMessageId).visible);
  }
  Do("press 20257");
  EXPECT_TRUE(Control(kScaleRowIds[0][1]).visible);
}

TEST_F(ResolutionDialogTest, TheWindowSizesFollowTheDesktopAndTheMarkTheDisplay) {
  // The case with room for the larger windows comes last, because the window buttons pressed after
  // the loop need it.
  struct Case {
    int fitsUpTo;
    bool larger;
  } cases[] = {{3, false}, {2, false}, {5, true}};
  for (const Case& c : cases) {
    shell.fitsUpTo = c.fitsUpTo;
    // The desktop's limit is applied at the opening, so a new value needs a fresh dialog.
    CloseResolutionDialog();
    ResolutionDlgOpen();
    EXPECT_EQ(Control(kResolutionWindowIds[3]).enabled, c.larger) << c.fitsUpTo;
    EXPECT_EQ(Control(kResolutionWindowIds[4]).enabled, c.larger) << c.fitsUpTo;
  }
  // The window buttons leave the dialog open; 150 % asks the largest window that fits.
  shell.calls.clear();
  Do("press 20536; press 20534");
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"mode 2", "mode 4"}));
  EXPECT_EQ(ResolutionDlgIsOpen(), 1);

  // A display change from outside: the mark follows the new mode.
  shell.current = {800, 600, 32};
  // The dialog has to be told: changing shell.current alone gives it no notice of the new mode.
  ResolutionDlgOnDisplayChange();
  EXPECT_EQ(Mark(1), "x");
  EXPECT_EQ(Mark(2), "");

  // Hidden around a modal dialog; closed by its button or its close box.
  ResolutionDlgHide();
  EXPECT_EQ(IsCursorOverResolutionDlg(), 0);
  ResolutionDlgShow();
  Do("press 20180");
  EXPECT_EQ(ResolutionDlgIsOpen(), 0);
  ResolutionDlgOpen();
  // Three openings in the loop and this one.
  EXPECT_EQ(shell.opened, 4);
  // The close box has no control to press, so its event goes straight to the dialog procedure.
  platform::DialogEvent close;
  close.kind = platform::DialogEventKind::kClose;
  ResolutionDlgProc(Dialog(), close);
  EXPECT_EQ(ResolutionDlgIsOpen(), 0);
}

TEST_F(ResolutionDialogTest, WithoutRowsOrDirect3DTheirButtonsAreOff) {
  shell.modes.clear();
  Gameexe.early.d3dEnable = 0;
  ResolutionDlgOpen();
  EXPECT_FALSE(Control(kResolutionApplyId).enabled);
  EXPECT_FALSE(Control(kResolutionD3dId).visible);
  // Closed before the settings change, since the visible and enabled controls are checked on a
  // newly opened dialog.
  CloseResolutionDialog();
  Gameexe.early.d3dEnable = 1;
  shell.modes = {{640, 480, 32}};
  // The only row is 640 x 480, so nothing matches the display and no row is selected for apply to
  // use.
  shell.current = {1920, 1080, 32};
  ResolutionDlgOpen();
  EXPECT_TRUE(Control(kResolutionD3dId).visible);
  EXPECT_FALSE(Control(kResolutionApplyId).enabled) << "no row of the display's mode";
}

}  // namespace
}  // namespace sf
