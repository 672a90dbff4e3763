// The system settings dialog and the MMX, Direct3D, movie-method and failed-movie dialogs driven
// headless, with the shell's side recorded.
#include "sysmenu/system_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/ds_channels.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "sysmenu/dialog_answer.h"
#include "sysmenu/sys_com.h"
#include "sysmenu/sysmenu_hooks.h"

namespace sf {
namespace {

namespace headless = platform::headless;
using platform::DialogSpec;

// What the dialogs told the shell.
struct ShellRecord {
  // In these tests 1 goes with an unchecked share-the-processor box and 0 with a checked one.
  int processPriority = 1;
  int movieFolder = 1;
  int mmx = 1, d3d = 1, movie = 0;
  // Each MMX, Direct3D and movie setter call in order, so that storing an unchanged value can be
  // told from storing nothing. Priority changes are not logged here.
  std::vector<std::string> calls;
};
// At namespace scope because the hook lambdas capture nothing and must reach it by name.
ShellRecord shell;

// Runs the dialogs against the headless platform with the shell hooks pointed at the record above.
// The dialogs write to process-wide globals, so the sound format, the keep-primary flag and both
// hook tables are saved before a test and put back after it, and the config sections and the
// system save are reset at both ends.
class SystemSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    headless::Reset();
    ASSERT_TRUE(platform::CreateMainWindow(640, 480, "Lantern Road"));
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    GameexeRebuild(Gameexe.windows);
    ClearSaveStateBlock(LiveStateBlock);
    SystemSave = {};
    savedFormat_ = SoundOutputFormat;
    savedKeep_ = DsKeepPrimary;
    // Must be copied before the hooks below are replaced, or TearDown would put the recording
    // lambdas back.
    savedSysMenu_ = SysMenuShell;
    savedInterpreter_ = InterpreterShell;
    shell = {};
    // The getters read the record when called, not now, so a test can change shell after SetUp and
    // the next dialog sees it.
    SysMenuShell.movieFolderExists = [] { return shell.movieFolder; };
    SysMenuShell.mmxUse = [] { return shell.mmx; };
    SysMenuShell.setMmxUse = [](int use) {
      shell.mmx = use;
      shell.calls.push_back("mmx " + std::to_string(use));
    };
    SysMenuShell.d3dUse = [] { return shell.d3d; };
    SysMenuShell.setD3dUse = [](int use) {
      shell.d3d = use;
      shell.calls.push_back("d3d " + std::to_string(use));
    };
    SysMenuShell.moviePlayType = [] { return shell.movie; };
    SysMenuShell.setMoviePlayType = [](int method) {
      shell.movie = method;
      shell.calls.push_back("movie " + std::to_string(method));
    };
    InterpreterShell.processPriority = [] { return shell.processPriority; };
    InterpreterShell.chooseProcessPriority = [](int priority) { shell.processPriority = priority; };
  }
  void TearDown() override {
    SoundOutputFormat = savedFormat_;
    DsKeepPrimary = savedKeep_;
    SysMenuShell = savedSysMenu_;
    InterpreterShell = savedInterpreter_;
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    GameexeRebuild(Gameexe.windows);
    SystemSave = {};
    headless::Reset();
  }

  // Queues the answer for one dialog and must come before the call that shows it. When a dialog
  // opens others, one answer is queued for each, in opening order.
  static void Answer(const std::string& steps) { test::AnswerDialog(steps); }
  // The control as the dialog opened (first) or as it ended.
  static const platform::DialogControl& Shown(int id, int back = 1) {
    const auto& dialogs = headless::Dialogs();
    // With back 1 this is the dialog opened last, which may be a nested one. The values are those
    // at opening, before the scripted presses. The dialog must have been shown and must hold the
    // id, since the result is dereferenced unchecked.
    return *platform::FindDialogControl(dialogs[dialogs.size() - back], id);
  }

  int savedFormat_ = 0;
  int savedKeep_ = 0;
  SysMenuShellHooks savedSysMenu_{};
  InterpreterShellHooks savedInterpreter_{};
};

