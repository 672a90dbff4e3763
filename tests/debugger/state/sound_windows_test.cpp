/*
 * Checks the debugger's sound window and its character voice window. Tests write the pending and
 * last-played records, the live sound requests and the configuration, then refresh and compare the
 * rows. A playing sound's name sits in the pending record and shows in column 1; the last-played
 * name shows in column 2. The fixture clears the sound records and keeps the configuration
 * sections that the tests overwrite.
 */
#include "debugger/state/sound_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/debug_sound_records.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/saves/save_state_block.h"
#include "shell/debug_frame.h"

namespace sf {
namespace {

constexpr int kSound = 16;
constexpr int kCharVoice = 49;
// Rows run: music 0, voice 1, sixteen PCM channels 2 to 17, eight general-purpose channels 18 to
// 25 and sixteen sound slots 26 to 41, which makes 42.
constexpr int kFirstPcmRow = 2;
constexpr int kFirstAutoRow = 18;
constexpr int kFirstSeRow = 26;

using test::Sj;

class SoundWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    ResetDebugSoundRecords();
    BgmState = {};
    // The tests write into these three sections directly, so they are copied here and put back in
    // TearDown.
    keptProgram_ = Gameexe.program;
    keptTables_ = Gameexe.tables;
    keptDerived_ = Gameexe.derived;
  }
  void TearDown() override {
    ListWindowsTest::TearDown();
    ResetDebugSoundRecords();
    BgmState = {};
    Gameexe.program = keptProgram_;
    Gameexe.tables = keptTables_;
    Gameexe.derived = keptDerived_;
  }
  GameexeProgramConfig keptProgram_;
  GameexeTableConfig keptTables_;
  GameexeDerivedConfig keptDerived_;
};

TEST_F(SoundWindowsTest, TheMusicShowsItsSourceAndLoopAndMovesToLastPlayWhenItStops) {
  Open(kSound);
  ASSERT_EQ(RowCount(kSound), 42);
  EXPECT_EQ(Row(kSound, 0)[0], Sj("ＢＧＭ"));
  EXPECT_EQ(Row(kSound, kFirstAutoRow + 7)[0], Sj("汎用PCM 007"));
  EXPECT_EQ(Row(kSound, kFirstSeRow + 15)[0], "SE 015");
  // A play count of 0 means a loop, and both 1 and 2 read as one-shot. DirectSound is what remains
  // when neither source flag is set.
  const struct {
    int cd;
    int mp3;
    int playCount;
    const char* text;
  } cases[] = {
      {1, 0, 0, "ループ ： walk ( CD-DA )"},
      {1, 1, 1, "ﾜﾝｼｮｯﾄ ： walk ( CD-DA )"},  // CD audio wins over the media stream
      {0, 1, 0, "ループ ： walk ( MP3 )"},
      {0, 0, 2, "ﾜﾝｼｮｯﾄ ： walk ( DirectSound )"},
  };
  std::strcpy(DebugSoundRecords.pendingBgm, "walk");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The CD flag lives in the state block while the other two are in BgmState, so both have to be
    // set for a case.
    LiveStateBlock.bgmExtras.source = c.cd;
    BgmState.mp3 = c.mp3;
    BgmState.playCount = c.playCount;
    Refresh();
    EXPECT_EQ(Row(kSound, 0)[1], Sj(c.text));
  }
  EXPECT_TRUE(Refresh().empty());

  // Nothing plays: the next frame's debug step moves the name to the last played.
  RunFirstDebugBlock();
  Refresh();
  EXPECT_EQ(Row(kSound, 0)[1], "");
  EXPECT_EQ(Row(kSound, 0)[2], "walk");
}

