/*
 * Drives sounds through a SoundRequest on the headless device and checks the request's entries,
 * the channel's state and volume layers, and the samples heard. The fixture puts generated WAV
 * files in the data folder, Play starts one on a buffer, and Run moves the virtual clock on so
 * that the stream and fader passes happen. Between calls to Run time stands still, so a sound just
 * started is still playing when the next line looks. Linker wrappers around the stop functions
 * record the order in which StopAllSound calls them.
 */
#include "audio/sound_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/ds_channels.h"
#include "audio/koe_player.h"
#include "audio/pcm_stream.h"
#include "audio/sound_fader.h"
#include "audio/sound_files.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "platform/window.h"
#include "support/game_folder.h"
#include "support/sound_passes.h"
#include "support/sound_writers.h"
#include "support/virtual_clock.h"

// The owners' stop steps that the full stop calls, recorded in order while `recordStops` is on;
// each hands on to the real step.
std::vector<std::string> stopCalls;
// On just around the StopAllSound call under test, so that stops made elsewhere pass through
// unrecorded.
bool recordStops = false;
void NoteStop(const std::string& call) {
  if (recordStops) stopCalls.push_back(call);
}
extern "C" {
// These names work with the linker's --wrap option: a call to sf::StopAllPcmEvents(int) from
// another object file lands in the __wrap_ function, and the __real_ name reaches the real one.
// They are mangled C++ names, so renaming a function or changing its parameters means changing its
// pair here and its linker option too.
void __real__ZN2sf16StopAllPcmEventsEi(int);
void __real__ZN2sf23ClearMoviePlayCheckFileEv();
void __real__ZN2sf9StopMovieEv();
void __real__ZN2sf10CloseMovieEv();
void __real__ZN2sf10FadeOutBgmEi(int);
void __real__ZN2sf7StopPcmEii(int, int);
void __real__ZN2sf7StopKoeEii(int, int);
void __wrap__ZN2sf16StopAllPcmEventsEi(int stopAuto) {
  NoteStop("StopAllPcmEvents " + std::to_string(stopAuto));
  __real__ZN2sf16StopAllPcmEventsEi(stopAuto);
}
void __wrap__ZN2sf23ClearMoviePlayCheckFileEv() {
  NoteStop("ClearMoviePlayCheckFile");
  __real__ZN2sf23ClearMoviePlayCheckFileEv();
}
void __wrap__ZN2sf9StopMovieEv() {
  NoteStop("StopMovie");
  __real__ZN2sf9StopMovieEv();
}
void __wrap__ZN2sf10CloseMovieEv() {
  NoteStop("CloseMovie");
  __real__ZN2sf10CloseMovieEv();
}
void __wrap__ZN2sf10FadeOutBgmEi(int ms) {
  NoteStop("FadeOutBgm " + std::to_string(ms));
  __real__ZN2sf10FadeOutBgmEi(ms);
}
void __wrap__ZN2sf7StopPcmEii(int ms, int channel) {
  NoteStop("StopPcm " + std::to_string(ms) + " " + std::to_string(channel));
  __real__ZN2sf7StopPcmEii(ms, channel);
}
void __wrap__ZN2sf7StopKoeEii(int forget, int force) {
  NoteStop("StopKoe " + std::to_string(forget) + " " + std::to_string(force));
  __real__ZN2sf7StopKoeEii(forget, force);
}
}

namespace sf {
namespace {

// A frame is two 16-bit samples, 4 bytes, so a second of sound is 176400 bytes.
constexpr int kRate = 44100;
// Index of the sysComItem entry whose state decides whether BgmLoweringLevel reaches the music
// buffers: with 1 it does, with 2 it does not.
constexpr int kSysComBgmKoeFade = 10;

// Sounds started through their requests on the headless device at 44.1 kHz 16-bit stereo, with
// the stream pass and the fader step run by the test on the virtual clock; the data folder holds
// the WAV folder the requests name.
class SoundRequestsTest : public testing::Test {
 protected:
  // The globals are saved before the ASSERT because TearDown runs even when SetUp fails, and would
  // otherwise write back values never read. The volumes go to 255 so that samples are heard
  // unchanged and can be compared exactly. The box counts go to 0 because sound error boxes are
  // limited per run.
  void SetUp() override {
    savedSystem_ = SystemSave;
    savedGroups_ = Gameexe.tables.pcmVolumeGroup[3];
    savedSysCom_ = Gameexe.tables.sysComItem[kSysComBgmKoeFade].state;
    test::StartHeadlessSound();
    ASSERT_TRUE(DsDeviceExists());
    std::fill(std::begin(SystemSave.soundVolumes), std::end(SystemSave.soundVolumes), 255);
    folder_.UseAsDataFolder();
    ResetSoundRequest(request_);
    SoundErrorBoxCount = 0;
    FileErrorBoxCount = 0;
  }
  void TearDown() override {
    test::StopHeadlessSound();
    SystemSave = savedSystem_;
    Gameexe.tables.pcmVolumeGroup[3] = savedGroups_;
    Gameexe.tables.sysComItem[kSysComBgmKoeFade].state = savedSysCom_;
    BgmLoweringLevel = 255;
  }