TEST_F(SystemSettingsTest, RowsTheGameDoesNotOfferAreHidden) {
  struct Case {
    const char* what;
    std::function<void()> set;
    int id;
    bool shown;
  } cases[] = {
      {"saving off", [] { Gameexe.program.saveUse = 0; }, kConfirmSaveLoadId, false},
      {"no save caption", [] { Gameexe.init.texts.saveLoadMessage[0] = '\0'; }, kConfirmSaveLoadId,
       false},
      {"saving", [] {}, kConfirmSaveLoadId, true},
      {"no voice row", [] { Gameexe.tables.sysComKoe = 0; }, kKeepVoiceId, false},
      {"voice row", [] {}, kKeepVoiceId, true},
      {"read jump 1", [] { Gameexe.program.readJumpSystemUse = 1; }, kSkipUnreadId, false},
      {"read jump 2", [] { Gameexe.program.readJumpSystemUse = 2; }, kSkipUnreadId, true},
      {"hiding off", [] { Gameexe.windows.sysBtnHideUse = 0; }, kAutoHideSysBtnId, false},
      {"hiding on", [] { Gameexe.windows.sysBtnHideUse = 1; }, kAutoHideSysBtnId, true},
      {"hiding without caption",
       [] {
         // Switched on explicitly, so that only the empty caption can be what hides the row.
         Gameexe.windows.sysBtnHideUse = 1;
         Gameexe.windows.sysBtnHideStr[0] = '\0';
       },
       kAutoHideSysBtnId, false},
  };
  for (const Case& c : cases) {
    // Undoes the previous case's edit. Without it saveUse would still be 0 from the first case
    // when "saving" expects its row to show.
    GameexeRebuild(Gameexe.program);
    GameexeRebuild(Gameexe.init);
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.windows);
    c.set();
    Answer("");
    SystemSettingsDlgShow();
    EXPECT_EQ(Shown(c.id).visible, c.shown) << c.what;
    // A row none of the cases touches, which shows that the dialog did not simply hide everything.
    EXPECT_TRUE(Shown(kMonoCursorId).visible) << c.what;
  }
  // The title is command 6's caption; Escape does not end it.
  std::strcpy(Gameexe.tables.sysComItem[kSysComSystemSettings].caption, "Options");
  test::AnswerDialog("", platform::DialogEnd::kCancel);
  SystemSettingsDlgShow();
  EXPECT_EQ(headless::Dialogs().back().captionSjis, "Options");
  EXPECT_FALSE(headless::Dialogs().back().closable);
}

TEST_F(SystemSettingsTest, TheMovieButtonTakesTheMmxButtonsPlace) {
  struct Case {
    int mmxEnable, movieFolder;
    // movieBesideMmx follows the MMX button and not the movie button's own visibility: {1, 0}
    // hides the movie button yet keeps it on the same line, while {0, 1} shows it on a line of its
    // own, where the MMX button would have been.
    bool mmxShown, movieShown, movieBesideMmx;
  } cases[] = {
      {1, 1, true, true, true},
      {0, 1, false, true, false},
      {1, 0, true, false, true},
      {0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    Gameexe.program.mmxEnable = c.mmxEnable;
    shell.movieFolder = c.movieFolder;
    Answer("");
    SystemSettingsDlgShow();
    EXPECT_EQ(Shown(kSystemMmxButtonId).visible, c.mmxShown) << c.mmxEnable << c.movieFolder;
    EXPECT_EQ(Shown(kSystemMovieButtonId).visible, c.movieShown) << c.mmxEnable << c.movieFolder;
    EXPECT_EQ(Shown(kSystemMovieButtonId).sameLine, c.movieBesideMmx);
  }
  // The last case left both buttons hidden; they have to be back before the script can press them.
  Gameexe.program.mmxEnable = 1;
  shell.movieFolder = 1;
  // Both buttons open their dialogs at once, and what those store stays when 341 ends.
  Answer("press 20283; press 20296");
  // Taken by the MMX dialog, the first to open: it picks off and confirms. The next answer goes to
  // the movie dialog, which picks method 2 and confirms.
  Answer("press 20339; press 20303");
  Answer("press 20344; press 20303");
  SystemSettingsDlgShow();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"mmx 0", "movie 2"}));
  // From here the movie dialog's cancel reads 取消.
  EXPECT_EQ(Shown(kDialogCancelId).textSjis, "\x8E\xE6\x8F\xC1");
}

