/*
 * Checks how the program comes up: StartUpApp derives names, folders and clocks from the module
 * path, PreReadGameexe takes the early settings, and InitInstance either opens the window or hands
 * the command line's request to an instance that already runs. Each test goes only as far through
 * these stages as it needs, and one also runs WinMain. A single process can play both the running
 * instance and the later start, because the lock it took itself counts as a running instance.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "base/folders.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "shell/devices.h"
#include "shell/frame_driver.h"
#include "shell/key_input.h"
#include "shell/shell_records.h"
#include "support/game_folder.h"

namespace sf {
namespace {

// Runs the start-up on a headless back end without a window; the instance lock lives in the
// test's folder.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ForceBackend(platform::Backend::kHeadless);
    platform::headless::Reset();
    platform::SetInstanceFolder(folder_.PathOf("instances"));
    folder_.AddFile("Seen.txt", "scenes");  // a folder without scenes ends its start
    test::ResetShellRecords();
  }
  void TearDown() override {
    // The shutdown runs only while the window is still up; a test that ended the program itself
    // has already set shutdownDone and must not go through it twice. The instance lock is released
    // before the instance folder is changed.
    if (AppStart.mainWindowExists != 0 && AppStart.shutdownDone == 0) ShutdownApp();
    platform::DestroyMainWindow();
    platform::headless::Reset();
    platform::ReleaseInstance();
    platform::SetInstanceFolder("");
    FreeBlendTables();
    MemStartUp();
  }

  // Stops short of InitInstance, so there is no window and no instance lock yet. The start-up
  // leaves blend tables behind, so a test that calls this in a loop frees them after each round.
  void Start(const std::string& modulePath, const char* commandLine = "") {
    StartUpApp(modulePath.c_str(), commandLine, 0);
  }

  test::GameFolder folder_;
};

TEST_F(StartUp, ProgramNameClassNameTitleAndRegistryRoot) {
  // The program name is the file name up to its first dot, in upper case. The class name adds a
  // fixed prefix, with one exception: exactly SUNFABLOR is spelled Sunfablor there, while
  // SUNFABLOR2 stays as it is. A path without a separator yields no file name, so the name falls
  // back to MOLVANE.
  struct Case {
    std::string modulePath;
    const char* programName;
    const char* className;
    std::string programFolder;
  } cases[] = {
      {"C:\\games\\game.en.exe", "GAME", "Trovanbeck_Ostrevale_GAME", "C:\\games"},
      {"/home/me/games/Game.En", "GAME", "Trovanbeck_Ostrevale_GAME", "/home/me/games"},
      {"/opt/sunfablor.exe", "SUNFABLOR", "Trovanbeck_Ostrevale_Sunfablor", "/opt"},
      {"/opt/sunfablor2", "SUNFABLOR2", "Trovanbeck_Ostrevale_SUNFABLOR2", "/opt"},
      // A path without a folder keeps the whole path as its folder.
      {"game.exe", "MOLVANE", "Trovanbeck_Ostrevale_MOLVANE", "game.exe"},
      // A 0x5C trail byte is no separator, and pairs are not upper-cased.
      {"/g/\x95\x5c"
       "ab.exe",
       "\x95\x5c"
       "AB",
       "Trovanbeck_Ostrevale_\x95\x5c"
       "AB",
       "/g"},
  };
  for (const Case& c : cases) {
    Start(c.modulePath);
    EXPECT_STREQ(ProgramName, c.programName) << c.modulePath;
    EXPECT_STREQ(AppStart.windowClassName, c.className) << c.modulePath;
    EXPECT_STREQ(AppStart.windowTitle, c.programName) << c.modulePath;
    EXPECT_EQ(std::string(AppStart.registryRoot), std::string("SoftWare\\") + c.programName);
    EXPECT_EQ(std::string(BaseFolderTable[2]), c.programFolder) << c.modulePath;
    FreeBlendTables();
  }
}

TEST_F(StartUp, BaseFolderTableAndTheDataSubFolder) {
  // When both folders exist, TARVOSKDATA wins over SUNFABLEDATA; with neither, the data base is
  // the game folder itself.
  const struct {
    bool tarvoskFolder;
    bool tarvoskFile;
    bool sunfableFolder;
    const char* dataSubFolder;
  } cases[] = {
      {false, false, false, ""},
      {true, false, true, "\\TARVOSKDATA"},
      {false, true, true, "\\SUNFABLEDATA"},  // a file of the name does not count
  };
  for (const auto& c : cases) {
    test::GameFolder game;
    // Made in lower case but expected in upper case: the name on disk is matched ignoring case,
    // and the table gets the fixed spelling.
    if (c.tarvoskFolder) game.AddFolder("tarvoskdata");
    if (c.tarvoskFile) game.AddFile("TARVOSKDATA", "x");
    if (c.sunfableFolder) game.AddFolder("SUNFABLEDATA");
    const std::string gameFolder = game.Path();
    Start(gameFolder + "/game.exe");
    const std::string data = gameFolder + c.dataSubFolder;
    // Slots 0 to 11 are each checked once: these follow the data folder, the next group stays at
    // the game folder, and slot 1 is the process's current folder.
    for (int slot : {0, 5, 6, 7, 8, 9, 11}) EXPECT_EQ(BaseFolderTable[slot], data) << slot;
    for (int slot : {2, 3, 4, 10}) EXPECT_EQ(BaseFolderTable[slot], gameFolder) << slot;
    EXPECT_EQ(BaseFolderTable[1], platform::CurrentFolder());
    EXPECT_STREQ(KindFolderTable[kKindSlotSaveData], kKindFolderDefaults[kKindSlotSaveData]);
    FreeBlendTables();
  }
}

TEST_F(StartUp, ClocksStartInTheirRangeAndSurviveThePreRead) {
  Start(folder_.Path() + "/game.exe");
  // Kept to compare after PreReadGameexe, which clears the subtitle in LiveStateBlock but must
  // leave both clocks alone.
  const std::int32_t animClock = AnimClock;
  const std::int32_t waitClock = WaitClock;
  for (std::int32_t clock : {animClock, waitClock}) {
    EXPECT_GE(clock, -0x1000000);
    EXPECT_LT(clock, 0x1000000 - 1);
  }
  EXPECT_EQ(FrameClocks.animClockPrevious, animClock);
  EXPECT_EQ(FrameClocks.waitClockPrevious, waitClock);
  EXPECT_EQ(FrameClocks.animClockStepCap, 250);
  EXPECT_EQ(FramePacing.lastFrameBoundary, FramePacing.pacingNow);
  EXPECT_EQ(FrameClocks.clockAdvanceValid, 0);
  EXPECT_EQ(MemTracking, 1);

  LiveStateBlock.gameSubtitle[0] = 'x';
  PreReadGameexe();
  EXPECT_EQ(LiveStateBlock.gameSubtitle[0], 0);
  EXPECT_EQ(AnimClock, animClock);
  EXPECT_EQ(WaitClock, waitClock);
}

TEST_F(StartUp, PreReadScreenSizeAndIcon) {
  // Mode 1 has a fixed size of 800 by 600 and 999 takes the size from the line; mode 2 ignores the
  // numbers after it and gets 640 by 480, as a missing configuration does.
  struct Case {
    const char* line;  // none: no Gameexe.ini
    int mode;
    int width;
    int height;
  } cases[] = {
      {nullptr, 0, 640, 480},
      {"#SCREENSIZE_MOD=1", 1, 800, 600},
      {"#SCREENSIZE_MOD=999,1024,768", 999, 1024, 768},
      {"#SCREENSIZE_MOD=2,1024,768", 2, 640, 480},
  };
  for (const Case& c : cases) {
    test::GameFolder game;
    if (c.line != nullptr) game.WriteGameexe({c.line});
    // Added in reverse order of name, so that taking a.ICO shows the choice does not go by
    // creation order; the extension matches in either case.
    game.AddFile("b.ico", "icon");
    game.AddFile("a.ICO", "icon");
    Start(game.Path() + "/game.exe");
    PreReadGameexe();
    EXPECT_EQ(AppStart.screenSizeMode, c.mode) << c.mode;
    EXPECT_EQ(Gameexe.early.screenWidth, c.width) << c.mode;
    EXPECT_EQ(Gameexe.early.screenHeight, c.height) << c.mode;
    EXPECT_EQ(std::string(AppStart.windowIconPath), game.Path() + "\\a.ICO");
    FreeBlendTables();
  }
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
}

TEST_F(StartUp, FirstStartOpensTheWindowAndEndOnAFirstStartOpensNone) {
  test::GameFolder game({"#SCREENSIZE_MOD=1"});
  game.AddFile("Seen.txt", "scenes");  // a folder without scenes ends its start
  const std::string modulePath = game.Path() + "/game.exe";
  // With no other instance to receive it, /END ends this run before a window is made, and WinMain
  // still returns 0.
  EXPECT_EQ(WinMain(modulePath.c_str(), "/END", 0), 0);
  EXPECT_EQ(platform::headless::Window().width, 0);  // no window was ever made
  EXPECT_EQ(AppStart.running, 0);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  FreeBlendTables();

  Start(game.Path() + "/game.exe", "/SEEN5");
  EXPECT_EQ(InitInstance(), 1);
  EXPECT_TRUE(platform::MainWindowExists());
  EXPECT_EQ(AppStart.running, 1);
  // Start leaves the tracking on; the start-up inside InitInstance turns it off, since this game
  // has no "#MEMORY=" line.
  EXPECT_EQ(MemTracking, 0);
  EXPECT_EQ(platform::headless::Window().width, 800);
  // The start-up set the title from the configured caption.
  EXPECT_EQ(platform::headless::Window().titleSjis.rfind(Gameexe.program.caption, 0), 0u);
  EXPECT_EQ(AppStart.mainMenuId, 0);  // creation chose no menu bar: no "#WINDOWMENU_USE="
}

// A later start of the same program hands its request to the running one and opens nothing.
TEST_F(StartUp, SecondStartForwardsEndOrRestartWithItsScene) {
  Start(folder_.Path() + "/game.exe");
  ASSERT_EQ(FindRunningInstance(), 1);  // this process is now the running instance

  // The low 16 bits carry the scene and the high bits the number after the plus sign: /SEEN0100+2
  // gives 2 * 65536 + 100 = 131172. 10000 stands for no scene, sent when /SEEN is absent or 0.
  // /END wins over /RESTART, and with neither nothing is sent although InitInstance still returns
  // 0.
  struct Case {
    const char* commandLine;
    bool sent;
    platform::InstanceRequestKind kind;
    std::uint32_t value;
  } cases[] = {
      {"/RESTART /SEEN0100", true, platform::InstanceRequestKind::kRestart, 100},
      {"/RESTART /SEEN0100+2", true, platform::InstanceRequestKind::kRestart, 2 * 65536 + 100},
      {"/RESTART", true, platform::InstanceRequestKind::kRestart, 10000},
      {"/RESTART /SEEN0", true, platform::InstanceRequestKind::kRestart, 10000},
      {"/RESTART /END", true, platform::InstanceRequestKind::kEnd, 0},
      {"/SEEN5", false, {}, 0},
  };
  for (const Case& c : cases) {
    TakeCommandLine(c.commandLine, 0);
    EXPECT_EQ(InitInstance(), 0) << c.commandLine;
    EXPECT_FALSE(platform::MainWindowExists());
    platform::InstanceRequest request;
    ASSERT_EQ(platform::TakeInstanceRequest(&request), c.sent) << c.commandLine;
    if (!c.sent) continue;
    EXPECT_EQ(request.kind, c.kind) << c.commandLine;
    EXPECT_EQ(request.value, c.value) << c.commandLine;
  }
}

TEST_F(StartUp, TheRunningInstanceEndsOnRequestUnlessAModalBoxIsOpen) {
  Start(folder_.Path() + "/game.exe");
  ASSERT_EQ(InitInstance(), 1);
  const platform::InstanceRequest end{platform::InstanceRequestKind::kEnd, 0};
  // An open box keeps the request from ending the program. A new request is sent once the box is
  // closed, so the test does not depend on what became of the first one.
  MarkModalBoxOpen(1);
  ASSERT_TRUE(platform::SendInstanceRequest(AppStart.windowClassName, end));
  TakeForwardedRequests();
  EXPECT_EQ(AppStart.shutdownDone, 0);
  EXPECT_TRUE(platform::MainWindowExists());

  MarkModalBoxOpen(0);
  ASSERT_TRUE(platform::SendInstanceRequest(AppStart.windowClassName, end));
  TakeForwardedRequests();
  EXPECT_EQ(AppStart.shutdownDone, 1);
  EXPECT_FALSE(platform::MainWindowExists());
}

TEST_F(StartUp, AnotherProgramIsNoRunningInstance) {
  Start(folder_.Path() + "/game.exe");
  ASSERT_EQ(FindRunningInstance(), 1);
  platform::InstanceRequest request{platform::InstanceRequestKind::kEnd, 0};
  EXPECT_FALSE(platform::SendInstanceRequest("Trovanbeck_Ostrevale_OTHER", request));
  // The name is matched ignoring ASCII case, as class names are.
  EXPECT_TRUE(platform::SendInstanceRequest("trovanbeck_ostrevale_game", request));
  // Collected so that no request is left waiting after the test.
  EXPECT_TRUE(platform::TakeInstanceRequest(&request));
}

}  // namespace
}  // namespace sf
