/*
 * Builds small game folders, runs InitSystemAtStartUp on them and checks the globals, files and
 * message boxes that the start-up leaves behind. UseGame takes the configuration lines and the
 * command line, so it comes before the start, and loops call ShutdownSystem between runs. Other
 * tests call a single step directly, such as OpenKindArchives or CheckSeenPack, after filling what
 * that step reads. Much of the state checked here (DebugLock, BaseFolderTable, SetupInfo, Gameexe)
 * is global, so it is set again for a new row or put back afterwards.
 */
#include "shell/startup_init.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/ds_channels.h"
#include "audio/movie.h"
#include "base/debug_log.h"
#include "base/file_access.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/scene_files.h"
#include "platform/headless/headless.h"
#include "platform/registry.h"
#include "shell/setup_info.h"
#include "shell/shell_start_fixture.h"
#include "shell/startup.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "support/pack_archive_writer.h"
#include "text/text_resources.h"

namespace sf {
namespace {

using StartUpTest = test::ShellStartTest;

// The first lock is what the early read of "#MESSAGE_BUFFER_TYPE=" left; the second comes with
// the full read of the configuration.
TEST_F(StartUpTest, DebugModeFollowsMemoryKeySwitchesAndBothLocks) {
  struct Case {
    const char* memory;
    const char* processMod;
    const char* commandLine;
    int debugLock;
    int expected;
  };
  // The rows show the precedence: /DEBUGOFF beats /DEBUGON, either switch beats "#MEMORY=", and a
  // lock beats them all. For example "#MEMORY=0" with /DEBUGON gives 1, but with debugLock 1 or
  // "#WINDOW_PROCESS_MOD=0" added it gives 0. Of the values tried for that key, 861 leaves debug
  // mode on, as does having no such line.
  const Case cases[] = {
      {"#MEMORY=1", "", "", 0, 1},
      {"#MEMORY=0", "", "", 0, 0},
      {"", "", "", 0, 0},
      {"#MEMORY=1", "", "", 1, 0},  // "#MESSAGE_BUFFER_TYPE=0"
      {"#MEMORY=1", "#WINDOW_PROCESS_MOD=0", "", 0, 0},
      {"#MEMORY=1", "#WINDOW_PROCESS_MOD=861", "", 0, 1},
      {"#MEMORY=1", "#WINDOW_PROCESS_MOD=5", "", 0, 0},
      {"#MEMORY=0", "", "/DEBUGON", 0, 1},
      {"#MEMORY=1", "", "/DEBUGOFF", 0, 0},
      {"#MEMORY=1", "", "/DEBUGON /DEBUGOFF", 0, 0},
      {"", "", "/DEBUGON", 0, 1},
      {"#MEMORY=0", "", "/DEBUGON", 1, 0},
      {"#MEMORY=0", "#WINDOW_PROCESS_MOD=0", "/DEBUGON", 0, 0},
  };
  for (const Case& c : cases) {
    UseGame({c.memory, c.processMod, "#SEEN_TEXT_CURENT=0"}, c.commandLine);
    // Both locks are globals that outlive a row, so they are set by hand before the start that
    // reads them; a lock left by one row must not decide the next.
    DebugLock = c.debugLock;
    ProcessModDebugLock = 0;
    InitSystemAtStartUp();
    EXPECT_EQ(DebugModeFlag, c.expected)
        << c.memory << " " << c.processMod << " " << c.commandLine << " " << c.debugLock;
    ShutdownSystem();
  }
}

// The second lock comes after the memory tracking: a debug mode it switches off still tracked.
TEST_F(StartUpTest, OnlyTheFirstLockKeepsMemoryTrackingOff) {
  // The first lock is open here, so the MemoryTracking step still sees debug mode on; the value 5
  // then makes the second lock clear DebugModeFlag while MemTracking stays 1.
  UseGame({"#MEMORY=1", "#WINDOW_PROCESS_MOD=5"});
  InitSystemAtStartUp();
  EXPECT_EQ(DebugModeFlag, 0);
  EXPECT_EQ(MemTracking.load(), 1);
  ShutdownSystem();

  UseGame({"#MEMORY=1"});
  // The run above had "#WINDOW_PROCESS_MOD=5", so its lock is cleared to leave DebugLock as the
  // only one that can act.
  ProcessModDebugLock = 0;
  DebugLock = 1;
  InitSystemAtStartUp();
  EXPECT_EQ(MemTracking.load(), 0);
}

TEST_F(StartUpTest, StepsRunInOrderAndSavingIsEnabledLast) {
  UseGame({"#MEMORY=0"});
  InitSystemAtStartUp();
  // Other tests rely on parts of this order. Memory tracking lies between the two locks, the
  // archives open after GameexeLoad because their names come from the configuration, and
  // RequireScenes comes before PrepareSaveFolder so that a folder without scenes is left
  // untouched.
  const std::vector<std::string> expected = {
      "KeepFrameBuffer",         "ParseCommandLine",     "WorkPath",
      "GameexeSetDefaults",      "GameexeLoad",          "LoadFlagIni",
      "FirstDebugLock",          "MemoryTracking",       "OpenKindArchives",
      "ReadSetupRegistry",       "ApplySetupFolders",    "CdAudioSettings",
      "CdAudioRoutines",         "SecondDebugLock",      "DecideBgmCdPlay",
      "RequireScenes",           "PrepareSaveFolder",    "MovieCrashMarker",
      "CheckSeenPack",           "SeenPackWarning",      "BuildSeenLocationTable",
      "InitDebugLogSettings",    "GameexeLogSummary",    "InitEnvironmentDefaults",
      "InitRedrawMapAndRuntime", "LoadStartUpDataFiles", "SaveEnabled"};
  EXPECT_EQ(TakeSteps(), expected);
  EXPECT_EQ(SaveEnabledFlag, 1);
  EXPECT_EQ(ShuttingDownFlag, 0);
  ShutdownSystem();
  EXPECT_EQ(ShuttingDownFlag, 1);
}

// A movie marker left by the last run says 1 from the start on, so the next movie asks the player
// even after stops have cleared markers of 0; without one, none is made.
TEST_F(StartUpTest, AMovieMarkerFoundAtStartUpHoldsOne) {
  UseGame({"#MEMORY=0"});
  for (bool left : {false, true}) {
    SCOPED_TRACE(left);
    InitSystemAtStartUp();
    ShutdownSystem();
    // What a run that ended during a movie leaves.
    DeleteFileInSlots(kMoviePlayCheckName, kBaseSlotSave, kKindSlotSaveData);
    // Written as 0 so that the 1 read back below can only come from the start-up.
    if (left) WriteMoviePlayCheck(0);
    InitSystemAtStartUp();
    MemBlock block;
    const int size =
        ReadWholeFile(kMoviePlayCheckName, block, kBaseSlotSave, kKindSlotSaveData, "test");
    if (!left) {
      EXPECT_EQ(size, -1);
    } else {
      ASSERT_EQ(size, 4);
      EXPECT_EQ(*block.As<std::int32_t>(), 1);
      MemFree(block);
    }
    ShutdownSystem();
  }
}

TEST_F(StartUpTest, ArchiveOpensOnlyForAFileNamedAfterItsKind) {
  game_.AddFile("G00.pak", test::PackArchiveWriter().Add("BG01.G00", "picture").Build());
  // A folder with an archive's name is the trap here: its slot has to stay empty, with count 0 and
  // no name.
  game_.AddFolder("DAT.pak");
  game_.AddFile("DAT.pak/inside.txt", "not an archive");
  OpenKindArchives();
  EXPECT_EQ(PackSlot[7].count, 1);
  EXPECT_STREQ(PackSlot[7].name, "G00.pak");
  EXPECT_NE(PackEntryExists("bg01.g00", KindPackSlot[7]), 0);
  EXPECT_EQ(PackSlot[1].count, 0);
  EXPECT_STREQ(PackSlot[1].name, "");
}

// A run in which the player confirmed no full-screen size keeps the stored one; a confirmed
// size is stored and remembered.
TEST_F(StartUpTest, ShutdownStoresOnlyAConfirmedFullScreenSize) {
  constexpr char kKey[] = "Software\\Maker\\Game";
  platform::SetRegistryFolder(game_.PathOf("registry"));
  // The round without a confirmed size has to come first: the 1280 round leaves FullScreenHeight
  // in the registry, and the check that the value is absent would then fail.
  for (const int confirmed : {-1, 1280}) {
    UseGame({"#SCREENSIZE_MOD=999", "#SEEN_TEXT_CURENT=0"});
    PreReadGameexe();
    InitSystemAtStartUp();
    ASSERT_TRUE(platform::RegistryWriteString(kKey, "FullScreenWidth", "1024"));
    StrCopy(SetupInfo.keyPath, kKey, kPathSize);
    SetupInfo.keyExists = 1;
    SetupInfo.fullScreenWidth = 1024;
    ConfirmFullScreenSize(confirmed, confirmed == -1 ? -1 : 720);
    ShutdownSystem();
    std::string stored;
    ASSERT_TRUE(platform::RegistryReadString(kKey, "FullScreenWidth", &stored));
    EXPECT_EQ(stored, confirmed == -1 ? "1024" : "1280");
    EXPECT_EQ(SetupInfo.fullScreenWidth, confirmed == -1 ? 1024 : 1280);
    EXPECT_EQ(platform::RegistryValueExists(kKey, "FullScreenHeight"), confirmed != -1);
  }
  // The registry folder is a process-wide setting that points into this test's game folder, so it
  // must not stay set for later tests.
  platform::SetRegistryFolder("");
}

// Archives are named after the configuration's folder names, for every kind (ARD included).
TEST_F(StartUpTest, ArchivesOpenUnderTheConfiguredFolderNames) {
  game_.AddFile("GRP.pak", test::PackArchiveWriter().Add("BG01.G00", "picture").Build());
  // A decoy under the default name: with the folder name set to GRP, the slot must take GRP.pak
  // and leave this archive alone, which the lookup of old.g00 confirms.
  game_.AddFile("G00.pak", test::PackArchiveWriter().Add("OLD.G00", "old").Build());
  game_.AddFile("ARD.pak", test::PackArchiveWriter().Add("AREA.ARD", "area").Build());
  UseGame({"#FOLDNAME.G00=\"GRP\"=1:\"GRP.PAK\"", "#SEEN_TEXT_CURENT=0"});
  InitSystemAtStartUp();
  EXPECT_STREQ(PackSlot[7].name, "GRP.pak");
  EXPECT_NE(PackEntryExists("bg01.g00", KindPackSlot[7]), 0);
  EXPECT_EQ(PackEntryExists("old.g00", KindPackSlot[7]), 0);
  EXPECT_STREQ(PackSlot[3].name, "ARD.pak");
  EXPECT_NE(PackEntryExists("area.ard", KindPackSlot[3]), 0);
  ShutdownSystem();
}

TEST_F(StartUpTest, WorkPathMovesSaveAndDebugLogBasesOnlyToAnExistingFolder) {
  game_.AddFolder("work");
  game_.AddFile("plain", "x");
  const std::string work = game_.Path() + "/work";
  for (const std::string& value :
       {std::string("/WORKPATH=\"") + work + "\"", "/WORKPATH=\"" + game_.Path() + "/plain\"",
        "/WORKPATH=\"" + game_.Path() + "/missing\""}) {
    UseGame({"#SAVE_USE=0"}, value);
    // An accepted work path stays in the table, so the bases are put back to the game folder for
    // each value; otherwise the first row's folder would show up in the later two.
    for (char* slot : BaseFolderTable) std::strcpy(slot, game_.Path().c_str());
    SetupInfo = SetupInfoRecord{};
    InitSystemAtStartUp();
    // The closing quote ties the match to the end of the path, so a game folder whose own path
    // contains /work is not mistaken for the accepted value.
    const bool taken = value.find("/work\"") != std::string::npos;
    EXPECT_EQ(BaseFolderTable[kBaseSlotSave], taken ? work : game_.Path()) << value;
    EXPECT_EQ(BaseFolderTable[kBaseSlotDebugLog], taken ? work : game_.Path()) << value;
    EXPECT_EQ(BaseFolderTable[kBaseSlotData], game_.Path()) << value;
    ShutdownSystem();
  }
}

TEST_F(StartUpTest, RedrawMapHasOneCellPerEightPixelsRoundedUp) {
  struct Case {
    int width, height, columns, rows;
  };
  // Rounding up means (size + 7) / 8: 1366 gives 1373 / 8 = 171 and 641 gives 81, so a strip
  // narrower than a cell at the right or bottom edge still gets one.
  for (const Case& c : {Case{1024, 768, 128, 96}, Case{1366, 768, 171, 96}, Case{640, 480, 80, 60},
                        Case{641, 479, 81, 60}}) {
    TakeScreenSize(c.width, c.height);
    InitRedrawMapAndRuntime();
    EXPECT_EQ(RedrawMap.columns, c.columns) << c.width;
    EXPECT_EQ(RedrawMap.rows, c.rows) << c.height;
    ASSERT_NE(RedrawMap.cells.handle, 0u);
    EXPECT_EQ(RedrawMap.cells.As<unsigned char>()[c.columns * c.rows - 1], 0);
    RedrawMapFree();
  }
}

TEST_F(StartUpTest, InitialFontSettingsAreClamped) {
  struct Case {
    int type, quality, weight, shadow, shadowMode;
    const char* face;
    int wantQuality, wantWeight, wantShadow, wantShadowMode;
  };
  // Raw Shift-JIS bytes. The 0x62 is written as an escape because a plain letter b is a hex digit
  // and would be read as part of the escape before it.
  const char* gothic = "\x82l\x82r \x83S\x83V\x83\x62\x83N";
  const char* mincho = "\x82l\x82r \x96\xBE\x92\xA9";
  // Values out of range do not go to the nearest limit but to a fixed value: quality to 2, weight
  // to 1, shadow to 1 and the shadow mode to 0. So shadow 5 becomes 1 although 2 is accepted. Font
  // type 1 selects the second face, 0 and 2 the first.
  const Case cases[] = {
      {1, 0, 0, 0, -1, mincho, 0, 0, 0, -1},
      {0, 2, 1, 2, 2, gothic, 2, 1, 2, 2},
      {2, -1, -1, 5, 3, gothic, 2, 1, 1, 0},
      {0, 3, 2, -1, -2, gothic, 2, 1, 1, 0},
  };
  GameexeInitConfig& init = Gameexe.init;
  const GameexeInitConfig saved = init;
  std::strcpy(Gameexe.tables.sysComItem[9].caption, "Font \x82\xA0\x82\xA2");
  for (const Case& c : cases) {
    init.initFontType = c.type;
    init.initFontQuality = c.quality;
    init.initFontWeight = c.weight;
    init.initFontShadow = c.shadow;
    init.fontShadowSettingMod = c.shadowMode;
    ApplyInitialFontSettings();
    EXPECT_STREQ(FontSettings.face, c.face);
    EXPECT_EQ(FontSettings.quality, c.wantQuality) << c.quality;
    EXPECT_EQ(FontSettings.weight, c.wantWeight) << c.weight;
    EXPECT_EQ(FontSettings.shadow, c.wantShadow) << c.shadow;
    EXPECT_EQ(FontSettings.shadowSettingMode, c.wantShadowMode) << c.shadowMode;
    EXPECT_STREQ(FontSettings.dialogTitle, "Font \x82\xA0\x82\xA2");
  }
  init = saved;
  Gameexe.tables.sysComItem[9].caption[0] = '\0';
}

TEST_F(StartUpTest, SoundFormatNumbersAndFormatsMatchBothWays) {
  const int expected[] = {2, 8, 32, 128, 512, 2048, 1000002, 1000000};
  for (int value = 0; value < 8; ++value) {
    EXPECT_EQ(SoundFormatOfCode(value), expected[value]);
    EXPECT_EQ(SoundFormatCode(expected[value]), value);
  }
  EXPECT_EQ(SoundFormatOfCode(8), -1);
  EXPECT_EQ(SoundFormatOfCode(-1), -1);
  // The two directions fail differently: an unknown code gives -1, while an unknown format falls
  // back to code 5, which itself maps to 2048.
  EXPECT_EQ(SoundFormatCode(44100), 5);
  EXPECT_EQ(SoundFormatCode(-1), 5);
}

TEST_F(StartUpTest, ScenePackIsFoundAsAFileOrAsAnEntryOfItsSlot) {
  Gameexe.program.seenTextCurent = 0;
  CheckSeenPack();
  EXPECT_EQ(SeenPackInBaseFolder, 0);

  game_.AddFile("packs.pak", test::PackArchiveWriter().Add("SEEN.TXT", "scenes").Build());
  PackOpen(kScenePackKind, "packs.pak");
  CheckSeenPack();
  EXPECT_EQ(SeenPackInBaseFolder, 1);
  std::uint32_t offset = 0;
  // The offset found by a direct lookup must be the one CheckSeenPack stored; it is above 0
  // because the pack lies inside the archive, while a loose file starts at 0.
  ASSERT_NE(PackLocateEntry("SEEN.TXT", kScenePackKind, 0, nullptr, nullptr, &offset), 0);
  EXPECT_EQ(SeenPackBaseOffset, static_cast<int>(offset));
  EXPECT_GT(SeenPackBaseOffset, 0);

  // A loose file wins over the archive entry.
  game_.AddFile("Seen.txt", "scenes");
  CheckSeenPack();
  EXPECT_EQ(SeenPackInBaseFolder, 1);
  EXPECT_EQ(SeenPackBaseOffset, 0);
  Gameexe.program.seenTextCurent = 1;
}

// A folder without scenes holds no game: in debug mode the warning says so, and the start-up
// ends there, before anything is written into the folder.
TEST_F(StartUpTest, AFolderWithoutScenesWarnsAndEndsTheRunWritingNothing) {
  UseGame({"#MEMORY=1"});
  // UseGame puts a Seen.txt into the folder, so it is taken out after that call and before the
  // start.
  std::filesystem::remove(game_.PathOf("Seen.txt"));
  EXPECT_EQ(InitSystemAtStartUp(), 1);
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].textSjis.find(game_.Path() + "\\SEEN.TXT"), std::string::npos);
  EXPECT_EQ(boxes[0].captionSjis, "\x8Cx\x8D\x90");
  EXPECT_EQ(boxes[0].owner, platform::MessageBoxOwner::kNone);
  EXPECT_EQ(AppStart.startFailed, 1);
  EXPECT_EQ(SaveEnabledFlag, 0);
  EXPECT_FALSE(std::filesystem::exists(game_.PathOf("SAVEDATA")));
  EXPECT_TRUE(MainWindowDestroyPosted());
}

