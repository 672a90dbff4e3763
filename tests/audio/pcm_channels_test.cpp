/*
 * Checks how sounds are started, refused, stopped and recorded on numbered and automatic PCM
 * channels, system sound effects, in-memory buffers and timed events. A play request is registered
 * first and then reaches a device buffer only if its switch is on and its data is found, so many
 * tests compare the request with what is active. Nearly all of this state is global; the fixture
 * sets it to a known start and puts the settings back. Two clocks matter: running passes moves the
 * device, while events follow a wait clock that the tests advance by hand.
 */
#include "audio/pcm_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/pcm_buffers.h"
#include "audio/pcm_events.h"
#include "audio/sound_fader.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "audio/sound_settings.h"
#include "audio/system_se.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/maths.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

constexpr int kRate = 44100;
// "ＰＣＭファイルエラー"
constexpr char kPcmFileErrorCaption[] =
    "\x82o\x82\x62\x82l\x83t\x83@\x83\x43\x83\x8b\x83G\x83\x89\x81[";

// PCM channels, system sound effects, PCM buffers and events on the headless device at 44.1 kHz
// 16-bit stereo, with the stream pass and fader step run on the virtual clock; the sounds lie in
// the WAV folder of a temporary data folder.
class PcmChannelsTest : public testing::Test {
 protected:
  void SetUp() override {
    // These settings are global and changed freely by the tests, so TearDown copies them back.
    savedSystem_ = SystemSave;
    savedTables_ = Gameexe.tables.systemSe;
    std::memcpy(savedGroups_, Gameexe.tables.pcmVolumeGroup, sizeof savedGroups_);
    test::StartHeadlessSound();
    ASSERT_TRUE(DsDeviceExists());
    SystemSave.koeMode = 0;
    // Everything starts switched on and at full volume, so a silent channel in a test is due to
    // what that test changed.
    std::fill(std::begin(SystemSave.soundOn), std::end(SystemSave.soundOn), 1);
    std::fill(std::begin(SystemSave.soundVolumes), std::end(SystemSave.soundVolumes), 255);
    for (SystemSeEntry& entry : Gameexe.tables.systemSe) entry = {};
    folder_.UseAsDataFolder();
    ResetPcmSoundRequests();
    ResetSoundRequest(SeSoundRequest);
    InitPcmBuffers();
    InitPcmEvents();
    std::fill(std::begin(SystemSeRotation), std::end(SystemSeRotation), 0);
    std::fill(std::begin(PcmNumberedHistory), std::end(PcmNumberedHistory), PcmChannelHistory{});
    // The box counter limits how many errors are shown in a run, so a count left by another test
    // would swallow boxes expected here.
    PcmFileErrorBoxCount = 0;
    FileErrorBoxCount = 0;
    DebugModeFlag = 0;
    WaitClock = 1000;
  }
  void TearDown() override {
    // The buffers are freed while the device still runs, because freeing them also stops the
    // channels that read them.
    FreeAllPcmBuffers();
    FreeSystemSeBuffers();
    test::StopHeadlessSound();
    ResetDebugMsgHooks();
    ResetSoundHooks();
    DebugModeFlag = 0;
    SystemSave = savedSystem_;
    Gameexe.tables.systemSe = savedTables_;
    std::memcpy(Gameexe.tables.pcmVolumeGroup, savedGroups_, sizeof savedGroups_);
    InitPcmEvents();
    ResetPcmSoundRequests();
  }

  std::string WavPath(const std::string& name) const {
    return std::string(KindFolderTable[kKindSlotWav]) + "/" + name + ".wav";
  }

