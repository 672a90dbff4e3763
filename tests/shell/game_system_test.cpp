// The game-state reset, the start-up report's file checks and the start scene of the first frame.
#include "shell/game_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "shell/first_frame.h"
#include "shell/setup_info.h"
#include "shell/startup_init.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

TEST(GameSystem, ResetGameStateKeepsTheCursorNumberOnlyForALoad) {
  GameexeSetDefaults();
  Gameexe.program.mouseCursor = 9;
  Gameexe.program.graphicDispMode = 2;
  ClearSaveStateBlock(LiveStateBlock);
  CgAutoMarkSwitch = 0;
  ExcallFreezeFlag = 1;
  ResetGameState(0);
  EXPECT_EQ(CgAutoMarkSwitch, 1);  // every game marks the CGs it shows until it says otherwise
  EXPECT_EQ(ExcallFreezeFlag, 0);  // a frozen EX call does not outlive the game
  EXPECT_EQ(LiveStateBlock.settingEffect[0], 1);  // the player's object switches take effect
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1508), 9);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1032), 1);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1044), 2);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 5824), 9999);

  WriteBlockInt(LiveStateBlock, 1508, 7);
  ResetGameState(1);
  EXPECT_EQ(ReadBlockInt(LiveStateBlock, 1508), 7);
  GameexeSetDefaults();
  ClearSaveStateBlock(LiveStateBlock);
}

// The tone-curve assignments of the configured objects and the five targets go; objects beyond
// "#OBJECT_MAX=" keep theirs. A load keeps the after-call reason, a start drops it.
TEST(GameSystem, ResetGameStateClearsToneCurvesAndTheAfterCallReasonOfAStart) {
  GameexeSetDefaults();
  Gameexe.tables.objectMax = 256;
  ClearSaveStateBlock(LiveStateBlock);
  for (int i = 0; i < 512; ++i) {
    LiveStateBlock.objToneCurveSet[i] = 1;
    LiveStateBlock.objToneCurve[i] = 7;
  }
  LiveStateBlock.toneCurveAssign[4][0] = 1;
  LiveStateBlock.toneCurveAssign[4][1] = 3;
  ExAfterReason = 4;
  PendingSpecialCall = 2;
  ResetGameState(1);
  EXPECT_EQ(ExAfterReason, 4);
  EXPECT_EQ(PendingSpecialCall, -1);
  for (const auto& assign : LiveStateBlock.toneCurveAssign) {
    EXPECT_EQ(assign[0], 0);
    EXPECT_EQ(assign[1], -1);
  }
  EXPECT_EQ(LiveStateBlock.objToneCurveSet[255], 0);
  EXPECT_EQ(LiveStateBlock.objToneCurve[255], -1);
  EXPECT_EQ(LiveStateBlock.objToneCurveSet[256], 1);
  EXPECT_EQ(LiveStateBlock.objToneCurve[511], 7);
  ResetGameState(0);
  EXPECT_EQ(ExAfterReason, -1);
  GameexeSetDefaults();
  ClearSaveStateBlock(LiveStateBlock);
}

class FirstFrameReport : public ::testing::Test {
 protected:
  void SetUp() override {
    GameexeSetDefaults();
    DebugModeFlag = 1;
    DebugMsgRingInit();
    StrCopy(BaseFolderTable[kBaseSlotData], game_.Path().c_str(), kPathSize);
    StrCopy(KindFolderTable[kKindSlotWav], "wav", kPathSize);
    StrCopy(KindFolderTable[kKindSlotM00], "m00", kPathSize);
    game_.AddFile("wav/here.wav", "x");
    game_.AddFile("m00/present.m00", "x");
  }
  void TearDown() override {
    GameexeSetDefaults();
    BaseFolderTable[kBaseSlotData][0] = '\0';
    LoadKindFolderDefaults();
    DebugMsgRingFree();
    DebugModeFlag = 0;
  }

  static void SetSe(int n, const char* name) {
    StrCopy(Gameexe.tables.systemSe[n].name, name, kGameexeFileNameSize);
  }
  static void SetMask(int n, const char* name) {
    StrCopy(Gameexe.tables.maskFileNames[n], name, kGameexeFileNameSize);
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (int i = 0; i < DebugMsgRing.count; ++i) {
      out.emplace_back(DebugMsgRing.entries[i].message.Text());
    }
    return out;
  }
  static void ClearSystemSe() {
    for (int n = 0; n < kSystemSeCount; ++n) SetSe(n, "");
  }

