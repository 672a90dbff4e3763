// The player types over whole headless frames: a scene's text box takes what the input script
// types and its Enter, which the scene then reads; and the name-entry command's dialog edits the
// names it lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "platform/text_fields.h"
#include "shell/engine_hooks.h"
#include "shell_fixture.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "sysmenu/edit_box.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {
namespace {

using test::Lit;

std::string Sys(int opcode, const std::vector<std::string>& params, int overload = 0) {
  std::string code = test::Cmd8(1, 4, opcode, static_cast<int>(params.size()), overload);
  if (!params.empty()) code += test::ParamList(params);
  return code;
}

int32_t A(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

class TextInputRunTest : public test::ShellTest {
 protected:
  TextInputRunTest() {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    EditBoxInitAll();
    // The scenario's boxes and the name entry are the system menu's, reached as start-up gives.
    InstallInterpreterSysMenuHooks();
  }
  ~TextInputRunTest() override {
    InterpreterSysMenu = {};
    EditBoxDestroyAll();
    test::ReleaseSceneImage();
    WriteStrVar(0, nullptr, test::kBankS);
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
    Gameexe.early = {};
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
  }

  // One frame after a poll of the input script, whose events the fields take.
  void Frame() {
    session_.NextPoll();
    clock_.Advance(15);
    RunFrame();
  }
};

TEST_F(TextInputRunTest, TheScenarioReadsWhatThePlayerTypedAndItsEnter) {
  // A box, focused; half a second in which the player types; the Enter marker into A[0] and the
  // text into S[0].
  const std::string scene = Sys(1700, {Lit(0), Lit(100), Lit(100), Lit(200), Lit(24), Lit(20),
                                       Lit(0), Lit(0), Lit(0), Lit(255), Lit(255), Lit(255)}) +
                            Sys(1703, {Lit(0)}) + Sys(100, {Lit(500)}) + Sys(1712, {}) +
                            test::Assign(test::Var(test::kBankA, Lit(0)), test::op::kSet,
                                         test::Var(test::kBankRegister)) +
                            Sys(1711, {Lit(0), test::Var(test::kBankS, Lit(0))}) + test::SetA(1, 1);
  test::InstallSceneImage(1, scene);
  session_.Script("3 type テスト\n4 key 13\n");
  for (int frame = 0; frame < 100 && A(1) == 0; ++frame) Frame();
  ASSERT_EQ(A(1), 1);
  EXPECT_EQ(A(0), 0);
  MemBlock read;
  ReadStrVar(0, &read, test::kBankS);
  ASSERT_NE(read.handle, 0);
  EXPECT_EQ(std::string(read.As<const char>()), platform::Utf8ToSjis("テスト"));
  MemFree(read);
  EXPECT_EQ(platform::headless::UiScriptErrors(), std::vector<std::string>{});
}

TEST_F(TextInputRunTest, TheNameEntryCommandEditsTheNamesItLists) {
  GameexeRebuild(Gameexe.init);
  Gameexe.init.nameMaxLen = 21;
  InitGlobalNames();
  StrCopy(LiveGlobalVars.names[4], "Aki", kNameVarCellSize);
  StrCopy(LiveGlobalVars.names[7], "Kai", kNameVarCellSize);
  StrCopy(LiveGlobalVars.names[9], "Sora", kNameVarCellSize);
  // Row 1 (name 7) gets "Ren" typed after its name; Escape is ignored; OK takes the fields.
  std::vector<platform::headless::DialogStep> steps;
  ASSERT_TRUE(
      platform::headless::ParseDialogSteps("type 20009 Ren; end cancel; press 20303", &steps));
  platform::headless::QueueDialogAnswer({platform::DialogEnd::kCancel, {}, steps});
  const std::string scene = test::Cmd8(1, 4, 1303, 3, 0) +
                            test::ParamList({Lit(4), test::Quoted("One"), Lit(7),
                                             test::Quoted("Two"), Lit(9), test::Quoted("Three")}) +
                            test::SetA(1, 1);
  test::InstallSceneImage(1, scene);
  for (int frame = 0; frame < 10 && A(1) == 0; ++frame) Frame();
  ASSERT_EQ(A(1), 1);
  EXPECT_STREQ(LiveGlobalVars.names[4], "Aki");
  EXPECT_STREQ(LiveGlobalVars.names[7], "KaiRen");
  EXPECT_STREQ(LiveGlobalVars.names[9], "Sora");
  ASSERT_EQ(platform::headless::Dialogs().size(), 1u);
  const platform::DialogSpec& shown = platform::headless::Dialogs()[0];
  EXPECT_EQ(platform::FindDialogControl(shown, 20475)->textSjis, "One");
  EXPECT_EQ(platform::FindDialogControl(shown, 20028)->textSjis, " Aki");
  EXPECT_TRUE(platform::FindDialogControl(shown, 20010)->visible);
  EXPECT_FALSE(platform::FindDialogControl(shown, 20011)->visible);
  GameexeRebuild(Gameexe.init);
  InitGlobalNames();
}

}  // namespace
}  // namespace sf
