// Module 1:4's game control: the return states, the system menu's items, the settings dialogs'
// modal frame, the choice point and the end of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "base/modal_box.h"
#include "config/gameexe_config.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;
using test::Sys;

std::vector<std::string> calls;

class SysGameControlTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    calls.clear();
    savedFrame_ = ModalBoxFrame;
  }
  void TearDown() override {
    ModalBoxFrame = savedFrame_;
    SpecialCallActive = 0;
    ChoicePointExists = 0;
    CommandTest::TearDown();
  }
  ModalBoxHooks savedFrame_{};
};

TEST_F(SysGameControlTest, ReturnsEnterTheirStatesWithTheirWords) {
  const struct {
    int opcode, state, w0, w1;
  } cases[] = {{1201, kProcReturnMenu, 1, 0},
               {1202, kProcReturnMenu, 1, 1},
               {1203, kProcReturnMenu, 0, 0},
               {1204, kProcReturnSelPoint, 0, -1},
               {1205, kProcReturnSelPoint, 1, -1}};
  for (const auto& c : cases) {
    BackToEvent();
    Exec(Sys(c.opcode));
    EXPECT_EQ(test::State(), c.state) << c.opcode;
    EXPECT_EQ(LiveStateBlock.procState.params.words[0], c.w0) << c.opcode;
    if (c.w1 >= 0) {
      EXPECT_EQ(LiveStateBlock.procState.params.words[1], c.w1) << c.opcode;
    }
  }
}

TEST_F(SysGameControlTest, MenuItemsAndTheMenuSwitch) {
  LiveStateBlock.sysComUse = 0;
  Exec(Sys(1211, {Lit(32)}));
  Exec(Sys(1211, {Lit(-1)}));
  for (int32_t state : LiveStateBlock.sysComState) EXPECT_EQ(state, 0);
  EXPECT_EQ(LiveStateBlock.sysComUse, 0);
  Exec(Sys(1211, {}, 1));
  EXPECT_EQ(LiveStateBlock.sysComUse, 1);
  Exec(Sys(1214, {}, 1));
  EXPECT_EQ(Sr(), 1);
  Exec(Sys(1211, {Lit(31)}));
  Exec(Sys(1213, {Lit(4)}));
  EXPECT_EQ(LiveStateBlock.sysComState[31], 1);
  EXPECT_EQ(LiveStateBlock.sysComState[4], 2);
  Exec(Sys(1212, {Lit(31)}));
  Exec(Sys(1212, {}, 1));
  EXPECT_EQ(LiveStateBlock.sysComState[31], 0);
  EXPECT_EQ(LiveStateBlock.sysComUse, 0);
}

TEST_F(SysGameControlTest, TheChoicePointIsKeptDuringASpecialCall) {
  ChoicePointExists = 1;
  SpecialCallActive = 1;
  Exec(Sys(1231));
  Exec(Sys(1232));
  EXPECT_EQ(Sr(), 1);
  SpecialCallActive = 0;
  Exec(Sys(1231));
  Exec(Sys(1232));
  EXPECT_EQ(Sr(), 0);
  Exec(Sys(1221));
  Exec(Sys(1220));
  EXPECT_EQ(Sr(), 1);
  Exec(Sys(1222));
  EXPECT_EQ(LiveStateBlock.autoChoicePointSwitch, 0);
}

TEST_F(SysGameControlTest, SettingsDialogsRunInsideTheModalFrameAndQuitEndsTheGame) {
  ModalBoxFrame = {[] { calls.push_back("begin"); }, [] { calls.push_back("end"); }};
  Exec(Sys(1218));
  Exec(Sys(1260));
  EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
  InterpreterShell.quitGame = [] {
    calls.push_back("quit");
    return 1;
  };
  calls.clear();
  Exec(Sys(1200));
  EXPECT_EQ(calls, std::vector<std::string>{"quit"});
}

using SysNamesTest = test::CommandTest;

TEST_F(SysNamesTest, NamesAreBoundedSetReadAndReset) {
  GameexeRebuild(Gameexe.init);
  Gameexe.init.nameMaxLen = 13;
  InitGlobalNames();
  InitLocalNames();
  // "x" and seven double-byte characters: 12 bytes fit, the sixth character would end at 13.
  std::string text = "x";
  for (int i = 0; i < 7; ++i) text += "\x82\xa0";
  Exec(Sys(1301, {Lit(5), test::Quoted(text)}));
  EXPECT_EQ(std::string(LiveGlobalVars.names[5]), text.substr(0, 11));
  Exec(Sys(1300, {Lit(5), test::Var(test::kBankS, Lit(0))}));
  MemBlock read;
  ReadStrVar(0, &read, test::kBankS);
  EXPECT_EQ(std::string(read.As<const char>()), text.substr(0, 11));
  MemFree(read);
  // Numbers outside the names do nothing.
  Exec(Sys(1301, {Lit(-1), test::Quoted("A")}));
  Exec(Sys(1301, {Lit(702), test::Quoted("A")}));
  // The local set, its initial value and the dialog (which gives the name back as it was).
  Exec(Sys(1311, {Lit(5), test::Quoted("Kai")}));
  EXPECT_STREQ(LiveLocalVars().names[5], "Kai");
  EXPECT_STREQ(LiveGlobalVars.names[5], text.substr(0, 11).c_str());
  Exec(Sys(1312, {Lit(5), test::Quoted("Name?")}));
  EXPECT_STREQ(LiveLocalVars().names[5], "typed0");
  Exec(Sys(1315, {Lit(5)}));
  EXPECT_STREQ(LiveLocalVars().names[5], Gameexe.init.localNameTable[5].data());
  Exec(Sys(1320));
  EXPECT_EQ(Sr(), 6);
  Gameexe.init.nameMaxLen = 33;
  Exec(Sys(1320));
  EXPECT_EQ(Sr(), 16);
  GameexeRebuild(Gameexe.init);
}

TEST_F(SysNamesTest, AListOfNamesOpensTheDialogForTheFirstSixteenValidOnes) {
  GameexeRebuild(Gameexe.init);
  Gameexe.init.nameMaxLen = 33;
  InitGlobalNames();
  InitLocalNames();
  // 20 items: the first and the fifth name numbers are out of range, so rows 0..15 are the
  // names 101, 102, 103, 105, ... 117 and the last three items are read but not shown.
  std::vector<std::string> items;
  std::vector<int> shown;
  for (int i = 0; i < 20; ++i) {
    const int n = i == 0 ? -1 : i == 4 ? 702 : 100 + i;
    items.push_back(Lit(n));
    items.push_back(test::Quoted("Who?"));
    if (n >= 0 && n < 702 && shown.size() < 16) shown.push_back(n);
  }
  test::InterpreterFakes.calls.clear();
  // The header counts the items; Exec checks the position ends after the whole list.
  Exec(test::Cmd8(1, 4, 1303, 20, 0) + test::ParamList(items));
  EXPECT_EQ(test::InterpreterFakes.calls, std::vector<std::string>{"NameEntryDlgShow 16 16"});
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(std::string(LiveGlobalVars.names[shown[row]]), "typed" + std::to_string(row));
  }
  EXPECT_STREQ(LiveGlobalVars.names[117], "typed15");
  EXPECT_STREQ(LiveGlobalVars.names[118], Gameexe.init.nameTable[118].data());
  // The local list form, with one item.
  Exec(Sys(1313, {Lit(7), test::Quoted("Who?")}, 0, 1));
  EXPECT_STREQ(LiveLocalVars().names[7], "typed0");
  GameexeRebuild(Gameexe.init);
}

}  // namespace
}  // namespace sf