  // A stereo WAV whose samples count up from first, so what was heard tells which file it was.
  std::vector<int16_t> AddRamp(const std::string& name, int frames, int first = 0) {
    // Values wrap at 30,000 to stay within 16 bits. With first at 9000 the first sample is 9000,
    // so the start of the sound is enough to tell it from a ramp that begins at 0.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>((first + static_cast<int>(i)) % 30000);
    }
    folder_.AddFile(WavPath(name), test::MakeWav(2, 16, kRate, test::PcmBytes(samples)));
    return samples;
  }

  // An 8-bit mono WAV file of exactly bytes bytes (an odd size leaves out the data's pad byte).
  void AddWavOfSize(const std::string& name, int bytes) {
    // An empty WAV gives the header's size, and the data fills the rest; bytes must therefore be
    // at least that size.
    const size_t header = test::MakeWav(1, 8, kRate, {}).size();
    std::vector<uint8_t> file =
        test::MakeWav(1, 8, kRate, std::vector<uint8_t>(bytes - header, 0x90));
    // Cuts off the pad byte that an odd amount of data brings, so the file has the exact size
    // asked for.
    file.resize(static_cast<size_t>(bytes));
    folder_.AddFile(WavPath(name), file);
  }

  // onMemory only asks for the preload; the sound still has to be below the size limit.
  void SetSystemSe(int n, const char* name, int onMemory = 0) {
    StrCopy(Gameexe.tables.systemSe[n].name, name, sizeof Gameexe.tables.systemSe[n].name);
    Gameexe.tables.systemSe[n].onMemory = onMemory;
  }

  std::vector<int16_t> Run(int frames) { return test::RunSoundPasses(clock_, frames, kRate); }

  int BoxesCaptioned(const char* caption) const {
    const auto& boxes = platform::headless::MessageBoxes();
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [caption](const auto& box) {
      return box.captionSjis == caption;
    }));
  }

  SystemSaveRecord savedSystem_;
  std::array<SystemSeEntry, kSystemSeCount> savedTables_{};
  uint8_t savedGroups_[kPcmVolumeGroupCount] = {};
  test::VirtualClock clock_;
  test::GameFolder folder_;
};

TEST_F(PcmChannelsTest, AnInMemoryBufferWinsOverTheFileAndOutlivesIt) {
  const std::vector<int16_t> loaded = AddRamp("memsnd", kRate / 5);
  LoadPcmBuffer(0, "memsnd");
  ASSERT_STREQ(PcmBufferNames[0], "MEMSND");
  // Replaces the file after it was loaded, with samples from 9000, so the two sources can be told
  // apart by ear.
  AddRamp("memsnd", kRate / 5, 9000);
  PlayPcm("memsnd", 0, 1, 0, 4);
  std::vector<int16_t> heard = Run(kRate / 10);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 200),
            std::vector<int16_t>(loaded.begin(), loaded.begin() + 200))
      << "the buffer, not the file now on disk";
  // The request keeps the name as the caller wrote it, while the buffer table holds it in
  // capitals.
  EXPECT_STREQ(PcmSoundRequests[0].current.file, "memsnd");

  std::filesystem::remove(folder_.Path() + "/" + WavPath("memsnd"));
  PlayPcm("memsnd", 1, 1, 0, 0);
  EXPECT_EQ(IsPcmPlaying(1), 1) << "the file is gone, the buffer is not";

  // Freeing the buffer stops the channels that read it before its data goes.
  FreePcmBuffer(0);
  EXPECT_EQ(IsPcmPlaying(1), 0);
  // Runs further passes after the data is gone, so a channel still reading it would be caught
  // here.
  Run(kRate / 10);
}

