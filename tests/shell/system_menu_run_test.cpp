// Whole runs of the program: the player saves and loads through the right-click system menu.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/system_save_record.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "support/game_folder.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "support/virtual_clock.h"
#include "whole_run.h"

namespace sf {
namespace {

using test::Lit;
using test::SetA;

// A time wait far beyond the run holds the scene; a right click opens the menu over it.
const std::string kHold = test::Cmd8(1, 4, 100, 1, 0) + test::ParamList({Lit(10000000)});

int sceneAtEnd = -1;
std::string script;
platform::WindowSize desktop{};  // 0 x 0 keeps the headless desktop
void Observe(const char* step) {
  if (desktop.width != 0) {
    platform::headless::SetDesktopSize(desktop.width, desktop.height);
    desktop = {};
  }
  if (!script.empty()) {
    std::vector<platform::headless::ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(platform::headless::ParseInputScript(script, &events, &error)) << error;
    for (const auto& event : events) platform::headless::ScheduleScripted(event);
    script.clear();
  }
  if (std::string(step) == "ReleaseVoiceCaches") sceneAtEnd = LiveStateBlock.interpContext.scene;
}

void RunGame(test::GameFolder& game, int startScene, const std::string& input, int polls,
             bool listDialog = false) {
  const std::string start = "#SEEN_START=" + std::to_string(startScene);
  if (listDialog) {
    game.WriteGameexe({start, "#SAVEPOINT_SEENTOP=1", "#SAVELOADDLG_USE=1"});
  } else {
    game.WriteGameexe({start, "#SAVEPOINT_SEENTOP=1"});
  }
  script = input;
  sceneAtEnd = -1;
  EXPECT_EQ(test::RunWholeProgram(game, polls, Observe), 0);
  MemStartUp();
}

// Scene 1 sets A[0] and scene 2 A[5], each then waiting.
void AddTwoScenes(test::GameFolder& game) {
  game.AddFile("SEEN.TXT",
               test::SeenPackWriter()
                   .Add(1, test::SeenFileBuilder().Bytecode(SetA(0, 42) + kHold).Build())
                   .Add(2, test::SeenFileBuilder().Bytecode(SetA(5, 9) + kHold).Build())
                   .Build());
}

bool HasBox(const char* caption) {
  for (const auto& box : platform::headless::MessageBoxes()) {
    if (box.captionSjis == caption) return true;
  }
  return false;
}

TEST(SystemMenuRun, ThePlayerSavesAndLoadsThroughTheRightClickMenu) {
  test::GameFolder game;
  AddTwoScenes(game);
  // A right click during the wait; the popup's save item of slot 2.
  RunGame(game, 1, "10 down right 10 10\n12 up right 10 10\n12 menu 21002\n", 40);
  ASSERT_TRUE(std::ifstream(game.PathOf("SAVEDATA/save002.sav")).good());

  // Another game; the popup's load item of slot 2 brings the saved one back.
  test::VirtualClock clock;
  clock.StepPerRead(5);
  RunGame(game, 2, "10 down right 10 10\n12 up right 10 10\n12 menu 22002\n", 2000);
  EXPECT_EQ(sceneAtEnd, 1);

  // A damaged slot says so and the game goes on.
  {
    std::fstream file(game.PathOf("SAVEDATA/save002.sav"),
                      std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0, std::ios::end);
    file.write("damage", 6);
  }
  RunGame(game, 2, "10 down right 10 10\n12 up right 10 10\n12 menu 22002\n", 200);
  clock.StepPerRead(0);
  // セーブデータエラー
  EXPECT_TRUE(HasBox("\x83Z\x81[\x83u\x83\x66\x81[\x83^\x83G\x83\x89\x81["));
  EXPECT_EQ(sceneAtEnd, 2);
  test::EndWholeRuns();
}

TEST(SystemMenuRun, WithTheListDialogThePlayerChoosesTheSlotInIt) {
  test::GameFolder game;
  AddTwoScenes(game);
  // The popup's save item opens the dialog, which is widened and saves into slot 4.
  RunGame(game, 1,
          "10 down right 10 10\n12 up right 10 10\n12 menu 20001\n"
          "12 dialog size 0 30 40 500 360 8; click 20251 4; press 20303\n",
          40, true);
  ASSERT_TRUE(std::ifstream(game.PathOf("SAVEDATA/save004.sav")).good());

  // In another run the load item's dialog opens where the player left it; slot 4 loads.
  test::VirtualClock clock;
  clock.StepPerRead(5);
  RunGame(game, 2,
          "10 down right 10 10\n12 up right 10 10\n12 menu 20021\n"
          "12 dialog click 20251 4; press 20303\n",
          2000, true);
  clock.StepPerRead(0);
  EXPECT_EQ(sceneAtEnd, 1);
  const auto& dialogs = platform::headless::Dialogs();
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back().rect, (platform::Rect{30, 40, 500, 360}));
  test::EndWholeRuns();
}

TEST(SystemMenuRun, TheWindowBackgroundDialogChangesTheWindowsAlpha) {
  test::GameFolder game;
  AddTwoScenes(game);
  // The settings' "ウィンドウ背景" item; the dialog makes the background nearly clear.
  RunGame(game, 1, "10 down right 10 10\n12 up right 10 10\n12 menu 20061\n12 dialog set 20401 7\n",
          40);
  const auto& dialogs = platform::headless::Dialogs();
  ASSERT_FALSE(dialogs.empty());
  // Its sample is the middle of the screen, here black, not the ramp of a failed capture.
  const platform::DialogControl& sample = *platform::FindDialogControl(dialogs.back(), 20206);
  EXPECT_EQ(sample.image[static_cast<std::size_t>(50 * sample.imageWidth + 299)] & 0xFFFFFF, 0u);

  std::ifstream file(game.PathOf("SAVEDATA/GAME.sav"), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), sizeof(SystemSaveRecord));
  SystemSaveRecord saved;
  std::memcpy(&saved, bytes.data(), sizeof saved);
  EXPECT_EQ(saved.windowAttr[3], 7);
  test::EndWholeRuns();
}