TEST_F(SoundWindowsTest, VoicesSplitByNamingModeAndVolumesShowTheirTexts) {
  Open(kSound);
  // The first three cases are the same number, 1230045, split by mode: by 100000 into 12 and
  // 30045, or by 10000 into 123 and 45. Mode 2 differs from mode 1 only in padding the first part
  // to four digits.
  const struct {
    int mode;
    int voice;
    const char* text;
  } voices[] = {
      {1, 12 * 100000 + 30045, "012 30045"},
      {0, 123 * 10000 + 45, "123 0045"},
      {2, 12 * 100000 + 30045, "0012 30045"},
      {1, -1, ""},
  };
  for (const auto& c : voices) {
    SCOPED_TRACE(c.voice);
    Gameexe.program.koeFileMod = c.mode;
    DebugSoundRecords.pendingKoe = c.voice;
    // A full refresh, so the row is rewritten even where the voice number equals the one before.
    Refresh(1);
    EXPECT_EQ(Row(kSound, 1)[1], c.text);
  }

  // The two ends of the range are shown as words, other values as three digits.
  const struct {
    int volume;
    const char* text;
  } volumes[] = {{0, "min"}, {255, "MAX"}, {64, "064"}};
  Gameexe.tables.pcmVolumeGroup[3] = 1;
  for (const auto& c : volumes) {
    SCOPED_TRACE(c.volume);
    LiveStateBlock.pcmSoundRequests[3].volume = c.volume;
    LiveStateBlock.seSoundRequest.volume = c.volume;
    Refresh();
    EXPECT_EQ(Row(kSound, kFirstPcmRow + 3)[3], c.text);
    EXPECT_EQ(Row(kSound, kFirstPcmRow + 3)[4], Sj("声"));
    EXPECT_EQ(Row(kSound, kFirstSeRow)[3], c.text);
  }
  // General-purpose channels and the other sound slots show no volume.
  for (int row : {kFirstAutoRow, kFirstAutoRow + 7, kFirstSeRow + 1}) {
    EXPECT_EQ(Row(kSound, row)[3], "") << row;
    EXPECT_EQ(Row(kSound, row)[4], "") << row;
  }

  // The names in pendingSe belong to the general-purpose rows, so index 2 lands in row 20. The SE
  // rows take pendingSysSe, an index into systemSe: slot 1 holds 4 and shows CLICK in row 27.
  std::strcpy(DebugSoundRecords.pendingSe[2], "STEP");
  std::strcpy(Gameexe.tables.systemSe[4].name, "CLICK");
  DebugSoundRecords.pendingSysSe[1] = 4;
  DebugSoundRecords.lastSysSe[1] = 40;  // no such sound: empty
  const std::vector<DebugListCellWrite> writes = Refresh();
  EXPECT_EQ(test::RowsWritten(writes), (std::vector<int>{kFirstAutoRow + 2, kFirstSeRow + 1}));
  EXPECT_EQ(Row(kSound, kFirstAutoRow + 2)[1], Sj("ループ ： STEP"));
  EXPECT_EQ(Row(kSound, kFirstSeRow + 1)[1], "CLICK");
  EXPECT_EQ(Row(kSound, kFirstSeRow + 1)[2], "");
}

TEST_F(SoundWindowsTest, ACharacterIsOnOnlyWhenEverySwitchOfItIsOn) {
  KoeOnOffIndex& five = Gameexe.derived.koeOnOffIndex[5];
  // Character 5 depends on switches 3 and 9. Switch 9 is off, so the character is off although
  // switch 3 is on.
  five.count = 2;
  five.entries[0] = 3;
  five.entries[1] = 9;
  SystemSave.koeOnOff[3] = 1;
  SystemSave.koeOnOff[9] = 0;
  SystemSave.koeVolume[5] = 64;
  // With no switches there is none that is off, so the character counts as on.
  Gameexe.derived.koeOnOffIndex[6].count = 0;
  SystemSave.koeVolume[6] = 255;
  Open(kCharVoice);
  // The switch list is already filled in when the window opens, before the first refresh.
  EXPECT_EQ(Row(kCharVoice, 5)[1], "3, 9, ");
  Refresh();
  EXPECT_EQ(Row(kCharVoice, 5), (std::vector<std::string>{"005", "3, 9, ", "off", "064"}));
  EXPECT_EQ(Row(kCharVoice, 6), (std::vector<std::string>{"006", "", "ON", "MAX"}));
  SystemSave.koeOnOff[9] = 1;
  // Turning on the last missing switch changes the state cell alone.
  const std::vector<DebugListCellWrite> writes = Refresh();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].row, 5);
  EXPECT_EQ(writes[0].text, "ON");
}

}  // namespace
}  // namespace sf
