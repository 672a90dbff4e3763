/*
 * Plays generated music through PlayBgm and its relatives on a headless device. A test writes wave
 * or mp3 files into a temporary folder, registers names for them, starts a piece and lets Run move
 * the virtual clock while the mixed output is collected. Results are read from the heard samples,
 * the position in milliseconds, the channels and the request and state globals. Those globals
 * outlive a test, so the fixture resets them on both sides.
 */
#include "audio/bgm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_requests.h"
#include "audio/sound_settings.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 44100;
int beeps = 0;

// Music registered in the file and CD tables, its files in the BGM folder of a temporary game
// folder, played on the headless device at 44.1 kHz 16-bit stereo on the virtual clock.
class BgmTest : public testing::Test {
 protected:
  void SetUp() override {
    savedSystem_ = SystemSave;
    savedTables_ = Gameexe.tables;
    test::StartHeadlessSound();
    ASSERT_TRUE(DsDeviceExists());
    // With the switches on and the volumes full, a heard sample equals the written one, which the
    // sample comparisons below rely on.
    std::fill(std::begin(SystemSave.soundOn), std::end(SystemSave.soundOn), 1);
    std::fill(std::begin(SystemSave.soundVolumes), std::end(SystemSave.soundVolumes), 255);
    SystemSave.bgmFromCd = 0;
    folder_.UseAsDataFolder();
    StrCopy(BaseFolderTable[kBaseSlotBgm], folder_.Path().c_str(), kPathSize);
    Gameexe.tables.dsTrackCount = 0;
    Gameexe.tables.cdTrackCount = 0;
    // PlayBgm compares a new request with the current one, so a name left over from the test
    // before could make a first call look like a repeat that changes nothing.
    ResetSoundRequest(BgmSoundRequest);
    BgmExtraState = {};
    BgmCd = {};
    InitBgm();
    beeps = 0;
    DebugMsgEngine.beep = [](int) { return ++beeps; };
  }
  void TearDown() override {
    test::StopHeadlessSound();
    ResetDebugMsgHooks();
    DebugModeFlag = 0;
    SystemSave = savedSystem_;
    Gameexe.tables = savedTables_;
    ResetSoundRequest(BgmSoundRequest);
    InitBgm();
  }

  // A stereo 16-bit file whose samples count up from first.
  std::vector<int16_t> AddMusic(const std::string& file, int frames, int first = 0,
                                int rate = kRate, int channels = 2) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    // Samples are interleaved: stereo frame t holds first + 2t on the left and first + 2t + 1 on
    // the right. The wrap at 30000 keeps the values within 16 bits, so a stereo ramp repeats after
    // 15000 frames.
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>((first + static_cast<int>(i)) % 30000);
    }
    folder_.AddFile(std::string(KindFolderTable[kKindSlotBgm]) + "/" + file + ".wav",
                    test::MakeWav(channels, 16, rate, test::PcmBytes(samples)));
    return samples;
  }

  // "#DSTRACK=" start-end-loop positions in bytes, as start-up leaves them.
  void RegisterFile(const char* name, const char* file, int end = -1, int missing = 0) {
    DsTrackEntry& entry = Gameexe.tables.dsTrackTable[Gameexe.tables.dsTrackCount++];
    entry = {};
    entry.position[0] = 0;
    entry.position[1] = 0;
    entry.position[2] = end;
    StrCopy(entry.fileName, file, sizeof entry.fileName);
    StrCopy(entry.name, name, sizeof entry.name);
    StrChangeCase(entry.name, true);
    entry.fileMissing = missing;
  }
  void RegisterCd(const char* name) {
    CdTrackEntry& entry = Gameexe.tables.cdTrackTable[Gameexe.tables.cdTrackCount++];
    entry = {};
    entry.position[0] = 2;
    StrCopy(entry.name, name, sizeof entry.name);
    StrChangeCase(entry.name, true);
  }

  std::vector<int16_t> Run(int frames) { return test::RunSoundPasses(clock_, frames, kRate); }

  SystemSaveRecord savedSystem_;
  GameexeTableConfig savedTables_;
  test::VirtualClock clock_;
  test::GameFolder folder_;
};