TEST_F(SystemSettingsTest, TheFormatIsResetOnlyWhenThePlayerChoseAnother) {
  // The recommended mark and the selection are independent: 4 marks row 4, while the unknown
  // format 3 selects row 5.
  Gameexe.program.soundDefault = 4;
  SoundOutputFormat = 3;  // not in the table: shown as 44 KHz 16 bit
  Answer("");
  SystemSettingsDlgShow();
  // 44KHz  8bit (推奨)
  EXPECT_EQ(Shown(kSoundFormatFirstId + 4).textSjis, "44KHz  8bit (\x90\x84\x8F\xA7)");
  EXPECT_EQ(Shown(kSoundFormatFirstId + 5).textSjis, "44KHz 16bit");
  for (int n = 0; n < kSoundFormatCount; ++n) {
    EXPECT_EQ(Shown(kSoundFormatFirstId + n).value, n == 5 ? 1 : 0) << n;
  }
  // Row 5 was shown and row 5 is still chosen at the end, so nothing is written. Comparing rows
  // this way keeps a mere visit to the dialog from replacing a format the table does not list.
  EXPECT_EQ(SoundOutputFormat, 3) << "the same format: the output is left alone";

  Answer("press 20402");
  SystemSettingsDlgShow();
  EXPECT_EQ(SoundOutputFormat, 2);
  Answer("press 20409");
  SystemSettingsDlgShow();
  EXPECT_EQ(SoundOutputFormat, 1000000);
}

TEST_F(SystemSettingsTest, OkStoresTheOptionsAndTheSharedProcessor) {
  // Both start at 1: the press on the cursor row must clear the one, and the voice row, left
  // alone, must keep the other.
  SystemSave.cursorSet = 1;
  SystemSave.keepVoiceOnRead = 1;
  // With 1 the skip-unread row would be hidden, as the row test above shows.
  Gameexe.program.readJumpSystemUse = 2;
  // Unchecked while the process does not share the processor; checking it makes it share.
  Answer("press 20164; press 20169; press 20171; press 20142; press 20173");
  SystemSettingsDlgShow();
  EXPECT_EQ(Shown(kShareCpuId).value, 0);
  EXPECT_EQ(shell.processPriority, 0);
  EXPECT_EQ(SystemSave.soundNoiseFix, 1);
  EXPECT_EQ(DsKeepPrimary, 1);
  EXPECT_EQ(SystemSave.clickSkipsDim, 1);
  EXPECT_EQ(SystemSave.cursorSet, 0);
  EXPECT_EQ(SystemSave.skipUnread, 1);
  // This row and the next were not pressed, so OK leaves them at their earlier 1 and 0.
  EXPECT_EQ(SystemSave.keepVoiceOnRead, 1);
  EXPECT_EQ(SystemSave.noDimAnimation, 0);

  // Shown checked now; unchecked it stores 1.
  Answer("press 20164; press 20169");
  // Opens on what the first run stored, with no reset between, so the same two presses now switch
  // the options the other way: priority 0 becomes 1 and DsKeepPrimary 1 becomes 0.
  SystemSettingsDlgShow();
  EXPECT_EQ(Shown(kShareCpuId).value, 1);
  EXPECT_EQ(shell.processPriority, 1);
  EXPECT_EQ(DsKeepPrimary, 0);
}