// The request is stored before the file is looked for, which is why the name, play count and tag
// of the failed call are there although nothing plays.
TEST_F(PcmChannelsTest, AMissingFileIsRegisteredReportedAndStopsTheChannel) {
  AddRamp("long", kRate);
  PlayPcm("long", 2, 0, 0, 0);
  ASSERT_EQ(IsPcmPlaying(2), 1);

  PlayPcm("nothere", 2, 3, 0, 9);
  EXPECT_EQ(IsPcmPlaying(2), 0) << "a numbered channel stops";
  EXPECT_STREQ(PcmSoundRequests[2].current.file, "nothere");
  EXPECT_EQ(PcmSoundRequests[2].current.playCount, 3);
  EXPECT_EQ(PcmSoundRequests[2].current.callerTag, 9);
  EXPECT_EQ(BoxesCaptioned(kPcmFileErrorCaption), 0) << "no box outside debug mode";

  DebugModeFlag = 1;
  // The failed play above showed no box and doesn't use up any of the five.
  for (int i = 0; i < 7; ++i) PlayPcm("nothere", 3, 1, 0, 0);
  EXPECT_EQ(BoxesCaptioned(kPcmFileErrorCaption), 5) << "only the first five of a run";
  const auto& boxes = platform::headless::MessageBoxes();
  const auto box = std::find_if(boxes.begin(), boxes.end(), [](const auto& b) {
    return b.captionSjis == kPcmFileErrorCaption;
  });
  ASSERT_NE(box, boxes.end());
  // The text names the extensions tried, so the reader sees that nwa and ogg versions were looked
  // for too.
  EXPECT_NE(box->textSjis.find("nothere.wav ( nwa ) ( ogg )"), std::string::npos);
}

TEST_F(PcmChannelsTest, ThePlayersSwitchesAndVolumesReachWhatPlays) {
  AddRamp("loop", kRate);
  AddRamp("once", kRate);
  // A play count of 0 is endless, which makes this the only one of the two that a switch may bring
  // back.
  PlayPcm("loop", 0, 0, 0, 7);
  PlayPcm("once", 1, 1, 0, 0);
  ASSERT_EQ(IsPcmPlaying(0), 1);
  ASSERT_EQ(IsPcmPlaying(1), 1);
  // Off stops both and keeps their requests; on restarts only the endless one, with its tag.
  SystemSave.soundOn[1] = 0;
  // Changing a setting does nothing by itself; this call compares the settings with what plays and
  // stops or restarts channels.
  PcmApplySwitches();
  EXPECT_EQ(IsPcmPlaying(0), 0);
  EXPECT_EQ(IsPcmPlaying(1), 0);
  EXPECT_STREQ(PcmSoundRequests[0].current.file, "loop");
  SystemSave.soundOn[1] = 1;
  PcmApplySwitches();
  EXPECT_EQ(IsPcmPlaying(0), 1);
  // A sound with a play count would start from its beginning long after its moment, so it stays
  // silent.
  EXPECT_EQ(IsPcmPlaying(1), 0);
  EXPECT_EQ(PcmSoundRequests[0].current.callerTag, 7);
  // A channel whose volume follows the voices stops with them.
  Gameexe.tables.pcmVolumeGroup[0] = 1;
  SystemSave.koeMode = kKoeModeTextOnly;
  PcmApplySwitches();
  EXPECT_EQ(IsPcmPlaying(0), 0);

  // The player's layer of the group's channels only, clamped.
  Gameexe.tables.pcmVolumeGroup[0] = 2;
  SystemSave.koeMode = 0;
  PcmApplySwitches();
  SoundSetGroupVolume(2, 300);
  // Device buffer 32 carries PCM channel 0, and 300 is clamped to 255.
  EXPECT_EQ(DsChannels[32].layer[kLayerKind], 255);
  SoundSetGroupVolume(2, 100);
  EXPECT_EQ(DsChannels[32].layer[kLayerKind], 100);
  SoundSetGroupVolume(3, 40);
  EXPECT_EQ(DsChannels[32].layer[kLayerKind], 100);
  // Group 3 also covers the system sound effects, whose buffers start at 4.
  EXPECT_EQ(DsChannels[4].layer[kLayerKind], 40);
  SoundSetGroupVolume(4, 10);
  // A group number outside the known four changes nothing.
  EXPECT_EQ(DsChannels[32].layer[kLayerKind], 100);
}