// The second argument of PlayBgm is 0 for a looping piece and 1 for one played once. After half a
// second the position is near 500, so 400 or more means the repeat left it running and under 100
// means a restart.
TEST_F(BgmTest, AskingAgainForTheLoopingPieceChangesNothingAOneShotRestarts) {
  AddMusic("title", kRate);
  RegisterFile("title", "title");
  PlayBgm("title", 0, 0, 0, -1, -1);
  EXPECT_STREQ(DebugSoundRecords.pendingBgm, "title") << "noted for the debugger";
  Run(kRate / 2);
  const int reached = GetBgmPosition();
  EXPECT_GE(reached, 400);
  PlayBgm("title", 0, 0, 0, -1, -1);
  EXPECT_GE(GetBgmPosition(), 400);
  PlayBgm("TITLE", 0, 0, 0, -1, -1);
  EXPECT_LT(GetBgmPosition(), 100) << "the request's name is compared exactly";
  PlayBgm("title", 1, 0, 0, -1, -1);
  Run(kRate / 10);
  EXPECT_LT(GetBgmPosition(), 300) << "a one-shot piece starts again";
  PlayBgm("title", 1, 0, 0, -1, -1);
  EXPECT_LT(GetBgmPosition(), 100);
}

// The fourth argument is the cross-fade in milliseconds. With 500 the new piece takes the other
// buffer, so toggle goes from 0 to 1 while channel 0 fades out; 600 ms later that fade is over.
TEST_F(BgmTest, ACrossFadeKeepsTheOldPieceFadingOnTheOtherBuffer) {
  AddMusic("a", kRate);
  AddMusic("b", kRate, 15000);
  RegisterFile("a", "a");
  RegisterFile("b", "b");
  PlayBgm("a", 0, 0, 0, -1, -1);
  EXPECT_EQ(BgmState.toggle, 0);
  PlayBgm("b", 0, 0, 500, -1, -1);
  EXPECT_EQ(BgmState.toggle, 1);
  EXPECT_EQ(IsDsChannelActive(0), 1);
  EXPECT_EQ(IsDsChannelFading(0), 1);
  EXPECT_EQ(IsDsChannelActive(1), 1);
  EXPECT_STREQ(BgmSoundRequest.current.name, "b");
  Run(kRate * 6 / 10);
  EXPECT_EQ(IsDsChannelActive(0), 0) << "gone after its fade";

  // Without a cross-fade the piece replaces the one on the same buffer.
  PlayBgm("a", 0, 0, 0, -1, -1);
  EXPECT_EQ(BgmState.toggle, 1);
  EXPECT_EQ(IsDsChannelActive(0), 0);
  // From a BGM folder on the CD drive nothing cross-fades.
  BgmCd.bgmFolderOnCd = 1;
  PlayBgm("b", 0, 0, 500, -1, -1);
  EXPECT_EQ(BgmState.toggle, 1);
  EXPECT_EQ(IsDsChannelActive(0), 0);
  EXPECT_STREQ(BgmState.previousName, "a");
}

// With soundOn[0] at 0 the call still fills the current request, and ReplayBgm, which takes no
// arguments, starts the piece from that record.
TEST_F(BgmTest, SwitchedOffItRegistersAndAReplayPlaysItByName) {
  AddMusic("a", kRate / 2);
  RegisterFile("a", "a");
  SystemSave.soundOn[0] = 0;
  PlayBgm("a", 0, 0, 0, -1, -1);
  EXPECT_EQ(IsBgmPlaying(), 0);
  EXPECT_STREQ(BgmSoundRequest.current.file, "a");
  SystemSave.soundOn[0] = 1;
  ReplayBgm();
  EXPECT_EQ(IsBgmPlaying(), 1);
}

