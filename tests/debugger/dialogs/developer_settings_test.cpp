// The developer's settings and tools on the recorded host: dialog 306 with the four paths, dialog
// 304 with the output filter's switches, and the editor launch on the recorded launcher.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/editor_launch.h"
#include "platform/headless/dialog_steps.h"
#include "platform/headless/headless.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "shell/engine_hooks.h"
#include "shell/startup_init.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class SettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    DebugMsgRingInit();
    DebugModeFlag = 1;
    kept_ = SystemSave;
    std::memset(SystemSave.debugPaths, 0, sizeof SystemSave.debugPaths);
    platform::SetLaunchMode(platform::LaunchMode::kRecord);
    platform::TakeLaunchRecords();
  }
  void TearDown() override {
    platform::TakeLaunchRecords();
    platform::SetLaunchMode(platform::LaunchMode::kFollowBackend);
    SystemSave = kept_;
    DebugMsgRingFree();
    DebugModeFlag = 0;
  }

  // Runs what opens a dialog with the steps queued for it; the dialog as it ended.
  static platform::DialogSpec Run(const std::function<void()>& show, const std::string& steps) {
    std::vector<platform::headless::DialogStep> parsed;
    EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
    platform::headless::QueueDialogAnswer({platform::DialogEnd::kOk, {}, parsed});
    const std::size_t errors = platform::headless::UiScriptErrors().size();
    show();
    EXPECT_EQ(platform::headless::UiScriptErrors().size(), errors);
    return platform::headless::EndedDialogs().back();
  }
  static const platform::DialogControl& Control(const platform::DialogSpec& dialog, int id) {
    const platform::DialogControl* control = platform::FindDialogControl(dialog, id);
    EXPECT_NE(control, nullptr) << id;
    static const platform::DialogControl missing;
    return control != nullptr ? *control : missing;
  }
  static void Set(int index, const std::string& path) {
    StrCopy(SystemSave.debugPaths[index], path.c_str(), kDebugPathSize);
  }
  static std::string Canonical(const std::string& path) { return fs::canonical(path).string(); }

  test::HeadlessSession session_;
  test::GameFolder game_;
  SystemSaveRecord kept_;
};

TEST_F(SettingsDialogsTest, SettingsKeepADroppedLinksTargetAndStoreOnCloseAsOnOk) {
  game_.AddFile("editor/real.exe", "x");
  const std::string target = fs::canonical(game_.PathOf("editor/real.exe")).string();
  fs::create_symlink(target, game_.PathOf("link.exe"));
  StrCopy(SystemSave.debugPaths[kDebugPathOrg], "old", kDebugPathSize);

  // Ended without OK: the close stores the edits as they stand.
  Run([] { DebugSettingsDlgShow(); },
      "drop 20232 " + game_.PathOf("link.exe") + "; type 20233 voices");
  EXPECT_STREQ(SystemSave.debugPaths[kDebugPathOrg], "old");
  EXPECT_EQ(SystemSave.debugPaths[kDebugPathEditor], platform::Utf8ToSjis(target));
  EXPECT_STREQ(SystemSave.debugPaths[kDebugPathRawVoice], "voices");

  // OK: a path Shift-JIS cannot hold is not taken and the log says why; a long one is cut before
  // the character that does not fit.
  const int logged = DebugMsgRing.count;
  const std::string longPath = "/" + std::string(517, 'a') + "\xe3\x81\x82";  // ... あ
  const platform::DialogSpec ended =
      Run([] { DebugSettingsDlgShow(); },
          "drop 20225 /tmp/\xf0\x9f\x99\x82; drop 20234 " + longPath + "; press 20303");
  EXPECT_EQ(Control(ended, 20225).textSjis, "old");
  EXPECT_STREQ(SystemSave.debugPaths[kDebugPathOrg], "old");
  EXPECT_EQ(DebugMsgRing.count, logged + 1);
  EXPECT_EQ(std::string(SystemSave.debugPaths[kDebugPathTool]), longPath.substr(0, 518));
}

TEST_F(SettingsDialogsTest, ASecondRequestWhileTheSettingsAreOpenAnswersZero) {
  static int secondAnswer = -1;
  const ModalBoxHooks kept = ModalBoxFrame;
  ModalBoxFrame = {[] { secondAnswer = DebugSettingsDlgShow(); }, [] {}};
  const std::size_t dialogs = platform::headless::Dialogs().size();
  EXPECT_EQ(Run([] { DebugSettingsDlgShow(); }, "press 20303").tool.windowId, 306);
  ModalBoxFrame = kept;
  EXPECT_EQ(secondAnswer, 0);
  EXPECT_EQ(platform::headless::Dialogs().size(), dialogs + 1);
}

TEST_F(SettingsDialogsTest, TheFilterStoresEveryClickAndErrorsOnlyGreysTheOthers) {
  const int ids[] = {20078, 20086, 20092, 20101, 20107, 20114, 20117, 20124, 20133};
  // The filter a first run starts with.
  DebugModeFlag = 0;
  InitDebugLogSettings();
  DebugModeFlag = 1;
  platform::DialogSpec shown = Run([] { DebugMsgFilterDlgShow(); }, "press 20086; press 20133");
  const int afterClicks[] = {1, 0, 1, 1, 1, 1, 0, 1, 1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(DebugMsgFilter[i], afterClicks[i]) << i;
    EXPECT_EQ(Control(shown, ids[i]).value, afterClicks[i]) << i;
    EXPECT_EQ(Control(shown, ids[i]).enabled, i == 8) << i;
  }
  // Opened greyed; unchecking brings the eight back with their states.
  shown = Run([] { DebugMsgFilterDlgShow(); }, "press 20133");
  EXPECT_EQ(Control(platform::headless::Dialogs().back(), 20078).enabled, false);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(DebugMsgFilter[i], i == 8 ? 0 : afterClicks[i]) << i;
    EXPECT_TRUE(Control(shown, ids[i]).enabled) << i;
  }
}

