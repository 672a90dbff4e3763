/*
 * Checks how start-up settles its settings and folders from the registry, Support.ini, the
 * player's own choices and the configuration. The code under test works through process-wide
 * tables such as SetupInfo, Gameexe and BaseFolderTable, so the fixture puts those it relies on
 * into a known state before a test, and some tests reset more themselves. The tests then take the
 * steps one at a time: reading the registry, choosing a value among its sources, checking the save
 * folder with its warning boxes, and putting the accepted folders into the base and kind tables.
 * Nothing outside a temporary game folder serves as registry or data folder.
 */
#include "shell/setup_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/folders.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/registry.h"
#include "shell/startup_init.h"
#include "shell/system_frame_step.h"
#include "shell/system_save.h"
#include "support/game_folder.h"

namespace sf {
namespace {

// Must stay "Software\" plus the regName that SetUp stores; otherwise ReadSetupRegistry looks
// under another key and finds none of the values written here.
constexpr char kKey[] = "Software\\Maker\\Game";

class SetupInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ForceBackend(platform::Backend::kHeadless);
    platform::headless::Reset();
    platform::SetRegistryFolder(folder_.PathOf("registry"));
    Gameexe = {};
    StrCopy(Gameexe.program.regName, "Maker\\Game", kPathSize);
    // -1 stands for "not set" at each level of the settings, so the player's level does not hide
    // the configuration unless a test gives it a value.
    for (int& value : PlayerSupportSettings) value = -1;
    // Every base slot starts at the test's own folder, so a slot that ApplySetupFolders leaves
    // alone can be recognised by still holding this path.
    for (auto& slot : BaseFolderTable) StrCopy(slot, folder_.Path().c_str(), kPathSize);
    LoadKindFolderDefaults();
    DebugModeFlag = 0;
  }
  void TearDown() override {
    platform::SetRegistryFolder("");
    platform::headless::Reset();
    Gameexe = {};
    DebugModeFlag = 0;
  }

  // GoogleTest's ASSERT_TRUE needs a void function and leaves only this helper when it fails; the
  // calling test goes on.
  void Write(const char* name, const std::string& value) {
    ASSERT_TRUE(platform::RegistryWriteString(kKey, name, value));
  }

  // Serves as both the data folder and the parent of the registry folder. GoogleTest builds a new
  // fixture object for each test, so values written by one are not seen by the next.
  test::GameFolder folder_;
};

TEST_F(SetupInfoTest, FoldersAreUpperCasedAndLoseTrailingSeparatorsAndKindFolders) {
  Write("SAV_FOLDER", "c:\\game\\");
  Write("DAT_FOLDER", "/home/me/data/");
  Write("BGM_FOLDER", "c:\\game\\bgm\\");
  Write("KOE_FOLDER", "c:\\game\\voice\\");
  Write("MOV_FOLDER", "c:\\game\\xmov");
  Write("SAV_FOLDER_NAME", "\x95\x5c");  // a 0x5C trail byte is no separator
  Write("CD_DRIVE", "d:\\");
  Write("DAT_EXIST", "1");
  Write("MmxUse", "0");
  Write("D3dUse", "yes");  // not a number: stays -1
  Write("FullScreenWidth", "1024");
  // Has to be in place before the registry is read: it is this configured name, not a built-in
  // one, that gets cut from the end of KOE_FOLDER.
  Gameexe.program.foldNameTable[12] = {"VOICE", "KOE.PAK", 1};
  ReadSetupRegistry();
  EXPECT_STREQ(SetupInfo.keyPath, kKey);
  EXPECT_EQ(SetupInfo.keyExists, 1);
  EXPECT_STREQ(SetupInfo.savFolder, "C:\\GAME");
  EXPECT_STREQ(SetupInfo.datFolder, "/HOME/ME/DATA");
  EXPECT_STREQ(SetupInfo.bgmFolder,
               "C:\\GAME");                       // C:\GAME\BGM\, C:\GAME\BGM, C:\GAME\, C:\GAME
  EXPECT_STREQ(SetupInfo.koeFolder, "C:\\GAME");  // the configured kind folder is cut
  // The kind name is cut as a plain ending, not as a whole path part: "XMOV" loses "MOV" and keeps
  // its "X".
  EXPECT_STREQ(SetupInfo.movFolder, "C:\\GAME\\X");
  EXPECT_STREQ(SetupInfo.savFolderName, "\x95\x5c");
  EXPECT_STREQ(SetupInfo.cdDrive, "d:\\");  // neither upper-cased nor cut
  EXPECT_EQ(SetupInfo.datExist, 1);
  EXPECT_EQ(SetupInfo.bgmExist, 0);
  EXPECT_EQ(SetupInfo.settings[kSupportMmxUse], 0);
  EXPECT_EQ(SetupInfo.settings[kSupportD3dUse], -1);
  EXPECT_EQ(SetupInfo.settings[kSupportCdAudioVolumeFade], -1);
  EXPECT_EQ(SetupInfo.fullScreenWidth, 1024);
  EXPECT_EQ(SetupInfo.fullScreenHeight, -1);
}