  // A WAV in the WAV folder of the data folder; its samples count up, so that a position can be
  // read back from what was heard.
  std::vector<int16_t> AddRamp(const std::string& name, int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    // The modulus keeps the values within int16_t. They repeat every 30000 samples, so sample
    // 44100 holds 14100.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 30000);
    folder_.AddFile(std::string(KindFolderTable[kKindSlotWav]) + "/" + name + ".wav",
                    test::MakeWav(2, 16, kRate, test::PcmBytes(samples)));
    return samples;
  }

  // Gives the buffer number when the sound starts and a negative code when it does not. A
  // playCount of 0 loops without end, and the 7 is the callerTag that ends up in the request.
  int Play(const char* file, int buffer, int playCount = 1, int fadeIn = 0,
           int characterVolume = 255) {
    return PlaySoundFile(kBaseSlotData, nullptr, &request_, buffer, nullptr, -1, file, kKindSlotWav,
                         playCount, fadeIn, -1, -1, -1, 2, 7, characterVolume);
  }

  std::vector<int16_t> Run(int frames) { return test::RunSoundPasses(clock_, frames, kRate); }

  SystemSaveRecord savedSystem_;
  uint8_t savedGroups_ = 2;
  int32_t savedSysCom_ = 0;
  SoundRequest request_;
  test::VirtualClock clock_;
  test::GameFolder folder_;
};

TEST_F(SoundRequestsTest, IssueStopAndReplayWorkOnTheirEntries) {
  AddRamp("se01", kRate / 4);
  ASSERT_EQ(Play("se01", 32), 32);
  EXPECT_STREQ(request_.current.file, "se01");
  EXPECT_STREQ(request_.replay.file, "se01") << "copied into the replay entry at once";
  EXPECT_EQ(request_.replay.callerTag, 7);
  EXPECT_EQ(IsSoundBufferPlaying(32, request_), 1);

  StopSoundBuffer(0, 32, &request_);
  EXPECT_EQ(request_.current.file[0], '\0');
  EXPECT_STREQ(request_.replay.file, "se01");
  EXPECT_EQ(IsSoundBufferPlaying(32, request_), 0);

  // The replay entry is the source here, since the stop has emptied the current one.
  ReplaySound(32, 1, request_);
  EXPECT_EQ(IsSoundBufferPlaying(32, request_), 1);
  EXPECT_STREQ(request_.current.file, "se01");
  ReplaySound(33, 0, request_);
  EXPECT_EQ(IsDsChannelActive(33), 0) << "play 0 only registers";

  // A long name is kept to 35 bytes, never half a two-byte character.
  std::string name(34, 'a');
  // This makes 36 bytes. A plain cut at 35 would leave the first half of the character, so the
  // whole character goes and 34 bytes remain.
  name += "\x82\xa0";
  SetSoundRequest(nullptr, name.c_str(), request_, -1, 0, 0, 1, -1, -1, -1, 2, 0);
  EXPECT_EQ(std::string(request_.current.file), std::string(34, 'a'));
  EXPECT_EQ(request_.current.name[0], '\0');
}

TEST_F(SoundRequestsTest, PauseAndResumeGoOnFromTheSavedPosition) {
  const std::vector<int16_t> ramp = AddRamp("bgm", 2 * kRate);
  ASSERT_EQ(Play("bgm", 40), 40);
  Run(kRate / 2);
  PauseSound(request_, 40);
  EXPECT_EQ(IsDsChannelActive(40), 0);
  EXPECT_EQ(request_.current.file[0], '\0');
  EXPECT_STREQ(request_.paused.file, "bgm");
  EXPECT_EQ(request_.paused.savedPosition, kRate / 2 * 4);

  ResumeSound(1, request_, 40);
  const std::vector<int16_t> heard = Run(kRate / 10);
  // The position counts bytes and the ramp 16-bit samples: half a second is 22050 * 4 = 88200
  // bytes, so the sound goes on at sample 44100. The paused entry keeps its position after the
  // resume, so it can still be read here.
  const size_t at = static_cast<size_t>(request_.paused.savedPosition / 2);
  ASSERT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 100),
            std::vector<int16_t>(ramp.begin() + at, ramp.begin() + at + 100));