TEST_F(PcmChannelsTest, ASwitchedOffKindOnlyRegisters) {
  AddRamp("se", kRate / 5);
  PlayPcm("se", 1, 0, 0, 0);
  ASSERT_EQ(IsPcmPlaying(1), 1);
  SystemSave.soundOn[1] = 0;
  // The second call stops the endless sound and replaces its request, so the new play count of 2
  // is what remains.
  PlayPcm("se", 1, 2, 0, 0);
  EXPECT_EQ(IsPcmPlaying(1), 0) << "the channel stops";
  EXPECT_STREQ(PcmSoundRequests[1].current.file, "se");
  EXPECT_EQ(PcmSoundRequests[1].current.playCount, 2);
}

// Channel -1 takes a free buffer from the automatic range. These sounds leave the numbered
// requests empty, so there is nothing from which they could be restarted.
TEST_F(PcmChannelsTest, AutomaticChannelsTakeFreeBuffersAndKeepNoRequest) {
  AddRamp("long", kRate);
  for (int i = 0; i < kPcmAutoChannelCount; ++i) PlayPcm("long", -1, 1, 0, 0);
  for (int b = kDsAutoPcmChannel; b < kDsAutoPcmChannel + kPcmAutoChannelCount; ++b) {
    EXPECT_EQ(IsDsChannelActive(b), 1) << b;
  }
  for (int c = 0; c < kPcmChannelCount; ++c) EXPECT_EQ(PcmSoundRequests[c].current.file[0], '\0');
  EXPECT_STREQ(PcmAutoHistory[kPcmAutoChannelCount - 1].name, "long");
  StopPcm(0, -1);
  EXPECT_EQ(IsDsChannelActive(kDsAutoPcmChannel), 0);
}

// A WAV whose data chunk claims more than its file holds, and a plain NWA whose data runs past its
// file, play what they have and end, so a wait for them ends.
TEST_F(PcmChannelsTest, DataPastTheFilesEndIsNotWaitedFor) {
  // 4410 stereo frames, which is 100 ms.
  const std::vector<int16_t> samples(kRate / 10 * 2, 1000);
  folder_.AddFile(WavPath("claims"),
                  test::BuildRiff({test::WavFmtChunk(2, 16, kRate),
                                   test::WavDataChunk(test::PcmBytes(samples), 0xFFFFFFFF)}));
  test::NwaSpec spec;
  spec.level = -1;
  spec.channels = 2;
  spec.rate = kRate;
  std::vector<uint8_t> plain = test::EncodeNwa(spec, samples).file;
  // Overwrites the header's data size with a value far beyond the file.
  for (int i = 0; i < 4; ++i) plain[20 + i] = 0xF0;  // the data's bytes
  folder_.AddFile(std::string(KindFolderTable[kKindSlotWav]) + "/plain.nwa", plain);

  PlayPcm("claims", 0, 1, 0, 0);
  ASSERT_EQ(IsPcmPlaying(0), 1);
  PlayPcm("plain", 1, 1, 0, 0);
  ASSERT_EQ(IsPcmPlaying(1), 1);
  // Five times the real length, so a channel still active is waiting for data that doesn't exist.
  Run(kRate / 2);
  EXPECT_EQ(IsPcmPlaying(0), 0) << "ended with the file's 100 ms";
  EXPECT_EQ(IsPcmPlaying(1), 0);
}

// What starts is noted for the debugger: numbered and automatic PCM channels and system sounds.
TEST_F(PcmChannelsTest, StartsAreNotedForTheDebugger) {
  ResetDebugSoundRecords();
  AddRamp("long", kRate);
  SetSystemSe(2, "long");
  PlayPcm("long", 5, 3, 0, 0);
  PlayPcm("long", -1, 1, 0, 0);
  const int played = PlaySystemSe(2);
  // The result is the device buffer used, so the debugger's slot is found by subtracting the first
  // system sound buffer.
  ASSERT_GE(played, kDsSystemSeChannel);
  EXPECT_STREQ(DebugSoundRecords.pendingPcm[5], "long");
  EXPECT_EQ(DebugSoundRecords.pendingPcmValue[5], 3);
  EXPECT_STREQ(DebugSoundRecords.pendingSe[0], "long");
  EXPECT_EQ(DebugSoundRecords.pendingSysSe[played - kDsSystemSeChannel], 2);
  ResetDebugSoundRecords();
}