TEST_F(SetupInfoTest, NoRegistryNameOrNoKeyLeavesTheDefaults) {
  Write("SAV_FOLDER", "c:\\game");
  // Only Maker\Game has a key, so neither name reaches the SAV_FOLDER written above. The order
  // matters for the check after the loop, which expects the path built from the last name, kept
  // although that key does not exist.
  for (const char* regName : {"", "Maker\\Other"}) {
    StrCopy(Gameexe.program.regName, regName, kPathSize);
    ReadSetupRegistry();
    EXPECT_EQ(SetupInfo.keyExists, 0) << regName;
    EXPECT_STREQ(SetupInfo.savFolder, "") << regName;
    EXPECT_EQ(SetupInfo.settings[kSupportMmxUse], -1) << regName;
  }
  EXPECT_STREQ(SetupInfo.keyPath, "Software\\Maker\\Other");
  // A key path that would not fit is refused, not cut into the path of another key.
  const std::string longName(515, 'a');
  StrCopy(Gameexe.program.regName, longName.c_str(), kPathSize);
  ReadSetupRegistry();
  EXPECT_STREQ(SetupInfo.keyPath, "");
}

TEST_F(SetupInfoTest, SupportIniThenRegistryThenPlayerThenConfiguration) {
  struct Case {
    int supportIni, registry, player, gameexe;
    // The four inputs stand in order of rank, and the first that is not -1 wins. In the third row
    // Support.ini and the registry are -1, so the player's 3 is taken over the configuration's 2;
    // with all four at -1 the value is 1.
    int value, source;
  } cases[] = {
      {0, 1, 1, 1, 0, kSettingSupportIni},  {-1, 1, 0, 0, 1, kSettingRegistry},
      {-1, -1, 3, 2, 3, kSettingPlayer},    {-1, -1, -1, 2, 2, kSettingGameexe},
      {-1, -1, -1, -1, 1, kSettingDefault},
  };
  for (const Case& c : cases) {
    SupportIniValues[kSupportMmxUse] = c.supportIni;
    SetupInfo.settings[kSupportMmxUse] = c.registry;
    PlayerSupportSettings[kSupportMmxUse] = c.player;
    Gameexe.program.supportMmxUse = c.gameexe;
    // Cleared for each row so that the 1 checked below comes from this call. It is 1 even in the
    // first row, where the resolved value is 0, so it is no copy of that value.
    LastAppliedMmxUse = 0;
    ResolveMmxUse();
    EXPECT_EQ(ResolvedSettings[kSupportMmxUse].value, c.value) << c.value;
    EXPECT_EQ(ResolvedSettings[kSupportMmxUse].source, c.source) << c.value;
    EXPECT_EQ(LastAppliedMmxUse, 1);
  }
  // Each setting goes its own way: the player's device type counts whatever the fade says.
  for (int& value : SupportIniValues) value = -1;
  for (int& value : SetupInfo.settings) value = -1;
  PlayerSupportSettings[kSupportCdAudioDeviceType] = 2;
  Gameexe.program.supportCddaVolFade = 1;
  ResolveCdAudioSettings();
  EXPECT_EQ(ResolvedSettings[kSupportCdAudioVolumeFade].source, kSettingGameexe);
  EXPECT_EQ(ResolvedSettings[kSupportCdAudioDeviceType].value, 2);
  EXPECT_EQ(ResolvedSettings[kSupportCdAudioDeviceType].source, kSettingPlayer);
  ResolveMoviePlayType();
  ResolveD3dUse();
  EXPECT_EQ(ResolvedSettings[kSupportMoviePlayType].value, 0);
  EXPECT_EQ(ResolvedSettings[kSupportD3dUse].value, 1);
  EXPECT_EQ(ResolvedSettings[kSupportD3dUse].source, kSettingDefault);
}