  // An empty paused entry stops the buffer.
  ResetSoundRequest(request_);
  ResumeSound(1, request_, 40);
  EXPECT_EQ(IsDsChannelActive(40), 0);
}

TEST_F(SoundRequestsTest, AMissingFileIsRegisteredAndReported) {
  EXPECT_LT(Play("nothere", 32), 0);
  EXPECT_STREQ(request_.current.file, "nothere");
  EXPECT_STREQ(request_.replay.file, "nothere");
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // "ファイルエラー"
  EXPECT_EQ(boxes[0].captionSjis, "\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x47\x83\x89\x81\x5B");
  // With a start of 0, rfind can match at the front only, so this asks whether the text begins
  // with these words.
  EXPECT_EQ(boxes[0].textSjis.rfind("nothere.nwa ( wav ) ", 0), 0u);
}

TEST_F(SoundRequestsTest, StartVolumesFollowTheBufferGroup) {
  AddRamp("s", kRate / 4);
  // Each volume has its own number, so a layer with the wrong value shows which volume was taken.
  SystemSave.soundVolumes[0] = 201;  // music
  SystemSave.soundVolumes[1] = 202;  // voice
  SystemSave.soundVolumes[2] = 203;  // PCM
  SystemSave.soundVolumes[3] = 204;  // system sound effects
  SystemSave.bgmKoeFadeUse = 1;
  BgmLoweringLevel = 140;
  Gameexe.tables.pcmVolumeGroup[3] = 1;  // PCM channel 3 obeys the voice volume
  request_.volume = 99;
  struct Case {
    int buffer;
    int sysCom10;
    int characterVolume;
    std::vector<int> checked;  // buffers whose layers are set
    int kind;
    int lowering;   // layer 2
    int character;  // layer 4
  };
  // A start on one buffer also sets the layers of others in its group: the start on 9 is checked
  // on 4 and 19. PCM channels begin at buffer 32, so 35 is channel 3 and takes the voice volume
  // 202, while 36 keeps the PCM volume 203.
  const Case cases[] = {
      {0, 1, 255, {0, 1}, 201, 140, 255},
      {1, 2, 255, {0, 1}, 201, 255, 255},  // lowering only while command 10 is usable
      {3, 1, 77, {2, 3}, 202, 255, 77},
      {9, 1, 255, {4, 19}, 204, 255, 255},
      {35, 1, 255, {35}, 202, 255, 255},
      {36, 1, 255, {36}, 203, 255, 255},
      {50, 1, 255, {50}, 203, 255, 255},
  };
  for (const Case& c : cases) {
    Gameexe.tables.sysComItem[kSysComBgmKoeFade].state = c.sysCom10;
    // Frees the channels so that layers set by the case before cannot pass for this one's.
    for (int b = 0; b < kDsChannelCount; ++b) FreeDsChannelLocked(b);
    ASSERT_EQ(Play("s", c.buffer, 1, 0, c.characterVolume), c.buffer);
    for (int b : c.checked) {
      const DsChannel& ch = DsChannels[b];
      EXPECT_EQ(ch.layer[kLayerRequest], 99) << c.buffer << " " << b;
      EXPECT_EQ(ch.layer[kLayerKind], c.kind) << c.buffer << " " << b;
      EXPECT_EQ(ch.layer[kLayerBgmKoeFade], c.lowering) << c.buffer << " " << b;
      EXPECT_EQ(ch.layer[kLayerCharacter], c.character) << c.buffer << " " << b;
    }
  }
}

