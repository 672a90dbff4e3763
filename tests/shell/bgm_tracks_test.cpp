/*
 * Runs the start-up checks of the BGM track tables over a game folder built for each test. A test
 * fills the two tables, writes some of the registered files and calls RunStartUp, which changes
 * the table entries in place and sets flags in BgmStartUp. SettleBgmSource and the two report
 * functions are called after that, because what they are expected to do follows from the tables
 * and flags as start-up left them. The report lines are read back from the debug message ring.
 */
#include "shell/bgm_tracks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/bgm.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/text_encoding.h"
#include "shell/setup_info.h"
#include "support/game_folder.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"

namespace sf {
namespace {

// "ＢＧＭはＤｉｒｅｃｔＳｏｕｎｄが自動選択されました。"
constexpr char kDsAutoText[] =
    "\x82\x61\x82\x66\x82l\x82\xcd\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82r\x82"
    "\x8f\x82\x95\x82\x8e\x82\x84\x82\xaa\x8e\xa9\x93\xae\x91I\x91\xf0\x82\xb3\x82\xea\x82"
    "\xdc\x82\xb5\x82\xbd\x81\x42";

// The track tables checked against a BGM folder on the headless sound device, with no CD drive.
class BgmTracksTest : public testing::Test {
 protected:
  // The copies of SystemSave and the tables are taken before anything is changed, so TearDown can
  // put back the values from before the test.
  void SetUp() override {
    savedSystem_ = SystemSave;
    savedTables_ = Gameexe.tables;
    test::StartHeadlessSound();
    folder_.UseAsDataFolder();
    // The BGM base folder is the test folder itself; the files go into its subfolder for BGM, as
    // AddWav does.
    StrCopy(BaseFolderTable[kBaseSlotBgm], folder_.Path().c_str(), kPathSize);
    Gameexe.tables.dsTrackCount = 0;
    Gameexe.tables.cdTrackCount = 0;
    BgmStartUp = {};
    SetupInfo.folderOnCdDrive[kSetupBgm] = 0;
  }
  // DebugModeFlag and BgmCd are not among the saved copies, so they are reset by hand; otherwise
  // debug mode or drive data would carry over into the next test.
  void TearDown() override {
    test::StopHeadlessSound();
    DebugModeFlag = 0;
    SystemSave = savedSystem_;
    Gameexe.tables = savedTables_;
    BgmCd = {};
  }

  // The sound is silence, as the tests need only the format and the name. In 16-bit stereo a frame
  // takes 4 bytes, so the 4000 bytes hold 1000 frames.
  void AddWav(const std::string& file, int channels, int bits) {
    folder_.AddFile(std::string(KindFolderTable[kKindSlotBgm]) + "/" + file,
                    test::MakeWav(channels, bits, 44100, std::vector<uint8_t>(4000, 0)));
  }
  // The parameters come as start, end, loop, but the entry stores start, loop, end. The returned
  // reference points into the table itself, so a test can register first and read the converted
  // positions from it after RunStartUp.
  DsTrackEntry& RegisterFile(const char* name, const char* file, int start, int end, int loop) {
    DsTrackEntry& entry = Gameexe.tables.dsTrackTable[Gameexe.tables.dsTrackCount++];
    entry = {};
    entry.position[0] = start;
    entry.position[1] = loop;
    entry.position[2] = end;
    StrCopy(entry.fileName, file, sizeof entry.fileName);
    StrCopy(entry.name, name, sizeof entry.name);
    return entry;
  }
  void RegisterCd(const char* name) {
    CdTrackEntry& entry = Gameexe.tables.cdTrackTable[Gameexe.tables.cdTrackCount++];
    entry = {};
    StrCopy(entry.name, name, sizeof entry.name);
  }
  // Runs the start-up steps in one fixed order. A test that calls this again clears BgmStartUp
  // first, so that flags from the earlier tables cannot pass for new results.
  void RunStartUp() {
    CheckBgmTrackNames();
    DetectCdAudio();
    MarkFoldersOnCdDrive();
    ResolveDsTrackFiles();
    DecideBgmCdPlay();
  }