// Group 1 has no entry in soundOn and follows the voice mode; groups 0, 2 and 3 follow entries 0,
// 1 and 2.
TEST_F(PcmChannelsTest, EachVolumeGroupFollowsItsSwitch) {
  struct Case {
    int group;
    int switchIndex;  // into soundOn, or -1 for the voice mode
    int on;
    int off;
  };
  const Case cases[] = {{0, 0, 1, 0}, {1, -1, 1, 0}, {2, 1, 1, 0}, {3, 2, 1, 0}};
  for (const Case& c : cases) {
    Gameexe.tables.pcmVolumeGroup[5] = static_cast<uint8_t>(c.group);
    // Everything is switched on again for each case, so the one switch turned off below is the
    // only cause of the change.
    std::fill(std::begin(SystemSave.soundOn), std::end(SystemSave.soundOn), 1);
    SystemSave.koeMode = 0;
    EXPECT_EQ(IsPcmChannelSwitchOn(5), c.on) << c.group;
    if (c.switchIndex >= 0) {
      SystemSave.soundOn[c.switchIndex] = 0;
    } else {
      SystemSave.koeMode = 1;  // text only
    }
    EXPECT_EQ(IsPcmChannelSwitchOn(5), c.off) << c.group;
  }
  std::fill(std::begin(SystemSave.soundOn), std::end(SystemSave.soundOn), 1);
  SystemSave.koeMode = 2;  // voice only still speaks
  Gameexe.tables.pcmVolumeGroup[5] = 1;
  EXPECT_EQ(IsPcmChannelSwitchOn(5), 1);
  SystemSave.soundOn[1] = 0;
  EXPECT_EQ(IsPcmChannelSwitchOn(-1), 0) << "automatic channels follow the PCM switch";
  EXPECT_EQ(IsPcmChannelSwitchOn(16), 0);
}

// The numbers used all leave 1 when divided by 4, so they share buffers 5, 9, 13 and 17. The fifth
// sound comes back to buffer 5 and replaces number 1 there.
TEST_F(PcmChannelsTest, SystemSoundEffectsRotateOverTheirGroupsBuffers) {
  AddRamp("se", kRate / 10);
  for (int n : {1, 5, 9, 13, 17}) SetSystemSe(n, "se");
  std::vector<int> buffers;
  for (int n : {1, 5, 9, 13, 17}) buffers.push_back(PlaySystemSe(n));
  EXPECT_EQ(buffers, (std::vector<int>{5, 9, 13, 17, 5}));
  EXPECT_EQ(SystemSeSlots[1].number, 17);
  EXPECT_EQ(SystemSeSlots[1].previous, 1);
  SetSystemSe(2, "");
  EXPECT_EQ(PlaySystemSe(2), 0) << "no name registered";
  EXPECT_EQ(PlaySystemSe(32), 0);
}

TEST_F(PcmChannelsTest, NumberZeroNeverCutsItselfShortAndFourAlwaysPlays) {
  AddRamp("long", kRate);
  SetSystemSe(0, "long");
  SetSystemSe(4, "long");
  EXPECT_EQ(PlaySystemSe(0), 4);
  // Sets the rotation back so that the next call tries buffer 4 first and has to find it busy.
  SystemSeRotation[0] = 0;
  EXPECT_EQ(PlaySystemSe(0), 8) << "buffer 4 is busy, so the next one";
  EXPECT_EQ(PlaySystemSe(0), 12);
  EXPECT_EQ(PlaySystemSe(0), 16);
  EXPECT_EQ(PlaySystemSe(0), 0) << "all four busy: dropped";
  EXPECT_NE(PlaySystemSe(4), 0) << "every other number cuts the oldest";
}