TEST_F(SetupInfoTest, SupportIniOfTheDataFolder) {
  // No Support.ini exists yet, and the value has to come out as -1, not as an error or a zero.
  ReadSupportIni();
  EXPECT_EQ(SupportIniValues[kSupportMmxUse], -1);
  folder_.AddFile("Support.ini", "[Support]\r\nSUPPORT_MMX_USE=0\r\nSUPPORT_D3D_USE=1\r\n");
  ReadSupportIni();
  EXPECT_EQ(SupportIniValues[kSupportMmxUse], 0);
  EXPECT_EQ(SupportIniValues[kSupportD3dUse], 1);
  EXPECT_EQ(SupportIniValues[kSupportMoviePlayType], -1);
}

TEST_F(SetupInfoTest, SetupFolderCheckAndItsWarnings) {
  test::GameFolder withGameexe({"#CAPTION=\"x\""});
  test::GameFolder without;
  const std::string missing = folder_.Path() + "/none";
  // The folder as the registry read leaves it.
  auto upper = [](std::string text) {
    StrChangeCase(text.data(), true);
    return text;
  };
  const char kCaption[] = "\x8C\x78\x8D\x90";  // "警告"
  struct Case {
    std::string savFolder;
    int debugMode;
    int answer;  // for a Yes/No box: 1 yes, 0 no
    int use;
    int boxes;
    platform::MessageBoxKind kind;
    std::string textPart;
  } cases[] = {
      {"", 0, 0, 0, 0, {}, ""},
      {withGameexe.Path(), 0, 0, 1, 0, {}, ""},
      {without.Path(), 0, 0, 0, 1, platform::MessageBoxKind::kOk,
       upper(without.Path()) + "\\gameexe.ini"},
      {missing, 0, 0, 0, 1, platform::MessageBoxKind::kOk, upper(missing)},
      {missing, 1, 0, 0, 1, platform::MessageBoxKind::kOk, kKey},
      {folder_.Path(), 1, 0, 1, 0, {}, ""},  // the data folder itself
      {without.Path(), 1, 1, 1, 1, platform::MessageBoxKind::kYesNo, kKey},
      {without.Path(), 1, 0, 0, 1, platform::MessageBoxKind::kYesNo, upper(without.Path())},
  };
  for (const Case& c : cases) {
    // Drops the boxes and any unused answer of the row before: the data folder row shows no box,
    // and its queued No would otherwise answer the next row's question, which expects Yes.
    platform::headless::Reset();
    SetupInfo = {};
    StrCopy(SetupInfo.keyPath, kKey, kPathSize);
    StrCopy(SetupInfo.savFolder, c.savFolder.c_str(), kPathSize);
    StrChangeCase(SetupInfo.savFolder, true);
    DebugModeFlag = c.debugMode;
    platform::headless::QueueMessageBoxAnswer(c.answer ? platform::MessageBoxAnswer::kYes
                                                       : platform::MessageBoxAnswer::kNo);
    CheckSetupFolder();
    EXPECT_EQ(SetupInfo.useSetupFolders, c.use) << c.savFolder << c.debugMode;
    const auto& boxes = platform::headless::MessageBoxes();
    // Fatal on purpose, as the lines below index boxes[0].
    ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes) << c.savFolder << c.debugMode;
    if (c.boxes == 0) continue;
    EXPECT_EQ(boxes[0].captionSjis, kCaption);
    EXPECT_EQ(boxes[0].kind, c.kind);
    EXPECT_EQ(boxes[0].owner, platform::MessageBoxOwner::kNone);
    EXPECT_NE(boxes[0].textSjis.find(c.textPart), std::string::npos) << boxes[0].textSjis;
  }
}

