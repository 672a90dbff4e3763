/*
 * Tests the voice player: which voices it starts, which of two channels it uses, and what it
 * remembers for replay and for the save. The fixture builds a koe archive holding a single
 * one-second voice, points the data folders at it and replaces the engine's hooks with two
 * variables the tests can set. A test then plays, replays or stops a voice and reads KoePlayer,
 * SavedKoe and the sound channels, calling Run where a fade or the voice has to end. These records
 * are globals, so the fixture resets or restores them around each test.
 */
#include "audio/koe_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/sound_fader.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "audio/voice_archives.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/game_folder.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

// The lip sync the voice player starts, recorded: (voice, rate) of each call.
std::vector<std::pair<int, int>> koeSyncCalls;
// The name is the linker's wrap prefix followed by the mangled form of sf::StartKoeSync(int, int),
// so calls to that function land here and the real one does not run. extern "C" keeps the name
// from being mangled again. A change to the function's name, namespace or parameters must be
// repeated here.
extern "C" void __wrap__ZN2sf12StartKoeSyncEii(int voice, int rate) {
  koeSyncCalls.emplace_back(voice, rate);
}

namespace sf {
namespace {

constexpr int kRate = 44100;
constexpr int kVoiceRate = 22050;
constexpr int kVoice = 10005;  // layout 0: archive Z001, entry 5
constexpr int kSpeaker = 4;

// These stand at namespace scope so that the hook lambdas in SetUp can read them without a
// capture; a test changes the answer by assigning to them.
int skipping = 0;
int charKoeState = 1;

// Voices of a koe archive in the voice folder, played on the headless device with the stream
// pass and fader step run on the virtual clock.
class KoePlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Tests write to the system save and to this speaker's switch index, so both are copied here
    // and put back in TearDown.
    savedSystem_ = SystemSave;
    savedIndex_ = Gameexe.derived.koeOnOffIndex[kSpeaker];
    test::StartHeadlessSound();
    SystemSave.koeMode = 0;
    SystemSave.keepVoiceOnRead = 0;
    std::fill(std::begin(SystemSave.voiceSpeedUp), std::end(SystemSave.voiceSpeedUp), 0);
    std::fill(std::begin(SystemSave.soundVolumes), std::end(SystemSave.soundVolumes), 255);
    folder_.UseAsDataFolder();
    StrCopy(BaseFolderTable[7], folder_.Path().c_str(), kPathSize);
    // Drops archives cached from an earlier test, whose temporary folder is no longer the one in
    // use.
    FreeVoiceArchiveCaches();
    std::vector<int16_t> decoded;
    folder_.AddFile(
        "KOE/Z001.koe",
        test::BuildKoeArchive(
            {{5, test::EncodeKoeBlocks(test::TestTone(kVoiceRate, 1, kVoiceRate), decoded)}},
            kVoiceRate));
    skipping = 0;
    charKoeState = 1;
    SoundEngine.skipThisFrame = [] { return skipping; };
    SoundEngine.sysComState = [](int) { return charKoeState; };
    ResetSoundRequest(KoeSoundRequest);
    // Puts the player on buffer 2 with nothing remembered, so the first voice that plays goes to
    // buffer 3.
    KoePlayer = {};
    SavedKoe = {-1, -1, 0, 0};
  }
  void TearDown() override {
    test::StopHeadlessSound();
    // The streams are freed after the sound has stopped, since channels may be reading them until
    // then.
    for (PcmStream& stream : KoeStreams) PcmStreamFree(stream);
    FreeVoiceArchiveCaches();
    ResetSoundHooks();
    SystemSave = savedSystem_;
    Gameexe.derived.koeOnOffIndex[kSpeaker] = savedIndex_;
  }

  void Run(int frames) { test::RunSoundPasses(clock_, frames, kRate); }

  SystemSaveRecord savedSystem_;
  KoeOnOffIndex savedIndex_;
  test::VirtualClock clock_;
  test::GameFolder folder_;
};