TEST_F(PcmChannelsTest, TheSwitchSilencesEvenTheErrorBeep) {
  AddRamp("beep", kRate / 10);
  SetSystemSe(3, "beep");
  DebugMsgEngine.beep = PlaySystemSe;
  DebugModeFlag = 1;
  // Looks at all sixteen effect buffers, so the check doesn't depend on which one the beep would
  // take.
  const auto anySePlays = [] {
    for (int b = kDsSystemSeChannel; b < kDsSystemSeChannel + 16; ++b) {
      if (IsDsChannelActive(b) != 0) return true;
    }
    return false;
  };
  SystemSave.soundOn[2] = 0;
  DebugMsgReport("error", "one", kDebugMsgError, kDebugMsgNoCategory);
  EXPECT_FALSE(anySePlays());
  SystemSave.soundOn[2] = 1;
  DebugMsgReport("error", "two", kDebugMsgError, kDebugMsgNoCategory);
  // Number 3 belongs to the fourth group, whose first buffer is three after the start of the
  // range.
  EXPECT_EQ(IsDsChannelActive(kDsSystemSeChannel + 3), 1) << "the beep is number 3";
}

// The limit is exclusive: one byte less is preloaded, the exact size is not. A sound that isn't
// preloaded still plays, read from its file.
TEST_F(PcmChannelsTest, OnlySoundsBelowTheLimitArePreloaded) {
  AddWavOfSize("small", kSystemSePreloadLimit - 1);
  AddWavOfSize("big", kSystemSePreloadLimit);
  SetSystemSe(1, "small", 1);
  SetSystemSe(2, "big", 1);
  SetSystemSe(5, "small", 0);
  // Clears the buffers first, so a filled one afterwards can only come from the preload.
  InitSystemSeBuffers();
  PreloadSystemSe();
  EXPECT_NE(SystemSeBuffers[1].dataBlock.data, nullptr);
  EXPECT_EQ(SystemSeBuffers[2].dataBlock.data, nullptr);
  EXPECT_EQ(SystemSeBuffers[5].dataBlock.data, nullptr) << "not asked for";

  const int fromMemory = PlaySystemSe(1);
  ASSERT_GT(fromMemory, 0);
  // A view means that the channel reads the preloaded data in place, which is why freeing the
  // preload must stop it.
  EXPECT_TRUE(DsChannels[fromMemory].sourceIsView);
  const int fromFile = PlaySystemSe(2);
  ASSERT_GT(fromFile, 0);
  EXPECT_FALSE(DsChannels[fromFile].sourceIsView);
  EXPECT_EQ(IsDsChannelActive(fromFile), 1);

  // While the debugger's capture runs the preloaded sound is read from its file.
  SoundEngine.debugCaptureRunning = [] { return 1; };
  const int captured = PlaySystemSe(1);
  EXPECT_FALSE(DsChannels[captured].sourceIsView);

  SoundEngine.debugCaptureRunning = [] { return 0; };
  const int again = PlaySystemSe(1);
  FreeSystemSeBuffers();
  EXPECT_EQ(IsDsChannelActive(again), 0) << "freed with the preload";
  StopSystemSe();
  EXPECT_EQ(SeSoundRequest.current.file[0], '\0');
}