TEST_F(SoundRequestsTest, AFadeInStartsFromSilenceOnlyForAPositiveTime) {
  AddRamp("s", kRate / 4);
  // Each pair is the fade-in time and the fade layer expected right after the start.
  const int cases[][2] = {{-5, 255}, {0, 255}, {500, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(Play("s", 32, 1, c[0]), 32);
    EXPECT_EQ(DsChannels[32].layer[kLayerFade], c[1]) << c[0];
    EXPECT_EQ(IsSoundFading(32, 0), c[0] > 0 ? 1 : 0) << c[0];
  }
  Run(kRate);
  EXPECT_EQ(IsSoundFading(32, 0), 0);
  EXPECT_EQ(StepSoundFadeWait(32, 0), 0);
}

TEST_F(SoundRequestsTest, AWaitOnAnEndlessSoundEndsAtItsNextEnd) {
  for (int frames : {kRate / 4, 6 * kRate}) {  // held whole in the ring, and streamed
    const std::string name = "loop" + std::to_string(frames);
    AddRamp(name, frames);
    ASSERT_EQ(Play(name.c_str(), 33, 0), 33);
    Run(frames + kRate / 10);
    EXPECT_EQ(IsDsChannelActive(33), 1) << "endless before the wait";
    // Polling does more than look: this call reports the sound as still playing, but also makes
    // the endless loop finish at a coming end.
    EXPECT_EQ(PollSoundForWait(33, request_), 1);
    // Time for two whole passes and a second to spare: 1.5 seconds for the short sound, 13 for the
    // long one.
    Run(2 * frames + kRate);
    EXPECT_EQ(PollSoundForWait(33, request_), 0) << frames;
  }
}

TEST_F(SoundRequestsTest, SoundErrorBoxesAreShownTwicePerRun) {
  // Four bytes are too few for a WAV header, so the file is found but cannot be read.
  folder_.AddFile(std::string(KindFolderTable[kKindSlotWav]) + "/bad.wav", std::string("RIFF"));
  AddRamp("ok", 100);
  EXPECT_EQ(Play("bad", 32), -2);
  EXPECT_EQ(Play("ok", 70), -4);
  EXPECT_EQ(Play("bad", 32), -2);
  // Taken by reference, the list also shows the boxes added further down.
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  // "サウンドエラー"
  EXPECT_EQ(boxes[0].captionSjis, "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x47\x83\x89\x81\x5b");
  EXPECT_EQ(boxes[0].textSjis.rfind("bad \n", 0), 0u);
  EXPECT_EQ(boxes[1].textSjis.rfind("ok \n", 0), 0u);
  EXPECT_NE(boxes[0].textSjis, boxes[1].textSjis);

  // Without a device the device text is shown (on a run that has shown none yet).
  SoundErrorBoxCount = 0;
  ReleaseDirectSound();
  EXPECT_EQ(Play("ok", 32), -3);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_GT(boxes[2].textSjis.size(), boxes[1].textSjis.size());
}

// The first music of a machine without sound fails before the main window's first frame: its box
// waits for that frame's paint instead of holding the picture back; once a frame was shown,
// boxes come at once again.
TEST_F(SoundRequestsTest, ASoundErrorBoxBeforeTheFirstFrameWaitsForItsPaint) {
  AddRamp("ok", 100);
  ReleaseDirectSound();
  const auto& boxes = platform::headless::MessageBoxes();
  const size_t before = boxes.size();
  ASSERT_TRUE(platform::CreateMainWindow(64, 48, "boxes"));
  // Held boxes count towards the limit of two, so the third failure leaves nothing to show later.
  EXPECT_EQ(Play("ok", 32), -3);
  EXPECT_EQ(Play("ok", 33), -3);
  EXPECT_EQ(Play("ok", 34), -3) << "past the two boxes of a run";
  EXPECT_EQ(boxes.size(), before);
  ShowHeldSoundErrorBoxes();
  ASSERT_EQ(boxes.size(), before + 2);
  EXPECT_EQ(boxes[before].captionSjis, boxes[before + 1].captionSjis);
  ShowHeldSoundErrorBoxes();
  EXPECT_EQ(boxes.size(), before + 2) << "each held box is shown once";

  const std::vector<uint32_t> pixels(64 * 48, 0);
  const platform::FrameView frame{reinterpret_cast<const uint8_t*>(pixels.data()), 64, 48, 64 * 4};
  const platform::Rect whole{0, 0, 64, 48};
  ASSERT_TRUE(platform::PresentFrame(frame, std::span(&whole, 1)));
  // The held boxes used up the allowance of this run; without the reset the next failure would
  // show no box even after a frame.
  SoundErrorBoxCount = 0;
  EXPECT_EQ(Play("ok", 32), -3);
  EXPECT_EQ(boxes.size(), before + 3);
  platform::DestroyMainWindow();
}

TEST_F(SoundRequestsTest, SetSoundVolumeAndPlayCountReachTheChannelAndTheRequest) {
  AddRamp("s", kRate / 4);
  ASSERT_EQ(Play("s", 32, 0), 32);
  SetSoundVolume(0, 32, 300, &request_);
  EXPECT_EQ(request_.volume, 255);
  SetSoundVolume(200, 32, 10, &request_);
  // The request takes the new volume at once, while the channel's layer reaches it through the
  // fade.
  EXPECT_EQ(request_.volume, 10);
  EXPECT_EQ(IsSoundFading(32, 0), 1);
  Run(kRate / 2);
  EXPECT_EQ(DsChannels[32].layer[kLayerRequest], 10);
  SetSoundVolume(0, -1, 40, &request_);
  EXPECT_EQ(request_.volume, 40);

  // The channel counts passes still to come (-1 endless); the request counts plays (0 endless),
  // which is what a replay after a load reads.
  SetSoundPlayCount(32, request_, -1);
  EXPECT_EQ(request_.current.playCount, 0);
  EXPECT_EQ(request_.replay.playCount, 0);
  Run(kRate / 2);
  EXPECT_EQ(IsDsChannelActive(32), 1) << "endless";
  SetSoundPlayCount(32, request_, 0);
  EXPECT_EQ(request_.current.playCount, 1);
  EXPECT_EQ(request_.replay.playCount, 1);
  Run(kRate / 2);
  EXPECT_EQ(IsDsChannelActive(32), 0);
}

TEST_F(SoundRequestsTest, StopAllSoundLeavesTheSoundUsable) {
  AddRamp("s", kRate);
  ASSERT_EQ(Play("s", 2), 2);
  ASSERT_EQ(Play("s", 3), 3);
  std::vector<uint8_t> pcm(4000, 1);
  MemBlock block;
  MemAlloc(block, static_cast<int>(pcm.size()), "test");
  std::memcpy(block.data, pcm.data(), pcm.size());
  // StopAllSound empties the data block of this stream, so channel 20, which reads from it, has to
  // be detached too or it would keep a source without data.
  PcmStreamFromMemory(KoeStreams[0], block, static_cast<int>(pcm.size()), 2, 16, kRate);
  ASSERT_EQ(AttachDsChannelSource(20, KoeStreams[0]), 20);
  std::strcpy(SavedMovieState.name, "op");
  stopCalls.clear();
  recordStops = true;
  StopAllSound();
  recordStops = false;
  // Events first, so none starts a sound again; the movie under its lock; then music, effects
  // and the voice.
  EXPECT_EQ(stopCalls, (std::vector<std::string>{"StopAllPcmEvents 0", "ClearMoviePlayCheckFile",
                                                 "StopMovie", "CloseMovie", "FadeOutBgm 0",
                                                 "StopPcm 0 -3", "StopKoe 1 1"}));
  EXPECT_EQ(IsDsChannelActive(2), 0);
  EXPECT_EQ(IsDsChannelActive(3), 0);
  EXPECT_EQ(KoeStreams[0].dataBlock.data, nullptr);
  EXPECT_EQ(DsChannels[20].source, nullptr) << "the channel reading the voice was detached";
  EXPECT_EQ(SavedMovieState.name[0], '\0');
  ASSERT_EQ(Play("s", 2), 2);
  EXPECT_EQ(IsDsChannelActive(2), 1);
}

TEST_F(SoundRequestsTest, LoadSoundToMemoryKeepsToItsLimit) {
  AddRamp("big", kRate);
  char name[kPathSize] = "big";
  const int where = FindSoundFile(name);
  ASSERT_EQ(where, 0);
  PcmStream stream;
  // Over the limit nothing is loaded and the result is larger than the limit. A limit of 0 means
  // no limit, so the whole second, 176400 bytes, is loaded.
  EXPECT_GT(LoadSoundToMemory(1000, stream, name, where), 1000);
  EXPECT_EQ(stream.dataBytes, 0u);
  EXPECT_EQ(LoadSoundToMemory(0, stream, name, where), 0);
  EXPECT_EQ(stream.inMemory, 1);
  EXPECT_EQ(stream.dataBytes, static_cast<uint32_t>(kRate * 4));
  PcmStreamFree(stream);
  char missing[kPathSize] = "none.wav";
  EXPECT_EQ(LoadSoundToMemory(0, stream, missing, 0), -1);
}

}  // namespace
}  // namespace sf