class EditorLaunchTest : public SettingsDialogsTest {
 protected:
  void SetUp() override {
    SettingsDialogsTest::SetUp();
    // The quote and the spaces in the folder's name must reach the editor inside one argument.
    game_.AddFile("src \"one\" two/Seen0012.org", "line\n");
    org_ = game_.PathOf("src \"one\" two");
    Set(kDebugPathOrg, org_);
  }

  // An executable program file in the tools folder.
  std::string Program(const std::string& relative) {
    game_.AddFile("tools/" + relative, "#!/bin/sh\n");
    const std::string path = game_.PathOf("tools/" + relative);
    fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
    return path;
  }
  std::string Source() const { return Canonical(org_ + "/Seen0012.org"); }

  std::string org_;
};

TEST_F(EditorLaunchTest, EachKnownEditorStartsOnceWithItsArguments) {
  const struct {
    const char* program;
    std::vector<std::string> arguments;  // "S" stands for the source path
  } cases[] = {
      {"sakura.exe", {"S", "-Y:340"}},
      {"PEGGY.EXE", {"-L340", "S"}},
      {"peggypro.exe", {"-L340", "S"}},
      {"WZEditor.exe", {"/j340", "S"}},
      {"wzedit32.exe", {"S"}},
      {"hidemaru.exe", {"/j340", "S"}},
      {"k2editor.exe", {"S", "/j340"}},
      // Without a product version the line follows the file inside its argument.
      {"miw.exe", {"S+340"}},
      {"wordpad.exe", {"S"}},
      {"emeditor.exe", {"/l", "340", "S"}},
      // Not a known editor: started once, without the file.
      {"notes", {}},
  };
  for (const auto& c : cases) {
    const std::string editor = Program(c.program);
    Set(kDebugPathEditor, editor);
    OpenSceneSourceInEditor(12, 340);
    const std::vector<platform::LaunchRecord> launches = platform::TakeLaunchRecords();
    ASSERT_EQ(launches.size(), 1u) << c.program;
    std::vector<std::string> expected{Canonical(editor)};
    for (std::string argument : c.arguments) {
      if (argument.starts_with("S")) argument = Source() + argument.substr(1);
      expected.push_back(argument);
    }
    EXPECT_EQ(launches[0].argv, expected) << c.program;
    EXPECT_EQ(launches[0].workingFolder, Canonical(game_.PathOf("tools"))) << c.program;
  }
}

TEST_F(EditorLaunchTest, WindowDropKindsAndProgramsThatCannotRunStartNothing) {
  for (const char* program : {"vc++/editor.exe", "mifes.exe"}) {
    Set(kDebugPathEditor, Program(program));
    OpenSceneSourceInEditor(12, 1);
    EXPECT_TRUE(platform::TakeLaunchRecords().empty()) << program;
  }
  // A file that may not be executed is no program.
  game_.AddFile("tools/plain.exe", "text");
  Set(kDebugPathEditor, game_.PathOf("tools/plain.exe"));
  OpenSceneSourceInEditor(12, 1);
  EXPECT_TRUE(platform::TakeLaunchRecords().empty());
  EXPECT_EQ(RunProgramOnFile("sakura.exe", "x"), -1);
}

TEST_F(EditorLaunchTest, MissingSettingsOpenTheSettingsDialogOnceAndTryAgain) {
  const std::string editor = Program("sakura.exe");
  const std::size_t dialogs = platform::headless::Dialogs().size();
  // Complete settings and scene -1: nothing at all.
  Set(kDebugPathEditor, editor);
  OpenSceneSourceInEditor(-1, 5);
  EXPECT_EQ(platform::headless::Dialogs().size(), dialogs);

  // Incomplete and left so: the dialog, then nothing.
  Set(kDebugPathEditor, "");
  OpenSceneSourceInEditor(12, 5);
  ASSERT_EQ(platform::headless::Dialogs().size(), dialogs + 1);
  EXPECT_EQ(platform::headless::Dialogs().back().tool.windowId, 306);
  EXPECT_TRUE(platform::TakeLaunchRecords().empty());

  // Completed in the dialog: the one more try starts the editor.
  std::vector<platform::headless::DialogStep> steps;
  ASSERT_TRUE(
      platform::headless::ParseDialogSteps("drop 20232 " + editor + "; press 20303", &steps));
  platform::headless::QueueDialogAnswer({platform::DialogEnd::kOk, {}, steps});
  OpenSceneSourceInEditor(12, 5);
  EXPECT_TRUE(platform::headless::UiScriptErrors().empty());
  const std::vector<platform::LaunchRecord> launches = platform::TakeLaunchRecords();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].argv, (std::vector<std::string>{Canonical(editor), Source(), "-Y:5"}));
}

}  // namespace
}  // namespace sf