TEST_F(PcmChannelsTest, BufferNamesIgnoreFolderExtensionAndAsciiCase) {
  AddRamp("abc", kRate / 10);
  LoadPcmBuffer(3, "abc");
  LoadPcmBuffer(7, "ABC.wav");
  LoadPcmBuffer(256, "abc");
  // Index 256 lies outside the table and is ignored, so only two of the three loads count.
  EXPECT_EQ(CountPcmBuffers(), 2);
  EXPECT_EQ(FindPcmBuffer("SE\\ABC.wav"), &PcmBufferStreams[3]) << "the first of two names";
  EXPECT_EQ(FindPcmBuffer("abc"), &PcmBufferStreams[3]);
  EXPECT_EQ(FindPcmBuffer("abd"), nullptr);

  // Two-byte characters stay whole: a 0x5C trail is no folder, a trail letter is no letter.
  StrCopy(PcmBufferNames[20],
          "\x83\x5c"
          "AB",
          kPcmBufferNameBytes);
  // The names are written straight into the table, so these slots have a name but no sound behind
  // them.
  StrCopy(PcmBufferNames[21], "\x83\x61", kPcmBufferNameBytes);
  EXPECT_EQ(FindPcmBuffer("x\\\x83\x5c"
                          "ab.ogg"),
            &PcmBufferStreams[20]);
  // 0x41 and 0x61 would match as the letters A and a, but here they are second bytes of two
  // different characters.
  EXPECT_EQ(FindPcmBuffer("\x83\x41"), nullptr);
  EXPECT_EQ(FindPcmBuffer("\x83\x61"), &PcmBufferStreams[21]);
  // The names without sounds are taken out again before the next step.
  PcmBufferNames[20][0] = PcmBufferNames[21][0] = '\0';

  // A missing file leaves the buffer free and says so.
  LoadPcmBuffer(9, "gone");
  EXPECT_EQ(PcmBufferNames[9][0], '\0');
  EXPECT_EQ(FileErrorBoxCount, 1);
}

// Only the names go through a save. Clearing the table and copying them back imitates a load, and
// the reload then reads each sound from its file again.
TEST_F(PcmChannelsTest, BufferNamesComeBackWithTheSaveAndTheirSoundsReload) {
  AddRamp("abc", kRate / 10);
  LoadPcmBuffer(4, "abc");
  char saved[kPcmBufferCount][kPcmBufferNameBytes];
  std::memcpy(saved, PcmBufferNames, sizeof saved);
  InitPcmBuffers();
  ASSERT_EQ(FindPcmBuffer("abc"), nullptr);
  std::memcpy(PcmBufferNames, saved, sizeof saved);
  ReloadPcmBuffers();
  EXPECT_EQ(FindPcmBuffer("abc"), &PcmBufferStreams[4]);
  EXPECT_NE(PcmBufferStreams[4].dataBlock.data, nullptr);
}

// Events play through PlayPcm, which records each start on its channel even for a missing file.
class PcmEventsTest : public PcmChannelsTest {
 protected:
  // Moves the wait clock and runs one step. It returns the last name started on channel 0, which
  // stays the same when the step starts nothing.
  std::string Step(int ms) {
    WaitClock += ms;
    StepPcmEvents();
    return PcmNumberedHistory[0].name;
  }
};

TEST_F(PcmEventsTest, LoopingAndOnceEvents) {
  StartPcmEvent(0, 0, 1);
  AppendPcmEventEntry(0, "a", 0, 100, 100);
  AppendPcmEventEntry(0, "b", 0, 100, 100);
  EXPECT_EQ(Step(1), "a") << "a new event starts at the next frame";
  // The interval has to be exceeded: at exactly 100 ms the entry still waits, and at 101 the next
  // one starts.
  EXPECT_EQ(Step(100), "a") << "not before its interval has passed";
  EXPECT_EQ(Step(1), "b");
  EXPECT_EQ(Step(101), "a") << "mode 1 loops";

  StartPcmEvent(0, 0, 3);
  // With intervals of 0 an entry is due at each step.
  for (const char* name : {"x", "y", "z"}) AppendPcmEventEntry(0, name, 0, 0, 0);
  std::string played;
  for (int i = 0; i < 4; ++i) played += Step(1);
  // The fourth step starts nothing and ends the event, so the last name is read a second time.
  EXPECT_EQ(played, "xyzz");
  EXPECT_EQ(IsPcmEventActive(0), 0) << "after its last entry the event ends";
  EXPECT_EQ(StepPcmEventWait(0), 0);
}