TEST_F(KoePlayerTest, VoicesAlternateBuffersAndOverlapForTheFadeOut) {
  // The second argument is the speaker, with -1 for none. The last one says whether the character
  // switches apply.
  PlayMessageKoe(kVoice, -1, 0, 1);
  EXPECT_EQ(KoePlayer.buffer, 3);
  EXPECT_EQ(IsDsChannelActive(3), 1);
  EXPECT_EQ(KoePlayer.started, 1);
  EXPECT_EQ(KoeHoldFlag, 1);
  EXPECT_EQ(SavedKoe.number, kVoice);
  EXPECT_EQ(DebugSoundRecords.pendingKoe, kVoice) << "noted for the debugger";
  Run(kRate / 10);
  PlayMessageKoe(kVoice, -1, 0, 1);
  EXPECT_EQ(KoePlayer.buffer, 2);
  EXPECT_EQ(IsDsChannelActive(2), 1);
  EXPECT_EQ(IsDsChannelFading(3), 1) << "the previous voice fades out";
  EXPECT_EQ(KoePlayer.previous.number, kVoice);
  // 200 ms is enough for the 100 ms fade of the old voice but well short of the new voice's one
  // second, so just one of the two is left.
  Run(kRate / 5);
  EXPECT_EQ(IsDsChannelActive(3), 0) << "gone after its 100 ms fade";
  EXPECT_EQ(IsKoePlaying(), 1);
  Run(2 * kRate);
  EXPECT_EQ(IsKoePlaying(), 0);
}

TEST_F(KoePlayerTest, TheLipSyncStartsWithTheRateOfEachVoiceThatPlays) {
  // The list is global and still holds the calls of earlier tests.
  koeSyncCalls.clear();
  PlayMessageKoe(kVoice, -1, 0, 1);
  PlayMessageKoe(kVoice + 1, -1, 0, 1);  // no such voice: nothing plays
  SystemSave.koeMode = 1;                // text only: nothing is looked for
  PlayMessageKoe(kVoice, -1, 0, 1);
  const std::vector<std::pair<int, int>> played = {{kVoice, kVoiceRate}};
  EXPECT_EQ(koeSyncCalls, played);
}

TEST_F(KoePlayerTest, VoiceModesAndSkipping) {
  // Text only: a message voice is neither played nor searched; a replay still plays.
  SystemSave.koeMode = 1;
  PlayMessageKoe(kVoice, -1, 0, 1);
  EXPECT_EQ(KoePlayer.buffer, 2) << "not searched, so no buffer switch";
  EXPECT_EQ(IsKoePlaying(), 0);
  // A replay is an explicit request, so the text-only mode does not hold it back. It carries no
  // speaker.
  ReplayKoe(kVoice, 0, 1);
  EXPECT_EQ(IsKoePlaying(), 1);
  EXPECT_EQ(KoePlayer.current.speaker, -1);

  // Voice only: the line's text is hidden even when skipping keeps the voice from playing, and
  // the skipped voice still stops the previous one and switches buffers.
  SystemSave.koeMode = 2;
  skipping = 1;
  // Remembered because the skipped line still switches buffers; the voice fading out is then found
  // on the old one.
  const int before = KoePlayer.buffer;
  PlayMessageKoe(kVoice, -1, 0, 1);
  EXPECT_EQ(VoiceOnlyLine, 1);
  EXPECT_EQ(KoeOnlyMark, 0) << "not started";
  EXPECT_NE(KoePlayer.buffer, before);
  EXPECT_EQ(IsDsChannelActive(KoePlayer.buffer), 0);
  EXPECT_EQ(IsDsChannelFading(before), 1);

  // A missing voice plays nothing and leaves the buffers alone.
  skipping = 0;
  const int buffer = KoePlayer.buffer;
  EXPECT_EQ(PlayKoe(10006, 0, 0, 0, 255), 0);
  EXPECT_EQ(KoePlayer.buffer, buffer);
}

