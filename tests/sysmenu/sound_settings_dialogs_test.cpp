// The sound settings dialogs driven headless on the headless sound device: the volumes and
// switches, the music lowering's preview, the characters' voices and the time-shortened voices.
#include "sysmenu/sound_settings_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/ds_channels.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "support/sound_passes.h"
#include "sysmenu/dialog_answer.h"
#include "sysmenu/sys_com.h"

namespace sf {
namespace {

namespace headless = platform::headless;
using platform::DialogSpec;

class SoundSettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    headless::Reset();
    ASSERT_TRUE(platform::CreateMainWindow(640, 480, "Lantern Road"));
    test::StartHeadlessSound();
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.program);
    ClearSaveStateBlock(LiveStateBlock);
    for (int n = 0; n < kSysComCount; ++n) {
      LiveStateBlock.sysComState[n] = Gameexe.tables.sysComItem[n].state;
    }
    SystemSave = {};
  }
  void TearDown() override {
    test::StopHeadlessSound();
    GameexeRebuild(Gameexe.tables);
    GameexeRebuild(Gameexe.program);
    ClearSaveStateBlock(LiveStateBlock);
    SystemSave = {};
    headless::Reset();
  }

  static void Answer(const std::string& steps) { test::AnswerDialog(steps); }
  static const platform::DialogControl& Shown(int id) {
    return *platform::FindDialogControl(headless::Dialogs().back(), id);
  }
};

TEST_F(SoundSettingsDialogsTest, TheVolumeRowsStoreTheirVolumesAndSwitches) {
  const int32_t volumes[4] = {200, 255, 0, 300};
  std::memcpy(SystemSave.soundVolumes, volumes, sizeof volumes);
  SystemSave.soundOn[0] = SystemSave.soundOn[1] = SystemSave.soundOn[2] = 1;
  // The top is loudest; the voice row unchecked turns voices off; what was not moved stays.
  Answer("set 20398 0; set 20399 255; press 20153");
  VolumeDlgShow();
  EXPECT_EQ(Shown(20398).value, 55);
  EXPECT_EQ(Shown(20401).value, 0);  // a stored 300 shows at the top
  EXPECT_EQ(SystemSave.soundVolumes[0], 255);
  EXPECT_EQ(SystemSave.soundVolumes[1], 0);
  EXPECT_EQ(SystemSave.soundVolumes[2], 0);
  EXPECT_EQ(SystemSave.soundVolumes[3], 300);
  EXPECT_EQ(SystemSave.koeMode, kKoeModeTextOnly);
  // While dragging the BGM's player layer follows at once.
  Answer("set 20398 155");
  VolumeDlgShow();
  EXPECT_EQ(DsChannels[0].layer[kLayerKind], 100);

  // Checked again the voices come back; voice only stays voice only.
  Answer("press 20153");
  VolumeDlgShow();
  EXPECT_EQ(SystemSave.koeMode, 0);
  SystemSave.koeMode = 2;
  Answer("");
  VolumeDlgShow();
  EXPECT_EQ(SystemSave.koeMode, 2);

  // Without the voice and sound-effect rows the other two are shown.
  Gameexe.tables.sysComKoe = 0;
  Gameexe.tables.sysComPcm = 0;
  Answer("");
  VolumeDlgShow();
  for (int row = 0; row < 4; ++row) {
    const bool shown = row == 0 || row == 3;
    EXPECT_EQ(Shown(kVolumeFirstSliderId + row).visible, shown) << row;
    EXPECT_EQ(Shown(kVolumePlayIds[row]).visible, shown) << row;
    EXPECT_EQ(Shown(kVolumeFirstLabelId + row).visible, shown) << row;
  }
}

TEST_F(SoundSettingsDialogsTest, TheLoweringPreviewFollowsTheUseAndTheRate) {
  SystemSave.bgmKoeFadeUse = 1;
  SystemSave.bgmKoeFadeVolume = 140;
  Answer("press 20331");
  BgmFadeDlgShow();
  EXPECT_EQ(Shown(kBgmFadeSliderId).value, 115);
  EXPECT_EQ(DsChannels[0].layer[kLayerBgmKoeFade], 255) << "not used: the music stays";
  EXPECT_EQ(SystemSave.bgmKoeFadeUse, 0);
  EXPECT_EQ(SystemSave.bgmKoeFadeVolume, 140);

  Answer("press 20330; set 20398 200");
  BgmFadeDlgShow();
  EXPECT_EQ(SystemSave.bgmKoeFadeUse, 1);
  EXPECT_EQ(SystemSave.bgmKoeFadeVolume, 55);
  Answer("set 20398 30; press 20264");
  BgmFadeDlgShow();
  EXPECT_EQ(SystemSave.bgmKoeFadeVolume, Gameexe.program.bgmKoeFadeVol);
  EXPECT_EQ(SystemSave.bgmKoeFadeUse, Gameexe.program.bgmKoeFadeUse);
}