TEST_F(PcmEventsTest, TheEntryJustPlayedIsHalfAsLikely) {
  EngineRandom = {};
  // A fixed seed gives the same draws in each run, so the tolerance below can't fail now and then.
  SeedCrtRandom(7);
  StartPcmEvent(1, 0, 2);
  AppendPcmEventEntry(1, "a", 1, 0, 0);
  AppendPcmEventEntry(1, "b", 1, 0, 0);
  EXPECT_EQ(PcmEventSlots[1].totalWeight, 2);
  // The first draw has no entry before it, so it is left out of the count.
  PlayNextPcmEventEntry(1);
  constexpr int kDraws = 3000;
  int other = 0;
  for (int i = 0; i < kDraws; ++i) {
    const int before = PcmEventSlots[1].current;
    ++WaitClock;
    PlayNextPcmEventEntry(1);
    // Each entry has weight 1, but the one just played counts half as much, so the other is drawn
    // with a chance of 1 / 1.5, or 2/3.
    other += PcmEventSlots[1].current != before ? 1 : 0;
  }
  // 2/3 of 3,000 is 2,000; the binomial spread is about 26, so 100 is nearly four of them.
  EXPECT_NEAR(other, 2000, 100);
}

TEST_F(PcmEventsTest, IntervalsLieBetweenTheBoundsInEitherOrder) {
  struct Bounds {
    int min;
    int max;
  };
  // The last two cases span the full 32-bit range, whose width doesn't fit in an int, so the draw
  // has to use a wider type.
  const Bounds cases[] = {
      {3000, 1000}, {1000, 3000}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
  for (const Bounds& b : cases) {
    StartPcmEvent(2, 0, 1);
    AppendPcmEventEntry(2, "a", 0, b.min, b.max);
    for (int i = 0; i < 200; ++i) {
      ++WaitClock;
      PlayNextPcmEventEntry(2);
      EXPECT_GE(PcmEventSlots[2].interval, std::min(b.min, b.max));
      EXPECT_LE(PcmEventSlots[2].interval, std::max(b.min, b.max));
    }
  }
  // Weights at the ends of the range neither wrap nor divide by 0.
  StartPcmEvent(3, 0, 2);
  // Two such weights add up to more than an int can hold.
  AppendPcmEventEntry(3, "a", INT32_MAX, 0, 0);
  AppendPcmEventEntry(3, "b", INT32_MAX, 0, 0);
  PlayNextPcmEventEntry(3);
  PlayNextPcmEventEntry(3);
  StartPcmEvent(3, 0, 2);
  AppendPcmEventEntry(3, "a", -5, 0, 0);
  AppendPcmEventEntry(3, "b", 0, 0, 0);
  PlayNextPcmEventEntry(3);
  // The weights -5 and 0 leave nothing to draw from.
  EXPECT_EQ(PcmEventSlots[3].current, 0) << "a total of 0 or less picks the first entry";
}

TEST_F(PcmEventsTest, AThirtyThirdEntryIsDroppedAndALoadGoesOnAtOnce) {
  StartPcmEvent(4, 0, 1);
  // The last entry has a name of its own, so it could be told apart if it were stored.
  for (int i = 0; i < 33; ++i) AppendPcmEventEntry(4, i < 32 ? "a" : "extra", 0, 5000, 5000);
  EXPECT_EQ(PcmEventSlots[4].count, 32);
  EXPECT_EQ(Step(1), "a");
  // Clears the record, since the event has just one name and a second start would otherwise look
  // like the first.
  PcmNumberedHistory[0] = {};
  EXPECT_EQ(Step(10), "") << "waiting its 5,000 ms";
  ResumePcmEventsAfterLoad();
  EXPECT_EQ(Step(1), "a") << "after a load the interval is 0";

  StopPcmEvent(4, 1);
  EXPECT_EQ(IsPcmEventActive(4), 0);
  // Stopping also gives up the channel, so the slot no longer refers to one.
  EXPECT_EQ(PcmEventSlots[4].channel, -1);
}

}  // namespace
}  // namespace sf