TEST_F(KoePlayerTest, CharacterSwitchesAndVolume) {
  KoeOnOffIndex& index = Gameexe.derived.koeOnOffIndex[kSpeaker];
  index.count = 1;
  // The speaker does not name a switch directly: speaker 4 leads through this index to entry 9,
  // and koeOnOff[9] decides. The volume is looked up by the speaker itself.
  index.entries[0] = 9;
  SystemSave.koeOnOff[9] = 0;
  SystemSave.koeVolume[kSpeaker] = 120;
  PlayMessageKoe(kVoice, kSpeaker, 0, 1);
  EXPECT_EQ(IsKoePlaying(), 0) << "the speaker's switch is off";
  charKoeState = 2;  // the player cannot switch characters: the switch does not count
  PlayMessageKoe(kVoice, kSpeaker, 0, 1);
  EXPECT_EQ(IsKoePlaying(), 1);
  EXPECT_EQ(DsChannels[KoePlayer.buffer].layer[kLayerCharacter], 120);
  charKoeState = 1;
  PlayMessageKoe(kVoice, kSpeaker, 0, 0);
  EXPECT_EQ(IsKoePlaying(), 1) << "a command that does not apply the switches";
}

TEST_F(KoePlayerTest, StopKoeKeepsAVoiceThePlayerReadsOnUnlessForced) {
  SystemSave.keepVoiceOnRead = 1;
  PlayMessageKoe(kVoice, -1, 0, 1);
  // Without force, the setting lets the sound run on while the records for the next text and the
  // save are cleared at once. The 200 ms that follow would have been enough for a fade to end it.
  StopKoe(1, 0);
  Run(kRate / 5);
  EXPECT_EQ(IsKoePlaying(), 1);
  EXPECT_EQ(SavedKoe.number, -1) << "forgotten for the next text and the save";
  EXPECT_EQ(KoePlayer.textCopies[0].number, -1);
  EXPECT_EQ(CurrentKoeNumber(), -1);
  EXPECT_EQ(KoePlayer.current.number, kVoice) << "the current voice itself stays";
  // The second argument forces the stop even though keepVoiceOnRead is still 1.
  StopKoe(0, 1);
  Run(kRate / 5);
  EXPECT_EQ(IsKoePlaying(), 0);
  EXPECT_EQ(KoeSoundRequest.current.file[0], '\0');
}

TEST_F(KoePlayerTest, TheSavedVoiceSpeaksAgainAfterALoad) {
  // With a saved number of -1 there is nothing to restart, and the call must do nothing.
  RestartMessageKoe();
  EXPECT_EQ(IsKoePlaying(), 0);
  SavedKoe = {kVoice, kSpeaker, 0, 0};
  RestartMessageKoe();
  EXPECT_EQ(IsKoePlaying(), 1);
  EXPECT_EQ(KoePlayer.current.speaker, kSpeaker);
}

TEST_F(KoePlayerTest, TheSpeedChangeShortensAReplayedVoice) {
  ReplayKoe(kVoice, 0, 1);
  // Channels 2 and 3 use streams 0 and 1, hence the - 2. The index is worked out anew each time
  // because every replay switches buffers.
  const uint32_t normal = KoeStreams[KoePlayer.buffer - 2].dataBytes;
  SystemSave.voiceSpeedUp[2] = 1;
  SystemSave.voiceSpeed = 200;
  ReplayKoe(kVoice, 0, 1);
  // Double speed should come to about half the bytes; the limit of three quarters leaves room for
  // the method's block sizes.
  EXPECT_LT(KoeStreams[KoePlayer.buffer - 2].dataBytes, normal * 3 / 4);
  SystemSave.voiceSpeed = 90;  // at most normal speed: unchanged
  ReplayKoe(kVoice, 0, 1);
  EXPECT_EQ(KoeStreams[KoePlayer.buffer - 2].dataBytes, normal);
}

}  // namespace
}  // namespace sf
