/*
 * Puts a real shared library into a scratch game folder, has the engine load it as a plug-in, and
 * checks what it reads and writes through the engine's record, how command calls reach it, and
 * which file names are refused. The library leaves its traces in the game's own variables, so the
 * tests read them there: Z[1990] after loading, Z[1991] after resets and Z[1992] after freeing.
 * Slot names are set first, then InitPluginInterface runs, then LoadPlugins.
 */
#include "interpreter/system_commands/plugins.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "interpreter/command_fixture.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;

std::vector<uint8_t> FixtureLibrary() {
  std::ifstream in(SUNFABLE_TEST_PLUGIN, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The overload number is the parameter count less one, so the slot alone is overload 0 and the
// slot with two values is overload 2.
std::string Call(std::initializer_list<std::string_view> params) {
  return test::Command(2, 1, 12, params, static_cast<int>(params.size()) - 1);
}

int32_t& Z(int i) { return LiveGlobalVars.bankZ[i]; }

class PluginsTest : public test::CommandTest {
 public:
  void SetUp() override {
    CommandTest::SetUp();
    LiveGlobalVars = {};
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    std::strcpy(BaseFolderTable[0], game_.Path().c_str());
    game_.AddFile("myplug.so", FixtureLibrary());
    FileErrorBoxCount = 0;
  }
  void TearDown() override {
    // Freed before the variables are cleared, because freeing writes Z[1992] and the next test
    // must start from zero.
    FreePlugins();
    for (auto& name : Gameexe.tables.pluginFileNames) name[0] = '\0';
    ImageBank[3].width = ImageBank[3].height = 0;
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    LiveGlobalVars = {};
    FileErrorBoxCount = 0;
    CommandTest::TearDown();
  }

 protected:
  static void Configure(int slot, const std::string& name) {
    std::strcpy(Gameexe.tables.pluginFileNames[slot], name.c_str());
  }

  test::GameFolder game_;
};

TEST_F(PluginsTest, AConfiguredPluginLoadsFromTheGameFolderAndSeesTheEngine) {
  test::HeadlessSession session;
  // The file on disk is myplug.so, so the loader has to replace the configured extension.
  Configure(3, "myplug.txt");
  LiveStateBlock.localVars.intBanks[0][0] = 41;
  ImageBank[3].width = 320;
  ImageBank[3].height = 200;
  InitPluginInterface();
  EXPECT_EQ(PluginRecord().size, 576);
  LoadPlugins();
  EXPECT_EQ(Z(1990), 1);
  EXPECT_EQ(test::BankA(1), 42);  // read A[0] through the record and wrote A[1]
  EXPECT_EQ(test::BankA(2), 320);
  EXPECT_EQ(test::BankA(3), 200);
  EXPECT_EQ(test::BankA(4), game_.Path()[0]);
  EXPECT_EQ(FileErrorBoxCount, 0);
  char name[kPathSize] = "";
  // 1 is a plug-in file that was found, 2 an unnamed slot or slot 16; a refused name gives 0 in
  // the next test.
  EXPECT_EQ(CheckPluginFile(name, 3), 1);
  EXPECT_EQ(CheckPluginFile(name, 4), 2);
  EXPECT_EQ(CheckPluginFile(name, 16), 2);

  // Overload 2 passes p1 and p2, and zeros for the rest.
  Exec(Call({Lit(3), Lit(1), Lit(2)}));
  // p1 is the units digit and p2 the tens: 1 + 2 * 10 = 21.
  EXPECT_EQ(Sr(), 21);
  Exec(Call({Lit(3), Lit(1), Lit(2), Lit(3), Lit(4), Lit(5)}));
  EXPECT_EQ(Sr(), 54321);
  // Slot 16, an empty slot and a missing one give 0 without a report.
  Configure(5, "gone.txt");
  for (int slot : {16, 4, 5, -1}) {
    LiveStateBlock.localVars.storeRegister = 9;
    Exec(Call({Lit(slot), Lit(1)}));
    EXPECT_EQ(Sr(), 0) << slot;
  }

  // Every release runs each plug-in's init entry once; shutdown frees it once.
  ResetPlugins();
  ResetPlugins();
  EXPECT_EQ(Z(1991), 2);
  FreePlugins();
  FreePlugins();
  EXPECT_EQ(Z(1992), 1);
  Exec(Call({Lit(3), Lit(1)}));
  EXPECT_EQ(Sr(), 0);
}

TEST_F(PluginsTest, NamesThatLeaveTheGameFolderAreRefusedAndReportedAsMissing) {
  test::HeadlessSession session;
  // A game folder inside the fixture's folder, with plug-ins around it that exist.
  const std::string inner = game_.PathOf("game");
  game_.AddFile("game/sub/x.so", FixtureLibrary());
  game_.AddFile("x.so", FixtureLibrary());
  // The link's own name stays inside the folder, so only resolving it shows that the file lies
  // outside.
  ASSERT_EQ(symlink(game_.PathOf("x.so").c_str(), game_.PathOf("game/link.so").c_str()), 0);
  std::strcpy(BaseFolderTable[0], inner.c_str());
  const std::string names[] = {"../x", "sub/x", "sub\\x", "/tmp/x.so", "link.so"};
  for (int debug : {1, 0}) {
    DebugModeFlag = debug;
    FileErrorBoxCount = 0;
    for (int slot = 0; slot < 5; ++slot) Configure(slot, names[slot]);
    InitPluginInterface();
    LoadPlugins();
    EXPECT_EQ(Z(1990), 0);
    // Debug mode 0 reports each of the five refused names; with 1 the count stays 0.
    EXPECT_EQ(FileErrorBoxCount, debug == 0 ? 5 : 0);
    for (int slot = 0; slot < 5; ++slot) {
      char name[kPathSize] = "";
      EXPECT_EQ(CheckPluginFile(name, slot), 0) << names[slot];
      EXPECT_EQ(std::string(name), names[slot]);
    }
  }
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  // The last box belongs to slot 4 of the second pass, as debug mode 0 runs last.
  EXPECT_NE(boxes.back().textSjis.find("#DLL.004=\"link.so\""), std::string::npos);
}

}  // namespace
}  // namespace sf