TEST_F(SoundSettingsDialogsTest, TheFirst32CharactersAreShownWithTheirNames) {
  KoeCharDlgShow();
  EXPECT_TRUE(headless::Dialogs().empty()) << "no character: no dialog";

  for (int i = 0; i < 40; ++i) {
    std::strcpy(Gameexe.program.koeOnOff[i].name, ("C" + std::to_string(i)).c_str());
    SystemSave.koeOnOff[i] = 1;
  }
  // ％Ａさん with the local name 0 "ユキ".
  std::strcpy(Gameexe.program.koeOnOff[0].name, "\x81\x93\x82\x60\x82\xB3\x82\xF1");
  std::strcpy(LiveStateBlock.localVars.names[0], "\x83\x86\x83L");
  Answer("press 20017; press 20153");
  KoeCharDlgShow();
  EXPECT_EQ(Shown(20142).textSjis, "\x83\x86\x83L\x82\xB3\x82\xF1");
  EXPECT_TRUE(Shown(20167).visible);
  EXPECT_EQ(SystemSave.koeOnOff[0], 0);
  EXPECT_EQ(SystemSave.koeOnOff[1], 1);
  for (int i = 2; i < 32; ++i) EXPECT_EQ(SystemSave.koeOnOff[i], 0) << i;
  for (int i = 32; i < 40; ++i) EXPECT_EQ(SystemSave.koeOnOff[i], 1) << i;
}

TEST_F(SoundSettingsDialogsTest, TheTimeShortenedSpeedGoesInQuarterSteps) {
  struct Case {
    int position;
    int rate;
    const char* text;
  };
  const Case cases[] = {
      {0, 300, "\x82R \x94{\x91\xAC"},
      {3, 225, "\x82Q\x81\x44\x82Q\x82T \x94{\x91\xAC"},
      {4, 200, "\x82Q \x94{\x91\xAC"},
      {6, 150, "\x82P\x81\x44\x82T \x94{\x91\xAC"},
      {7, 125, "\x82P\x81\x44\x82Q\x82T \x94{\x91\xAC"},
      {8, 100, "\x93\x99\x91\xAC"},
  };
  for (const Case& c : cases) {
    SystemSave.voiceSpeed = 175;
    Answer("set 20397 " + std::to_string(c.position));
    TimeShortDlgShow();
    EXPECT_EQ(SystemSave.voiceSpeed, c.rate);
    EXPECT_EQ(platform::FindDialogControl(headless::EndedDialogs().back(), kTimeShortSpeedTextId)
                  ->textSjis,
              c.text);
  }
  // The switches, and the defaults.
  Answer("press 20142; press 20164");
  TimeShortDlgShow();
  EXPECT_EQ(SystemSave.voiceSpeedUp[0], 1);
  EXPECT_EQ(SystemSave.voiceSpeedUp[2], 1);
  Answer("press 20264");
  TimeShortDlgShow();
  EXPECT_EQ(SystemSave.voiceSpeedUp[0], 0);
  EXPECT_EQ(SystemSave.voiceSpeed, 200);

  // Neither the auto-mode nor the backlog row offered: the radio pair alone.
  LiveStateBlock.sysComState[kSysComAutoModeSettings] = 0;
  Gameexe.tables.sysComMsgBk = 0;
  Answer("press 20334");
  TimeShortDlgShow();
  for (int id : {kTimeShortReadId, kTimeShortAutoId, kTimeShortReplayId, kTimeShortNoteId}) {
    EXPECT_FALSE(Shown(id).visible) << id;
  }
  EXPECT_TRUE(Shown(kTimeShortUseId).visible);
  EXPECT_EQ(SystemSave.voiceSpeedUp[0], 1);
}

TEST_F(SoundSettingsDialogsTest, NameReferencesExpandWithinTheDestination) {
  // Names of sixteen two-byte characters: the text stops at the last whole one that fits.
  std::string name;
  for (int i = 0; i < 16; ++i) name += "\x82\x60";
  std::strcpy(LiveStateBlock.localVars.names[0], name.c_str());
  char out[32];
  std::memset(out, 'x', sizeof out);
  ExpandNameRefs("x\x81\x93\x82\x60\x81\x93\x82\x60", out, sizeof out);
  EXPECT_EQ(std::string(out), "x" + name.substr(0, 30));
  // A lead byte before the terminator ends the text; a lone mark is copied.
  ExpandNameRefs("ab\x82", out, sizeof out);
  EXPECT_STREQ(out, "ab");
  ExpandNameRefs("\x81\x93x", out, sizeof out);
  EXPECT_STREQ(out, "\x81\x93x");
}

}  // namespace
}  // namespace sf