  test::GameFolder game_;
};

std::string Rules(const char* rule, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += rule;
  return line;
}

TEST_F(FirstFrameReport, MissingSoundEffectsAndMaskAreListedByGroup) {
  ClearSystemSe();
  SetSe(0, "here");
  SetSe(2, "gone1");
  SetSe(5, "gone2");
  SetMask(0, "present");
  SetMask(3, "lost");
  ReportMissingDataFiles();
  const std::vector<std::string> expected = {
      "\x81\xA1"
      "FileErr\x81"
      "F\x82r\x82"
      "d\x82\xCC\x83t\x83@\x83"
      "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
      "B",
      "\x81@#SE.002=\"gone1\"",
      "\x81@#SE.005=\"gone2\"",
      Rules("\x84\x9F", 40),
      "\x81\xA1"
      "FileErr\x81"
      "F\x83}\x83X\x83N\x82\xCC\x83t\x83@\x83"
      "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
      "B",
      "\x81@#MASK.003=\"lost\"",
      Rules("\x84\xAA", 45)};
  EXPECT_EQ(Messages(), expected);
}

// The data-folder files are listed only when named: a missing lip-sync file and database 2, while
// the unnamed CG table and databases count as present.
TEST_F(FirstFrameReport, NamedDataFilesThatAreMissingAreListedInGroupOrder) {
  ClearSystemSe();
  StrCopy(KindFolderTable[kKindSlotDat], "dat", kPathSize);
  game_.AddFile("dat/db0.dat", "x");
  StrCopy(Gameexe.program.koeSyncFileName, "sync.dat", kDataFileNameSize);
  StrCopy(Gameexe.program.databaseFileNames[0], "db0.dat", kDataFileNameSize);
  StrCopy(Gameexe.program.databaseFileNames[2], "db2.dat", kDataFileNameSize);
  ReportMissingDataFiles();
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 6u);
  EXPECT_EQ(messages[1], "\x81@#KOESYNC_FILENAME=\"sync.dat\"");
  EXPECT_EQ(messages[2], Rules("\x84\x9F", 40));
  EXPECT_EQ(messages[4], "\x81@#DATABASE_FILENAME.002=\"db2.dat\"");
  EXPECT_EQ(messages[5], Rules("\x84\xAA", 45));
}

// A pictograph image found as a pdt counts as present; one found nowhere is listed.
TEST_F(FirstFrameReport, MissingPictographImagesAreListed) {
  ClearSystemSe();
  StrCopy(KindFolderTable[kKindSlotPdt], "pdt", kPathSize);
  game_.AddFile("pdt/old.pdt", "x");
  StrCopy(Gameexe.program.pictographFileNames[1], "old", kDataFileNameSize);
  StrCopy(Gameexe.program.pictographFileNames[6], "lost", kDataFileNameSize);
  ReportMissingDataFiles();
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1], "\x81@#E_MOJI.006=\"lost\"");
}

// A missing frame image is listed under its key; an unnamed one is not.
TEST_F(FirstFrameReport, AMissingWindowFrameIsListedUnderItsKey) {
  ClearSystemSe();
  StrCopy(Gameexe.windows.waku[2][1].name, "lostframe", kImageNameSize);
  StrCopy(Gameexe.windows.waku[2][1].buttons.images[4], "lostbtn", kImageNameSize);
  ReportMissingDataFiles();
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[1], "\x81@#WAKU.002.001.NAME=\"lostframe\"");
  EXPECT_EQ(messages[2], "\x81@#WAKU.002.001.MSGBKRIGHT_BTN=\"lostbtn\"");
}