TEST_F(BgmTest, ThePlayersSwitchStopsAndRestartsOnlyTheLoopingPiece) {
  AddMusic("a", kRate / 2);
  RegisterFile("a", "a");
  PlayBgm("a", 0, 0, 0, -1, -1);
  ASSERT_EQ(IsBgmPlaying(), 1);
  SystemSave.soundOn[0] = 0;
  BgmApplySwitch();
  EXPECT_EQ(IsBgmPlaying(), 0);
  SystemSave.soundOn[0] = 1;
  BgmApplySwitch();
  EXPECT_EQ(IsBgmPlaying(), 1);
  // A piece played once stays silent.
  SystemSave.soundOn[0] = 0;
  PlayBgm("a", 1, 0, 0, -1, -1);
  SystemSave.soundOn[0] = 1;
  BgmApplySwitch();
  EXPECT_EQ(IsBgmPlaying(), 0);
}

// An end of -1 means the end of the file. The piece lasts 500 ms and is played once, so it still
// sounds at 400 ms and is over by 1400 ms, where a looping one would go on.
TEST_F(BgmTest, AnEndOfTheDataPlaysTheWholeFile) {
  AddMusic("a", kRate / 2);
  RegisterFile("a", "a", -1);
  PlayBgm("a", 1, 0, 0, -1, -1);
  Run(kRate * 4 / 10);
  EXPECT_EQ(IsBgmPlaying(), 1);
  Run(kRate);
  EXPECT_EQ(IsBgmPlaying(), 0);
}

TEST_F(BgmTest, StartOffsetsLieOnWholeFrames) {
  struct Case {
    int rate;
    int channels;
    int ms;
    int samples;
    int offset;
  };
  // Offsets are bytes, cut down to a whole frame. At 22050 Hz stereo 10 ms are 220.5 frames, cut
  // to 220, and 220 * 4 = 880; at 11025 Hz mono 30 ms are 330.75 frames, cut to 330, and 330 * 2 =
  // 660. An ms of -1 leaves the start to the sample count.
  const Case cases[] = {
      {22050, 2, 10, -1, 880},  // the steps by tenths give 882, inside a frame
      {44100, 2, 1000, -1, 176400}, {11025, 1, 30, -1, 660},  // 661 would split a sample
      {44100, 2, -1, 100, 400},     {22050, 1, -1, 7, 14},
  };
  for (const Case& c : cases) {
    AddMusic("s", c.rate, 0, c.rate, c.channels);
    EXPECT_EQ(GetBgmStartOffset("s", kPcmRaw, 0, c.ms, c.samples), c.offset) << c.rate;
  }
  // A file that cannot be found gives -1, since 0 is a valid start.
  EXPECT_EQ(GetBgmStartOffset("none", kPcmRaw, 0, 10, -1), -1);

  const std::vector<int16_t> ramp = AddMusic("a", kRate);
  RegisterFile("a", "a");
  PlayBgm("a", 0, 0, 0, 500, -1);
  const std::vector<int16_t> heard = Run(kRate / 10);
  // 500 ms are 22050 frames, so the left sample has index 44100, the same number as kRate. Its
  // value is 44100 % 30000 = 14100, against 0 at the start of the file.
  EXPECT_EQ(heard[0], ramp[kRate]) << "half a second in, on the left channel";
}