  SystemSaveRecord savedSystem_;
  GameexeTableConfig savedTables_;
  test::GameFolder folder_;
};

// Positions are registered in frames and become bytes of the file that was found, whatever
// extension was registered. In 16-bit stereo 44100 becomes 44100 * 4 = 176400 and loop 10 becomes
// 40. The end mark -1 is multiplied like the rest and becomes -4, so code that looks for "no end"
// after start-up must not compare with -1.
TEST_F(BgmTracksTest, PositionsBecomeBytesOfTheFoundFile) {
  AddWav("STEREO.wav", 2, 16);
  // Three bytes are enough here: the entry counts as found although there is no sound to decode.
  folder_.AddFile(std::string(KindFolderTable[kKindSlotBgm]) + "/ONLYMP3.mp3", "ID3");
  DsTrackEntry& stereo = RegisterFile("A", "STEREO.NWA", 44100, -1, 10);
  DsTrackEntry& mp3 = RegisterFile("B", "ONLYMP3", 44100, -1, 10);
  DsTrackEntry& missing = RegisterFile("C", "GONE", 5, -1, 0);
  // The two positions lie on either side of the limit: 90000000 is kept, while 89999999 becomes
  // 89999999 * 4 = 359999996.
  DsTrackEntry& far = RegisterFile("D", "STEREO", 90000000, 89999999, 0);
  folder_.AddFile(std::string(KindFolderTable[kKindSlotBgm]) + "/MONO.ogg",
                  test::EncodeOgg(1, 22050, std::vector<int16_t>(4410, 0)));
  // A mono 16-bit frame takes 2 bytes, so 22050 becomes 44100. The file holds only 4410 frames,
  // which shows that the conversion does not clip a position to the length of the file.
  DsTrackEntry& ogg = RegisterFile("E", "MONO.NWA", 22050, -1, 0);
  RunStartUp();
  EXPECT_EQ(stereo.position[0], 176400) << "a file registered as nwa is found as wav";
  EXPECT_EQ(stereo.position[2], -4);
  EXPECT_EQ(stereo.position[1], 40);
  EXPECT_EQ(mp3.position[0], 44100) << "an mp3 keeps its positions";
  EXPECT_EQ(mp3.fileMissing, 0);
  EXPECT_EQ(missing.fileMissing, 1);
  EXPECT_EQ(missing.position[0], 5);
  EXPECT_EQ(BgmStartUp.fileMissing, 1);
  EXPECT_EQ(BgmStartUp.dsOnlyMissing, 0) << "the only-flags need both tables";
  EXPECT_EQ(far.position[0], 90000000) << "from the limit up positions stay";
  EXPECT_EQ(far.position[2], 359999996) << "below the limit it is still a frame count";
  EXPECT_EQ(ogg.position[0], 44100) << "a file registered as nwa is found as ogg, mono 16-bit";
  EXPECT_EQ(ogg.fileMissing, 0);
}

// The three stages build on one another: the tables grow from empty to one CD entry to a CD entry
// and a file of the same name, so their order cannot be changed.
TEST_F(BgmTracksTest, TheSourceIsSettledByWhatWasFound) {
  // Both tables empty: every flag 0, and files.
  SystemSave.bgmFromCd = 0;
  RunStartUp();
  SettleBgmSource();
  EXPECT_EQ(BgmStartUp.cdChoice, 0);
  // One sum checks three flags, which works because a set flag counts as 1.
  EXPECT_EQ(BgmStartUp.trackNameShared + BgmStartUp.cdOnlyExists + BgmStartUp.dsOnlyExists, 0);
  EXPECT_EQ(SystemSave.bgmFromCd, 0);

  // Only CD entries and no drive: no choice, but CD audio is all there is.
  RegisterCd("A");
  BgmStartUp = {};
  RunStartUp();
  SettleBgmSource();
  EXPECT_EQ(BgmStartUp.cdChoice, 0);
  EXPECT_EQ(BgmStartUp.cdAudioFound, 0);
  EXPECT_EQ(SystemSave.bgmFromCd, 1);

  // A saved CD choice without a drive moves to files and says so.
  DebugModeFlag = 1;
  AddWav("A.wav", 2, 16);
  RegisterFile("A", "A", 0, -1, 0);
  SystemSave.bgmFromCd = 1;
  BgmStartUp = {};
  RunStartUp();
  // Taken after RunStartUp, so that lines logged by the start-up steps are not counted as lines of
  // SettleBgmSource.
  const int logged = DebugMsgRing.count;
  SettleBgmSource();
  EXPECT_EQ(BgmStartUp.trackNameShared, 1);
  EXPECT_EQ(SystemSave.bgmFromCd, 0);
  ASSERT_GT(DebugMsgRing.count, logged);
  // The write position is the slot after the newest line, so going back by the number of new lines
  // gives the oldest of them. The ring size is added before the modulo to keep the value from
  // going negative: with write position 1 and 3 new lines the slot is the ring size minus 2.
  const int first =
      (DebugMsgRing.writePosition + kDebugMsgRingSize - (DebugMsgRing.count - logged)) %
      kDebugMsgRingSize;
  EXPECT_STREQ(DebugMsgRing.entries[first].message.Text(), kDsAutoText);
  EXPECT_EQ(BgmCd.present, 0);
}

// The report lines since the ring held `from` entries, as UTF-8 "message | comment".
std::vector<std::string> LinesSince(int from) {
  std::vector<std::string> lines;
  // Counting i down to 1 walks from the oldest new line to the newest. With no new line the loop
  // does not run and the result is empty.
  for (int i = DebugMsgRing.count - from; i > 0; --i) {
    const DebugMsgEntry& entry =
        DebugMsgRing
            .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - i) % kDebugMsgRingSize];
    std::string line = platform::SjisToUtf8(entry.message.Text());
    // The comment is joined on only when there is one, which is why most expected lines have no
    // bar.
    if (entry.comment.Text()[0] != '\0') line += " | " + platform::SjisToUtf8(entry.comment.Text());
    lines.push_back(line);
  }
  return lines;
}