// The set-up key, a save folder on a CD drive, a save folder made at start-up, the scene pack and
// a loose scene in the program's folder each give their line; the BGM lines stand in until BGM
// registration.
TEST_F(FirstFrameReport, StartUpLinesNoteSetupSaveFolderAndLooseScenes) {
  StrCopy(Gameexe.program.regName, "QEL\\GAME", sizeof Gameexe.program.regName);
  Gameexe.program.seenTextCurent = 0;
  SetupInfo.keyExists = 0;
  SetupInfo.setupFolderPresent[kSetupSav] = 2;
  SaveFolderCdDrive = 3;
  // Only scene 12 lies in the program's folder, whatever a whole run left.
  std::vector<uint8_t> locations(std::begin(SeenLocationTable), std::end(SeenLocationTable));
  std::fill(std::begin(SeenLocationTable), std::end(SeenLocationTable), 0);
  SeenLocationTable[12] = 2;
  const int packInBase = SeenPackInBaseFolder;
  SeenPackInBaseFolder = 1;
  ReportStartUpLines();
  SeenPackInBaseFolder = packInBase;
  std::copy(locations.begin(), locations.end(), SeenLocationTable);
  SaveFolderCdDrive = -1;
  SetupInfo = {};
  const std::vector<std::string> messages = Messages();
  ASSERT_GE(messages.size(), 4u);
  EXPECT_NE(messages[0].find("QEL\\GAME"), std::string::npos);
  // "セットアップ情報があ(りません)": no set-up key.
  EXPECT_EQ(messages[0].rfind("\x83Z\x83"
                              "b\x83g\x83"
                              "A\x83"
                              "b\x83v\x8F\xEE\x95\xF1\x82\xAA\x82\xA0",
                              0),
            0u);
  EXPECT_NE(messages[1].find("( D : )"), std::string::npos);
  EXPECT_NE(messages[2].find("( savedata )"), std::string::npos);
  const auto loose = std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("Seen0012.txt") != std::string::npos;
  });
  // One separator leads the scene notes: the pack's, then the loose scene's.
  ASSERT_NE(loose, messages.end());
  EXPECT_NE((loose - 1)->find("( SEEN.TXT )"), std::string::npos);
  EXPECT_EQ(*(loose - 2), Rules("\x84\x9F", 40));
  EXPECT_EQ(messages.back(), Rules("\x84\xAA", 45));
}

// The main window goes back to its stored place only in debug mode and only when all of it lies
// on the screen.
TEST_F(FirstFrameReport, TheWindowReturnsToAStoredPlaceThatFitsTheScreen) {
  test::HeadlessSession session(640, 480);
  platform::headless::SetDesktopSize(1280, 1024);
  struct Case {
    int x, y;
    platform::Point expected;
  } cases[] = {
      {100, 200, {100, 200}}, {-1, -1, {100, 200}}, {641, 0, {100, 200}}, {640, 544, {640, 544}}};
  for (const Case& c : cases) {
    SystemSave.windowPos[0] = c.x;
    SystemSave.windowPos[1] = c.y;
    ReportStartUpLines();
    const platform::Point at = platform::GetMainWindowPosition();
    EXPECT_EQ(at.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_EQ(at.y, c.expected.y) << c.x << "," << c.y;
  }
  DebugModeFlag = 0;
  SystemSave.windowPos[0] = SystemSave.windowPos[1] = 0;
  ReportStartUpLines();
  EXPECT_EQ(platform::GetMainWindowPosition().x, 640);
  SystemSave.windowPos[0] = SystemSave.windowPos[1] = -1;
}

TEST_F(FirstFrameReport, NothingIsWrittenWhenEveryFileIsPresentOrOutsideDebugMode) {
  ClearSystemSe();
  SetSe(0, "here");
  SetMask(0, "present");
  ReportMissingDataFiles();
  EXPECT_TRUE(Messages().empty());
  SetSe(1, "gone");
  DebugModeFlag = 0;
  ReportMissingDataFiles();
  EXPECT_TRUE(Messages().empty());
}

TEST(FirstFrame, StartSceneIsTheSeenSwitchElseTheConfiguredSceneAtEntryZero) {
  const CommandLineSwitches saved = StartUpSwitches;
  Gameexe.program.seenStart = 42;
  int scene = -1;
  int entry = -1;
  StartUpSwitches = {};
  FirstFrameStartScene(&scene, &entry);
  EXPECT_EQ(scene, 42);
  EXPECT_EQ(entry, 0);
  StartUpSwitches.startSceneGiven = 1;
  StartUpSwitches.startScene = 120;
  StartUpSwitches.startEntry = 3;
  FirstFrameStartScene(&scene, &entry);
  EXPECT_EQ(scene, 120);
  EXPECT_EQ(entry, 3);
  StartUpSwitches = saved;
  GameexeSetDefaults();
}

}  // namespace
}  // namespace sf
