// Whole headless runs: Alt alone and F10 open the window's menu bar for the keyboard while the
// scenario allows it (module 1:4, opcodes 170 and 171); Alt with another key does not.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/scene_source.h"

namespace sf {
namespace {

int keyboardOpens = -1;
void NoteOpens() { keyboardOpens = platform::headless::MenuBarKeyboardOpens(); }

int OpensWith(const char* allowOpcode, const std::string& keys) {
  test::GameFolder game;
  game.WriteGameexe({"#CAPTION=\"KEYMENU\"", "#SEEN_START=1", "#WINDOWMENU_USE=1"});
  const std::string source = std::string("scene 1\n  cmd 1:4:") + allowOpcode + "\n  keywait\n";
  const test::SceneSourceResult scene = test::CompileSceneSource(source.c_str());
  EXPECT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  keyboardOpens = -1;
  test::RunScriptedGame(game, keys, {}, 120, NoteOpens);
  return keyboardOpens;
}

TEST(KeyboardMenuRun, AltAloneAndF10OpenTheMenuBarWhileTheScenarioAllowsIt) {
  // Alt pressed and released alone, F10, and Alt held over Enter (which is not the menu).
  const std::string keys =
      "50 key 0x12\n60 key 0x79\n70 keydown 0x12\n72 key 0x0D\n74 keyup 0x12\n";
  EXPECT_EQ(OpensWith("170", keys), 2);
  EXPECT_EQ(OpensWith("171", keys), 0);
}

}  // namespace
}  // namespace sf