// Whole lists are compared, so the order of the report lines and the absence of extra lines are
// checked along with the wording.
TEST_F(BgmTracksTest, TheStartUpReportNamesWhatWasRegisteredAndFound) {
  DebugModeFlag = 1;
  const std::string note = "　　ＢＧＭのユーザー選択はできません。";
  const std::string noDrive =
      "ＣＤＤＡ用のドライブが見つかりませんでした。 | ※ＣＤＤＡは再生できません。";
  const std::string setupDone =
      "「セットアップが必要」とされているデータは、すべてセットアップされている。もしくは、ＨＤＤか"
      "ら起動"
      "している。 | Gameexe.ini ■セットアップの必要性の有無";
  struct Case {
    const char* what;
    bool registered;  // CD "A"; files "A" (present) and "B" (missing)
    // Written to sysComItem[11].state; the last lines of the registration report depend on it
    // together with whether the tables share a name.
    int sourceItemState;
    std::vector<std::string> registration;
    // The missing drive belongs here, but the missing file of the first case does not: that one
    // shows up in the registration report alone.
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"both tables, no drive, a file missing, the source item off",
       true,
       0,
       {noDrive, note, "ＢＧＭのDirectSound登録が２個あります。",
        "ＢＧＭのDirectSoundの登録ファイルが１つ以上見つかりませんでした。", note,
        "ＢＧＭのＣＤＤＡ登録が１個あります。", "　　DirectSoundのみの登録が１つ以上あります。",
        setupDone,
        "同じ登録名があるにも関わらず、システムコマンドメニューの「ＢＧＭ設定」は使用不可（または、"
        "選択"
        "不可）となっています。",
        note},
       {noDrive}},
      {"nothing registered, the source item usable",
       false,
       1,
       {"ＢＧＭのDirectSound登録がありません。", note, "ＢＧＭのＣＤＤＡ登録がありません。", note,
        setupDone,
        "システムコマンドメニューの「ＢＧＭ設定」は使用可にも関わらず、同じ登録名が１つもありません"
        "。",
        note},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the counts to 0 is enough to empty the tables, since RegisterFile and RegisterCd
    // clear an entry before they fill it.
    Gameexe.tables.dsTrackCount = Gameexe.tables.cdTrackCount = 0;
    Gameexe.tables.sysComItem[11].state = c.sourceItemState;
    if (c.registered) {
      AddWav("A.wav", 2, 16);
      RegisterFile("A", "A", 0, -1, 0);
      // No such file is written, and "B" has no CD entry either, so this one entry brings both the
      // missing-file line and the DirectSound-only line.
      RegisterFile("B", "GONE", 0, -1, 0);
      RegisterCd("A");
    }
    BgmStartUp = {};
    RunStartUp();
    int mark = DebugMsgRing.count;
    ReportBgmRegistration();
    EXPECT_EQ(LinesSince(mark), c.registration);
    // Marked anew, so that the lines of the registration report do not count as errors.
    mark = DebugMsgRing.count;
    ReportBgmErrors();
    EXPECT_EQ(LinesSince(mark), c.errors);
  }
}

}  // namespace
}  // namespace sf