// A game installed where its save folder cannot be made keeps its saves in the user's data
// folder, and the debug log says where.
TEST_F(StartUpTest, AnUnusableSaveFolderMovesTheSavesToTheUserDataFolder) {
  game_.AddFile("SAVEDATA", "a file where the save folder should be");
  UseGame({"#MEMORY=1", "#SEEN_TEXT_CURENT=0"});
  InitSystemAtStartUp();
  const std::string base = DataHome() + "/sunfable\\" + Gameexe.program.regName;
  EXPECT_EQ(BaseFolderTable[kBaseSlotSave], base);
  // 2 is the answer for a folder; the lookup goes below the new base, so it shows that the save
  // folder was made there.
  EXPECT_EQ(FileExists("SAVEDATA", kBaseSlotSave, -1), 2);
  bool reported = false;
  for (const DebugMsgEntry& entry : DebugMsgRing.entries) {
    if (std::string(entry.comment.Text()).find(base) != std::string::npos) reported = true;
  }
  EXPECT_TRUE(reported);
}

// The counterpart of the test above: when the folder can be made, the save base stays the game
// folder.
TEST_F(StartUpTest, AUsableSaveFolderIsMadeAndKept) {
  UseGame({"#SEEN_TEXT_CURENT=0"});
  InitSystemAtStartUp();
  EXPECT_EQ(BaseFolderTable[kBaseSlotSave], game_.Path());
  EXPECT_EQ(FileExists("SAVEDATA", kBaseSlotSave, -1), 2);
}

}  // namespace
}  // namespace sf