// Source 0 prefers the file and turns to the CD only when a CD entry exists and the file is
// unregistered or marked missing. Source 1 prefers the CD entry and falls back to the file, even
// one marked missing. A name in neither table keeps the asked source and beeps once in debug mode.
TEST_F(BgmTest, TheTrackFollowsTheSourceAndTheTables) {
  struct Case {
    int source;
    bool file;
    bool fileMissing;
    bool cd;
    int routeSource;  // the source of the route taken
    bool reported;    // registered nowhere
  };
  const Case cases[] = {
      {0, false, false, false, 0, true}, {0, true, false, false, 0, false},
      {0, false, false, true, 1, false}, {0, true, false, true, 0, false},
      {0, true, true, true, 1, false},   {0, true, true, false, 0, false},
      {1, false, false, false, 1, true}, {1, true, false, false, 0, false},
      {1, false, false, true, 1, false}, {1, true, false, true, 1, false},
      {1, true, true, false, 0, false},
  };
  // The file exists for every row, so a row's missing file is missing by its table flag alone.
  AddMusic("m", kRate / 4);
  DebugModeFlag = 1;
  for (const Case& c : cases) {
    Gameexe.tables.dsTrackCount = Gameexe.tables.cdTrackCount = 0;
    if (c.file) RegisterFile("m", "m", -1, c.fileMissing ? 1 : 0);
    if (c.cd) RegisterCd("m");
    SystemSave.bgmFromCd = c.source;
    beeps = 0;
    ResetSoundRequest(BgmSoundRequest);
    PlayBgm("m", 1, 0, 0, -1, -1);
    EXPECT_EQ(BgmExtraState.source, c.routeSource) << c.source << c.file << c.fileMissing << c.cd;
    EXPECT_EQ(beeps, c.reported ? 1 : 0) << c.source << c.file << c.fileMissing << c.cd;
    if (c.routeSource == 1 && !c.reported) {
      EXPECT_STREQ(BgmSoundRequest.current.name, "m") << "the CD route registers the request";
    }
  }
  DebugModeFlag = 0;
  beeps = 0;
  Gameexe.tables.dsTrackCount = Gameexe.tables.cdTrackCount = 0;
  PlayBgm("m", 1, 0, 0, -1, -1);
  EXPECT_EQ(beeps, 0) << "nothing outside debug mode";
}

// An mp3 plays on the media channel of the music buffer, and loops.
TEST_F(BgmTest, AnMp3PlaysOnTheMediaChannelAndLoops) {
  // The entry names the file without an extension, and no wave file of that name exists, so the
  // call has to settle on the mp3.
  const std::string file = folder_.PathOf(std::string(KindFolderTable[kKindSlotBgm]) + "/song.mp3");
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  ASSERT_TRUE(test::WriteMediaFile(file, {.kind = test::MediaKind::kMp3}));
  RegisterFile("song", "song");
  PlayBgm("song", 0, 0, 0, -1, -1);
  EXPECT_EQ(BgmState.mp3, 1);
  EXPECT_EQ(BgmSoundRequest.current.isStream, 1);
  EXPECT_EQ(BgmSoundRequest.current.callerTag, 1);
  EXPECT_EQ(IsDsChannelActive(0), 0);
  Run(kRate * 5 / 2);
  EXPECT_EQ(IsDshowChannelPlaying(BgmState.toggle), 1);
  const std::vector<int16_t> third = Run(kRate / 5);  // well inside the third pass
  EXPECT_GT(*std::max_element(third.begin(), third.end()), 5000);
}

TEST_F(BgmTest, ChangeGoesOnAtTheSameSampleOnlyForFilesOfEqualLength) {
  AddMusic("a", kRate);
  const std::vector<int16_t> b = AddMusic("b", kRate, 20000);
  AddMusic("c", kRate / 2, 5000);
  RegisterFile("a", "a");
  RegisterFile("b", "b");
  RegisterFile("c", "c");
  PlayBgm("a", 0, 0, 0, -1, -1);
  Run(kRate * 3 / 10);
  // Bytes divided by 2 give an index into the interleaved samples. At exactly 300 ms it would be
  // 13230 * 2 = 26460, where a holds 26460 and b holds (20000 + 26460) % 30000 = 16460, so the
  // value tells which file is heard.
  const int at = GetDsChannelPosBytes(0) / 2;
  ChangeBgm("b");
  EXPECT_STREQ(BgmSoundRequest.current.name, "b");
  const std::vector<int16_t> heard = Run(kRate / 10);
  EXPECT_EQ(heard[0], b[static_cast<size_t>(at)]) << "the next sample, from the new file";

  DebugModeFlag = 1;
  ChangeBgm("c");
  EXPECT_EQ(beeps, 1) << "another length is reported";
  EXPECT_LT(GetBgmPosition(), 50) << "and starts anew";
  EXPECT_EQ(IsBgmPlaying(), 1);
}