// Without the start-up's filling the scenario's menu calls would fall silently to their neutral
// answers.
TEST(SystemMenuRun, StartUpGivesTheInterpreterEveryEntryOfTheMenu) {
  constexpr std::size_t kEntries = sizeof(InterpreterSysMenuHooks) / sizeof(std::uintptr_t);
  static_assert(kEntries * sizeof(std::uintptr_t) == sizeof(InterpreterSysMenuHooks));
  InterpreterSysMenu = {};
  test::GameFolder game({"#SEEN_START=1"});
  test::AddWaitingScene(game);
  EXPECT_EQ(test::RunWholeProgram(game, 5, nullptr), 0);
  const auto entries = std::bit_cast<std::array<std::uintptr_t, kEntries>>(InterpreterSysMenu);
  for (std::size_t n = 0; n < kEntries; ++n) EXPECT_NE(entries[n], 0u) << "entry " << n;
  test::EndWholeRuns();
}

// The screen-size items of a 640 x 480 game that asks for its own size: 150 % and 200 % are
// offered exactly when the window of that size fits the desktop.
TEST(SystemMenuRun, TheLargerScreenSizesAreOfferedWhenTheyFitTheDesktop) {
  constexpr int kScreenModeItems = 20001 + 20 * 5;
  const struct {
    platform::WindowSize desktop;
    bool offers150;
    bool offers200;
  } cases[] = {{{1920, 1080}, true, true}, {{1024, 768}, true, false}, {{800, 600}, false, false}};
  for (const auto& c : cases) {
    test::GameFolder game;
    AddTwoScenes(game);
    game.WriteGameexe({"#SEEN_START=1", "#SCREENSIZE_MOD=999,640,480"});
    script = "10 down right 10 10\n12 up right 10 10\n";
    desktop = c.desktop;
    EXPECT_EQ(test::RunWholeProgram(game, 40, Observe), 0);
    const auto& menus = platform::headless::Menus();
    ASSERT_FALSE(menus.empty()) << c.desktop.width;
    const platform::MenuItem* size150 =
        platform::FindMenuItem(menus.back().menu, kScreenModeItems + 4);
    const platform::MenuItem* size200 =
        platform::FindMenuItem(menus.back().menu, kScreenModeItems + 5);
    ASSERT_NE(size150, nullptr);
    ASSERT_NE(size200, nullptr);
    EXPECT_EQ(size150->enabled, c.offers150) << c.desktop.width;
    EXPECT_EQ(size200->enabled, c.offers200) << c.desktop.width;
    test::EndWholeRuns();
  }
}

}  // namespace
}  // namespace sf