TEST_F(SystemSettingsTest, OnOffDialogsShowAnInvalidValueAsTheirOwnDefault) {
  struct Case {
    const char* what;
    int (*show)();
    // Points into the shell record, so that one loop can preset and check the value of either
    // dialog.
    int* value;
    int stored;
    bool onShown;
  } cases[] = {
      {"MMX 7", MmxDlgShow, &shell.mmx, 7, true},
      {"MMX 0", MmxDlgShow, &shell.mmx, 0, false},
      {"Direct3D 7", D3dDlgShow, &shell.d3d, 7, false},
      {"Direct3D 1", D3dDlgShow, &shell.d3d, 1, true},
  };
  for (const Case& c : cases) {
    *c.value = c.stored;
    // The confirm at the end of the previous case left one entry, which would break the empty
    // check below.
    shell.calls.clear();
    // Cancel changes nothing.
    Answer("press 20334; press 20339; press 20052");
    // The script ends on "off" before cancelling, so a cancel that stored would turn MMX 7 or
    // Direct3D 1 into 0.
    EXPECT_EQ(c.show(), 0);
    EXPECT_EQ(Shown(kOnOffOnId).value, c.onShown ? 1 : 0) << c.what;
    EXPECT_EQ(Shown(kOnOffOffId).value, c.onShown ? 0 : 1) << c.what;
    EXPECT_EQ(*c.value, c.stored) << c.what;
    // Needed for MMX 0, where storing "off" would leave the value looking untouched.
    EXPECT_TRUE(shell.calls.empty()) << c.what;
    // Confirm stores the value shown, the invalid one replaced.
    Answer("press 20303");
    c.show();
    // A stored 7 becomes 1 in the MMX dialog and 0 in the Direct3D dialog, because each falls back
    // to its own default.
    EXPECT_EQ(*c.value, c.onShown ? 1 : 0) << c.what;
    // Confirming calls the setter even when the value is the one already held, as with MMX 0.
    EXPECT_EQ(shell.calls.size(), 1u) << c.what;
    EXPECT_FALSE(headless::Dialogs().back().closable);
    EXPECT_EQ(headless::Dialogs().back().focusId, kDialogConfirmId);
  }
}

TEST_F(SystemSettingsTest, TheMovieMethodsCancelMeansDoNotPlayOnlyWhenTheMovieAsks) {
  struct Case {
    int askMode;
    const char* cancelCaption;
    int cancelled;
  } cases[] = {
      {1, "\x8D\xC4\x90\xB6\x82\xB5\x82\xC8\x82\xA2", 1},  // 再生しない
      {0, "\x8E\xE6\x8F\xC1", 0},                          // 取消
  };
  for (const Case& c : cases) {
    // The previous case confirmed method 2, so the start value has to be set again.
    shell.movie = 1;
    shell.calls.clear();
    Answer("press 20344; press 20052");
    // The result is 1 only for a cancel in ask mode. A cancel in mode 0 and a confirm in either
    // mode both return 0, so a 0 does not tell whether a method was stored.
    EXPECT_EQ(MovieMethodDlgShow(c.askMode), c.cancelled);
    EXPECT_EQ(Shown(kDialogCancelId).textSjis, c.cancelCaption);
    // Method 1 is still the one marked although the script pressed another, because the record
    // holds the opening state.
    EXPECT_EQ(Shown(kMovieMethodIds[1]).value, 1);
    EXPECT_TRUE(shell.calls.empty());
    Answer("press 20344; press 20303");
    EXPECT_EQ(MovieMethodDlgShow(c.askMode), 0);
    EXPECT_EQ(shell.movie, 2);
  }
  // A method outside 0..2 is shown and stored as 0.
  shell.movie = 9;
  Answer("press 20303");
  MovieMethodDlgShow(0);
  EXPECT_EQ(Shown(kMovieMethodIds[0]).value, 1);
  EXPECT_EQ(shell.movie, 0);
}

TEST_F(SystemSettingsTest, TheFailedMovieQuestionDefaultsToNotPlaying) {
  // Escape does nothing; left alone the focused "do not play" answers.
  test::AnswerDialog("", platform::DialogEnd::kCancel);
  EXPECT_EQ(MovieFailedDlgShow(), 1);
  EXPECT_EQ(headless::Dialogs().back().focusId, kDialogCancelId);
  Answer("press 20303");
  // Confirm gives 0 and cancel 1, the same sense as the movie-method dialog in ask mode: nonzero
  // means do not play.
  EXPECT_EQ(MovieFailedDlgShow(), 0);
  Answer("press 20052");
  EXPECT_EQ(MovieFailedDlgShow(), 1);
}

}  // namespace
}  // namespace sf