// The first argument is the time in milliseconds, the second the level. A time of 0 sets the level
// at once, on both buffers although only channel 0 plays; 200 moves it gradually, so the end value
// is read after 300 ms.
TEST_F(BgmTest, LoweringFadesBothBuffers) {
  AddMusic("a", kRate);
  RegisterFile("a", "a");
  PlayBgm("a", 0, 0, 0, -1, -1);
  FadeBgmKoeVolume(0, 100);
  EXPECT_EQ(DsChannels[0].layer[kLayerBgmKoeFade], 100);
  EXPECT_EQ(DsChannels[1].layer[kLayerBgmKoeFade], 100);
  EXPECT_EQ(BgmLoweringLevel, 100);
  FadeBgmKoeVolume(200, 255);
  EXPECT_EQ(IsDsChannelFading(0), 1);
  Run(kRate * 3 / 10);
  EXPECT_EQ(DsChannels[0].layer[kLayerBgmKoeFade], 255);
  PlayBgm("a", 1, 0, 0, -1, -1);
  EXPECT_EQ(BgmLoweringLevel, 255) << "every new piece starts unlowered";
}

TEST_F(BgmTest, WaitsLoopsPauseAndTheLoad) {
  AddMusic("a", kRate * 3 / 10);
  RegisterFile("a", "a");
  PlayBgm("a", 0, 0, 0, -1, -1);
  Run(kRate);
  EXPECT_EQ(IsBgmPlaying(), 1) << "it loops";
  // Ending the loop lets the current pass play out. After one second the 300 ms piece is 100 ms
  // into its fourth pass, so 200 ms remain and the half second below covers them.
  SetBgmLoop(0);
  EXPECT_EQ(StepBgmPlayWait(), 1);
  Run(kRate / 2);
  EXPECT_EQ(StepBgmPlayWait(), 0) << "MPLAYWAIT ends at the next end";

  PlayBgm("a", 0, 0, 0, -1, -1);
  FadeOutBgm(300);
  EXPECT_EQ(StepBgmFadeWait(), 1);
  Run(kRate * 4 / 10);
  EXPECT_EQ(StepBgmFadeWait(), 0);

  AddMusic("long", kRate * 2);
  RegisterFile("long", "long");
  PlayBgm("long", 0, 0, 0, -1, -1);
  Run(kRate / 2);
  PauseBgm();
  EXPECT_EQ(IsBgmPlaying(), 0);
  ResumeBgm();
  EXPECT_GE(GetBgmPosition(), 490) << "it goes on where it stood";

  // After a load a looping piece starts again from its start; a one-shot one does not.
  Run(kRate / 2);
  ReplayLoopingBgm();
  EXPECT_LT(GetBgmPosition(), 50);
  EXPECT_STREQ(BgmSoundRequest.current.name, "long");
  PlayBgm("long", 1, 0, 0, -1, -1);
  // Stopping the sound and copying the replay record into current imitates a load:
  // ReplayLoopingBgm then has to decide from the record whether the piece loops.
  FadeOutBgm(0);
  BgmSoundRequest.current = BgmSoundRequest.replay;
  ReplayLoopingBgm();
  EXPECT_EQ(IsBgmPlaying(), 0);

  // A one-shot piece made endless by the loop command counts as looping after a load, and a
  // looping one made to end does not.
  PlayBgm("long", 1, 0, 0, -1, -1);
  // SetBgmLoop reaches the replay record as well as the sound. The replay after each copy
  // therefore follows the last loop command, -1 for endless or 0 for ending, and not the argument
  // once given to PlayBgm.
  SetBgmLoop(-1);
  FadeOutBgm(0);
  BgmSoundRequest.current = BgmSoundRequest.replay;
  ReplayLoopingBgm();
  EXPECT_EQ(IsBgmPlaying(), 1);
  SetBgmLoop(0);
  FadeOutBgm(0);
  BgmSoundRequest.current = BgmSoundRequest.replay;
  ReplayLoopingBgm();
  EXPECT_EQ(IsBgmPlaying(), 0);
}

}  // namespace
}  // namespace sf