TEST_F(SetupInfoTest, SetupFoldersReplaceTheBaseFoldersAndMayMoveSavesToDocuments) {
  test::GameFolder documents;
  setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
  SetupInfo = {};
  StrCopy(SetupInfo.savFolder, "/SAV", kPathSize);
  StrCopy(SetupInfo.bgmFolder, "/BGM", kPathSize);
  ApplySetupFolders();  // not to be used: nothing changes
  EXPECT_EQ(BaseFolderTable[4], folder_.Path());

  SetupInfo.useSetupFolders = 1;
  ApplySetupFolders();
  // A null entry means that the slot keeps the data folder. The save folder goes into two slots, 4
  // and 9, and the folders left empty in SetupInfo replace nothing.
  const char* expected[kBaseFolderSlots] = {};
  expected[4] = "/SAV";
  expected[6] = "/BGM";
  expected[9] = "/SAV";
  for (int slot = 0; slot < kBaseFolderSlots; ++slot) {
    EXPECT_EQ(std::string(BaseFolderTable[slot]),
              expected[slot] != nullptr ? expected[slot] : folder_.Path())
        << slot;
  }
  EXPECT_STREQ(KindFolderTable[kKindSlotSaveData], kKindFolderDefaults[kKindSlotSaveData]);

  // With this mode on, the save slot moves from "/SAV" to the documents folder, and savFolderName
  // becomes the last part of the save data's kind folder.
  SetupInfo.savFolderMode = 1;
  StrCopy(SetupInfo.savFolderName, "GAME", kPathSize);
  ApplySetupFolders();
  EXPECT_EQ(BaseFolderTable[kBaseSlotSave], documents.Path());
  EXPECT_STREQ(KindFolderTable[kKindSlotSaveData], "Sunfable SAVEDATA\\GAME");
  // The environment belongs to the whole process, so the variable must not outlast this test.
  unsetenv("XDG_DOCUMENTS_DIR");
}

TEST_F(SetupInfoTest, FolderNamesComeFromTheConfigurationAndPresenceIsNoted) {
  Gameexe.program.foldNameTable[11] = {"MUSIC", "BGM.PAK", 0};
  // Lower case on purpose: the configured "MUSIC" must still find it.
  folder_.AddFolder("music");
  folder_.AddFolder("SAVEDATA");
  folder_.AddFile("GAMEEXE.INI", "");
  ApplyFoldNames();
  EXPECT_STREQ(KindFolderTable[26], "MUSIC");
  EXPECT_STREQ(KindFolderTable[23], "TXT");
  EXPECT_EQ(SetupInfo.setupFolderPresent[kSetupBgm], 1);
  EXPECT_EQ(SetupInfo.setupFolderPresent[kSetupKoe], 0);
  EXPECT_EQ(SetupInfo.setupFolderPresent[kSetupDat], 1);
  EXPECT_EQ(SetupInfo.setupFolderPresent[kSetupSav], 1);  // the default save folder name
}

}  // namespace
}  // namespace sf
